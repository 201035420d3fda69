// Settings files under wine against the simulated mixer: a save and a load without a window
// (the library and the drivers' keys), and in the real dialog through its pages and a
// command's request (WM_COPYDATA): matching by text, then by index, the report per setting,
// nothing applied from a bad file, and the busy answer while a box is open.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/app/page_library.hpp"
#include "mixer_config/services/registry.hpp"
#include "mixer_config/app/settings_actions.hpp"
#include "mixer_config/app/settings_command.hpp"
#include "mixer_config/settings/core/handover.hpp"
#include "mixer_config/settings/win/settings_file_io.hpp"

#include "mixer_config/services/language.hpp"
#include "tests/support/dialog_pages.hpp"
#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/object_counts.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <cwchar>
#include <fstream>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace {

using settings::ExitCode;
using testsupport::Once;
using Step = testsupport::ModalStep<CMixerConfigDlg>;

constexpr wchar_t kKey32[] = L"SOFTWARE\\QX-7000 ASIO";

std::string ReadBytes(const std::wstring& path) { return settings::ReadSettingsFile(path).bytes; }

bool Has(const std::vector<std::wstring>& lines, const std::wstring& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}
std::string Narrow(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const auto& l : lines) out += std::string(l.begin(), l.end()) + "\n";
    return out;
}

// The library of the simulated mixer, as the command alone uses it.
struct AloneMixer {
    PageLibrary library;
    routing::DeviceView view;
    AloneMixer() {
        library.loaded = devlib::LoadDeviceLibrary() == 0;
        devlib::VLM_GetProductId(L"QX-7000", library.productId);
        view.connected = devlib::VLM_IsUSBConnection(library.productId) == vlm::kStatusConnected;
        view.port = 0;
        view.certifyLevel = 1;
        view.selectors = {6, 6, 3, 0};
    }
    settings_actions::Outcome Save(const std::wstring& path) {
        return settings_actions::Save(path, settings_actions::ReadMixerNow(library, view),
                                      settings_actions::ReadBufferNow(HKEY_CURRENT_USER));
    }
    settings_actions::Outcome Load(const std::wstring& path) {
        const auto mixer = settings_actions::ReadMixerNow(library, view);
        settings_command::LibraryTarget target(library, mixer.connected);
        return settings_actions::Load(path, mixer, settings_actions::ReadBufferNow(HKEY_CURRENT_USER), target);
    }
};

class SettingsWindowTest : public testsupport::GdiplusSuite {
protected:
    void SetUp() override {
        // The report's texts are compared in English: no installed language.
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSettingsKeyPath, L"InstallLanguage");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey32);
        wchar_t folder[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        folder_ = std::wstring(folder) + L"\\";
        statePath_ = folder_ + L"settings-window-state.txt";
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", statePath_.c_str());
        WriteState("");
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey32);
        ::DeleteFileW(statePath_.c_str());
        for (const auto& file : files_) ::DeleteFileW(file.c_str());
    }
    void WriteState(const std::string& text) {
        std::ofstream(std::string(statePath_.begin(), statePath_.end()), std::ios::binary) << text;
    }
    std::string State() { return ReadBytes(statePath_); }
    // "send1=8" as a line of the state file (the simulated mixer adds a comment after the value).
    bool StateHas(const std::string& line) {
        const std::string state = "\n" + State();
        for (const char* end : {"\n", " ", "\r"})
            if (state.find("\n" + line + end) != std::string::npos) return true;
        return false;
    }
    std::wstring File(const wchar_t* name) {
        files_.push_back(folder_ + name);
        return files_.back();
    }
    void Put(const std::wstring& path, const std::string& bytes) { ASSERT_TRUE(settings::WriteSettingsFile(path, bytes)); }

    std::wstring folder_, statePath_;
    std::vector<std::wstring> files_;
};

}  // namespace

