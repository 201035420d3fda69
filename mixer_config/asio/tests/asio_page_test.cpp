// The ASIO page in the real dialog under wine: what it reads from the drivers' keys (every kind
// of bad value), what a drag writes, the 32-bit driver's lock, and an auto-mode user root that
// does not open. The stand-in driver server lies beside the test and is registered as
// "QX-7000 ASIO" for the whole run (the driver list is read once per process).
#include "mixer_config/services/core/startup.hpp"
#include "tests/support/dialog_pages.hpp"  // the dialog and its pages
#include "mixer_config/services/language.hpp"
#include "mixer_config/services/registry.hpp"
#include "mixer_config/asio/asio_driver_keys.hpp"
#include "common/core/text_format.hpp"
#include "string_ids.h"
#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"
#include "tests/support/slider_key_cases.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <atomic>
#include <cstdint>
#include <functional>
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
        RegisterServer();
        ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ASIO\\QX-7000 ASIO", L"CLSID", REG_SZ, kClassId,
                          static_cast<DWORD>(sizeof kClassId));
    }
    static void TearDownTestSuite() {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ASIO\\QX-7000 ASIO");
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClassId).c_str());
        delete gdiplus;
        gdiplus = nullptr;
    }
    // The stand-in driver's server (without it the driver is listed but not installed).
    static void RegisterServer() {
        const std::wstring classKey = std::wstring(L"CLSID\\") + kClassId + L"\\InprocServer32";
        const std::wstring server = Folder() + L"qxsim_asio_driver.dll";
        ::RegSetKeyValueW(HKEY_CLASSES_ROOT, classKey.c_str(), nullptr, REG_SZ, server.c_str(),
                          static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
        // As ASIO drivers register themselves: created in the apartment of the thread that asks.
        ::RegSetKeyValueW(HKEY_CLASSES_ROOT, classKey.c_str(), L"ThreadingModel", REG_SZ, L"Apartment",
                          static_cast<DWORD>(sizeof L"Apartment"));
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
                       wow64 = FrameAccess::RunningUnderWow64(d);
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

constexpr DWORD kUntilReleased = 0xFFFFFFFE;  // the stand-in waits for the release event
constexpr DWORD kShortBound = 1000;

// The stand-in's release event, held by the test so that it exists while a creation waits on it.
struct ReleaseEvent {
    win32::KernelHandle event{::CreateEventW(nullptr, TRUE, FALSE, L"QxSimAsioRelease")};
    // Lets a waiting creation return and waits until the driver's thread is back.
    bool ReleaseAndWait() {
        ::SetEvent(event.get());
        testsupport::WaitUntil([] { return !AsioDriverStillCreating(); });
        ::ResetEvent(event.get());
        return !AsioDriverStillCreating();
    }
};

std::wstring InUseText() { return LoadUiString(IDS_ASIO_DRIVER_IN_USE); }

}  // namespace

// A driver slow at its first load only, the bound shortened to 1 s: it answers at once, after the
// bound, or never, each followed by later entries. A late answer is not taken for the next entry
// (that entry waits for its own); a driver found at a later entry gives the overlay the in-use
// text (not-installed, once on, stays for the run); one still inside is not waited for again;
// and the window answers what other threads send it while an entry waits.
TEST_F(asio_page, ASlowDriverIsFoundAtALaterEntryAndALateAnswerCountsForNothing) {
    asio_keys::SetDriverAnswerBound(kShortBound);
    ReleaseEvent release;
    ASSERT_TRUE(release.event);
    const std::wstring notInstalledText =
        textfmt::Format(LoadUiString(IDS_ASIO_NOT_INSTALLED_FORMAT), {kModelName});

    {
        SCOPED_TRACE("answers at once");
        CMixerConfigDlg dialog;
        bool atStart = false, again = false;
        OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                       atStart = !testsupport::AsioState(d).notInstalled;
                       EnterAsioTab(d);
                       again = !testsupport::AsioState(d).notInstalled;
                   })});
        EXPECT_TRUE(atStart);
        EXPECT_TRUE(again) << "second entry";
    }
    {
        SCOPED_TRACE("answers after the bound");
        SetCreateDelay(kUntilReleased);
        CMixerConfigDlg dialog;
        bool atStart = true, cameBack = false, cameBackAgain = false;
        std::wstring second, third;
        DWORD secondTook = 0;
        OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                       atStart = testsupport::AsioState(d).notInstalled;
                       cameBack = release.ReleaseAndWait();  // the late answer: installed
                       // Stuck again: the second entry waits for its own answer.
                       secondTook = Timed([&] { EnterAsioTab(d); });
                       second = testsupport::AsioState(d).messageText;
                       cameBackAgain = release.ReleaseAndWait();
                       SetCreateDelay(0);
                       EnterAsioTab(d);
                       third = testsupport::AsioState(d).messageText;
                   })});
        EXPECT_TRUE(atStart) << "not installed at the first look";
        EXPECT_TRUE(cameBack);
        EXPECT_EQ(second, notInstalledText) << "the late answer counted for the second entry";
        EXPECT_GE(secondTook + 50, kShortBound) << "the second entry waited for its own answer";
        EXPECT_TRUE(cameBackAgain);
        EXPECT_EQ(third, InUseText()) << "found at the third entry";
    }
    {
        SCOPED_TRACE("never answers");
        SetCreateDelay(0);
        CMixerConfigDlg dialog;
        DWORD_PTR length = 0;
        bool answered = false, notInstalled = false;
        DWORD answeredAt = 0, entryEnded = 0, secondTook = 0;
        std::wstring second;
        OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                       SetCreateDelay(kUntilReleased);
                       const HWND window = d.GetSafeHwnd();
                       std::thread sender([&] {
                           testsupport::WaitUntil([] { return AsioDriverStillCreating(); });
                           answered = ::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000,
                                                            &length) != 0;
                           answeredAt = ::GetTickCount();
                       });
                       EnterAsioTab(d);
                       entryEnded = ::GetTickCount();
                       sender.join();
                       notInstalled = testsupport::AsioState(d).notInstalled;
                       secondTook = Timed([&] { EnterAsioTab(d); });
                       second = testsupport::AsioState(d).messageText;
                   })});
        const bool cameBack = release.ReleaseAndWait();
        SetCreateDelay(0);
        EXPECT_TRUE(notInstalled);
        EXPECT_TRUE(answered);
        EXPECT_GT(length, 0u) << "the title's length";
        EXPECT_LT(static_cast<long>(answeredAt - entryEnded), 0L) << "answered only after the entry's wait";
        EXPECT_LT(secondTook, kShortBound / 2) << "the driver still inside is not waited for again";
        EXPECT_EQ(second, notInstalledText);
        EXPECT_TRUE(cameBack);
    }
    asio_keys::SetDriverAnswerBound(0);
}

