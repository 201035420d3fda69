#pragma once
// The one UTF-8 decoding step of every reader of UTF-8 (settings files, the master-out device
// file): a code point, or nothing for a byte that starts no valid sequence.
#include <cstddef>
#include <optional>

namespace utf8 {

// The code point of the sequence at `bytes[at]`; `at` moves past it. Nothing, and `at` unchanged,
// for an overlong form, a surrogate (U+D800..U+DFFF), a value beyond U+10FFFF, a byte that cannot
// start a sequence, or a sequence cut short by the end or by a byte that does not continue it.
inline std::optional<char32_t> Next(const unsigned char* bytes, std::size_t size, std::size_t& at) {
    if (at >= size) return std::nullopt;
    const unsigned lead = bytes[at];
    if (lead < 0x80) {
        ++at;
        return static_cast<char32_t>(lead);
    }
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (size - at < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = bytes[at + k];
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    at += length;
    return code;
}

}  // namespace utf8
