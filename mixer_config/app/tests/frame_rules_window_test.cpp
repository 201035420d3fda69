// Frame rules of CMixerConfigDlg with its own timers stopped: the test sends the ticks itself
// and counts the repaints, against a simulated mixer state file of its own.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "tests/support/dialog_pages.hpp"
#include "mixer_config/services/registry.hpp"

#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/icon_size.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The dialog as it runs, with the two timers stopped after the start and every WM_PAINT counted.
class ProbeDlg : public CMixerConfigDlg {
public:
    explicit ProbeDlg(bool stopTimers = true) : stopTimers_(stopTimers) {}
    BOOL OnInitDialog() override {
        const BOOL result = CMixerConfigDlg::OnInitDialog();
        registeredAtStart = FrameAccess::Device(*this).IsRegisteredForArrival();
        startedAt = ::GetTickCount();
        if (!stopTimers_) return result;
        ::KillTimer(m_hWnd, TIMER_TICK);
        ::KillTimer(m_hWnd, TIMER_BLINK);
        certifyAfterStart = FrameAccess::LastCertifyLevel(*this);
        // No selector answers: only the frame's own rules repaint.
        FrameAccess::Device(*this).devicePaths.clear();
        return result;
    }
    // Sends one tick; answers how many paints it caused.
    int Tick(UINT_PTR timer = TIMER_TICK) {
        const int before = paints;
        ::SendMessageW(m_hWnd, WM_TIMER, timer, 0);
        return paints - before;
    }
    // Answers what the dialog answered.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    // The colour of the window's own pixel at client (x, y), as drawn to the screen.
    COLORREF ScreenPixel(int x, int y) {
        HDC dc = ::GetDC(m_hWnd);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::ReleaseDC(m_hWnd, dc);
        return colour;
    }
    int paints = 0;
    int iconErases = 0;
    int ticks = 0, blinks = 0;
    DWORD startedAt = 0;
    bool registeredAtStart = false;
    int certifyAfterStart = 99;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        if (message == WM_ICONERASEBKGND) ++iconErases;
        if (message == WM_TIMER && wParam == TIMER_TICK) ++ticks;
        if (message == WM_TIMER && wParam == TIMER_BLINK) ++blinks;
        return CMixerConfigDlg::WindowProc(message, wParam, lParam);
    }

private:
    bool stopTimers_;
};

// A real pull-down list of the first send pair, recorded as open the way a press opens it.
HWND OpenStandInList(CMixerConfigDlg& d) {
    testsupport::OutputState(d).pullDown = std::make_unique<CPopMenu>(testsupport::OutputPage(d), 0, 0, 0, 0);
    testsupport::OutputState(d).pullDownOpen = true;
    return testsupport::OutputState(d).pullDown->GetSafeHwnd();
}

// A 24 x 24 (or larger) bitmap of one colour, compatible with the window.
win32::GdiBitmap SolidBitmap(HWND window, int width, int height, COLORREF colour) {
    HDC dc = ::GetDC(window);
    win32::GdiBitmap bitmap(::CreateCompatibleBitmap(dc, width, height));
    {
        win32::MemoryDc mem(::CreateCompatibleDC(dc));
        win32::SelectGuard select(mem.get(), bitmap.get());
        win32::GdiBrush brush(::CreateSolidBrush(colour));
        RECT all{0, 0, width, height};
        ::FillRect(mem.get(), &all, brush.get());
    }
    ::ReleaseDC(window, dc);
    return bitmap;
}

// Every distinct colour of a label as it is drawn into its own box.
std::vector<COLORREF> LabelColours(const LabelSlot& label) {
    std::vector<COLORREF> colours;
    HDC screen = ::GetDC(nullptr);
    win32::MemoryDc mem(::CreateCompatibleDC(screen));
    win32::GdiBitmap bitmap(::CreateCompatibleBitmap(screen, label.width(), label.height()));
    ::ReleaseDC(nullptr, screen);
    win32::SelectGuard select(mem.get(), bitmap.get());
    DrawLabel(mem.get(), label, 0, 0, label.width(), label.height());
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x) {
            const COLORREF c = ::GetPixel(mem.get(), x, y);
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    return colours;
}

void Press(ProbeDlg& d, UINT message, int x, int y) {
    d.Send(message, MK_LBUTTON, MAKELPARAM(x, y));
    d.Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

using testsupport::Once;
using testsupport::RunModalScript;

class FrameRulesTest : public testsupport::GdiplusSuite {
protected:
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
};

}  // namespace

