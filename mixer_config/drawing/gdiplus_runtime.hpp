#pragma once
// The process-wide GDI+ runtime: started before the application object, shut down after it.
#include "mixer_config/drawing/gdiplus_headers.hpp"

#include <memory>
#include <thread>

class GdiplusRuntime {
public:
    // ModuleImages: also decode the program's pictures ahead (image_preload.hpp).
    enum class Preload { Nothing, ModuleImages };
    explicit GdiplusRuntime(Preload preload = Preload::Nothing);
    ~GdiplusRuntime();
    GdiplusRuntime(const GdiplusRuntime&) = delete;
    GdiplusRuntime& operator=(const GdiplusRuntime&) = delete;

    // The first runtime alive in the process, or null.
    static GdiplusRuntime* Instance() noexcept;

    bool started() const noexcept { return token != 0; }
    // 12-pixel regular fonts for DrawSmoothText; null only when GDI+ did not start.
    const Gdiplus::Font* GuiTextFont() const noexcept {
        AwaitWarmUp();
        return guiTextFont.get();
    }
    const Gdiplus::Font* ArialTextFont() const noexcept {
        AwaitWarmUp();
        return arialTextFont.get();
    }

    // Start-up work done on a worker while the program builds its window: the fonts (the first
    // GDI+ font gathers the installed families) and a first PNG decode (loads the codecs).
    // Waits for it; a test that counts the process's objects waits first, since the worker
    // makes and frees GDI objects meanwhile.
    void AwaitWarmUp() const noexcept;

private:
    void MakeFonts();

    ULONG_PTR token = 0;
    std::unique_ptr<Gdiplus::Font> guiTextFont;
    std::unique_ptr<Gdiplus::Font> arialTextFont;
    mutable std::thread warmUp;
};
