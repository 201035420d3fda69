// The settings dialog at the display scales users run: every text inside its control, in the
// control's own font; and a change of DPI, sent by hand as Windows sends it, lays the dialog out
// as a start at that DPI does (the prefix has one DPI, so a start at another is asked of the
// dialog itself).
#include "masterout_config/app/masterout_dlg.hpp"
#include "masterout_config/app/tests/standin_state.hpp"
#include "masterout_config/core/dialog_scale.hpp"
#include "resource_ids.h"
#include "tests/support/icon_size.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/wait_until.hpp"

#include <objbase.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using testsupport::ClassNameOf;
using testsupport::WindowTextOf;

int FontHeight(HWND window) {
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    return font && ::GetObjectW(font, sizeof description, &description) ? description.lfHeight : 0;
}

RECT ClientRectIn(HWND parent, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// One line per control and one for the window: what a layout decides.
std::string Layout(CMMPASIOConfigDlg& dialog) {
    const HWND window = dialog.GetSafeHwnd();
    std::ostringstream out;
    RECT frame{}, client{};
    ::GetWindowRect(window, &frame);
    ::GetClientRect(window, &client);
    const POINT connector = dialog.ConnectorOrigin();
    out << "dpi " << dialog.Dpi() << " window " << frame.right - frame.left << "x" << frame.bottom - frame.top
        << " client " << client.right << "x" << client.bottom << " connectors " << connector.x << "," << connector.y
        << "," << dialog.LatencyConnectorTop() << "\n";
    out << "icon " << testsupport::IconWidth(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0)))
        << "\n";
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const RECT r = ClientRectIn(window, child);
        out << ::GetDlgCtrlID(child) << " " << r.left << "," << r.top << " " << r.right - r.left << "x"
            << r.bottom - r.top << " font " << FontHeight(child) << "\n";
    }
    return out.str();
}

// Room a control keeps beside its text: a push button's edges, a check or radio button's box.
int TextRoom(HWND control, int dpi) {
    if (ClassNameOf(control) != L"Button") return 0;
    const LONG type = ::GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return masterout::ScaleToDpi(6, dpi);
    return masterout::ScaleToDpi(16, dpi);
}

// Every text of a static or a button measured in the control's font (a text of several lines
// broken at words, as the static breaks it): the controls whose text does not fit.
std::vector<std::string> ClippedTexts(CMMPASIOConfigDlg& dialog) {
    const HWND window = dialog.GetSafeHwnd();
    std::vector<std::string> clipped;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring cls = ClassNameOf(child), text = WindowTextOf(child);
        if ((cls != L"Static" && cls != L"Button") || text.empty() || !::IsWindowVisible(child)) continue;
        if (cls == L"Static" && (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
        if (cls == L"Button" && (::GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
        RECT client{};
        ::GetClientRect(child, &client);
        const int room = client.right - TextRoom(child, dialog.Dpi());
        const bool lines = cls == L"Static" && (text.find(L'\n') != std::wstring::npos || text.size() > 40);
        RECT need{0, 0, room, 0};
        win32::WindowDc dc(child);
        win32::SelectGuard font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)));
        ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &need,
                    DT_CALCRECT | DT_NOPREFIX | (lines ? DT_WORDBREAK : DT_SINGLELINE));
        if (need.right > room || need.bottom > client.bottom) {
            std::ostringstream what;
            what << "control " << ::GetDlgCtrlID(child) << " \"" << std::string(text.begin(), text.end()) << "\" needs "
                 << need.right << "x" << need.bottom << ", has " << room << "x" << client.bottom;
            clipped.push_back(what.str());
        }
    }
    return clipped;
}

class MasterOutDpi : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        win32::InitStandardControls();
        ::DeleteFileW(testsupport::DeviceFilePath().c_str());
        state_.Write("");
    }
    void TearDown() override { ::CoUninitialize(); }

    template <class F>
    void Run(int startDpi, F script) {
        CMMPASIOConfigDlg dialog;
        dialog.SetStartupSettings(4, true, 3);
        dialog.SetStartDpi(startDpi);
        testsupport::RunModalScript<CMMPASIOConfigDlg>(dialog, {testsupport::Once<CMMPASIOConfigDlg>(script)});
    }
    testsupport::StandinState state_{L"dpi"};
};

TEST_F(MasterOutDpi, EveryTextFitsItsControlAtEveryScale) {
    for (const int dpi : {96, 120, 144, 192}) {
        std::vector<std::string> clipped = {"not run"};
        int laidOutAt = 0;
        Run(dpi, [&](CMMPASIOConfigDlg& d) {
            laidOutAt = d.Dpi();
            clipped = ClippedTexts(d);
        });
        EXPECT_EQ(laidOutAt, dpi);
        EXPECT_EQ(clipped, std::vector<std::string>{}) << "at " << dpi << " DPI";
    }
}

// WM_DPICHANGED as Windows sends it: the new DPI in both halves of wParam, the suggested window
// rectangle in lParam.
void SendDpiChange(HWND window, int dpi) {
    RECT suggested{};
    ::GetWindowRect(window, &suggested);
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST_F(MasterOutDpi, AChangeOfDpiLaysOutAsAStartAtThatDpi) {
    std::string atStart, at144, backAt96, startAt144;
    Run(0, [&](CMMPASIOConfigDlg& d) {
        atStart = Layout(d);
        SendDpiChange(d.GetSafeHwnd(), 144);
        at144 = Layout(d);
        SendDpiChange(d.GetSafeHwnd(), 96);
        backAt96 = Layout(d);
    });
    Run(144, [&](CMMPASIOConfigDlg& d) { startAt144 = Layout(d); });
    ASSERT_EQ(atStart.rfind("dpi 96 ", 0), 0u) << "the prefix runs at 96 DPI:\n" << atStart;
    EXPECT_NE(at144, atStart);
    EXPECT_EQ(at144, startAt144);
    // Back at 96 the layout is the dialog manager's own, to the pixel.
    EXPECT_EQ(backAt96, atStart);
}

}  // namespace
