/* wine-keeper.exe [seconds]: holds the prefix's default desktop open.
 * wineserver closes a desktop 1 s after its last user leaves; the next GUI/COM process
 * then starts a new explorer.exe, which inherits that process's stdout/stderr, and
 * ctest waits ~1 s per test for explorer to exit. wine-run.sh starts this keeper with
 * its output on /dev/null. It exits after [seconds] (default 900) or on WM_QUIT. */
#include <windows.h>
#include <stdlib.h>
static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CLOSE) return 0;               /* desktop asks to close: ignore */
    return DefWindowProcW(h, m, w, l);
}
int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
    (void)prev; (void)show;
    int secs = (cmd && *cmd) ? atoi(cmd) : 900;
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = proc; wc.hInstance = inst; wc.lpszClassName = L"wine_keeper";
    RegisterClassW(&wc);
    /* The first window of the process attaches it to the desktop; explorer.exe is running
     * when this returns. Then tell wine-run.sh (our stdout is a file it polls). */
    CreateWindowW(L"wine_keeper", L"wine_keeper", WS_POPUP, 0, 0, 1, 1, 0, 0, inst, 0);  /* never shown */
    DWORD n;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "ready\n", 6, &n, NULL);
    SetTimer(NULL, 0, (UINT)secs * 1000u, NULL);
    MSG msg;
    while (GetMessageW(&msg, 0, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        DispatchMessageW(&msg);
    }
    return 0;
}
