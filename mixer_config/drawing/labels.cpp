#include "mixer_config/drawing/labels.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>

#include "mixer_config/drawing/core/line_breaker.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/image.hpp"

void LabelSlot::SetPlaces(std::vector<LabelPlace> places) {
    if (places == places_) return;
    places_ = std::move(places);
    rendered_ = false;  // the next render prepares the new places
}

void LabelSlot::Clear() noexcept {
    filled_ = false;
    source_.reset();
    width_ = height_ = 0;
    rendered_ = false;
    prepared_.clear();
}

bool LabelSlot::RenderInputs::operator==(const RenderInputs& o) const {
    const bool sameFont = hasFont == o.hasFont &&
                          (!hasFont || (std::memcmp(&font, &o.font, offsetof(LOGFONTW, lfFaceName)) == 0 &&
                                        std::wcsncmp(font.lfFaceName, o.font.lfFaceName, LF_FACESIZE) == 0));
    return wrapped == o.wrapped && x == o.x && y == o.y && width == o.width && height == o.height &&
           hasText == o.hasText && text == o.text && textColour == o.textColour && background == o.background &&
           sameFont && alignCell == o.alignCell && rightMargin == o.rightMargin;
}

const PreparedDrawing* LabelSlot::Prepared(int width, int height, int opacity, POINT place) const {
    const bool nominal = width == width_ && height == height_;
    for (const PreparedEntry& entry : prepared_) {
        if (entry.width == width && entry.height == height && entry.opacity == opacity &&
            (nominal || (entry.place.x == place.x && entry.place.y == place.y)))
            return entry.drawing.valid() ? &entry.drawing : nullptr;
    }
    return nullptr;
}

namespace {

int BitmapWidth(int width) { return kLabelScale * width + 2 * kLabelMargin; }
int BitmapHeight(int height) { return kLabelScale * height + 2 * kLabelMargin; }

// The GDI+ format the 4x rendering is handed over in: premultiplied, so that drawing it
// converts nothing (every pixel is opaque, so the colours are as rendered).
constexpr Gdiplus::PixelFormat kRenderingFormat = PixelFormat32bppPARGB;

// The one surface every label is rendered into at 4x: a 32-bit DIB section grown to the
// largest label so far, selected into a memory context. All rendering runs on the
// user-interface thread.
class Scratch {
public:
    // The context, its bitmap at least width x height pixels; null when none can be made.
    HDC Acquire(int width, int height) {
        if (width <= width_ && height <= height_) return dc_.get();
        const int w = std::max(width, width_), h = std::max(height, height_);
        Release();
        dc_.reset(::CreateCompatibleDC(nullptr));
        bitmap_ = CreateDibSection32(w, h, &bits_);
        if (!dc_ || !bitmap_) {
            Release();
            return nullptr;
        }
        width_ = w;
        height_ = h;
        select_ = std::make_unique<win32::SelectGuard>(dc_.get(), bitmap_.get());
        return dc_.get();
    }
    void Release() noexcept {
        select_.reset();
        bitmap_.reset();
        dc_.reset();
        bits_ = nullptr;
        width_ = height_ = 0;
    }
    std::uint32_t* bits() const { return bits_; }
    int rowPixels() const { return width_; }

private:
    win32::MemoryDc dc_;
    win32::GdiBitmap bitmap_;
    std::unique_ptr<win32::SelectGuard> select_;  // after the context and bitmap: goes first
    std::uint32_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// The nominal area of a 4x rendering, scaled into (x, y, width, height) with high-quality
// bilinear filtering.
void DrawRendering(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& rendering, int x, int y, int width, int height,
                   const Gdiplus::ImageAttributes* attributes) {
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    const auto bw = static_cast<float>(rendering.GetWidth()), bh = static_cast<float>(rendering.GetHeight());
    const float margin = kLabelMargin;
    graphics.DrawImage(&rendering, Gdiplus::RectF(float(x), float(y), float(width), float(height)), margin, margin,
                       bw - 2 * margin, bh - 2 * margin, Gdiplus::UnitPixel, attributes);
}

// The framed draw's frame: one pixel outside the box.
void DrawFrame(Gdiplus::Graphics& graphics, int x, int y, int width, int height) {
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeDefault);
    Gdiplus::Pen pen(Gdiplus::Color(0xF2, 0x60, 0x60, 0x60), 1.0f);
    graphics.DrawRectangle(&pen, Gdiplus::Rect(x - 1, y - 1, width + 1, height + 1));
}

// The frame lies one pixel outside the box.
constexpr int kFrameReach = kCaptureReach + 1;

// One run of a GDI+ drawing onto a transparent premultiplied surface of width x height, with
// the operation's (x, y) at (left, top): colour and coverage at once.
PreparedDrawing CaptureOnSurface(int width, int height, int left, int top,
                                 const std::function<void(Gdiplus::Graphics&, int, int)>& draw) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    {
        Gdiplus::Bitmap surface(width, height, 4 * width, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()));
        if (surface.GetLastStatus() != Gdiplus::Ok) return {};
        Gdiplus::Graphics graphics(&surface);
        draw(graphics, left, top);
    }
    return PreparedDrawing::FromPremultiplied(width, height, left, top, pixels.data());
}

