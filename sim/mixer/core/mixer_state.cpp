/*
 * Converts the mixer's state to and from its text file and checks each value on the way in.
 * ParseState cuts the text into lines and hands every key and value to SetStateValue, which the
 * command tool's ApplyCommands uses too, so both accept the same ranges. Numbers go through
 * RangedInt and ParseInt, and numbered keys such as "send3" through NumberedKey. SerializeState
 * writes the same keys back in a fixed order, with notes behind '#' that ParseState cuts off
 * again. Errors travel as strings, where an empty one means success.
 */
#include "sim/mixer/core/mixer_state.hpp"


namespace qxsim {
namespace {

// An all-blank text gives an empty view. '\r' counts as a space, so files with Windows line ends
// parse like the others.
std::string_view Trim(std::string_view s) {
    const char* spaces = " \t\r\n";
    const auto first = s.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(spaces);
    return s.substr(first, last - first + 1);
}

// Decimal, or hexadecimal with 0x; nothing else on the line. A number too large for any key
// stops growing at kTooLarge, so that it is refused as out of range and never wraps around.
constexpr long long kTooLarge = 1LL << 40;
bool ParseInt(std::string_view text, long long& out) {
    // The limit counts sign and prefix, so at most twelve decimal or ten hexadecimal digits are
    // left, which fit a long long with room to spare.
    if (text.empty() || text.size() > 12) return false;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // The sign is already gone, so "-0x10" gives -16. A bare "0x" is too short for this branch and
    // fails below as a decimal number, at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Refuses a lone "-", which would otherwise pass the loop without a digit and count as 0.
    if (text.empty()) return false;
    long long value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        if (digit >= base) return false;
        value = value * base + digit;
        if (value > kTooLarge) value = kTooLarge;
    }
    out = negative ? -value : value;
    return true;
}

// Returns an empty string on success, else the reason; out is written only on success. The range
// is checked on the long long, before the cast to int could cut anything off. With high below low,
// as for a list of no items (0 to -1), every number is refused.
std::string RangedInt(std::string_view value, long low, long high, int& out) {
    long long v = 0;
    if (!ParseInt(value, v)) return "not a number: \"" + std::string(value) + "\"";
    if (v < low || v > high) {
        return "out of range (" + std::to_string(low) + " to " + std::to_string(high) + "): " + std::string(value);
    }
    out = static_cast<int>(v);
    return {};
}

// "send3" -> 2 for prefix "send" and 6 slots; -1 when the key is not of that form.
int NumberedKey(std::string_view key, std::string_view prefix, int slots) {
    // Exactly one character may follow the prefix: "send12" fails on its length, "send0" and
    // "send7" on the range below. SetStateValue then reports them as unknown keys.
    if (key.size() != prefix.size() + 1 || key.substr(0, prefix.size()) != prefix) return -1;
    const int n = key.back() - '0';
    return n >= 1 && n <= slots ? n - 1 : -1;
}

constexpr const char* kHexDigits = "0123456789ABCDEF";

std::string Hex4(int value) {
    std::string s = "0x";
    // Takes four bits at a time from the top, so 0x0123 gives "0x0123" with its leading zero. Bits
    // above the lowest sixteen are not written; SetStateValue accepts no firmware number that has
    // them.
    for (int shift = 12; shift >= 0; shift -= 4) s += kHexDigits[(value >> shift) & 0xF];
    return s;
}

}  // namespace

// A new field of the state has to be compared here as well, or ApplyCommands would report an edit
// of it as no change.
bool MixerState::operator==(const MixerState& o) const {
    return connected == o.connected && port == o.port && certifyLevel == o.certifyLevel && firmware == o.firmware &&
           driverVersion == o.driverVersion && utilityVersion == o.utilityVersion &&
           libraryVersion == o.libraryVersion && send == o.send &&
           level == o.level && selector == o.selector;
}

