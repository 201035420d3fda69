// The utility's start as the user sees it, in this process against the stand-in library and the
// stand-in driver server registered under the master-out driver's name: the driver's messages
// before any dialog and without the library; with a driver that holds its creation, the dialog
// being made meanwhile but not shown and the library not started; once the driver answers, the
// library started before the dialog reads its settings and devices.
#include "masterout_config/app/local_strings.hpp"
#include "masterout_config/app/masterout_app.hpp"
#include "masterout_config/app/tests/standin_state.hpp"
#include "resource_ids.h"
#include "tests/support/wait_until.hpp"
#include "win32/module_path.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

constexpr wchar_t kClassId[] = L"{7A3101A5-0C05-4A51-9D00-00000000A5C0}";
constexpr wchar_t kDriverKey[] = L"SOFTWARE\\ASIO\\Velmora MIX ASIO x64";
constexpr wchar_t kStandinSettings[] = L"Software\\QxSimAsio";
constexpr DWORD kUntilReleased = 0xFFFFFFFE;
constexpr wchar_t kTemplateCaption[] = L"ASIO Settings";  // the dialog's title until it is initialised

void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    ::RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * 2));
}

void RegisterDriver() {
    const std::wstring path = win32::ModuleFilePath();
    const std::wstring server = path.substr(0, path.find_last_of(L"\\/") + 1) + L"qxsim_asio_driver.dll";
    const std::wstring classKey = std::wstring(L"CLSID\\") + kClassId + L"\\InprocServer32";
    SetText(HKEY_CLASSES_ROOT, classKey, nullptr, server);
    SetText(HKEY_CLASSES_ROOT, classKey, L"ThreadingModel", L"Apartment");
    SetText(HKEY_LOCAL_MACHINE, kDriverKey, L"CLSID", kClassId);
}

void UnregisterDriver() {
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClassId).c_str());
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kDriverKey);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kStandinSettings);
}

HWND Visible(const wchar_t* title) {
    const HWND window = ::FindWindowW(L"#32770", title);
    return window && ::IsWindowVisible(window) ? window : nullptr;
}

std::wstring BoxText(HWND box) {
    return testsupport::WindowTextOf(::GetDlgItem(box, 0xFFFF));  // a message box's text
}

class MasterOutStart : public ::testing::Test {
protected:
    void TearDown() override { UnregisterDriver(); }
    testsupport::StandinState state_{L"start"};
    const std::wstring title_ = LoadLocalString(IDS_TITLE);
};

TEST_F(MasterOutStart, TheDriversMessagesComeBeforeAnyDialogAndWithoutTheLibrary) {
    struct Case {
        const char* what;
        bool registered;
        bool inUse;
        unsigned text;
    } cases[] = {
        {"driver missing", false, false, IDS_DRIVER_MISSING},
        {"driver in use", true, true, IDS_DEVICE_IN_USE},
    };
    for (const Case& c : cases) {
        UnregisterDriver();
        if (c.registered) RegisterDriver();
        win32::KernelHandle inUse(c.inUse ? ::CreateMutexW(nullptr, FALSE, kDriverInUseMutexName) : nullptr);
        state_.Write("");
        state_.ClearCalls();
        std::wstring shown;
        bool dialogMeanwhile = true;
        std::string callsMeanwhile = "not read";
        std::thread user([&] {
            HWND box = nullptr;
            if (!testsupport::WaitUntil([&] { return (box = Visible(title_.c_str())) != nullptr; })) return;
            shown = BoxText(box);
            dialogMeanwhile = ::FindWindowW(L"#32770", kTemplateCaption) != nullptr;
            callsMeanwhile = state_.Calls();
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        CMMPASIOConfigApp app;
        EXPECT_FALSE(app.InitInstance()) << c.what;
        user.join();
        EXPECT_EQ(shown, LoadLocalString(c.text)) << c.what;
        EXPECT_FALSE(dialogMeanwhile) << c.what;
        EXPECT_EQ(callsMeanwhile, "") << c.what;
        EXPECT_EQ(state_.Calls(), "") << c.what;
    }
}

TEST_F(MasterOutStart, ADialogMadeWhileTheDriverOpensShowsOnlyOnceItAnswered) {
    UnregisterDriver();
    RegisterDriver();
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kStandinSettings, L"CreateDelayMs", REG_DWORD, &kUntilReleased,
                      sizeof kUntilReleased);
    win32::KernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, L"QxSimAsioRelease"));
    state_.Write("");
    state_.ClearCalls();
    bool madeWhileHeld = false, shownWhileHeld = true, shownOnceAnswered = false;
    std::string callsWhileHeld = "not read", callsWhenShown = "not read";
    std::thread user([&] {
        // The driver is inside its creation (its server loaded) and the dialog has been made.
        madeWhileHeld = testsupport::WaitUntil([&] {
            return ::GetModuleHandleW(L"qxsim_asio_driver.dll") && ::FindWindowW(L"#32770", kTemplateCaption);
        });
        shownWhileHeld = Visible(kTemplateCaption) || Visible(title_.c_str());
        callsWhileHeld = state_.Calls();
        ::SetEvent(release.get());
        HWND dialog = nullptr;
        shownOnceAnswered = testsupport::WaitUntil([&] { return (dialog = Visible(title_.c_str())) != nullptr; });
        callsWhenShown = state_.Calls();
        if (dialog) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CMMPASIOConfigApp app;
    EXPECT_FALSE(app.InitInstance());
    ::SetEvent(release.get());  // should the dialog never have been made
    user.join();
    EXPECT_TRUE(madeWhileHeld);
    EXPECT_FALSE(shownWhileHeld);
    EXPECT_EQ(callsWhileHeld, "");
    EXPECT_TRUE(shownOnceAnswered);
    // The library is started, then the stored settings are read, then the dialog's own reads.
    auto names = [](const std::string& calls) {
        std::string out;
        for (std::size_t at = 0; at < calls.size();) {
            const std::size_t end = calls.find('\n', at);
            out += calls.substr(at, calls.find_first_of(" \n", at) - at) + ";";
            at = end == std::string::npos ? calls.size() : end + 1;
        }
        return out;
    };
    EXPECT_EQ(names(callsWhenShown),
              "VLM_Initialize;VLM_getRegBlockNum;VLM_getRegByteNum;VLM_getRegToggleNum;VLM_getRegSampleRate;"
              "VLM_getDeviceListCount;");
    EXPECT_EQ(names(state_.Calls()), names(callsWhenShown) + "VLM_Finalize;");
}

}  // namespace
