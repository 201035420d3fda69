#pragma once
// What a page shows the keyboard and a screen reader: its elements in reading order, each with
// what a screen reader reads and, for a control, its place in the focus order.
#include "mixer_config/app/core/frame.hpp"
#include "mixer_config/app/core/keyboard.hpp"
#include "win32/accessible.hpp"

#include <string>
#include <utility>
#include <vector>

namespace pages {

struct PageElement {
    win32::AccessibleInfo info;  // role, name and value from the strings the page draws
    int focus = 0;               // 1..n: the control's place after the tab strip; 0: not a control
    int layer = 0;               // 0 the page, 1 a box drawn over it (on top for a hit test)
};
using PageElements = std::vector<PageElement>;

inline keys::Extent ExtentOf(const PageElement& e) {
    const RECT& r = e.info.bounds;
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom), e.layer};
}

// The elements as the screen shows them (keys::ReadingOrder): a page lists them in any order.
inline PageElements InReadingOrder(const PageElements& elements) {
    std::vector<keys::Extent> extents;
    for (const PageElement& e : elements) extents.push_back(ExtentOf(e));
    PageElements ordered;
    for (std::size_t i : keys::ReadingOrder(extents)) ordered.push_back(elements[i]);
    return ordered;
}

// The element of `elements` at a client point, the topmost layer first; -1 none.
inline int ElementAt(const PageElements& elements, POINT p) {
    std::vector<keys::Extent> extents;
    for (const PageElement& e : elements) extents.push_back(ExtentOf(e));
    return keys::ElementAt(extents, static_cast<int>(p.x), static_cast<int>(p.y));
}

inline PageElement Described(PageElement e, std::wstring description) {
    e.info.description = std::move(description);
    return e;
}

// A label's text as it reads without its trailing colon ("DECK 1/A :" -> "DECK 1/A").
inline std::wstring WithoutColon(std::wstring text) {
    while (!text.empty() && (text.back() == L':' || text.back() == L' ')) text.pop_back();
    return text;
}

inline PageElement Element(long role, std::wstring name, RECT bounds, long state = 0, int focus = 0) {
    PageElement e;
    e.info.role = role;
    e.info.name = std::move(name);
    e.info.bounds = bounds;
    e.info.state = state;
    e.focus = focus;
    return e;
}

// The routing pages' caution mark while the mixer is not connected: an alert with `text`, which
// a screen reader hears when the mixer is unplugged.
inline PageElement NotConnectedAlert(std::wstring text) {
    constexpr int kSize = 24;
    return Element(ROLE_SYSTEM_ALERT, std::move(text),
                   {frame::kCautionAt.x, frame::kCautionAt.y, frame::kCautionAt.x + kSize, frame::kCautionAt.y + kSize});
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
