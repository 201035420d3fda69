/*
 * Draws the band at the top of the frame and keeps one finished bitmap per slot. Paint asks
 * Prepared for the slot's bitmap and copies it; if none can be made, it draws straight into the
 * caller's context with PaintByDefinition, which Prepared also uses to fill a new bitmap. A kept
 * bitmap is not matched against the pictures or captions it was drawn from, so LoadImages and
 * LoadCaptions have to run before the first Paint.
 */
#include "mixer_config/app/tab_band.hpp"

#include "mixer_config/app/core/frame.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/scaled_pictures.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/services/language.hpp"
#include "string_ids.h"

#include <cwchar>

namespace {

const wchar_t* const kFrameImageNames[] = {
    L"logo", L"CENTERLINE", L"CENTERLINE_OUT", L"pc", L"INPUTSELECTOR", L"mixer", L"caution",
    L"tab_L_on", L"tab_C_on", L"tab_C_off", L"tab_R_on", L"tab_R_off", L"tab_L-end_on", L"tab_L-end_off",
    L"tab_R-end_on", L"tab_R-end_off",
};

// Copies `source` (a bitmap) to `dc` at (x, y).
void BlitBitmap(HDC dc, HBITMAP source, int x, int y, int width, int height) {
    win32::MemoryDc mem(::CreateCompatibleDC(dc));
    // Declared after the context, so the selection ends before the context goes away.
    win32::SelectGuard select(mem.get(), source);
    ::BitBlt(dc, x, y, width, height, mem.get(), 0, 0, SRCCOPY);
}

}  // namespace

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    // The stock brush takes its colour from the context, so the caller's colour is put back
    // afterwards.
    const COLORREF previous = ::SetDCBrushColor(dc, colour);
    RECT r{left, top, right, bottom};
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetDCBrushColor(dc, previous);
}

void TabBand::LoadImages(HINSTANCE instance) {
    for (const wchar_t* name : kFrameImageNames) images_.push_back({name, LoadPicture(instance, name)});
}

void TabBand::LoadCaptions() {
    // A caption's string is found by the kind of page in the slot, not by the slot number, so the
    // tab strings must follow the order of the page kinds.
    for (int slot = 0; slot < layout::kSlotCount; ++slot)
        LoadUiString(static_cast<unsigned>(layout::pageKinds[static_cast<std::size_t>(slot)]) + IDS_TAB_FIRST,
                     captions_[slot]);
}

const Gdiplus::Bitmap* TabBand::Image(const wchar_t* name) const {
    for (const auto& entry : images_) {
        if (std::wcscmp(entry.name, name) == 0) return entry.image.get();
    }
    return nullptr;
}

void TabBand::Paint(HDC dc, HDC target, int width, int slot) {
    if (HBITMAP band = Prepared(target, width, slot, dpi::ScaleOf(dc)))
        BlitBitmap(dc, band, 0, 0, width, dpi::ScaleOf(dc).Edge(layout::kBandBottom + 1));
    else
        PaintByDefinition(dc, width, slot);
}

// Drawn on a bitmap compatible with the target, as a paint straight into it would be:
// anti-aliased captions come out differently on a window's bitmap and on a memory DC's. Null
// when no bitmap could be made.
HBITMAP TabBand::Prepared(HDC target, int width, int slot, const dpi::Scale& scale) {
    PreparedBand& band = bands_[static_cast<std::size_t>(slot)];
    // Object type and colour depth in one number: at 32 bits a memory DC (type 10) gives 2592 and
    // a window DC (type 3) gives 800, so they do not share a bitmap.
    const int targetKind = static_cast<int>(::GetObjectType(target)) * 256 + ::GetDeviceCaps(target, BITSPIXEL);
    if (band.bitmap && band.width == width && band.targetKind == targetKind && band.dpi == scale.Dpi())
        return band.bitmap.get();
    // Cleared first: if a step below fails, the slot stays empty and the next paint tries again.
    band = {};
    win32::MemoryDc dc(::CreateCompatibleDC(target));
    // Made from the target, because a new memory DC holds a monochrome bitmap and would yield
    // another.
    win32::GdiBitmap bitmap(::CreateCompatibleBitmap(target, width, scale.Edge(layout::kBandBottom + 1)));
    if (!dc || !bitmap) return nullptr;
    {
        // The inner scope ends the selection before the bitmap is kept; GDI lets a bitmap be in
        // only one context at a time, and BlitBitmap selects it again.
        win32::SelectGuard select(dc.get(), bitmap.get());
        const dpi::TargetScale scaled(dc.get(), scale);
        PaintByDefinition(dc.get(), width, slot);
    }
    band.bitmap = std::move(bitmap);
    band.width = width;
    band.targetKind = targetKind;
    band.dpi = scale.Dpi();
    return band.bitmap.get();
}

// Drawn once per slot, so by the operations' definitions.
// Away from 96 DPI the pictures come from their sets (the kit's operations at the scale).
void TabBand::PaintByDefinition(HDC dc, int width, int slot) const {
    const dpi::Scale scale = dpi::ScaleOf(dc);
    FillSolid(dc, 0, 0, width, scale.Edge(layout::kBandBottom + 1), RGB(0, 0, 0));
    const bool base = scale.IsBase();
    auto draw = [&](const Gdiplus::Bitmap* image, int x, int y) {
        base ? definition::DrawImage(dc, image, x, y) : DrawImage(dc, image, x, y);
    };
    auto drawStretched = [&](const Gdiplus::Bitmap* image, int x, int y, int w) {
        base ? definition::DrawImageStretchedX(dc, image, x, y, w) : DrawImageStretchedX(dc, image, x, y, w);
    };
    draw(Image(L"logo"), 0, 0);
    for (const frame::TabPiece& piece : frame::TabStripPieces(slot)) {
        if (piece.stretchWidth)
            drawStretched(Image(piece.image), piece.x, layout::kStripTop, piece.stretchWidth);
        else
            draw(Image(piece.image), piece.x, layout::kStripTop);
    }
    // Captions come last, since they lie on top of the tab pieces.
    for (int s = 0; s < layout::kSlotCount; ++s)
        DrawSmoothText(dc, captions_[s], 0, layout::TabBodyX(s), layout::kCaptionTop, layout::kTabBodyWidth, false);
}
