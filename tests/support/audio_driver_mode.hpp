#pragma once
// Windows tests: how the stand-in audio driver answers selector requests (its AnswerMode):
// 0 answer, 1 keep the request pending until cancelled, 2 answer without the valid marker.
#include <windows.h>

namespace testsupport {

inline bool SetAudioDriverAnswerMode(DWORD mode) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Services\\qx7000sim_audio\\Parameters", 0,
                          nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool ok = ::RegSetValueExW(key, L"AnswerMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode),
                                     sizeof mode) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return ok;
}

}  // namespace testsupport
