#pragma once
// Text labels: each text is rendered once at four times its size into a bitmap (the label
// bitmap), and painting draws that bitmap reduced 4:1 by its exact area average (each pixel
// the mean of its 4 x 4), which smooths the glyph edges whatever the system's font smoothing
// is, the same on every platform; a box of another size takes the coverage-weighted mean
// (core/area_average). The scaled draws are prepared when the label is rendered, and the 4x
// bitmap is not kept.
#include "mixer_config/drawing/core/area_average.hpp"
#include "mixer_config/drawing/core/dpi_scale.hpp"
#include "mixer_config/drawing/gdiplus_headers.hpp"
#include "mixer_config/drawing/prepared.hpp"
#include "win32/handles.hpp"

#include <functional>
#include <string>
#include <vector>

// Where a label is drawn: its box (x, y, width, height), plain (opacity -1, DrawLabel) or
// framed at opacity percent (DrawLabelFramed). A label draws the same wherever its box lies,
// so x and y do not matter.
struct LabelPlace {
    int x = 0, y = 0, width = 0, height = 0;
    int opacity = -1;
    bool operator==(const LabelPlace& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height && opacity == o.opacity;
    }
};

// One rendered label, as the paints draw it: for each of its places, the draw prepared at its
// final size when it is rendered. The label is rendered at four times its size, (4 w + 16) x
// (4 h + 16) pixels for a nominal w x h, into a scratch surface that every render reuses; that
// bitmap is kept only when the slot keeps its source (KeepSource), for draws by definition.
class LabelSlot {
public:
    LabelSlot() = default;
    LabelSlot(LabelSlot&&) noexcept = default;
    LabelSlot& operator=(LabelSlot&&) noexcept = default;

    bool empty() const noexcept { return !filled_; }
    // The box in 96-DPI units, and the DPI it was rendered at (its pixels are that box scaled).
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int dpi() const noexcept { return dpi_; }
    // The kept 4x source; null unless the slot keeps it.
    HBITMAP bitmap() const noexcept { return source_.get(); }

    // The places the next renders prepare; without any, the label's own box, plain. A page
    // names them from its layout before it renders the label.
    void SetPlaces(std::vector<LabelPlace> places);
    // Keeps the 4x source too, so that a draw into a place not prepared is drawn by definition.
    void KeepSource() { keepSource_ = true; }
    bool keepsSource() const noexcept { return keepSource_; }
    // Empty again; the places and the choice to keep the source stay.
    void Clear() noexcept;

    // What a render was asked to draw. A render asked for the same again keeps the prepared
    // draws: their pixels would be the same.
    struct RenderInputs {
        bool wrapped = false;
        int x = 0, y = 0, width = 0, height = 0;
        std::wstring text;
        bool hasText = false;
        COLORREF textColour = 0, background = 0;
        bool hasFont = false;
        LOGFONTW font = {};
        int alignCell = -1;  // -1: no cell
        int rightMargin = 0;
        int dpi = 96;
        bool operator==(const RenderInputs& other) const;
    };
    bool RenderedFrom(const RenderInputs& inputs) const { return !empty() && rendered_ && inputs_ == inputs; }
    void SetRenderedFrom(RenderInputs inputs) {
        inputs_ = std::move(inputs);
        rendered_ = !empty();
    }

    // The prepared draw into a width x height box at opacity (-1: plain), or null.
    const PreparedDrawing* Prepared(int width, int height, int opacity) const;
    // How that draw was scaled (Nothing: not prepared): the label's own box by the 4:1 reduction.
    area::Path PreparedPath(int width, int height, int opacity) const;

    // Takes a 4x rendering of a width x height label ((4 w + 16) x (4 h + 16) pixels, opaque:
    // its alpha bytes are not read): prepares the draws of every place from it, and takes
    // sourceCopy (the same as a bitmap, or null) as the kept source. Used by the renderers.
    // The rendering is of the box scaled to `dpi`; its draws are prepared at that scale.
    void Fill(const area::ConstImage& rendering, HBITMAP sourceCopy, int width, int height, int dpi);

private:
    std::vector<LabelPlace> places_;
    bool keepSource_ = false;
    bool filled_ = false;
    win32::GdiBitmap source_;
    int width_ = 0;
    int height_ = 0;
    int dpi_ = 96;
    RenderInputs inputs_;
    bool rendered_ = false;
    struct PreparedEntry {
        int width, height, opacity;
        area::Path path;
        PreparedDrawing drawing;
    };
    const PreparedEntry* Find(int width, int height, int opacity) const;
    std::vector<PreparedEntry> prepared_;
};

// Enlarged margin around the nominal area, and the scale.
constexpr int kLabelMargin = 8;
constexpr int kLabelScale = 4;
// Rows of a wrapped label are 14 final pixels apart.
constexpr int kWrappedLineStep = 56;

// One line. x, y: the text's offset in final pixels inside the nominal width x height box.
// font null: the memory context's default font. alignCell non-null: the column's shared
// right edge, measured from the first text when it holds 0.
void RenderLabel(HWND window, LabelSlot& slot, int x, int y, int width, int height, const wchar_t* text,
                 COLORREF textColour, COLORREF background, HFONT font, int* alignCell);

// Word-wrapped lines. A western language always draws in labelFont; the others in font.
void RenderWrappedLabel(HWND window, LabelSlot& slot, int x, int y, int width, int height,
                        const wchar_t* text, COLORREF textColour, COLORREF background, HFONT font,
                        int rightMargin, HFONT labelFont, bool westernLanguage);

// The benchmark's and the tests' handle on the line breaker: the same rendering with the
// reference rule or the fast one; answers the number of text-extent measurements made.
enum class LineBreaker { Exact, Fast };
int RenderWrappedLabelWith(LineBreaker breaker, HWND window, LabelSlot& slot, int x, int y, int width,
                           int height, const wchar_t* text, COLORREF textColour, COLORREF background,
                           HFONT font, int rightMargin, HFONT labelFont, bool westernLanguage);

// A label painted by the caller: paint(dc) draws its 4x content, (4 width + 16) x (4 height + 16)
// pixels, into the scratch surface (whose state it may change freely); then as RenderLabel.
// A label font at a render's scale: the same font with its height scaled (itself at 96 DPI).
class ScaledFont {
public:
    ScaledFont(HFONT font, const dpi::Scale& scale);
    HFONT get() const { return chosen_; }

private:
    win32::GdiFont scaled_;
    HFONT chosen_;
};

// paint(dc, scale) draws the label at 4x its box scaled to the window's DPI.
void RenderCustomLabel(HWND window, LabelSlot& slot, int width, int height,
                       const std::function<void(HDC, const dpi::Scale&)>& paint);

// Frees the scratch surface; the next render makes it again.
void ReleaseLabelScratch();

// Draws the label into (x, y, width, height): its prepared draw for that place, else by
// definition when the slot keeps its source; an empty slot draws nothing.
void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height);
// As DrawLabel at opacity percent, then a one-pixel frame just outside the rectangle.
void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity);

// Anti-aliased text in the grey level grey (0..255), centred in x..x+width, its box's top at y;
// the GDI+ runtime's GUI font or its Arial font. Draws nothing without a runtime.
void DrawSmoothText(HDC dc, const wchar_t* text, int grey, int x, int y, int width, bool useGuiFont);
