// The MIXER OUTPUT page under wine, in the real dialog against the simulated mixer: its paint,
// an open list and the warning box against reviewed pictures, choices, notifications from a
// foreign thread, and the process's objects over many lists and choices.
#include "tests/support/dialog_pages.hpp"  // the dialog and its pages
#include "mixer_config/services/registry.hpp"
#include "tests/support/canvas.hpp"

#include "tests/support/object_counts.hpp"
#include "tests/support/reference_image.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::Once;
using testsupport::RunModalScript;
using Step = testsupport::ModalStep<CMixerConfigDlg>;

constexpr int kWidth = 596;
constexpr int kHeight = 556;

testing::Environment* const kGdiplus = testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

// Compares with its reviewed reference in the pages' reference folder (QX_UPDATE_REFERENCES=1
// writes it); the picture is kept in the test's "shots" folder.
void ExpectLikeReference(const testsupport::Picture& picture, const wchar_t* name) {
    EXPECT_EQ(testsupport::CompareWithReference(picture, name, QX_PAGE_REFERENCE_DIR, L"shots"), "")
        << "see shots\\" << std::string(name, name + std::wcslen(name)) << ".png in the test's folder";
}

testsupport::Picture PaintDialog(CMixerConfigDlg& d) {
    return testsupport::PaintPicture(kWidth, kHeight, [&d](HDC dc) { d.PaintFrame(dc); });
}

