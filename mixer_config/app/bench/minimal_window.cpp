// The floor of the cold-start benchmark: a window with the utility's styles and client size
// (596 x 556 at 96 DPI, scaled to the system's DPI: it is DPI-aware) that paints its client with
// one BitBlt of a kept bitmap (E8E8E8), as the utility copies its back buffer, and does nothing
// else. Switches, for the floors beside it:
//   --timers           runs the utility's two timers (100 ms and 1 s) and does nothing on them;
//   --gdiplus          starts GDI+ and draws one text into the kept bitmap before its first paint;
//   --load=A.dll,B.dll loads these libraries first (the imports of the program measured).
// GDI+ and the libraries are bound at run time, so that the plain window imports neither.
#include "mixer_config/drawing/gdiplus_headers.hpp"

#include <cwchar>
#include <string>

namespace {

int g_width = 596, g_height = 556;
HDC g_buffer = nullptr;  // kept for the window's life, with its bitmap selected
bool g_drawText = false;

// GdiplusStartup and one string drawn with a 12-pixel Arial, through the flat entries.
void DrawOneText(HDC dc) {
    HMODULE gdiplus = ::LoadLibraryW(L"gdiplus.dll");
    if (!gdiplus) return;
    auto entry = [gdiplus](auto* signature, const char* name) {
        return reinterpret_cast<decltype(signature)>(reinterpret_cast<void*>(::GetProcAddress(gdiplus, name)));
    };
    namespace flat = Gdiplus::DllExports;
    auto startup = entry(static_cast<decltype(&Gdiplus::GdiplusStartup)>(nullptr), "GdiplusStartup");
    auto fromHdc = entry(static_cast<decltype(&flat::GdipCreateFromHDC)>(nullptr), "GdipCreateFromHDC");
    auto family = entry(static_cast<decltype(&flat::GdipCreateFontFamilyFromName)>(nullptr),
                        "GdipCreateFontFamilyFromName");
    auto font = entry(static_cast<decltype(&flat::GdipCreateFont)>(nullptr), "GdipCreateFont");
    auto brush = entry(static_cast<decltype(&flat::GdipCreateSolidFill)>(nullptr), "GdipCreateSolidFill");
    auto draw = entry(static_cast<decltype(&flat::GdipDrawString)>(nullptr), "GdipDrawString");
    if (!startup || !fromHdc || !family || !font || !brush || !draw) return;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (startup(&token, &input, nullptr) != Gdiplus::Ok) return;
    Gdiplus::GpGraphics* graphics = nullptr;
    Gdiplus::GpFontFamily* arial = nullptr;
    Gdiplus::GpFont* face = nullptr;
    Gdiplus::GpSolidFill* ink = nullptr;
    if (fromHdc(dc, &graphics) == Gdiplus::Ok && family(L"Arial", nullptr, &arial) == Gdiplus::Ok &&
        font(arial, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel, &face) == Gdiplus::Ok &&
        brush(0xFF000001, &ink) == Gdiplus::Ok) {
        const Gdiplus::RectF box(8.0f, 8.0f, 200.0f, 20.0f);
        draw(graphics, L"MIXER INPUT", -1, face, &box, nullptr, ink);
    }
    // The process ends with the window: what was made lives as long as the program, as the
    // utility's fonts do.
}

void MakeBuffer(HWND window) {
    HDC dc = ::GetDC(window);
    g_buffer = ::CreateCompatibleDC(dc);
    ::SelectObject(g_buffer, ::CreateCompatibleBitmap(dc, g_width, g_height));
    ::ReleaseDC(window, dc);
    HBRUSH brush = ::CreateSolidBrush(RGB(0xE8, 0xE8, 0xE8));
    RECT all{0, 0, g_width, g_height};
    ::FillRect(g_buffer, &all, brush);
    ::DeleteObject(brush);
    if (g_drawText) DrawOneText(g_buffer);
}

LRESULT CALLBACK MinimalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        if (!g_buffer) MakeBuffer(window);
        ::BitBlt(dc, 0, 0, g_width, g_height, g_buffer, 0, 0, SRCCOPY);
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// Loads each library of a comma-separated list.
void LoadLibraries(const wchar_t* list) {
    std::wstring name;
    for (const wchar_t* c = list;; ++c) {
        if (*c == L',' || *c == L' ' || *c == 0) {
            if (!name.empty()) ::LoadLibraryW(name.c_str());
            name.clear();
            if (*c != L',') return;
        } else {
            name += *c;
        }
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const wchar_t* arguments = commandLine ? commandLine : L"";
    if (const wchar_t* load = std::wcsstr(arguments, L"--load=")) LoadLibraries(load + 7);
    g_drawText = std::wcsstr(arguments, L"--gdiplus") != nullptr;
    ::SetProcessDPIAware();
    {
        HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
        if (dpi > 0) {
            g_width = ::MulDiv(g_width, dpi, 96);
            g_height = ::MulDiv(g_height, dpi, 96);
        }
    }
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = MinimalProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"MinimalWindow";
    ::RegisterClassW(&windowClass);
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, g_width, g_height};
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_APPWINDOW);
    HWND window = ::CreateWindowExW(WS_EX_APPWINDOW, windowClass.lpszClassName, L"Minimal Window", style, CW_USEDEFAULT,
                                    CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                    instance, nullptr);
    if (window && std::wcsstr(arguments, L"--timers")) {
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
