// The settings dialog in this process, against the stand-in library reporting odd lists: a
// defined result for every count, null and over-long texts, and a rate of 0; its tab order and
// the labels a screen reader names its controls by; Apply against a hung players' driver window.
#include "masterout_config/app/comment.hpp"
#include "masterout_config/app/local_strings.hpp"
#include "masterout_config/app/masterout_dlg.hpp"
#include "masterout_config/app/tests/standin_state.hpp"
#include "masterout_config/core/device_file.hpp"
#include "resource_ids.h"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/slider_key_cases.hpp"
#include "tests/support/wait_until.hpp"

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Shown {
    int deviceItems = -1;
    std::wstring lastDevice;
    int rateItems = -1;
    int rateSelection = -2;
    std::wstring lastRate;
    std::wstring latency;
    std::wstring samples;
    std::wstring selectedDevice;
    bool outputOff = false;
};

std::wstring ComboText(HWND combo, int index) {
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return L"<none>";
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

Shown RunDialog(const testsupport::StandinState& state, const std::string& stored, int blocks = 4) {
    state.Write(stored);
    CMMPASIOConfigDlg dialog;
    dialog.SetStartupSettings(blocks, true, 3);
    Shown shown;
    testsupport::RunModalScript<CMMPASIOConfigDlg>(
        dialog, {testsupport::Once<CMMPASIOConfigDlg>([&](CMMPASIOConfigDlg& d) {
            const HWND window = d.GetSafeHwnd();
            const HWND devices = ::GetDlgItem(window, IDC_OUTPUT_DEVICE);
            const HWND rates = ::GetDlgItem(window, IDC_SAMPLE_RATE);
            shown.deviceItems = static_cast<int>(::SendMessageW(devices, CB_GETCOUNT, 0, 0));
            shown.lastDevice = ComboText(devices, shown.deviceItems - 1);
            shown.rateItems = static_cast<int>(::SendMessageW(rates, CB_GETCOUNT, 0, 0));
            shown.rateSelection = static_cast<int>(::SendMessageW(rates, CB_GETCURSEL, 0, 0));
            shown.lastRate = ComboText(rates, shown.rateItems - 1);
            shown.latency = ItemText(window, IDC_LATENCY_TEXT);
            shown.samples = ItemText(window, IDC_SAMPLES_TEXT);
            shown.selectedDevice =
                ComboText(devices, static_cast<int>(::SendMessageW(devices, CB_GETCURSEL, 0, 0)));
            shown.outputOff = ::IsDlgButtonChecked(window, IDC_DISABLE) == BST_CHECKED;
        })});
    return shown;
}

class MasterOutDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        win32::InitStandardControls();
        ::DeleteFileW(testsupport::DeviceFilePath().c_str());
    }
    void TearDown() override { ::CoUninitialize(); }
    testsupport::StandinState state_{L"dialog"};
};

TEST_F(MasterOutDialog, OddDeviceListsGiveDefinedEntries) {
    const std::wstring longText = std::wstring(1023, L'L');  // "L...L - R...R" cut at 1023
    struct Case {
        const char* stored;
        int items;
        std::wstring last;
    } cases[] = {
        {"", 5, L"Headphones - Realtek High Definition Audio"},
        {"device_count=0\n", 1, L"(auto setting)"},
        {"device_count=-3\n", 1, L"(auto setting)"},
        {"devices=none\n", 1, L"(auto setting)"},
        // A huge count is cut; records the library leaves empty read as empty texts.
        {"devices=none\ndevice_count=2147483647\n", 1 + masterout::kMaxDevices, L" - "},
        {"extra=nulls\n", 6, L" - "},
        {"extra=long\n", 6, longText},
    };
    for (const auto& c : cases) {
        const Shown shown = RunDialog(state_, c.stored);
        EXPECT_EQ(shown.deviceItems, c.items) << c.stored;
        EXPECT_EQ(shown.lastDevice, c.last) << c.stored;
    }
}

TEST_F(MasterOutDialog, OddRateListsAndRateZero) {
    struct Case {
        const char* stored;
        int items;
        int selection;
        const wchar_t* lastRate;
        const wchar_t* latency;
    } cases[] = {
        {"rate=48000\n", 4, 1, L"96000", L"5.3msec (48000Hz)"},
        {"rate=44100\nrates=48000,96000\n", 2, -1, L"96000", L"5.8msec (44100Hz)"},
        {"rate_count=-1\n", 0, -1, L"<none>", L"5.8msec (44100Hz)"},
        {"rate_count=2147483647\n", masterout::kMaxRates, 0, L"0", L"5.8msec (44100Hz)"},
        {"rate=0\nrates=0,44100\n", 2, 0, L"44100", L"(0Hz)"},
        {"rate=-44100\nrates=-44100\n", 1, 0, L"-44100", L"-5.-8msec (-44100Hz)"},
    };
    for (const auto& c : cases) {
        const Shown shown = RunDialog(state_, c.stored);
        EXPECT_EQ(shown.rateItems, c.items) << c.stored;
        EXPECT_EQ(shown.rateSelection, c.selection) << c.stored;
        EXPECT_EQ(shown.lastRate, c.lastRate) << c.stored;
        EXPECT_EQ(shown.latency, c.latency) << c.stored;
    }
}

