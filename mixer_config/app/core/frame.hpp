#pragma once
// The frame's rules apart from Windows: the tab strip's hit areas and pieces, the start tab, the
// saved placement and the launch-request poll.
#include "mixer_config/pages/core/layout.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace frame {

// The slot a press at (x, y) switches to, or nothing (outside the strip, on the shown tab,
// or in the 5 pixels a slot gives up to the shown slot on its right).
std::optional<int> HitTab(int x, int y, int currentSlot);

// One piece of the tab strip: an image at its natural size, or stretched to `width`.
struct TabPiece {
    const wchar_t* image;
    int x;
    int stretchWidth;  // 0 = natural size
};
constexpr int kTabPieceCount = 9;
std::array<TabPiece, kTabPieceCount> TabStripPieces(int currentSlot);

// The slot shown at start.
int StartSlot(bool autoMode, std::optional<std::uint32_t> savedTab, bool libraryMissing);

struct Rect {
    int left, top, right, bottom;
};
struct Placement {
    Rect rect;
    bool move;  // false: keep the position, only set the size
};
// The saved position (each coordinate may be missing) applied to the window's rectangle;
// a rectangle that shares no pixel with any monitor keeps the current position. Rectangles
// exclude their right and bottom edges: a window whose left edge is a monitor's right edge
// lies wholly outside it.
Placement PlaceWindow(Rect current, std::optional<int> posX, std::optional<int> posY, int width, int height,
                      const std::vector<Rect>& monitors);

// A saved coordinate is in pixels of the DPI it was saved at ("PosDpi"; none, or one that is no
// DPI, means 96, as every position saved before the value existed): the same place in pixels
// of `dpiNow`.
int SavedCoordinateAt(int saved, std::optional<std::uint32_t> savedDpi, int dpiNow);

// Counts 100 ms ticks; answers true on the ticks that read the launch request: the second
// tick after the start, then every tenth.
class LaunchPoll {
public:
    bool Tick() {
        if (++counter_ < 10) return false;
        counter_ = 0;
        return true;
    }
    int counter() const { return counter_; }
    void Reset() { counter_ = 8; }

private:
    int counter_ = 8;
};

// What a launch request does to the frame.
struct LaunchState {
    bool userChoseTab = false;
    bool launchSeen = false;
};
// Returns true when the frame must switch to the ASIO slot.
bool TakeLaunchRequest(LaunchState& state, int currentSlot);

}  // namespace frame