void Press(CMixerConfigDlg& d, int x, int y) {
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
HWND List(CMixerConfigDlg& d) {
    return testsupport::OutputState(d).pullDown ? testsupport::OutputState(d).pullDown->GetSafeHwnd() : nullptr;
}
// Window point of item `item`'s row middle.
LPARAM ItemPoint(int item) { return MAKELPARAM(60, 6 + 18 * item + 9); }
void Choose(CMixerConfigDlg& d, int item) {
    HWND list = List(d);
    ::SendMessageW(list, WM_MOUSEMOVE, 0, ItemPoint(item));
    ::SendMessageW(list, WM_LBUTTONUP, 0, ItemPoint(item));
}
void PumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Runs the steps in the modal dialog and fails when the dialog never ran them all (a dialog
// that cannot be created would otherwise pass every step unseen).
void RunPage(CMixerConfigDlg& dialog, std::vector<Step> steps, UINT intervalMs = 100) {
    bool reachedEnd = false;
    steps.push_back(Once<CMixerConfigDlg>([&reachedEnd](CMixerConfigDlg&) { reachedEnd = true; }));
    const std::vector<std::size_t> failed = RunModalScript(dialog, std::move(steps), intervalMs);
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(reachedEnd) << "the dialog did not run its script";
}

// A fixed device state, so that the pictures do not depend on the stand-in driver.
void SetDevice(CMixerConfigDlg& d, std::uint32_t port, std::array<std::uint16_t, 4> selectors) {
    FrameAccess::Device(d).connected = true;
    FrameAccess::Device(d).portInfo = port;
    FrameAccess::Device(d).certifyLevel = 1;
    for (std::size_t i = 0; i < 4; ++i) FrameAccess::Device(d).selectorState[i] = selectors[i];
}

class OutputPageTest : public testing::Test {
protected:
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
        RegistryWriteDword(key.get(), L"Tab", 1);
        // The simulated mixer's state in a file of this test's own.
        wchar_t folder[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        statePath_ = std::wstring(folder) + L"\\output-page-state.txt";
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", statePath_.c_str());
        WriteState("");
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ::DeleteFileW(statePath_.c_str());
    }
    void WriteState(const std::string& text) {
        std::ofstream(std::string(statePath_.begin(), statePath_.end()), std::ios::binary) << text;
    }
    std::string ReadState() {
        std::ifstream in(std::string(statePath_.begin(), statePath_.end()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::wstring statePath_;
};

}  // namespace

TEST_F(OutputPageTest, PageListAndWarningBoxPaintAsReviewed) {
    WriteState("send1=1\nsend2=3\nsend5=0\nlevel=1\n");
    CMixerConfigDlg dialog;
    RunPage(dialog, {
        Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
            SetDevice(d, 0, {6, 6, 3, 0});
            const testsupport::Picture page = PaintDialog(d);
            ExpectLikeReference(page, L"output-page");
            EXPECT_EQ(page.At(406, 282), 0u) << "row 1's box outline";
            EXPECT_EQ(page.At(573, 509), 0u) << "the level box's outline";
        }),
        Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
            // Row 2's list, the pointer on item 4 (CROSSFADER A: outline 8 on the mixer).
            SetDevice(d, 0, {6, 6, 3, 0});  // the tick between the steps reads the driver
            Press(d, 450, 290 + 32);
            ASSERT_NE(List(d), nullptr);
            ::SendMessageW(List(d), WM_MOUSEMOVE, 0, ItemPoint(4));
            EXPECT_EQ(testsupport::OutputState(d).highlightFrame, 8);
            const popmenu::Geometry g = testsupport::OutputState(d).pullDown->geometry();
            EXPECT_EQ(g.width, 215);
            EXPECT_EQ(g.height, 18 * 8 + 31);
            RECT window{};
            ::GetWindowRect(List(d), &window);
            POINT origin{0, 0};
            ::ClientToScreen(d.GetSafeHwnd(), &origin);
            EXPECT_EQ(window.left - origin.x, 402 - 14);
            EXPECT_EQ(window.top - origin.y, 334);

            // The page, then the list over it where it stands.
            std::uint32_t bar = 0, outline = 0;
            const testsupport::Picture all = testsupport::PaintPicture(kWidth, kHeight, [&](HDC dc) {
                d.PaintFrame(dc);
                win32::MemoryDc mem(::CreateCompatibleDC(dc));
                win32::GdiBitmap bitmap(::CreateCompatibleBitmap(dc, g.width, g.height));
                win32::SelectGuard select(mem.get(), bitmap.get());
                ::BitBlt(mem.get(), 0, 0, g.width, g.height, dc, 402 - 14, 334, SRCCOPY);
                testsupport::OutputState(d).pullDown->Paint(mem.get(), false);
                bar = ::GetPixel(mem.get(), 14 + 5, 6 + 18 * 4 + 5);
                outline = ::GetPixel(mem.get(), 14, 3);
                ::BitBlt(dc, 402 - 14, 334, g.width, g.height, mem.get(), 0, 0, SRCCOPY);
            });
            ExpectLikeReference(all, L"output-list");
            EXPECT_EQ(bar, RGB(0x0A, 0x0A, 0x0A)) << "the highlight bar";
            EXPECT_EQ(outline, RGB(0x60, 0x60, 0x60)) << "the body's outline";
        }),
        Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
            // Row 3, computer on USB-B, selector on LINE: the USB-B text (variant 2).
            testsupport::OutputPage(d).CloseList();
            SetDevice(d, 1, {6, 6, 1, 0});
            testsupport::OutputState(d).warningRow = 3;
            const testsupport::Picture warning = PaintDialog(d);
            ExpectLikeReference(warning, L"output-warning");
            // The page is veiled around the box: row 1's black box outline comes out at 186.
            const std::uint32_t veiled = warning.At(406, 282);
            for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((veiled >> shift) & 0xFF), 186, 1) << std::hex << veiled;
            EXPECT_EQ(warning.At(5, 84), 0u) << "the band stays unveiled";
            EXPECT_NE(testsupport::OutputState(d).warningLabel.text.find(L"USB-B"), std::wstring::npos);
            // Every row the box serves, and the rows around them: only rows 1 to 4 change the
            // page at (300, 250), inside the box.
            testsupport::OutputState(d).warningRow = 0;
            const std::uint32_t plain = PaintDialog(d).At(300, 250);
            for (int row = 0; row <= 5; ++row) {
                testsupport::OutputState(d).warningRow = row;
                const bool box = PaintDialog(d).At(300, 250) != plain;
                EXPECT_EQ(box, row >= 1 && row <= 4) << "row " << row;
            }
            testsupport::OutputState(d).warningRow = 0;
        }),
    });
}

TEST_F(OutputPageTest, JapanesePagePaintsAsReviewed) {
    const SettingsKey language = OpenOrCreateSettingsKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(language.get());
    RegistryWriteDword(language.get(), L"InstallLanguage", 1041);
    CMixerConfigDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        SetDevice(d, 0, {6, 6, 3, 0});
        ExpectLikeReference(PaintDialog(d), L"output-page-1041");
    })});
    ::RegDeleteValueW(language.get(), L"InstallLanguage");
}

