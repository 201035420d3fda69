// The ASIO page in the real dialog under wine: what it reads from the drivers' keys (every kind
// of bad value), what a drag writes, the 32-bit driver's lock, and an auto-mode user root that
// does not open. The stand-in driver server lies beside the test and is registered as
// "QX-7000 ASIO" for the whole run (the driver list is read once per process).
#include "mixer_config/app/core/startup.hpp"
#include "tests/support/dialog_pages.hpp"  // the dialog and its pages
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/registry.hpp"
#include "common/core/text_format.hpp"
#include "string_ids.h"
#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include "tests/support/scripted_modal.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::Once;
using testsupport::RunModalScript;

constexpr wchar_t kKey32[] = L"SOFTWARE\\QX-7000 ASIO";
constexpr wchar_t kKey64[] = L"SOFTWARE\\QX-7000 ASIO 64bit";
constexpr wchar_t kClassId[] = L"{7A3100F0-0C05-4A51-9D00-0000000000A5}";

std::wstring Folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L"\\/") + 1);
}

void SetRaw(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key, name, type, data, size), ERROR_SUCCESS);
}
void SetDword(const wchar_t* key, const wchar_t* name, std::uint32_t value) {
    SetRaw(key, name, REG_DWORD, &value, sizeof value);
}
std::uint32_t Read(const wchar_t* key, const wchar_t* name) {
    const win32::RegKey opened = RegistryOpen(HKEY_CURRENT_USER, key);
    return RegistryReadDword(opened.get(), name);
}

void Send(CMixerConfigDlg& d, UINT message, int x, int y) {
    ::SendMessageW(d.GetSafeHwnd(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

class asio_page : public testing::Test {
protected:
    static void SetUpTestSuite() {
        gdiplus = new GdiplusRuntime();
        const std::wstring classKey = std::wstring(L"CLSID\\") + kClassId + L"\\InprocServer32";
        const std::wstring server = Folder() + L"qxsim_asio_driver.dll";
        ::RegSetKeyValueW(HKEY_CLASSES_ROOT, classKey.c_str(), nullptr, REG_SZ, server.c_str(),
                          static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
        // As ASIO drivers register themselves: created in the apartment of the thread that asks.
        ::RegSetKeyValueW(HKEY_CLASSES_ROOT, classKey.c_str(), L"ThreadingModel", REG_SZ, L"Apartment",
                          static_cast<DWORD>(sizeof L"Apartment"));
        ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ASIO\\QX-7000 ASIO", L"CLSID", REG_SZ, kClassId,
                          static_cast<DWORD>(sizeof kClassId));
    }
    static void TearDownTestSuite() {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ASIO\\QX-7000 ASIO");
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClassId).c_str());
        delete gdiplus;
        gdiplus = nullptr;
    }
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey32);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey64);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    }
    // Starts on the ASIO page and runs the steps there.
    static void OnAsioPage(CMixerConfigDlg& dialog, std::vector<testsupport::ModalStep<CMixerConfigDlg>> steps) {
        const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
        RegistryWriteDword(key.get(), L"Tab", 2);
        RunModalScript(dialog, std::move(steps));
    }
    static GdiplusRuntime* gdiplus;
};
GdiplusRuntime* asio_page::gdiplus = nullptr;

struct Stored {
    const char* what;
    DWORD type;
    std::vector<unsigned char> bytes;  // empty with type 0: no value
    int blocks;
};

std::vector<unsigned char> Le32(std::uint32_t v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

}  // namespace

