// The binding against the simulated mixer's library, which lies beside this program. Each
// test writes the mixer's state into a file of its own (QX7000_SIM_STATE).
#include "mixer_config/device_library/device_library.hpp"
#include "sim/mixer/core/mixer_state.hpp"
#include "sim/mixer/win/state_file.hpp"

#include "tests/support/run_program.hpp"
#include "tests/support/wait_until.hpp"
#include "win32/handles.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using namespace devlib;

// Filled by SetUp before each test and passed to the calls that ask about the mixer.
int g_productId = 0;

// qx7000-sim.exe beside this program, run as another process would.
DWORD RunTool(const std::wstring& arguments) {
    return testsupport::RunProgram(testsupport::ProgramDirectory() + L"qx7000-sim.exe", arguments);
}

// Pumps this thread's messages until done() or the time is up.
template <class Done>
bool PumpUntil(Done done, DWORD milliseconds) {
    // The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
    // present count of 0x10 give 0x20, so 32 ms have passed.
    const DWORD start = ::GetTickCount();
    // done() is asked before the clock, so a condition that already holds succeeds even with no
    // time left. The wait below ends after 20 ms without a message, because a condition may also
    // be met by another thread that posts nothing here.
    while (!done()) {
        if (::GetTickCount() - start > milliseconds) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        // The queue is emptied before done() is asked again; handlers that arrive as window
        // messages run inside DispatchMessageW, on the calling thread.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    return true;
}

// Gives each test a loaded library, the product id and a state file path. Tests that need a known
// mixer write the state themselves, since SetUp only names the file.
class devlib_Binding : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps test programs that run at the same time apart. GetTempPathW ends
        // its path with a backslash, so the name can follow directly.
        statePath_ = std::wstring(temp) + L"devlib-binding-" + std::to_wstring(::GetCurrentProcessId()) + L".txt";
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", statePath_.c_str());
        // Runs again for each test in the same process; a repeated load has to answer 0 as well. A
        // fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(LoadDeviceLibrary(), 0);
        ASSERT_EQ(VLM_GetProductId(L"QX-7000", g_productId), vlm::kStatusDone);
    }
    // The result is ignored because a test need not have written a state file.
    void TearDown() override { ::DeleteFileW(statePath_.c_str()); }

    void WriteState(const qxsim::MixerState& state) {
        ASSERT_TRUE(qxsim::WriteStateFile(qxsim::SerializeState(state)));
    }
    // Reads the file itself instead of asking the library, so a setter is checked by what it
    // stored and not by what the library remembers.
    qxsim::MixerState ReadState() {
        std::string text;
        // EXPECT and not ASSERT: ASSERT leaves the function without a value, which does not
        // compile in one that returns a state.
        EXPECT_TRUE(qxsim::ReadStateFile(text));
        return qxsim::ParseState(text).state;
    }

    // Also the stem of the deep folder in KeepsTheStateUntilTheFileChanges, which therefore has to
    // point the variable back here when it ends.
    std::wstring statePath_;
};

TEST_F(devlib_Binding, BindsEveryEntryOnceAndKeepsTheLibrary) {
    EXPECT_EQ(devlib::testing::BoundEntryCount(), 21) << "every entry the library offers";
// #name turns the entry's name into the string that IsEntryBound looks up and that a failure
// prints, so a wrong count above can be traced to an entry.
#define CHECK_BOUND(name) EXPECT_TRUE(devlib::testing::IsEntryBound(#name)) << #name;
    VLM_FOR_EACH_ENTRY(CHECK_BOUND)
#undef CHECK_BOUND
    HMODULE module = devlib::testing::LoadedModule();
    ASSERT_NE(module, nullptr);
    // GetModuleHandleW adds no reference, so unlike the two loads below this handle must not be
    // freed.
    EXPECT_EQ(module, ::GetModuleHandleW(kLibraryFileName));
    EXPECT_EQ(LoadDeviceLibrary(), 0);
    EXPECT_EQ(devlib::testing::LoadedModule(), module);

    // Both ways of finding the file find this one, beside the program.
    HMODULE flagged = devlib::testing::LoadWithSearchFlags(kLibraryFileName);
    HMODULE absolute = devlib::testing::LoadByAbsolutePath(kLibraryFileName);
    EXPECT_EQ(flagged, module);
    EXPECT_EQ(absolute, module);
    // Loading a module that is already in the process returns the same handle and counts one more
    // reference. Each is given back here, and the binding's own reference keeps the library loaded
    // for the tests that follow.
    if (flagged) ::FreeLibrary(flagged);
    if (absolute) ::FreeLibrary(absolute);
    int other = -1;
    // An unknown product name is refused, and the -1 shows that the output was not touched.
    EXPECT_EQ(VLM_GetProductId(L"QX-9999", other), vlm::kStatusBadArgument);
    EXPECT_EQ(other, -1);
}