namespace {

// A running driver's window ("QX_7000_Asio_WndProc", where the page sends its notice) on a
// thread of its own, as the driver's host has it; gone, with its class, at the end of the scope.
class DriverWindow {
public:
    explicit DriverWindow(WNDPROC proc) {
        win32::KernelHandle ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        thread_ = std::thread([this, proc, &ready] {
            threadId_ = ::GetCurrentThreadId();
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = proc;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"QX_7000_Asio_WndProc";
            ::RegisterClassW(&windowClass);
            HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                            nullptr, windowClass.hInstance, nullptr);
            ::SetEvent(ready.get());
            MSG message;
            while (window && ::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
            if (window) ::DestroyWindow(window);
            ::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
        });
        ready_ = ::WaitForSingleObject(ready.get(), 10000) == WAIT_OBJECT_0;
    }
    ~DriverWindow() {
        if (ready_) ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    DriverWindow(const DriverWindow&) = delete;
    DriverWindow& operator=(const DriverWindow&) = delete;
    bool Ready() const { return ready_; }

private:
    std::thread thread_;
    DWORD threadId_ = 0;
    bool ready_ = false;
};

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
    hangUntil = release.get();
    DWORD release_ms = 0;
    bool changed = false;
    {
        DriverWindow driver(&HangingDriverProc);
        ASSERT_TRUE(driver.Ready());
        CMixerConfigDlg dialog;
        OnAsioPage(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                       FrameAccess::Device(d).connected = true;  // the notice goes out only then
                       Send(d, WM_LBUTTONDOWN, 340, 397);
                       Send(d, WM_MOUSEMOVE, 400, 397);
                       changed = testsupport::AsioState(d).bufferBlocks != 4;
                       const DWORD start = ::GetTickCount();
                       Send(d, WM_LBUTTONUP, 400, 397);  // the notice
                       release_ms = ::GetTickCount() - start;
                   })});
        ::SetEvent(release.get());
    }
    EXPECT_TRUE(changed) << "the drag changed the buffer, so the release sends the notice";
    EXPECT_GE(release_ms, 900u) << "the notice did not wait for the hung window";
    EXPECT_LT(release_ms, 3000u);
}

