#include "mixer_config/pages/saved_backgrounds.hpp"

#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/prepared.hpp"

#include <cstdint>

namespace {

// The areas are in 96-DPI units, copied and put back at the scale of the back buffer (taken)
// and of the window (shown): the same scale, the window's.
win32::GdiBitmap CopyArea(HDC source, int ux, int uy, int uwidth, int uheight) {
    const dpi::PixelRect r = dpi::ScaleOf(source).Rect(ux, uy, uwidth, uheight);
    const int x = r.x, y = r.y, width = r.width, height = r.height;
    // A section of the back buffer's own format: copying it back is a plain copy of rows.
    std::uint32_t* bits = nullptr;
    win32::GdiBitmap copy = CreateDibSection32(width, height, &bits);
    win32::MemoryDc mem(::CreateCompatibleDC(source));
    if (!copy || !mem) return {};
    win32::SelectGuard select(mem.get(), copy.get());
    ::BitBlt(mem.get(), 0, 0, width, height, source, x, y, SRCCOPY);
    return copy;
}

// `through` holds `source` for the copy only, so a bitmap is never left selected in it.
void BlitBitmapThrough(HDC through, HDC dc, HBITMAP source, const dpi::PixelRect& r) {
    win32::SelectGuard select(through, source);
    ::BitBlt(dc, r.x, r.y, r.width, r.height, through, 0, 0, SRCCOPY);
}

void BlitBitmap(HDC dc, HBITMAP source, const dpi::PixelRect& r) {
    win32::MemoryDc mem(::CreateCompatibleDC(dc));
    BlitBitmapThrough(mem.get(), dc, source, r);
}

}  // namespace

void SavedBackgrounds::TakeCaution(HDC backBuffer) {
    const int dpiNow = dpi::ScaleOf(backBuffer).Dpi();
    if (caution && cautionDpi != dpiNow) caution.reset();
    cautionDpi = dpiNow;
    if (!caution)
        caution = CopyArea(backBuffer, layout::kCautionAt.x, layout::kCautionAt.y, layout::kCautionSize,
                           layout::kCautionSize);
}

void SavedBackgrounds::TakePulse(HDC backBuffer) {
    const int dpiNow = dpi::ScaleOf(backBuffer).Dpi();
    if (pulse && pulseDpi != dpiNow) pulse.reset();
    pulseDpi = dpiNow;
    if (!pulse) pulse = CopyArea(backBuffer, layout::kPulseAt.x, layout::kPulseAt.y, layout::kPulseWidth, layout::kPulseHeight);
}

void SavedBackgrounds::ShowCaution(HWND window, const Gdiplus::Bitmap* mark, bool on) const {
    if (!caution) return;
    win32::WindowDc dc(window);
    const dpi::Scale scale = dpi::WindowScale(window);
    const dpi::TargetScale scaled(dc.get(), scale);
    BlitBitmap(dc.get(), caution.get(),
               scale.Rect(layout::kCautionAt.x, layout::kCautionAt.y, layout::kCautionSize, layout::kCautionSize));
    if (on) DrawImage(dc.get(), mark, layout::kCautionAt.x, layout::kCautionAt.y);
}

void SavedBackgrounds::ShowPulse(HWND window, BackBuffer& composition, const Gdiplus::Bitmap* picture,
                                 int opacity) const {
    if (!pulse || (opacity == shownOpacity_ && picture == shownPicture_)) return;
    shownPicture_ = picture;
    shownOpacity_ = opacity;
    win32::WindowDc dc(window);
    const dpi::Scale scale = dpi::WindowScale(window);
    const dpi::PixelRect area = scale.Rect(layout::kPulseAt.x, layout::kPulseAt.y, layout::kPulseWidth, layout::kPulseHeight);
    HDC mem = composition.Prepare(area.width, area.height);
    if (!mem) return;
    const dpi::TargetScale scaled(mem, scale);
    // A context made once: making one on every step cost more than the copy through it.
    if (!source_) source_.reset(::CreateCompatibleDC(mem));
    if (!source_) return;
    BlitBitmapThrough(source_.get(), mem, pulse.get(), {0, 0, area.width, area.height});
    if (picture) DrawImageFaded(mem, picture, 0, 0, opacity);
    ::BitBlt(dc.get(), area.x, area.y, area.width, area.height, mem, 0, 0, SRCCOPY);
}