TEST_F(asio_page, BlockNumAsStoredOrFour) {
    const std::vector<Stored> cases = {
        {"missing", 0, {}, 4},
        {"0", REG_DWORD, Le32(0), 4},
        {"-1", REG_DWORD, Le32(0xFFFFFFFFu), 4},
        {"65", REG_DWORD, Le32(65), 4},
        {"huge", REG_DWORD, Le32(0x7FFFFFFFu), 4},
        {"50", REG_DWORD, Le32(50), 50},
        {"64", REG_DWORD, Le32(64), 64},
        {"1", REG_DWORD, Le32(1), 1},
        {"the missing-value marker", REG_DWORD, Le32(0xFFFF0000u), 4},
        {"REG_SZ \"12\": 6 bytes", REG_SZ, {'1', 0, '2', 0, 0, 0}, 4},
        {"REG_SZ \"7\": its 4 bytes are 55", REG_SZ, {'7', 0, 0, 0}, 55},
        {"REG_BINARY 1 byte", REG_BINARY, {7}, 7},
        {"REG_BINARY 3 bytes", REG_BINARY, {5, 0, 0}, 5},
        {"REG_BINARY 8 bytes", REG_BINARY, {9, 0, 0, 0, 0, 0, 0, 0}, 4},
        {"REG_QWORD", REG_QWORD, {10, 0, 0, 0, 0, 0, 0, 0}, 4},
    };
    for (const Stored& c : cases) {
        Clear();
        if (c.type) SetRaw(kKey32, L"blockNum", c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        else SetDword(kKey32, L"other", 1);  // the key exists, the value does not
        const std::uint32_t before = Read(kKey32, L"blockNum");
        CMixerConfigDlg dialog;
        int blocks = -1;
        OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { blocks = testsupport::AsioState(d).bufferBlocks; })});
        EXPECT_EQ(blocks, c.blocks) << c.what;
        EXPECT_EQ(Read(kKey32, L"blockNum"), before) << "nothing written: " << c.what;
    }
}

TEST_F(asio_page, SampleRatesOfBothDriversAsStoredOrDefault) {
    struct Case {
        const char* what;
        std::uint32_t rate32, rate64;
        bool asText;
        int shown32, shown64;
    };
    const Case cases[] = {
        {"valid", 44100, 96000, false, 44100, 96000},
        {"22050 and 192000", 22050, 192000, false, 48000, 48000},
        {"text", 96000, 44100, true, 48000, 48000},
    };
    for (const Case& c : cases) {
        Clear();
        if (c.asText) {
            SetRaw(kKey32, L"sampleRate", REG_SZ, L"96000", 12);
            SetRaw(kKey64, L"sampleRate", REG_SZ, L"4", 4);
        } else {
            SetDword(kKey32, L"sampleRate", c.rate32);
            SetDword(kKey64, L"sampleRate", c.rate64);
        }
        CMixerConfigDlg dialog;
        int rate32 = 0, rate64 = 0;
        bool wow64 = false;
        OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                       rate32 = testsupport::AsioState(d).driver32.rate;
                       rate64 = testsupport::AsioState(d).driver64.rate;
                       wow64 = d.runningUnderWow64;
                   })});
        ASSERT_TRUE(wow64) << "this test runs as a 32-bit program in a 64-bit prefix";
        EXPECT_EQ(rate32, c.shown32) << c.what;
        EXPECT_EQ(rate64, c.shown64) << c.what;
        EXPECT_EQ(Read(kKey64, L"blockNum"), startup::kMissingValue) << "entry writes nothing";
    }
}

TEST_F(asio_page, DragFromAStoredFiftyClampsAndWritesBothKeysOnEveryMove) {
    SetDword(kKey32, L"blockNum", 50);
    CMixerConfigDlg dialog;
    std::vector<std::uint32_t> written;
    int afterRelease = 0;
    OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                   Send(d, WM_LBUTTONDOWN, 614, 397);  // the knob, drawn at x 612 for 50 blocks
                   written.push_back(Read(kKey32, L"blockNum"));
                   Send(d, WM_MOUSEMOVE, 614, 397);  // no movement: still a write, clamped to 30
                   written.push_back(Read(kKey32, L"blockNum"));
                   written.push_back(Read(kKey64, L"blockNum"));
                   Send(d, WM_MOUSEMOVE, 614 - 6 * 20 - 5, 300);  // 20 blocks and 5 pixels to the left
                   written.push_back(Read(kKey32, L"blockNum"));
                   written.push_back(Read(kKey64, L"blockNum"));
                   Send(d, WM_MOUSEMOVE, -3000, 300);
                   written.push_back(Read(kKey32, L"blockNum"));
                   Send(d, WM_LBUTTONUP, -3000, 300);
                   afterRelease = testsupport::AsioState(d).bufferBlocks;
               })});
    EXPECT_EQ(written, (std::vector<std::uint32_t>{50, 30, 30, 30, 30, 1}))
        << "50 - 20 = 30 moves nothing past the slider's end";
    EXPECT_EQ(afterRelease, 1);
}

