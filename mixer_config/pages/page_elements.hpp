#pragma once
// What a page shows the keyboard and a screen reader: its elements in reading order, each with
// what a screen reader reads and, for a control, its place in the focus order.
#include "win32/accessible.hpp"

#include <string>
#include <utility>
#include <vector>

namespace pages {

struct PageElement {
    win32::AccessibleInfo info;  // role, name and value from the strings the page draws
    int focus = 0;               // 1..n: the control's place after the tab strip; 0: not a control
};
using PageElements = std::vector<PageElement>;

inline PageElement Element(long role, std::wstring name, RECT bounds, long state = 0, int focus = 0) {
    PageElement e;
    e.info.role = role;
    e.info.name = std::move(name);
    e.info.bounds = bounds;
    e.info.state = state;
    e.focus = focus;
    return e;
}

inline PageElement WithValue(PageElement e, std::wstring value) {
    e.info.hasValue = true;
    e.info.value = std::move(value);
    return e;
}

// A text with its layout's line breaks as the one line a screen reader reads: leading breaks
// dropped, a break between words a space, a break beside a CJK character (which has no spaces
// between words) nothing, and runs of breaks one.
inline std::wstring OneLine(const std::wstring& text) {
    auto cjk = [](wchar_t c) { return c >= 0x2E80; };
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\n') {
            line += text[i];
            continue;
        }
        std::size_t next = i;
        while (next < text.size() && text[next] == L'\n') ++next;
        if (!line.empty() && next < text.size() && !cjk(line.back()) && !cjk(text[next]) && line.back() != L' ')
            line += L' ';
        i = next - 1;
    }
    return line;
}

}  // namespace pages
