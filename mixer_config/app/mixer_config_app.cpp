#include "mixer_config/app/mixer_config_app.hpp"

#include "mixer_config/app/core/startup.hpp"
#include "mixer_config/app/environment.hpp"
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/app/settings_command.hpp"
#include "mixer_config/settings/core/command_line.hpp"
#include "win32/module_path.hpp"
#include "win32/named_mutex.hpp"

#include <memory>
#include <string>

const wchar_t kInstanceMutexName[] = L"NTQX-7000_ASIO_SETTING";

namespace {

// A copy runs already: bring its window to the front and show nothing ourselves.
void ActivateRunningCopy() { BringToForeground(::FindWindowW(nullptr, WindowTitle().c_str())); }

// The program's own file name, without its folder ("QX-7000_Config.exe").
std::wstring ProgramFileName() {
    const std::wstring path = win32::ModuleFilePath();
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

BOOL CMixerConfigApp::InitInstance() {
    const wchar_t* commandLine = ::GetCommandLineW();

    // The settings switches come first: their file path is never searched for "-Auto".
    const settings::Command command = settings::ParseCommandLine(commandLine, ProgramFileName());
    if (command.kind != settings::CommandKind::Window) {
        exitCode_ = static_cast<int>(settings_command::Run(command));
        return FALSE;
    }

    if (win32::NamedMutexExists(kInstanceMutexName)) {
        ActivateRunningCopy();
        return FALSE;
    }
    win32::KernelHandle mutex{::CreateMutexW(nullptr, TRUE, kInstanceMutexName)};
    const DWORD wait = mutex ? ::WaitForSingleObject(mutex.get(), 0) : WAIT_FAILED;
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
        mutex.reset();
        ActivateRunningCopy();
        return FALSE;
    }

    auto dialog = std::make_unique<CMixerConfigDlg>();
    m_pMainWnd = dialog.get();
    // The key name runs to the end of the command line, which lives as long as the process.
    if (auto keyName = startup::FindAutoSwitch(commandLine, ProgramFileName())) dialog->SetAutoLaunch(keyName->data());
    dialog->DoModal();

    mutex.reset();  // held, not released, for the whole run
    m_pMainWnd = nullptr;
    dialog.reset();
    return FALSE;
}

int CMixerConfigApp::ExitInstance() { return exitCode_; }