// ---- the page's keys in the real dialog ----

namespace {

std::atomic<int> notices{0};

// A driver's window that counts the page's notices.
LRESULT CALLBACK CountingDriverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0x8001) ++notices;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A key message as the message loop hands it to the dialog, no modifier held; `repeat`: the
// key was down already (a held key's auto-repeat). True: the dialog took it.
bool KeyDown(CMixerConfigDlg& d, WPARAM vk, bool repeat = false) {
    BYTE none[256] = {};
    ::SetKeyboardState(none);
    MSG down{d.GetSafeHwnd(), WM_KEYDOWN, vk, repeat ? LPARAM(1 << 30) | 1 : 1, 0, {}};
    return d.PreTranslateMessage(&down) != FALSE;
}
void KeyUp(CMixerConfigDlg& d, WPARAM vk) {
    MSG up{d.GetSafeHwnd(), WM_KEYUP, vk, LPARAM(0xC0000001u), 0, {}};
    d.PreTranslateMessage(&up);
}
bool Key(CMixerConfigDlg& d, WPARAM vk) {
    const bool taken = KeyDown(d, vk);
    KeyUp(d, vk);
    return taken;
}
// Tab from the tab strip to control `focus` (1 the slider, 2 "Standard Setting").
void FocusControl(CMixerConfigDlg& d, int focus) {
    for (int i = 0; i < 3 && d.FocusIndex() != focus; ++i) Key(d, VK_TAB);
}
std::uint32_t Written() { return Read(kKey32, L"blockNum"); }

// Starts on the ASIO page with `blocks` stored, the mixer connected and a running driver that
// counts its notices; runs `keys` with the focus on the tab strip.
void WithKeys(int blocks, const std::function<void(CMixerConfigDlg&)>& keys) {
    if (blocks) SetDword(kKey32, L"blockNum", static_cast<std::uint32_t>(blocks));
    DriverWindow driver(&CountingDriverProc);
    ASSERT_TRUE(driver.Ready());
    notices = 0;
    CMixerConfigDlg dialog;
    bool ran = false;
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", 2);
    RunModalScript(dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                       FrameAccess::Device(d).connected = true;  // the notice goes out only then
                       ASSERT_EQ(d.FocusIndex(), 0);
                       keys(d);
                       ran = true;
                   })});
    EXPECT_TRUE(ran);
}

}  // namespace