TEST_F(OutputPageTest, PressesOpenSwitchAndCloseTheLists) {
    CMixerConfigDlg dialog;
    struct Case {
        int x, y, openAfter;
    };
    const int row2 = 290 + 32, row4 = 290 + 96, level = 495;
    const Case cases[] = {
        {450, row2, 1}, {450, row2, -1}, {450, row2, 1}, {450, row4, 3}, {450, level, 5}, {450, level, -1},
        {404, row2, 1}, {100, 100, -1},  {569, row2, -1}, {569, level, 5}, {569, level, -1},
    };
    RunPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
        for (const Case& c : cases) {
            Press(d, c.x, c.y);
            EXPECT_EQ(testsupport::OutputState(d).openList, c.openAfter) << c.x << "," << c.y;
            EXPECT_EQ(List(d) != nullptr, c.openAfter >= 0) << c.x << "," << c.y;
            EXPECT_EQ(testsupport::OutputState(d).pullDownOpen, c.openAfter >= 0);
        }
        // A double click: the frame counts the second press as a press, which closes the list.
        ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(450, row2));
        ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(450, row2));
        EXPECT_EQ(testsupport::OutputState(d).openList, 1);
        ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(450, row2));
        EXPECT_EQ(testsupport::OutputState(d).openList, -1);
        // Losing the activation closes the list.
        Press(d, 450, row2);
        ::SendMessageW(d.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(testsupport::OutputState(d).highlightFrame, -1);
    })});
}

TEST_F(OutputPageTest, ChoicesReachTheMixerAndRaiseTheWarningWhereNeeded) {
    WriteState("port=B\nselector3=1\nsend3=3\nsend5=0\nlevel=1\n");
    CMixerConfigDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
        SetDevice(d, 1, {6, 6, 1, 0});
        // Row 3, item 0 (before the fader): 101, selector not on USB-B: the box.
        Press(d, 450, 290 + 64);
        Choose(d, 0);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(testsupport::OutputState(d).sendChoice[2], 0);
        EXPECT_NE(ReadState().find("send3=0"), std::string::npos);
        EXPECT_EQ(testsupport::OutputState(d).warningRow, 3);
        // A press only dismisses the box; the next one opens the list.
        Press(d, 450, 290 + 64);
        EXPECT_EQ(testsupport::OutputState(d).warningRow, 0);
        EXPECT_EQ(List(d), nullptr);
        Press(d, 450, 290 + 64);
        ASSERT_NE(List(d), nullptr);
        // The current item again: no library call (the file keeps what another process wrote).
        WriteState("port=B\nselector3=1\nsend3=5\nsend5=0\nlevel=1\n");
        Choose(d, 0);
        EXPECT_NE(ReadState().find("send3=5"), std::string::npos);
        EXPECT_EQ(testsupport::OutputState(d).warningRow, 0);
        // Selector already on USB-B: no box.
        FrameAccess::Device(d).selectorState[2] = 7;
        Press(d, 450, 290 + 64);
        Choose(d, 1);
        EXPECT_EQ(testsupport::OutputState(d).warningRow, 0);
        // Row 5 never raises it; the level changes without one.
        Press(d, 450, 290 + 128);
        Choose(d, 1);
        EXPECT_EQ(testsupport::OutputState(d).sendChoice[4], 1);
        EXPECT_EQ(testsupport::OutputState(d).warningRow, 0);
        Press(d, 450, 495);
        Choose(d, 3);
        EXPECT_EQ(testsupport::OutputState(d).outputLevel, 3);
        EXPECT_EQ(testsupport::OutputState(d).levelValueLabel.text, L"+12 dB");
        EXPECT_NE(ReadState().find("level=3"), std::string::npos) << "the level reached the library";
        // FX not available: items 0..2 of rows 1..4 are grey choices and raise no box.
        FrameAccess::Device(d).certifyLevel = 0;
        Press(d, 450, 290);
        Choose(d, 1);
        EXPECT_EQ(testsupport::OutputState(d).sendChoice[0], 1);
        EXPECT_EQ(testsupport::OutputState(d).valueLabels[0].colour, RGB(0xB4, 0xB4, 0xB4));
        EXPECT_EQ(testsupport::OutputState(d).warningRow, 0);
        // The arrows wrap and Enter takes the highlighted item.
        Press(d, 450, 290 + 128);
        ASSERT_NE(List(d), nullptr);
        MSG up{List(d), WM_KEYDOWN, VK_UP, 0, 0, {}};
        d.PreTranslateMessage(&up);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().hoverIndex, 8);
        MSG down{List(d), WM_KEYDOWN, VK_DOWN, 0, 0, {}};
        d.PreTranslateMessage(&down);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().hoverIndex, 0);
        MSG enter{List(d), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        d.PreTranslateMessage(&enter);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(testsupport::OutputState(d).sendChoice[4], 0);
    })});
}

