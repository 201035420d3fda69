#include "mixer_config/settings/core/settings_file.hpp"

#include "common/core/utf8.hpp"

#include <vector>

namespace settings {
namespace {

// Indexed by setting number, so the order must stay that of the settings: 0 to 4 the sends, 5 the
// level. A changed spelling makes files saved with the old one fail as UnknownKey.
constexpr std::string_view kChoiceKeys[kChoiceSettingCount] = {"USB1/2", "USB3/4", "USB5/6", "USB7/8", "USB9/10",
                                                              "USBOutputLevel"};
constexpr char32_t kReplacement = 0xFFFD;

// One code point from `text` at `at`, advancing `at`; nothing for invalid UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    return utf8::Next(reinterpret_cast<const unsigned char*>(text.data()), text.size(), at);
}

// The lead byte tells the length and each later byte carries six bits. U+30BB takes the three-byte
// branch: 0xE0 | 3, 0x80 | 0x02, 0x80 | 0x3B, which is E3 82 BB.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Above U+FFFF the value is split into a surrogate pair of ten bits each: U+1F600 leaves
        // 0xF600, whose upper bits 0x3D give D83D and lower bits 0x200 give DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// Code points of a UTF-16 text; a lone surrogate gives U+FFFD.
template <typename Visit>
void ForEachCodePoint(std::u16string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The size is tested before the next unit is read, so a high surrogate at the very end
        // falls to the branch below and becomes U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of `i` keeps the
            // low half from being visited again as a lone surrogate.
            visit(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            visit(kReplacement);
        } else {
            visit(unit);
        }
    }
}

// Tab is let through because it counts as a blank between tokens.
bool IsControl(char32_t c) { return (c < 0x20 && c != '\t') || c == 0x7F; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's bytes, so it lives only as long as they do.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A decimal number with an optional sign; nothing when it is no number. Values beyond the
// int range are clamped, so that they still count as out of range.
std::optional<long long> ParseNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Digits stop being added once the value reaches ten billion, so a long run of them cannot
        // overflow, yet the result stays far outside the range of an int. The loop still runs on
        // to reject a later non-digit.
        if (value < 10'000'000'000LL) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// `text` starts with a number, then blanks, then a quoted text, and nothing after it.
struct ParsedChoice {
    std::optional<long long> index;
    std::u16string text;
};
std::optional<ParsedChoice> ParseChoice(std::string_view value) {
    // At least one blank must part the index from the text: 3 "CH1" is read, 3"CH1" is a syntax
    // error. Decode passes a trimmed value, so the first blank found ends the index.
    const auto blank = value.find_first_of(" \t");
    if (blank == std::string_view::npos) return std::nullopt;
    ParsedChoice parsed;
    parsed.index = ParseNumber(value.substr(0, blank));
    if (!parsed.index) return std::nullopt;
    std::string_view rest = Trim(value.substr(blank));
    if (rest.size() < 2 || rest.front() != '"') return std::nullopt;
    std::string unescaped;
    std::size_t i = 1;
    for (;; ++i) {
        if (i >= rest.size()) return std::nullopt;  // no closing quote
        const char c = rest[i];
        if (c == '"') break;
        if (c == '\\') {
            if (i + 1 >= rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\')) return std::nullopt;
            // Steps over the backslash and takes the character after it, so an escaped quote does
            // not end the text.
            unescaped += rest[++i];
        } else {
            unescaped += c;
        }
    }
    if (i + 1 != rest.size()) return std::nullopt;  // something after the closing quote
    // Unescaping byte by byte is enough, since no byte of a multi-byte UTF-8 character equals a
    // quote or a backslash. Conversion waits until the whole text is gathered.
    auto text = Utf8ToUtf16(unescaped);
    if (!text) return std::nullopt;
    parsed.text = std::move(*text);
    return parsed;
}

bool LooksLikeUtf16(const std::uint8_t* data, std::size_t size) {
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) return true;
    // Without a mark: ASCII in UTF-16 has a zero in every other byte.
    if (size < 4) return false;
    // Only the first two characters are looked at: QX is 51 00 58 00 in little-endian order and 00
    // 51 00 58 in big-endian order.
    const bool little = data[0] != 0 && data[1] == 0 && data[2] != 0 && data[3] == 0;
    const bool big = data[0] == 0 && data[1] != 0 && data[2] == 0 && data[3] != 0;
    return little || big;
}

DecodeResult Refuse(Refusal refusal, int line = 0, std::string key = {}) {
    DecodeResult result;
    result.error.refusal = refusal;
    result.error.line = line;
    result.error.key = std::move(key);
    return result;
}

// -1 for the buffer, 0..5 for a choice, nothing for an unknown key.
std::optional<int> SettingOfKey(std::string_view key) {
    // Keys are compared byte for byte, so usb1/2 is an unknown key.
    if (key == kBufferKey) return -1;
    for (int i = 0; i < kChoiceSettingCount; ++i)
        if (key == kChoiceKeys[i]) return i;
    return std::nullopt;
}

}  // namespace

std::string_view ChoiceKey(int setting) {
    return setting >= 0 && setting < kChoiceSettingCount ? kChoiceKeys[setting] : std::string_view();
}

bool Settings::Empty() const {
    // A choice saved with an empty text still counts as a setting, because its index can be
    // loaded.
    for (const auto& choice : choices)
        if (choice) return false;
    return !bufferBlocks;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any valid input: one to three UTF-8 bytes become one unit, and four bytes become
    // two.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = NextCodePoint(text, at);
        if (!c) return std::nullopt;
        AppendUtf16(out, *c);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](char32_t c) { AppendUtf8(out, c); });
    return out;
}