// The draw of a rendering into its own box. Scaled by exactly 4 from an offset of whole
// pixels, the draw may land every pixel on one source pixel (the fourth of each row and column,
// from the margin), as Wine's GDI+ does: then it is that sampling, copied, at a fraction of the
// definition's cost. Whether the GDI+ at hand does so is seen once, on the first such draw,
// against the definition's own run; where it does not, every draw runs the definition.
enum class Sampling { Unknown, EveryFourth, Definition };
Sampling g_nominalSampling = Sampling::Unknown;

PreparedDrawing PrepareNominalDraw(Gdiplus::Bitmap& rendering, int width, int height) {
    auto defined = [&](HDC dc, int px, int py) {
        Gdiplus::Graphics graphics(dc);
        DrawRendering(graphics, rendering, px, py, width, height, nullptr);
    };
    const Scratch& scratch = TheScratch();
    if (g_nominalSampling == Sampling::Definition || !scratch.bits() || width <= 0 || height <= 0)
        return PreparedDrawing::CaptureOpaque(width, height, defined);
    std::vector<std::uint32_t> sampled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = scratch.bits() + static_cast<std::size_t>(kLabelMargin + kLabelScale * y) *
                                                        static_cast<std::size_t>(scratch.rowPixels());
        for (int x = 0; x < width; ++x)
            sampled[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                row[kLabelMargin + kLabelScale * x];
    }
    if (g_nominalSampling == Sampling::Unknown) {
        PreparedDrawing probe = PreparedDrawing::CaptureOpaque(width, height, defined);
        g_nominalSampling = probe.SamePixels(sampled.data()) ? Sampling::EveryFourth : Sampling::Definition;
        return probe;
    }
    return PreparedDrawing::FromPremultiplied(width, height, 0, 0, sampled.data());
}