TEST_F(asio_page, StandardSettingOnlyWhenReleasedOverTheButton) {
    SetDword(kKey32, L"blockNum", 9);
    CMixerConfigDlg dialog;
    std::vector<std::uint32_t> blocks;
    OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                   // In the hover area only (x 389..406): the look changes, a press does nothing.
                   Send(d, WM_MOUSEMOVE, 398, 470);
                   blocks.push_back(testsupport::AsioState(d).pointerOverButton);
                   Send(d, WM_LBUTTONDOWN, 398, 470);
                   Send(d, WM_LBUTTONUP, 398, 470);
                   blocks.push_back(Read(kKey32, L"blockNum"));
                   // Pressed, moved off, released: nothing.
                   Send(d, WM_MOUSEMOVE, 300, 470);
                   Send(d, WM_LBUTTONDOWN, 300, 470);
                   Send(d, WM_MOUSEMOVE, 300, 500);
                   Send(d, WM_LBUTTONUP, 300, 500);
                   blocks.push_back(Read(kKey32, L"blockNum"));
                   // Released over it: 4 blocks in both keys.
                   Send(d, WM_MOUSEMOVE, 300, 470);
                   Send(d, WM_LBUTTONDOWN, 300, 470);
                   Send(d, WM_LBUTTONUP, 300, 470);
                   blocks.push_back(Read(kKey32, L"blockNum"));
                   blocks.push_back(Read(kKey64, L"blockNum"));
                   blocks.push_back(static_cast<std::uint32_t>(testsupport::AsioState(d).interaction == AsioPage::Interaction::Idle));
               })});
    EXPECT_EQ(blocks, (std::vector<std::uint32_t>{1, 9, 9, 4, 4, 1}));
}

TEST_F(asio_page, TheDriversMutexLocksThePageWithinOneTick) {
    CMixerConfigDlg dialog;
    win32::KernelHandle mutex;
    bool lockedAtOnce = true;
    std::uint32_t afterLockedDrag = 0;
    const auto failed = RunModalScript(
        dialog,
        {
            Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                Send(d, WM_LBUTTONDOWN, 140, 70);  // MIXER OUTPUT, then ASIO: the page polls only while shown
                Send(d, WM_LBUTTONUP, 140, 70);
                Send(d, WM_LBUTTONDOWN, 300, 70);
                Send(d, WM_LBUTTONUP, 300, 70);
                mutex.reset(::CreateMutexW(nullptr, FALSE, L"Global\\NTQX-7000_ASIO"));
                lockedAtOnce = testsupport::AsioState(d).driver32.inUse;
            }),
            {[](CMixerConfigDlg& d) { return testsupport::AsioState(d).driver32.inUse; }, 3},
            Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                Send(d, WM_LBUTTONDOWN, 340, 397);
                Send(d, WM_MOUSEMOVE, 400, 397);
                Send(d, WM_LBUTTONUP, 400, 397);
                afterLockedDrag = Read(kKey32, L"blockNum");
                mutex.reset();
            }),
            {[](CMixerConfigDlg& d) { return !testsupport::AsioState(d).driver32.inUse; }, 3},
        });
    EXPECT_TRUE(failed.empty()) << "locked within a tick of 100 ms and unlocked again";
    EXPECT_FALSE(lockedAtOnce);
    EXPECT_EQ(afterLockedDrag, startup::kMissingValue) << "a locked page writes nothing";
}

