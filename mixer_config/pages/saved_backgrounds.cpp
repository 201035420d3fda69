#include "mixer_config/pages/saved_backgrounds.hpp"

#include "mixer_config/app/core/frame.hpp"

namespace {

win32::GdiBitmap CopyArea(HDC source, int x, int y, int width, int height) {
    win32::GdiBitmap copy(::CreateCompatibleBitmap(source, width, height));
    win32::MemoryDc mem(::CreateCompatibleDC(source));
    if (!copy || !mem) return {};
    win32::SelectGuard select(mem.get(), copy.get());
    ::BitBlt(mem.get(), 0, 0, width, height, source, x, y, SRCCOPY);
    return copy;
}

}  // namespace

void SavedBackgrounds::TakeCaution(HDC backBuffer) {
    if (!caution)
        caution = CopyArea(backBuffer, frame::kCautionAt.x, frame::kCautionAt.y, frame::kCautionSize,
                           frame::kCautionSize);
}

void SavedBackgrounds::TakePulse(HDC backBuffer) {
    if (!pulse) pulse = CopyArea(backBuffer, frame::kPulseAt.x, frame::kPulseAt.y, frame::kPulseWidth, frame::kPulseHeight);
}
