#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include "mixer_config/drawing/image_preload.hpp"

#include <cstring>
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

// A 1 x 1 transparent PNG: decoding it loads and starts the PNG codec.
constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00,
    0x01, 0x7A, 0x5E, 0xAB, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

void DecodeTinyPng() {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof kTinyPng);
    void* bytes = block ? ::GlobalLock(block) : nullptr;
    if (!bytes) {
        if (block) ::GlobalFree(block);
        return;
    }
    std::memcpy(bytes, kTinyPng, sizeof kTinyPng);
    ::GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        ::GlobalFree(block);
        return;
    }
    {
        Gdiplus::Bitmap decoded(stream, FALSE);
        decoded.GetWidth();
    }
    stream->Release();
}

}  // namespace

GdiplusRuntime::GdiplusRuntime(Preload preload) {
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread on
    ULONG_PTR started = 0;
    if (Gdiplus::GdiplusStartup(&started, &input, nullptr) != Gdiplus::Ok) return;
    token = started;
    if (!g_instance) g_instance = this;
    if (preload == Preload::ModuleImages) StartImagePreload(::GetModuleHandleW(nullptr));
    try {
        warmUp = std::thread([this] {
            MakeFonts();
            DecodeTinyPng();
        });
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