// The draw of one place, from the rendering. Scaled into its own box a label is opaque there
// and touches nothing else, the same wherever it lands: one run of the definition makes it.
// Scaled to another size, GDI+ resamples it in a way that depends on where the box lies, with
// translucent edges: it is captured at its very place (a surface reaching from the target's
// origin) in one run onto a transparent surface; a box reaching left of or above the origin is
// not prepared. A framed draw is that plain draw at the opacity with the frame over it.
PreparedDrawing PrepareDraw(Gdiplus::Bitmap& rendering, const LabelPlace& place, bool nominal) {
    PreparedDrawing drawing;
    if (nominal) {
        drawing = PrepareNominalDraw(rendering, place.width, place.height);
    } else if (place.x >= 0 && place.y >= 0) {
        drawing = CaptureOnSurface(place.x + place.width + kCaptureReach, place.y + place.height + kCaptureReach,
                                   place.x, place.y, [&](Gdiplus::Graphics& graphics, int px, int py) {
                                       DrawRendering(graphics, rendering, px, py, place.width, place.height, nullptr);
                                   });
    }
    if (place.opacity < 0 || !drawing.valid()) return drawing;
    const PreparedDrawing frame = PreparedDrawing::Capture(
        place.width + 2 * kFrameReach, place.height + 2 * kFrameReach, kFrameReach, kFrameReach,
        [&](HDC dc, int px, int py) {
            Gdiplus::Graphics graphics(dc);
            DrawFrame(graphics, px, py, place.width, place.height);
        });
    return PreparedDrawing::Compose(drawing, place.opacity, frame);
}

// Renders a width x height label: paint(dc) draws its 4x content into the scratch surface,
// which the slot then takes (its draws prepared, the source copied when kept).
void RenderThroughScratch(HWND window, LabelSlot& slot, int width, int height, const std::function<void(HDC)>& paint) {
    slot.Clear();
    const int bw = BitmapWidth(width), bh = BitmapHeight(height);
    Scratch& scratch = TheScratch();
    HDC dc = scratch.Acquire(bw, bh);
    if (!dc) return;
    const int saved = ::SaveDC(dc);
    paint(dc);
    ::RestoreDC(dc, saved);
    ::GdiFlush();
    // Opaque: GDI leaves the alpha bytes as they were.
    for (int y = 0; y < bh; ++y) {
        std::uint32_t* row = scratch.bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(scratch.rowPixels());
        for (int x = 0; x < bw; ++x) row[x] |= 0xFF000000u;
    }
    HBITMAP copy = nullptr;
    if (slot.keepsSource()) {
        win32::WindowDc windowDc(window);
        copy = windowDc ? ::CreateCompatibleBitmap(windowDc.get(), bw, bh) : nullptr;
        win32::MemoryDc memory(copy ? ::CreateCompatibleDC(windowDc.get()) : nullptr);
        if (memory) {
            win32::SelectGuard select(memory.get(), copy);
            ::BitBlt(memory.get(), 0, 0, bw, bh, dc, 0, 0, SRCCOPY);
        }
    }
    Gdiplus::Bitmap rendering(bw, bh, 4 * scratch.rowPixels(), kRenderingFormat, reinterpret_cast<BYTE*>(scratch.bits()));
    if (rendering.GetLastStatus() != Gdiplus::Ok) {
        if (copy) ::DeleteObject(copy);
        return;
    }
    slot.Fill(rendering, copy, width, height);
}

// The common start of both renderers' painting: the background filled, transparent text in
// the text colour.
void StartLabelPaint(HDC dc, int width, int height, COLORREF textColour, COLORREF background) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, textColour);
    const COLORREF previous = ::SetDCBrushColor(dc, background);
    RECT all = {0, 0, BitmapWidth(width), BitmapHeight(height)};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetDCBrushColor(dc, previous);
}

int TextLength(const wchar_t* text) { return text ? static_cast<int>(std::wcslen(text)) : 0; }

LabelSlot::RenderInputs InputsOf(bool wrapped, int x, int y, int width, int height, const wchar_t* text,
                                 COLORREF textColour, COLORREF background, HFONT font, const int* alignCell,
                                 int rightMargin) {
    LabelSlot::RenderInputs inputs;
    inputs.wrapped = wrapped;
    inputs.x = x;
    inputs.y = y;
    inputs.width = width;
    inputs.height = height;
    inputs.hasText = text != nullptr;
    if (text) inputs.text = text;
    inputs.textColour = textColour;
    inputs.background = background;
    inputs.hasFont = font && ::GetObjectW(font, sizeof inputs.font, &inputs.font) == sizeof inputs.font;
    inputs.alignCell = alignCell ? *alignCell : -1;
    inputs.rightMargin = rightMargin;
    return inputs;
}

