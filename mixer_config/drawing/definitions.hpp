#pragma once
// The drawing operations as they are defined, done in full on every call: GDI+ surfaces,
// label bitmaps scaled by their area average, the colour matrix and the veil's brush. The
// public operations draw what these draw, mostly from bitmaps prepared once; the tests and
// the benchmark compare the two.
#include "mixer_config/drawing/gdiplus_headers.hpp"

class LabelSlot;

namespace definition {

void DrawImage(HDC dc, const Gdiplus::Bitmap* image, int x, int y);
void DrawImageStretched(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int height);
void DrawImageStretchedX(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width);
void DrawImageStretchedY(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int height);
void DrawImageFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int opacity);
void DrawImageStretchedXFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int opacity);
void FillVeil(HDC dc, int x, int y, int width, int height);
void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height);
void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity);

}  // namespace definition
