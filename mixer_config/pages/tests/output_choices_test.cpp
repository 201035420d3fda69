/*
 * Checks the decisions behind the output page without any window: what a press hits, which list it
 * opens or closes, how item labels are shared out, and when the warning box appears. Lists and
 * pairs count from 0 while rows count from 1, with row 0 meaning none, so pair 2 belongs to row 3.
 * Device counts may be missing, negative or huge, and the expected results stay within the label
 * capacity.
 */
#include "mixer_config/pages/core/output_choices.hpp"

#include <gtest/gtest.h>

using namespace output;

TEST(OutputHitAreas, EveryBoundaryOfTheBoxes) {
    struct Case {
        int x, y, row;
        bool level;
    };
    // The cases sit on both sides of each edge. Row boxes cover x 402 to 568 and are 20 pixels
    // high, one every 32 pixels: row 5 starts at 282 + 4 * 32 = 410. The level box reaches one
    // pixel further right, to 569.
    const Case cases[] = {
        {401, 290, 0, false}, {402, 290, 1, false}, {405, 290, 1, false}, {568, 290, 1, false},
        {569, 290, 0, false}, {450, 281, 0, false}, {450, 282, 1, false}, {450, 301, 1, false},
        {450, 302, 0, false}, {450, 313, 0, false}, {450, 314, 2, false}, {450, 333, 2, false},
        {450, 410, 5, false}, {450, 429, 5, false}, {450, 430, 0, false}, {450, 442, 0, false},  // row 6 has none
        {401, 495, 0, false}, {402, 495, 0, true},  {569, 495, 0, true},  {570, 495, 0, false},
        {450, 489, 0, false}, {450, 490, 0, true},  {450, 509, 0, true},  {450, 510, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowBoxAt(c.x, c.y), c.row) << c.x << "," << c.y;
        EXPECT_EQ(InLevelBox(c.x, c.y), c.level) << c.x << "," << c.y;
    }
    // A list opens directly under its box: row 1's box starts at 282 and is 20 high, which gives
    // 302.
    EXPECT_EQ(ListOrigin(0).y, 302);
    EXPECT_EQ(ListOrigin(4).y, 430);
    EXPECT_EQ(ListOrigin(kLevelList).y, 510);
    EXPECT_EQ(ListOrigin(kLevelList).x, 402);
}

TEST(OutputPresses, ListSwitchingStateMachine) {
    struct Case {
        int warningRow, openList, x, y;
        bool dismiss, close;
        int open;
    };
    const int row2 = RowBoxY(2) + 5, row4 = RowBoxY(4) + 5, level = kLevelBoxY + 5;
    // The close outcome is true even when no list is open, so whoever acts on it must accept
    // having nothing to close. A press on row 2 gives list 1, since lists count from 0.
    const Case cases[] = {
        {0, kNoList, 450, row2, false, true, 1},       // opens row 2
        {0, 1, 450, row2, false, true, kNoList},       // its own box again: closes
        {0, 1, 450, row4, false, true, 3},             // another box: switches
        {0, 0, 450, level, false, true, kLevelList},   // level box while row 1 is open
        {0, kLevelList, 450, level, false, true, kNoList},
        {0, kLevelList, 450, row2, false, true, 1},
        {0, 2, 100, 100, false, true, kNoList},        // elsewhere: closes
        {0, kNoList, 569, row2, false, true, kNoList}, // x 569 is outside a row box
        {0, kNoList, 569, level, false, true, kLevelList},
        {2, kNoList, 450, row2, true, false, kNoList}, // the warning box only goes away
    };
    for (const Case& c : cases) {
        const PressOutcome o = OnPress(c.warningRow, c.openList, c.x, c.y);
        EXPECT_EQ(o.dismissWarning, c.dismiss) << c.openList << " " << c.x << "," << c.y;
        EXPECT_EQ(o.close, c.close) << c.openList << " " << c.x << "," << c.y;
        EXPECT_EQ(o.open, c.open) << c.openList << " " << c.x << "," << c.y;
    }
}

TEST(OutputItemLabels, SlotsStayAlignedAndWithinCapacity) {
    // Standard lists: 9, 8, 8, 8, 9, 1.
    ItemLabelPlan plan = PlanItemLabels({9, 8, 8, 8, 9, 1});
    // Each first slot is the sum of the counts before it, so pair 2 starts at 9 + 8 = 17.
    EXPECT_EQ(plan.first, (std::array<int, 6>{0, 9, 17, 25, 33, 42}));
    EXPECT_EQ(plan.slots, (std::array<int, 6>{9, 8, 8, 8, 9, 1}));

    // No count for pair 1, a negative one for pair 3, more than 64 in all.
    plan = PlanItemLabels({20, std::nullopt, 30, -5, 1000000, 1});
    // Missing and negative counts take no slots, so pairs 1 and 2 both start at 20. Pair 4 asks
    // for a million but gets 64 - 50 = 14, which leaves pair 5 starting at the end with none.
    EXPECT_EQ(plan.first, (std::array<int, 6>{0, 20, 20, 50, 50, 64}));
    EXPECT_EQ(plan.slots, (std::array<int, 6>{20, 0, 30, 0, 14, 0}));

    // Level labels have their own limit of 8, apart from the 64 shared by the pairs.
    EXPECT_EQ(LevelSlots(4), 4);
    EXPECT_EQ(LevelSlots(12), 8);
    EXPECT_EQ(LevelSlots(-1), 0);
    EXPECT_EQ(LevelSlots(std::nullopt), 0);

    EXPECT_EQ(ShownItemCount(9, 9), 9u);
    EXPECT_EQ(ShownItemCount(1000000, 14), 14u);  // never more than had labels at start
    EXPECT_EQ(ShownItemCount(5, 9), 5u);
    EXPECT_EQ(ShownItemCount(-3, 9), 0u);
    EXPECT_EQ(ShownItemCount(std::nullopt, 9), 0u);
}

