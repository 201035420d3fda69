#pragma once
// Pictures at a window's scale. The base pictures ("IMAGE") are drawn as they are at 96 DPI; at
// any other scale a picture is drawn from its set ("IMAGE125" ... "IMAGE200", the same names):
// the set of that scale, or the next larger reduced by the labels' area average, prepared once
// per pixel size. Nothing is stretched up from a base picture while a set covers the scale.
#include "mixer_config/drawing/core/dpi_scale.hpp"
#include "mixer_config/drawing/gdiplus_headers.hpp"

#include <memory>

// LoadImageResource, remembering which resource the picture is, so that its sets can be found.
std::unique_ptr<Gdiplus::Bitmap> LoadPicture(HMODULE module, const wchar_t* name);

namespace picture_sets {

enum class Way { Natural, Stretched, StretchedX, StretchedY };

// Draws `image` (96-DPI units: x, y, and width or height where the way stretches) at `scale`.
void Draw(HDC dc, const Gdiplus::Bitmap* image, const dpi::Scale& scale, Way way, int x, int y, int width, int height,
          int opacity);

// The same onto a rectangle in pixels, from the set for `setDpi` (a 4x label takes 4 x its DPI).
void DrawPixels(HDC dc, const Gdiplus::Bitmap* image, int setDpi, Way way, const dpi::PixelRect& target, int opacity);

// The set a picture at `dpiValue` was drawn from (0: the picture is not one of LoadPicture's,
// drawn from the base picture).
int SetUsed(const Gdiplus::Bitmap* image, int dpiValue);

// The prepared scaled draws kept so far (tests: they stay bounded).
std::size_t PreparedCount();

// The set pixels kept decoded (tests: at most one picture's, whatever was drawn).
std::size_t KeptSetPixels();

}  // namespace picture_sets
