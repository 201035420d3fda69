// Frame rules of CMixerConfigDlg with its own timers stopped: the test sends the ticks itself
// and counts the repaints, against a simulated mixer state file of its own.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/app/registry.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include "tests/support/scripted_modal.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The dialog as it runs, with the two timers stopped after the start and every WM_PAINT counted.
class ProbeDlg : public CMixerConfigDlg {
public:
    BOOL OnInitDialog() override {
        const BOOL result = CMixerConfigDlg::OnInitDialog();
        ::KillTimer(m_hWnd, TIMER_TICK);
        ::KillTimer(m_hWnd, TIMER_BLINK);
        certifyAfterStart = lastCertifyLevel;
        // No selector answers: only the frame's own rules repaint.
        device.devicePaths.clear();
        return result;
    }
    // Sends one tick; answers how many paints it caused.
    int Tick(UINT_PTR timer = TIMER_TICK) {
        const int before = paints;
        ::SendMessageW(m_hWnd, WM_TIMER, timer, 0);
        return paints - before;
    }
    int paints = 0;
    int certifyAfterStart = 99;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return CMixerConfigDlg::WindowProc(message, wParam, lParam);
    }
};

using testsupport::Once;
using testsupport::RunModalScript;

class FrameRulesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { gdiplus = new GdiplusRuntime(); }
    static void TearDownTestSuite() {
        delete gdiplus;
        gdiplus = nullptr;
    }
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        wchar_t folder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, folder);
        statePath = std::wstring(folder) + L"qx7000-frame-rules-state.txt";
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", statePath.c_str());
        WriteState("connected=1\ncertify=1\n");
    }
    void TearDown() override {
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", nullptr);
        ::DeleteFileW(statePath.c_str());
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    }
    void WriteState(const char* text) const {
        FILE* file = _wfopen(statePath.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
    }
    std::wstring statePath;
    static GdiplusRuntime* gdiplus;
};
GdiplusRuntime* FrameRulesTest::gdiplus = nullptr;

}  // namespace

// The certify level the pages last took over starts unknown: the first connected tick on a
// mixer page takes the level over and repaints; an unchanged level repaints nothing.
TEST_F(FrameRulesTest, FirstConnectedTickTakesTheCertifyLevelOverAndRepaints) {
    ProbeDlg dialog;
    std::vector<int> paints;
    std::vector<int> taken;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       ASSERT_TRUE(d.device.connected);
                       ASSERT_EQ(d.currentSlot, 0);
                       for (const char* state : {"connected=1\ncertify=1\n", "connected=1\ncertify=1\n",
                                                 "connected=1\ncertify=0\n", "connected=1\ncertify=0\n"}) {
                           WriteState(state);
                           paints.push_back(d.Tick());
                           taken.push_back(d.lastCertifyLevel);
                       }
                   })});
    EXPECT_EQ(dialog.certifyAfterStart, -2);
    EXPECT_EQ(paints, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(taken, (std::vector<int>{1, 1, 0, 0}));
}
