#pragma once
// Decoding a module's pictures ahead, on a worker thread, while the program builds its window:
// LoadImageResource then takes a picture already decoded, waits for the one being decoded, or
// decodes one not reached yet itself. The result is the same bitmap either way.
#include "mixer_config/drawing/gdiplus_headers.hpp"

#include <memory>

// Starts decoding every "IMAGE" resource of `module` for a window at `dpiValue`; once per
// process, after GDI+ started. At any other DPI than 96 the base pictures are not decoded ahead
// (they are drawn from their sets): LoadImageResource then gives pictures that decode their
// pixels when something first reads them (PictureSource).
void StartImagePreload(HMODULE module, int dpiValue);
// Waits for the worker and frees what nobody took; before GDI+ shuts down.
void StopImagePreload();

namespace image_preload {

// The decoded picture for `resource` of `module` when the preload holds it (waiting for it
// when it is being decoded); false when the caller decodes it itself.
bool Take(HMODULE module, HRSRC resource, std::unique_ptr<Gdiplus::Bitmap>* bitmap);

}  // namespace image_preload