// The certify level the pages last took over starts unknown: the first connected tick on a
// mixer page takes the level over and repaints; an unchanged level repaints nothing.
TEST_F(FrameRulesTest, FirstConnectedTickTakesTheCertifyLevelOverAndRepaints) {
    ProbeDlg dialog;
    std::vector<int> paints;
    std::vector<int> taken;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       ASSERT_TRUE(FrameAccess::Device(d).connected);
                       ASSERT_EQ(FrameAccess::CurrentSlot(d), 0);
                       for (const char* state : {"connected=1\ncertify=1\n", "connected=1\ncertify=1\n",
                                                 "connected=1\ncertify=0\n", "connected=1\ncertify=0\n"}) {
                           WriteState(state);
                           paints.push_back(d.Tick());
                           taken.push_back(FrameAccess::LastCertifyLevel(d));
                       }
                   })});
    EXPECT_EQ(dialog.certifyAfterStart, -2);
    EXPECT_EQ(paints, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(taken, (std::vector<int>{1, 1, 0, 0}));
}

constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

// The one-second caution blink: it toggles only while not connected and no warning is shown,
// and copies the saved background (with the mark when on) straight to the window, unpainted.
TEST_F(FrameRulesTest, CautionBlinkTogglesUnderItsGuardsAndDrawsStraightToTheWindow) {
    WriteState("connected=0\n");
    ProbeDlg dialog;
    struct Seen {
        bool cautionOn;
        int paints;
        COLORREF centre;
    };
    std::vector<Seen> seen;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       ASSERT_FALSE(FrameAccess::Device(d).connected);
                       testsupport::InputState(d).saved.caution = SolidBitmap(d.GetSafeHwnd(), 24, 24, kGreen);
                       auto blink = [&] {
                           const int paints = d.Tick(CMixerConfigDlg::TIMER_BLINK);
                           seen.push_back({FrameAccess::CautionOn(d), paints, d.ScreenPixel(238 + 12, 169 + 14)});
                       };
                       blink();  // on
                       blink();  // off
                       FrameAccess::Device(d).connected = true;
                       blink();  // connected: stays off
                       FrameAccess::Device(d).connected = false;
                       testsupport::OutputState(d).warningRow = 2;
                       blink();  // a warning is shown: stays off
                       testsupport::OutputState(d).warningRow = 0;
                       blink();  // on again
                   })});
    ASSERT_EQ(seen.size(), 5u);
    const bool toggles[] = {true, false, false, false, true};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].cautionOn, toggles[i]) << "blink " << i;
        EXPECT_EQ(seen[i].paints, 0) << "no repaint, blink " << i;
    }
    EXPECT_NE(seen[0].centre, kGreen) << "on: the mark over the saved background, on the window";
    EXPECT_EQ(seen[1].centre, kGreen) << "off: the saved background is copied to the window";
}

// A mixer page's tick: the pulse advances and is copied straight to the window from its saved
// background; it stands still while a warning is shown.
TEST_F(FrameRulesTest, PulseAdvancesAndStandsStillWhileAWarningIsShown) {
    ProbeDlg dialog;
    std::vector<int> steps;
    COLORREF pulsed = 0;
    int paints = -1;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       testsupport::InputState(d).saved.pulse = SolidBitmap(d.GetSafeHwnd(), 160, 164, kBlue);
                       paints = d.Tick();  // the certify level taken over: one repaint
                       steps.push_back(FrameAccess::Pulse(d).step);
                       paints = d.Tick();
                       steps.push_back(FrameAccess::Pulse(d).step);
                       pulsed = d.ScreenPixel(383 + 80, 92 + 82);
                       testsupport::OutputState(d).warningRow = 1;
                       d.Tick();
                       d.Tick();
                       steps.push_back(FrameAccess::Pulse(d).step);
                       testsupport::OutputState(d).warningRow = 0;
                       d.Tick();
                       steps.push_back(FrameAccess::Pulse(d).step);
                   })});
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(paints, 0) << "the pulse is no repaint";
    EXPECT_EQ(pulsed, kBlue) << "the saved background, copied to the window";
}