TEST_F(devlib_Binding, AnswersFollowTheMixerState) {
    qxsim::MixerState state;
    state.port = qxsim::kPortB;
    state.certifyLevel = 0;
    state.firmware = 0x1A05;
    state.driverVersion = "2.0.1";
    // An empty version is still an answer: below, utility starts as "old" and must come back empty
    // with status done.
    state.utilityVersion = "";
    WriteState(state);

    EXPECT_EQ(VLM_IsUSBConnection(g_productId), vlm::kStatusConnected);
    int port = -1, level = -1, firmware = -1;
    EXPECT_EQ(VLM_GetPortInfo(g_productId, port), vlm::kStatusDone);
    // Port B is reported as 1; port A is 0, as the test with the changing file shows.
    EXPECT_EQ(port, 1);
    EXPECT_EQ(VLM_GetMixerCertifyLevel(g_productId, level), vlm::kStatusDone);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(VLM_GetFirmwareVersion(g_productId, vlm::kMainUnit, firmware), vlm::kStatusDone);
    EXPECT_EQ(firmware, 0x1A05);
    std::wstring driver = L"old", utility = L"old", library;
    EXPECT_EQ(VLM_GetDriverVersionText(g_productId, driver), vlm::kStatusDone);
    EXPECT_EQ(driver, L"2.0.1");
    EXPECT_EQ(VLM_GetUtilityVersionText(g_productId, utility), vlm::kStatusDone);
    EXPECT_EQ(utility, L"");
    EXPECT_EQ(VLM_GetLibraryVersionText(g_productId, library), vlm::kStatusDone);
    // Nothing set in the state above gives this text a known value, so the test only asks that
    // there is one.
    EXPECT_FALSE(library.empty());

    // Unplugged: the device questions fail and leave the caller's values alone.
    state.connected = false;
    WriteState(state);
    EXPECT_EQ(VLM_IsUSBConnection(g_productId), vlm::kStatusNotConnected);
    // New start values that differ from the answers above (1, 0 and 0x1A05), so that a write by a
    // failing call would show.
    port = 255;
    level = -2;
    firmware = 0xFFFF;
    // Only "not done" is required; which failure the library reports is left open here.
    EXPECT_NE(VLM_GetPortInfo(g_productId, port), vlm::kStatusDone);
    EXPECT_NE(VLM_GetMixerCertifyLevel(g_productId, level), vlm::kStatusDone);
    EXPECT_NE(VLM_GetFirmwareVersion(g_productId, vlm::kMainUnit, firmware), vlm::kStatusDone);
    EXPECT_EQ(port, 255);
    EXPECT_EQ(level, -2);
    EXPECT_EQ(firmware, 0xFFFF);
}

