// What the pages prepare in the frame's idle time: a page reached before its preparation has run
// (none of it, or part of it; or, MIXER OUTPUT, before its initialisation, which follows the first
// paint) paints exactly as one reached after all of it, and so does a list; a dialog closed while
// its preparation is under way leaves no objects behind.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/services/registry.hpp"
#include "mixer_config/drawing/prepared.hpp"
#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/object_counts.hpp"
#include "tests/support/dialog_pages.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testsupport::Once;

// The dialog with its timers stopped after the start, so that no pulse step tells two runs apart.
class StillDlg : public CMixerConfigDlg {
public:
    BOOL OnInitDialog() override {
        const BOOL result = CMixerConfigDlg::OnInitDialog();
        ::KillTimer(m_hWnd, TIMER_TICK);
        ::KillTimer(m_hWnd, TIMER_BLINK);
        return result;
    }
};

void StartOnFirstTab() {
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", 0);
    RegistryWriteDword(key.get(), L"AsioConfigLaunch", 0);
}

// The frame as PaintFrame draws it into a 32-bit memory bitmap.
std::vector<std::uint32_t> Picture(CMixerConfigDlg& d, int width = layout::kClientWidth,
                                   int height = layout::kClientHeight) {
    std::uint32_t* bits = nullptr;
    win32::GdiBitmap bitmap = CreateDibSection32(width, height, &bits);
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    {
        win32::SelectGuard select(dc.get(), bitmap.get());
        d.PaintFrame(dc.get());
    }
    ::GdiFlush();
    return std::vector<std::uint32_t>(bits, bits + width * height);
}

std::vector<std::uint32_t> ListPicture(CMixerConfigDlg& d) {
    CPopMenu* list = testsupport::OutputState(d).pullDown.get();
    if (!list) return {};
    RECT window{};
    ::GetWindowRect(list->GetSafeHwnd(), &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    std::uint32_t* bits = nullptr;
    win32::GdiBitmap bitmap = CreateDibSection32(width, height, &bits);
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    {
        win32::SelectGuard select(dc.get(), bitmap.get());
        list->Paint(dc.get(), false);
    }
    ::GdiFlush();
    return std::vector<std::uint32_t>(bits, bits + width * height);
}

void Press(CMixerConfigDlg& d, int x, int y) {
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
void PressTab(CMixerConfigDlg& d, int slot) { Press(d, layout::TabBodyX(slot) + 45, 70); }

struct Seen {
    std::vector<std::vector<std::uint32_t>> pages;  // slots 1, 2, 3, 0 in turn
    std::vector<std::uint32_t> list;
    bool preparedAtFirstPress = false;
    bool startPendingAtFirstPress = false;  // the pages after the first not initialised yet
};

// Presses every tab in turn and opens the first list, painting each; `steps` idle steps allowed
// before (-1: all of them, waited for).
Seen VisitEverything(int steps) {
    StartOnFirstTab();
    StillDlg dialog;
    FrameAccess::IdleStepsAllowed(dialog) = steps;
    Seen seen;
    auto visit = [&](CMixerConfigDlg& d) {
        seen.preparedAtFirstPress = d.PreparedAhead();
        seen.startPendingAtFirstPress = FrameAccess::StartPending(d);
        for (int slot : {1, 2, 3, 0}) {
            PressTab(d, slot);
            seen.pages.push_back(Picture(d));
        }
        PressTab(d, 1);
        Press(d, 450, 282 + 10);  // the first send list
        seen.list = ListPicture(d);
        Press(d, 450, 282 + 10);
    };
    std::vector<testsupport::ModalStep<CMixerConfigDlg>> script;
    if (steps < 0) script.push_back({[](CMixerConfigDlg& d) { return d.PreparedAhead(); }, 100});
    script.push_back(Once<CMixerConfigDlg>(visit));
    const auto failed = testsupport::RunModalScript<CMixerConfigDlg>(dialog, script, 50);
    EXPECT_TRUE(failed.empty()) << "the preparation did not end";
    return seen;
}

class PreparationTest : public testsupport::GdiplusSuite {};

TEST_F(PreparationTest, APressBeforeThePreparationPaintsThePagesAndTheListExactly) {
    const Seen prepared = VisitEverything(-1);
    ASSERT_TRUE(prepared.preparedAtFirstPress);
    ASSERT_FALSE(prepared.startPendingAtFirstPress);
    ASSERT_EQ(prepared.pages.size(), 4u);
    ASSERT_FALSE(prepared.list.empty());
    for (int steps : {0, 9}) {
        const Seen early = VisitEverything(steps);
        EXPECT_FALSE(early.preparedAtFirstPress) << steps << " steps";
        // Without idle time the pages are reached before their initialisation too.
        if (steps == 0) {
            EXPECT_TRUE(early.startPendingAtFirstPress);
        }
        ASSERT_EQ(early.pages.size(), 4u);
        for (std::size_t i = 0; i < early.pages.size(); ++i)
            EXPECT_TRUE(early.pages[i] == prepared.pages[i]) << "page " << i << " after " << steps << " idle steps";
        EXPECT_TRUE(early.list == prepared.list) << "list after " << steps << " idle steps";
    }
}

TEST_F(PreparationTest, ClosingWhileThePreparationRunsLeavesNothingBehind) {
    auto runCutShort = [](int steps) {
        StartOnFirstTab();
        StillDlg dialog;
        FrameAccess::IdleStepsAllowed(dialog) = steps;
        std::vector<testsupport::ModalStep<CMixerConfigDlg>> script;
        if (steps < 0) script.push_back({[](CMixerConfigDlg& d) { return d.PreparedAhead(); }, 100});
        script.push_back(Once<CMixerConfigDlg>([steps](CMixerConfigDlg& d) { EXPECT_EQ(d.PreparedAhead(), steps < 0); }));
        testsupport::RunModalScript<CMixerConfigDlg>(dialog, script, 20);
    };
    // What lives as long as the process first: the caches of a dialog run to the end of its
    // preparation, and of one cut short.
    runCutShort(-1);
    runCutShort(3);
    const testsupport::ObjectCounts warm = testsupport::CountOwnObjects();
    ASSERT_GT(warm.gdi, 0);
    for (int steps : {0, 5, 12, 20, 3}) runCutShort(steps);
    const testsupport::ObjectCounts after = testsupport::CountOwnObjects();
    EXPECT_EQ(after.gdi, warm.gdi);
    EXPECT_EQ(after.windows, warm.windows);
    EXPECT_EQ(after.handles, warm.handles);
}

}  // namespace
