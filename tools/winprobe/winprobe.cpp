// winprobe: looks at the windows of the wine desktop from outside, for the end-to-end tests.
//   winprobe wait TITLE [ms]      waits for a visible top-level window titled TITLE; prints it
//   winprobe gone TITLE [ms]      waits until no window is titled TITLE
//   winprobe count TITLE          prints how many visible top-level windows carry TITLE
//   winprobe info TITLE           prints the window (exit 1 when there is none)
//   winprobe close TITLE          asks the window to close, as the close box does
//   winprobe minimize TITLE       minimizes it, as the minimize box does
//   winprobe menu TITLE [ms]      waits until the window's thread tracks a menu (its system menu,
//                                 a menu bar's or a pop-up menu); exit 1 when it does not
//   winprobe front TITLE          makes another window of ours the foreground, then prints TITLE's state
//   winprobe devicechange EVENT   broadcasts WM_DEVICECHANGE with EVENT (e.g. 7), as the system does
//   winprobe clipboard [clear]    prints the clipboard's text (exit 1 when it holds none), or empties it
//   winprobe dpi                  prints the system's DPI (the screen's LOGPIXELSX) and the desktop's size
//   winprobe dpichanged TITLE N   sends TITLE WM_DPICHANGED for N DPI, as Windows does when the window
//                                 moves to a monitor of another scale (the suggested rectangle: its
//                                 window's size scaled, at the desktop's top left, written into its
//                                 process); exit 1 when not taken
//   winprobe controls TITLE [ms]  prints every child window of TITLE, one line each:
//                                 id=.. class=.. visible=0|1 enabled=0|1 check=N pos=N sel=N items=N
//                                 center=X,Y (screen) text=... (check: buttons; pos: trackbars; sel, items: combo boxes;
//                                 -1 where the control has none; text: the window text, or a combo
//                                 box's selected item, to the end of the line)
// TITLE may end in '*': any title starting with the text before it.
// A window line: hwnd=.. class=.. style=0x.. exstyle=0x.. client=WxH origin=X,Y window=L,T,R,B
//                foreground=0|1 topmost=0|1 iconic=0|1
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tools/title_match.hpp"

namespace {

struct Found {
    std::wstring title;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    wchar_t text[512];
    if (::IsWindowVisible(window) && ::GetWindowTextW(window, text, 512) > 0 && TitleMatches(found->title, text))
        found->windows.push_back(window);
    return TRUE;
}

std::vector<HWND> FindAll(const wchar_t* title) {
    Found found{title, {}};
    ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

HWND WaitFor(const wchar_t* title, DWORD ms) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        auto all = FindAll(title);
        if (!all.empty()) return all.front();
        if (::GetTickCount() - start > ms) return nullptr;
        ::Sleep(50);
    }
}

void Print(HWND window) {
    wchar_t cls[256] = {};
    ::GetClassNameW(window, cls, 256);
    RECT client{}, rect{};
    ::GetClientRect(window, &client);
    ::GetWindowRect(window, &rect);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    const LONG exstyle = ::GetWindowLongW(window, GWL_EXSTYLE);
    std::wprintf(L"hwnd=%p class=%ls style=0x%08lX exstyle=0x%08lX client=%ldx%ld origin=%ld,%ld "
                 L"window=%ld,%ld,%ld,%ld foreground=%d topmost=%d iconic=%d\n",
                 static_cast<void*>(window), cls, static_cast<unsigned long>(style),
                 static_cast<unsigned long>(exstyle), client.right, client.bottom, origin.x, origin.y, rect.left,
                 rect.top, rect.right, rect.bottom, ::GetForegroundWindow() == window ? 1 : 0,
                 (exstyle & WS_EX_TOPMOST) ? 1 : 0, ::IsIconic(window) ? 1 : 0);
    std::fflush(stdout);
}

