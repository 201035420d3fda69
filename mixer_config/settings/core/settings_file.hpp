#pragma once
// The settings file: the mixer's USB send choices, its USB output level and the ASIO buffer,
// as UTF-8 text a person can read and diff.
//
//   QX-7000 settings file, format 1
//   # comment
//   USB1/2 = 3 "CH1 (Post Fader)"
//   USBOutputLevel = 1 "0 dB"
//   ASIOBufferBlocks = 4
//
// One setting a line, `key = value`; a list choice is its item index and its item text, quoted,
// with \" and \\ as the only escapes. Blank lines and lines starting with '#' are skipped.
// CRLF or LF, with or without a UTF-8 byte-order mark. Every setting is optional.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

constexpr int kFormatVersion = 1;
constexpr std::string_view kHeaderPrefix = "QX-7000 settings file, format ";
constexpr std::string_view kFileExtension = "qx7000";

constexpr std::size_t kMaxFileBytes = 10u * 1024u * 1024u;  // a file of this size or more is refused
constexpr std::size_t kMaxLineChars = 4096;                 // characters of a line, without its end
// Texts longer than this are cut when saved (they then match by position only).
constexpr std::size_t kMaxSavedTextUnits = 1024;

// The five send lists (USB1/2 .. USB9/10), then the USB output level.
constexpr int kSendListCount = 5;
constexpr int kLevelSetting = kSendListCount;
constexpr int kChoiceSettingCount = kSendListCount + 1;

constexpr int kMinItemIndex = 0;
constexpr int kMaxItemIndex = 255;
constexpr int kMinBlocks = 1;
constexpr int kMaxBlocks = 30;

// The keys in the file's order; the names in the report.
std::string_view ChoiceKey(int setting);
constexpr std::string_view kBufferKey = "ASIOBufferBlocks";

struct Choice {
    int index = 0;
    std::u16string text;  // UTF-16, compared code unit for code unit with the library's
    bool operator==(const Choice& other) const { return index == other.index && text == other.text; }
};

struct Settings {
    std::array<std::optional<Choice>, kChoiceSettingCount> choices;  // sends 0..4, level 5
    std::optional<int> bufferBlocks;
    bool operator==(const Settings& other) const {
        return choices == other.choices && bufferBlocks == other.bufferBlocks;
    }
    bool Empty() const;
};

// Why a file is refused. Nothing of a refused file is applied.
enum class Refusal {
    None,
    Empty,          // no bytes, or no setting at all
    NotText,        // `line`: a NUL, another control character or invalid UTF-8
    Utf16,          // a UTF-16 file (byte-order mark, or zero bytes in every other place)
    TooLarge,       // kMaxFileBytes or more
    LineTooLong,    // `line`
    NotSettings,    // line 1 does not name the file kind
    NewerFormat,    // `version` is newer than kFormatVersion
    Syntax,         // `line`, `key` (empty when the line has no '=')
    UnknownKey,     // `line`, `key`
    DuplicateKey,   // `line`, `key`, `firstLine`
    OutOfRange,     // `line`, `key`, `low`..`high`
};

struct DecodeError {
    Refusal refusal = Refusal::None;
    int line = 0;  // 1-based, 0 when the cause is the whole file
    std::string key;
    int firstLine = 0;
    int low = 0, high = 0;
    int version = 0;
};

struct DecodeResult {
    std::optional<Settings> settings;  // set exactly when error.refusal is None
    DecodeError error;
};

DecodeResult Decode(const std::uint8_t* data, std::size_t size);
inline DecodeResult Decode(std::string_view bytes) {
    return Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// UTF-8 text with CRLF line ends, no byte-order mark. A text's control characters and lone
// surrogates become U+FFFD; texts over kMaxSavedTextUnits units are cut.
std::string Encode(const Settings& settings);

// UTF-8 <-> UTF-16 (invalid input: nothing / U+FFFD).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace settings
