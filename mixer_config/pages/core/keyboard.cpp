/*
 * Turns a keystroke, together with the focus, page slot, list item or slider value passed in, into
 * a command or a new value for the caller to carry out. One group of functions serves the frame
 * (focus ring and page switching), another a list box closed or open, another the slider, buttons
 * and warning box. Nothing here draws or changes the device. The one piece of state is SliderHold,
 * which remembers the value at the first key down until End compares it with the final one.
 */
#include "mixer_config/pages/core/keyboard.hpp"

#include <algorithm>

namespace keys {

namespace {

bool Plain(const Stroke& s) { return !s.ctrl && !s.shift && !s.alt; }

}  // namespace

// Focus moves round a ring of count + 1 places: the tab strip, then the controls. C++ keeps the
// sign of a negative remainder, so ring is added before the second %: focus 0, count 3, step -1
// gives -1, then 3, the last control. With no controls the result is 0.
int MoveFocus(int focus, int count, int step) {
    const int ring = count + 1;
    return ((KeepFocus(focus, count) + step) % ring + ring) % ring;
}

// A focus beyond count, as when the page now has fewer controls, falls back to the tab strip.
int KeepFocus(int focus, int count) { return focus >= 0 && focus <= count ? focus : kTabStrip; }

FrameCommand FrameKey(const Stroke& s, bool onTabStrip) {
    // Tested first, so no Alt combination, Alt+Tab included, can become a page or focus command.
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

// Page commands wrap and tab commands stop at the ends: with 4 slots, NextPage from 3 gives 0 but
// RightTab stays at 3. slotCount must be above zero, because it is a divisor.
int SlotAfter(FrameCommand command, int slot, int slotCount) {
    switch (command) {
    case FrameCommand::NextPage: return (slot + 1) % slotCount;
    case FrameCommand::PreviousPage: return (slot + slotCount - 1) % slotCount;
    case FrameCommand::LeftTab: return std::max(slot - 1, 0);
    case FrameCommand::RightTab: return std::min(slot + 1, slotCount - 1);
    default: return slot;
    }
}

ListAction ClosedBoxKey(const Stroke& s, int current, int count) {
    // Tested before count, so even an empty list can be opened. Shift is ignored together with Alt
    // but blocks the plain keys.
    const bool opens = (s.alt && !s.ctrl && (s.key == Key::Down || s.key == Key::Up)) ||
                       (Plain(s) && (s.key == Key::F4 || s.key == Key::Space || s.key == Key::Enter));
    if (opens) return {ListCommand::Open, 0};
    if (!Plain(s) || count <= 0) return {};
    const bool known = current >= 0 && current < count;
    int item = current;
    switch (s.key) {
    case Key::Up: item = known ? current - 1 : 0; break;
    case Key::Down: item = known ? current + 1 : 0; break;
    case Key::Home: item = 0; break;
    case Key::End: item = count - 1; break;
    default: return {};
    }
    // Up on the first item or Down on the last lands outside the list and gives no command, and an
    // unchanged item is not chosen again. With no valid current item, Up and Down both choose item
    // 0.
    if (item < 0 || item >= count || item == current) return {};
    return {ListCommand::Choose, item};
}

ListAction OpenListKey(const Stroke& s) {
    if (s.alt && !s.ctrl && (s.key == Key::Down || s.key == Key::Up)) return {ListCommand::Close, 0};
    // Comes before the Plain test, which would reject Shift+Tab.
    if (s.key == Key::Tab && !s.ctrl && !s.alt)
        return {s.shift ? ListCommand::CloseAndFocusPrevious : ListCommand::CloseAndFocusNext, 0};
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

bool DismissesWarning(const Stroke& s) {
    return Plain(s) && (s.key == Key::Escape || s.key == Key::Enter || s.key == Key::Space);
}

// Returns -1 for a key the slider does not use, otherwise the new value held within the limits.
// Shift makes no difference.
int SliderBlocks(const Stroke& s, int blocks) {
    if (s.ctrl || s.alt) return -1;
    int next = blocks;
    switch (s.key) {
    case Key::Left:
    case Key::Down: next = blocks - 1; break;
    case Key::Right:
    case Key::Up: next = blocks + 1; break;
    case Key::PageDown: next = blocks - 4; break;
    case Key::PageUp: next = blocks + 4; break;
    case Key::Home: next = kMinBlocks; break;
    case Key::End: next = kMaxBlocks; break;
    default: return -1;
    }
    return std::clamp(next, kMinBlocks, kMaxBlocks);
}

bool PressesButton(const Stroke& s) { return Plain(s) && (s.key == Key::Space || s.key == Key::Enter); }

void SliderHold::KeyDown(int blocks) {
    // Key repeat sends more key downs; the start value of the first must survive them for End to
    // compare with.
    if (holding_) return;
    holding_ = true;
    startBlocks_ = blocks;
}

bool SliderHold::End(int blocks) {
    if (!holding_) return false;
    holding_ = false;
    return blocks != startBlocks_;
}

bool ShowsFocusMark(const Stroke& s) {
    if (s.key == Key::Other) return false;
    if (s.alt && s.key == Key::F4) return false;  // closes the window
    return true;
}

// Without bit 0 in flags the state stays as it was. With it, action 1 hides the mark, 2 shows it,
// and other actions change nothing.
bool FocusHiddenAfter(bool hidden, int action, unsigned flags) {
    if (!(flags & 0x1u)) return hidden;
    if (action == 1) return true;
    if (action == 2) return false;
    return hidden;
}

}  // namespace keys