void RenderLabelBitmap(HWND window, LabelSlot& slot, int x, int y, int width, int height, const wchar_t* text,
                       COLORREF textColour, COLORREF background, HFONT font, int* alignCell) {
    RenderThroughScratch(window, slot, width, height, [&](HDC dc) {
        StartLabelPaint(dc, width, height, textColour, background);
        if (!text) return;
        std::unique_ptr<win32::SelectGuard> selectFont;
        if (font) selectFont = std::make_unique<win32::SelectGuard>(dc, font);
        const int length = TextLength(text);
        RECT box = {kLabelScale * x + 10, kLabelScale * y + 10, BitmapWidth(width), BitmapHeight(height)};
        if (!alignCell) {
            ::DrawTextW(dc, text, length, &box, 0);
            return;
        }
        if (*alignCell == 0) {
            SIZE extent = {};
            if (::GetTextExtentPoint32W(dc, text, length, &extent)) *alignCell = extent.cx;
        }
        box.right = *alignCell + 16;
        ::DrawTextW(dc, text, length, &box, DT_RIGHT);
    });
}

}  // namespace

void LabelSlot::Fill(Gdiplus::Bitmap& rendering, HBITMAP sourceCopy, int width, int height) {
    filled_ = true;
    width_ = width;
    height_ = height;
    source_.reset(sourceCopy);
    prepared_.clear();
    const std::vector<LabelPlace> own = {LabelPlace{0, 0, width, height, -1}};
    for (const LabelPlace& place : places_.empty() ? own : places_) {
        const bool nominal = place.width == width && place.height == height;
        prepared_.push_back({place.width, place.height, place.opacity, nominal ? POINT{-1, -1} : POINT{place.x, place.y},
                             PrepareDraw(rendering, place, nominal)});
    }
}

void RenderCustomLabel(HWND window, LabelSlot& slot, int width, int height, const std::function<void(HDC)>& paint) {
    RenderThroughScratch(window, slot, width, height, paint);
}

void ReleaseLabelScratch() { TheScratch().Release(); }

void RenderLabel(HWND window, LabelSlot& slot, int x, int y, int width, int height, const wchar_t* text,
                 COLORREF textColour, COLORREF background, HFONT font, int* alignCell) {
    LabelSlot::RenderInputs inputs =
        InputsOf(false, x, y, width, height, text, textColour, background, font, alignCell, 0);
    // An unmeasured cell (0) is measured by the render itself.
    if (inputs.alignCell != 0 && slot.RenderedFrom(inputs)) return;
    RenderLabelBitmap(window, slot, x, y, width, height, text, textColour, background, font, alignCell);
    // What it drew is what a render with the measured cell draws.
    if (alignCell) inputs.alignCell = *alignCell;
    slot.SetRenderedFrom(std::move(inputs));
}

int RenderWrappedLabelWith(LineBreaker breaker, HWND window, LabelSlot& slot, int x, int y, int width,
                           int height, const wchar_t* text, COLORREF textColour, COLORREF background,
                           HFONT font, int rightMargin, HFONT labelFont, bool westernLanguage) {
    HFONT chosen = westernLanguage && labelFont ? labelFont : font;
    int measurements = 0;
    RenderThroughScratch(window, slot, width, height, [&](HDC dc) {
        StartLabelPaint(dc, width, height, textColour, background);
        std::unique_ptr<win32::SelectGuard> selectFont;
        if (chosen) selectFont = std::make_unique<win32::SelectGuard>(dc, chosen);
        if (!text || !*text) return;
        const int left = kLabelScale * x + 10;
        const int right = kLabelScale * (width - rightMargin) + 8;
        const int bottom = kLabelScale * height + 8;
        auto measure = [&](const wchar_t* part, std::size_t count) {
            ++measurements;
            SIZE extent = {};
            ::GetTextExtentPoint32W(dc, part, static_cast<int>(count), &extent);
            return static_cast<int>(extent.cx);
        };
        const std::wstring_view all(text);
        const auto lines = breaker == LineBreaker::Exact ? label_layout::BreakLinesExact(all, right - left, measure)
                                                         : label_layout::BreakLinesFast(all, right - left, measure);
        int top = kLabelScale * y + 10;
        for (const auto& line : lines) {
            if (line.length > 0) {
                RECT box = {left, top, right, bottom};
                ::DrawTextW(dc, text + line.start, static_cast<int>(line.length), &box, 0);
            }
            top += kWrappedLineStep;
        }
    });
    return measurements;
}

