/*
 * Checks the rules of a pop-up menu as plain functions, without a window. GeometryFor and ItemAt
 * turn a kind, an item count and a point into sizes and an item index, with -1 for no item. The
 * pointer and key functions take a HoverState made by InitialState, change it, and return Effects
 * saying whether to send an outline, redraw or choose an item. CheckMarkFor then reads that state,
 * so within a test the calls build on each other and their order matters, while each test starts
 * from states of its own.
 */
#include "mixer_config/drawing/core/pop_menu_rules.hpp"

#include <gtest/gtest.h>

using namespace popmenu;

// The expected heights follow 31 + 18 * count: ten items give 211, eight give 175 and none gives
// 31. The kind decides the width, 215 or 196 here.
TEST(PopMenuGeometry, SizesAndHitTestAtTheBandsAndRows) {
    const Geometry send = GeometryFor(0, 10);
    EXPECT_EQ(send.width, 215);
    EXPECT_EQ(send.height, 211);
    const Geometry level = GeometryFor(kLevelListKind, 8);
    EXPECT_EQ(level.width, 196);
    EXPECT_EQ(level.height, 175);
    EXPECT_EQ(GeometryFor(3, 0).height, 31);  // an empty list: frame and body only

    struct Case {
        int x, y, item;
    };
    const Case cases[] = {
        {13, 10, -1},  {14, 10, 0},  {send.width - 15, 10, 0}, {send.width - 14, 10, -1},
        {50, 5, -1},   {50, 6, 0},   {50, 23, 0},              {50, 24, 1},
        {50, 6 + 18 * 9, 9},         {50, 6 + 18 * 10, -1},  // bottom margin below the last item
        {50, -3, -1},
    };
    // Items take x from 14 to width - 15 and y from 6 in steps of 18, so y = 23 is item 0 and y =
    // 24 is item 1. The points above the first item matter because (-3 - 6) / 18 truncates to 0 in
    // C++, which would pass for item 0 without a check of its own.
    for (const Case& c : cases) EXPECT_EQ(ItemAt(send, 10, c.x, c.y), c.item) << c.x << "," << c.y;
    EXPECT_EQ(ItemAt(level, 8, level.width - 15, 30), 1);
    EXPECT_EQ(ItemAt(level, 8, level.width - 14, 30), -1);
    EXPECT_EQ(ItemAt(GeometryFor(0, 0), 0, 50, 10), -1);
}

TEST(PopMenuPointer, FirstMoveOntoTheCurrentItemSendsNoOutline) {
    // The arguments are kind, current item and item count; nothing is highlighted yet, which is
    // why the first move needs a redraw even on the current item.
    HoverState s = InitialState(1, 4, 8);
    Effects e = OnPointerMove(s, 4);
    EXPECT_FALSE(e.setFrame);
    EXPECT_TRUE(e.redraw);
    EXPECT_TRUE(s.hoverActive);
    EXPECT_EQ(CheckMarkFor(s, true), CheckMark::Focus);

    e = OnPointerMove(s, 4);  // same item again: nothing
    EXPECT_FALSE(e.setFrame || e.redraw);

    e = OnPointerMove(s, 5);
    EXPECT_TRUE(e.setFrame);
    EXPECT_EQ(e.frameItem, 5);
    EXPECT_TRUE(e.redraw);

    e = OnPointerMove(s, -1);  // off the items inside the window
    EXPECT_TRUE(e.setFrame);
    EXPECT_EQ(e.frameItem, -1);
    EXPECT_TRUE(s.pointerLeft);
    EXPECT_FALSE(s.hoverActive);
    EXPECT_EQ(s.hoverIndex, -1);

    e = OnPointerMove(s, -1);  // hoverIndex is -1 now: nothing more
    EXPECT_FALSE(e.setFrame || e.redraw);

    e = OnPointerMove(s, 5);  // back on the item it left: outline again
    EXPECT_TRUE(e.setFrame);
    EXPECT_EQ(e.frameItem, 5);
    EXPECT_FALSE(s.pointerLeft);
}

TEST(PopMenuPointer, LevelListSendsNoOutlines) {
    HoverState s = InitialState(kLevelListKind, 1, 4);
    EXPECT_FALSE(OnPointerMove(s, 2).setFrame);
    EXPECT_FALSE(OnPointerMove(s, -1).setFrame);
    // With no outline to take back, the level list does not note that the pointer left, unlike the
    // kind 1 menu in the test above.
    EXPECT_FALSE(s.pointerLeft);
}

TEST(PopMenuPointer, TickClearsTheHighlightOnceThePointerIsOutside) {
    HoverState s = InitialState(0, 2, 9);
    OnPointerMove(s, 3);
    EXPECT_FALSE(OnPointerCheck(s, false).redraw);  // inside: nothing
    // The second argument says whether the pointer is outside. The highlight came from the pointer
    // here, so leaving clears it and takes the outline back with item -1.
    Effects e = OnPointerCheck(s, true);
    EXPECT_TRUE(e.setFrame && e.redraw);
    EXPECT_EQ(e.frameItem, -1);
    EXPECT_FALSE(s.hoverActive);
    e = OnPointerCheck(s, true);  // already noticed
    EXPECT_FALSE(e.setFrame || e.redraw);
    // Outside without a highlight: only noted.
    HoverState fresh = InitialState(0, 2, 9);
    e = OnPointerCheck(fresh, true);
    EXPECT_FALSE(e.setFrame || e.redraw);
    EXPECT_TRUE(fresh.pointerLeft);
}

