/*
 * Turns key strokes into commands and new positions, and works out the order and hit testing of
 * page elements. The functions hold no state: the caller passes in the current focus, slot, item
 * or block count and applies the answer itself. A stroke starts as a virtual-key code, becomes a
 * Key with its modifiers, and then goes to the function for whatever has the focus. SliderHold is
 * the exception, remembering one value from key down to the end of the hold.
 */
#include "mixer_config/app/core/keyboard.hpp"

#include <algorithm>
#include <cwctype>
#include <numeric>

namespace keys {

namespace {

bool Plain(const Stroke& s) { return !s.ctrl && !s.shift && !s.alt; }

}  // namespace

Key KeyOfVirtualKey(unsigned vk) {
    switch (vk) {
    case 0x09: return Key::Tab;
    case 0x25: return Key::Left;
    case 0x27: return Key::Right;
    case 0x26: return Key::Up;
    case 0x28: return Key::Down;
    case 0x21: return Key::PageUp;
    case 0x22: return Key::PageDown;
    case 0x24: return Key::Home;
    case 0x23: return Key::End;
    case 0x0D: return Key::Enter;
    case 0x20: return Key::Space;
    case 0x1B: return Key::Escape;
    case 0x73: return Key::F4;
    // Modifier keys pressed alone land here too, which is why ShowsFocusMark can reject them by
    // testing for Other.
    default: return Key::Other;
    }
}

int MoveFocus(int focus, int count, int step) {
    const int ring = count + 1;
    // The remainder of a negative number is negative in C++, so the ring is added and the
    // remainder taken again. With 6 controls the ring is 7: from the strip (0), step -1 gives -1,
    // then 6, the last control. A stale focus is first reset to the strip, so the step counts from
    // there.
    return ((KeepFocus(focus, count) + step) % ring + ring) % ring;
}

int KeepFocus(int focus, int count) { return focus >= 0 && focus <= count ? focus : kTabStrip; }

FrameCommand FrameKey(const Stroke& s, bool onTabStrip) {
    // Alt is refused before anything else, so Alt+Tab never moves the focus or turns a page.
    if (s.alt) return FrameCommand::None;
    if (s.key == Key::Tab) {
        if (s.ctrl) return s.shift ? FrameCommand::PreviousPage : FrameCommand::NextPage;
        return s.shift ? FrameCommand::FocusPrevious : FrameCommand::FocusNext;
    }
    if (s.ctrl && !s.shift && s.key == Key::PageDown) return FrameCommand::NextPage;
    if (s.ctrl && !s.shift && s.key == Key::PageUp) return FrameCommand::PreviousPage;
    if (onTabStrip && Plain(s) && s.key == Key::Left) return FrameCommand::LeftTab;
    if (onTabStrip && Plain(s) && s.key == Key::Right) return FrameCommand::RightTab;
    return FrameCommand::None;
}

int SlotAfter(FrameCommand command, int slot, int slotCount) {
    switch (command) {
    case FrameCommand::NextPage: return (slot + 1) % slotCount;
    // Adding slotCount - 1 steps back without going negative: with 4 slots, slot 0 gives 3.
    // slotCount must not be zero here or in the case above.
    case FrameCommand::PreviousPage: return (slot + slotCount - 1) % slotCount;
    case FrameCommand::LeftTab: return std::max(slot - 1, 0);
    case FrameCommand::RightTab: return std::min(slot + 1, slotCount - 1);
    default: return slot;
    }
}

ListAction ClosedBoxKey(const Stroke& s, int current, int count) {
    const bool opens = (s.alt && !s.ctrl && (s.key == Key::Down || s.key == Key::Up)) ||
                       (Plain(s) && (s.key == Key::F4 || s.key == Key::Space || s.key == Key::Enter));
    if (opens) return {ListCommand::Open, 0};
    // Opening was decided above, so an empty list can still be opened, but nothing can be chosen
    // from it.
    if (!Plain(s) || count <= 0) return {};
    // An unknown current item, such as -1, must not be stepped from: Down and Up both give item 0
    // instead.
    const bool known = current >= 0 && current < count;
    int item = current;
    switch (s.key) {
    case Key::Up: item = known ? current - 1 : 0; break;
    case Key::Down: item = known ? current + 1 : 0; break;
    case Key::Home: item = 0; break;
    case Key::End: item = count - 1; break;
    default: return {};
    }
    // Up on the first item gives -1 and Down on the last gives count; both are dropped here, as is
    // Home or End when already there, so no choice is reported without a change.
    if (item < 0 || item >= count || item == current) return {};
    return {ListCommand::Choose, item};
}

ListAction OpenListKey(const Stroke& s) {
    if (s.alt && !s.ctrl && (s.key == Key::Down || s.key == Key::Up)) return {ListCommand::Close, 0};
    // Tab has to be handled before the Plain test, which would discard Shift+Tab.
    if (s.key == Key::Tab && !s.ctrl && !s.alt)
        return {s.shift ? ListCommand::AcceptAndFocusPrevious : ListCommand::AcceptAndFocusNext, 0};
    if (!Plain(s)) return {};
    switch (s.key) {
    case Key::Up: return {ListCommand::Step, -1};
    case Key::Down: return {ListCommand::Step, +1};
    case Key::Home: return {ListCommand::HighlightFirst, 0};
    case Key::End: return {ListCommand::HighlightLast, 0};
    case Key::Enter: return {ListCommand::Accept, 0};
    case Key::Escape:
    case Key::F4: return {ListCommand::Close, 0};
    default: return {};
    }
}

int TypeAheadItem(const std::vector<std::wstring>& texts, int from, wchar_t typed) {
    const int count = static_cast<int>(texts.size());
    if (count == 0 || typed < L' ' || typed == 0x7F) return -1;
    const std::wint_t wanted = std::towupper(static_cast<std::wint_t>(typed));
    // Without a valid starting item the search begins at -1, so the first step looks at item 0.
    // With 3 items and from = 1 the order is 2, 0, 1, which lets repeated presses of one letter
    // cycle through its matches.
    const int start = from >= 0 && from < count ? from : -1;
    for (int step = 1; step <= count; ++step) {
        const int i = ((start + step) % count + count) % count;
        const std::wstring& text = texts[static_cast<std::size_t>(i)];
        if (!text.empty() && std::towupper(static_cast<std::wint_t>(text[0])) == wanted) return i;
    }
    return -1;
}

bool DismissesWarning(const Stroke& s) {
    return Plain(s) && (s.key == Key::Escape || s.key == Key::Enter || s.key == Key::Space);
}

int SliderBlocks(const Stroke& s, int blocks) {
    // Only Ctrl and Alt are refused; Shift with a slider key still steps.
    if (s.ctrl || s.alt) return -1;
    int next = blocks;
    switch (s.key) {
    case Key::Left:
    case Key::Up: next = blocks - 1; break;
    case Key::Right:
    case Key::Down: next = blocks + 1; break;
    case Key::PageUp: next = blocks - 4; break;
    case Key::PageDown: next = blocks + 4; break;
    case Key::Home: next = kMinBlocks; break;
    case Key::End: next = kMaxBlocks; break;
    default: return -1;
    }
    // A key at the end of the range returns the unchanged count, not -1, so it still counts as a
    // slider key. PageUp from 2 gives -2, clamped to 1.
    return std::clamp(next, kMinBlocks, kMaxBlocks);
}

bool PressesButton(const Stroke& s) { return Plain(s) && (s.key == Key::Space || s.key == Key::Enter); }

void SliderHold::KeyDown(int blocks) {
    // Repeats of a held key must not overwrite startBlocks_, or End would compare with the last
    // step instead of the value before the hold.
    if (holding_) return;
    holding_ = true;
    startBlocks_ = blocks;
}

bool SliderHold::End(int blocks) {
    // Several events can end one hold; only the first one gets an answer, so a release followed by
    // a focus loss reports once. A hold that goes from 4 to 7 and back to 4 reports nothing.
    if (!holding_) return false;
    holding_ = false;
    return blocks != startBlocks_;
}

bool ShowsFocusMark(const Stroke& s) {
    if (s.key == Key::Other) return false;
    if (s.alt && s.key == Key::F4) return false;  // closes the window
    return true;
}

bool FocusHiddenAfter(bool hidden, int action, unsigned flags) {
    // A message that does not name the focus bit leaves the flag as it was, whatever its action.
    if (!(flags & 0x1u)) return hidden;
    if (action == 1) return true;
    if (action == 2) return false;
    return hidden;
}

std::vector<std::size_t> ReadingOrder(const std::vector<Extent>& extents) {
    std::vector<std::size_t> order(extents.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Overlapping rows cannot be expressed in this comparison, because overlap does not carry over
    // from one pair to the next and would break the sort's ordering rules. So this sorts by top
    // first, and the pass below forms the rows.
    auto byTop = [&extents](std::size_t a, std::size_t b) {
        const Extent& x = extents[a];
        const Extent& y = extents[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        return x.top != y.top ? x.top < y.top : x.left < y.left;
    };
    std::stable_sort(order.begin(), order.end(), byTop);
    // Rows: a run of elements (by top) of one layer, each overlapping the run's extent so far.
    std::size_t rowStart = 0;
    int rowBottom = 0;
    auto closeRow = [&](std::size_t end) {
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(rowStart), order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&extents](std::size_t a, std::size_t b) { return extents[a].left < extents[b].left; });
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Extent& e = extents[order[i]];
        // The row's extent grows as elements join: with extents 0..20, 10..40 and 30..50, the
        // third joins through the second although it misses the first. An element whose top equals
        // rowBottom starts a new row.
        const bool sameRow = i > rowStart && e.layer == extents[order[rowStart]].layer && e.top < rowBottom;
        if (!sameRow && i > 0) {
            closeRow(i);
            rowStart = i;
        }
        rowBottom = sameRow ? std::max(rowBottom, e.bottom) : e.bottom;
    }
    // The loop closes a row only when the next one begins, so the last is sorted here. For an
    // empty input this sorts an empty range.
    closeRow(order.size());
    return order;
}

int ElementAt(const std::vector<Extent>& extents, int x, int y) {
    int found = -1;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const Extent& e = extents[i];
        if (x < e.left || x >= e.right || y < e.top || y >= e.bottom) continue;
        // The strict comparison keeps the earlier element when two in the same layer overlap.
        if (found < 0 || e.layer > extents[static_cast<std::size_t>(found)].layer) found = static_cast<int>(i);
    }
    return found;
}

}  // namespace keys
