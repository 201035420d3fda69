// qx7000-sim.exe as a user or a test script runs it: the file it writes, its refusals, and
// the device-change broadcast of plug and unplug.
#include "sim/mixer/core/mixer_state.hpp"
#include "sim/mixer/win/state_file.hpp"

#include <windows.h>
#include <dbt.h>
#include "tests/support/run_program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// qx7000-sim.exe beside this program, run as another process would.
DWORD RunTool(const std::wstring& arguments) {
    return testsupport::RunProgram(testsupport::ProgramDirectory() + L"qx7000-sim.exe", arguments);
}

class sim_Tool : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"sim-tool-" + std::to_wstring(::GetCurrentProcessId()) + L"\\state.txt";
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", path_.c_str());  // inherited by the tool
    }
    void TearDown() override {
        ::DeleteFileW(path_.c_str());
        ::RemoveDirectoryW(path_.substr(0, path_.find_last_of(L'\\')).c_str());
    }
    bool Read(qxsim::MixerState& state) {
        std::string text;
        if (!qxsim::ReadStateFile(text)) return false;
        const qxsim::ParseResult parsed = qxsim::ParseState(text);
        EXPECT_TRUE(parsed.problems.empty());
        state = parsed.state;
        return true;
    }
    std::wstring path_;
};

TEST_F(sim_Tool, WritesTheStateFile) {
    qxsim::MixerState state;
    EXPECT_EQ(RunTool(L"show"), 0u);
    EXPECT_FALSE(Read(state)) << "looking creates no file";

    ASSERT_EQ(RunTool(L"port B certify 0 send 1 8 selector 3 7 level 2 firmware 0x0F07"), 0u);
    ASSERT_TRUE(Read(state));
    qxsim::MixerState expected;
    expected.port = qxsim::kPortB;
    expected.certifyLevel = 0;
    expected.send[0] = 8;
    expected.selector[2] = 7;
    expected.level = 2;
    expected.firmware = 0x0F07;
    EXPECT_EQ(state, expected);

    // Refusals change nothing and answer 1.
    for (const wchar_t* bad : {L"send 1 9", L"selector 5 6", L"port C", L"frobnicate", L"level"}) {
        EXPECT_EQ(RunTool(bad), 1u) << bad;
        ASSERT_TRUE(Read(state));
        EXPECT_EQ(state, expected) << bad;
    }
}

// A user's edit with a bad line: the tool keeps the good lines and rewrites the bad one.
TEST_F(sim_Tool, KeepsGoodLinesOfAHandEditedFile) {
    ASSERT_TRUE(qxsim::WriteStateFile("port=B\nselector1=999\nsend3=5\n"));
    ASSERT_EQ(RunTool(L"selector 2 4"), 0u);
    qxsim::MixerState state;
    ASSERT_TRUE(Read(state));
    EXPECT_EQ(state.port, qxsim::kPortB);
    EXPECT_EQ(state.send[2], 5);
    EXPECT_EQ(state.selector[0], qxsim::MixerState{}.selector[0]);
    EXPECT_EQ(state.selector[1], 4);
}

// The 32-bit tool on a file saved with a byte-order mark and numbers beyond 32 bits: the mark
// is no part of the first key, and the numbers are refused, not wrapped around into range.
TEST_F(sim_Tool, ByteOrderMarkAndHugeNumbers) {
    ASSERT_TRUE(qxsim::WriteStateFile("\xEF\xBB\xBFport=B\nfirmware=4294967296\nselector3=0xFFFFFFFF06\n"));
    ASSERT_EQ(RunTool(L"selector 2 4"), 0u);
    qxsim::MixerState state;
    ASSERT_TRUE(Read(state));
    const qxsim::MixerState defaults;
    EXPECT_EQ(state.port, qxsim::kPortB);
    EXPECT_EQ(state.firmware, defaults.firmware);
    EXPECT_EQ(state.selector[2], defaults.selector[2]);
    EXPECT_EQ(state.selector[1], 4);
}

UINT g_deviceChanges = 0;
WPARAM g_lastEvent = 0;

LRESULT CALLBACK Listener(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE) {
        ++g_deviceChanges;
        g_lastEvent = wParam;
        return TRUE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(sim_Tool, PlugAndUnplugReachTopLevelWindows) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Listener;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SimToolListener";
    ::RegisterClassW(&wc);
    // A plain top-level window, hidden: broadcasts reach it as they reach the utility's dialog.
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"listener", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    if (!window && ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "no display";
    ASSERT_NE(window, nullptr);

    g_deviceChanges = 0;
    ASSERT_EQ(RunTool(L"unplug"), 0u);
    EXPECT_EQ(g_deviceChanges, 1u);
    EXPECT_EQ(g_lastEvent, static_cast<WPARAM>(DBT_DEVNODES_CHANGED));
    qxsim::MixerState state;
    ASSERT_TRUE(Read(state));
    EXPECT_FALSE(state.connected);

    ASSERT_EQ(RunTool(L"port B"), 0u);
    EXPECT_EQ(g_deviceChanges, 1u) << "only plug and unplug announce a device change";
    ASSERT_EQ(RunTool(L"plug"), 0u);
    EXPECT_EQ(g_deviceChanges, 2u);
    ASSERT_TRUE(Read(state));
    EXPECT_TRUE(state.connected);
    ::DestroyWindow(window);
}

}  // namespace
