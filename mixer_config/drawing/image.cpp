#include "mixer_config/drawing/image.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// GDI+ takes non-const images; drawing does not change them.
Gdiplus::Bitmap* Mutable(const Gdiplus::Bitmap* image) { return const_cast<Gdiplus::Bitmap*>(image); }

int Width(const Gdiplus::Bitmap* image) { return static_cast<int>(Mutable(image)->GetWidth()); }
int Height(const Gdiplus::Bitmap* image) { return static_cast<int>(Mutable(image)->GetHeight()); }

// Draws `image` pixel for pixel at (x, y), through the attributes when given.
void DrawNatural(HDC dc, const Gdiplus::Bitmap* image, int x, int y, const Gdiplus::ImageAttributes* attributes) {
    const auto w = static_cast<float>(Width(image)), h = static_cast<float>(Height(image));
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(Mutable(image), Gdiplus::RectF(float(x), float(y), w, h), 0.0f, 0.0f, w, h, Gdiplus::UnitPixel,
                       attributes);
}

// Samples the source rectangle (0, 0, sourceWidth, sourceHeight) bilinearly onto width x height
// pixels, with the edges clamped to the source rectangle. GDI+ itself may sample beyond the
// source rectangle (Wine's blends in the column after it, and drops a destination column), and
// the three-slice pieces need exactly their first column or row repeated.
std::unique_ptr<Gdiplus::Bitmap> Resample(const Gdiplus::Bitmap* image, int sourceWidth, int sourceHeight, int width,
                                          int height) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return nullptr;
    Gdiplus::Rect sourceArea(0, 0, sourceWidth, sourceHeight);
    Gdiplus::BitmapData source = {};
    if (Mutable(image)->LockBits(&sourceArea, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &source) !=
        Gdiplus::Ok) {
        return nullptr;
    }
    auto result = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    Gdiplus::Rect targetArea(0, 0, width, height);
    Gdiplus::BitmapData target = {};
    if (result->GetLastStatus() != Gdiplus::Ok ||
        result->LockBits(&targetArea, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &target) != Gdiplus::Ok) {
        Mutable(image)->UnlockBits(&source);
        return nullptr;
    }
    auto axis = [](int d, int sourceSize, int size, int* first, int* second, float* weight) {
        float s = (static_cast<float>(d) + 0.5f) * static_cast<float>(sourceSize) / static_cast<float>(size) - 0.5f;
        s = std::clamp(s, 0.0f, static_cast<float>(sourceSize - 1));
        *first = static_cast<int>(s);
        *second = std::min(*first + 1, sourceSize - 1);
        *weight = s - static_cast<float>(*first);
    };
    auto pixel = [&source](int x, int y) {
        return static_cast<const std::uint8_t*>(source.Scan0) + static_cast<std::ptrdiff_t>(y) * source.Stride + 4 * x;
    };
    for (int dy = 0; dy < height; ++dy) {
        int y0, y1;
        float fy;
        axis(dy, sourceHeight, height, &y0, &y1, &fy);
        auto* row = static_cast<std::uint8_t*>(target.Scan0) + static_cast<std::ptrdiff_t>(dy) * target.Stride;
        for (int dx = 0; dx < width; ++dx) {
            int x0, x1;
            float fx;
            axis(dx, sourceWidth, width, &x0, &x1, &fx);
            const std::uint8_t *a = pixel(x0, y0), *b = pixel(x1, y0), *c = pixel(x0, y1), *d = pixel(x1, y1);
            for (int k = 0; k < 4; ++k) {
                const float top = a[k] + (b[k] - a[k]) * fx;
                const float bottom = c[k] + (d[k] - c[k]) * fx;
                row[4 * dx + k] = static_cast<std::uint8_t>(top + (bottom - top) * fy + 0.5f);
            }
        }
    }
    result->UnlockBits(&target);
    Mutable(image)->UnlockBits(&source);
    return result;
}

void DrawStretched(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int sourceWidth, int sourceHeight, int width,
                   int height, const Gdiplus::ImageAttributes* attributes) {
    const auto piece = Resample(image, sourceWidth, sourceHeight, width, height);
    if (piece) DrawNatural(dc, piece.get(), x, y, attributes);
}

struct Fade {
    explicit Fade(int opacity) : matrix(OpacityMatrix(opacity)) {
        attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    }
    Gdiplus::ColorMatrix matrix;
    Gdiplus::ImageAttributes attributes;
};

}  // namespace

Gdiplus::ColorMatrix OpacityMatrix(int opacity) {
    Gdiplus::ColorMatrix matrix = {};
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = static_cast<float>(opacity) / 100.0f;
    return matrix;
}

std::unique_ptr<Gdiplus::Bitmap> LoadImageResource(HMODULE module, const wchar_t* name) {
    HRSRC resource = ::FindResourceW(module, name, L"IMAGE");
    if (!resource) return nullptr;
    const DWORD size = ::SizeofResource(module, resource);
    HGLOBAL loaded = size ? ::LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;

    // A stream over movable memory that it frees on its last release; GDI+ may decode
    // lazily, so the bitmap keeps the stream.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    ::GlobalUnlock(block);

    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        ::GlobalFree(block);
        return nullptr;
    }
    // The plain form: an embedded colour profile is not applied.
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(stream, FALSE);
    stream->Release();
    return bitmap;
}

void DrawImage(HDC dc, const Gdiplus::Bitmap* image, int x, int y) {
    if (image) DrawNatural(dc, image, x, y, nullptr);
}

void DrawImageStretched(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int height) {
    if (image) DrawStretched(dc, image, x, y, Width(image) - 1, Height(image), width, height, nullptr);
}

void DrawImageStretchedX(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width) {
    if (image) DrawStretched(dc, image, x, y, Width(image) - 1, Height(image), width, Height(image), nullptr);
}

void DrawImageStretchedY(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int height) {
    if (image) DrawStretched(dc, image, x, y, Width(image), Height(image) - 1, Width(image), height, nullptr);
}

void DrawImageFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int opacity) {
    if (!image) return;
    Fade fade(opacity);
    DrawNatural(dc, image, x, y, &fade.attributes);
}

void DrawImageStretchedXFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int opacity) {
    if (!image) return;
    Fade fade(opacity);
    DrawStretched(dc, image, x, y, Width(image) - 1, Height(image), width, Height(image), &fade.attributes);
}

void FillVeil(HDC dc, int x, int y, int width, int height) {
    Gdiplus::Graphics graphics(dc);
    Gdiplus::SolidBrush veil(Gdiplus::Color(0xCC, 0xE8, 0xE8, 0xE8));
    graphics.FillRectangle(&veil, Gdiplus::RectF(float(x), float(y), float(width), float(height)));
}
