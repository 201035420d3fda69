#pragma once
// The About page's version texts, apart from Windows.
#include <optional>
#include <string>

namespace versions {

// "%01X.%02X" over the low 12 bits (bits 8..11, then 0..7); "*.**" when there is no number.
std::wstring FirmwareText(std::optional<int> number);

}  // namespace versions
