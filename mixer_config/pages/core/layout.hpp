#pragma once
// The dialog frame's layout and rules, apart from Windows: the tab strip and its hit areas,
// the start tab, the saved placement, the launch-request poll and the picture pulse.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace frame {

enum class PageKind { MixerInput = 0, MixerOutput = 1, Asio = 2, About = 3 };
constexpr int kSlotCount = 4;
constexpr std::array<PageKind, kSlotCount> pageKinds = {PageKind::MixerInput, PageKind::MixerOutput,
                                                        PageKind::Asio, PageKind::About};
constexpr int kAsioSlot = 2;
constexpr int kAboutSlot = 3;

constexpr int kClientWidth = 596;
constexpr int kClientHeight = 556;
constexpr int kBandBottom = 84;   // black band y 0..84
constexpr int kBodyTop = 85;      // E8E8E8 body y 85..555
constexpr std::uint32_t kBandColour = 0x000000;
constexpr std::uint32_t kBodyColour = 0xE8E8E8;

constexpr int kStripTop = 59;
constexpr int kStripBottom = 84;
constexpr int kTabBodyWidth = 90;
constexpr int kTabPitch = 112;
constexpr int kCaptionTop = 64;
constexpr int TabBodyX(int slot) { return 29 + kTabPitch * slot; }

struct Point {
    int x, y;
};
constexpr Point kCautionAt = {238, 169};
constexpr int kCautionSize = 24;
constexpr Point kPulseAt = {383, 92};
constexpr int kPulseWidth = 160;
constexpr int kPulseHeight = 164;

// A press at (x, y) lands on the tab strip (the focus goes to it), a tab hit or not.
constexpr bool InTabStrip(int x, int y) { return y >= kStripTop && y <= kStripBottom && x >= 16 && x <= 468; }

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

constexpr std::array<int, 10> pulseTable = {100, 100, 100, 88, 75, 63, 50, 63, 75, 88};
struct Pulse {
    int step = 0;
    int opacity = 100;
    void Advance() {
        step = (step + 1) % static_cast<int>(pulseTable.size());
        opacity = pulseTable[static_cast<std::size_t>(step)];
    }
};

}  // namespace frame
