/*
 * Carries out one command line and returns its exit code, with the text written to the console.
 * Run settles help and bad command lines, makes the path absolute, and then asks whether the
 * instance mutex exists. If it does, HandOver sends the request to that copy's frame and a
 * ReplyWindow collects the result. If not, Run takes the command mutex and RunAlone builds its own
 * library and device state, ending in the same Save and Load that the window uses.
 */
#include "mixer_config/app/settings_command.hpp"

#include "common/core/text_format.hpp"

#include "mixer_config/app/device/device_monitor.hpp"
#include "mixer_config/app/device/library_queries.hpp"
#include "mixer_config/app/environment.hpp"
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/mixer_config_app.hpp"
#include "mixer_config/app/page_library.hpp"
#include "mixer_config/app/settings_actions.hpp"
#include "mixer_config/asio/asio_driver_keys.hpp"
#include "mixer_config/settings/core/handover.hpp"
#include "mixer_config/settings/win/console_output.hpp"
#include "mixer_config/settings/win/settings_file_io.hpp"
#include "win32/named_mutex.hpp"

#include <optional>
#include <string>

namespace settings_command {
namespace {

using settings::CommandKind;
using settings::ExitCode;
using settings::Text;

constexpr wchar_t kCommandMutexName[] = L"NTQX-7000_ASIO_SETTING_FILE";
constexpr wchar_t kReplyWindowClass[] = L"QX7000SettingsReply";

BOOL CALLBACK FindFrameProc(HWND window, LPARAM found) {
    // SettingsMenu::Offer stores 1 under this name, since a null value would look like no
    // property. TRUE goes on to the next window; FALSE ends the search with this one.
    if (!::GetPropW(window, kFrameProperty)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The window of a copy that is still starting appears a moment after its mutex.
HWND WaitForRunningWindow(DWORD boundMs) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 is 32 ms.
    const DWORD start = ::GetTickCount();
    for (;;) {
        // Looks before testing the time, so even a bound of 0 gets one search.
        if (HWND window = FindRunningFrame()) return window;
        if (::GetTickCount() - start >= boundMs) return nullptr;
        ::Sleep(50);
    }
}

// A path the running copy and this process read alike, or the file error said as a save or a
// load says it.
settings_actions::Outcome BadPath(CommandKind kind, const std::wstring& path) {
    settings_actions::Outcome outcome;
    outcome.code = ExitCode::FileError;
    const std::wstring_view shown = path;
    if (kind == CommandKind::Save) {
        outcome.heading = textfmt::Format(settings_actions::SettingsText(Text::SaveFailed), {shown});
    } else {
        outcome.heading = textfmt::Format(settings_actions::SettingsText(Text::NotLoaded), {shown});
        outcome.lines.push_back(textfmt::Format(settings_actions::SettingsText(Text::CannotRead), {shown}));
    }
    return outcome;
}

// Does the work in this process: it leaves `userKey` null, reads the state once and passes those
// snapshots on.
settings_actions::Outcome RunAlone(CommandKind kind, const std::wstring& path) {
    PageLibrary library;
    library.loaded = devlib::LoadDeviceLibrary() == 0;
    int productId = 0;
    // The id goes through a local, so a failed query leaves the library's product id at 0.
    if (library.loaded && devlib::VLM_GetProductId(kModelName, productId) == vlm::kStatusDone) library.productId = productId;
    device::LibraryQueries queries;
    device::DeviceMonitor monitor{queries};
    // The order counts: the id first, then the start, then the selector query, which depends on
    // `connected`. The view is built last, from what these calls leave in the monitor.
    monitor.productId = library.productId;
    monitor.StartDeviceState();
    if (monitor.connected) monitor.QuerySelectorState();
    const routing::DeviceView view{monitor.connected, monitor.portInfo, monitor.certifyLevel, monitor.selectorState};

    const settings::MixerNow mixer = settings_actions::ReadMixerNow(library, view);
    const settings::BufferNow buffer = settings_actions::ReadBufferNow(HKEY_CURRENT_USER);
    if (kind == CommandKind::Save) return settings_actions::Save(path, mixer, buffer);
    LibraryTarget target(library, mixer.connected);
    return settings_actions::Load(path, mixer, buffer, target);
}

// Runs on the thread that waits in WaitForReply and passes the result to it through the window's
// user data. A message that cannot be decoded leaves the stored reply alone, and the wait goes on.
LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Null while the window is being created, because the constructor sets the pointer
        // afterwards.
        auto* reply = reinterpret_cast<std::optional<settings::Reply>*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (data && reply) {
            // The sender's bytes are valid during this message only, so they are decoded here and
            // the result is kept.
            if (auto decoded = settings::DecodeReply(static_cast<std::uint32_t>(data->dwData), data->lpData, data->cbData)) {
                *reply = std::move(*decoded);
                return TRUE;
            }
        }
        return FALSE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window: never shown, it only receives the running copy's result.
class ReplyWindow {
public:
    ReplyWindow() {
        // A second ReplyWindow in the same process finds the class already registered. That
        // registration fails harmlessly, which is why its result is not tested; the window handle
        // is.
        WNDCLASSW wc{};
        wc.lpfnWndProc = ReplyProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kReplyWindowClass;
        ::RegisterClassW(&wc);
        window_ = ::CreateWindowExW(0, kReplyWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        if (window_) ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reply_));
    }
    ~ReplyWindow() {
        // Windows lets only the creating thread destroy a window, so the object has to live and
        // die on one thread.
        if (window_) ::DestroyWindow(window_);
    }
    // The window holds the address of `reply_`, so a copy would leave it pointing into the other
    // object, and both destructors would destroy the same window.
    ReplyWindow(const ReplyWindow&) = delete;
    ReplyWindow& operator=(const ReplyWindow&) = delete;
    HWND get() const { return window_; }
    const std::optional<settings::Reply>& reply() const { return reply_; }

    // Serves messages until the result is in, the copy's process has ended or `boundMs` passed.
    bool WaitForReply(HANDLE copyProcess, DWORD boundMs) {
        const DWORD start = ::GetTickCount();
        for (;;) {
            MSG message;
            // The result is a sent message: PeekMessageW calls ReplyProc for it without returning
            // it. The loop can therefore end with the reply in, and it is tested again below.
            while (!reply_ && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            if (reply_) return true;
            const DWORD waited = ::GetTickCount() - start;
            // Also keeps the subtraction below from wrapping: with a bound of 60000 and 59000
            // waited, 1000 ms remain.
            if (waited >= boundMs) return false;
            // Without a process handle only messages and the bound can end the wait.
            const DWORD count = copyProcess ? 1 : 0;
            // QS_ALLINPUT includes sent messages, so the result wakes this wait. Other messages
            // wake it too, and the loop goes round with the time that is left.
            const DWORD woke = ::MsgWaitForMultipleObjects(count, &copyProcess, FALSE, boundMs - waited, QS_ALLINPUT);
            // `count` must be tested: with no handles, WAIT_OBJECT_0 means that a message arrived,
            // not that a process ended.
            if (count && woke == WAIT_OBJECT_0) {
                // Gone: a result sent just before the end is still in the queue.
                while (!reply_ && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
                return reply_.has_value();
            }
        }
    }

private:
    HWND window_ = nullptr;
    std::optional<settings::Reply> reply_;
};

// The running copy's process, to stop waiting when it ends (none for this process's own window).
win32::KernelHandle ProcessOf(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // A process id of 0 means the window is already gone. The empty handle, also the result of a
    // failed open, makes WaitForReply do without the process.
    if (!process || process == ::GetCurrentProcessId()) return win32::KernelHandle{};
    return win32::KernelHandle{::OpenProcess(SYNCHRONIZE, FALSE, process)};
}

}  // namespace

// Chooses between level and pair as LibraryReader does, and returns the library's status as it is.
int LibraryTarget::SetChoice(int setting, int item) {
    return setting == settings::kLevelSetting ? library_.SetBoostLevelIndex(item, vlm::kCommit)
                                              : library_.SetUSBInputAudio(setting, item, vlm::kCommit);
}

void LibraryTarget::WriteBuffer(int blocks) {
    // The 64-bit driver's key is written as well when this 32-bit process runs on 64-bit Windows.
    // The driver is told last, when the keys have been written.
    asio_keys::WriteBlocks(HKEY_CURRENT_USER, asio_rules::Driver::Bits32, blocks);
    if (IsRunningUnderWow64()) asio_keys::WriteBlocks(HKEY_CURRENT_USER, asio_rules::Driver::Bits64, blocks);
    if (connected_) asio_keys::NotifyDriver();
}

HWND FindRunningFrame() {
    // EnumWindows also returns zero when the callback stops it, so `found` is what tells the
    // result.
    HWND found = nullptr;
    ::EnumWindows(FindFrameProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

ExitCode HandOver(HWND running, CommandKind kind, const std::wstring& absolutePath, std::wstring& lines,
                  const Bounds& bounds) {
    // Created before the request is sent, because its handle travels with the request and the
    // result may arrive before the wait begins.
    ReplyWindow reply;
    const auto payload = settings::EncodeRequest(
        kind == CommandKind::Save ? settings::RequestKind::Save : settings::RequestKind::Load, settings::FromWide(absolutePath));
    COPYDATASTRUCT data{};
    data.dwData = settings::kRequestTag;
    data.cbData = static_cast<DWORD>(payload.size());
    data.lpData = const_cast<std::uint8_t*>(payload.data());
    DWORD_PTR answer = 0;
    // Set in advance for the early returns, which differ in their code but share this text.
    lines = settings_actions::SettingsText(Text::CopyBusy);
    if (!reply.get() || !::SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(reply.get()),
                                               reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, bounds.acknowledgeMs,
                                               &answer))
        return ExitCode::CopyNotAnswering;
    // The running copy answers before it does the work, so this is only its yes or no. An answer
    // that does not stand for CopyBusy is reported as CopyNotAnswering.
    if (static_cast<std::intptr_t>(answer) != settings::kAnswerAccepted) {
        const auto refused = settings::ExitCodeOfAnswer(static_cast<std::intptr_t>(answer));
        return refused == ExitCode::CopyBusy ? ExitCode::CopyBusy : ExitCode::CopyNotAnswering;
    }
    // Taken: the copy is working. Its result may take as long as the driver and the library do.
    const win32::KernelHandle process = ProcessOf(running);
    if (!reply.WaitForReply(process.get(), bounds.resultMs)) {
        // Whole seconds, rounded down: 60000 ms shows as 60.
        lines = textfmt::Format(settings_actions::SettingsText(Text::CopyNoResult), {static_cast<int>(bounds.resultMs / 1000)});
        return ExitCode::CopyNotAnswering;
    }
    lines = settings::ToWide(reply.reply()->text);
    return reply.reply()->code;
}

ExitCode Run(const settings::Command& command, const Bounds& bounds) {
    settings::ConsoleOutput out;
    if (command.kind == CommandKind::Help || command.kind == CommandKind::Bad) {
        const bool bad = command.kind == CommandKind::Bad;
        out.WriteLine(settings_actions::SettingsText(Text::Usage), bad);
        return bad ? ExitCode::BadCommandLine : ExitCode::Done;
    }
    // Before any hand-over: the running copy reads the path as this process means it, or not at all.
    const std::optional<std::wstring> absolute = settings::AbsolutePath(command.file);
    if (!absolute) {
        const settings_actions::Outcome outcome = BadPath(command.kind, command.file);
        out.WriteLine(outcome.Text(), true);
        return outcome.code;
    }
    const std::wstring& path = *absolute;

    if (win32::NamedMutexExists(kInstanceMutexName)) {
        // Stays as the message when no window appears in time; HandOver replaces it otherwise.
        std::wstring lines = settings_actions::SettingsText(Text::CopyBusy);
        const HWND running = WaitForRunningWindow(bounds.windowMs);
        const ExitCode code = running ? HandOver(running, command.kind, path, lines, bounds) : ExitCode::CopyNotAnswering;
        out.WriteLine(lines, code != ExitCode::Done);
        return code;
    }

    // One command at a time; a normal start is not kept waiting (it takes the instance mutex).
    // A turn not had within the bound does nothing: the other command may be changing the same.
    win32::KernelHandle turn{::CreateMutexW(nullptr, FALSE, kCommandMutexName)};
    // A mutex that could not be created counts as a turn not had.
    const DWORD wait = turn ? ::WaitForSingleObject(turn.get(), bounds.turnMs) : WAIT_FAILED;
    // An abandoned mutex is owned all the same: its last holder ended without releasing it. Both
    // accepted results therefore need the release below.
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
        out.WriteLine(settings_actions::SettingsText(Text::CommandBusy), true);
        return ExitCode::CopyBusy;
    }
    const settings_actions::Outcome outcome = RunAlone(command.kind, path);
    ::ReleaseMutex(turn.get());
    out.WriteLine(outcome.Text(), outcome.code != settings::ExitCode::Done);
    return outcome.code;
}

}  // namespace settings_command
