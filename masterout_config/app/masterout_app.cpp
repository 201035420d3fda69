#include "masterout_config/app/masterout_app.hpp"

#include "masterout_config/app/controller_session.hpp"
#include "masterout_config/app/local_strings.hpp"
#include "masterout_config/app/masterout_dlg.hpp"
#include "masterout_config/app/start_worker.hpp"
#include "win32/com.hpp"
#include "resource_ids.h"
#include "win32/named_mutex.hpp"

#include <memory>

const wchar_t kInstanceMutexName[] = L"Global\\NTVelmoraMIXASIOConfig";
const wchar_t kDriverInUseMutexName[] = L"Global\\NTVelmoraMIX_ASIO";
const char kDriverName[] = "Velmora MIX ASIO x64";

namespace {

void ShowStartupError(unsigned textId) {
    ::MessageBoxW(nullptr, LoadLocalString(textId).c_str(), LoadLocalString(IDS_TITLE).c_str(), MB_ICONERROR);
}

}  // namespace

BOOL CMMPASIOConfigApp::InitInstance() {
    if (win32::NamedMutexExists(kInstanceMutexName)) return FALSE;  // another copy runs: end without a word
    // A mutex that cannot be made is another copy's too (an elevated one's refuses us).
    instanceMutex_.reset(::CreateMutexW(nullptr, TRUE, kInstanceMutexName));
    if (!instanceMutex_) return FALSE;

    // The driver's opening and the first read of the output's mute go on while the dialog is
    // made; the dialog shows only once they have answered, and only when the driver can be used.
    StartWorker worker;  // the process's first apartment, the driver's until the end
    const win32::ComApartment apartment;  // this thread's, for the output's mute and the library
    win32::InitStandardControls();
    auto dialog = std::make_unique<CMMPASIOConfigDlg>();
    StartWorker::Outcome outcome = StartWorker::Outcome::DriverMissing;
    dialog->SetStartGate([&worker, &outcome](CMMPASIOConfigDlg& d) {
        outcome = worker.Answer();
        if (outcome != StartWorker::Outcome::Ready) return false;
        // Started with the output muted before the dialog reads its settings and devices.
        StartControllerLibrary(worker.OutputWasMuted());
        const StartupSettings settings = ReadStartupSettings();
        d.SetStartupSettings(settings.blocks, settings.is24Bit, settings.kernelBuffers);
        return true;
    });
    m_pMainWnd = dialog.get();
    dialog->DoModal();
    m_pMainWnd = nullptr;
    dialog.reset();
    // Each before any dialog: the dialog ended unshown. The instance mutex stays until the end.
    if (outcome == StartWorker::Outcome::DriverMissing) {
        ShowStartupError(IDS_DRIVER_MISSING);
        return FALSE;
    }
    if (outcome == StartWorker::Outcome::DriverInUse) {
        ShowStartupError(IDS_DEVICE_IN_USE);
        return FALSE;
    }
    instanceMutex_.reset();
    return FALSE;
}
