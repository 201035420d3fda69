#include "mixer_config/app/core/frame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace frame;
using namespace layout;

TEST(FrameHitTable, BoundariesForEveryShownSlot) {
    struct Case {
        int x, y, shown;
        std::optional<int> hit;
    };
    const Case cases[] = {
        {16, 59, 1, 0},  {15, 70, 1, std::nullopt}, {127, 70, 1, 0}, {128, 70, 1, std::nullopt},
        {132, 70, 1, std::nullopt}, {133, 70, 1, std::nullopt},  // slot 1 is shown: never hit
        {132, 70, 0, std::nullopt}, {133, 70, 0, 1}, {244, 70, 0, 1}, {245, 70, 0, 2},
        {239, 70, 2, 1}, {240, 70, 2, std::nullopt}, {244, 70, 2, std::nullopt},
        {351, 70, 3, 2}, {352, 70, 3, std::nullopt}, {356, 70, 3, std::nullopt}, {357, 70, 0, 3},
        {468, 70, 0, 3}, {469, 70, 0, std::nullopt}, {132, 70, 2, 0}, {132, 70, 3, 0},
        {100, 58, 1, std::nullopt}, {100, 84, 1, 0}, {100, 85, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitTab(c.x, c.y, c.shown), c.hit) << "x " << c.x << " y " << c.y << " shown " << c.shown;
    }
}

TEST(FrameTabStrip, PiecesFollowTheShownSlot) {
    auto names = [](int shown) {
        std::wstring all;
        for (const auto& p : TabStripPieces(shown)) all += std::wstring(p.image) + L"@" + std::to_wstring(p.x) + L" ";
        return all;
    };
    EXPECT_EQ(names(0), L"tab_L-end_on@7 tab_C_on@29 tab_R_on@119 tab_C_off@141 tab_R_off@231 tab_C_off@253 "
                        L"tab_R_off@343 tab_C_off@365 tab_R-end_off@455 ");
    EXPECT_EQ(names(2), L"tab_L-end_off@7 tab_C_off@29 tab_R_off@119 tab_C_off@141 tab_L_on@231 tab_C_on@253 "
                        L"tab_R_on@343 tab_C_off@365 tab_R-end_off@455 ");
    EXPECT_EQ(names(3), L"tab_L-end_off@7 tab_C_off@29 tab_R_off@119 tab_C_off@141 tab_R_off@231 tab_C_off@253 "
                        L"tab_L_on@343 tab_C_on@365 tab_R-end_on@455 ");
    for (const auto& p : TabStripPieces(1)) {
        EXPECT_EQ(p.stretchWidth, std::wstring(p.image).rfind(L"tab_C_", 0) == 0 ? 90 : 0) << p.image;
    }
}

TEST(FrameStartSlot, SavedTabAutoModeAndMissingLibrary) {
    EXPECT_EQ(StartSlot(false, std::nullopt, false), 0);
    EXPECT_EQ(StartSlot(false, 2u, false), 2);
    EXPECT_EQ(StartSlot(false, 3u, false), 3);
    EXPECT_EQ(StartSlot(false, 4u, false), 0);
    EXPECT_EQ(StartSlot(false, 0xFFFFFFFFu, false), 0);
    EXPECT_EQ(StartSlot(true, 2u, false), 1);
    EXPECT_EQ(StartSlot(true, 2u, true), 3);
    EXPECT_EQ(StartSlot(false, 0u, true), 3);
}

TEST(FramePlacement, SavedPositionAndTheOffDesktopRule) {
    const std::vector<Rect> desktop{{0, 0, 1024, 768}};
    const Rect current{100, 80, 300, 280};
    struct Case {
        std::optional<int> x, y;
        Rect want;
        bool move;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, current, true},
        {50, 60, {50, 60, 652, 648}, true},
        {-500, 700, {-500, 700, 102, 1288}, true},      // partly outside: used unchanged
        {-700, 60, {-700, 60, -98, 648}, false},        // wholly left of the desktop
        {-32000, -32000, {-32000, -32000, -31398, -31412}, false},  // where minimised windows sit
        {1025, 10, {1025, 10, 1627, 598}, false},
        {10, std::nullopt, {10, 80, 612, 280}, true},
        // On each edge (right and bottom are exclusive) and one pixel either side of it.
        {1023, 10, {1023, 10, 1625, 598}, true},      // one column on the desktop
        {1024, 10, {1024, 10, 1626, 598}, false},     // left edge on the desktop's right edge
        {-601, 10, {-601, 10, 1, 598}, true},
        {-602, 10, {-602, 10, 0, 598}, false},        // right edge on the desktop's left edge
        {-603, 10, {-603, 10, -1, 598}, false},
        {10, 767, {10, 767, 612, 1355}, true},
        {10, 768, {10, 768, 612, 1356}, false},       // top edge on the desktop's bottom edge
        {10, 769, {10, 769, 612, 1357}, false},
        {10, -587, {10, -587, 612, 1}, true},
        {10, -588, {10, -588, 612, 0}, false},        // bottom edge on the desktop's top edge
        {10, -589, {10, -589, 612, -1}, false},
    };
    for (const auto& c : cases) {
        const Placement p = PlaceWindow(current, c.x, c.y, 602, 588, desktop);
        EXPECT_EQ(p.move, c.move) << p.rect.left << "," << p.rect.top;
        EXPECT_EQ(p.rect.left, c.want.left);
        EXPECT_EQ(p.rect.top, c.want.top);
        EXPECT_EQ(p.rect.right, c.want.right);
        EXPECT_EQ(p.rect.bottom, c.want.bottom);
    }
}

