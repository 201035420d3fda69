#include "masterout_config/app/masterout_app.hpp"

#include "asio_host/asio_drivers.hpp"
#include "masterout_config/app/controller_session.hpp"
#include "masterout_config/app/local_strings.hpp"
#include "masterout_config/app/masterout_dlg.hpp"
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

    // The driver object stays open until the process ends.
    if (AsioDrivers::Instance().OpenDriverByName(kDriverName) == -1) {
        ShowStartupError(IDS_DRIVER_MISSING);
        return FALSE;
    }
    if (win32::NamedMutexExists(kDriverInUseMutexName)) {
        ShowStartupError(IDS_DEVICE_IN_USE);
        return FALSE;
    }

    win32::InitStandardControls();
    StartControllerLibrary();
    const StartupSettings settings = ReadStartupSettings();

    auto dialog = std::make_unique<CMMPASIOConfigDlg>();
    m_pMainWnd = dialog.get();
    dialog->SetStartupSettings(settings.blocks, settings.is24Bit, settings.kernelBuffers);
    dialog->DoModal();
    m_pMainWnd = nullptr;
    instanceMutex_.reset();
    dialog.reset();
    return FALSE;
}
