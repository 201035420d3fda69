#pragma once
// The process-wide GDI+ runtime: started before the application object, shut down after it.
#include "mixer_config/drawing/gdiplus_headers.hpp"

#include <memory>

class GdiplusRuntime {
public:
    GdiplusRuntime();
    ~GdiplusRuntime();
    GdiplusRuntime(const GdiplusRuntime&) = delete;
    GdiplusRuntime& operator=(const GdiplusRuntime&) = delete;

    // The first runtime alive in the process, or null.
    static GdiplusRuntime* Instance() noexcept;

    bool started() const noexcept { return token != 0; }
    // 12-pixel regular fonts for DrawSmoothText; null only when GDI+ did not start.
    const Gdiplus::Font* GuiTextFont() const noexcept { return guiTextFont.get(); }
    const Gdiplus::Font* ArialTextFont() const noexcept { return arialTextFont.get(); }

private:
    ULONG_PTR token = 0;
    std::unique_ptr<Gdiplus::Font> guiTextFont;
    std::unique_ptr<Gdiplus::Font> arialTextFont;
};
