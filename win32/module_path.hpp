#pragma once
// The full path of a loaded module (null: the program), however long; empty on failure. The full
// path the system makes of a name (FullPathName), however long; empty on failure. And the module
// whose code calls OwnModule (the program or the DLL it is linked into).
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

inline std::wstring FullPathName(const std::wstring& name) {
    // The answer's length can change between the two calls (another thread's current folder).
    for (DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr); size != 0;) {
        std::wstring full(size, L'\0');
        const DWORD n = ::GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
        if (n == 0) return {};
        if (n < size) {
            full.resize(n);
            return full;
        }
        size = n;
    }
    return {};
}

inline HMODULE OwnModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&OwnModule), &module);
    return module;
}

}  // namespace win32