// Saved from the standard lists, loaded into a mixer whose lists are longer and ordered
// otherwise: a text found elsewhere is chosen there, a text gone is chosen by its index.
TEST_F(SettingsWindowTest, AloneMatchesByTextThenByIndex) {
    WriteState("send1=8\nsend2=7\nsend5=3\nlevel=0\n");
    const std::wstring path = File(L"alone.qx7000");
    AloneMixer mixer;
    ASSERT_TRUE(mixer.view.connected);
    auto saved = mixer.Save(path);
    EXPECT_EQ(saved.code, ExitCode::Done) << std::string(saved.heading.begin(), saved.heading.end());
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("USB1/2 = 8 \"BOOTH\""), std::string::npos) << text;
    EXPECT_NE(text.find("USBOutputLevel = 0 \"-6 dB\""), std::string::npos) << text;
    EXPECT_NE(text.find("ASIOBufferBlocks = 4"), std::string::npos) << text;

    // "long": the levels are 0 dB, +6 dB, +12 dB; "gaps": USB3/4 reports no count.
    WriteState("lists=long\nsend1=0\nsend2=1\nsend5=0\nlevel=2\n");
    auto loaded = mixer.Load(path);
    // No driver is registered in this test: the buffer is not written, and the report says why.
    EXPECT_EQ(loaded.code, ExitCode::PartlyApplied) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"Buffer Size: not written, because the ASIO driver is not installed"))
        << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB1/2: BOOTH: applied")) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB Output Level: -6 dB: not offered by this mixer, applied by position as 0 dB"))
        << Narrow(loaded.lines);
    EXPECT_TRUE(StateHas("send1=8")) << State();
    EXPECT_TRUE(StateHas("level=0")) << State();

    WriteState("lists=gaps\nsend1=0\nsend2=1\nsend5=0\nlevel=1\n");
    loaded = mixer.Load(path);
    EXPECT_EQ(loaded.code, ExitCode::PartlyApplied) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB3/4: MASTER: not available on this mixer")) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB9/10: CH3 (Post Fader): applied")) << Narrow(loaded.lines);
}

TEST_F(SettingsWindowTest, ABadFileAppliesNothing) {
    WriteState("send1=3\nlevel=1\n");
    const std::string before = State();
    const std::wstring path = File(L"bad.qx7000");
    Put(path, "QX-7000 settings file, format 1\r\nUSB1/2 = 7 \"MASTER\"\r\nUSBOutputLevel = 2 \"+6 dB\"\r\n"
              "USB9/10 = 300 \"x\"\r\n");
    AloneMixer mixer;
    const auto loaded = mixer.Load(path);
    EXPECT_EQ(loaded.code, ExitCode::BadFile);
    ASSERT_EQ(loaded.lines.size(), 1u);
    EXPECT_EQ(loaded.lines[0], L"Line 4: USB9/10 is out of range (0 to 255).");
    EXPECT_EQ(State(), before);

    const auto missing = mixer.Load(File(L"missing.qx7000"));
    EXPECT_EQ(missing.code, ExitCode::FileError);
    EXPECT_EQ(State(), before);
}

