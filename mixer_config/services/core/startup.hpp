#pragma once
// Start-up rules of the mixer setting utility that need no Windows: the auto switch, the
// interface language and its string table, registry value decoding
// and the one-argument text format.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace startup {

// Registry reads that fail, and a stored value equal to this, count as missing.
constexpr std::uint32_t kMissingValue = 0xFFFF0000u;

// What follows the leading program name when the command line starts with the name of
// `programFile` (the program's own file name, e.g. "QX-7000_Config.exe"), quoted or not, with or
// without a folder and ".exe", in any case; otherwise the whole command line (a launcher may have
// passed the arguments apart).
std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine, std::wstring_view programFile);

// The text after "-Auto" (case-sensitive, anywhere in the arguments, also inside a longer one) to
// the end, unchanged; nothing when the switch is absent. The program's own path is not searched,
// so a folder such as "Tools-Auto" is no switch.
std::optional<std::wstring_view> FindAutoSwitch(std::wstring_view commandLine, std::wstring_view programFile);

constexpr std::uint32_t kEnglishPrimary = 9;
constexpr std::uint16_t kNeutralLabelsTable = 1041;

// The string table (language id) that serves `id` when "InstallLanguage" holds `installLanguage`.
std::uint16_t StringTableFor(std::uint32_t installLanguage, unsigned id);

// Chinese and Korean: bold text faces.
bool UsesBoldFaceFor(std::uint32_t installLanguage);
// Not Chinese, Japanese or Korean.
bool IsWesternLanguageFor(std::uint32_t installLanguage);

// A registry value read into 4 bytes: `ok` false (read failed, too large) gives the marker.
std::uint32_t DecodeDword(bool ok, const unsigned char* data, std::size_t size, std::uint32_t initial);

// Applies a format with one text argument: the first %s, %ls or %ws takes `argument`, %% is a
// percent sign; anything else is kept as it stands. The resource text never reaches printf.
std::wstring FormatWithText(std::wstring_view format, std::wstring_view argument);

}  // namespace startup
