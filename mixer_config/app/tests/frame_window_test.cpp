// The dialog frame as a real window under wine, driven by real messages: tab presses, keys,
// the launch request, placement and what closing leaves in the registry.
#include "mixer_config/services/core/startup.hpp"
#include "mixer_config/services/language.hpp"
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/services/registry.hpp"

#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using testsupport::Once;
using testsupport::RunModalScript;
using Step = testsupport::ModalStep<CMixerConfigDlg>;

// SendMessageW returns only after the dialog has handled both messages, so a step can read the
// result of a press on its next statement. The coordinates are client pixels, so moving the window
// does not change which tab a press hits.
void Press(CMixerConfigDlg& d, int x, int y) {
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The post returns before the key is handled, so its effect has to be checked in a later script
// step, not in the one that sends it.
void Key(CMixerConfigDlg& d, WPARAM key) {
    // Through the message queue, so the modal loop's pre-translation sees it.
    ::PostMessageW(d.GetSafeHwnd(), WM_KEYDOWN, key, 0);
}

// Deletes the settings key before and after each test, so that a tab or position saved by one test
// cannot decide how the dialog of the next one starts.
class FrameWindowTest : public testsupport::GdiplusSuite {
protected:
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath); }

    static std::uint32_t Saved(const wchar_t* name) {
        win32::RegKey key = RegistryOpen(HKEY_CURRENT_USER, kSettingsKeyPath);
        return RegistryReadDword(key.get(), name);
    }
    // Runs both before a dialog exists, to set up its start, and while one is running, to play
    // another process asking for the ASIO page.
    static void Save(const wchar_t* name, std::uint32_t value) {
        const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
        RegistryWriteDword(key.get(), name, value);
    }
};

}  // namespace

TEST_F(FrameWindowTest, TabPressesFollowTheHitTableAndReachThePage) {
    CMixerConfigDlg dialog;
    std::vector<int> slots;
    // Starts as the wrong answer: the check below passes only if the first step ran and read the
    // flag as false.
    bool choseAtStart = true;
    auto record = [&](CMixerConfigDlg& d) { slots.push_back(FrameAccess::CurrentSlot(d)); };
    RunModalScript(dialog, {
        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { choseAtStart = FrameAccess::Launch(d).userChoseTab; }),
        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { Press(d, 140, 70); record(d); }),  // slot 1
        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { Press(d, 130, 70); record(d); }),  // the 5 pixels: nothing
        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { Press(d, 127, 70); record(d); }),  // slot 0
        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { Press(d, 400, 84); record(d); }),  // slot 3
        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { Press(d, 400, 85); record(d); }),  // below the strip
    });
    // Comes first because the slots below assume the library was loaded: without it the start slot
    // is 3 and the tabs do not switch.
    ASSERT_FALSE(FrameAccess::LibraryMissing(dialog)) << "the simulated mixer must lie beside the test";
    EXPECT_FALSE(choseAtStart);
    // The press at 130 leaves slot 1 and the one at y 85 leaves slot 3, so both misses show up as
    // a repeated value.
    EXPECT_EQ(slots, (std::vector<int>{1, 1, 0, 3, 3}));
    EXPECT_TRUE(FrameAccess::Launch(dialog).userChoseTab);
    EXPECT_EQ(Saved(L"Tab"), 3u);
    EXPECT_EQ(Saved(L"AsioConfigLaunch"), 0u);
}

TEST_F(FrameWindowTest, EnterAndEscapeNeverEndTheDialog) {
    CMixerConfigDlg dialog;
    bool aliveAfterKeys = false;
    // Two steps, so that the modal loop runs between them and takes the posted keys before the
    // window is looked at.
    RunModalScript(dialog, {
        Once<CMixerConfigDlg>([](CMixerConfigDlg& d) { Key(d, VK_RETURN); Key(d, VK_ESCAPE); }),
        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { aliveAfterKeys = ::IsWindow(d.GetSafeHwnd()) != FALSE; }),
    });
    EXPECT_TRUE(aliveAfterKeys);
}