TEST(PopMenuKeys, ArrowsWrapAndEnterTakesTheHighlightedItem) {
    struct Case {
        int kind, current;
        unsigned count;
        // Steps that are not given are zero, and the loop below skips them because OnKeyStep reads
        // 0 as Enter.
        int steps[4];
        int expectHover;
        bool expectFrame;
    };
    const Case cases[] = {
        {0, 5, 9, {+1}, 0, true},               // Down on a fresh list: item 0 whatever the current
        {0, 5, 9, {-1}, 8, true},               // Up: the last item
        {3, 0, 8, {-1, +1}, 0, true},           // Up then Down wraps back to 0
        {2, 0, 8, {+1, -1}, 7, true},           // Up from 0 wraps to the last
        {4, 0, 9, {+1}, 0, false},              // row 5: keys send no outline
        {kLevelListKind, 1, 4, {-1}, 3, false},
    };
    for (const Case& c : cases) {
        HoverState s = InitialState(c.kind, c.current, c.count);
        Effects e;
        for (int step : c.steps) {
            // Only the last step's effects are kept, so expectFrame speaks of that step. For {-1,
            // +1} on 8 items the highlight goes to 7 and then wraps to 0.
            if (step) e = OnKeyStep(s, step);
        }
        EXPECT_TRUE(s.hoverActive);
        EXPECT_EQ(s.hoverIndex, c.expectHover) << "kind " << c.kind;
        EXPECT_EQ(e.setFrame, c.expectFrame) << "kind " << c.kind;
        EXPECT_TRUE(e.redraw);
        if (c.expectFrame) {
            EXPECT_EQ(e.frameItem, c.expectHover);
        }
    }
    HoverState s = InitialState(0, 5, 9);
    OnKeyStep(s, +1);
    OnKeyStep(s, +1);
    const Effects enter = OnKeyStep(s, 0);
    EXPECT_TRUE(enter.choose);
    // Two steps down from no highlight give items 0 and 1, so Enter takes 1 although the current
    // item is 5.
    EXPECT_EQ(enter.chosenItem, 1);
    EXPECT_FALSE(s.hoverActive);
    EXPECT_FALSE(OnKeyStep(s, 0).choose);  // Enter without a highlight: no choice

    // An empty list has no item for the wrap to land on, so a step must leave the state without a
    // highlight.
    HoverState empty = InitialState(1, 0, 0);
    const Effects none = OnKeyStep(empty, +1);
    EXPECT_FALSE(none.redraw || none.setFrame || empty.hoverActive);
}

TEST(PopMenuKeys, HomeEndAndAKeyboardOpenHighlightAnItemWithTheArrowsOutline) {
    struct Case {
        int kind, current;
        unsigned count;
        int item, expectHover;
        bool expectFrame;
    };
    const Case cases[] = {
        {1, 5, 8, 5, 5, true},      // opened by key: the current item
        {1, 5, 8, 0, 0, true},      // Home
        {1, 5, 8, 7, 7, true},      // End
        {0, -1, 9, -1, 0, true},    // no current item: the first
        {2, 77, 8, 77, 7, true},    // a current item beyond the list: the last
        {4, 2, 9, 8, 8, false},     // row 5 and the level list: no outline from keys
        {kLevelListKind, 1, 4, 0, 0, false},
    };
    for (const Case& c : cases) {
        HoverState s = InitialState(c.kind, c.current, c.count);
        // The item is brought into the list before it is highlighted: with 8 items 77 becomes 7,
        // and -1 becomes 0.
        const Effects e = OnKeyHighlight(s, c.item);
        EXPECT_TRUE(s.hoverActive);
        EXPECT_EQ(s.hoverIndex, c.expectHover) << "kind " << c.kind << " item " << c.item;
        EXPECT_EQ(e.setFrame, c.expectFrame) << "kind " << c.kind;
        if (c.expectFrame) {
            EXPECT_EQ(e.frameItem, c.expectHover);
        }
        EXPECT_TRUE(e.redraw);
        // A highlight set by key must survive this check, or the next tick would clear it whenever
        // the pointer rests elsewhere. A highlight set by the pointer is cleared by the same call.
        const Effects tick = OnPointerCheck(s, true);  // the pointer parked outside the list
        EXPECT_FALSE(tick.redraw || tick.setFrame);
        EXPECT_TRUE(s.hoverActive);
        EXPECT_EQ(OnKeyStep(s, 0).chosenItem, c.expectHover);  // Enter takes it
    }
    HoverState empty = InitialState(1, 0, 0);
    EXPECT_FALSE(OnKeyHighlight(empty, 0).redraw || empty.hoverActive);
}