// The library keeps what it read while the file's stamp stays: once the file has settled it
// answers without opening it (a reader shut out still gets the state), and a change that another
// process makes shows on the very next call. Also for a state file whose full path is longer
// than MAX_PATH.
TEST_F(devlib_Binding, KeepsTheStateUntilTheFileChanges) {
    // The fixed parts alone come to 274 characters with a one-digit process id, so the path passes
    // MAX_PATH (260) whatever the temp folder is. Each folder name stays short enough for the file
    // system. The test does not create the folders, so writing the state has to.
    const std::wstring deepFolder = statePath_ + L".d\\" + std::wstring(120, L'f') + L"\\" + std::wstring(120, L'g');
    const std::wstring paths[] = {statePath_, deepFolder + L"\\state.txt"};
    ASSERT_GT(paths[1].size(), static_cast<std::size_t>(MAX_PATH));
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(::testing::Message() << "path of " << path.size() << " characters");
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", path.c_str());
        qxsim::MixerState state;
        state.port = qxsim::kPortB;
        state.certifyLevel = 0;
        WriteState(state);
        qxsim::StateStamp stamp;
        // The order matters: the stamp settles first, then one query lets the library read and
        // keep the state, and only then is the file locked. A query before the stamp has settled
        // could leave the library needing to open the file again under the lock.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return qxsim::ReadTrustedStamp(path, stamp) && stamp.exists; }))
            << "the file's stamp settles";
        int port = -1, level = -1;
        EXPECT_EQ(VLM_GetMixerCertifyLevel(g_productId, level), vlm::kStatusDone);
        EXPECT_EQ(level, 0);
        {
            // Share mode 0 refuses every other open while this handle lives. The inner block
            // closes it before the tool has to write the file.
            win32::FileHandle shutOut(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(shutOut) << "nobody else may open the file now";
            // Reset, so that the 0 expected below must come from this call and not from the one
            // before the lock.
            level = -1;
            EXPECT_EQ(VLM_GetMixerCertifyLevel(g_productId, level), vlm::kStatusDone);
            EXPECT_EQ(level, 0) << "answered from what was kept";
            // The port was not asked for before the lock in this round, so this shows that the
            // whole state is kept and not just the answer already given.
            EXPECT_EQ(VLM_GetPortInfo(g_productId, port), vlm::kStatusDone);
            EXPECT_EQ(port, 1);
        }
        // Both values flip, the level from 0 to 1 and the port from 1 to 0, so an answer from the
        // kept state would fail both checks.
        ASSERT_EQ(RunTool(L"certify 1 port A"), 0u);
        level = port = -1;
        EXPECT_EQ(VLM_GetMixerCertifyLevel(g_productId, level), vlm::kStatusDone);
        EXPECT_EQ(level, 1) << "another process's change, seen at once";
        EXPECT_EQ(VLM_GetPortInfo(g_productId, port), vlm::kStatusDone);
        EXPECT_EQ(port, 0);
    }
    ::DeleteFileW(paths[1].c_str());
    ::RemoveDirectoryW(deepFolder.c_str());
    ::RemoveDirectoryW(deepFolder.substr(0, deepFolder.rfind(L'\\')).c_str());
    ::RemoveDirectoryW((statePath_ + L".d").c_str());
    ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", statePath_.c_str());
}

TEST_F(devlib_Binding, ListsTextsAndWarnings) {
    // Number of sources for each send pair, indexed by the pair counted from 0.
    const int expectedCounts[vlm::kSendPairCount] = {9, 8, 8, 8, 9, 1};
    for (int pair = 0; pair < vlm::kSendPairCount; ++pair) {
        int count = -1;
        // ASSERT, because the loop and the check past the end both depend on this count.
        ASSERT_EQ(VLM_GetNumOfInputAudioIndex(g_productId, pair, count), vlm::kStatusDone);
        EXPECT_EQ(count, expectedCounts[pair]);
        for (int i = 0; i < count; ++i) {
            std::wstring text;
            EXPECT_EQ(VLM_GetUSBInputAudioText(g_productId, pair, i, vlm::kLanguageNeutral, text), vlm::kStatusDone);
            EXPECT_FALSE(text.empty());
        }
        std::wstring keep = L"keep";
        // The count itself is the first index past the end: pair 0 has 9 sources, so 0 to 8 give a
        // text and 9 must fail without touching keep.
        EXPECT_NE(VLM_GetUSBInputAudioText(g_productId, pair, count, vlm::kLanguageNeutral, keep), vlm::kStatusDone);
        EXPECT_EQ(keep, L"keep");
    }
    std::wstring text;
    // Both indexes count from 0, so this is the fourth source of the second pair.
    ASSERT_EQ(VLM_GetUSBInputAudioText(g_productId, 1, 3, vlm::kLanguageNeutral, text), vlm::kStatusDone);
    EXPECT_EQ(text, L"CH2 (Post Fader)");

    int levels = 0;
    ASSERT_EQ(VLM_GetNumOfBoostLevelIndex(g_productId, levels), vlm::kStatusDone);
    EXPECT_GE(levels, 2);
    for (int i = 0; i < levels; ++i) {
        EXPECT_EQ(VLM_GetBoostLevelText(g_productId, i, vlm::kLanguageNeutral, text), vlm::kStatusDone);
    }

    std::vector<std::wstring> warnings;
    // Variants 0 to 2 have texts of their own; 1 speaks of USB-A and 2 of USB-B, and 3 is already
    // out of range.
    for (int variant = 0; variant <= 2; ++variant) {
        std::wstring warning;
        EXPECT_EQ(VLM_GetWarningTextForSetUSBAudioInput(g_productId, vlm::kMainUnit, vlm::kStatusNeedsUsbSelector,
                                                        vlm::kLanguageNeutral, warning, variant),
                  vlm::kStatusDone);
        warnings.push_back(warning);
    }
    EXPECT_NE(warnings[0], warnings[1]);
    EXPECT_NE(warnings[1], warnings[2]);
    EXPECT_NE(warnings[1].find(L"USB-A"), std::wstring::npos);
    EXPECT_NE(warnings[2].find(L"USB-B"), std::wstring::npos);
    EXPECT_NE(VLM_GetWarningTextForSetUSBAudioInput(g_productId, vlm::kMainUnit, vlm::kStatusNeedsUsbSelector,
                                                    vlm::kLanguageNeutral, text, 3),
              vlm::kStatusDone);
}