// In the window: the pages' own paths (the output page's value and the library), the report,
// no warning box; a command's request is answered as the menu would do it, or busy.
TEST_F(SettingsWindowTest, TheWindowLoadsThroughItsPagesAndAnswersRequests) {
    WriteState("send1=3\nsend2=3\nsend3=3\nlevel=1\n");
    const std::wstring path = File(L"window.qx7000");
    Put(path, "QX-7000 settings file, format 1\r\nUSB1/2 = 7 \"MASTER\"\r\nUSB3/4 = 3 \"CH2 (Post Fader)\"\r\n"
              "USB5/6 = 9 \"CH3 (Post Trim)\"\r\nUSBOutputLevel = 2 \"+6 dB\"\r\n");
    CMixerConfigDlg dialog;
    bool ran = false;
    const auto failed = testsupport::RunModalScript(
        dialog,
        {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
             ASSERT_TRUE(FrameAccess::Device(d).connected);
             FrameAccess::Device(d).portInfo = 0;
             FrameAccess::Device(d).certifyLevel = 1;
             FrameAccess::Device(d).selectorState = {6, 6, 3, 0};
             const auto outcome = d.LoadSettingsFile(path);
             EXPECT_EQ(outcome.code, ExitCode::Done) << Narrow(outcome.lines);
             EXPECT_TRUE(Has(outcome.lines, L"USB1/2: MASTER: applied")) << Narrow(outcome.lines);
             EXPECT_TRUE(Has(outcome.lines, L"USB3/4: CH2 (Post Fader): already set")) << Narrow(outcome.lines);
             // Items 0..2 answer 101: channel 3's selector is not on USB-A, said once in the report.
             EXPECT_TRUE(Has(outcome.lines,
                             L"Turn the input selector of CH3 to the USB port the computer is connected to: until "
                             L"then the chosen source does not reach the computer."))
                 << Narrow(outcome.lines);
             EXPECT_FALSE(d.PageAt(1).ShowsMessageBox());
             EXPECT_TRUE(StateHas("send1=7")) << State();
             EXPECT_TRUE(StateHas("level=2")) << State();

             // A request as a windowless command sends it, from this thread.
             WriteState("send1=0\nsend2=3\nsend3=3\nlevel=0\n");
             std::wstring lines;
             EXPECT_EQ(settings_command::HandOver(d.GetSafeHwnd(), settings::CommandKind::Load, path, lines),
                       ExitCode::Done);
             EXPECT_NE(lines.find(L"USB1/2: MASTER: applied"), std::wstring::npos);
             EXPECT_TRUE(StateHas("send1=7")) << State();

             FrameAccess::ModalBoxes(d) = 1;  // as while a file dialog or the report is open
             EXPECT_EQ(settings_command::HandOver(d.GetSafeHwnd(), settings::CommandKind::Load, path, lines),
                       ExitCode::CopyBusy);
             FrameAccess::ModalBoxes(d) = 0;

             // Not our payload: answered as by any window (0), which the command takes as no answer.
             COPYDATASTRUCT data{};
             data.dwData = settings::kRequestTag + 1;
             EXPECT_EQ(::SendMessageW(d.GetSafeHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
             ran = true;
         })});
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(ran);
}

namespace {

void Press(CMixerConfigDlg& d, int x, int y) {
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A box of ours: a dialog of the system's class owned by the frame.
struct OwnedSearch {
    HWND frame;
    HWND found;
};
BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<OwnedSearch*>(data);
    if (testsupport::ClassNameOf(window) != L"#32770" || ::GetWindow(window, GW_OWNER) != s->frame || !::IsWindowVisible(window))
        return TRUE;
    s->found = window;
    return FALSE;
}
HWND OwnedDialog(HWND frame) {
    OwnedSearch search{frame, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int driverNotices = 0;
LRESULT CALLBACK DriverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0x8001) ++driverNotices;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// The command finds the frame by its property: a window of the same title (the copy's own
// report box has it) is passed over. A request closes an open list first, as the menu does,
// so that no key in the list can choose the old item again.
TEST_F(SettingsWindowTest, ARequestFindsTheFrameAndClosesItsListFirst) {
    WriteState("send1=3\nsend2=3\nlevel=1\n");
    const std::wstring path = File(L"list.qx7000");
    Put(path, "QX-7000 settings file, format 1\r\nUSB1/2 = 7 \"MASTER\"\r\n");
    CMixerConfigDlg dialog;
    bool ran = false;
    const auto failed = testsupport::RunModalScript(
        dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
            HWND sameTitle = ::CreateWindowExW(0, L"STATIC", WindowTitle().c_str(), WS_POPUP, 0, 0, 10, 10, nullptr,
                                                nullptr, nullptr, nullptr);
            ASSERT_TRUE(sameTitle);
            ASSERT_EQ(::FindWindowW(nullptr, WindowTitle().c_str()), sameTitle);  // found first by its title
            EXPECT_EQ(settings_command::FindRunningFrame(), d.GetSafeHwnd());
            ::DestroyWindow(sameTitle);

            Press(d, layout::TabBodyX(static_cast<int>(layout::PageKind::MixerOutput)) + 45, 70);
            ASSERT_EQ(FrameAccess::CurrentSlot(d), static_cast<int>(layout::PageKind::MixerOutput));
            testsupport::OutputPage(d).OpenList(0, true);
            ASSERT_TRUE(testsupport::OutputState(d).pullDownOpen);
            std::wstring lines;
            EXPECT_EQ(settings_command::HandOver(d.GetSafeHwnd(), settings::CommandKind::Load, path, lines),
                      ExitCode::Done)
                << std::string(lines.begin(), lines.end());
            EXPECT_FALSE(testsupport::OutputState(d).pullDownOpen) << "the list stayed open over the load";
            EXPECT_TRUE(StateHas("send1=7")) << State();
            ran = true;
        })});
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(ran);
    EXPECT_EQ(settings_command::FindRunningFrame(), nullptr);  // gone with its window
}

