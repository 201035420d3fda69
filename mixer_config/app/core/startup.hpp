#pragma once
// Start-up rules of the mixer setting utility that need no Windows: the auto switch, the
// interface language and its string table, the string-block layout, registry value decoding
// and the one-argument text format.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace startup {

// Registry reads that fail, and a stored value equal to this, count as missing.
constexpr std::uint32_t kMissingValue = 0xFFFF0000u;

// The text after "-Auto" (case-sensitive, anywhere in the command line) to the end, unchanged;
// nothing when the switch is absent.
std::optional<std::wstring_view> FindAutoSwitch(std::wstring_view commandLine);

constexpr std::uint32_t kEnglishPrimary = 9;
constexpr std::uint16_t kNeutralLabelsTable = 1041;

// The string table (language id) that serves `id` when "InstallLanguage" holds `installLanguage`.
std::uint16_t StringTableFor(std::uint32_t installLanguage, unsigned id);

// Chinese and Korean: bold text faces.
bool UsesBoldFaceFor(std::uint32_t installLanguage);
// Not Chinese, Japanese or Korean.
bool IsWesternLanguageFor(std::uint32_t installLanguage);

// Entry `index` (0..15) of a string block: 16 entries, each a UTF-16 count and that many units.
// Nothing when the block is too short for the walk.
std::optional<std::u16string_view> StringBlockEntry(const char16_t* block, std::size_t units, unsigned index);

// Copies `text` into `buffer` of `capacity` units, NUL-terminated, cut to fit. Returns the
// number of units copied.
std::size_t CopyToBuffer(std::u16string_view text, wchar_t* buffer, std::size_t capacity);

// A registry value read into 4 bytes: `ok` false (read failed, too large) gives the marker.
std::uint32_t DecodeDword(bool ok, const unsigned char* data, std::size_t size, std::uint32_t initial);

// Applies a format with one text argument: the first %s, %ls or %ws takes `argument`, %% is a
// percent sign; anything else is kept as it stands. The resource text never reaches printf.
std::wstring FormatWithText(std::wstring_view format, std::wstring_view argument);

}  // namespace startup
