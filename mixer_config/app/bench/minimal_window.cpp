// The floor of the cold-start benchmark: a window with the utility's styles and client size
// that paints its client with one BitBlt of a kept 596 x 556 bitmap (E8E8E8), as the utility
// copies its back buffer, and does nothing else. With --timers it also runs the utility's two
// timers (100 ms and 1 s) and does nothing on them: the idle floor of the ticks alone.
#include <windows.h>

#include <cwchar>

namespace {

constexpr int kWidth = 596, kHeight = 556;
HDC g_buffer = nullptr;  // kept for the window's life, with its bitmap selected

void MakeBuffer(HWND window) {
    HDC dc = ::GetDC(window);
    g_buffer = ::CreateCompatibleDC(dc);
    ::SelectObject(g_buffer, ::CreateCompatibleBitmap(dc, kWidth, kHeight));
    ::ReleaseDC(window, dc);
    HBRUSH brush = ::CreateSolidBrush(RGB(0xE8, 0xE8, 0xE8));
    RECT all{0, 0, kWidth, kHeight};
    ::FillRect(g_buffer, &all, brush);
    ::DeleteObject(brush);
}

LRESULT CALLBACK MinimalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        if (!g_buffer) MakeBuffer(window);
        ::BitBlt(dc, 0, 0, kWidth, kHeight, g_buffer, 0, 0, SRCCOPY);
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = MinimalProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"MinimalWindow";
    ::RegisterClassW(&windowClass);
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, kWidth, kHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_APPWINDOW);
    HWND window = ::CreateWindowExW(WS_EX_APPWINDOW, windowClass.lpszClassName, L"Minimal Window", style, CW_USEDEFAULT,
                                    CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                    instance, nullptr);
    if (window && commandLine && std::wcsstr(commandLine, L"--timers")) {
        ::SetTimer(window, 1, 100, nullptr);
        ::SetTimer(window, 2, 1000, nullptr);
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