// The file dialog of the menu counts as a box: a request meanwhile is answered busy and does
// nothing; once the dialog is closed, the same request runs.
TEST_F(SettingsWindowTest, AFileDialogCountsAsABox) {
    WriteState("send1=3\nlevel=1\n");
    const std::wstring path = File(L"dialog.qx7000");
    Put(path, "QX-7000 settings file, format 1\r\nUSB1/2 = 7 \"MASTER\"\r\n");
    CMixerConfigDlg dialog;
    int busyAnswers = 0;
    const auto failed = testsupport::RunModalScript(
        dialog,
        {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
             ::PostMessageW(d.GetSafeHwnd(), WM_SYSCOMMAND, SettingsMenu::kSysCommandLoadSettings, 0);
         }),
         {[&](CMixerConfigDlg& d) {
              const HWND open = OwnedDialog(d.GetSafeHwnd());
              if (!open) return false;
              EXPECT_EQ(FrameAccess::ModalBoxes(d), 1);
              std::wstring lines;
              if (settings_command::HandOver(d.GetSafeHwnd(), settings::CommandKind::Load, path, lines) ==
                  ExitCode::CopyBusy)
                  ++busyAnswers;
              EXPECT_FALSE(StateHas("send1=7")) << "loaded while the file dialog was open";
              ::PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
              return true;
          },
          100},
         {[&](CMixerConfigDlg& d) {
              if (FrameAccess::ModalBoxes(d) != 0 || OwnedDialog(d.GetSafeHwnd())) return false;
              std::wstring lines;
              EXPECT_EQ(settings_command::HandOver(d.GetSafeHwnd(), settings::CommandKind::Load, path, lines),
                        ExitCode::Done);
              EXPECT_TRUE(StateHas("send1=7")) << State();
              return true;
          },
          100}});
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(busyAnswers, 1);
}

