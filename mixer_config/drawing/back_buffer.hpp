#pragma once
// A back buffer kept between paints: a memory context with a 32-bit DIB section selected,
// made again only when the size asked for changes. The veil and the prepared drawings work
// on its pixels directly.
#include <windows.h>

#include <cstdint>

#include "win32/handles.hpp"

class BackBuffer {
public:
    BackBuffer() = default;
    ~BackBuffer() { Release(); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // The buffer's context, width x height; null when it cannot be made.
    HDC Prepare(int width, int height);
    void Release() noexcept;

    HDC dc() const noexcept { return dc_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

private:
    win32::MemoryDc dc_;
    win32::GdiBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0, height_ = 0;
};
