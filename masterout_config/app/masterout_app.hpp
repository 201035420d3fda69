#pragma once
// The master-out utility's application: single instance, driver checks, the library's start,
// the stored settings, then the one settings dialog.
#include "win32/framework.hpp"

class CMMPASIOConfigApp : public CWinApp {
public:
    BOOL InitInstance() override;

private:
    win32::KernelHandle instanceMutex_;
};

// Names fixed by the driver and the system.
extern const wchar_t kInstanceMutexName[];
extern const wchar_t kDriverInUseMutexName[];
extern const char kDriverName[];
