#include "mixer_config/drawing/prepared.hpp"

#include <vector>

namespace {

// One memory context for every prepared draw: all drawing runs on the user-interface thread,
// and each draw selects its bitmap in and out again.
HDC SourceDc() {
    static win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    return dc.get();
}

}  // namespace

win32::GdiBitmap CreateDibSection32(int width, int height, std::uint32_t** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    win32::GdiBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    *bits = bitmap ? static_cast<std::uint32_t*>(pixels) : nullptr;
    return bitmap;
}

PreparedDrawing PreparedDrawing::Capture(int width, int height, int left, int top,
                                         const std::function<void(HDC, int, int)>& draw) {
    PreparedDrawing prepared;
    if (width <= 0 || height <= 0) return prepared;
    std::uint32_t *overBlack = nullptr, *overWhite = nullptr, *result = nullptr;
    win32::GdiBitmap black = CreateDibSection32(width, height, &overBlack);
    win32::GdiBitmap white = CreateDibSection32(width, height, &overWhite);
    win32::GdiBitmap kept = CreateDibSection32(width, height, &result);
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!black || !white || !kept || !dc) return prepared;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        overBlack[i] = 0;
        overWhite[i] = 0x00FFFFFF;
    }
    {
        win32::SelectGuard select(dc.get(), black.get());
        draw(dc.get(), left, top);
    }
    {
        win32::SelectGuard select(dc.get(), white.get());
        draw(dc.get(), left, top);
    }
    ::GdiFlush();
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t b = overBlack[i], w = overWhite[i];
        std::uint32_t alpha = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int colour = static_cast<int>(b >> shift & 0xFF), onWhite = static_cast<int>(w >> shift & 0xFF);
            const int channelAlpha = 255 - (onWhite - colour);
            // Each channel must show the same coverage, and a premultiplied colour never exceeds it.
            if (channelAlpha < 0 || channelAlpha > 255 || colour > channelAlpha) return prepared;
            if (shift == 0) alpha = static_cast<std::uint32_t>(channelAlpha);
            else if (static_cast<std::uint32_t>(channelAlpha) != alpha) return prepared;
        }
        opaque = opaque && alpha == 255;
        result[i] = alpha << 24 | (b & 0x00FFFFFF);
    }
    prepared.bitmap_ = std::move(kept);
    prepared.width_ = width;
    prepared.height_ = height;
    prepared.left_ = left;
    prepared.top_ = top;
    prepared.opaque_ = opaque;
    return prepared;
}

void PreparedDrawing::Draw(HDC dc, int x, int y) const {
    if (!bitmap_) return;
    HDC source = SourceDc();
    if (!source) return;
    const HGDIOBJ previous = ::SelectObject(source, bitmap_.get());
    const int left = x - left_, top = y - top_;
    if (opaque_) {
        ::BitBlt(dc, left, top, width_, height_, source, 0, 0, SRCCOPY);
    } else {
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(dc, left, top, width_, height_, source, 0, 0, width_, height_, blend);
    }
    ::SelectObject(source, previous);
}
