#pragma once
// A string-table block as resources hold it: 16 entries, each a UTF-16 count and that many units.
// Both programs and the Windows tests read their texts through this one walk.
#include <cstddef>
#include <optional>
#include <string_view>

namespace strings {

// Entry `index` (0..15) of the block; nothing when the block is too short for the walk.
std::optional<std::u16string_view> StringBlockEntry(const char16_t* block, std::size_t units, unsigned index);

// Copies `text` into `buffer` of `capacity` units, NUL-terminated, cut to fit. Returns the
// number of units copied.
std::size_t CopyToBuffer(std::u16string_view text, wchar_t* buffer, std::size_t capacity);

}  // namespace strings