TEST_F(devlib_Binding, SetsChoicesIntoTheMixer) {
    // Starts from the default state, which the checks below compare with.
    WriteState(qxsim::MixerState{});
    // Sources before channel 2's fader need its selector on USB; the rest do not.
    EXPECT_EQ(VLM_SetUSBInputAudio2(g_productId, 1, 0, nullptr, 0), vlm::kStatusNeedsUsbSelector);
    EXPECT_EQ(ReadState().send[1], qxsim::MixerState{}.send[1]) << "commit 0 must not change the mixer";
    // With kCommit the choice is stored although the status is not done: send[1] is 2 further
    // down. This status is a notice to the user and not a refusal.
    EXPECT_EQ(VLM_SetUSBInputAudio2(g_productId, 1, 2, L"S-1-5-21-1", vlm::kCommit), vlm::kStatusNeedsUsbSelector);
    // Pair 4 has 9 sources, so 8 is its last valid index.
    EXPECT_EQ(VLM_SetUSBInputAudio2(g_productId, 4, 8, nullptr, vlm::kCommit), vlm::kStatusDone);
    // Pair 0 has 9 sources too, so 9 is one too many, and send[0] must keep its default.
    EXPECT_EQ(VLM_SetUSBInputAudio2(g_productId, 0, 9, nullptr, vlm::kCommit), vlm::kStatusBadArgument);
    EXPECT_EQ(VLM_SetBoostLevelIndex2(g_productId, 3, nullptr, vlm::kCommit), vlm::kStatusDone);

    const qxsim::MixerState after = ReadState();
    EXPECT_EQ(after.send[1], 2);
    EXPECT_EQ(after.send[4], 8);
    EXPECT_EQ(after.send[0], qxsim::MixerState{}.send[0]);
    EXPECT_EQ(after.level, 3);
    // Choices are the mixer's: every user key reads the same.
    int index = -1;
    EXPECT_EQ(VLM_GetCurrentUSBInputAudioIndex2(g_productId, 1, index, nullptr), vlm::kStatusDone);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(VLM_GetCurrentUSBInputAudioIndex2(g_productId, 1, index, L"S-1-5-21-2"), vlm::kStatusDone);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(VLM_GetCurrentBoostLevelIndex2(g_productId, index, nullptr), vlm::kStatusDone);
    EXPECT_EQ(index, 3);
}

// Atomic, because the library's thread writes these while the test's thread reads them.
std::atomic<DWORD> g_rawThread{0};
std::atomic<int> g_rawCalls{0};
// A plain function registered without the relay, so it runs on whatever thread the library calls
// from. The thread id is stored before the count goes up: whoever sees a count above 0 also finds
// the id.
void VLM_CALL RawInputChanged(int, int, void*) {
    g_rawThread = ::GetCurrentThreadId();
    ++g_rawCalls;
}

