#include "mixer_config/pages/saved_backgrounds.hpp"

#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/drawing/image.hpp"

namespace {

win32::GdiBitmap CopyArea(HDC source, int x, int y, int width, int height) {
    win32::GdiBitmap copy(::CreateCompatibleBitmap(source, width, height));
    win32::MemoryDc mem(::CreateCompatibleDC(source));
    if (!copy || !mem) return {};
    win32::SelectGuard select(mem.get(), copy.get());
    ::BitBlt(mem.get(), 0, 0, width, height, source, x, y, SRCCOPY);
    return copy;
}

void BlitBitmap(HDC dc, HBITMAP source, int x, int y, int width, int height) {
    win32::MemoryDc mem(::CreateCompatibleDC(dc));
    win32::SelectGuard select(mem.get(), source);
    ::BitBlt(dc, x, y, width, height, mem.get(), 0, 0, SRCCOPY);
}

}  // namespace

void SavedBackgrounds::TakeCaution(HDC backBuffer) {
    if (!caution)
        caution = CopyArea(backBuffer, layout::kCautionAt.x, layout::kCautionAt.y, layout::kCautionSize,
                           layout::kCautionSize);
}

void SavedBackgrounds::TakePulse(HDC backBuffer) {
    if (!pulse) pulse = CopyArea(backBuffer, layout::kPulseAt.x, layout::kPulseAt.y, layout::kPulseWidth, layout::kPulseHeight);
}

void SavedBackgrounds::ShowCaution(HWND window, const Gdiplus::Bitmap* mark, bool on) const {
    if (!caution) return;
    win32::WindowDc dc(window);
    BlitBitmap(dc.get(), caution.get(), layout::kCautionAt.x, layout::kCautionAt.y, layout::kCautionSize,
               layout::kCautionSize);
    if (on) DrawImage(dc.get(), mark, layout::kCautionAt.x, layout::kCautionAt.y);
}

void SavedBackgrounds::ShowPulse(HWND window, BackBuffer& composition, const Gdiplus::Bitmap* picture,
                                 int opacity) const {
    if (!pulse || (opacity == shownOpacity_ && picture == shownPicture_)) return;
    shownPicture_ = picture;
    shownOpacity_ = opacity;
    win32::WindowDc dc(window);
    HDC mem = composition.Prepare(layout::kPulseWidth, layout::kPulseHeight);
    if (!mem) return;
    BlitBitmap(mem, pulse.get(), 0, 0, layout::kPulseWidth, layout::kPulseHeight);
    if (picture) DrawImageFaded(mem, picture, 0, 0, opacity);
    ::BitBlt(dc.get(), layout::kPulseAt.x, layout::kPulseAt.y, layout::kPulseWidth, layout::kPulseHeight, mem, 0, 0,
             SRCCOPY);
}