TEST_F(MasterOutDialog, BlocksBeyondTheSliderAreShownAsHandedOver) {
    const Shown shown = RunDialog(state_, "", 64);
    EXPECT_EQ(shown.samples, L"4096 Sample");
    EXPECT_EQ(shown.latency, L"92.8msec (44100Hz)");
}

// The buffer slider is a standard trackbar: its keys step as the mixer utility's slider does (one
// table for both), and each step reaches the dialog (the samples text follows).
TEST_F(MasterOutDialog, SliderKeysStepAsTheMixerUtilitysSliderDoes) {
    state_.Write("");
    CMMPASIOConfigDlg dialog;
    dialog.SetStartupSettings(4, true, 3);
    testsupport::RunModalScript<CMMPASIOConfigDlg>(
        dialog, {testsupport::Once<CMMPASIOConfigDlg>([](CMMPASIOConfigDlg& d) {
            const HWND slider = ::GetDlgItem(d.GetSafeHwnd(), IDC_BUFFER_SLIDER);
            ::SetFocus(slider);
            for (const testsupport::SliderKeyCase& c : testsupport::kSliderKeyCases) {
                ::SendMessageW(slider, TBM_SETPOS, TRUE, c.from);
                ::SendMessageW(slider, WM_KEYDOWN, c.vk, 1);
                ::SendMessageW(slider, WM_KEYUP, c.vk, static_cast<LPARAM>(0xC0000001u));
                EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), c.to) << c.key << " from " << c.from;
                EXPECT_EQ(ItemText(d.GetSafeHwnd(), IDC_SAMPLES_TEXT), std::to_wstring(64 * c.to) + L" Sample")
                    << c.key << " from " << c.from;
            }
        })});
}

// The saved device as the dialog finds it, in each encoding a device file may have: UTF-16 LE
// and UTF-8 with their marks, 8-bit text without one.
TEST_F(MasterOutDialog, TheSavedDeviceIsFoundInEachEncoding) {
    ::CreateDirectoryW((testsupport::AppDataFolder() + L"\\Velmora").c_str(), nullptr);
    ::CreateDirectoryW(testsupport::DeviceFolder().c_str(), nullptr);
    auto utf16 = [](const std::string& ascii) {
        std::string bytes("\xFF\xFE");
        for (char c : ascii) bytes += std::string{c, '\0'};
        return bytes;
    };
    const std::string speakers = "Speakers - Realtek High Definition Audio";
    struct Case {
        const char* what;
        std::string bytes;
        const wchar_t* selected;
        bool outputOff;
    } cases[] = {
        {"UTF-16 LE", utf16(speakers), L"Speakers - Realtek High Definition Audio", false},
        {"UTF-8", "\xEF\xBB\xBF" + speakers, L"Speakers - Realtek High Definition Audio", false},
        {"no mark", speakers, L"Speakers - Realtek High Definition Audio", false},
        {"UTF-16 LE, Disable", utf16("Disable"), L"(auto setting)", true},
        {"UTF-8, Disable", "\xEF\xBB\xBF" "Disable", L"(auto setting)", true},
        {"no mark, Disable", "Disable", L"(auto setting)", true},
        {"UTF-16 LE without its mark", utf16(speakers).substr(2), L"(auto setting)", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::WriteWholeFile(testsupport::DeviceFilePath(), c.bytes)) << c.what;
        const Shown shown = RunDialog(state_, "");
        EXPECT_EQ(shown.selectedDevice, c.selected) << c.what;
        EXPECT_EQ(shown.outputOff, c.outputOff) << c.what;
    }
    ::DeleteFileW(testsupport::DeviceFilePath().c_str());
    ::RemoveDirectoryW(testsupport::DeviceFolder().c_str());
    ::RemoveDirectoryW((testsupport::AppDataFolder() + L"\\Velmora").c_str());
}

using testsupport::ClassNameOf;
using testsupport::WindowTextOf;

// What a screen reader asks for through MSAA: the control's accessible name, or "<none>".
std::wstring AccessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return L"<no object>";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT hr = accessible->get_accName(self, &name);
    accessible->Release();
    std::wstring result = (hr == S_OK && name) ? std::wstring(name, ::SysStringLen(name)) : L"<none>";
    ::SysFreeString(name);
    return result;
}

