#pragma once
// Windows tests: run another program of the build as a separate process would.
#include <windows.h>

#include <string>

namespace testsupport {

// The folder of the running test program, with a trailing backslash.
inline std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

// An absolute path of the build host (/...), reached through wine's Z: drive.
inline std::wstring HostPath(std::wstring path) {
    if (!path.empty() && path[0] == L'/') {
        for (auto& c : path)
            if (c == L'/') c = L'\\';
        path = L"Z:" + path;
    }
    return path;
}

// Runs `program` with `arguments` and waits for it, dispatching this thread's messages
// meanwhile (a program that broadcasts waits for our windows to answer). Its exit code,
// ~0u when it could not start or did not end in time.
inline DWORD RunProgram(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs = 30000) {
    std::wstring command = L"\"" + HostPath(program) + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return ~0u;
    const DWORD start = ::GetTickCount();
    bool ended = false;
    while (!ended && ::GetTickCount() - start < timeoutMs) {
        ended = ::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    DWORD code = ~0u;
    if (ended) ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return code;
}

}  // namespace testsupport
