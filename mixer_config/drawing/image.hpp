#pragma once
// PNG pictures from the module's "IMAGE" resources, and the stateless ways to draw them.
// Every operation draws pixel for pixel into `dc` with a GDI+ surface of its own; a null
// image draws nothing. Opacities are percentages 0 to 100.
#include "mixer_config/drawing/gdiplus_headers.hpp"

#include <memory>

// The picture `name` (any letter case) of type "IMAGE" in `module`; null when there is none.
// A resource that does not decode still gives a bitmap, one of size 0 x 0.
std::unique_ptr<Gdiplus::Bitmap> LoadImageResource(HMODULE module, const wchar_t* name);

// A picture from LoadImageResource is a bitmap of its size that nothing draws; its pixels are
// a bitmap of their own, decoded when loaded (or, while the preload names another scale than
// 96 DPI, when first read) and again when read after ReleasePictureSources. Every read of a
// picture's pixels goes through PictureSource (any other bitmap is its own source).
const Gdiplus::Bitmap* PictureSource(const Gdiplus::Bitmap* image);
// False while the picture holds no decoded pixels (tests).
bool PictureDecoded(const Gdiplus::Bitmap* image);
// Gives back the decoded pixels of every picture loaded: what is drawn from them is prepared,
// and a draw not prepared yet decodes its picture again. On the user-interface thread, once the
// pages have prepared what they show.
void ReleasePictureSources();

void DrawImage(HDC dc, const Gdiplus::Bitmap* image, int x, int y);
// The stretches take one source column (and for Y one source row) less than the image has:
// three-slice pieces rely on it.
void DrawImageStretched(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int height);
void DrawImageStretchedX(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width);
void DrawImageStretchedY(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int height);
void DrawImageFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int opacity);
void DrawImageStretchedXFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int opacity);
// Dims the rectangle with E8E8E8 at 80 % (ARGB CCE8E8E8) over what is there.
void FillVeil(HDC dc, int x, int y, int width, int height);

// The colour matrix of the faded drawing: identity, alpha scaled by opacity / 100.
Gdiplus::ColorMatrix OpacityMatrix(int opacity);
