#pragma once
#include "win32/framework.hpp"

// The application object: single instance, auto mode, one modal run of the dialog, or a
// windowless settings command (/save, /load, /?) whose result is the exit code.
class CMixerConfigApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    int exitCode_ = 0;
};

extern const wchar_t kInstanceMutexName[];  // L"NTQX-7000_ASIO_SETTING"
