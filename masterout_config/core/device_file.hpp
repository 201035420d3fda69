#pragma once
// The master-out device file: one line of UTF-16 LE text with a byte-order mark, naming the
// output device of the computer's master output ("Disable", a device text, or nothing).
// Encoding and decoding here; the file itself is read and written by the Win32 side.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace masterout {

// A device text (and so a line of the file) holds at most this many characters.
constexpr std::size_t kMaxDeviceTextChars = 1023;
// The path is built in a buffer of this many UTF-16 units, terminator included.
constexpr std::size_t kDeviceFilePathUnits = 516;
constexpr wchar_t kDeviceFileSuffix[] = L"\\Velmora\\decklane\\pcmasterout_device.txt";
constexpr wchar_t kDisableDeviceText[] = L"Disable";
// The reader never needs more than this much of a file: the byte-order mark and one line of
// at most kMaxDeviceTextChars characters, each possibly written as CR LF (4 bytes in UTF-16, 2
// in 8-bit text) or as 3 bytes of UTF-8.
constexpr std::size_t kDeviceFileReadLimitBytes = 2 + (kMaxDeviceTextChars + 1) * 4;

// The application-data folder followed by kDeviceFileSuffix; nothing when the whole path and
// its terminator do not fit kDeviceFilePathUnits.
std::optional<std::wstring> DeviceFilePath(std::wstring_view appDataFolder);

// Every carriage return and line feed becomes a space.
void ReplaceLineBreaks(std::wstring& text);

// The file's bytes for `text` (none: the byte-order mark only): the byte-order mark, then the
// text with its line breaks replaced, without a line end.
std::vector<std::uint8_t> EncodeDeviceFile(const std::optional<std::wstring>& text);

// What a UTF-16 text-mode reader ("r,ccs=UNICODE") takes the file for, by its byte-order mark:
// FF FE UTF-16 LE, EF BB BF UTF-8, no mark (or any other) 8-bit text of the ANSI code page.
enum class DeviceFileEncoding { Utf16Le, Utf8, Ansi };
DeviceFileEncoding DetectDeviceFileEncoding(const std::uint8_t* bytes, std::size_t size);

// Converts 8-bit text of the ANSI code page to UTF-16 units, byte for byte what it is given
// (NULs included); the Win32 side passes the system's conversion.
using AnsiToUtf16 = std::function<std::wstring(std::string_view)>;

// The first line as a UTF-16 text-mode reader gives it back: the file's mark is skipped and
// decides its encoding (DetectDeviceFileEncoding; invalid UTF-8 reads as U+FFFD, characters
// beyond the BMP as surrogate pairs), CR LF reads as LF, the line ends after its line feed or at
// kMaxDeviceTextChars UTF-16 units, a NUL ends the text, and an odd last byte of UTF-16 is
// ignored. An empty result means nothing to select.
std::wstring DecodeDeviceFile(const std::uint8_t* bytes, std::size_t size, const AnsiToUtf16& ansi);

}  // namespace masterout