// Tab from the first stop round to it again: the controls in reading order, each list and the
// slider right after the text that names it (the window before it, which is where MSAA takes a
// control's name from when the control has no text of its own), every other stop named by its
// own text. The keyboard starts on OK.
TEST_F(MasterOutDialog, TabOrderReadsInOrderAndEveryStopHasItsName) {
    state_.Write("");
    struct Stop {
        int id;
        int label;         // the text before it in z-order (string id), or 0: named by its own text
        const wchar_t* fixedLabel;
    };
    const Stop expected[] = {
        {IDC_BUFFER_SLIDER, IDS_BUFFER_SIZE, nullptr},
        {IDC_KERNEL_BUFFERS, IDS_KERNEL_BUFFERS, nullptr},
        {IDC_BITS_16, IDS_BIT_DEPTH, nullptr},  // the group's heading before its first button
        {IDC_SAMPLE_RATE, 0, L"Sample Rate:"},
        {IDC_OUTPUT_DEVICE, 0, L"RI VADEZE ZAV:"},
        {IDC_DISABLE, 0, nullptr},
        {IDC_STANDARD_SETTING, 0, nullptr},
        {IDOK, 0, nullptr},
        {IDCANCEL, 0, nullptr},
        {IDC_APPLY, 0, nullptr},
    };
    CMMPASIOConfigDlg dialog;
    dialog.SetStartupSettings(4, true, 3);
    std::vector<int> order;
    int focusAtStart = 0;
    testsupport::RunModalScript<CMMPASIOConfigDlg>(
        dialog, {testsupport::Once<CMMPASIOConfigDlg>([&](CMMPASIOConfigDlg& d) {
            const HWND window = d.GetSafeHwnd();
            focusAtStart = ::GetDlgCtrlID(::GetFocus());
            // A change enables Apply, the last stop.
            ::SendMessageW(::GetDlgItem(window, IDC_BITS_16), BM_CLICK, 0, 0);
            const HWND first = ::GetNextDlgTabItem(window, nullptr, FALSE);
            HWND stop = first;
            do {
                order.push_back(::GetDlgCtrlID(stop));
                stop = ::GetNextDlgTabItem(window, stop, FALSE);
            } while (stop && stop != first && order.size() < 40);
            for (const Stop& e : expected) {
                const HWND control = ::GetDlgItem(window, e.id);
                const HWND before = ::GetWindow(control, GW_HWNDPREV);
                if (e.label || e.fixedLabel) {
                    const std::wstring label = e.label ? LoadLocalString(static_cast<unsigned>(e.label)) : e.fixedLabel;
                    EXPECT_EQ(ClassNameOf(before), L"Static") << "before control " << e.id;
                    EXPECT_EQ(WindowTextOf(before), label) << "before control " << e.id;
                } else {
                    EXPECT_NE(WindowTextOf(control), L"") << "control " << e.id << " has no text of its own";
                    // MSAA names a control that has text by that text (Windows and Wine alike).
                    EXPECT_EQ(AccessibleName(control), WindowTextOf(control)) << "control " << e.id;
                }
            }
        })});
    std::vector<int> ids;
    for (const Stop& e : expected) ids.push_back(e.id);
    EXPECT_EQ(order, ids);
    EXPECT_EQ(focusAtStart, IDOK);
}

// A players' driver window whose thread answers nothing: Apply waits for it 2 s and goes on.
TEST_F(MasterOutDialog, ApplyWaitsForAHungDriverWindowItsTwoSecondsAndNoLonger) {
    state_.Write("");
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread driver([&] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"Velmora_TRKDECK_ASIO_WndProc";
        ::RegisterClassW(&windowClass);
        const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                              nullptr, windowClass.hInstance, nullptr);
        ::SetEvent(ready);
        ::WaitForSingleObject(release, INFINITE);  // hung: no message is taken
        ::DestroyWindow(window);
        ::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    });
    ASSERT_EQ(::WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
    CMMPASIOConfigDlg dialog;
    dialog.SetStartupSettings(4, true, 3);
    double applyMs = -1;
    bool applied = false;
    testsupport::RunModalScript<CMMPASIOConfigDlg>(
        dialog, {testsupport::Once<CMMPASIOConfigDlg>([&](CMMPASIOConfigDlg& d) {
            const HWND window = d.GetSafeHwnd();
            ::SendMessageW(::GetDlgItem(window, IDC_BITS_16), BM_CLICK, 0, 0);
            const auto start = std::chrono::steady_clock::now();
            ::SendMessageW(::GetDlgItem(window, IDC_APPLY), BM_CLICK, 0, 0);
            applyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            applied = !::IsWindowEnabled(::GetDlgItem(window, IDC_APPLY));
        })});
    ::SetEvent(release);
    driver.join();
    ::CloseHandle(release);
    ::CloseHandle(ready);
    EXPECT_TRUE(applied);
    // The wait is the time-out itself (it cannot end early); the margin above it is for a busy host.
    EXPECT_GE(applyMs, 1950.0);
    EXPECT_LE(applyMs, 3500.0);
}

TEST(MasterOutComment, DrawsItsLinesIntoAnyWidthAndEnds) {
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    win32::GdiBitmap bitmap(::CreateBitmap(300, 200, 1, 32, nullptr));
    win32::SelectGuard select(dc.get(), bitmap.get());
    RECT all{0, 0, 300, 200};
    ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    for (int width : {200, 8, 1, 0}) CComment::PaintText(dc.get(), L"Sets the size\nof the buffer", width, font);
    // Something was drawn on the first and second line of 16 pixels.
    auto inked = [&](int top) {
        for (int y = top; y < top + 16; ++y)
            for (int x = 0; x < 100; ++x)
                if (::GetPixel(dc.get(), x, y) != RGB(255, 255, 255)) return true;
        return false;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_TRUE(inked(16));
}

}  // namespace
