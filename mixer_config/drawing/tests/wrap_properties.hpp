#pragma once
// Properties of the line breakers over an arbitrary input, shared by the libFuzzer target and
// the deterministic random driver. An input is: 8 bytes of character widths, 2 bytes of
// available width, 1 byte of flags, then one byte per character of the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mixer_config/drawing/core/line_breaker.hpp"

namespace wrap_check {

constexpr wchar_t kAlphabet[8] = {L'a', L'W', L'i', L' ', L'\n', L'\u3042', L'.', L' '};

struct Case {
    std::wstring text;
    int available = 0;
    int widths[8] = {};
    bool monotone = true;  // widths of prefixes never shrink (GDI's text extents)
    std::uint8_t noise = 0;
};

inline Case Decode(const std::uint8_t* data, std::size_t size) {
    Case c;
    std::size_t i = 0;
    for (int k = 0; k < 8; ++k) c.widths[k] = i < size ? data[i++] % 64 : 20;
    int raw = 0;
    if (i < size) raw = data[i++];
    if (i < size) raw |= data[i++] << 8;
    c.available = raw % 3300 - 100;  // also negative: narrower than anything
    const std::uint8_t flags = i < size ? data[i++] : 0;
    c.monotone = (flags & 1) == 0;
    c.noise = static_cast<std::uint8_t>(flags >> 1);
    for (; i < size; ++i) c.text.push_back(kAlphabet[data[i] % 8]);
    return c;
}

inline label_layout::MeasureFn MakeMeasure(const Case& c, const wchar_t* base, long* counter) {
    return [&c, base, counter](const wchar_t* part, std::size_t count) {
        ++*counter;
        int sum = 0;
        for (std::size_t k = 0; k < count; ++k) {
            int w = c.widths[3];
            for (int a = 0; a < 8; ++a) {
                if (kAlphabet[a] == part[k]) w = c.widths[a];
            }
            sum += w;
        }
        if (!c.monotone) {
            // A measure that may shrink as the prefix grows (no real font does).
            const auto at = static_cast<std::size_t>(part - base) * 31u + count * 17u + c.noise;
            sum += static_cast<int>(at % 61) - 30;
        }
        return sum;
    };
}

// The rule transcribed literally: positions counted from 1, a 256-character line buffer.
inline std::vector<label_layout::Line> Oracle(const std::wstring& text, int available,
                                              const label_layout::MeasureFn& measure) {
    std::vector<label_layout::Line> lines;
    const long size = static_cast<long>(text.size());
    long p = 0;
    while (p < size) {
        long n = 0;
        long length = 0;
        bool overflow = false;
        for (;;) {
            if (p + n == size || text[p + n] == L'\n') {
                length = n;
                break;
            }
            if (n == 255) {  // the buffer is full: the next character cannot fit
                n = 256;
                overflow = true;
                break;
            }
            ++n;
            if (measure(text.data() + p, static_cast<std::size_t>(n)) > available) {
                overflow = true;
                break;
            }
        }
        if (overflow) {
            length = n - 2 >= 1 ? n - 2 : 1;
            for (long position = n - 1; position >= 2; --position) {
                if (text[p + position - 1] == L' ') {
                    length = position - 1;
                    break;
                }
            }
        }
        lines.push_back({static_cast<std::size_t>(p), static_cast<std::size_t>(length)});
        p += length;
        if (p < size && text[p] == L'\n') ++p;
        if (p < size && text[p] == L' ') ++p;
    }
    return lines;
}

inline std::string Describe(const std::vector<label_layout::Line>& lines) {
    std::string s;
    for (const auto& l : lines) s += "(" + std::to_string(l.start) + "," + std::to_string(l.length) + ")";
    return s;
}

// Lines cover the text in order; between two lines only one line feed and then one space are
// skipped; no line is longer than the buffer; only a line feed gives an empty line.
inline std::string CheckStructure(const std::wstring& text, const std::vector<label_layout::Line>& lines) {
    std::size_t expect = 0;
    for (const auto& line : lines) {
        if (line.start != expect) return "line does not start where the previous one ended";
        if (line.length > label_layout::kMaxLineChars) return "line longer than the line buffer";
        if (line.start + line.length > text.size()) return "line beyond the text";
        if (text.substr(line.start, line.length).find(L'\n') != std::wstring::npos) return "line feed inside a line";
        if (line.length == 0 && text[line.start] != L'\n') return "empty line that is not a line feed";
        std::size_t p = line.start + line.length;
        if (p < text.size() && text[p] == L'\n') ++p;
        if (p < text.size() && text[p] == L' ') ++p;
        expect = p;
    }
    if (expect != text.size()) return "text not consumed";
    return {};
}

// Empty when every property holds, else what failed.
inline std::string CheckCase(const Case& c) {
    long exactCount = 0, fastCount = 0, oracleCount = 0;
    const auto exact = label_layout::BreakLinesExact(c.text, c.available, MakeMeasure(c, c.text.data(), &exactCount));
    const auto fast = label_layout::BreakLinesFast(c.text, c.available, MakeMeasure(c, c.text.data(), &fastCount));
    const auto oracle = Oracle(c.text, c.available, MakeMeasure(c, c.text.data(), &oracleCount));
    if (exact != oracle) return "exact " + Describe(exact) + " differs from the rule " + Describe(oracle);
    std::string failure = CheckStructure(c.text, exact);
    if (!failure.empty()) return "exact: " + failure;
    failure = CheckStructure(c.text, fast);
    if (!failure.empty()) return "fast: " + failure;
    if (c.monotone && fast != exact) return "fast " + Describe(fast) + " differs from exact " + Describe(exact);
    // Every line of two or more characters fits (a single character is forced).
    long unused = 0;
    const auto measure = MakeMeasure(c, c.text.data(), &unused);
    for (const auto& line : exact) {
        if (line.length >= 2 && measure(c.text.data() + line.start, line.length) > c.available) {
            return "a line of " + std::to_string(line.length) + " characters overflows";
        }
    }
    return {};
}

inline std::string CheckBytes(const std::uint8_t* data, std::size_t size) { return CheckCase(Decode(data, size)); }

}  // namespace wrap_check
