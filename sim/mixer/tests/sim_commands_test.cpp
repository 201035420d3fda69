#include "sim/mixer/core/sim_commands.hpp"

#include <gtest/gtest.h>

namespace qxsim {
namespace {

TEST(sim_Commands, SeveralCommandsApplyInOrder) {
    MixerState state;
    const CommandOutcome outcome =
        ApplyCommands(state, {"port", "B", "certify", "0", "send", "1", "8", "selector", "3", "7", "level", "0",
                              "firmware", "0x0F07", "driver-version", "", "unplug"});
    ASSERT_EQ(outcome.error, "");
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.deviceChange);
    EXPECT_FALSE(outcome.show);
    EXPECT_EQ(state.port, kPortB);
    EXPECT_EQ(state.certifyLevel, 0);
    EXPECT_EQ(state.send[0], 8);
    EXPECT_EQ(state.selector[2], 7);
    EXPECT_EQ(state.level, 0);
    EXPECT_EQ(state.firmware, 0x0F07);
    EXPECT_EQ(state.driverVersion, "");
    EXPECT_FALSE(state.connected);
}

// One bad command anywhere leaves the state as it was.
TEST(sim_Commands, AnErrorChangesNothing) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frobnicate"},
        {"port"},
        {"port", "C"},
        {"send", "0", "1"},        // rows are 1..6
        {"send", "7", "0"},
        {"send", "2", "8"},        // USB3/4 has eight items
        {"send", "1"},
        {"selector", "5", "6"},
        {"selector", "1", "256"},
        {"level", "4"},
        {"certify", "1", "port", "X"},
    };
    for (const auto& args : bad) {
        MixerState state;
        state.port = kPortB;
        const MixerState before = state;
        const CommandOutcome outcome = ApplyCommands(state, args);
        EXPECT_NE(outcome.error, "") << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(state, before);
    }
}

TEST(sim_Commands, PlugWhenPluggedStillAnnouncesButChangesNothing) {
    MixerState state;
    const CommandOutcome outcome = ApplyCommands(state, {"plug", "show"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_FALSE(outcome.changed);
    EXPECT_TRUE(outcome.deviceChange);
    EXPECT_TRUE(outcome.edits);
    EXPECT_TRUE(outcome.show);
    const CommandOutcome look = ApplyCommands(state, {"show", "path"});
    EXPECT_FALSE(look.edits);
    EXPECT_TRUE(look.path);
}

TEST(sim_Commands, ShowMarksTheCurrentItems) {
    MixerState state;
    state.send[4] = 8;
    state.selector[0] = 7;
    state.selector[1] = 42;
    const std::string text = FormatState(state);
    EXPECT_NE(text.find("row 5 USB9/10:"), std::string::npos);
    EXPECT_NE(text.find("  * 8 REC OUT\n"), std::string::npos);
    EXPECT_NE(text.find("    0 MASTER\n"), std::string::npos);
    EXPECT_NE(text.find("selector 1: 7 USB-B\n"), std::string::npos);
    EXPECT_NE(text.find("selector 2: 42\n"), std::string::npos);
    EXPECT_NE(text.find("firmware:  1.23\n"), std::string::npos);
}

}  // namespace
}  // namespace qxsim