namespace {

// A stand-in for the running copy's frame on a thread of its own, answering a request as told.
enum class FrameAnswer { Busy, ResultAfterTheAcknowledgeBound, NoResult, Hung, NotOurs };

class FakeFrame {
public:
    FakeFrame(FrameAnswer answer, DWORD holdMs) : answer_(answer), holdMs_(holdMs) {
        release_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, ready] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QxFakeSettingsFrame";
            ::RegisterClassW(&wc);
            window_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, this);
            ::SetPropW(window_, settings_command::kFrameProperty, reinterpret_cast<HANDLE>(1));
            ::SetEvent(ready);
            if (answer_ == FrameAnswer::Hung) {
                ::WaitForSingleObject(release_, INFINITE);  // serves no message
            } else {
                MSG message;
                while (::MsgWaitForMultipleObjects(1, &release_, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
                    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
            }
            ::RemovePropW(window_, settings_command::kFrameProperty);
            ::DestroyWindow(window_);
        });
        ::WaitForSingleObject(ready, INFINITE);
        ::CloseHandle(ready);
    }
    ~FakeFrame() {
        ::SetEvent(release_);
        thread_.join();
        ::CloseHandle(release_);
    }
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<FakeFrame*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_COPYDATA || !self) return ::DefWindowProcW(window, message, wParam, lParam);
        switch (self->answer_) {
        case FrameAnswer::Busy: return settings::AnswerOf(ExitCode::CopyBusy);
        case FrameAnswer::NotOurs: return 0;
        default: break;
        }
        ::ReplyMessage(settings::kAnswerAccepted);
        // Working, longer than the command waits for the acknowledgement.
        if (::WaitForSingleObject(self->release_, self->holdMs_) == WAIT_OBJECT_0) return 0;
        if (self->answer_ == FrameAnswer::ResultAfterTheAcknowledgeBound) {
            const auto reply = settings::EncodeReply(ExitCode::PartlyApplied, u"worked long");
            COPYDATASTRUCT back{settings::kReplyTag, static_cast<DWORD>(reply.size()), const_cast<std::uint8_t*>(reply.data())};
            ::SendMessageW(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                           reinterpret_cast<LPARAM>(&back));
        }
        return 0;
    }

    FrameAnswer answer_;
    DWORD holdMs_;
    HANDLE release_ = nullptr;
    HWND window_ = nullptr;
    std::thread thread_;
};

}  // namespace

// The acknowledgement and the result have bounds of their own: a copy that took the request
// and works longer than the first bound is waited for; one that never reports reads as not
// answering, with its own message; busy and a window that does not know the request as before.
TEST_F(SettingsWindowTest, TheCommandWaitsForTheAcknowledgementThenForTheResult) {
    struct Case {
        const char* what;
        FrameAnswer answer;
        DWORD holdMs;
        settings_command::Bounds bounds;
        ExitCode code;
        std::wstring lines;
    };
    const DWORD ack = 500;
    const Case cases[] = {
        {"busy", FrameAnswer::Busy, 0, {1000, ack, 20000, 0}, ExitCode::CopyBusy,
         settings_actions::SettingsText(settings::Text::CopyBusy)},
        {"a result after the acknowledgement's bound", FrameAnswer::ResultAfterTheAcknowledgeBound, 3 * ack,
         {1000, ack, 20000, 0}, ExitCode::PartlyApplied, L"worked long"},
        {"no result within its bound", FrameAnswer::NoResult, 20000, {1000, ack, 2000, 0}, ExitCode::CopyNotAnswering,
         L"The running copy of the utility took the request but gave no result within 2 seconds: look at its window "
         L"to see what was applied."},
        {"hung", FrameAnswer::Hung, 0, {1000, ack, 20000, 0}, ExitCode::CopyNotAnswering,
         settings_actions::SettingsText(settings::Text::CopyBusy)},
        {"not our request", FrameAnswer::NotOurs, 0, {1000, ack, 20000, 0}, ExitCode::CopyNotAnswering,
         settings_actions::SettingsText(settings::Text::CopyBusy)},
    };
    for (const Case& c : cases) {
        FakeFrame frame(c.answer, c.holdMs);
        EXPECT_EQ(settings_command::FindRunningFrame(), frame.window()) << c.what;
        std::wstring lines;
        EXPECT_EQ(settings_command::HandOver(frame.window(), settings::CommandKind::Load, L"C:\\a.qx7000", lines, c.bounds),
                  c.code)
            << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Commands without a window take turns; one that does not get its turn within the bound does
// nothing and says so (5), and the next one after the turn is free runs.
TEST_F(SettingsWindowTest, ACommandWithoutItsTurnDoesNothing) {
    const std::wstring path = File(L"turn.qx7000");
    ::DeleteFileW(path.c_str());
    HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&] {
        HANDLE turn = ::CreateMutexW(nullptr, TRUE, L"NTQX-7000_ASIO_SETTING_FILE");
        ::SetEvent(held);
        ::WaitForSingleObject(release, INFINITE);
        ::ReleaseMutex(turn);
        ::CloseHandle(turn);
    });
    ::WaitForSingleObject(held, INFINITE);
    settings::Command save;
    save.kind = settings::CommandKind::Save;
    save.file = path;
    settings_command::Bounds bounds;
    bounds.turnMs = 200;
    EXPECT_EQ(settings_command::Run(save, bounds), ExitCode::CopyBusy);
    EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "saved without its turn";
    ::SetEvent(release);
    other.join();
    const ExitCode code = settings_command::Run(save, bounds);
    EXPECT_TRUE(code == ExitCode::Done || code == ExitCode::MixerNotConnected) << static_cast<int>(code);
    EXPECT_NE(ReadBytes(path).find("ASIOBufferBlocks = "), std::string::npos);
    ::CloseHandle(held);
    ::CloseHandle(release);
}

