#pragma once
// What a page shows the keyboard and a screen reader: its elements in reading order, each with
// what a screen reader reads and, for a control, its place in the focus order.
#include "mixer_config/drawing/core/one_line.hpp"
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

// A label's text as the one line a screen reader reads.
using label_layout::OneLine;

}  // namespace pages
