// The settings dialog in this process, against the stand-in library reporting odd lists: a
// defined result for every count, null and over-long texts, and a rate of 0.
#include "masterout_config/app/comment.hpp"
#include "masterout_config/app/masterout_dlg.hpp"
#include "masterout_config/app/tests/standin_state.hpp"
#include "masterout_config/core/device_file.hpp"
#include "resource_ids.h"
#include "tests/support/scripted_modal.hpp"

#include <commctrl.h>
#include <objbase.h>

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