// A press that switches tabs (also a double click) clears the highlight and the warning and
// closes the open list; a press on the tab shown changes nothing.
TEST_F(FrameRulesTest, TabPressResetsHighlightWarningAndList) {
    ProbeDlg dialog;
    struct After {
        int slot, highlight, warning;
        bool listOpen, listWindow;
    };
    std::vector<After> after;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       auto press = [&](UINT message, int x) {
                           testsupport::OutputState(d).highlightFrame = 5;
                           testsupport::OutputState(d).warningRow = 2;
                           HWND list = OpenStandInList(d);
                           Press(d, message, x, 70);
                           after.push_back({FrameAccess::CurrentSlot(d), testsupport::OutputState(d).highlightFrame, testsupport::OutputState(d).warningRow, testsupport::OutputState(d).pullDownOpen,
                                            ::IsWindow(list) != FALSE});
                           testsupport::OutputPage(d).CloseList();
                       };
                       press(WM_LBUTTONDOWN, 140);    // slot 1
                       press(WM_LBUTTONDOWN, 200);    // slot 1 again: the tab shown
                       press(WM_LBUTTONDBLCLK, 300);  // a double click on slot 2 is a press
                       press(WM_LBUTTONDOWN, 500);    // beyond the strip
                   })});
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].slot, 1);
    EXPECT_EQ(after[0].highlight, -1);
    EXPECT_EQ(after[0].warning, 0);
    EXPECT_FALSE(after[0].listOpen);
    EXPECT_FALSE(after[0].listWindow) << "the list window is gone";
    EXPECT_EQ(after[1].slot, 1);
    EXPECT_EQ(after[1].highlight, 5) << "the tab shown: the frame changes nothing";
    EXPECT_EQ(after[1].warning, 0) << "the press reaches MIXER OUTPUT, where it only dismisses the warning";
    EXPECT_TRUE(after[1].listOpen);
    EXPECT_EQ(after[2].slot, 2) << "double click";
    EXPECT_EQ(after[2].highlight, -1);
    EXPECT_FALSE(after[2].listOpen);
    EXPECT_EQ(after[3].slot, 2);
    EXPECT_TRUE(after[3].listOpen);
}

// The list closes on a non-client press and on any activation change of the application; the
// caption stays active while a list is open.
TEST_F(FrameRulesTest, ListClosesOnNonClientPressAndActivationCaptionStaysActive) {
    ProbeDlg dialog;
    bool closedByNcPress = false, closedByDeactivation = false, closedByActivation = false;
    LRESULT refused = -1, allowed = -1, activeKept = -1;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       Press(d, WM_LBUTTONDOWN, 140, 70);  // MIXER OUTPUT, whose list it is
                       HWND list = OpenStandInList(d);
                       refused = d.Send(WM_NCACTIVATE, FALSE);
                       activeKept = d.Send(WM_NCACTIVATE, TRUE);
                       d.Send(WM_NCLBUTTONDOWN, HTNOWHERE, 0);
                       closedByNcPress = !testsupport::OutputState(d).pullDownOpen && !::IsWindow(list);
                       allowed = d.Send(WM_NCACTIVATE, FALSE);
                       list = OpenStandInList(d);
                       d.Send(WM_ACTIVATEAPP, FALSE, 0);
                       closedByDeactivation = !testsupport::OutputState(d).pullDownOpen && !::IsWindow(list);
                       list = OpenStandInList(d);
                       d.Send(WM_ACTIVATEAPP, TRUE, 0);
                       closedByActivation = !testsupport::OutputState(d).pullDownOpen && !::IsWindow(list);
                   })});
    EXPECT_EQ(refused, FALSE) << "inactive caption refused while the list is open";
    EXPECT_NE(activeKept, FALSE);
    EXPECT_TRUE(closedByNcPress);
    EXPECT_NE(allowed, FALSE) << "no list: the caption may go inactive";
    EXPECT_TRUE(closedByDeactivation);
    EXPECT_TRUE(closedByActivation);
}

