#pragma once
// Whether a named mutex exists: the presence test both programs use, for their own instance
// mutexes and for the drivers' in-use mutexes.
#include <windows.h>

namespace win32 {

// Opening is the test, for SYNCHRONIZE only, and the handle is closed at once. A mutex made by a
// service, another user or an elevated program grants others little more than that, or nothing:
// an open refused for access counts as present, since only an existing mutex can refuse.
inline bool NamedMutexExists(const wchar_t* name) noexcept {
    if (HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, name)) {
        ::CloseHandle(mutex);
        return true;
    }
    return ::GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace win32
