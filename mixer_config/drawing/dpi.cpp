/*
 * Remembers which DPI belongs to each window and to each drawing target, and fills rectangles and
 * lines given in 96-DPI units. Windows are looked up in a table, with the system's answer as the
 * fallback. Targets live on a per-thread stack that TargetScale pushes to and pops from. The fill
 * functions ask ScaleOf for the top entry of their DC, so a TargetScale has to be alive around
 * them for any scale but the base.
 */
#include "mixer_config/drawing/dpi.hpp"

#include <utility>
#include <vector>

#include "win32/window_table.hpp"

namespace dpi {

namespace {

// The DPI each window keeps: paints and pointer input ask for it.
win32::WindowTable<int>& Kept() {
    static win32::WindowTable<int> kept;
    return kept;
}

template <class Function>
Function UserEntry(const char* name) {
    // Looked up at run time because older Windows versions lack these functions, and a direct
    // import would keep the program from starting there.
    static HMODULE user = ::GetModuleHandleW(L"user32.dll");
    return user ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user, name))) : nullptr;
}

std::vector<std::pair<HDC, int>>& Targets() {
    // One stack per thread needs no lock, but a TargetScale must be destroyed on the thread that
    // created it.
    thread_local std::vector<std::pair<HDC, int>> targets;
    return targets;
}

}  // namespace

int SystemDpiFor(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = UserEntry<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        // GetDpiForWindow answers 0 for an invalid window; the screen's DPI then stands in.
        if (const UINT value = getDpiForWindow(window)) return static_cast<int>(value);
    }
    HDC screen = ::GetDC(nullptr);
    const int value = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : kBaseDpi;
    if (screen) ::ReleaseDC(nullptr, screen);
    return value > 0 ? value : kBaseDpi;
}

int WindowDpi(HWND window) {
    if (window) {
        // Zero means nothing is kept, which is unambiguous because KeepWindowDpi refuses values of
        // 0 or less.
        if (const int kept = Kept().Find(window)) return kept;
    }
    return SystemDpiFor(window);
}

Scale WindowScale(HWND window) { return Scale(WindowDpi(window)); }

void KeepWindowDpi(HWND window, int dpiValue) {
    if (window && dpiValue > 0) Kept().Set(window, dpiValue);
}

void ForgetWindowDpi(HWND window) {
    if (window) Kept().Forget(window);
}

SIZE WindowSizeFor(HWND window, int width, int height, int dpiValue) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT rect{0, 0, width, height};
    using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = UserEntry<AdjustFn>("AdjustWindowRectExForDpi");
    // The frame for that DPI where the system draws the window's frame at it; otherwise (the
    // system keeps another DPI, as in a test that passes one in) the frame the window has.
    if (dpiValue == SystemDpiFor(window) && adjustForDpi &&
        adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpiValue)))
        return {rect.right - rect.left, rect.bottom - rect.top};
    RECT outer{}, inner{};
    // Adds the present frame to the wanted client area: an outer width of 416 around a client
    // width of 400 makes a 600-pixel client 616 wide. GetClientRect starts at 0, 0, so right and
    // bottom are the client's size.
    if (::GetWindowRect(window, &outer) && ::GetClientRect(window, &inner))
        return {width + (outer.right - outer.left) - inner.right, height + (outer.bottom - outer.top) - inner.bottom};
    ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    // The adjusted rectangle's left and top move below zero, so the size is a difference of edges,
    // not right and bottom alone.
    return {rect.right - rect.left, rect.bottom - rect.top};
}

TargetScale::TargetScale(HDC dc, Scale scale) : dc_(dc) { Targets().emplace_back(dc, scale.Dpi()); }

TargetScale::~TargetScale() {
    auto& targets = Targets();
    // Searches from the newest entry, since scopes for different DCs may end in any order. Only
    // the DC is compared, so scopes naming the same DC must nest.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->first == dc_) {
            // A reverse iterator's base() points one element further on; stepping once more first
            // makes it the matched entry.
            targets.erase(std::next(it).base());
            return;
        }
    }
}

Scale ScaleOf(HDC dc) {
    const auto& targets = Targets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->first == dc) return Scale(it->second);
    return Scale();
}

RECT PixelsOf(const Scale& s, const RECT& u) {
    // Edges are scaled, not sizes, so two rectangles that share an edge in units share it in
    // pixels, with no gap or overlap.
    return {s.Edge(u.left), s.Edge(u.top), s.Edge(u.right), s.Edge(u.bottom)};
}

namespace {
void FillPixels(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    // The stock DC brush saves creating a brush per fill; its colour is part of the DC's state, so
    // the old one is put back afterwards.
    const COLORREF previous = ::SetDCBrushColor(dc, colour);
    const RECT r{left, top, right, bottom};
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetDCBrushColor(dc, previous);
}
}  // namespace

void FillUnits(HDC dc, const RECT& units, COLORREF colour) {
    const RECT r = PixelsOf(ScaleOf(dc), units);
    FillPixels(dc, r.left, r.top, r.right, r.bottom, colour);
}

void OutlineUnits(HDC dc, const RECT& units, COLORREF colour) {
    const Scale s = ScaleOf(dc);
    const RECT r = PixelsOf(s, units);
    const int w = s.Hairline(1);
    // The bars lie inside the rectangle: for 30 x 20 pixels and w = 2 they cover rows 0-1 and
    // 18-19, then columns 0-1 and 28-29. The corners are painted twice in the same colour.
    FillPixels(dc, r.left, r.top, r.right, r.top + w, colour);
    FillPixels(dc, r.left, r.bottom - w, r.right, r.bottom, colour);
    FillPixels(dc, r.left, r.top, r.left + w, r.bottom, colour);
    FillPixels(dc, r.right - w, r.top, r.right, r.bottom, colour);
}

void LineUnits(HDC dc, int left, int right, int top, COLORREF colour) {
    const Scale s = ScaleOf(dc);
    // The thickness comes from Hairline rather than from a second scaled edge, so it does not vary
    // with the line's position.
    FillPixels(dc, s.Edge(left), s.Edge(top), s.Edge(right), s.Edge(top) + s.Hairline(1), colour);
}

}  // namespace dpi
