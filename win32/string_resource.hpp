#pragma once
// String `id` of the RT_STRING table in exactly `language` of `module`, as the resource holds it
// (no fallback to another language). Nothing when the module has no such block or the block is
// too short; an empty view for an empty entry.
#include <windows.h>

#include <optional>
#include <string_view>

namespace win32 {

std::optional<std::u16string_view> FindStringResource(HMODULE module, unsigned id, WORD language);

}  // namespace win32
