#pragma once
// The window's layout, apart from Windows: the four tab slots, the client area, the band and
// the tab strip, where the caution mark and the picture pulse sit, and the pulse's steps. The
// frame and the pages both draw by it.
#include <array>
#include <cstdint>

namespace layout {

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

constexpr std::array<int, 10> pulseTable = {100, 100, 100, 88, 75, 63, 50, 63, 75, 88};
struct Pulse {
    int step = 0;
    int opacity = 100;
    void Advance() {
        step = (step + 1) % static_cast<int>(pulseTable.size());
        opacity = pulseTable[static_cast<std::size_t>(step)];
    }
};

}  // namespace layout