// Each step key writes "blockNum" to both drivers' keys at once, clamped to 1..30; the driver
// hears of it once, at the key's release, when the step changed the size.
TEST_F(asio_page, SliderKeysWriteEachStepAndTheDriverHearsAtTheRelease) {
    WithKeys(9, [](CMixerConfigDlg& d) {
        FocusControl(d, 1);
        ASSERT_EQ(d.FocusIndex(), 1);
        // The standard trackbar's keys, the same table as the master-out dialog's.
        for (const testsupport::SliderKeyCase& c : testsupport::kSliderKeyCases) {
            testsupport::PageOf<AsioPage>(d).SetAsioBuffer32(c.from, true);
            testsupport::PageOf<AsioPage>(d).SetAsioBuffer64(c.from, true);
            const auto to = static_cast<std::uint32_t>(c.to);
            const int heard = notices;
            EXPECT_TRUE(KeyDown(d, c.vk)) << c.key << " from " << c.from;
            EXPECT_EQ(Written(), to) << c.key << " from " << c.from;
            EXPECT_EQ(Read(kKey64, L"blockNum"), to) << c.key << " from " << c.from;
            EXPECT_EQ(testsupport::AsioState(d).bufferBlocks, c.to) << c.key << " from " << c.from;
            EXPECT_EQ(notices, heard) << "nothing heard while the key is down: " << c.key;
            KeyUp(d, c.vk);
            EXPECT_EQ(notices, heard + (c.to != c.from ? 1 : 0)) << "at the release: " << c.key << " from " << c.from;
        }
        EXPECT_EQ(d.FocusIndex(), 1) << "no step key moves the focus";
    });
}

// Every default action a screen reader finds on the page, run through MSAA: only "Standard
// Setting" has one, and it presses that button (4 blocks, the driver told once).
TEST_F(asio_page, EachDefaultActionThroughMsaaActsOnItsOwnElement) {
    WithKeys(9, [](CMixerConfigDlg& d) {
        IAccessible* client = nullptr;
        ASSERT_EQ(::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&client)), S_OK);
        long count = 0;
        client->get_accChildCount(&count);
        int actions = 0;
        for (long id = 2; id <= count; ++id) {
            VARIANT child;
            ::VariantInit(&child);
            child.vt = VT_I4;
            child.lVal = id;
            BSTR action = nullptr;
            const bool has = client->get_accDefaultAction(child, &action) == S_OK;
            ::SysFreeString(action);
            if (!has) continue;
            ++actions;
            VARIANT role;
            ::VariantInit(&role);
            client->get_accRole(child, &role);
            EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON) << "child " << id;
            EXPECT_EQ(Written(), 9u);
            EXPECT_EQ(client->accDoDefaultAction(child), S_OK);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
            EXPECT_EQ(Written(), 4u) << "the button's action pressed it";
            EXPECT_EQ(notices, 1);
        }
        EXPECT_EQ(actions, 1);
        client->Release();
    });
}

// A slider step is spoken with its latency: the slider's value and description change, the
// latency read from the slider itself.
std::vector<std::pair<DWORD, LONG>> g_sliderEvents;
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND, LONG objectId, LONG childId, DWORD, DWORD) {
    if (objectId == OBJID_CLIENT && (event == EVENT_OBJECT_VALUECHANGE || event == EVENT_OBJECT_DESCRIPTIONCHANGE))
        g_sliderEvents.emplace_back(event, childId);
}

TEST_F(asio_page, ASliderStepChangesTheSlidersValueAndItsLatencyDescription) {
    WithKeys(4, [](CMixerConfigDlg& d) {
        IAccessible* client = nullptr;
        ASSERT_EQ(::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&client)), S_OK);
        FocusControl(d, 1);
        const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_VALUECHANGE,
                                                     ::GetModuleHandleW(nullptr), &RecordEvent, ::GetCurrentProcessId(), 0,
                                                     WINEVENT_INCONTEXT);
        ASSERT_NE(hook, nullptr);
        g_sliderEvents.clear();
        Key(d, VK_RIGHT);
        ::UnhookWinEvent(hook);
        const LONG slider = 4;  // after the explanation and the sampling rate
        const LONG latency = 5;  // the static text beside it
        EXPECT_EQ(g_sliderEvents, (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_VALUECHANGE, slider},
                                                                       {EVENT_OBJECT_DESCRIPTIONCHANGE, slider},
                                                                       {EVENT_OBJECT_VALUECHANGE, latency}}));
        VARIANT child;
        ::VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = slider;
        BSTR value = nullptr, description = nullptr;
        EXPECT_EQ(client->get_accValue(child, &value), S_OK);
        EXPECT_EQ(client->get_accDescription(child, &description), S_OK);
        EXPECT_EQ(std::wstring(value ? value : L""), L"320 Sample");
        EXPECT_EQ(std::wstring(description ? description : L""), L"Latency 6.6msec");
        ::SysFreeString(value);
        ::SysFreeString(description);
        client->Release();
    });
}