TEST_F(FrameWindowTest, CloseSavesTabAndPositionAndTheNextStartRestoresThem) {
    Save(L"Tab", 2);
    // Registry values are unsigned: -40 is stored as 0xFFFFFFD8 and must come back as a left edge
    // of -40, not as a huge coordinate.
    Save(L"PosX", static_cast<std::uint32_t>(-40));
    Save(L"PosY", 30);
    RECT placed{};
    RECT client{};
    int startSlot = -1;
    {
        // The dialog lives in its own block, so it is destroyed before the saved values are read.
        // Its rectangles are copied out while the window still exists, and before the script moves
        // it.
        CMixerConfigDlg dialog;
        RunModalScript(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
            startSlot = FrameAccess::CurrentSlot(d);
            ::GetWindowRect(d.GetSafeHwnd(), &placed);
            ::GetClientRect(d.GetSafeHwnd(), &client);
            ::SetWindowPos(d.GetSafeHwnd(), nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            Press(d, 60, 70);
        })});
    }
    EXPECT_EQ(startSlot, 2);
    EXPECT_EQ(placed.left, -40) << "partly off the desktop: used as saved";
    EXPECT_EQ(placed.top, 30);
    EXPECT_EQ(client.right, 596);
    EXPECT_EQ(client.bottom, 556);
    EXPECT_EQ(Saved(L"Tab"), 0u);
    EXPECT_EQ(static_cast<int>(Saved(L"PosX")), 70);
    EXPECT_EQ(static_cast<int>(Saved(L"PosY")), 80);
}

TEST_F(FrameWindowTest, LaunchRequestShowsAsioOnTopUnlessTheUserChoseATabAfterIt) {
    CMixerConfigDlg dialog;
    bool topmost = false;
    // A step given as a condition and a number is tried again until it holds or the tries run out;
    // the result lists the indexes of the steps that never held. Step 3 waits for the page to
    // leave slot 0, so its failure is the wanted outcome, and a result without 3 means the request
    // overrode the user's choice.
    const auto failed = RunModalScript(
        dialog, {
                    Once<CMixerConfigDlg>([](CMixerConfigDlg&) { Save(L"AsioConfigLaunch", 1); }),
                    // The request is read about once a second.
                    {[&](CMixerConfigDlg& d) {
                         // Kept outside the lambda because the window no longer exists when the
                         // script has returned.
                         topmost = (::GetWindowLongW(d.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                         return FrameAccess::CurrentSlot(d) == 2 && topmost;
                     },
                     30},
                    Once<CMixerConfigDlg>([](CMixerConfigDlg& d) { Press(d, 60, 70); }),
                    // Two more reads of the request: the page the user chose stays.
                    {[](CMixerConfigDlg& d) { return FrameAccess::CurrentSlot(d) != 0; }, 25},
                });
    EXPECT_EQ(failed, (std::vector<std::size_t>{3})) << "switched to ASIO and on top, then never left slot 0";
    EXPECT_TRUE(topmost);
    EXPECT_TRUE(FrameAccess::Launch(dialog).launchSeen);
    EXPECT_EQ(FrameAccess::CurrentSlot(dialog), 0);
    EXPECT_EQ(Saved(L"AsioConfigLaunch"), 0u) << "cleared at close";
}

TEST_F(FrameWindowTest, PaintDrawsBandBodyAndTabStripIntoAnyDc) {
    CMixerConfigDlg dialog;
    std::vector<COLORREF> pixels;
    RunModalScript(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
        HDC screen = ::GetDC(nullptr);
        win32::MemoryDc mem(::CreateCompatibleDC(screen));
        // Made from the screen's DC because a new memory DC holds a one-pixel monochrome bitmap; a
        // bitmap compatible with that one could not show the grey of the body.
        win32::GdiBitmap bitmap(::CreateCompatibleBitmap(screen, 596, 556));
        ::ReleaseDC(nullptr, screen);
        win32::SelectGuard select(mem.get(), bitmap.get());
        d.PaintFrame(mem.get());
        for (POINT p : {POINT{590, 40}, POINT{590, 84}, POINT{590, 85}, POINT{300, 550}, POINT{520, 70}})
            pixels.push_back(::GetPixel(mem.get(), p.x, p.y));
    })});
    // Stops the test here if the paint step did not run, since the lines below index the vector.
    ASSERT_EQ(pixels.size(), 5u);
    EXPECT_EQ(pixels[0], RGB(0, 0, 0)) << "band";
    EXPECT_EQ(pixels[1], RGB(0, 0, 0)) << "band ends at y 84";
    EXPECT_EQ(pixels[2], RGB(0xE8, 0xE8, 0xE8)) << "body starts at y 85";
    EXPECT_EQ(pixels[3], RGB(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(pixels[4], RGB(0, 0, 0)) << "right of the strip stays band";
}
