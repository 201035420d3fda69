#pragma once
// What a page shows the keyboard and a screen reader: its elements in reading order, each with
// what a screen reader reads and, for a control, its place in the focus order.
#include "win32/accessible.hpp"

#include <vector>

namespace pages {

struct PageElement {
    win32::AccessibleInfo info;  // role, name and value from the strings the page draws
    int focus = 0;               // 1..n: the control's place after the tab strip; 0: not a control
};
using PageElements = std::vector<PageElement>;

}  // namespace pages
