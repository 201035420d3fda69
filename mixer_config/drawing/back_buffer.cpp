/*
 * Builds the context and bitmap in locals and moves them into the members only when both
 * succeeded, so a failed Prepare leaves the buffer empty, the old one having been released first.
 */
#include "mixer_config/drawing/back_buffer.hpp"

#include "mixer_config/drawing/prepared.hpp"

HDC BackBuffer::Prepare(int width, int height) {
    if (dc_ && width == width_ && height == height_) return dc_.get();
    Release();
    if (width <= 0 || height <= 0) return nullptr;
    std::uint32_t* bits = nullptr;
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    win32::GdiBitmap bitmap = CreateDibSection32(width, height, &bits);
    if (!dc || !bitmap) return nullptr;
    previous_ = ::SelectObject(dc.get(), bitmap.get());
    dc_ = std::move(dc);
    bitmap_ = std::move(bitmap);
    width_ = width;
    height_ = height;
    SetDirectTarget(dc_.get(), bits, width, height);
    return dc_.get();
}

void BackBuffer::Release() noexcept {
    if (dc_) SetDirectTarget(dc_.get(), nullptr, 0, 0);
    // A bitmap cannot be deleted while it is selected, so the previous object goes back first.
    if (dc_ && previous_) ::SelectObject(dc_.get(), previous_);
    previous_ = nullptr;
    dc_.reset();
    bitmap_.reset();
    width_ = height_ = 0;
}
