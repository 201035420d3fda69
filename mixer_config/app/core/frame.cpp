/*
 * Plain calculations behind the tab strip, the start page, the saved window position and the
 * launch request. Each works from its arguments, and the only state that lives on between calls is
 * the LaunchState the caller passes in. Hit testing and drawing both depend on the shown slot, so
 * they agree only when given the same currentSlot.
 */
#include "mixer_config/app/core/frame.hpp"

#include "mixer_config/drawing/core/dpi_scale.hpp"

namespace frame {

using namespace layout;

std::optional<int> HitTab(int x, int y, int currentSlot) {
    if (y < kStripTop || y > kStripBottom) return std::nullopt;
    struct Range {
        int first, last;
    };
    static constexpr std::array<Range, kSlotCount> kRanges = {{{16, 132}, {133, 244}, {245, 356}, {357, 468}}};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot == currentSlot) continue;
        const Range range = kRanges[static_cast<std::size_t>(slot)];
        // With slot 1 shown, slot 0 answers for x 16 to 127; 128 to 132 matches nothing, because
        // slot 1 itself is skipped.
        const int last = (slot + 1 == currentSlot) ? range.last - 5 : range.last;
        if (x >= range.first && x <= last) return slot;
    }
    return std::nullopt;
}

std::array<TabPiece, kTabPieceCount> TabStripPieces(int currentSlot) {
    auto body = [currentSlot](int slot) {
        return TabPiece{slot == currentSlot ? L"tab_C_on" : L"tab_C_off", TabBodyX(slot), kTabBodyWidth};
    };
    std::array<TabPiece, kTabPieceCount> pieces{};
    std::size_t n = 0;
    pieces[n++] = {currentSlot == 0 ? L"tab_L-end_on" : L"tab_L-end_off", 7, 0};
    pieces[n++] = body(0);
    for (int i = 0; i < 3; ++i) {
        // The joint sits between slots i and i + 1, so either neighbour being shown changes its
        // image.
        const wchar_t* joint = currentSlot == i + 1 ? L"tab_L_on" : currentSlot == i ? L"tab_R_on" : L"tab_R_off";
        pieces[n++] = {joint, 119 + kTabPitch * i, 0};
        pieces[n++] = body(i + 1);
    }
    pieces[n++] = {currentSlot == 3 ? L"tab_R-end_on" : L"tab_R-end_off", 455, 0};
    return pieces;
}

int StartSlot(bool autoMode, std::optional<std::uint32_t> savedTab, bool libraryMissing) {
    int slot = 0;
    if (autoMode) {
        slot = 1;
    } else if (savedTab && *savedTab <= 3) {
        slot = static_cast<int>(*savedTab);
    }
    return libraryMissing ? kAboutSlot : slot;
}

Placement PlaceWindow(Rect current, std::optional<int> posX, std::optional<int> posY, int width, int height,
                      const std::vector<Rect>& monitors) {
    Rect r = current;
    // A missing coordinate leaves both edges of its axis alone, so width or height counts only
    // where a position was saved.
    if (posX) {
        r.left = *posX;
        r.right = r.left + width;
    }
    if (posY) {
        r.top = *posY;
        r.bottom = r.top + height;
    }
    bool visible = false;
    for (const Rect& m : monitors) {
        const bool outside = r.left >= m.right || r.right <= m.left || r.top >= m.bottom || r.bottom <= m.top;
        visible = visible || !outside;
    }
    return {r, visible};
}

int SavedCoordinateAt(int saved, std::optional<std::uint32_t> savedDpi, int dpiNow) {
    // Beyond any screen's DPI the value is no DPI at all.
    constexpr std::uint32_t kHighestDpi = 96 * 16;
    const int from = savedDpi && *savedDpi > 0 && *savedDpi <= kHighestDpi ? static_cast<int>(*savedDpi) : dpi::kBaseDpi;
    // For example, 100 saved at 96 DPI becomes 150 at 144.
    return dpi::MulDivRound(saved, dpiNow > 0 ? dpiNow : dpi::kBaseDpi, from);
}

bool TakeLaunchRequest(LaunchState& state, int currentSlot) {
    // The first request clears an earlier tab choice; a choice made after it blocks later
    // requests.
    if (!state.launchSeen) {
        state.launchSeen = true;
        state.userChoseTab = false;
    }
    return !state.userChoseTab && currentSlot != kAsioSlot;
}

}  // namespace frame