void RenderWrappedLabel(HWND window, LabelSlot& slot, int x, int y, int width, int height,
                        const wchar_t* text, COLORREF textColour, COLORREF background, HFONT font,
                        int rightMargin, HFONT labelFont, bool westernLanguage) {
    HFONT chosen = westernLanguage && labelFont ? labelFont : font;
    LabelSlot::RenderInputs inputs =
        InputsOf(true, x, y, width, height, text, textColour, background, chosen, nullptr, rightMargin);
    if (slot.RenderedFrom(inputs)) return;
    RenderWrappedLabelWith(LineBreaker::Fast, window, slot, x, y, width, height, text, textColour, background,
                           font, rightMargin, labelFont, westernLanguage);
    slot.SetRenderedFrom(std::move(inputs));
}

namespace definition {

// From the kept source: a GDI+ bitmap made of it on each call.
void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height) {
    if (!slot.bitmap()) return;
    Gdiplus::Bitmap bitmap(slot.bitmap(), nullptr);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::Graphics graphics(dc);
    DrawRendering(graphics, bitmap, x, y, width, height, nullptr);
}

void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity) {
    if (!slot.bitmap()) return;
    Gdiplus::Bitmap bitmap(slot.bitmap(), nullptr);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::Graphics graphics(dc);
    Gdiplus::ImageAttributes attributes;
    Gdiplus::ColorMatrix matrix = OpacityMatrix(opacity);
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    DrawRendering(graphics, bitmap, x, y, width, height, &attributes);
    DrawFrame(graphics, x, y, width, height);
}

}  // namespace definition

void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height) {
    if (slot.empty()) return;
    if (const PreparedDrawing* prepared = slot.Prepared(width, height, -1, POINT{x, y}))
        prepared->Draw(dc, x, y);
    else
        definition::DrawLabel(dc, slot, x, y, width, height);
}

void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity) {
    if (slot.empty()) return;
    if (const PreparedDrawing* prepared = slot.Prepared(width, height, opacity, POINT{x, y}))
        prepared->Draw(dc, x, y);
    else
        definition::DrawLabelFramed(dc, slot, x, y, width, height, opacity);
}

void DrawSmoothText(HDC dc, const wchar_t* text, int grey, int x, int y, int width, bool useGuiFont) {
    const GdiplusRuntime* runtime = GdiplusRuntime::Instance();
    if (!runtime || !text) return;
    const Gdiplus::Font* font = useGuiFont ? runtime->GuiTextFont() : runtime->ArialTextFont();
    if (!font) return;
    Gdiplus::Graphics graphics(dc);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const BYTE level = static_cast<BYTE>(grey < 0 ? 0 : grey > 255 ? 255 : grey);
    Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF, level, level, level));
    Gdiplus::RectF bounds;
    graphics.MeasureString(text, -1, font, Gdiplus::RectF(0, 0, 0, 0), &bounds);
    const Gdiplus::PointF origin(float(x) + (float(width) - bounds.Width) * 0.5f, float(y));
    graphics.DrawString(text, -1, font, origin, &brush);
}