TEST(PopMenuRelease, ChoosesOnlyWithAHighlight) {
    HoverState s = InitialState(1, 0, 8);
    // Item 0 is the current one, but being current is not a highlight, so the release chooses
    // nothing.
    EXPECT_FALSE(OnButtonUp(s).choose);
    OnPointerMove(s, 6);
    const Effects e = OnButtonUp(s);
    EXPECT_TRUE(e.choose);
    EXPECT_EQ(e.chosenItem, 6);
}

TEST(PopMenuColours, UnavailableItemsAndCheckMarks) {
    struct Case {
        int kind, item;
        bool highlighted, fx;
        // In these rows the variant is 2 for an unavailable item plus 1 for a highlighted one.
        // With FX off, items 0 and 2 of kinds 0 and 3 count as unavailable, so item 2 highlighted
        // gives 3, while item 3 highlighted gives 1.
        int variant;
    };
    const Case cases[] = {
        {0, 0, false, false, 2}, {0, 2, true, false, 3}, {3, 2, false, false, 2}, {0, 3, true, false, 1},
        {0, 0, true, true, 1},   {4, 0, false, false, 0}, {4, 1, true, false, 1}, {kLevelListKind, 0, true, false, 1},
        {kLevelListKind, 2, false, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelVariant(c.kind, c.item, c.highlighted, c.fx), c.variant) << c.kind << "/" << c.item;

    HoverState s = InitialState(0, 1, 8);
    EXPECT_EQ(CheckMarkFor(s, false), CheckMark::Normal);
    OnPointerMove(s, 1);
    EXPECT_EQ(CheckMarkFor(s, false), CheckMark::None);  // the current item highlighted, FX off
    EXPECT_EQ(CheckMarkFor(s, true), CheckMark::Focus);
    HoverState row5 = InitialState(4, 1, 8);
    OnPointerMove(row5, 1);
    EXPECT_EQ(CheckMarkFor(row5, false), CheckMark::Focus);
    EXPECT_EQ(CheckMarkFor(InitialState(0, -1, 8), true), CheckMark::None);
}

TEST(PopMenuPointer, OutsideTakesLeftAndTopInRightAndBottomOut) {
    struct Case {
        int x, y;
        bool outside;
    };
    // The window (100, 200)-(315, 411).
    const Case cases[] = {
        {100, 300, false}, {99, 300, true},  {314, 300, false}, {315, 300, true},
        {200, 200, false}, {200, 199, true}, {200, 410, false}, {200, 411, true},
        {100, 200, false}, {314, 410, false}, {315, 411, true},
    };
    // Half open like a Win32 RECT: 315 - 100 and 411 - 200 are the 215 x 211 of the ten-item menu
    // above, so x = 314 and y = 410 are its last pixels.
    for (const Case& c : cases) EXPECT_EQ(PointerOutside(100, 200, 315, 411, c.x, c.y), c.outside) << c.x << "," << c.y;
}

TEST(PopMenuColours, CheckMarkOnlyBesideARowOfTheList) {
    struct Case {
        // Signed, while count is unsigned: compared directly, -1 would turn into 4294967295. The
        // table therefore holds both ends of the int range as well as the values next to the
        // list's ends.
        int current;
        unsigned count;
        CheckMark mark;
    };
    // 238609295 * 18 wraps to 14 in 32 bits: once a check beside item 1.
    const Case cases[] = {
        {0, 9, CheckMark::Normal},          {8, 9, CheckMark::Normal},      {9, 9, CheckMark::None},
        {238609295, 9, CheckMark::None},    {2147483647, 9, CheckMark::None}, {-1, 9, CheckMark::None},
        {-2147483647 - 1, 9, CheckMark::None}, {0, 0, CheckMark::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckMarkFor(InitialState(0, c.current, c.count), true), c.mark) << c.current << "/" << c.count;
        // Without a highlight neither the kind nor the FX state changes the mark, so both calls
        // share one expected value.
        EXPECT_EQ(CheckMarkFor(InitialState(kLevelListKind, c.current, c.count), false), c.mark) << c.current;
    }
}

TEST(PopMenuColours, FocusCheckVanishesWithFxOffOnTheFourChannelRowsOnly) {
    // Kinds 0..3 lose the focus check on the current item while FX is off; 4 and the level list keep it.
    const CheckMark expected[] = {CheckMark::None, CheckMark::None, CheckMark::None,
                                  CheckMark::None, CheckMark::Focus, CheckMark::Focus};
    // The kind is the index into expected, so that array needs an entry for every kind up to
    // kLevelListKind.
    for (int kind = 0; kind <= kLevelListKind; ++kind) {
        HoverState s = InitialState(kind, 2, 8);
        OnPointerMove(s, 2);
        EXPECT_EQ(CheckMarkFor(s, false), expected[kind]) << kind;
        EXPECT_EQ(CheckMarkFor(s, true), CheckMark::Focus) << kind;
        // With the highlight moved on to item 3, the current item 2 is a plain row again and gets
        // its normal check back, even while FX is off.
        OnPointerMove(s, 3);
        EXPECT_EQ(CheckMarkFor(s, false), CheckMark::Normal) << kind;
    }
}
