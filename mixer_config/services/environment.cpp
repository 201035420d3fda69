#include "mixer_config/services/environment.hpp"

namespace {

// The foreground lock time-out is lifted only for the moment of the change.
void MakeForeground(HWND window) {
    DWORD savedTimeout = 0;
    ::SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &savedTimeout, 0);
    ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
    ::SetForegroundWindow(window);
    ::BringWindowToTop(window);
    ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                            reinterpret_cast<void*>(static_cast<ULONG_PTR>(savedTimeout)), 0);
}

}  // namespace

void BringToForeground(HWND window) {
    if (!window) return;
    ::SetThreadExecutionState(ES_SYSTEM_REQUIRED);
    ::SetThreadExecutionState(ES_DISPLAY_REQUIRED);
    HWND foreground = ::GetForegroundWindow();
    if (foreground == window) return;

    const DWORD windowThread = ::GetWindowThreadProcessId(window, nullptr);
    const DWORD foregroundThread = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
    const bool attached = foregroundThread && foregroundThread != windowThread &&
                          ::AttachThreadInput(windowThread, foregroundThread, TRUE);

    MakeForeground(window);
    if (attached) ::AttachThreadInput(windowThread, foregroundThread, FALSE);
    // Some systems ignore the change while the two input queues are attached (wine does):
    // once they are apart again, ask once more.
    if (attached && ::GetForegroundWindow() != window) MakeForeground(window);
}

bool IsRunningUnderWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    HMODULE kernel = ::GetModuleHandleW(L"kernel32");
    if (!kernel) return false;
    auto isWow64Process =
        reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(::GetProcAddress(kernel, "IsWow64Process")));
    BOOL wow64 = FALSE;
    if (!isWow64Process || !isWow64Process(::GetCurrentProcess(), &wow64)) return false;
    return wow64 != FALSE;
}