// Without a window, the buffer is written as a drag writes it, and the driver is told only
// when the mixer is connected.
TEST_F(SettingsWindowTest, AloneTheDriverIsToldOnlyWithTheMixer) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DriverWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QX_7000_Asio_WndProc";
    ::RegisterClassW(&wc);
    HWND driver = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(driver);
    const std::wstring path = File(L"buffer.qx7000");
    Put(path, "QX-7000 settings file, format 1\r\nASIOBufferBlocks = 9\r\n");
    PageLibrary library;
    for (const bool connected : {false, true}) {
        driverNotices = 0;
        settings::MixerNow mixer;
        mixer.connected = connected;
        settings::BufferNow buffer;  // installed, not in use, 4 blocks
        settings_command::LibraryTarget target(library, connected);
        const auto outcome = settings_actions::Load(path, mixer, buffer, target);
        EXPECT_EQ(outcome.code, ExitCode::Done);  // the file holds no setting of the mixer
        EXPECT_EQ(driverNotices, connected ? 1 : 0) << "connected " << connected;
        win32::RegKey key = RegistryOpen(HKEY_CURRENT_USER, kKey32);
        EXPECT_EQ(RegistryReadDword(key.get(), L"blockNum"), 9u);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey32);
    }
    ::DestroyWindow(driver);
}


namespace {

UINT_PTR CALLBACK CancelAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) ::PostMessageW(::GetParent(dialog), WM_COMMAND, IDCANCEL, 0);
    return 0;
}

// The standard Save dialog alone, opened and cancelled at once.
void OpenAndCancelSaveDialog(HWND owner) {
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpfnHook = CancelAtOnce;
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
    // Bound as the menu binds it: the library loads here, inside the frame's modal run.
    FileDialogLibrary::Standard().Ask(true, dialog);
}

}  // namespace

// A save or load through the file dialog keeps no kernel handle of ours: everything the menu's
// path does around the dialog, twenty times, leaves the count as it was, give or take one. (The
// system's Save dialog alone, opened and cancelled, is measured beside it: it keeps one each time.)
TEST_F(SettingsWindowTest, TheFileDialogPathKeepsNoKernelHandleOfOurs) {
    constexpr int kDialogsAlone = 3;
    WriteState("send1=3\nlevel=1\n");
    const std::wstring path = File(L"handles.qx7000");
    CMixerConfigDlg dialog;
    int ours = -1, dialogAlone = -1;
    const auto failed = testsupport::RunModalScript(
        dialog, {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
            const HKEY root = HKEY_CURRENT_USER;  // the user root outside auto mode
            const auto round = [&] {
                settings_actions::ReadSettingsFolder(root);
                settings_actions::WriteSettingsFolder(root, path);
                d.SaveSettingsFile(path);
                d.LoadSettingsFile(path);
            };
            for (int i = 0; i < 3; ++i) round();  // what is made once, and on a later first use
            const int before = testsupport::CountOwnObjects().handles;
            for (int i = 0; i < 20; ++i) round();
            ours = testsupport::CountOwnObjects().handles - before;

            // A few dialogs only: in a prefix that is new, each costs seconds.
            OpenAndCancelSaveDialog(d.GetSafeHwnd());
            const int beforeDialog = testsupport::CountOwnObjects().handles;
            for (int i = 0; i < kDialogsAlone; ++i) OpenAndCancelSaveDialog(d.GetSafeHwnd());
            dialogAlone = testsupport::CountOwnObjects().handles - beforeDialog;
        })});
    EXPECT_TRUE(failed.empty());
    // One handle a round would be 20; now and then one more appears once (not per round).
    EXPECT_LE(ours, 1);
    std::printf("kernel handles after 20 rounds: ours %+d; the Save dialog alone, %d times: %+d\n", ours, kDialogsAlone,
                dialogAlone);
}