DecodeResult Decode(const std::uint8_t* data, std::size_t size) {
    if (size >= kMaxFileBytes) return Refuse(Refusal::TooLarge);
    // Size 0 returns before `data` is read, so the pointer may be null then. The UTF-16 test has
    // to precede the line loop, which would otherwise report the zero bytes as NotText.
    if (size == 0) return Refuse(Refusal::Empty);
    if (LooksLikeUtf16(data, size)) return Refuse(Refusal::Utf16);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    Settings settings;
    // Lines count from 1, so 0 means the key has not been seen yet.
    std::array<int, kChoiceSettingCount + 1> seenOn{};  // the line of each key, buffer last
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++lineNumber;
        const auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // One CR is the line end's; it must go before the control character test, which refuses
        // any CR still left in the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::size_t chars = 0;
        // Counts code points, not bytes, so a line of 4096 three-byte characters passes. A bad
        // character is reported ahead of the line's length.
        for (std::size_t at = 0; at < line.size(); ++chars) {
            const auto c = NextCodePoint(line, at);
            if (!c || IsControl(*c)) return Refuse(Refusal::NotText, lineNumber);
        }
        if (chars > kMaxLineChars) return Refuse(Refusal::LineTooLong, lineNumber);

        if (lineNumber == 1) {
            if (line.substr(0, kHeaderPrefix.size()) != kHeaderPrefix) return Refuse(Refusal::NotSettings, 1);
            const std::string_view number = Trim(line.substr(kHeaderPrefix.size()));
            // ParseNumber would accept a sign, so one is turned away beforehand: "format +1" is
            // not a settings file.
            const auto version = number.empty() || number.front() == '-' || number.front() == '+'
                                     ? std::nullopt
                                     : ParseNumber(number);
            if (!version || *version < 1) return Refuse(Refusal::NotSettings, 1);
            if (*version > kFormatVersion) {
                DecodeResult result = Refuse(Refusal::NewerFormat, 1);
                // ParseNumber can return values too large for an int, so the version reported is
                // capped at a million.
                result.error.version = *version > 1'000'000 ? 1'000'000 : static_cast<int>(*version);
                return result;
            }
            continue;
        }

        const std::string_view trimmed = Trim(line);
        // A # starts a comment only at the front of a line; after a value it is part of that
        // value, so "ASIOBufferBlocks = 4 # x" is a syntax error.
        if (trimmed.empty() || trimmed.front() == '#') continue;
        // The first = splits the line, so a quoted item text may hold more of them.
        const auto equals = trimmed.find('=');
        if (equals == std::string_view::npos) return Refuse(Refusal::Syntax, lineNumber);
        const std::string key(Trim(trimmed.substr(0, equals)));
        const std::string_view value = Trim(trimmed.substr(equals + 1));
        const auto setting = SettingOfKey(key);
        if (!setting) return Refuse(Refusal::UnknownKey, lineNumber, key);
        // The buffer's -1 is mapped to the last slot, 6. This is a reference, so the assignment
        // below marks the key as seen.
        int& firstLine = seenOn[static_cast<std::size_t>(*setting < 0 ? kChoiceSettingCount : *setting)];
        if (firstLine) {
            DecodeResult result = Refuse(Refusal::DuplicateKey, lineNumber, key);
            result.error.firstLine = firstLine;
            return result;
        }
        firstLine = lineNumber;

        const auto outOfRange = [&](int low, int high) {
            DecodeResult result = Refuse(Refusal::OutOfRange, lineNumber, key);
            result.error.low = low;
            result.error.high = high;
            return result;
        };
        if (*setting < 0) {
            const auto blocks = ParseNumber(value);
            if (!blocks) return Refuse(Refusal::Syntax, lineNumber, key);
            if (*blocks < kMinBlocks || *blocks > kMaxBlocks) return outOfRange(kMinBlocks, kMaxBlocks);
            settings.bufferBlocks = static_cast<int>(*blocks);
        } else {
            auto choice = ParseChoice(value);
            if (!choice) return Refuse(Refusal::Syntax, lineNumber, key);
            // The index is compared as long long; only after this check does it fit the cast to
            // int. ParseChoice gives no result without an index, so it can be dereferenced.
            if (*choice->index < kMinItemIndex || *choice->index > kMaxItemIndex)
                return outOfRange(kMinItemIndex, kMaxItemIndex);
            settings.choices[static_cast<std::size_t>(*setting)] =
                Choice{static_cast<int>(*choice->index), std::move(choice->text)};
        }
    }
    if (lineNumber == 0) return Refuse(Refusal::Empty);  // a byte-order mark alone
    // A valid header followed by nothing but comments and blank lines ends here.
    if (settings.Empty()) return Refuse(Refusal::Empty);
    DecodeResult result;
    result.settings = std::move(settings);
    return result;
}

