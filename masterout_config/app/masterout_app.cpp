#include "masterout_config/app/masterout_app.hpp"

#include "asio_host/asio_drivers.hpp"
#include "masterout_config/app/controller_session.hpp"
#include "masterout_config/app/local_strings.hpp"
#include "masterout_config/app/masterout_dlg.hpp"
#include "resource_ids.h"

#include <memory>

const wchar_t kInstanceMutexName[] = L"Global\\NTVelmoraMIXASIOConfig";
const wchar_t kDriverInUseMutexName[] = L"Global\\NTVelmoraMIX_ASIO";
const char kDriverName[] = "Velmora MIX ASIO x64";

namespace {

bool MutexExists(const wchar_t* name) {
    win32::KernelHandle mutex(::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name));
    return static_cast<bool>(mutex);
}

void ShowStartupError(unsigned textId) {
    ::MessageBoxW(nullptr, LoadLocalString(textId).c_str(), LoadLocalString(IDS_TITLE).c_str(), MB_ICONERROR);
}

}  // namespace

BOOL CMMPASIOConfigApp::InitInstance() {
    if (MutexExists(kInstanceMutexName)) return FALSE;  // another copy runs: end without a word
    instanceMutex_.reset(::CreateMutexW(nullptr, TRUE, kInstanceMutexName));

    // The driver object stays open until the process ends.
    if (AsioDrivers::Instance().OpenDriverByName(kDriverName) == -1) {
        ShowStartupError(IDS_DRIVER_MISSING);
        return FALSE;
    }
    if (MutexExists(kDriverInUseMutexName)) {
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