// A held key repeats: every repeat is a step and a write, and the driver hears once, when the
// hold ends: the key released, the focus gone (Tab) or the application deactivated. A hold back
// where it began tells nothing, as a drag back does.
TEST_F(asio_page, AHeldKeyIsOneNoticeWhicheverWayTheHoldEnds) {
    struct Case {
        const char* what;
        WPARAM held, then;  // a second key pressed during the hold (0: none)
        void (*end)(CMixerConfigDlg&);
        std::uint32_t blocks;
        int notices;
        int focus;
    };
    const Case cases[] = {
        {"released", VK_RIGHT, 0, [](CMixerConfigDlg& d) { KeyUp(d, VK_RIGHT); }, 14, 1, 1},
        {"the focus left by Tab", VK_RIGHT, 0, [](CMixerConfigDlg& d) { Key(d, VK_TAB); }, 14, 1, 2},
        {"the application deactivated", VK_NEXT, 0,
         [](CMixerConfigDlg& d) { ::SendMessageW(d.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0); }, 29, 1, 1},
        {"back where it began", VK_RIGHT, VK_LEFT, [](CMixerConfigDlg& d) { KeyUp(d, VK_RIGHT); }, 9, 0, 1},
    };
    for (const Case& c : cases) {
        Clear();
        std::vector<std::uint32_t> written;
        int heldNotices = -1, endNotices = -1, focus = -1;
        WithKeys(9, [&](CMixerConfigDlg& d) {
            FocusControl(d, 1);
            KeyDown(d, c.held);
            written.push_back(Written());
            for (int i = 0; i < 4; ++i) {
                KeyDown(d, c.held, true);
                written.push_back(Written());
            }
            if (c.then) {
                for (int i = 0; i < 5; ++i) KeyDown(d, c.then, i > 0);
                KeyUp(d, c.then);
            }
            heldNotices = notices;
            c.end(d);
            endNotices = notices;
            KeyUp(d, c.held);  // released after the hold has ended: nothing more
            focus = d.FocusIndex();
        });
        const std::vector<std::uint32_t> steps =
            c.held == VK_NEXT ? std::vector<std::uint32_t>{13, 17, 21, 25, 29} : std::vector<std::uint32_t>{10, 11, 12, 13, 14};
        EXPECT_EQ(written, steps) << c.what;
        EXPECT_EQ(Written(), c.blocks) << c.what;
        EXPECT_EQ(heldNotices, 0) << "nothing heard during the hold: " << c.what;
        EXPECT_EQ(endNotices, c.notices) << "when the hold ends: " << c.what;
        EXPECT_EQ(notices, c.notices) << "and nothing more: " << c.what;
        EXPECT_EQ(focus, c.focus) << c.what;
    }
}