// Keys are matched exactly, including case. The state is touched only once the value is accepted,
// so a refused value leaves it as it was.
std::string SetStateValue(MixerState& state, std::string_view key, std::string_view value) {
    int n = 0;
    if (key == "connected") {
        // Read into a local first, because RangedInt writes an int and the field is a bool.
        if (std::string error = RangedInt(value, 0, 1, n); !error.empty()) return error;
        state.connected = n != 0;
        return {};
    }
    if (key == "port") {
        if (value == "A" || value == "a" || value == "USB-A" || value == "0") {
            state.port = kPortA;
        } else if (value == "B" || value == "b" || value == "USB-B" || value == "1") {
            state.port = kPortB;
        } else {
            return "port must be A or B: \"" + std::string(value) + "\"";
        }
        return {};
    }
    if (key == "certify") return RangedInt(value, 0, 1, state.certifyLevel);
    if (key == "firmware") return RangedInt(value, 0, 0xFFFF, state.firmware);
    if (key == "driver_version") {
        state.driverVersion = std::string(value);
        return {};
    }
    if (key == "utility_version") {
        state.utilityVersion = std::string(value);
        return {};
    }
    if (key == "library_version") {
        state.libraryVersion = std::string(value);
        return {};
    }
    // Items count from 0, so the highest one accepted is the count less one.
    if (key == "level") return RangedInt(value, 0, BoostLevelCount() - 1, state.level);
    // The key counts from 1 and the array from 0: "send3" with value "4" stores 4 in send[2],
    // provided that pair's list has more than four items.
    if (int pair = NumberedKey(key, "send", kSendPairCount); pair >= 0) {
        return RangedInt(value, 0, SendItemCount(pair) - 1, state.send[pair]);
    }
    if (int channel = NumberedKey(key, "selector", kSelectorCount); channel >= 0) {
        return RangedInt(value, 0, 255, state.selector[channel]);
    }
    return "unknown key \"" + std::string(key) + "\"";
}

ParseResult ParseState(std::string_view text) {
    ParseResult result;
    // Editors may start a UTF-8 file with a byte-order mark; it is not part of the first key.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so a reported number matches what an editor shows.
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // After a last line without '\n' the rest becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        // The comment goes before '=' is looked for, so an '=' inside a comment is not taken for a
        // key. "send1=3  # text" is left as "send1=3".
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        // The first '=' divides the line and later ones belong to the value: "driver_version=a=b"
        // sets "a=b".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            result.problems.push_back({lineNumber, "not a key=value line: \"" + std::string(line) + "\""});
            continue;
        }
        // A bad value leaves the key at its default, not at a half-parsed value.
        MixerState candidate = result.state;
        std::string error = SetStateValue(candidate, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
        if (error.empty()) {
            // When a key is repeated the last good line wins, and a bad line after a good one does
            // not undo it.
            result.state = candidate;
        } else {
            // Named by the line as written, so that `show` says which line it refused.
            result.problems.push_back({lineNumber, "\"" + std::string(line) + "\": " + error});
        }
    }
    return result;
}

// The same state always gives the same text, which Library::Update in the DLL relies on when it
// keeps the text to compare with the file later.
std::string SerializeState(const MixerState& s) {
    std::string out;
    out += "# QX-7000 simulated mixer. key=value lines, '#' starts a comment.\n";
    out += "# The library re-reads this file when it changes; missing or bad values take their defaults.\n\n";
    out += "# 1 plugged in, 0 unplugged\n";
    out += "connected=" + std::to_string(s.connected ? 1 : 0) + "\n";
    out += "# the mixer's USB port this computer is on: A (USB-A) or B (USB-B)\n";
    out += std::string("port=") + (s.port == kPortB ? "B" : "A") + "\n";
    out += "# certify level reported to the software: 0 or 1\n";
    out += "certify=" + std::to_string(s.certifyLevel) + "\n";
    out += "# firmware number: bits 8-11 major, bits 0-7 minor (0x0123 is 1.23)\n";
    out += "firmware=" + Hex4(s.firmware) + "\n";
    out += "# version texts of the installed driver, utility and library (may be empty)\n";
    out += "driver_version=" + s.driverVersion + "\n";
    out += "utility_version=" + s.utilityVersion + "\n";
    out += "library_version=" + s.libraryVersion + "\n\n";
    out += "# current source (0-based item) sent on USB1/2 .. USB11/12\n";
    for (int pair = 0; pair < kSendPairCount; ++pair) {
        // Null when the current item has no text; the line then ends after the number.
        const char* text = SendItemText(pair, s.send[pair]);
        out += "send" + std::to_string(pair + 1) + "=" + std::to_string(s.send[pair]);
        if (text) out += "  # " + std::string(text);
        out += "\n";
    }
    out += "# USB output level (0-based item)\n";
    out += "level=" + std::to_string(s.level);
    if (const char* text = BoostLevelText(s.level)) out += "  # " + std::string(text);
    out += "\n\n";
    out += "# input selector positions of channels 1..4: 0 CD/LINE, 1 LINE, 2 DIGITAL, 3 PHONO, 4 USB,\n";
    out += "# 5 CD, 6 USB-A, 7 USB-B, 8 RETURN AUX (0..255 accepted)\n";
    for (int ch = 0; ch < kSelectorCount; ++ch) {
        out += "selector" + std::to_string(ch + 1) + "=" + std::to_string(s.selector[ch]) + "\n";
    }
    return out;
}

}  // namespace qxsim
