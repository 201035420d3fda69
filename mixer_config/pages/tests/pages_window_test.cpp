// The MIXER INPUT and About pages in a real dialog under wine, against the simulated mixer and
// the stand-in audio driver: their paint into a memory DC against reviewed references, the
// blink and pulse drawing without a repaint, and the Ctrl+C report on the real clipboard.
#include "tests/support/dialog_pages.hpp"  // the dialog and its pages
#include "mixer_config/services/registry.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include "tests/support/reference_image.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::Once;
using Step = testsupport::ModalStep<CMixerConfigDlg>;

DWORD Mixer(const std::wstring& arguments) { return testsupport::RunProgram(QX_SIM_TOOL, arguments); }
DWORD AudioDriver(const std::wstring& arguments) { return testsupport::RunProgram(QX_AUDIO_TOOL, arguments); }

constexpr wchar_t kMachineKey[] = L"Software\\Velmora\\QX-7000";

void SetInterfaceLanguage(DWORD language) {
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMachineKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key,
                      nullptr);
    win32::RegKey owner(key);
    ::RegSetValueExW(key, L"InstallLanguage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&language), sizeof language);
}

// Back to no "InstallLanguage" at all, as other tests expect.
void ClearInterfaceLanguage() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMachineKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return;
    win32::RegKey owner(key);
    ::RegDeleteValueW(key, L"InstallLanguage");
}

void StartOnSlot(DWORD slot) {
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", slot);
}

class PagesWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { gdiplus = new GdiplusRuntime(); }
    static void TearDownTestSuite() {
        delete gdiplus;
        gdiplus = nullptr;
    }
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ASSERT_EQ(AudioDriver(L"plug"), 0u) << "the stand-in audio driver is not installed";
    }
    void TearDown() override {
        Mixer(L"reset");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ClearInterfaceLanguage();
    }
    static GdiplusRuntime* gdiplus;
};
GdiplusRuntime* PagesWindowTest::gdiplus = nullptr;

std::wstring ShotDirectory() { return testsupport::ProgramDirectory() + L"page-shots"; }

// One reviewed picture of a page.
struct PageCase {
    const wchar_t* name;
    const wchar_t* mixer;  // the simulated mixer's state, as qx7000-sim arguments
    DWORD language;
    DWORD slot;
    bool connected;
    std::array<std::uint16_t, 4> selectors;  // what the driver reports, when connected on MIXER INPUT
};

// USB-A, certification on: channels 1 and 3 routed, an out-of-range position shows no text, FX row
// dark and blue.
const wchar_t* const kUsbACertifyOn = L"reset plug port A certify 1 selector 1 6 selector 2 7 selector 3 6 selector 4 200";

const PageCase kPageCases[] = {
    // Unplugged: no selector texts, routes grey and dashed, "Not Connected" with the caution icon.
    {L"input-unplugged-en", L"reset unplug", 1033, 0, false, {}},
    // USB-B, certification off: only channel 2 (on USB-B) routed; USB-A, USB and RETURN AUX grey; row 5 grey.
    {L"input-usb-b-certify-off-en", L"reset plug port B certify 0 selector 1 6 selector 2 7 selector 3 4 selector 4 8",
     1033, 0, true, {6, 7, 4, 8}},
    {L"input-usb-a-certify-on-en", kUsbACertifyOn, 1033, 0, true, {6, 7, 6, 200}},
    {L"input-usb-a-certify-on-ja", kUsbACertifyOn, 1041, 0, true, {6, 7, 6, 200}},
    // About with every version; firmware 0x1A05 shows A.05.
    {L"about-en", L"reset plug firmware 0x1A05", 1033, 3, true, {6, 6, 3, 0}},
    {L"about-ja", L"reset plug firmware 0x0F07", 1041, 3, true, {6, 6, 3, 0}},
    // An empty driver version: text 101 in place of the versions.
    {L"about-driver-problem-en", L"reset plug driver-version \"\"", 1033, 3, true, {6, 6, 3, 0}},
    {L"about-driver-problem-ja", L"reset plug driver-version \"\"", 1041, 3, true, {6, 6, 3, 0}},
    // The labels' thin strokes in a western language with long texts and in Korean's bold face.
    {L"input-usb-a-certify-on-de", kUsbACertifyOn, 1031, 0, true, {6, 7, 6, 200}},
    {L"input-usb-a-certify-on-ko", kUsbACertifyOn, 1042, 0, true, {6, 7, 6, 200}},
    {L"about-de", L"reset plug firmware 0x1A05", 1031, 3, true, {6, 6, 3, 0}},
    {L"about-ko", L"reset plug firmware 0x1A05", 1042, 3, true, {6, 6, 3, 0}},
};

}  // namespace

