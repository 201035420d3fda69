/*
 * Checks the keyboard rules as plain functions, without a window: tables feed in a key stroke with
 * the current state and compare the command, item or index that comes back. A stroke for the frame
 * becomes a command, which a second function turns into the next tab slot; strokes for a list box
 * become an action with an item, and strokes for the slider a new block count. The slider hold is
 * the one object here that remembers earlier calls, so the order of its calls matters. The last
 * tests order and hit-test plain rectangles.
 */
#include "mixer_config/app/core/keyboard.hpp"
#include "tests/support/slider_key_cases.hpp"

#include <gtest/gtest.h>

using namespace keys;

namespace {

// The three flags after the key are Ctrl, Shift and Alt, filled by position: as all are bool, a
// changed field order would still compile and quietly swap the modifiers.
Stroke K(Key key) { return {key, false, false, false}; }
Stroke Shift(Key key) { return {key, false, true, false}; }
Stroke Ctrl(Key key) { return {key, true, false, false}; }
Stroke CtrlShift(Key key) { return {key, true, true, false}; }
Stroke Alt(Key key) { return {key, false, false, true}; }

}  // namespace

// Focus 0 is the tab strip and 1 to count are the page's controls, so a page with 6 controls has 7
// stops: one step on from 6 gives 0, one back from 0 gives 6. A focus beyond the count is first
// taken as the strip, so 5 of 2 steps on to 1.
TEST(KeyboardFocus, TabAndShiftTabWrapAroundTheStripAndThePageControls) {
    struct Case {
        int focus, count, step, expected;
    };
    const Case cases[] = {
        {0, 6, +1, 1}, {5, 6, +1, 6}, {6, 6, +1, 0}, {0, 6, -1, 6}, {1, 6, -1, 0},  // MIXER OUTPUT
        {0, 2, +1, 1}, {2, 2, +1, 0}, {0, 2, -1, 2},                              // ASIO
        {0, 0, +1, 0}, {0, 0, -1, 0},                                             // nothing beyond the strip
        {5, 2, +1, 1},                                                            // a control gone: from the strip
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveFocus(c.focus, c.count, c.step), c.expected) << c.focus << " of " << c.count << " by " << c.step;
    // The count itself is still a valid focus, as the controls are numbered from 1. An index
    // outside the range falls back to the strip instead of to the nearest control.
    EXPECT_EQ(KeepFocus(2, 2), 2);
    EXPECT_EQ(KeepFocus(2, 0), kTabStrip);  // the ASIO page locked: its controls are gone
    EXPECT_EQ(KeepFocus(-1, 6), kTabStrip);
}

