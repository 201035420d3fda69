#include "mixer_config/app/settings_command.hpp"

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

#include <string>

namespace settings_command {
namespace {

using settings::CommandKind;
using settings::ExitCode;
using settings::Text;

constexpr wchar_t kCommandMutexName[] = L"NTQX-7000_ASIO_SETTING_FILE";
constexpr wchar_t kReplyWindowClass[] = L"QX7000SettingsReply";
constexpr DWORD kTurnWaitMs = 60000;

// The window of a copy that is still starting appears a moment after its mutex.
HWND WaitForRunningWindow() {
    const std::wstring title = WindowTitle();
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (HWND window = ::FindWindowW(nullptr, title.c_str())) return window;
        if (::GetTickCount() - start >= kWindowWaitMs) return nullptr;
        ::Sleep(50);
    }
}

settings_actions::Outcome RunAlone(CommandKind kind, const std::wstring& path) {
    PageLibrary library;
    library.loaded = devlib::LoadDeviceLibrary() == 0;
    int productId = 0;
    if (library.loaded && devlib::VLM_GetProductId(kModelName, productId) == vlm::kStatusDone) library.productId = productId;
    device::LibraryQueries queries;
    device::DeviceMonitor monitor{queries};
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

LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        auto* lines = reinterpret_cast<std::wstring*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (data && lines) {
            if (auto text = settings::DecodeReply(static_cast<std::uint32_t>(data->dwData), data->lpData, data->cbData)) {
                *lines = settings::ToWide(*text);
                return TRUE;
            }
        }
        return FALSE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window: never shown, it only receives the running copy's lines.
class ReplyWindow {
public:
    explicit ReplyWindow(std::wstring& lines) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ReplyProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kReplyWindowClass;
        ::RegisterClassW(&wc);
        window_ = ::CreateWindowExW(0, kReplyWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        if (window_) ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&lines));
    }
    ~ReplyWindow() {
        if (window_) ::DestroyWindow(window_);
    }
    ReplyWindow(const ReplyWindow&) = delete;
    ReplyWindow& operator=(const ReplyWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_ = nullptr;
};

}  // namespace

int LibraryTarget::SetChoice(int setting, int item) {
    return setting == settings::kLevelSetting ? library_.SetBoostLevelIndex(item, vlm::kCommit)
                                              : library_.SetUSBInputAudio(setting, item, vlm::kCommit);
}

void LibraryTarget::WriteBuffer(int blocks) {
    asio_keys::WriteBlocks(HKEY_CURRENT_USER, asio_rules::Driver::Bits32, blocks);
    if (IsRunningUnderWow64()) asio_keys::WriteBlocks(HKEY_CURRENT_USER, asio_rules::Driver::Bits64, blocks);
    if (connected_) asio_keys::NotifyDriver();
}

ExitCode HandOver(HWND running, CommandKind kind, const std::wstring& absolutePath, std::wstring& lines) {
    ReplyWindow reply(lines);
    const auto payload = settings::EncodeRequest(
        kind == CommandKind::Save ? settings::RequestKind::Save : settings::RequestKind::Load, settings::FromWide(absolutePath));
    COPYDATASTRUCT data{};
    data.dwData = settings::kRequestTag;
    data.cbData = static_cast<DWORD>(payload.size());
    data.lpData = const_cast<std::uint8_t*>(payload.data());
    DWORD_PTR answer = 0;
    // Not SMTO_BLOCK: while we wait, the running copy's reply reaches our message-only window.
    if (!::SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(reply.get()),
                               reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer))
        return ExitCode::CopyNotAnswering;
    return settings::ExitCodeOfAnswer(static_cast<std::intptr_t>(answer)).value_or(ExitCode::CopyNotAnswering);
}

ExitCode Run(const settings::Command& command) {
    settings::ConsoleOutput out;
    if (command.kind == CommandKind::Help || command.kind == CommandKind::Bad) {
        const bool bad = command.kind == CommandKind::Bad;
        out.WriteLine(settings_actions::SettingsText(Text::Usage), bad);
        return bad ? ExitCode::BadCommandLine : ExitCode::Done;
    }
    const std::wstring path = settings::AbsolutePath(command.file);

    if (win32::NamedMutexExists(kInstanceMutexName)) {
        std::wstring lines;
        const HWND running = WaitForRunningWindow();
        const ExitCode code = running ? HandOver(running, command.kind, path, lines) : ExitCode::CopyNotAnswering;
        if (code == ExitCode::CopyBusy || code == ExitCode::CopyNotAnswering)
            lines = settings_actions::SettingsText(Text::CopyBusy);
        out.WriteLine(lines, code != ExitCode::Done);
        return code;
    }

    // One command at a time; a normal start is not kept waiting (it takes the instance mutex).
    win32::KernelHandle turn{::CreateMutexW(nullptr, FALSE, kCommandMutexName)};
    const DWORD wait = turn ? ::WaitForSingleObject(turn.get(), kTurnWaitMs) : WAIT_FAILED;
    const settings_actions::Outcome outcome = RunAlone(command.kind, path);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) ::ReleaseMutex(turn.get());
    out.WriteLine(outcome.Text(), outcome.code != settings::ExitCode::Done);
    return outcome.code;
}

}  // namespace settings_command
