/*
 * Checks the ASIO page's pure rules with plain numbers, with no window, registry or driver
 * involved. The tables cover the latency shown for a buffer size, the fallbacks for stored values,
 * the hit areas of the knob and the button, the arithmetic of a drag, and the choice of driver to
 * show. Most cases sit on either side of a limit, so moving a limit by one breaks a row.
 */
#include "mixer_config/asio/core/asio_rules.hpp"

#include <gtest/gtest.h>

namespace {

using namespace asio_rules;

TEST(asio_rules, LatencyInTenthsOfAMillisecond) {
    struct Case { int blocks, rate, tenths; };
    // A block is 64 samples and the result is cut, not rounded: 4 blocks at 96000 are 256 samples,
    // 2.67 ms, which gives 26.
    const Case cases[] = {
        {4, 44100, 58}, {4, 48000, 53}, {4, 96000, 26}, {30, 44100, 435},
        {1, 48000, 13}, {30, 96000, 200}, {64, 44100, 928},
    };
    for (const Case& c : cases) EXPECT_EQ(LatencyTenths(c.blocks, c.rate), c.tenths) << c.blocks << " @ " << c.rate;
    EXPECT_EQ(LatencyTenths(4, 99), 0);  // no division by zero, whatever the caller passes
}

TEST(asio_rules, StoredValuesOutsideTheirRangesGiveTheDefaults) {
    struct Case { std::uint32_t stored; int blocks; };
    // Stored sizes up to 64 are kept, although a drag ends at 30; anything outside 1..64 becomes
    // 4.
    const Case blocks[] = {
        {1, 1}, {4, 4}, {30, 30}, {50, 50}, {64, 64}, {0, 4}, {65, 4}, {0xFFFFFFFFu, 4} /* -1 */,
        {0x80000000u, 4}, {0xFFFF0000u, 4} /* missing */, {0x31, 49} /* REG_SZ "1": its 4 bytes */,
    };
    for (const Case& c : blocks) EXPECT_EQ(ValidBlocks(c.stored), c.blocks) << c.stored;
    struct Rate { std::uint32_t stored; int rate; };
    // Only the three exact rates pass; there is no rounding to the nearest, so 44101 gives 48000.
    const Rate rates[] = {
        {44100, 44100}, {48000, 48000}, {96000, 96000}, {22050, 48000}, {192000, 48000},
        {88200, 48000}, {0, 48000}, {0xFFFF0000u, 48000}, {44101, 48000},
    };
    for (const Rate& c : rates) EXPECT_EQ(ValidRate(c.stored), c.rate) << c.stored;
}

TEST(asio_rules, KnobAreaFollowsTheBlocks) {
    // 4 blocks: x 336..344, y 386..409.
    EXPECT_TRUE(OnKnob(336, 386, 4));
    EXPECT_TRUE(OnKnob(344, 409, 4));
    EXPECT_FALSE(OnKnob(335, 390, 4));
    EXPECT_FALSE(OnKnob(345, 390, 4));
    EXPECT_FALSE(OnKnob(340, 385, 4));
    EXPECT_FALSE(OnKnob(340, 410, 4));
    // The area moves 6 pixels per block: 30 blocks are 26 more than 4, so it starts at 336 + 26 *
    // 6 = 492.
    EXPECT_TRUE(OnKnob(492, 400, 30));
    EXPECT_TRUE(OnKnob(612, 400, 50));  // a stored 50 draws the knob outside the base
}

TEST(asio_rules, HoverReachesFurtherRightThanPress) {
    struct Case { int x, y; bool press, hover; };
    const Case cases[] = {
        {206, 460, true, true},  {388, 484, true, true},  {389, 470, false, true}, {406, 470, false, true},
        {407, 470, false, false}, {205, 470, false, false}, {300, 459, false, false}, {300, 485, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnButtonPress(c.x, c.y), c.press) << c.x << "," << c.y;
        EXPECT_EQ(OnButtonHover(c.x, c.y), c.hover) << c.x << "," << c.y;
    }
}

TEST(asio_rules, DragMovesOneBlockPerSixPixelsTowardZeroAndClamps) {
    struct Case { int start, fromX, toX, blocks; };
    // The last row's distance, 4000000000, does not fit a 32-bit int, so the subtraction needs a
    // wider type to end at 30.
    const Case cases[] = {
        {4, 100, 100, 4},  {4, 100, 105, 4},  {4, 100, 106, 5}, {4, 100, 95, 4} /* -5/6 is 0 */,
        {4, 100, 94, 3},   {4, 100, 88, 2},   {4, 100, -1000, 1}, {4, 100, 5000, 30},
        {50, 0, 0, 30} /* a stored 50 is clamped on the first move */, {64, 0, -6, 30}, {1, 0, -6, 1},
        {4, -2000000000, 2000000000, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragBlocks(c.start, c.fromX, c.toX), c.blocks) << c.start << " " << c.fromX << "->" << c.toX;
}

TEST(asio_rules, ShownDriver) {
    using D = Driver;
    struct Case { bool sixtyFour; InUse inUse; D before, shown; };
    // Without 64-bit the answer is Bits32 whatever else is passed; with it, a driver in use
    // overrides the earlier choice, which stays when none is in use.
    const Case cases[] = {
        {false, InUse::Driver64, D::Bits64, D::Bits32}, {false, InUse::None, D::Bits64, D::Bits32},
        {true, InUse::Driver32, D::Bits64, D::Bits32},  {true, InUse::Driver64, D::Bits32, D::Bits64},
        {true, InUse::None, D::Bits64, D::Bits64},      {true, InUse::None, D::Bits32, D::Bits32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownDriver(c.sixtyFour, c.inUse, c.before), c.shown)
            << c.sixtyFour << " " << static_cast<int>(c.inUse) << " " << static_cast<int>(c.before);
}

}  // namespace