std::string Encode(const Settings& settings) {
    std::string out;
    out += kHeaderPrefix;
    out += std::to_string(kFormatVersion) + "\r\n";
    out += "# QX-7000 Setting Utility: the mixer's USB sends and output level (item index and text),\r\n";
    out += "# and the ASIO buffer in blocks of 64 samples (1 to 30).\r\n";
    for (int i = 0; i < kChoiceSettingCount; ++i) {
        const auto& choice = settings.choices[static_cast<std::size_t>(i)];
        if (!choice) continue;
        if (choice->text.empty()) {
            // Said for a reader of the file: such a choice is loaded by its position alone.
            out += "# ";
            out += kChoiceKeys[i];
            out += ": the mixer gave no text for item " + std::to_string(choice->index) + "; a load chooses it by its index.\r\n";
        }
        out += kChoiceKeys[i];
        out += " = " + std::to_string(choice->index) + " \"";
        // Even if each of the 1024 units needs an escape, the text takes 2048 characters, well
        // under the 4096 a line may have. A cut through a surrogate pair leaves a lone half,
        // written as U+FFFD.
        const std::u16string_view text = std::u16string_view(choice->text).substr(0, kMaxSavedTextUnits);
        ForEachCodePoint(text, [&out](char32_t c) {
            if (c == '"' || c == '\\') out += '\\';
            // A raw control character, such as a line feed, would break the line or make Decode
            // refuse the file. The replacement means such a text no longer equals the library's.
            AppendUtf8(out, IsControl(c) ? kReplacement : c);
        });
        out += "\"\r\n";
    }
    if (settings.bufferBlocks) {
        out += kBufferKey;
        out += " = " + std::to_string(*settings.bufferBlocks) + "\r\n";
    }
    return out;
}

}  // namespace settings
