#pragma once
#include "win32/framework.hpp"

// The application object: single instance, auto mode, one modal run of the dialog.
class CMixerConfigApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

extern const wchar_t kInstanceMutexName[];  // L"NTQX-7000_ASIO_SETTING"