// The drag icon is the window's icon; painting while minimized erases the icon's background
// through WM_ICONERASEBKGND instead of drawing the frame.
TEST_F(FrameRulesTest, MinimizedWindowShowsTheIcon) {
    ProbeDlg dialog;
    LRESULT dragIcon = 0, bigIcon = 0, smallIcon = 0;
    int erases = -1, erasesNormal = -1;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       dragIcon = d.Send(WM_QUERYDRAGICON);
                       bigIcon = d.Send(WM_GETICON, ICON_BIG);
                       smallIcon = d.Send(WM_GETICON, ICON_SMALL);
                       int before = d.iconErases;
                       d.Send(WM_PAINT);
                       erasesNormal = d.iconErases - before;
                       ::ShowWindow(d.GetSafeHwnd(), SW_MINIMIZE);
                       before = d.iconErases;
                       d.Send(WM_PAINT);
                       erases = d.iconErases - before;
                       ::ShowWindow(d.GetSafeHwnd(), SW_RESTORE);
                   })});
    EXPECT_NE(dragIcon, 0);
    EXPECT_EQ(dragIcon, bigIcon);
    // Icon 128 twice: the big one at the large icon's size, the small one drawn at its own.
    EXPECT_EQ(testsupport::IconWidth(reinterpret_cast<HICON>(bigIcon)), ::GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(testsupport::IconWidth(reinterpret_cast<HICON>(smallIcon)), ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(erasesNormal, 0);
    EXPECT_EQ(erases, 1);
}

// The connection captions: 82 x 14 on D0D0D0, "Connected" in blue, "Not Connected" in red.
TEST_F(FrameRulesTest, ConnectionCaptions) {
    ProbeDlg dialog;
    std::vector<COLORREF> connected, notConnected;
    int sizes[4] = {};
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       sizes[0] = FrameAccess::ConnectedLabel(d).width();
                       sizes[1] = FrameAccess::ConnectedLabel(d).height();
                       sizes[2] = FrameAccess::NotConnectedLabel(d).width();
                       sizes[3] = FrameAccess::NotConnectedLabel(d).height();
                       connected = LabelColours(FrameAccess::ConnectedLabel(d));
                       notConnected = LabelColours(FrameAccess::NotConnectedLabel(d));
                   })});
    EXPECT_EQ(sizes[0], 82);
    EXPECT_EQ(sizes[1], 14);
    EXPECT_EQ(sizes[2], 82);
    EXPECT_EQ(sizes[3], 14);
    auto has = [](const std::vector<COLORREF>& colours, COLORREF c) {
        return std::find(colours.begin(), colours.end(), c) != colours.end();
    };
    // The text is smoothed: its strongest pixels lean to its colour, none to the other one.
    auto leans = [](const std::vector<COLORREF>& colours, int channel) {
        return std::any_of(colours.begin(), colours.end(), [channel](COLORREF c) {
            const int rgb[] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            return rgb[channel] >= 0xD0 && rgb[(channel + 1) % 3] < 0x90 && rgb[(channel + 2) % 3] < 0x90;
        });
    };
    EXPECT_TRUE(has(connected, RGB(0xD0, 0xD0, 0xD0)));
    EXPECT_TRUE(leans(connected, 2)) << "blue text";
    EXPECT_FALSE(leans(connected, 0));
    EXPECT_TRUE(has(notConnected, RGB(0xD0, 0xD0, 0xD0)));
    EXPECT_TRUE(leans(notConnected, 0)) << "red text";
    EXPECT_FALSE(leans(notConnected, 2));
}

// The dialog's launch poll starts over at every start: the request is read on the second tick,
// then on every tenth.
TEST_F(FrameRulesTest, LaunchRequestIsReadOnTheSecondTickAfterTheStart) {
    ProbeDlg dialog;
    std::vector<int> slots;
    RunModalScript(dialog, {Once<ProbeDlg>([&](ProbeDlg& d) {
                       const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
                       RegistryWriteDword(key.get(), L"AsioConfigLaunch", 1);
                       for (int tick = 0; tick < 2; ++tick) {
                           d.Tick();
                           slots.push_back(FrameAccess::CurrentSlot(d));
                       }
                       Press(d, WM_LBUTTONDOWN, 60, 70);  // the user takes slot 0
                       for (int tick = 0; tick < 10; ++tick) {
                           d.Tick();
                           slots.push_back(FrameAccess::CurrentSlot(d));
                       }
                   })});
    EXPECT_EQ(slots, (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "after the user's choice, later reads keep the page";
    EXPECT_TRUE(FrameAccess::Launch(dialog).launchSeen);
}

// The two timers: the tick every 100 ms and the blink every second, running from the start
// until the window closes; the device notification registration lives as long as the window.
TEST_F(FrameRulesTest, TimersRunAtTheirPeriodsAndCloseWithdrawsTheNotifications) {
    ProbeDlg dialog(false);
    DWORD elapsed = 0;
    int ticks = 0, blinks = 0;
    const auto failed = RunModalScript(
        dialog, {{[&](ProbeDlg& d) {
                      elapsed = ::GetTickCount() - d.startedAt;
                      ticks = d.ticks;
                      blinks = d.blinks;
                      return elapsed >= 2500;
                  },
                  60}});
    EXPECT_TRUE(failed.empty());
    ASSERT_GE(elapsed, 2500u);
    // Wide enough for a loaded machine, narrow enough to catch a period ten times off.
    const double ticksPerSecond = ticks * 1000.0 / elapsed;
    const double blinksPerSecond = blinks * 1000.0 / elapsed;
    EXPECT_GT(ticksPerSecond, 4.0) << ticks << " ticks in " << elapsed << " ms";
    EXPECT_LT(ticksPerSecond, 11.5);
    EXPECT_GT(blinksPerSecond, 0.35) << blinks << " blinks in " << elapsed << " ms";
    EXPECT_LT(blinksPerSecond, 1.5);
    EXPECT_TRUE(dialog.registeredAtStart);
    EXPECT_FALSE(FrameAccess::Device(dialog).IsRegisteredForArrival()) << "withdrawn at close";
}