int Clipboard(bool clear) {
    if (!::OpenClipboard(nullptr)) return 1;
    int status = 0;
    if (clear) {
        ::EmptyClipboard();
    } else if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data))) {
            std::fputws(text, stdout);
            ::GlobalUnlock(data);
        }
    } else {
        status = 1;
    }
    ::CloseClipboard();
    std::fflush(stdout);
    return status;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    wchar_t cls[64] = {};
    ::GetClassNameW(control, cls, 64);
    const std::wstring kind = cls;
    long check = -1, pos = -1, sel = -1, items = -1;
    std::wstring text(1100, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, &text[0], 1100)));
    if (_wcsicmp(cls, L"Button") == 0) check = static_cast<long>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    if (_wcsicmp(cls, TRACKBAR_CLASSW) == 0) pos = static_cast<long>(::SendMessageW(control, TBM_GETPOS, 0, 0));
    if (_wcsicmp(cls, L"ComboBox") == 0) {
        sel = static_cast<long>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
        items = static_cast<long>(::SendMessageW(control, CB_GETCOUNT, 0, 0));
        text.clear();
        const LRESULT length = sel >= 0 ? ::SendMessageW(control, CB_GETLBTEXTLEN, sel, 0) : CB_ERR;
        if (length != CB_ERR) {
            text.assign(static_cast<std::size_t>(length) + 1, L'\0');
            ::SendMessageW(control, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(&text[0]));
            text.resize(static_cast<std::size_t>(length));
        }
    }
    RECT rect{};
    ::GetWindowRect(control, &rect);
    std::wprintf(L"id=%d class=%ls visible=%d enabled=%d check=%ld pos=%ld sel=%ld items=%ld center=%ld,%ld "
                 L"text=%ls\n",
                 ::GetDlgCtrlID(control), cls, ::IsWindowVisible(control) ? 1 : 0, ::IsWindowEnabled(control) ? 1 : 0,
                 check, pos, sel, items, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, text.c_str());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wstring(argv[1]) == L"dpi") {
        // The probe itself is not DPI aware: the screen's DC still reports the system DPI.
        HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
        RECT desktop{};
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        std::wprintf(L"dpi=%d desktop=%ldx%ld\n", dpi, desktop.right - desktop.left, desktop.bottom - desktop.top);
        return 0;
    }
    if (argc >= 2 && std::wstring(argv[1]) == L"clipboard")
        return Clipboard(argc > 2 && std::wstring(argv[2]) == L"clear");
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: winprobe wait|gone|count|info|close|minimize|front|controls TITLE [ms]\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const wchar_t* title = argv[2];
    const DWORD ms = argc > 3 ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 10000;

    if (command == L"devicechange") {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, std::wcstoul(title, nullptr, 0), 0, SMTO_ABORTIFHUNG,
                              2000, &result);
        return 0;
    }
    if (command == L"count") {
        std::wprintf(L"%u\n", static_cast<unsigned>(FindAll(title).size()));
        return 0;
    }
    if (command == L"gone") {
        const DWORD start = ::GetTickCount();
        while (!FindAll(title).empty()) {
            if (::GetTickCount() - start > ms) return 1;
            ::Sleep(50);
        }
        return 0;
    }
    HWND window = command == L"info" ? WaitFor(title, 0) : WaitFor(title, ms);
    if (!window) {
        std::fwprintf(stderr, L"winprobe: no window \"%ls\"\n", title);
        return 1;
    }
    if (command == L"close") {
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (command == L"activate") {
        const BOOL done = ::SetForegroundWindow(window);
        std::wprintf(L"SetForegroundWindow=%d\n", done);
        Print(window);
        return 0;
    }
    if (command == L"dpichanged") {
        const WORD dpi = static_cast<WORD>(std::wcstoul(argv[3], nullptr, 10));
        // At the desktop's top left, so that the window grown for a larger scale stays on it.
        RECT now{};
        ::GetWindowRect(window, &now);
        HDC screen = ::GetDC(nullptr);
        const int systemDpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
        const RECT suggested{0, 0, ::MulDiv(now.right - now.left, dpi, systemDpi),
                             ::MulDiv(now.bottom - now.top, dpi, systemDpi)};
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
        void* remote = process ? ::VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE) : nullptr;
        DWORD_PTR answer = 0;
        const bool sent = remote && ::WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr) &&
                          ::SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote),
                                                SMTO_NORMAL, 30000, &answer);
        if (remote) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        if (process) ::CloseHandle(process);
        return sent ? 0 : 1;
    }
    if (command == L"controls") {
        ::EnumChildWindows(window, &PrintControl, 0);
        std::fflush(stdout);
        return 0;
    }
    if (command == L"menu") {
        const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
        const DWORD start = ::GetTickCount();
        for (;;) {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            if (::GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE)) return 0;
            if (::GetTickCount() - start > ms) return 1;
            ::Sleep(20);
        }
    }
    if (command == L"minimize") {
        ::PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
    }
    if (command == L"front") {
        // A window of our own takes the foreground, so a test can see the other one come back.
        HWND other = ::CreateWindowExW(0, L"STATIC", L"winprobe", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                       nullptr, nullptr, nullptr);
        ::SetForegroundWindow(other);
        MSG msg;
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < ms) {
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            ::Sleep(20);
        }
        Print(window);
        ::DestroyWindow(other);
        return 0;
    }
    Print(window);
    return 0;
}
