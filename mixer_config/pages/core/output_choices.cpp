/*
 * Works out what the page's list boxes do from plain numbers: which box a point hits, which list a
 * press opens or closes, how label slots are shared out, and when a warning appears. No state is
 * kept; callers pass in the open list, the warning row and the device values. List kinds count
 * from 0 and rows from 1, so the code converts between them by adding or subtracting one.
 */
#include "mixer_config/pages/core/output_choices.hpp"

#include <algorithm>

namespace output {
namespace {

constexpr int kBoxLeft = 402;
constexpr int kRowBoxRight = 568;
constexpr int kLevelBoxRight = 569;
constexpr int kBoxHeight = 20;  // y .. y + 19

// The first index is the list kind and the second the item. The last list has its own order,
// starting with outline 11; kind 1, item 3 gives 5.
constexpr int kFrames[kListRowCount][8] = {
    {0, 0, 0, 4, 8, 9, 10, 11},
    {1, 1, 1, 5, 8, 9, 10, 11},
    {2, 2, 2, 6, 8, 9, 10, 11},
    {3, 3, 3, 7, 8, 9, 10, 11},
    {11, 4, 5, 6, 7, 8, 9, 10},
};

}  // namespace

// Boxes are 20 high and 32 apart, so the gaps hit nothing: row 1 covers y 282 to 301 and row 2
// starts at 314.
int RowBoxAt(int x, int y) {
    if (x < kBoxLeft || x > kRowBoxRight) return 0;
    for (int row = 1; row <= kListRowCount; ++row) {
        if (y >= RowBoxY(row) && y < RowBoxY(row) + kBoxHeight) return row;
    }
    return 0;
}

bool InLevelBox(int x, int y) {
    return x >= kBoxLeft && x <= kLevelBoxRight && y >= kLevelBoxY && y < kLevelBoxY + kBoxHeight;
}

Point ListOrigin(int listKind) {
    if (listKind == kLevelList) return {kBoxLeft, kLevelBoxY + kBoxHeight};
    return {kBoxLeft, RowBoxY(listKind + 1) + kBoxHeight};
}

PressOutcome OnPress(int warningRow, int openList, int x, int y) {
    PressOutcome outcome;
    // While a warning is up, the press does nothing else, even on a list box.
    if (warningRow != 0) {
        outcome.dismissWarning = true;
        return outcome;
    }
    const int row = RowBoxAt(x, y);
    // A press on the box whose list is already open fails this test and ends in the plain close
    // below, so the box works as a toggle.
    if (row != 0 && openList != row - 1) {
        outcome.close = true;
        outcome.open = row - 1;
        return outcome;
    }
    // Here no row opens: the level box opens its list unless it is the open one.
    if (openList != kLevelList && InLevelBox(x, y)) {
        outcome.close = true;
        outcome.open = kLevelList;
        return outcome;
    }
    // Set even when no list is open, so the caller must accept a close with nothing to close.
    outcome.close = true;
    return outcome;
}

ItemLabelPlan PlanItemLabels(const std::array<std::optional<int>, kSendPairCount>& counts) {
    ItemLabelPlan plan;
    int next = 0;
    for (int pair = 0; pair < kSendPairCount; ++pair) {
        plan.first[pair] = next;
        const int reported = counts[pair].value_or(0);
        // Earlier pairs take their slots first. Reported counts 30, 30, 10 get 30, 30 and 4, and
        // later pairs get none, with first at 64, one past the last slot. A negative count gets no
        // slots.
        const int slots = std::clamp(reported, 0, kItemLabelCapacity - next);
        plan.slots[pair] = slots;
        next += slots;
    }
    return plan;
}

int LevelSlots(std::optional<int> count) { return std::clamp(count.value_or(0), 0, kLevelLabelCapacity); }

unsigned ShownItemCount(std::optional<int> reported, int slots) {
    if (!reported) return 0;
    return static_cast<unsigned>(std::clamp(*reported, 0, std::max(slots, 0)));
}

int HighlightFrameOf(int listKind, int item) {
    if (listKind < 0 || listKind >= kListRowCount || item < 0 || item >= 8) return -1;
    return kFrames[listKind][item];
}

bool IsGreyChoice(int pair, int item, bool fxAvailable) {
    return !fxAvailable && pair >= 0 && pair <= 3 && item >= 0 && item <= 2;
}

unsigned ValueColour(int pair, int item, bool fxAvailable) {
    return IsGreyChoice(pair, item, fxAvailable) ? kValueGrey : kValueDark;
}

bool SelectorOnComputerPort(int port, int selector) {
    return (port == 0 && selector == kSelectorUsbA) || (port == 1 && selector == kSelectorUsbB);
}

int WarningVariant(int port, int selector) {
    if (port == 0 && selector != kSelectorUsbA) return 1;
    if (port == 1 && selector != kSelectorUsbB) return 2;
    return 0;
}

// An unknown port still raises the warning, since no selector position can match it. Pair 2 on
// port 0 with selector 4 gives row 3.
int WarningRowAfterSet(int pair, bool effective, int answer, int port, int selector) {
    if (!effective || answer != kAnswerNeedsSelector || pair < 0 || pair > 3) return 0;
    return SelectorOnComputerPort(port, selector) ? 0 : pair + 1;
}

}  // namespace output
