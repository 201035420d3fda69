// Start-up and ending sequences of the master-out utility against the stand-in library and the
// test host's default audio output (a PulseAudio null sink): the output is muted while the
// library starts and stops, and gets its former state back.
#include "masterout_config/app/controller_session.hpp"
#include "masterout_config/app/default_output.hpp"
#include "masterout_config/app/tests/fake_audio_endpoint.hpp"
#include "masterout_config/app/tests/standin_state.hpp"

#include <objbase.h>

#include <gtest/gtest.h>

namespace {

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        state_.Write("blocks=4\n");
    }
    void TearDown() override { ::CoUninitialize(); }
    testsupport::StandinState state_{L"session"};
};

TEST_F(Session, TheRealDefaultOutputIsReachedAtStartAndStop) {
    // Without a sound server both mute functions only take their failure path ("none"); the
    // suite starts one (scripts/env.sh). Wine keeps the mute state per endpoint-volume object,
    // so what the library reads here says only that the endpoint was there.
    state_.ClearCalls();
    StartControllerLibrary();
    StopControllerLibrary();
    const std::string calls = state_.Calls();
    EXPECT_EQ(calls.find("none"), std::string::npos) << "no default audio output: is PulseAudio running?\n" << calls;
    EXPECT_EQ(calls.rfind("VLM_Initialize mute=", 0), 0u) << calls;
    EXPECT_NE(calls.find("\nVLM_Finalize mute="), std::string::npos) << calls;
}

TEST_F(Session, OutputIsMutedAroundStartAndStopAndRestoredAfterwards) {
    testsupport::FakeAudioEndpoint output;
    ASSERT_TRUE(output.Registered());
    for (const BOOL mutedBefore : {FALSE, TRUE}) {
        const std::string m = mutedBefore ? "1" : "0";
        state_.ClearCalls();
        testsupport::FakeAudioEndpoint::Muted() = mutedBefore;
        testsupport::FakeAudioEndpoint::Log().clear();
        StartControllerLibrary();
        EXPECT_EQ(testsupport::FakeAudioEndpoint::Muted(), mutedBefore) << "after start, muted before: " << m;
        StopControllerLibrary();
        EXPECT_EQ(testsupport::FakeAudioEndpoint::Muted(), mutedBefore) << "after stop, muted before: " << m;
        // The program reads, mutes, the library starts (and reads muted), the program restores.
        const std::string once = "get " + m + "; set 1; get 1; set " + m + "; ";
        EXPECT_EQ(testsupport::FakeAudioEndpoint::Log(), once + once);
        EXPECT_EQ(state_.Calls(), "VLM_Initialize mute=1\nVLM_Finalize mute=1\n") << m;
    }
}

TEST_F(Session, StoredSettingsAreValidated) {
    struct Case {
        const char* stored;
        int blocks;
        bool is24Bit;
        int kernel;
    } cases[] = {
        {"blocks=0\nbytes=2\ntoggles=1\n", 4, false, 3},
        {"blocks=65\nbytes=4\ntoggles=5\n", 4, true, 3},
        {"blocks=1\nbytes=3\ntoggles=2\n", 1, true, 2},
        {"blocks=64\nbytes=0\ntoggles=4\n", 64, true, 4},
        {"blocks=40\nbytes=2\ntoggles=3\n", 40, false, 3},
        {"blocks=-3\nbytes=-1\ntoggles=-4\n", 4, true, 3},
    };
    for (const auto& c : cases) {
        state_.Write(c.stored);
        const StartupSettings s = ReadStartupSettings();
        EXPECT_EQ(s.blocks, c.blocks) << c.stored;
        EXPECT_EQ(s.is24Bit, c.is24Bit) << c.stored;
        EXPECT_EQ(s.kernelBuffers, c.kernel) << c.stored;
    }
}

}  // namespace