// The dialogs' library is bound when first needed, from the system folder, and only whole.
TEST_F(SettingsWindowTest, TheFileDialogLibraryIsBoundWholeOrNotAtAll) {
    const struct {
        const wchar_t* file;
        bool available;
    } cases[] = {{L"comdlg32.dll", true}, {L"qx-no-such-dialogs.dll", false}, {L"version.dll", false}};
    for (const auto& c : cases) {
        const FileDialogLibrary library(c.file);
        EXPECT_EQ(library.Available(), c.available) << std::string(c.file, c.file + std::wcslen(c.file));
        if (c.available) continue;
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        EXPECT_EQ(library.Ask(false, dialog), FileDialogLibrary::Answer::Unavailable);
    }
}

// Without the dialogs' library, Save and Load settings say why nothing happens, in the box of
// a failure, and the menu works again once it is closed.
TEST_F(SettingsWindowTest, WithoutTheDialogLibraryTheMenuSaysSo) {
    const FileDialogLibrary missing(L"qx-no-such-dialogs.dll");
    for (const UINT command : {SettingsMenu::kSysCommandSaveSettings, SettingsMenu::kSysCommandLoadSettings}) {
        CMixerConfigDlg dialog;
        std::wstring said;
        const auto failed = testsupport::RunModalScript(
            dialog,
            {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                 FrameAccess::SettingsMenuOf(d).UseFileDialogs(missing);
                 ::PostMessageW(d.GetSafeHwnd(), WM_SYSCOMMAND, command, 0);
             }),
             {[&](CMixerConfigDlg& d) {
                  const HWND box = OwnedDialog(d.GetSafeHwnd());
                  if (!box) return false;
                  EXPECT_EQ(FrameAccess::ModalBoxes(d), 1);
                  said = testsupport::WindowTextOf(::GetDlgItem(box, 0xFFFF));
                  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                  return true;
              },
              100},
             {[&](CMixerConfigDlg& d) { return FrameAccess::ModalBoxes(d) == 0 && !OwnedDialog(d.GetSafeHwnd()); },
              100}});
        EXPECT_TRUE(failed.empty()) << command;
        EXPECT_EQ(said, L"qx-no-such-dialogs.dll cannot be read.") << command;
    }
}

// The folder the file dialogs start in: a drive's root keeps its separator, and a folder longer
// than MAX_PATH comes back whole.
TEST_F(SettingsWindowTest, TheRememberedFolderKeepsARootAndALongPath) {
    const std::wstring deep = L"C:\\" + std::wstring(200, L'f') + L"\\" + std::wstring(94, L'g');
    const struct {
        std::wstring file;
        std::wstring folder;
    } cases[] = {{L"C:\\x.qx7000", L"C:\\"}, {L"D:\\Sets\\club.qx7000", L"D:\\Sets"}, {deep + L"\\k.qx7000", deep}};
    for (const auto& c : cases) {
        settings_actions::WriteSettingsFolder(HKEY_CURRENT_USER, c.file);
        EXPECT_EQ(settings_actions::ReadSettingsFolder(HKEY_CURRENT_USER), c.folder) << c.folder.size();
    }
}
