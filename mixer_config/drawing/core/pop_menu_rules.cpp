/*
 * Decides how a pull-down list reacts to input, without touching a window. InitialState builds a
 * HoverState, the event functions change it in place, and the Effects they return say what the
 * caller must carry out. The highlight is hoverIndex together with hoverActive: the index may
 * outlive the highlight, so it counts as highlighted only while the flag is set. pointerLeft
 * records that the pointer's departure has been dealt with, and keyboard steps set it too.
 */
#include "mixer_config/drawing/core/pop_menu_rules.hpp"

namespace popmenu {

Geometry GeometryFor(int listKind, unsigned itemCount) {
    const int body = listKind == kLevelListKind ? 168 : 187;
    // The count is clamped by the owner long before it could overflow here.
    return {body, body + 2 * kSideBand, kRowHeight * static_cast<int>(itemCount) + 31};
}

int ItemAt(const Geometry& geometry, unsigned itemCount, int px, int py) {
    // Rows above the first must be refused before the division, which truncates towards zero: py 0
    // would give -6 / 18 = 0, item 0. For py 41 the result is 35 / 18 = 1.
    if (px < kSideBand || px >= geometry.width - kSideBand || py < kFirstRowTop) return -1;
    const int item = (py - kFirstRowTop) / kRowHeight;
    return static_cast<unsigned>(item) < itemCount ? item : -1;
}

HoverState InitialState(int listKind, int currentIndex, unsigned itemCount) {
    HoverState state;
    state.listKind = listKind;
    state.currentIndex = currentIndex;
    // The index starts on the current row but hoverActive stays false, so nothing is highlighted
    // yet. A first move onto that same row therefore repaints without asking for an outline.
    state.hoverIndex = currentIndex;
    state.itemCount = itemCount;
    return state;
}

Effects OnPointerMove(HoverState& state, int item) {
    Effects effects;
    const bool onItem = item >= 0;
    if (onItem) {
        // Compares with the old hoverIndex, so this must come before the update further down.
        // pointerLeft makes a return to the same item show its outline again.
        if (state.listKind != kLevelListKind && (item != state.hoverIndex || state.pointerLeft)) {
            effects.setFrame = true;
            effects.frameItem = item;
        }
        state.pointerLeft = false;
    } else if (!state.pointerLeft && state.hoverIndex != -1 && state.listKind != kLevelListKind) {
        state.pointerLeft = true;
        effects.setFrame = true;
        effects.frameItem = -1;
    }
    // Moving from item 2 off the items stores -1 and repaints once; a second move off the items
    // finds hoverActive already false and changes nothing.
    if (state.hoverActive != onItem || (onItem && item != state.hoverIndex)) {
        state.hoverIndex = item;
        state.hoverActive = onItem;
        effects.redraw = true;
    }
    return effects;
}

bool PointerOutside(int left, int top, int right, int bottom, int x, int y) {
    return x < left || x >= right || y < top || y >= bottom;
}

Effects OnPointerCheck(HoverState& state, bool outside) {
    Effects effects;
    // Reports a departure once: later ticks stop here until a pointer move over an item clears
    // pointerLeft.
    if (state.pointerLeft || !outside) return effects;
    state.pointerLeft = true;
    if (state.hoverActive) {
        state.hoverActive = false;
        effects.setFrame = true;
        effects.frameItem = -1;
        effects.redraw = true;
    }
    return effects;
}

Effects OnKeyStep(HoverState& state, int step) {
    Effects effects;
    const int count = static_cast<int>(state.itemCount);
    if (count <= 0) return effects;
    if (step == 0) {
        if (state.hoverActive) {
            effects.choose = true;
            effects.chosenItem = state.hoverIndex;
            // Dropping the highlight with the choice keeps a second Enter, or a button release
            // after it, from choosing again.
            state.hoverActive = false;
        }
        return effects;
    }
    // Wraps at both ends: with 5 items, Down from 4 gives 5 % 5 = 0 and Up from 0 gives 4 % 5 = 4.
    // Adding count - 1 keeps the dividend from going negative, where % would yield a negative
    // index.
    if (state.hoverActive) return OnKeyHighlight(state, step > 0 ? (state.hoverIndex + 1) % count : (state.hoverIndex + count - 1) % count);
    return OnKeyHighlight(state, step > 0 ? 0 : count - 1);
}

Effects OnKeyHighlight(HoverState& state, int item) {
    Effects effects;
    const int count = static_cast<int>(state.itemCount);
    if (count <= 0) return effects;
    state.hoverActive = true;
    // With 5 items, -3 becomes 0 and 9 becomes 4, so a caller may pass any large number to reach
    // the last row.
    state.hoverIndex = item < 0 ? 0 : item >= count ? count - 1 : item;
    // The keyboard's highlight stays until the pointer comes over the items again: the tick's
    // look at a pointer parked outside does not take it away.
    state.pointerLeft = true;
    // The keys outline the sources of the four channel rows only.
    if (state.listKind >= 0 && state.listKind <= 3) {
        effects.setFrame = true;
        effects.frameItem = state.hoverIndex;
    }
    effects.redraw = true;
    return effects;
}

Effects OnButtonUp(HoverState& state) {
    Effects effects;
    if (state.hoverActive) {
        state.hoverActive = false;
        effects.choose = true;
        effects.chosenItem = state.hoverIndex;
    }
    return effects;
}

bool IsUnavailable(int listKind, int item, bool fxAvailable) {
    return !fxAvailable && listKind >= 0 && listKind <= 3 && item >= 0 && item <= 2;
}

int LabelVariant(int listKind, int item, bool highlighted, bool fxAvailable) {
    if (listKind == kLevelListKind) return highlighted ? 1 : 0;
    // Variants 2 and 3 arise only for items 0 to 2 of lists 0 to 3 while fxAvailable is false.
    if (IsUnavailable(listKind, item, fxAvailable)) return highlighted ? 3 : 2;
    return highlighted ? 1 : 0;
}

CheckMark CheckMarkFor(const HoverState& state, bool fxAvailable) {
    // Whatever the library reports as current: a check only beside a row of the list.
    if (state.currentIndex < 0 || static_cast<unsigned>(state.currentIndex) >= state.itemCount) return CheckMark::None;
    if (state.hoverActive && state.currentIndex == state.hoverIndex) {
        const bool greyRow = !fxAvailable && state.listKind >= 0 && state.listKind <= 3;
        return greyRow ? CheckMark::None : CheckMark::Focus;
    }
    return CheckMark::Normal;
}

}  // namespace popmenu