TEST_F(asio_page, AutoModeWithAUserRootThatDoesNotOpenReadsAndWritesNothing) {
    SetDword(kKey32, L"blockNum", 20);
    SetDword(kKey32, L"sampleRate", 96000);
    CMixerConfigDlg dialog;
    dialog.SetAutoLaunch(L"NoSuchUser");
    int blocks = 0, rate = 0;
    OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                   blocks = testsupport::AsioState(d).bufferBlocks;
                   rate = testsupport::AsioState(d).driver32.rate;
                   Send(d, WM_LBUTTONDOWN, 340, 397);
                   Send(d, WM_MOUSEMOVE, 400, 397);
                   Send(d, WM_LBUTTONUP, 400, 397);
               })});
    EXPECT_EQ(blocks, 4);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(Read(kKey32, L"blockNum"), 20u) << "HKEY_CURRENT_USER untouched";
    HKEY users = nullptr;
    EXPECT_NE(::RegOpenKeyExW(HKEY_USERS, L"NoSuchUser", 0, KEY_READ, &users), ERROR_SUCCESS);
}

namespace {

// How long the stand-in server takes to create its object (qxsim-asio delay); 0: at once.
void SetCreateDelay(DWORD ms) {
    if (ms == 0) {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\QxSimAsio", L"CreateDelayMs");
        return;
    }
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\QxSimAsio", L"CreateDelayMs", REG_DWORD, &ms, sizeof ms),
              ERROR_SUCCESS);
}

// Enters the ASIO page again by its tab, from MIXER OUTPUT.
void EnterAsioTab(CMixerConfigDlg& d) {
    Send(d, WM_LBUTTONDOWN, 140, 70);
    Send(d, WM_LBUTTONUP, 140, 70);
    Send(d, WM_LBUTTONDOWN, 300, 70);
    Send(d, WM_LBUTTONUP, 300, 70);
}

// Milliseconds `f` took.
template <class F>
DWORD Timed(F f) {
    const DWORD start = ::GetTickCount();
    f();
    return ::GetTickCount() - start;
}

}  // namespace

// Page entry waits for a driver that is slow to create its object at most 3 s, on a thread of
// its own; an answer within that counts, a later one is not waited for again while it hangs.
TEST_F(asio_page, ADriverSlowToAnswerHoldsTheEntryThreeSecondsAtMost) {
    CMixerConfigDlg dialog;
    DWORD slow = 0, hung = 0, again = 0;
    bool installedAtStart = false, slowInstalled = false, hungNotInstalled = false, stillCreating = false;
    OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                   installedAtStart = !testsupport::AsioState(d).notInstalled;
                   SetCreateDelay(500);
                   slow = Timed([&] { EnterAsioTab(d); });
                   slowInstalled = !testsupport::AsioState(d).notInstalled;
                   SetCreateDelay(8000);
                   hung = Timed([&] { EnterAsioTab(d); });
                   hungNotInstalled = testsupport::AsioState(d).notInstalled;
                   stillCreating = AsioDriverStillCreating();
                   again = Timed([&] { EnterAsioTab(d); });
               })});
    SetCreateDelay(0);
    // The process ends cleanly once the driver's thread has ended.
    for (int i = 0; i < 200 && AsioDriverStillCreating(); ++i) ::Sleep(100);
    EXPECT_FALSE(AsioDriverStillCreating()) << "the 8 s driver's thread did not end";
    EXPECT_TRUE(installedAtStart);
    EXPECT_GE(slow, 450u);
    EXPECT_LT(slow, 3000u);
    EXPECT_TRUE(slowInstalled) << "an answer within the bound counts";
    // The bound is 3 s: measured with a margin for a busy machine, well below the driver's 8 s.
    EXPECT_GE(hung, 2900u);
    EXPECT_LT(hung, 6000u);
    EXPECT_TRUE(hungNotInstalled);
    EXPECT_TRUE(stillCreating);
    EXPECT_LT(again, 1000u) << "the hanging driver is not waited for again";
}

