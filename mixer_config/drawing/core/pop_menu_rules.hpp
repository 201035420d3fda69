#pragma once
// The pull-down list's rules apart from Windows: its size, which item a window point is on,
// and how pointer moves, the tick's pointer check, the arrow keys and the release change the
// highlight. Each event answers what the window has to do (set the mixer outline, repaint
// its items, hand over a choice); the window does it.

namespace popmenu {

constexpr int kLevelListKind = 5;  // 0..4 the send rows, 5 the USB output level
constexpr int kSideBand = 14;      // shadow band left and right of the body
constexpr int kBottomBand = 19;    // shadow band below the body
constexpr int kRowHeight = 18;
constexpr int kFirstRowTop = 6;    // body y of item 0
constexpr int kLabelX = 22;        // body x of an item label
constexpr int kLabelYOffset = 2;   // label y below the row top
constexpr int kSendLabelWidth = 160;
constexpr int kLevelLabelWidth = 117;
constexpr int kLabelHeight = 14;
constexpr int kCheckX = 1;         // body x of the check mark
constexpr unsigned kBodyColour = 0xE8E8E8;
constexpr unsigned kOutlineColour = 0x606060;
constexpr unsigned kHighlightColour = 0x0A0A0A;

struct Geometry {
    int bodyWidth;
    int width;   // window
    int height;  // window
    int bodyHeight() const { return height - kBottomBand; }
};

Geometry GeometryFor(int listKind, unsigned itemCount);

// The item at window point (px, py), or -1.
int ItemAt(const Geometry& geometry, unsigned itemCount, int px, int py);

struct HoverState {
    int listKind = 0;
    int currentIndex = -1;
    int hoverIndex = -1;
    bool hoverActive = false;
    bool pointerLeft = false;
    unsigned itemCount = 0;
};

HoverState InitialState(int listKind, int currentIndex, unsigned itemCount);

// What the window does after an event, in this order: the outline, the repaint, the choice.
struct Effects {
    bool setFrame = false;
    int frameItem = -1;  // the item whose outline to show; -1 none
    bool redraw = false;
    bool choose = false;
    int chosenItem = -1;
};

// The pointer moved to `item` (-1: off the items, still inside the window).
Effects OnPointerMove(HoverState& state, int item);
// Whether screen point (x, y) lies outside the window rectangle (left and top inside, right and
// bottom outside).
bool PointerOutside(int left, int top, int right, int bottom, int x, int y);
// The tick's look: `outside` when the pointer lies outside the window rectangle.
Effects OnPointerCheck(HoverState& state, bool outside);
// +1 Down, -1 Up, 0 Enter.
Effects OnKeyStep(HoverState& state, int step);
// Home, End, or a list opened from the keyboard: `item` highlighted (clamped to the list), with
// the outline the arrow keys give. A pointer outside the list does not clear it; one moving over
// the items takes the highlight back.
Effects OnKeyHighlight(HoverState& state, int item);
// The button went up anywhere in the window; the list closes after the choice, if any.
Effects OnButtonUp(HoverState& state);

// Label variant of item `item`: 0 normal, 1 highlighted, 2 unavailable, 3 unavailable and
// highlighted (send lists); level lists use 0 and 1.
bool IsUnavailable(int listKind, int item, bool fxAvailable);
int LabelVariant(int listKind, int item, bool highlighted, bool fxAvailable);

enum class CheckMark { None, Normal, Focus };
CheckMark CheckMarkFor(const HoverState& state, bool fxAvailable);

}  // namespace popmenu
