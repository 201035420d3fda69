#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/image_preload.hpp"

#include <system_error>

namespace {

GdiplusRuntime* g_instance = nullptr;

std::unique_ptr<Gdiplus::Font> MakeSansSerifFont(const wchar_t* face) {
    const Gdiplus::REAL size = 12.0f;
    const INT style = Gdiplus::FontStyleRegular;
    std::unique_ptr<Gdiplus::Font> font;
    // A face that is not installed gives way to GDI+'s generic sans-serif family.
    Gdiplus::FontFamily family(face, nullptr);
    if (family.IsAvailable()) {
        font = std::make_unique<Gdiplus::Font>(&family, size, style, Gdiplus::UnitPixel);
    } else {
        font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), size, style,
                                               Gdiplus::UnitPixel);
    }
    if (font->GetLastStatus() != Gdiplus::Ok) {
        font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), size, style,
                                               Gdiplus::UnitPixel);
    }
    return font;
}

}  // namespace

GdiplusRuntime::GdiplusRuntime(Preload preload) {
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread on
    ULONG_PTR started = 0;
    if (Gdiplus::GdiplusStartup(&started, &input, nullptr) != Gdiplus::Ok) return;
    token = started;
    if (!g_instance) g_instance = this;
    if (preload == Preload::ModuleImages) StartImagePreload(::GetModuleHandleW(nullptr), dpi::SystemDpiFor(nullptr));
    try {
        // The fonts only: the pictures are decoded without GDI+'s codec, which is never loaded.
        warmUp = std::thread([this] { MakeFonts(); });
    } catch (const std::system_error&) {
        MakeFonts();  // no thread: the same work, here
    }
}

void GdiplusRuntime::MakeFonts() {
    LOGFONTW gui = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    guiTextFont = MakeSansSerifFont(gui.lfFaceName);
    arialTextFont = MakeSansSerifFont(L"Arial");
}

void GdiplusRuntime::AwaitWarmUp() const noexcept {
    if (!warmUp.joinable()) return;
    try {
        warmUp.join();
    } catch (const std::system_error&) {
        // Joined by another caller meanwhile: the fonts are there.
    }
}

GdiplusRuntime::~GdiplusRuntime() {
    AwaitWarmUp();
    if (token) StopImagePreload();
    if (g_instance == this) g_instance = nullptr;
    // The fonts are GDI+ objects: they go before GDI+ itself.
    guiTextFont.reset();
    arialTextFont.reset();
    if (token) Gdiplus::GdiplusShutdown(token);
}

GdiplusRuntime* GdiplusRuntime::Instance() noexcept { return g_instance; }
