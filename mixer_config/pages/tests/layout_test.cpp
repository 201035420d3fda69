/*
 * Advances the pulse eleven times and checks each opacity, down from 100 to 50 and back up.
 */
#include "mixer_config/pages/core/layout.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace layout;

TEST(FramePulse, FollowsTheTableAndWraps) {
    Pulse pulse;
    std::vector<int> seen;
    for (int i = 0; i < 11; ++i) {
        pulse.Advance();
        seen.push_back(pulse.opacity);
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 100, 88, 75, 63, 50, 63, 75, 88, 100, 100}));
}
