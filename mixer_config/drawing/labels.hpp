#pragma once
// Text labels: each text is rendered once at four times its size into a bitmap (the label
// bitmap), and painting draws that bitmap scaled down 4:1, which smooths the glyph edges
// whatever the system's font smoothing is.
#include "mixer_config/drawing/gdiplus_headers.hpp"
#include "mixer_config/drawing/prepared.hpp"
#include "win32/handles.hpp"

#include <functional>
#include <string>
#include <vector>

// Holds at most one label bitmap, of (4 w + 16) x (4 h + 16) pixels for a nominal w x h, and
// what it has been drawn as so far: each box and opacity it was drawn into, prepared at that
// final size on the first draw. Rendering (or Reset) renews both.
class LabelSlot {
public:
    LabelSlot() = default;
    LabelSlot(LabelSlot&&) noexcept = default;
    LabelSlot& operator=(LabelSlot&&) noexcept = default;

    bool empty() const noexcept { return !bitmap_; }
    HBITMAP bitmap() const noexcept { return bitmap_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    void Reset(win32::GdiBitmap bitmap, int width, int height) noexcept;
    void Clear() noexcept { Reset(win32::GdiBitmap(), 0, 0); }

    // What a render was asked to draw. A render asked for the same again keeps the bitmap: its
    // pixels would be the same.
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
        bool operator==(const RenderInputs& other) const;
    };
    bool RenderedFrom(const RenderInputs& inputs) const { return !empty() && rendered_ && inputs_ == inputs; }
    void SetRenderedFrom(RenderInputs inputs) {
        inputs_ = std::move(inputs);
        rendered_ = !empty();
    }

    // The draw into a width x height box at opacity (-1: DrawLabel) prepared by `capture` on first
    // use; null when it cannot be kept. `place` is the box's corner for a draw prepared for one
    // place only (another size than the label's), or kAnyPlace.
    static constexpr POINT kAnyPlace{-1, -1};
    const PreparedDrawing* Prepared(int width, int height, int opacity, POINT place,
                                    const std::function<PreparedDrawing()>& capture) const;

private:
    win32::GdiBitmap bitmap_;
    int width_ = 0;
    int height_ = 0;
    RenderInputs inputs_;
    bool rendered_ = false;
    struct PreparedEntry {
        int width, height, opacity;
        POINT place;
        PreparedDrawing drawing;
    };
    mutable std::vector<PreparedEntry> prepared_;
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

// Draws the slot's bitmap into (x, y, width, height); an empty slot draws nothing.
void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height);
// As DrawLabel at opacity percent, then a one-pixel frame just outside the rectangle.
void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity);

// Anti-aliased text in the grey level grey (0..255), centred in x..x+width, its box's top at y;
// the GDI+ runtime's GUI font or its Arial font. Draws nothing without a runtime.
void DrawSmoothText(HDC dc, const wchar_t* text, int grey, int x, int y, int width, bool useGuiFont);