// Another process changes the mixer: the library tells us from its own thread, and the relay
// hands it to this (the UI) thread.
TEST_F(devlib_Binding, NotificationsReachTheThreadOfTheRelay) {
    WriteState(qxsim::MixerState{});
    const DWORD uiThread = ::GetCurrentThreadId();
    // Needs no atomics, since the relay's handlers run on this thread while it pumps. It is
    // declared outside the relay's block so that it outlives the handlers that refer to it; -1
    // means not told yet.
    struct Seen {
        int pair = -1, index = -1, level = -1;
        DWORD inputThread = 0, levelThread = 0;
        int inputCalls = 0;
    } seen;
    {
        NotificationRelay relay;
        ASSERT_TRUE(relay.valid());
        ASSERT_EQ(relay.RegisterInputAudioChanged(g_productId,
                                                  [&](int pair, int index) {
                                                      seen.pair = pair;
                                                      seen.index = index;
                                                      seen.inputThread = ::GetCurrentThreadId();
                                                      ++seen.inputCalls;
                                                  }),
                  vlm::kStatusDone);
        ASSERT_EQ(relay.RegisterBoostLevelChanged(g_productId,
                                                  [&](int level) {
                                                      seen.level = level;
                                                      seen.levelThread = ::GetCurrentThreadId();
                                                  }),
                  vlm::kStatusDone);
        // Global, so it may still hold calls from an earlier run of this test in the same process.
        g_rawCalls = 0;
        ASSERT_EQ(VLM_RegisterInputAudioChangedCallback(g_productId, &RawInputChanged, nullptr), vlm::kStatusDone);

        // The tool counts pairs from 1 and the callback from 0: "send 2 6" arrives as pair 1,
        // index 6.
        ASSERT_EQ(RunTool(L"send 2 6 level 3"), 0u);
        // Waits for all three, because the relayed messages and the raw call arrive independently
        // of one another.
        EXPECT_TRUE(PumpUntil([&] { return seen.inputCalls > 0 && seen.level >= 0 && g_rawCalls > 0; }, 5000));
        EXPECT_EQ(seen.pair, 1);
        EXPECT_EQ(seen.index, 6);
        EXPECT_EQ(seen.level, 3);
        EXPECT_EQ(seen.inputThread, uiThread);
        EXPECT_EQ(seen.levelThread, uiThread);
        // No thread has the id 0, so this shows that the raw callback has run.
        EXPECT_NE(g_rawThread.load(), 0u);
        EXPECT_NE(g_rawThread.load(), uiThread) << "the library notifies from a thread of its own";

        // Our own change is not announced back.
        const int callsBefore = seen.inputCalls;
        EXPECT_EQ(VLM_SetUSBInputAudio2(g_productId, 2, 7, nullptr, vlm::kCommit), vlm::kStatusDone);
        // The condition never holds, so this pumps for the full time and gives an unwanted
        // notification its chance to arrive; the false it returns is expected.
        PumpUntil([] { return false; }, 400);
        EXPECT_EQ(seen.inputCalls, callsBefore);

        // What was already on its way when unregistering is dropped, also for a handler
        // registered right after.
        NotificationRelay::InputAudioThunk(3, 1, relay.window());
        // Nothing has been pumped since the thunk was called, so its message is still waiting when
        // the handler goes and the next one comes.
        EXPECT_EQ(relay.UnregisterInputAudioChanged(), vlm::kStatusDone);
        int lateCalls = 0;
        ASSERT_EQ(relay.RegisterInputAudioChanged(g_productId, [&](int, int) { ++lateCalls; }), vlm::kStatusDone);
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(lateCalls, 0);

        // After unregistering, nothing arrives.
        EXPECT_EQ(relay.UnregisterInputAudioChanged(), vlm::kStatusDone);
        EXPECT_EQ(VLM_UnregisterInputAudioChangedCallback(g_productId, &RawInputChanged), vlm::kStatusDone);
        // Taken after unregistering and before the tool runs, so later raw calls would show as a
        // difference.
        const int rawBefore = g_rawCalls;
        ASSERT_EQ(RunTool(L"send 2 5 send 4 4"), 0u);
        PumpUntil([] { return false; }, 600);
        EXPECT_EQ(seen.inputCalls, callsBefore);
        EXPECT_EQ(lateCalls, 0);
        EXPECT_EQ(g_rawCalls, rawBefore);

        // The level notification is still registered and still works.
        ASSERT_EQ(RunTool(L"level 0"), 0u);
        EXPECT_TRUE(PumpUntil([&] { return seen.level == 0; }, 5000));
    }
    // The relay's destruction unregistered the rest: the library no longer knows the thunk.
    EXPECT_EQ(VLM_UnregisterBoostLevelChangedCallback(g_productId, &NotificationRelay::BoostLevelThunk),
              vlm::kStatusBadArgument);
}

}  // namespace
