#pragma once
// The full path of a loaded module (null: the program), however long; empty on failure.
#include <windows.h>

#include <string>

namespace win32 {

inline std::wstring ModuleFilePath(HMODULE module = nullptr) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace win32
