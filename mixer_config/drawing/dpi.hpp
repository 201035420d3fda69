#pragma once
// Which scale a window and a drawing target use. A window keeps the DPI it was created at (or
// last moved to); a drawing target (the back buffer, a list's body, a saved background) draws at
// the scale of the window it is painted for, named for the length of the paint. Every drawing
// operation of the kit takes its coordinates in 96-DPI units and scales them through ScaleOf.
#include <windows.h>

#include "mixer_config/drawing/core/dpi_scale.hpp"

namespace dpi {

// The DPI `window` keeps (KeepWindowDpi), else what the system gives it (GetDpiForWindow
// where it exists, else the screen's LOGPIXELSX).
int WindowDpi(HWND window);
Scale WindowScale(HWND window);
// What the system says now, whatever the window keeps.
int SystemDpiFor(HWND window);
void KeepWindowDpi(HWND window, int dpiValue);
void ForgetWindowDpi(HWND window);  // before the window is destroyed

// The window rectangle for a client area of width x height pixels, at `dpiValue`
// (AdjustWindowRectExForDpi where it exists).
SIZE WindowSizeFor(HWND window, int width, int height, int dpiValue);

// While alive, drawing into `dc` uses `scale`. Nested targets stack; the innermost wins.
class TargetScale {
public:
    TargetScale(HDC dc, Scale scale);
    ~TargetScale();
    TargetScale(const TargetScale&) = delete;
    TargetScale& operator=(const TargetScale&) = delete;

private:
    HDC dc_;
};
// The scale drawing into `dc` uses; the base (96) when none was named.
Scale ScaleOf(HDC dc);

// Plain fills in 96-DPI units at the scale of `dc`: a rectangle by its scaled edges; a one-unit
// outline just inside a rectangle and a one-unit line below `top`, max(1, scaled) pixels thick.
void FillUnits(HDC dc, const RECT& units, COLORREF colour);
void OutlineUnits(HDC dc, const RECT& units, COLORREF colour);
void LineUnits(HDC dc, int left, int right, int top, COLORREF colour);
RECT PixelsOf(const Scale& scale, const RECT& units);

}  // namespace dpi