namespace {

HANDLE hangUntil = nullptr;

// A driver's window that does not return from the notice until `hangUntil` is set.
LRESULT CALLBACK HangingDriverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0x8001) ::WaitForSingleObject(hangUntil, INFINITE);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// A driver whose window hangs on the notice costs the page the notice's bound (1 s), measured
// with a margin for a busy machine that a bound of several seconds would not pass.
TEST_F(asio_page, AHungDriverWindowHoldsTheNoticeOneSecondAtMost) {
    win32::KernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    win32::KernelHandle ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    hangUntil = release.get();
    DWORD driverThread = 0;
    std::thread driver([&ready, &driverThread] {
        driverThread = ::GetCurrentThreadId();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &HangingDriverProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QX_7000_Asio_WndProc";
        ::RegisterClassW(&windowClass);
        HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                        nullptr, windowClass.hInstance, nullptr);
        ::SetEvent(ready.get());
        MSG message;
        while (window && ::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    });
    ASSERT_EQ(::WaitForSingleObject(ready.get(), 10000), WAIT_OBJECT_0);
    CMixerConfigDlg dialog;
    DWORD release_ms = 0;
    bool changed = false;
    OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                   d.device.connected = true;  // the notice goes out only then
                   Send(d, WM_LBUTTONDOWN, 340, 397);
                   Send(d, WM_MOUSEMOVE, 400, 397);
                   changed = testsupport::AsioState(d).bufferBlocks != 4;
                   const DWORD start = ::GetTickCount();
                   Send(d, WM_LBUTTONUP, 400, 397);  // the notice
                   release_ms = ::GetTickCount() - start;
               })});
    ::SetEvent(release.get());
    ::PostThreadMessageW(driverThread, WM_QUIT, 0, 0);
    driver.join();
    EXPECT_TRUE(changed) << "the drag changed the buffer, so the release sends the notice";
    EXPECT_GE(release_ms, 900u) << "the notice did not wait for the hung window";
    EXPECT_LT(release_ms, 3000u);
}

// Strings 112, 117, 118 and 129 of every table through the page's formatter: each place filled
// with the page's arguments, nothing left for printf.
TEST(asio_page_strings, EveryTableFormatsTheValueLabels) {
    const std::uint16_t tables[] = {1028, 1031, 1033, 1036, 1040, 1041, 1042, 1043, 1049, 2052, 2070, 3082};
    const HMODULE module = ::GetModuleHandleW(nullptr);
    for (std::uint16_t table : tables) {
        const std::wstring samples = textfmt::Format(LoadStringFromTable(module, IDS_ASIO_SAMPLES_FORMAT, table), {256});
        const std::wstring latency = textfmt::Format(LoadStringFromTable(module, IDS_ASIO_LATENCY_FORMAT, table), {43, 5});
        const std::wstring rate = textfmt::Format(LoadStringFromTable(module, IDS_ASIO_RATE_FORMAT, table), {96000});
        const std::wstring missing =
            textfmt::Format(LoadStringFromTable(module, IDS_ASIO_NOT_INSTALLED_FORMAT, table), {kModelName});
        for (const std::wstring* text : {&samples, &latency, &rate, &missing}) {
            EXPECT_EQ(text->find(L'%'), std::wstring::npos) << table;
            EXPECT_GT(text->size(), 4u) << table;
        }
        EXPECT_NE(samples.find(L"256"), std::wstring::npos) << table;
        EXPECT_NE(rate.find(L"96000"), std::wstring::npos) << table;
        EXPECT_NE(missing.find(L"QX-7000"), std::wstring::npos) << table;
        // Whole and tenths with one separator between them.
        const std::size_t whole = latency.find(L"43");
        ASSERT_NE(whole, std::wstring::npos) << table;
        EXPECT_TRUE(latency.compare(whole + 2, 2, L".5") == 0 || latency.compare(whole + 2, 2, L",5") == 0) << table;
    }
    EXPECT_EQ(textfmt::Format(LoadStringFromTable(module, IDS_ASIO_LATENCY_FORMAT, 1033), {5, 3}), L"5.3msec");
    EXPECT_EQ(textfmt::Format(LoadStringFromTable(module, IDS_ASIO_LATENCY_FORMAT, 1031), {5, 3}), L"5,3 ms");
    EXPECT_EQ(textfmt::Format(LoadStringFromTable(module, IDS_ASIO_RATE_FORMAT, 1031), {44100}), L"44100 Hz");
    EXPECT_EQ(textfmt::Format(LoadStringFromTable(module, IDS_ASIO_SAMPLES_FORMAT, 1033), {1920}), L"1920 Sample");
}
