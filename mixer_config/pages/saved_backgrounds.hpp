#pragma once
// What a routing page copies from the back buffer on its first paint, so that the 1 s blink and
// the 100 ms pulse redraw only their small areas, straight to the window.
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/gdiplus_headers.hpp"
#include "win32/handles.hpp"

struct SavedBackgrounds {
    win32::GdiBitmap caution;  // 24 x 24 at (238, 169)
    win32::GdiBitmap pulse;    // 160 x 164 at (383, 92)
    int cautionDpi = 0, pulseDpi = 0;  // the scale they were taken at: taken again at another

    // Each copies its area of `backBuffer` once: later calls keep the first copy.
    void TakeCaution(HDC backBuffer);
    void TakePulse(HDC backBuffer);

    // The blink: the saved background, with `mark` over it when `on`. Nothing before the first paint.
    void ShowCaution(HWND window, const Gdiplus::Bitmap* mark, bool on) const;
    // The pulse: the saved background with `picture` (may be null) at `opacity` over it, composed
    // in `composition` (kept from tick to tick). Nothing before the first paint, and nothing when
    // the window shows that already (the same picture and opacity shown since the last paint).
    void ShowPulse(HWND window, BackBuffer& composition, const Gdiplus::Bitmap* picture, int opacity) const;
    // The page painted: the pulse area shows what the paint put there.
    void Painted() const { shownOpacity_ = -1; }

private:
    mutable const Gdiplus::Bitmap* shownPicture_ = nullptr;
    mutable int shownOpacity_ = -1;  // -1: what the last paint drew
    mutable win32::MemoryDc source_;  // the pulse's background is copied through it, selected only meanwhile
};