TEST_F(OutputPageTest, NotificationsFromAForeignThreadAreHandledOnTheDialogsThread) {
    CMixerConfigDlg dialog;
    bool closed = false;
    RunModalScript(dialog, {
        Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
            ASSERT_TRUE(testsupport::OutputState(d).notifications);
            HWND relay = testsupport::OutputState(d).notifications->window();
            std::thread library([relay] {
                devlib::NotificationRelay::InputAudioThunk(1, 5, relay);
                devlib::NotificationRelay::InputAudioThunk(7, 2, relay);  // no such pair
                devlib::NotificationRelay::InputAudioThunk(-1, 2, relay);
                devlib::NotificationRelay::BoostLevelThunk(0, relay);
            });
            library.join();
            // Nothing ran on the library's thread.
            EXPECT_EQ(testsupport::OutputState(d).sendChoice[1], 3);
            EXPECT_EQ(testsupport::OutputState(d).outputLevel, 1);
            PumpMessages();
            EXPECT_EQ(testsupport::OutputState(d).sendChoice[1], 5);
            EXPECT_EQ(testsupport::OutputState(d).valueLabels[1].text, L"CROSSFADER B");
            EXPECT_EQ(testsupport::OutputState(d).outputLevel, 0);
            EXPECT_EQ(testsupport::OutputState(d).warningRow, 0) << "a notification never raises the box";
            EXPECT_EQ(testsupport::OutputState(d).sendChoice[0], 3);
        }),
        Once<CMixerConfigDlg>([&closed](CMixerConfigDlg& d) {
            // A notification still queued while the dialog closes is dropped with the relay.
            devlib::NotificationRelay::InputAudioThunk(2, 6, testsupport::OutputState(d).notifications->window());
            d.DestroyWindow();
            closed = true;
        }),
    });
    ASSERT_TRUE(closed) << "the dialog did not run its script";
    PumpMessages();
    EXPECT_EQ(testsupport::OutputState(dialog).sendChoice[2], 3);
    EXPECT_FALSE(testsupport::OutputState(dialog).notifications);
}

TEST_F(OutputPageTest, FailureRowsKeepItemsAlignedAndCountsClamped) {
    WriteState("lists=gaps\nsend1=2\n");
    {
        CMixerConfigDlg dialog;
        RunPage(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
            while (testsupport::OutputPage(d).PrepareStep()) {  // the item labels, made ahead
            }
            const auto& page = testsupport::OutputState(d);
            EXPECT_EQ(page.itemSlots[1], 0) << "no count for USB3/4";
            EXPECT_EQ(page.sendChoice[2], -1) << "USB5/6's current item could not be read: left as it was";
            EXPECT_TRUE(page.itemLabels[0][1].empty()) << "USB1/2 item 1 has no text: an empty slot";
            EXPECT_FALSE(page.itemLabels[0][2].empty());
            EXPECT_EQ(page.valueLabels[0].text, L"CH1 (Pre Fader)") << "item 2 keeps its own text";
            Press(d, 450, 290 + 32);
            ASSERT_NE(List(d), nullptr);
            EXPECT_EQ(testsupport::OutputState(d).pullDown->geometry().height, 31) << "an empty list";
            ::SendMessageW(List(d), WM_LBUTTONUP, 0, ItemPoint(0));
            EXPECT_EQ(List(d), nullptr);
            EXPECT_EQ(testsupport::OutputState(d).sendChoice[1], 3) << "closed without a choice";
        })});
    }
    WriteState("lists=oversize\n");
    CMixerConfigDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        const auto& page = testsupport::OutputState(d);
        EXPECT_EQ(page.firstItemLabel, (std::array<int, 6>{0, 20, 40, 60, 60, 64}));
        EXPECT_EQ(page.itemSlots, (std::array<int, 6>{20, 20, 20, 0, 4, 0}));
        EXPECT_EQ(page.levelSlots, 8);
        Press(d, 450, 290 + 128);  // USB9/10 reports a million items
        ASSERT_NE(List(d), nullptr);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().itemCount, 4u);
        Press(d, 450, 290 + 96);  // USB7/8 reports a negative count
        ASSERT_NE(List(d), nullptr);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().itemCount, 0u);
        Press(d, 450, 495);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().itemCount, 8u);
        testsupport::OutputPage(d).CloseList();
    })});
}