TEST_F(PagesWindowTest, PagesPaintAsTheirReviewedReferences) {
    for (const PageCase& c : kPageCases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::wcslen(c.name)));
        ASSERT_EQ(Mixer(c.mixer), 0u);
        SetInterfaceLanguage(c.language);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        StartOnSlot(c.slot);
        CMixerConfigDlg dialog;
        testsupport::Picture picture;
        const auto failed = testsupport::RunModalScript(
            dialog, {{[&](CMixerConfigDlg& d) {
                          return FrameAccess::Device(d).connected == c.connected &&
                                 (!c.connected || c.slot != 0 || FrameAccess::Device(d).selectorState == c.selectors);
                      },
                      30},
                     Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                         FrameAccess::CautionOn(d) = true;  // the blink's "on" half
                         FrameAccess::Pulse(d) = {};        // full opacity
                         picture = testsupport::PaintPicture(layout::kClientWidth, layout::kClientHeight,
                                                             [&](HDC dc) { d.PaintFrame(dc); });
                     })});
        EXPECT_TRUE(failed.empty()) << "the device state never settled";
        EXPECT_EQ(FrameAccess::CurrentSlot(dialog), static_cast<int>(c.slot));
        EXPECT_EQ(testsupport::CompareWithReference(picture, c.name, QX_PAGE_REFERENCE_DIR, ShotDirectory()), "");
    }
}

namespace {

// Counts the WM_PAINT messages the dialog's window handles.
WNDPROC g_dialogProc = nullptr;
int g_paints = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++g_paints;
    return ::CallWindowProcW(g_dialogProc, window, message, wParam, lParam);
}

// What the window shows now (read back from its DC).
testsupport::Picture WindowPicture(HWND window) {
    win32::WindowDc screen(window);
    return testsupport::PaintPicture(layout::kClientWidth, layout::kClientHeight, [&](HDC dc) {
        ::BitBlt(dc, 0, 0, layout::kClientWidth, layout::kClientHeight, screen.get(), 0, 0, SRCCOPY);
    });
}

// A checksum of the picture inside (inside = true) or outside the rectangle.
std::uint64_t AreaSum(const testsupport::Picture& p, int left, int top, int width, int height, bool inside) {
    std::uint64_t sum = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool in = x >= left && x < left + width && y >= top && y < top + height;
            if (in == inside) sum = sum * 31 + p.At(x, y);
        }
    return sum;
}

}  // namespace

// Over 3 s of ticks that change nothing else, the blink and the pulse draw their own areas
// straight to the window: no WM_PAINT, the rest of the window untouched. Unplugged, the caution
// mark blinks; plugged in, every tick also reads the device state, which stays the same.
TEST_F(PagesWindowTest, BlinkAndPulseDrawWithoutRepainting) {
    const struct {
        const wchar_t* mixer;
        bool connected;
        std::size_t cautionStates;  // 2: on and off
    } cases[] = {{L"reset unplug", false, 2}, {L"reset plug port A selector 1 6 selector 2 7", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connected ? "plugged in" : "unplugged");
        ASSERT_EQ(Mixer(c.mixer), 0u);
        CMixerConfigDlg dialog;
        std::set<std::uint64_t> caution, pulse, outside;
        auto sample = [&](CMixerConfigDlg& d) {
            const testsupport::Picture shown = WindowPicture(d.GetSafeHwnd());
            caution.insert(AreaSum(shown, layout::kCautionAt.x, layout::kCautionAt.y, layout::kCautionSize,
                                   layout::kCautionSize, true));
            pulse.insert(
                AreaSum(shown, layout::kPulseAt.x, layout::kPulseAt.y, layout::kPulseWidth, layout::kPulseHeight, true));
            // Outside both areas (the caution area lies apart from the mixer picture).
            testsupport::Picture rest = shown;
            for (int y = 0; y < layout::kCautionSize; ++y)
                for (int x = 0; x < layout::kCautionSize; ++x)
                    rest.pixels[static_cast<std::size_t>((layout::kCautionAt.y + y) * rest.width + layout::kCautionAt.x +
                                                         x)] = 0;
            outside.insert(
                AreaSum(rest, layout::kPulseAt.x, layout::kPulseAt.y, layout::kPulseWidth, layout::kPulseHeight, false));
            return false;  // sample again on every script tick
        };
        int paintsBefore = -1, paintsOfARepaint = -1;
        const auto failed = testsupport::RunModalScript(
            dialog,
            {{[&](CMixerConfigDlg& d) {
                  return FrameAccess::Device(d).connected == c.connected &&
                         (!c.connected || FrameAccess::Device(d).selectorState == std::array<std::uint16_t, 4>{6, 7, 3, 0});
              },
              30},
             {[](CMixerConfigDlg&) { return false; }, 5},  // the first paints settle
             Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                 g_paints = 0;
                 g_dialogProc = reinterpret_cast<WNDPROC>(
                     ::SetWindowLongPtrW(d.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
             }),
             {sample, 30},  // 3 s
             Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                 paintsBefore = g_paints;
                 // The counter does see a repaint.
                 ::InvalidateRect(d.GetSafeHwnd(), nullptr, FALSE);
                 ::UpdateWindow(d.GetSafeHwnd());
                 paintsOfARepaint = g_paints - paintsBefore;
                 ::SetWindowLongPtrW(d.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_dialogProc));
             })});
        EXPECT_EQ(failed, (std::vector<std::size_t>{1, 3})) << "only the two waiting steps run out";
        EXPECT_EQ(paintsBefore, 0) << "the window handled WM_PAINT during the blink and the pulse";
        EXPECT_EQ(paintsOfARepaint, 1);
        EXPECT_EQ(caution.size(), c.cautionStates) << "the caution mark blinks only while unplugged";
        EXPECT_GE(pulse.size(), 4u) << "the outline's opacity changed";
        EXPECT_EQ(outside.size(), 1u) << "the window outside the two areas stayed as it was";
    }
}