// Space and Enter on "Standard Setting" do what a release over it does: 4 blocks in both keys
// (written even when the page shows 4 already), the driver told when that changed the size.
TEST_F(asio_page, SpaceAndEnterPressStandardSettingAsAClickDoes) {
    for (const WPARAM vk : {WPARAM(VK_SPACE), WPARAM(VK_RETURN)}) {
        Clear();
        std::vector<std::uint32_t> seen;
        WithKeys(20, [&](CMixerConfigDlg& d) {
            FocusControl(d, 2);
            seen.push_back(static_cast<std::uint32_t>(d.FocusIndex()));
            seen.push_back(Key(d, vk));
            seen.push_back(Written());
            seen.push_back(Read(kKey64, L"blockNum"));
            seen.push_back(static_cast<std::uint32_t>(notices));
            SetDword(kKey32, L"blockNum", 7);  // changed outside: the page still shows 4
            KeyDown(d, vk);
            seen.push_back(Written());
            SetDword(kKey32, L"blockNum", 7);
            KeyDown(d, vk, true);  // a repeat presses nothing
            KeyUp(d, vk);
            seen.push_back(Written());
            seen.push_back(static_cast<std::uint32_t>(notices));
            seen.push_back(testsupport::AsioState(d).interaction == AsioPage::Interaction::Idle);
        });
        EXPECT_EQ(seen, (std::vector<std::uint32_t>{2, 1, 4, 4, 1, 4, 7, 1, 1})) << vk;
    }
}

// While the driver's mutex locks the page, or the driver is not installed, neither control takes
// a key: the focus is on the tab strip, nothing is written and the driver hears nothing. A hold
// the lock cuts short tells nothing either, as a drag's release on a locked page.
TEST_F(asio_page, LockedOrWithoutTheDriverThePageTakesNoKey) {
    const WPARAM keys[] = {VK_TAB, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_SPACE, VK_RETURN};
    // Locked: the slider has the focus and a key is held when the lock comes.
    {
        win32::KernelHandle mutex;
        DriverWindow driver(&CountingDriverProc);
        ASSERT_TRUE(driver.Ready());
        notices = 0;
        CMixerConfigDlg dialog;
        std::uint32_t beforeLock = 0;
        int focus = -1, slot = -1;
        std::vector<std::uint32_t> written;
        const auto failed = RunModalScript(
            dialog, {
                        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                            FrameAccess::Device(d).connected = true;
                            EnterAsioTab(d);
                            FocusControl(d, 1);
                            KeyDown(d, VK_DOWN);  // one block more, as a trackbar
                            beforeLock = Written();
                            mutex.reset(::CreateMutexW(nullptr, FALSE, L"Global\\NTQX-7000_ASIO"));
                        }),
                        {[](CMixerConfigDlg& d) { return testsupport::AsioState(d).driver32.inUse; }, 100},
                        Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                            KeyUp(d, VK_DOWN);
                            for (const WPARAM vk : keys) {
                                if (vk == VK_RIGHT) continue;  // the tab strip's key: it shows the next page
                                Key(d, vk);
                                written.push_back(Written());
                            }
                            focus = d.FocusIndex();
                            slot = FrameAccess::CurrentSlot(d);
                        }),
                    });
        EXPECT_TRUE(failed.empty()) << "the lock came";
        EXPECT_EQ(beforeLock, 5u);
        EXPECT_EQ(written, std::vector<std::uint32_t>(written.size(), 5u));
        EXPECT_EQ(notices, 0);
        EXPECT_EQ(focus, 0) << "the lock passed the focus to the tab strip";
        EXPECT_EQ(slot, 2);
    }
    // Without the driver (its server no longer registered): nothing to focus.
    Clear();
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClassId).c_str());
    bool notInstalled = false;
    int focus = -1;
    std::vector<std::uint32_t> written;
    WithKeys(9, [&](CMixerConfigDlg& d) {
        notInstalled = testsupport::AsioState(d).notInstalled;
        for (const WPARAM vk : keys) {
            if (vk == VK_RIGHT) continue;
            Key(d, vk);
            written.push_back(Written());
        }
        focus = d.FocusIndex();
    });
    RegisterServer();
    EXPECT_TRUE(notInstalled);
    EXPECT_EQ(written, std::vector<std::uint32_t>(written.size(), 9u));
    EXPECT_EQ(Read(kKey64, L"blockNum"), startup::kMissingValue);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(focus, 0);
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