TEST_F(OutputPageTest, ObjectsStayFlatOverAThousandListsAndChoices) {
    // The counter moves: 100 brushes show.
    const testsupport::ObjectCounts before = testsupport::CountOwnObjects();
    ASSERT_GT(before.gdi, 0);
    ASSERT_GT(before.handles, 0);
    std::vector<win32::GdiBrush> brushes;
    for (int i = 0; i < 100; ++i) brushes.emplace_back(::CreateSolidBrush(RGB(i, 0, 0)));
    EXPECT_GE(testsupport::CountOwnObjects().gdi, before.gdi + 100);
    brushes.clear();

    CMixerConfigDlg dialog;
    testsupport::ObjectCounts warm, afterLists, afterChoices;
    RunPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
        // Every outline through a whole pulse: each keeps its faded drawings once made.
        for (int outline = 0; outline < 12; ++outline)
            for (int step = 0; step < 10; ++step) {
                testsupport::OutputState(d).highlightFrame = outline;
                ::SendMessageW(d.GetSafeHwnd(), WM_TIMER, CMixerConfigDlg::TIMER_TICK, 0);
            }
        // Warm up: the first lists, choices and paints make what lives as long as the dialog,
        // including the drawings that labels and pictures prepare on their first draw (a bounded
        // number each), so a few rounds of both loops below come first.
        for (int i = 0; i < 10; ++i) {
            Press(d, 450, 290 + 128);
            Choose(d, i % 2);
            Press(d, 450, 290 + 128);
            Press(d, 450, 290 + 128);
        }
        testsupport::OutputState(d).warningRow = 2;
        d.RedrawAll();
        testsupport::OutputState(d).warningRow = 0;
        d.RedrawAll();
        // Hidden, the dialog skips its repaints (painted above); the lists still open and paint.
        ::ShowWindow(d.GetSafeHwnd(), SW_HIDE);
        for (int i = 0; i < 10; ++i) {
            Press(d, 450, 290 + 128);
            Press(d, 450, 290 + 128);
            Press(d, 450, 290 + 128);
            Choose(d, i % 2);
        }
        // Counted as the end is counted: shown and painted, with and without the warning box.
        ::ShowWindow(d.GetSafeHwnd(), SW_SHOW);
        testsupport::OutputState(d).warningRow = 2;
        d.RedrawAll();
        testsupport::OutputState(d).warningRow = 0;
        d.RedrawAll();
        PumpMessages();
        warm = testsupport::CountOwnObjects();
        ::ShowWindow(d.GetSafeHwnd(), SW_HIDE);
        for (int i = 0; i < 1000; ++i) {
            Press(d, 450, 290 + 128);
            EXPECT_NE(List(d), nullptr);
            Press(d, 450, 290 + 128);
        }
        PumpMessages();
        afterLists = testsupport::CountOwnObjects();
        for (int i = 0; i < 1000; ++i) {
            Press(d, 450, 290 + 128);
            Choose(d, i % 2);
        }
        PumpMessages();
        ::ShowWindow(d.GetSafeHwnd(), SW_SHOW);
        testsupport::OutputState(d).warningRow = 2;
        d.RedrawAll();
        testsupport::OutputState(d).warningRow = 0;
        d.RedrawAll();
        PumpMessages();
        afterChoices = testsupport::CountOwnObjects();
    })}, 50);
    EXPECT_EQ(afterLists.gdi, warm.gdi);
    EXPECT_EQ(afterLists.windows, warm.windows);
    EXPECT_LE(afterLists.handles, warm.handles + 2);
    EXPECT_EQ(afterChoices.gdi, warm.gdi);
    EXPECT_EQ(afterChoices.windows, warm.windows);
    EXPECT_LE(afterChoices.handles, warm.handles + 2);
}

namespace {

// Pixels of the check mark's column (window x 16..34) over every row that are not the body's colour.
int CheckColumnMarks(CMixerConfigDlg& d) {
    const popmenu::Geometry g = testsupport::OutputState(d).pullDown->geometry();
    int marks = 0;
    testsupport::PaintPicture(g.width, g.height, [&](HDC dc) {
        testsupport::OutputState(d).pullDown->Paint(dc, false);
        for (int y = 7; y < g.bodyHeight() - 1; ++y)
            for (int x = 16; x <= 34; ++x) marks += ::GetPixel(dc, x, y) != RGB(0xE8, 0xE8, 0xE8);
    });
    return marks;
}

}  // namespace