// Every monitor counts, not their bounding box: a window on a second monitor keeps its place,
// one in the gap between monitors does not.
TEST(FramePlacement, EveryMonitorCounts) {
    const std::vector<Rect> monitors{{0, 0, 1024, 768}, {1024, 0, 2048, 1536}, {-1280, 0, 0, 1024}};
    const Rect current{100, 80, 702, 668};
    struct Case {
        int x, y;
        bool move;
    };
    const Case cases[] = {
        {1500, 900, true},    // wholly on the second monitor, below the primary one
        {2047, 100, true},    // one column on the second monitor
        {2048, 100, false},   // on its right edge
        {-1000, 300, true},   // on the monitor left of the primary one
        {-1882, 300, false},  // right edge on the left monitor's left edge
        {100, 800, false},    // below the primary monitor, left of the second: in no monitor
        {422, 800, false},    // its right edge on the second monitor's left edge
        {423, 800, true},     // its right column reaches the second monitor
        {-700, 1024, false},  // below the left monitor
        {-700, 1023, true},
    };
    for (const auto& c : cases) {
        const Placement p = PlaceWindow(current, c.x, c.y, 602, 588, monitors);
        EXPECT_EQ(p.move, c.move) << c.x << "," << c.y;
    }
    EXPECT_FALSE(PlaceWindow(current, 10, 10, 602, 588, {}).move) << "no monitor: nothing to place on";
}

TEST(FrameLaunchPoll, FirstReadOnSecondTickThenEveryTenth) {
    LaunchPoll poll;
    std::string reads;
    for (int tick = 1; tick <= 25; ++tick) reads += poll.Tick() ? 'R' : '.';
    EXPECT_EQ(reads, ".R.........R.........R...");
}

// The dialog resets the poll at every start: from any count, the first read is again on the
// second tick.
TEST(FrameLaunchPoll, ResetStartsOverFromAnyCount) {
    for (int ticksBefore : {0, 1, 2, 5, 9, 10, 11}) {
        LaunchPoll poll;
        for (int tick = 0; tick < ticksBefore; ++tick) poll.Tick();
        poll.Reset();
        std::string reads;
        for (int tick = 1; tick <= 13; ++tick) reads += poll.Tick() ? 'R' : '.';
        EXPECT_EQ(reads, ".R.........R.") << "after " << ticksBefore << " ticks";
    }
}

TEST(FrameLaunchPoll, RequestSwitchesOnceUnlessTheUserChoseATab) {
    LaunchState s;
    s.userChoseTab = true;                  // chosen before the first request: forgotten
    EXPECT_TRUE(TakeLaunchRequest(s, 0));
    EXPECT_TRUE(s.launchSeen);
    EXPECT_FALSE(TakeLaunchRequest(s, kAsioSlot)) << "already on ASIO";
    s.userChoseTab = true;                  // chosen after: the page stays
    EXPECT_FALSE(TakeLaunchRequest(s, 1));
    EXPECT_TRUE(s.userChoseTab);
}

// A saved coordinate follows the DPI it was saved at to the window's: none (or a value that is
// no DPI) was saved at 96.
TEST(FramePlacement, SavedCoordinatesFollowTheirDpi) {
    struct Case {
        int saved;
        std::optional<std::uint32_t> savedDpi;
        int now, expected;
    };
    const Case cases[] = {
        {100, std::nullopt, 96, 100},  {100, std::nullopt, 144, 150}, {300, 144u, 96, 200},
        {300, 144u, 144, 300},         {-30, 96u, 192, -60},          {101, 192u, 96, 51},
        {100, 0u, 144, 150},           {100, 0xFFFFFFFFu, 144, 150},  {100, 120u, 0, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedCoordinateAt(c.saved, c.savedDpi, c.now), c.expected)
            << c.saved << " at " << (c.savedDpi ? static_cast<long>(*c.savedDpi) : -1L) << " -> " << c.now;
}