TEST(OutputHighlightFrames, TableAndBeyond) {
    // Items 0 to 2 share outline 0. As 0 is a real outline, having none must be told by -1.
    const int usb12[] = {0, 0, 0, 4, 8, 9, 10, 11};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(HighlightFrameOf(0, i), usb12[i]);
    EXPECT_EQ(HighlightFrameOf(0, 8), -1);  // a ninth item has no outline
    EXPECT_EQ(HighlightFrameOf(3, 3), 7);
    EXPECT_EQ(HighlightFrameOf(4, 0), 11);
    EXPECT_EQ(HighlightFrameOf(4, 7), 10);
    EXPECT_EQ(HighlightFrameOf(kLevelList, 0), -1);
    EXPECT_EQ(HighlightFrameOf(1, -1), -1);
}

TEST(OutputValuesAndWarning, ColourVariantAndAutoClose) {
    struct Colour {
        int pair, item;
        bool fx;
        unsigned colour;
    };
    // Grey needs all three together: a pair from 0 to 3, an item from 0 to 2, and no FX.
    const Colour colours[] = {
        {0, 1, false, kValueGrey}, {3, 2, false, kValueGrey}, {0, 3, false, kValueDark},
        {0, 1, true, kValueDark},  {4, 0, false, kValueDark}, {5, 0, false, kValueDark},
    };
    for (const Colour& c : colours) EXPECT_EQ(ValueColour(c.pair, c.item, c.fx), c.colour) << c.pair << "/" << c.item;

    struct Variant {
        int port, selector, variant;
        bool onPort;
    };
    // Port 0 matches selector 6 and port 1 matches selector 7. Variant 0 also comes back for the
    // unknown port -1, so it does not prove that the selector is on the computer's port.
    const Variant variants[] = {
        {0, 3, 1, false}, {0, 7, 1, false}, {0, 6, 0, true}, {1, 1, 2, false},
        {1, 6, 2, false}, {1, 7, 0, true},  {-1, 6, 0, false}, {-1, 3, 0, false},
    };
    for (const Variant& v : variants) {
        EXPECT_EQ(WarningVariant(v.port, v.selector), v.variant) << v.port << "/" << v.selector;
        EXPECT_EQ(SelectorOnComputerPort(v.port, v.selector), v.onPort) << v.port << "/" << v.selector;
    }

    // The result is the row, pair + 1, or 0 for no box.
    EXPECT_EQ(WarningRowAfterSet(2, true, kAnswerNeedsSelector, 1, 1), 3);
    EXPECT_EQ(WarningRowAfterSet(2, true, kAnswerNeedsSelector, 1, 7), 0);   // already on USB-B
    EXPECT_EQ(WarningRowAfterSet(2, true, kAnswerNeedsSelector, -1, 7), 3);  // unknown port
    EXPECT_EQ(WarningRowAfterSet(0, false, kAnswerNeedsSelector, 0, 3), 0);  // a grey choice
    EXPECT_EQ(WarningRowAfterSet(4, true, kAnswerNeedsSelector, 0, 3), 0);   // row 5 never
    EXPECT_EQ(WarningRowAfterSet(1, true, kAnswerDone, 0, 3), 0);
    EXPECT_EQ(WarningRowAfterSet(1, true, 105, 0, 3), 0);
}

// Rows 1 to 4 (pairs 0 to 3) raise their own box; the pairs around them never do.
TEST(OutputWarning, EveryChannelRowAndOnePastTheEnd) {
    for (int pair = -1; pair <= 5; ++pair) {
        // Pair -1 would give 0 from pair + 1 alone, so pairs 4 and 5 are the ones that reveal a
        // lost range check.
        const int expected = pair >= 0 && pair <= 3 ? pair + 1 : 0;
        EXPECT_EQ(WarningRowAfterSet(pair, true, kAnswerNeedsSelector, 0, 3), expected) << pair;
        EXPECT_EQ(WarningRowAfterSet(pair, true, kAnswerNeedsSelector, 0, 6), 0) << pair << ": already on USB-A";
        EXPECT_EQ(WarningRowAfterSet(pair, true, kAnswerNeedsSelector, 1, 6), expected) << pair << ": USB-A, not USB-B";
        EXPECT_EQ(WarningRowAfterSet(pair, false, kAnswerNeedsSelector, 0, 3), 0) << pair;
    }
}
