#pragma once
// The keyboard map, apart from Windows: the focus ring, the frame's page keys, the list boxes'
// keys open and closed and their type-ahead, the buffer slider's steps and when the driver hears
// of them, the warning box's keys, when the focus mark is drawn, and the order a screen reader
// reads a page in.
#include <cstddef>
#include <string>
#include <vector>

namespace keys {

// The keys the map knows; the Win32 glue turns virtual-key codes into these.
enum class Key { Other, Tab, Left, Right, Up, Down, PageUp, PageDown, Home, End, Enter, Space, Escape, F4 };
// The key of a Windows virtual-key code (VK_TAB, VK_LEFT, ...; Other for any other).
Key KeyOfVirtualKey(unsigned vk);
struct Stroke {
    Key key = Key::Other;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// ---- Focus: 0 is the tab strip, 1..count the shown page's controls in reading order.
constexpr int kTabStrip = 0;
// Tab (+1) and Shift+Tab (-1), wrapping around the strip and the page's controls.
int MoveFocus(int focus, int count, int step);
// A focus on a control that is not there (any more) goes to the tab strip.
int KeepFocus(int focus, int count);

// How many controls each page offers the keyboard: MIXER OUTPUT its five send boxes and the
// output level box; ASIO the slider and "Standard Setting" while the page takes input; MIXER
// INPUT and About none.
constexpr int kOutputControls = 6;
constexpr int kAsioControls = 2;

// ---- The frame's keys.
enum class FrameCommand { None, FocusNext, FocusPrevious, NextPage, PreviousPage, LeftTab, RightTab };
// Tab and Shift+Tab move the focus; Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp switch
// pages from anywhere; on the tab strip, Left and Right show the neighbouring page.
FrameCommand FrameKey(const Stroke& stroke, bool onTabStrip);
// The slot a page key shows: next and previous wrap around (as a property sheet's Ctrl+Tab),
// Left and Right stop at the ends (as a tab control's arrows). The same slot: nothing to do.
int SlotAfter(FrameCommand command, int slot, int slotCount);

// ---- A list box of MIXER OUTPUT.
enum class ListCommand {
    None,
    Open,            // the highlight starts on the current item
    Choose,          // closed box: `item` becomes the choice, through the same path as a click
    Close,           // open list: close without a choice
    Step,            // open list: move the highlight by `item` (+1 / -1), wrapping as the arrows do
    HighlightFirst,  // open list: Home
    HighlightLast,   // open list: End
    Accept,          // open list: take the highlighted item, then close
    // Open list, Tab and Shift+Tab: take the highlighted item as Enter does, then the focus moves.
    AcceptAndFocusNext,
    AcceptAndFocusPrevious,
};
struct ListAction {
    ListCommand command = ListCommand::None;
    int item = 0;
};
// A closed box: Alt+Down, Alt+Up, F4, Space and Enter open it; Up and Down choose the previous or
// next item, Home and End the first and last (every item, grey ones included). No step beyond an
// end, none to the current item. A box whose current item is not in its list (none read yet)
// takes Up, Down, Home as the first item.
ListAction ClosedBoxKey(const Stroke& stroke, int current, int count);
// An open list: Up, Down, Home, End, Enter, Escape; Alt+Up, Alt+Down and F4 close it without a
// choice; Tab and Shift+Tab take the highlighted item (as a drop-down list keeps its highlight),
// then move the focus.
ListAction OpenListKey(const Stroke& stroke);
// Type-ahead: the next item after `from` whose text starts with `typed` (letters compared without
// case), wrapping round to `from` itself last; -1 when none does or `typed` is a control character.
int TypeAheadItem(const std::vector<std::wstring>& texts, int from, wchar_t typed);
// While the warning box is shown: Escape, Enter and Space dismiss it, as a press does.
bool DismissesWarning(const Stroke& stroke);

// ---- The ASIO buffer slider (blocks of 64 samples, 1..30).
constexpr int kMinBlocks = 1;
constexpr int kMaxBlocks = 30;
// As a standard trackbar: Right and Down one block more, Left and Up one fewer, PageDown four
// more, PageUp four fewer, Home 1, End 30, clamped to 1..30. -1: not a slider key. Any Ctrl or
// Alt keeps the key for others.
int SliderBlocks(const Stroke& stroke, int blocks);
// "Standard Setting": Space or Enter presses it.
bool PressesButton(const Stroke& stroke);

// The driver hears of a keyboard change once, as at the end of a drag: when the key is released,
// or when the focus leaves the slider or the application is deactivated during the hold. A held
// key that repeats is one hold.
class SliderHold {
public:
    // A step key went down with the slider at `blocks` (before the step).
    void KeyDown(int blocks);
    // The hold ends (key released, focus gone, application deactivated): true when the driver
    // is to be told, that is when the hold changed the blocks.
    bool End(int blocks);
    bool Holding() const { return holding_; }

private:
    bool holding_ = false;
    int startBlocks_ = 0;
};

// ---- The focus mark (Windows' UI-state rule): hidden until the keyboard is used.
// The keys that use the keyboard in the map's sense: every key the map acts on, but not a
// modifier alone, nor a key the map leaves to others (Ctrl+C, Alt+F4).
bool ShowsFocusMark(const Stroke& stroke);
// WM_UPDATEUISTATE's action on the hidden-focus flag (1 set, 2 clear, 3 initialize) for the
// flags it names (bit 0x1: focus). Initialize keeps the window's own state: the mark stays
// hidden after a start by mouse.
bool FocusHiddenAfter(bool hidden, int action, unsigned flags);

// ---- The order a screen reader reads a page in: as the screen shows it. Each layer (0 the page,
// 1 a box drawn over it) apart, the page first; within a layer by rows, top to bottom (an element
// whose vertical extent overlaps a row's is in that row), and left to right within a row.
struct Extent {
    int left = 0, top = 0, right = 0, bottom = 0;
    int layer = 0;
};
// The indices of `extents` in reading order.
std::vector<std::size_t> ReadingOrder(const std::vector<Extent>& extents);
// The element a point lands on: the topmost layer first, and in a layer the first in `extents`'
// order that holds it (right and bottom edges excluded); -1 none.
int ElementAt(const std::vector<Extent>& extents, int x, int y);

}  // namespace keys
