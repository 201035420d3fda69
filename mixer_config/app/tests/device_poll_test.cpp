// DevicePoll against a fake of the library: what each tick tells the pages, the blink's guards
// and the pulse.
#include "mixer_config/app/device_poll.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pages::DeviceEvent;

// The library's answers, set by the test.
struct ScriptedLibrary : device::DeviceQueries {
    bool connected = false;
    int level = 0;
    int IsUSBConnection(int) override { return connected ? device::kStatusConnected : 104; }
    int GetPortInfo(int, int& port) override {
        port = 0;
        return connected ? device::kStatusDone : 104;
    }
    int GetMixerCertifyLevel(int, int& value) override {
        value = level;
        return connected ? device::kStatusDone : 104;
    }
};

// No selector answers: the prefix may hold the stand-in audio driver, whose paths a start and a
// connection find; they are let go at once.
struct DevicePollTest : testing::Test {
    ScriptedLibrary library;
    DevicePoll poll{library};
    void Start(int productId) {
        poll.Start(productId);
        poll.Monitor().devicePaths.clear();
    }
    // One tick: what the pages were told, and whether the tick ended there.
    std::vector<DeviceEvent> Tick(bool* ended = nullptr) {
        std::vector<DeviceEvent> told;
        const bool end = poll.Poll([&](DeviceEvent event) {
            told.push_back(event);
            poll.Monitor().devicePaths.clear();
        });
        if (ended) *ended = end;
        return told;
    }
};

}  // namespace

TEST_F(DevicePollTest, StartReadsTheLibraryAndLeavesTheCertifyLevelToTheFirstTick) {
    library.connected = true;
    library.level = 1;
    Start(77);
    EXPECT_EQ(poll.Monitor().productId, 77);
    EXPECT_TRUE(poll.Monitor().connected);
    EXPECT_EQ(poll.Monitor().certifyLevel, 1);
    EXPECT_EQ(poll.View().certifyLevel, 1);
    bool ended = true;
    EXPECT_EQ(Tick(&ended), std::vector<DeviceEvent>{DeviceEvent::Certification}) << "taken over on the first tick";
    EXPECT_FALSE(ended) << "no selector answered: the tick goes on";
    EXPECT_TRUE(Tick().empty()) << "nothing changed";
}

TEST_F(DevicePollTest, EachChangeIsToldOnce) {
    Start(1);
    EXPECT_TRUE(Tick().empty()) << "not connected, nothing changed";
    struct Step {
        bool connected;
        int level;
        std::vector<DeviceEvent> told;
        bool ended;
    };
    const Step steps[] = {
        {true, 0, {DeviceEvent::Connection}, true},
        {true, 0, {DeviceEvent::Certification}, false},  // the level read with the connection
        {true, 0, {}, false},
        {true, 1, {DeviceEvent::Certification}, false},
        {true, 1, {}, false},
        {false, 1, {DeviceEvent::Connection}, true},
        {false, 1, {}, false},
    };
    int number = 0;
    for (const Step& step : steps) {
        library.connected = step.connected;
        library.level = step.level;
        poll.Monitor().connected = step.connected;  // as a device change sets it
        bool ended = !step.ended;
        EXPECT_EQ(Tick(&ended), step.told) << "step " << number;
        EXPECT_EQ(ended, step.ended) << "step " << number;
        ++number;
    }
}

TEST_F(DevicePollTest, TheCautionBlinksOnlyWithoutTheMixerAndWithoutABox) {
    Start(1);
    EXPECT_FALSE(poll.CautionOn());
    EXPECT_TRUE(poll.Blink(false));
    EXPECT_TRUE(poll.CautionOn());
    EXPECT_FALSE(poll.Blink(true)) << "a box is shown";
    EXPECT_TRUE(poll.CautionOn());
    poll.Monitor().connected = true;
    EXPECT_FALSE(poll.Blink(false)) << "connected";
    EXPECT_TRUE(poll.CautionOn());
    poll.Monitor().connected = false;
    EXPECT_TRUE(poll.Blink(false));
    EXPECT_FALSE(poll.CautionOn());
}

TEST_F(DevicePollTest, ThePulseStepsThroughItsTableAndStartsOver) {
    for (std::size_t i = 1; i <= layout::pulseTable.size(); ++i) {
        poll.AdvancePulse();
        EXPECT_EQ(poll.Pulse().opacity, layout::pulseTable[i % layout::pulseTable.size()]) << i;
    }
    poll.AdvancePulse();
    poll.ResetPulse();
    EXPECT_EQ(poll.Pulse().step, 0);
    EXPECT_EQ(poll.Pulse().opacity, 100);
}