TEST_F(OutputPageTest, ACurrentItemOutsideTheListDrawsNoCheck) {
    CMixerConfigDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        SetDevice(d, 0, {6, 6, 3, 0});
        Press(d, 450, 290 + 32);
        ASSERT_NE(List(d), nullptr);
        EXPECT_GT(CheckColumnMarks(d), 20) << "the check of a current item in the list shows";
        testsupport::OutputPage(d).CloseList();
        // As the library may report them, by a notification: none is a row of the 8-item list.
        for (int item : {8, 238609295, 2147483647, -2}) {
            testsupport::OutputPage(d).OnInputAudioChanged(1, item);
            Press(d, 450, 290 + 32);
            ASSERT_NE(List(d), nullptr);
            EXPECT_EQ(testsupport::OutputState(d).pullDown->state().itemCount, 8u);
            EXPECT_EQ(CheckColumnMarks(d), 0) << item;
            testsupport::OutputPage(d).CloseList();
        }
    })});
}

// Alt+F4 on the list (the default turns it into SC_CLOSE, then WM_CLOSE) closes the dialog
// through its close sequence; the list is destroyed by the dialog alone.
TEST_F(OutputPageTest, ClosingTheListWindowClosesTheDialogThroughItsCloseSequence) {
    struct Case {
        UINT message;
        WPARAM wParam;
    };
    for (const Case c : {Case{WM_SYSCOMMAND, SC_CLOSE}, Case{WM_CLOSE, 0}}) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        RegistryWriteDword(OpenOrCreateSettingsKey(HKEY_CURRENT_USER).get(), L"Tab", 1);
        CMixerConfigDlg dialog;
        bool sent = false, stillOpen = false, ranOn = false;
        RunModalScript(dialog, {
            Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                Press(d, 450, 290 + 32);
                ASSERT_NE(List(d), nullptr);
                HWND list = List(d);
                ::SendMessageW(list, c.message, c.wParam, 0);
                sent = true;
                stillOpen = ::IsWindow(list) && testsupport::OutputState(d).openList == 1 && testsupport::OutputState(d).pullDownOpen;
            }),
            // Never reached: the dialog has closed by then.
            Once<CMixerConfigDlg>([&](CMixerConfigDlg&) { ranOn = true; }),
        }, 200);
        EXPECT_TRUE(sent) << c.message;
        EXPECT_TRUE(stillOpen) << c.message << ": the list ended on its own";
        EXPECT_FALSE(ranOn) << c.message << ": the dialog did not close";
        EXPECT_FALSE(testsupport::OutputState(dialog).pullDown) << c.message;
        EXPECT_EQ(testsupport::OutputState(dialog).openList, -1) << c.message;
        EXPECT_FALSE(testsupport::OutputState(dialog).pullDownOpen) << c.message;
        // The close sequence saved the frame's settings.
        const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
        EXPECT_EQ(RegistryReadDword(key.get(), L"AsioConfigLaunch"), 0u) << c.message;
    }
}