// Modifiers have to match exactly: Right on the strip moves a tab, but Shift+Right does nothing.
// The page keys carry Ctrl and work with the focus on a control too, where the bare arrows belong
// to that control.
TEST(KeyboardFrame, PageKeysFromAnywhereArrowsOnlyOnTheStrip) {
    struct Case {
        Stroke stroke;
        bool onStrip;
        FrameCommand expected;
    };
    const Case cases[] = {
        {K(Key::Tab), false, FrameCommand::FocusNext},
        {Shift(Key::Tab), true, FrameCommand::FocusPrevious},
        {Ctrl(Key::Tab), false, FrameCommand::NextPage},
        {CtrlShift(Key::Tab), false, FrameCommand::PreviousPage},
        {Ctrl(Key::PageDown), false, FrameCommand::NextPage},
        {Ctrl(Key::PageUp), true, FrameCommand::PreviousPage},
        {K(Key::Left), true, FrameCommand::LeftTab},
        {K(Key::Right), true, FrameCommand::RightTab},
        {K(Key::Left), false, FrameCommand::None},  // a control's own key there
        {K(Key::PageDown), true, FrameCommand::None},
        {Alt(Key::Tab), false, FrameCommand::None},  // the system's
        {Shift(Key::Right), true, FrameCommand::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameKey(c.stroke, c.onStrip), c.expected) << static_cast<int>(c.stroke.key) << " strip " << c.onStrip;
}

// With four slots, next from 3 gives 0 and previous from 0 gives 3, while the arrows stay at 0 and
// 3. A command that is no page switch returns the slot it was given.
TEST(KeyboardFrame, NextAndPreviousWrapTheArrowsStopAtTheEnds) {
    EXPECT_EQ(SlotAfter(FrameCommand::NextPage, 3, 4), 0);
    EXPECT_EQ(SlotAfter(FrameCommand::PreviousPage, 0, 4), 3);
    EXPECT_EQ(SlotAfter(FrameCommand::NextPage, 1, 4), 2);
    EXPECT_EQ(SlotAfter(FrameCommand::LeftTab, 0, 4), 0);
    EXPECT_EQ(SlotAfter(FrameCommand::RightTab, 3, 4), 3);
    EXPECT_EQ(SlotAfter(FrameCommand::RightTab, 1, 4), 2);
    EXPECT_EQ(SlotAfter(FrameCommand::FocusNext, 1, 4), 1);
}

// A key that would land on the item already chosen, such as Home at 0 or Down at 7 of 8, gives no
// command, so no choice is sent again. A current item outside the list, -1 or 77 of 8, makes both
// arrows choose item 0. An empty list can be opened but offers nothing to choose.
TEST(KeyboardListBox, ClosedBoxOpensOrChoosesEveryItemWithoutWrapping) {
    struct Case {
        Stroke stroke;
        int current, count;
        ListCommand command;
        int item;
    };
    const Case cases[] = {
        {Alt(Key::Down), 2, 8, ListCommand::Open, 0}, {Alt(Key::Up), 2, 8, ListCommand::Open, 0},
        {K(Key::F4), 2, 8, ListCommand::Open, 0},     {K(Key::Space), 2, 8, ListCommand::Open, 0},
        {K(Key::Enter), 2, 8, ListCommand::Open, 0},  {K(Key::Enter), 0, 0, ListCommand::Open, 0},
        {K(Key::Down), 2, 8, ListCommand::Choose, 3}, {K(Key::Up), 2, 8, ListCommand::Choose, 1},
        {K(Key::Up), 1, 8, ListCommand::Choose, 0},   // a grey item is a choice too
        {K(Key::Down), 7, 8, ListCommand::None, 0},   {K(Key::Up), 0, 8, ListCommand::None, 0},
        {K(Key::Home), 5, 8, ListCommand::Choose, 0}, {K(Key::End), 5, 8, ListCommand::Choose, 7},
        {K(Key::Home), 0, 8, ListCommand::None, 0},   {K(Key::End), 7, 8, ListCommand::None, 0},
        {K(Key::Down), -1, 8, ListCommand::Choose, 0}, {K(Key::Up), 77, 8, ListCommand::Choose, 0},
        {K(Key::Down), 0, 0, ListCommand::None, 0},   {K(Key::Escape), 2, 8, ListCommand::None, 0},
        {Ctrl(Key::Down), 2, 8, ListCommand::None, 0}, {Shift(Key::F4), 2, 8, ListCommand::None, 0},
    };
    for (const auto& c : cases) {
        const ListAction a = ClosedBoxKey(c.stroke, c.current, c.count);
        EXPECT_EQ(a.command, c.command) << static_cast<int>(c.stroke.key) << " at " << c.current << " of " << c.count;
        // The item has a meaning only with Choose; the zeros in the other rows are fillers.
        if (c.command == ListCommand::Choose) {
            EXPECT_EQ(a.item, c.item);
        }
    }
}

// The function is given neither the highlight nor the item count, so it can only answer in
// relative terms: Step carries an offset of +1 or -1, and first and last are commands of their own
// for the caller to resolve.
TEST(KeyboardListBox, OpenListTakesTheListKeysAndClosesWithoutAChoiceOnTheDropDownKeys) {
    struct Case {
        Stroke stroke;
        ListCommand command;
        int item;
    };
    const Case cases[] = {
        {K(Key::Down), ListCommand::Step, +1},         {K(Key::Up), ListCommand::Step, -1},
        {K(Key::Home), ListCommand::HighlightFirst, 0}, {K(Key::End), ListCommand::HighlightLast, 0},
        {K(Key::Enter), ListCommand::Accept, 0},        {K(Key::Escape), ListCommand::Close, 0},
        {Alt(Key::Up), ListCommand::Close, 0},          {Alt(Key::Down), ListCommand::Close, 0},
        {K(Key::F4), ListCommand::Close, 0},            {K(Key::Tab), ListCommand::AcceptAndFocusNext, 0},
        {Shift(Key::Tab), ListCommand::AcceptAndFocusPrevious, 0},
        {Ctrl(Key::Tab), ListCommand::None, 0},  // a page switch, which closes the list itself
        {K(Key::Space), ListCommand::None, 0},          {Alt(Key::F4), ListCommand::None, 0},
    };
    for (const auto& c : cases) {
        const ListAction a = OpenListKey(c.stroke);
        EXPECT_EQ(a.command, c.command) << static_cast<int>(c.stroke.key);
        if (c.command == ListCommand::Step) {
            EXPECT_EQ(a.item, c.item);
        }
    }
    EXPECT_TRUE(DismissesWarning(K(Key::Escape)));
    EXPECT_TRUE(DismissesWarning(K(Key::Enter)));
    EXPECT_TRUE(DismissesWarning(K(Key::Space)));
    EXPECT_FALSE(DismissesWarning(K(Key::Down)));
    EXPECT_FALSE(DismissesWarning(Alt(Key::Enter)));
}

// The answer is the new block count, or -1 for a stroke that is not the slider's. As valid counts
// run from 1 to 30, -1 cannot be mistaken for one.
TEST(KeyboardSlider, StepsAsAStandardTrackbarClampedToOneToThirty) {
    for (const auto& c : testsupport::kSliderKeyCases)
        EXPECT_EQ(SliderBlocks(K(KeyOfVirtualKey(c.vk)), c.from), c.to) << c.key << " from " << c.from;
    struct Case {
        Stroke stroke;
        int blocks, expected;
    };
    const Case cases[] = {
        {K(Key::Right), 50, 30},  // a registry value above the slider's range
        {K(Key::Enter), 4, -1},   {Ctrl(Key::Right), 4, -1}, {Alt(Key::Up), 4, -1}, {K(Key::Tab), 4, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderBlocks(c.stroke, c.blocks), c.expected) << static_cast<int>(c.stroke.key) << " from " << c.blocks;
    EXPECT_TRUE(PressesButton(K(Key::Space)));
    EXPECT_TRUE(PressesButton(K(Key::Enter)));
    EXPECT_FALSE(PressesButton(K(Key::Right)));
}

// KeyDown is given the count before the key acts, and End the count after the last one. The hold
// from 4 to 7 is three key presses but one notice. End also finishes the hold, which is why a
// second End(7) answers false.
TEST(KeyboardSlider, TheDriverHearsOnceAtTheEndOfAHoldThatChangedTheBlocks) {
    SliderHold hold;
    EXPECT_FALSE(hold.End(4));  // no hold: nothing to tell
    hold.KeyDown(4);             // first press: 4 -> 5
    hold.KeyDown(5);             // repeats while held
    hold.KeyDown(6);
    EXPECT_TRUE(hold.Holding());
    EXPECT_TRUE(hold.End(7));  // released: one notice
    EXPECT_FALSE(hold.End(7));  // focus leaves afterwards: no second one
    hold.KeyDown(30);            // End at 30: no change
    EXPECT_FALSE(hold.End(30));
    hold.KeyDown(8);             // the application is deactivated during the hold
    EXPECT_TRUE(hold.End(9));
}

TEST(KeyboardFocusMark, HiddenUntilAKeyTheMapKnows) {
    EXPECT_TRUE(ShowsFocusMark(K(Key::Tab)));
    EXPECT_TRUE(ShowsFocusMark(Ctrl(Key::PageDown)));
    EXPECT_TRUE(ShowsFocusMark(K(Key::Down)));
    EXPECT_FALSE(ShowsFocusMark(Ctrl(Key::Other)));  // Ctrl+C: the report, not navigation
    EXPECT_FALSE(ShowsFocusMark(Alt(Key::F4)));
    // WM_UPDATEUISTATE: UIS_CLEAR shows, UIS_SET hides, UIS_INITIALIZE keeps; other flags change nothing.
    EXPECT_FALSE(FocusHiddenAfter(true, 2, 0x1));
    // Only bit 0x1 concerns the focus mark: set together with 0x2 it still hides the mark, while
    // clearing 0x2 alone leaves a hidden mark hidden.
    EXPECT_TRUE(FocusHiddenAfter(false, 1, 0x1 | 0x2));
    EXPECT_TRUE(FocusHiddenAfter(true, 3, 0x1));
    EXPECT_TRUE(FocusHiddenAfter(true, 2, 0x2));
}

// The search starts after the current item, ignores case and tries the current item last: from 5,
// M passes 6, wraps over the CH items and the empty text and finds MASTER at 4. No match gives -1.
TEST(KeyboardListBox, TypeAheadTakesTheNextItemStartingWithTheLetterWrapping) {
    const std::vector<std::wstring> items = {L"CH1 (Post Fader)", L"CH2 (Post Fader)", L"CROSSFADER A", L"",
                                             L"MASTER", L"mic", L"+6 dB"};
    struct Case {
        int from;
        wchar_t typed;
        int expected;
    };
    const Case cases[] = {
        {0, L'c', 1},  {1, L'C', 2},  {2, L'c', 0},  // wraps round
        {4, L'm', 5},  {5, L'M', 4},  {4, L'x', -1}, {6, L'+', 6},  // the only one: itself
        {-1, L'c', 0}, {9, L'm', 4},                 // no current item: from the top
        {0, L'\r', -1}, {0, L'\x1b', -1}, {0, L' ', -1},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeAheadItem(items, c.from, c.typed), c.expected) << c.from << " " << int(c.typed);
    EXPECT_EQ(TypeAheadItem({}, 0, L'a'), -1);
}

// The optional fifth number of an extent is its layer. The message has the smallest top, 145, yet
// is read last because its layer 1 comes after the whole of layer 0.
TEST(KeyboardReadingOrder, RowsTopToBottomLeftToRightEachLayerApart) {
    // ASIO as drawn: the slider, Latency, Sampling Rate, the button, the explanation; the
    // heading row of two; the locked page's message over it all.
    const std::vector<Extent> asio = {
        {315, 376, 510, 410}, {86, 417, 285, 447}, {86, 301, 405, 333}, {206, 460, 389, 485}, {37, 152, 556, 247},
        {103, 145, 513, 331, 1},
    };
    EXPECT_EQ(ReadingOrder(asio), (std::vector<std::size_t>{4, 2, 0, 1, 3, 5}));
    // One row when the vertical extents overlap, also through a third element; left to right.
    const std::vector<Extent> rows = {
        {400, 10, 500, 30}, {10, 20, 100, 40}, {200, 35, 300, 50}, {0, 50, 50, 60}, {300, 0, 310, 5},
    };
    // Elements 0 and 2 do not overlap vertically (10 to 30, 35 to 50), but element 1 (20 to 40)
    // overlaps both, so the three form one row, read by left edge as 1, 2, 0. Element 3 starts at
    // 50, just where element 2 ends, and touching is not overlapping: it gets its own row.
    EXPECT_EQ(ReadingOrder(rows), (std::vector<std::size_t>{4, 1, 2, 0, 3}));
    EXPECT_TRUE(ReadingOrder({}).empty());
}

// The answer is an index into the given list, or -1 where nothing lies. At 200,200 both 0 and 2
// contain the point and the higher layer wins; at 40,200 the message, which starts at x 103, is
// out of reach and 0 is hit.
TEST(KeyboardReadingOrder, APointLandsOnTheTopmostLayerFirst) {
    const std::vector<Extent> asio = {{37, 152, 556, 247}, {86, 301, 405, 333}, {103, 145, 513, 331, 1}, {0, 0, 10, 10}};
    EXPECT_EQ(ElementAt(asio, 200, 200), 2) << "the message drawn over the explanation";
    EXPECT_EQ(ElementAt(asio, 40, 200), 0);
    EXPECT_EQ(ElementAt(asio, 9, 9), 3);
    EXPECT_EQ(ElementAt(asio, 10, 10), -1) << "right and bottom edges are outside";
    EXPECT_EQ(ElementAt(asio, 520, 320), -1);
}
