#pragma once
// The MIXER OUTPUT page's rules apart from Windows: the list boxes' hit areas and where the
// lists open, which press opens or closes which list, the item-label slots of the six send
// lists, the outline an item stands for, the value colours and the warning box's variant.
#include <array>
#include <optional>

namespace output {

constexpr int kSendPairCount = 6;   // USB1/2 .. USB11/12; pair 5 has no list
constexpr int kListRowCount = 5;    // rows 1..5 have a list
constexpr int kLevelList = 5;       // list kind of the USB output level
constexpr int kItemLabelCapacity = 64;
constexpr int kLevelLabelCapacity = 8;
constexpr int kNoList = -1;

// Rows: labels at y = 284 + 32 (r - 1), boxes at 282 + 32 (r - 1), r = 1..6.
constexpr int RowBoxY(int row) { return 282 + 32 * (row - 1); }
constexpr int RowLabelY(int row) { return 284 + 32 * (row - 1); }
constexpr int kLevelBoxY = 490;

struct Point {
    int x, y;
};

// The row 1..5 whose list box contains (x, y), or 0.
int RowBoxAt(int x, int y);
bool InLevelBox(int x, int y);
// Client point where list `listKind`'s items start.
Point ListOrigin(int listKind);

// What a press on the page does, in order: dismiss the warning box (and nothing else), close
// the open list, open list `open`.
struct PressOutcome {
    bool dismissWarning = false;
    bool close = false;
    int open = kNoList;
};
PressOutcome OnPress(int warningRow, int openList, int x, int y);

// Label slots of the send lists, given each pair's reported item count (nothing: no count).
// Every item below a list's slot count has a slot (empty when its text is missing), so later
// items and lists keep their own texts; all lists together hold at most 64.
struct ItemLabelPlan {
    std::array<int, kSendPairCount> first{};
    std::array<int, kSendPairCount> slots{};
};
ItemLabelPlan PlanItemLabels(const std::array<std::optional<int>, kSendPairCount>& counts);
// Levels rendered from a reported count: at most 8.
int LevelSlots(std::optional<int> count);
// The item count a list may show: the library's count now, never more than had slots at start.
unsigned ShownItemCount(std::optional<int> reported, int slots);

// The outline index (0..11) of item `item` of send list `listKind`, or -1.
int HighlightFrameOf(int listKind, int item);

// Value label colours.
constexpr unsigned kValueDark = 0x000001;
constexpr unsigned kValueGrey = 0xB4B4B4;
// Rows 1..4 (pairs 0..3) show items 0..2 grey while FX is not available.
bool IsGreyChoice(int pair, int item, bool fxAvailable);
unsigned ValueColour(int pair, int item, bool fxAvailable);

// Selector positions that play a computer on USB-A (port 0) and USB-B (port 1).
constexpr int kSelectorUsbA = 6;
constexpr int kSelectorUsbB = 7;
// The selector already stands on the computer's port (unknown port: never).
bool SelectorOnComputerPort(int port, int selector);
// 0 general, 1 USB-A, 2 USB-B.
int WarningVariant(int port, int selector);
// The warning box a set answer raises for an effective choice of pair `pair`: 0 or the row.
int WarningRowAfterSet(int pair, bool effective, int answer, int port, int selector);

constexpr int kAnswerDone = 100;
constexpr int kAnswerNeedsSelector = 101;

}  // namespace output