namespace {

// The dialog with every WM_PAINT it handles counted.
class PaintCountingDlg : public CMixerConfigDlg {
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return CMixerConfigDlg::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// A burst of notifications merges into one paint, which shows the last values.
TEST_F(OutputPageTest, ABurstOfNotificationsMergesIntoOnePaint) {
    PaintCountingDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([&dialog](CMixerConfigDlg& d) {
        // Only the notifications repaint here: the frame's own timers stopped.
        ::KillTimer(d.GetSafeHwnd(), CMixerConfigDlg::TIMER_TICK);
        ::KillTimer(d.GetSafeHwnd(), CMixerConfigDlg::TIMER_BLINK);
        SetDevice(d, 0, {6, 6, 3, 0});
        PumpMessages();
        ASSERT_TRUE(testsupport::OutputState(d).notifications);
        HWND relay = testsupport::OutputState(d).notifications->window();
        std::thread library([relay] {
            for (int i = 0; i < 500; ++i) {
                devlib::NotificationRelay::InputAudioThunk(1, 4 + i % 2, relay);
                devlib::NotificationRelay::BoostLevelThunk(i % 3, relay);
            }
        });
        library.join();
        const int before = dialog.paints;
        // The relay's messages alone: each leaves the window to be painted, painting nothing yet.
        MSG message;
        while (::PeekMessageW(&message, relay, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        EXPECT_EQ(dialog.paints, before) << "a notification painted at once";
        EXPECT_TRUE(::GetUpdateRect(d.GetSafeHwnd(), nullptr, FALSE));
        EXPECT_EQ(testsupport::OutputState(d).sendChoice[1], 5);
        EXPECT_EQ(testsupport::OutputState(d).valueLabels[1].text, L"CROSSFADER B");
        EXPECT_EQ(testsupport::OutputState(d).outputLevel, 1);
        PumpMessages();
        EXPECT_GE(dialog.paints, before + 1);
        EXPECT_LE(dialog.paints, before + 2) << "1000 notifications, merged";
        EXPECT_FALSE(::GetUpdateRect(d.GetSafeHwnd(), nullptr, FALSE));
        // The paint kept the values of the last notifications.
        EXPECT_EQ(testsupport::OutputState(d).valueLabels[1].text, L"CROSSFADER B");
        EXPECT_EQ(testsupport::OutputState(d).levelValueLabel.text, L"0 dB");
    })});
}

// A list reaching past the bottom of the desktop: its shadow blends over the page's colour
// there, not over the black that a capture beyond the monitors gives.
TEST_F(OutputPageTest, AListPastTheDesktopsBottomHasNoBlackShadowBands) {
    CMixerConfigDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        const int screenBottom = ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
        // Where the level list opens below the window's top, then the window moved so that it
        // opens 60 pixels above the desktop's bottom.
        RECT window{}, list{};
        Press(d, 450, 495);
        ASSERT_NE(List(d), nullptr);
        ::GetWindowRect(d.GetSafeHwnd(), &window);
        ::GetWindowRect(List(d), &list);
        testsupport::OutputPage(d).CloseList();
        ::SetWindowPos(d.GetSafeHwnd(), nullptr, window.left, screenBottom - 60 - (list.top - window.top), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
        d.RedrawAll();
        Press(d, 450, 495);
        ASSERT_NE(List(d), nullptr);
        ::GetWindowRect(List(d), &list);
        ASSERT_LT(list.top + 40, screenBottom) << "the list's first rows are on the desktop";
        ASSERT_GT(list.bottom, screenBottom + 40) << "the list reaches past its bottom";
        const popmenu::Geometry g = testsupport::OutputState(d).pullDown->geometry();
        std::vector<COLORREF> bands;
        testsupport::PaintPicture(g.width, g.height, [&](HDC dc) {
            testsupport::OutputState(d).pullDown->Paint(dc, true);
            for (int y = 20; y < g.height - 30; y += 10) bands.push_back(::GetPixel(dc, 3, y));
        });
        // Over the dialog and beyond the desktop: light; between them lies the desktop's own colour.
        ::GetWindowRect(d.GetSafeHwnd(), &window);
        int checked = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const int screenY = list.top + 20 + 10 * static_cast<int>(i);
            if (screenY >= window.bottom && screenY < screenBottom) continue;
            ++checked;
            EXPECT_GT(GetRValue(bands[i]), 0xA0) << "left band, screen y " << screenY << ", desktop bottom " << screenBottom;
        }
        EXPECT_GE(checked, 4) << "list " << list.top << ".." << list.bottom << ", dialog bottom " << window.bottom;
        testsupport::OutputPage(d).CloseList();
    })});
}

namespace {

testsupport::Picture PaintList(CMixerConfigDlg& d) {
    const popmenu::Geometry g = testsupport::OutputState(d).pullDown->geometry();
    return testsupport::PaintPicture(g.width, g.height, [&](HDC dc) { testsupport::OutputState(d).pullDown->Paint(dc, false); });
}
// Pixels of colour `rgb` (0xRRGGBB) in row `item`'s label box, or in its check mark's place.
int LabelPixels(const testsupport::Picture& list, int item, std::uint32_t rgb) {
    int n = 0;
    for (int y = 6 + 18 * item + 2; y < 6 + 18 * item + 16; ++y)
        for (int x = 14 + 22; x < 14 + 22 + 160; ++x) n += list.At(x, y) == rgb;
    return n;
}
int CheckPixelsOtherThan(const testsupport::Picture& list, int item, std::uint32_t rgb) {
    int n = 0;
    for (int y = 6 + 18 * item; y < 6 + 18 * item + 18; ++y)
        for (int x = 16; x <= 34; ++x) n += list.At(x, y) != rgb;
    return n;
}

}  // namespace

