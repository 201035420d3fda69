#pragma once
// A label's text with its line breaks as the one line a screen reader reads: leading breaks
// dropped, runs of breaks one, a break a space where the script puts spaces between words, and
// nothing where it does not (Chinese and Japanese, whose texts break wherever a line is full; a
// Latin word beside them, "DJソフトウェア", is not spaced either). Korean spaces its words.
#include <string>
#include <string_view>

namespace label_layout {

inline bool WrittenWithoutSpaces(wchar_t c) {
    const bool hangul = (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);
    return c >= 0x2E80 && !hangul;
}

inline std::wstring OneLine(std::wstring_view text) {
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\n') {
            line += text[i];
            continue;
        }
        std::size_t next = i;
        while (next < text.size() && text[next] == L'\n') ++next;
        if (!line.empty() && next < text.size() && line.back() != L' ' && !WrittenWithoutSpaces(line.back()) &&
            !WrittenWithoutSpaces(text[next]))
            line += L' ';
        i = next - 1;
    }
    return line;
}

}  // namespace label_layout
