#pragma once
// The frame's band (rows 0 to layout::kBandBottom: black, the logo and the tab strip) and the
// pictures it and the pages share. The band only changes with the slot shown: it is drawn once
// per slot and kind of target, and copied on every later paint.
#include "mixer_config/drawing/core/dpi_scale.hpp"
#include "mixer_config/drawing/gdiplus_headers.hpp"
#include "mixer_config/pages/core/layout.hpp"
#include "win32/handles.hpp"

#include <windows.h>

#include <array>
#include <memory>
#include <vector>

class TabBand {
public:
    // The frame's pictures from the program's resources, and the tabs' captions in the
    // interface language.
    void LoadImages(HINSTANCE instance);
    void LoadCaptions();

    // One of the frame's pictures by name; null when it is not one of them.
    const Gdiplus::Bitmap* Image(const wchar_t* name) const;
    const wchar_t* Caption(int slot) const { return captions_[static_cast<std::size_t>(slot)]; }

    // The band with `slot` shown into `dc`, `width` pixels wide, at the scale `dc` draws at;
    // `target` is the context the paint ends on (the band is kept on a bitmap compatible with it).
    void Paint(HDC dc, HDC target, int width, int slot);

private:
    friend struct FrameAccess;

    HBITMAP Prepared(HDC target, int width, int slot, const dpi::Scale& scale);
    void PaintByDefinition(HDC dc, int width, int slot) const;

    struct NamedImage {
        const wchar_t* name;
        std::unique_ptr<Gdiplus::Bitmap> image;
    };
    std::vector<NamedImage> images_;
    wchar_t captions_[layout::kSlotCount][16] = {};
    struct PreparedBand {
        win32::GdiBitmap bitmap;
        int width = 0;
        int targetKind = 0;  // object type and colour depth of the target it was made for
        int dpi = 0;
    };
    std::array<PreparedBand, layout::kSlotCount> bands_;
};

// Fills with the context's own brush: no brush object made per fill.
void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