// FX not available: items 0 to 2 of USB1/2's list are drawn grey, on the page and on the dark
// bar, and the highlighted current item loses its check; item 3 is drawn as usual.
TEST_F(OutputPageTest, UnavailableItemsDrawGreyAndTheHighlightedCurrentOneHasNoCheck) {
    WriteState("send1=1\n");
    CMixerConfigDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        constexpr std::uint32_t kGrey = 0xB4B4B4, kText = 0x000001, kWhite = 0xFFFFFF, kBar = 0x0A0A0A;
        SetDevice(d, 0, {6, 6, 3, 0});
        FrameAccess::Device(d).certifyLevel = 0;
        Press(d, 450, 290);
        ASSERT_NE(List(d), nullptr);
        ::SendMessageW(List(d), WM_MOUSEMOVE, 0, ItemPoint(1));  // the current item
        testsupport::Picture list = PaintList(d);
        EXPECT_GT(LabelPixels(list, 0, kGrey), 10) << "item 0, plain: grey";
        EXPECT_EQ(LabelPixels(list, 0, kText), 0);
        EXPECT_GT(LabelPixels(list, 1, kGrey), 10) << "item 1, highlighted: grey on the bar";
        EXPECT_GT(LabelPixels(list, 1, kBar), 100);
        EXPECT_EQ(LabelPixels(list, 1, kWhite), 0);
        EXPECT_EQ(CheckPixelsOtherThan(list, 1, kBar), 0) << "no check on the highlighted current item";
        EXPECT_GT(LabelPixels(list, 3, kText), 10) << "item 3: available";
        ::SendMessageW(List(d), WM_MOUSEMOVE, 0, ItemPoint(3));
        list = PaintList(d);
        EXPECT_GT(LabelPixels(list, 3, kWhite), 10) << "item 3, highlighted: white";
        EXPECT_GT(CheckPixelsOtherThan(list, 1, 0xE8E8E8), 20) << "the plain check is back on item 1";
        testsupport::OutputPage(d).CloseList();
        // FX available: the highlighted current item shows the focus check, white like the rest.
        FrameAccess::Device(d).certifyLevel = 1;
        Press(d, 450, 290);
        ::SendMessageW(List(d), WM_MOUSEMOVE, 0, ItemPoint(1));
        list = PaintList(d);
        EXPECT_GT(LabelPixels(list, 1, kWhite), 10);
        EXPECT_GT(CheckPixelsOtherThan(list, 1, kBar), 20) << "the focus check";
        // The last item of the 9-item list stands for no mixer control: no outline.
        ASSERT_EQ(testsupport::OutputState(d).pullDown->state().itemCount, 9u);
        ::SendMessageW(List(d), WM_MOUSEMOVE, 0, ItemPoint(7));
        EXPECT_GE(testsupport::OutputState(d).highlightFrame, 0) << "item 7 outlines its control";
        ::SendMessageW(List(d), WM_MOUSEMOVE, 0, ItemPoint(8));
        EXPECT_TRUE(testsupport::OutputState(d).pullDown->state().hoverActive);
        EXPECT_EQ(testsupport::OutputState(d).highlightFrame, -1) << "item 8: no outline";
        testsupport::OutputPage(d).CloseList();
    })});
}

// The level list of the `long` shape ("0 dB", "+6 dB", "+12 dB"): the labels right-aligned to
// the widest one, where their ink ends.
TEST_F(OutputPageTest, LevelListLabelsAreRightAlignedToTheWidest) {
    WriteState("lists=long\nlevel=1\n");
    CMixerConfigDlg dialog;
    RunPage(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        SetDevice(d, 0, {6, 6, 3, 0});
        Press(d, 450, 495);
        ASSERT_NE(List(d), nullptr);
        ASSERT_EQ(testsupport::OutputState(d).pullDown->state().itemCount, 3u);
        testsupport::Picture list = PaintList(d);
        // The whole list (it reaches below the client area) over the page's colour, for the reviewed picture.
        const popmenu::Geometry g = testsupport::OutputState(d).pullDown->geometry();
        const testsupport::Picture alone = testsupport::PaintPicture(g.width, g.height, [&](HDC dc) {
            win32::GdiBrush page(::CreateSolidBrush(RGB(0xE8, 0xE8, 0xE8)));
            RECT all{0, 0, g.width, g.height};
            ::FillRect(dc, &all, page.get());
            testsupport::OutputState(d).pullDown->Paint(dc, false);
        });
        ExpectLikeReference(alone, L"output-level-list-long");
        std::vector<int> inkEnds, inkStarts;
        for (int item = 0; item < 3; ++item) {
            int first = -1, last = -1;
            for (int x = 14 + 22; x < 14 + 22 + 117; ++x)
                for (int y = 6 + 18 * item + 2; y < 6 + 18 * item + 16; ++y)
                    if (list.At(x, y) != 0xE8E8E8) {
                        if (first < 0) first = x;
                        last = x;
                    }
            inkStarts.push_back(first);
            inkEnds.push_back(last);
        }
        for (int item = 1; item < 3; ++item) EXPECT_NEAR(inkEnds[item], inkEnds[0], 1) << "item " << item;
        EXPECT_GT(inkStarts[0], inkStarts[2] + 5) << "\"0 dB\" starts right of \"+12 dB\"";
        testsupport::OutputPage(d).CloseList();
    })});
}