namespace {

std::wstring ClipboardText() {
    std::wstring text;
    if (!::OpenClipboard(nullptr)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void SetControlKey(bool down) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

}  // namespace

TEST_F(PagesWindowTest, CtrlCCopiesAnEnglishReportReadAtTheKeyPress) {
    ASSERT_EQ(Mixer(L"reset plug port B certify 1 firmware 0x0123 selector 1 7 selector 2 4 selector 3 0 selector 4 8"),
              0u);
    SetInterfaceLanguage(1041);  // the report stays English
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    CMixerConfigDlg dialog;
    int slotBefore = -1, slotAfter = -2;
    std::wstring plainC, report;
    const auto failed = testsupport::RunModalScript(
        dialog,
        {{[](CMixerConfigDlg& d) { return FrameAccess::Device(d).selectorState == std::array<std::uint16_t, 4>{7, 4, 0, 8}; }, 30},
         // Changed after the start: the report must read them afresh.
         Once<CMixerConfigDlg>([](CMixerConfigDlg&) { Mixer(L"driver-version 2.5.0 library-version 7.7.7.7"); }),
         Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
             slotBefore = FrameAccess::CurrentSlot(d);
             ::PostMessageW(d.GetSafeHwnd(), WM_KEYDOWN, 'C', 1);  // C without Ctrl copies nothing
         }),
         Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
             plainC = ClipboardText();
             SetControlKey(true);
             ::PostMessageW(d.GetSafeHwnd(), WM_KEYDOWN, 'C', 1);
         }),
         Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
             SetControlKey(false);
             report = ClipboardText();
             slotAfter = FrameAccess::CurrentSlot(d);
         })});
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(plainC, L"");
    EXPECT_EQ(slotAfter, slotBefore) << "the key changes nothing in the window";
    for (const std::wstring& expected :
         {std::wstring(L"Utility file version: 3.14.15.92\r\n"),  // the test's own VERSIONINFO
          std::wstring(L"Utility version: 1.300\r\n"), std::wstring(L"Driver version: 2.5.0\r\n"),
          std::wstring(L"DLL version: 7.7.7.7\r\n"), std::wstring(L"Firmware version: 1.23\r\n"),
          std::wstring(L"Connection: connected\r\n"), std::wstring(L"Computer port: USB-B (1)\r\n"),
          std::wstring(L"Certification: on (1)\r\n"), std::wstring(L"Input selector CH1: USB-B (0x0007)\r\n"),
          std::wstring(L"Input selector CH2: USB (0x0004)\r\n"), std::wstring(L"Input selector CH3: CD/LINE (0x0000)\r\n"),
          std::wstring(L"Input selector CH4: RETURN AUX (0x0008)\r\n"),
          std::wstring(L"Interface language: 1041 (Japanese)\r\n"), std::wstring(L"Device control library: loaded\r\n")})
        EXPECT_NE(report.find(expected), std::wstring::npos) << std::string(expected.begin(), expected.end()) << "in\n"
                                                             << std::string(report.begin(), report.end());
}
