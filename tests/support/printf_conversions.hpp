#pragma once
// printf conversions of a format string, so that translations can be checked against English.
#include <string>
#include <string_view>
#include <vector>

namespace qx_res_test {

// One conversion as its "type": length modifier and conversion letter ("d", "ws", "I64u"),
// or "%" for a literal %%. Flags, width and precision are left out: a translation may change
// them ("%d.%d" against "%d,%d"), but not what the caller passes.
// A '%' that starts no valid conversion (also a trailing one) is reported as "?".
std::vector<std::wstring> FormatSpecifiers(std::wstring_view format);

}  // namespace qx_res_test
