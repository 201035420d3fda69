#include "mixer_config/drawing/labels.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>

#include "mixer_config/drawing/core/area_average.hpp"
#include "mixer_config/drawing/core/line_breaker.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/dpi.hpp"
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
           sameFont && alignCell == o.alignCell && rightMargin == o.rightMargin && dpi == o.dpi;
}

const LabelSlot::PreparedEntry* LabelSlot::Find(int width, int height, int opacity) const {
    for (const PreparedEntry& entry : prepared_)
        if (entry.width == width && entry.height == height && entry.opacity == opacity) return &entry;
    return nullptr;
}

const PreparedDrawing* LabelSlot::Prepared(int width, int height, int opacity) const {
    const PreparedEntry* entry = Find(width, height, opacity);
    return entry && entry->drawing.valid() ? &entry->drawing : nullptr;
}

area::Path LabelSlot::PreparedPath(int width, int height, int opacity) const {
    const PreparedEntry* entry = Find(width, height, opacity);
    return entry ? entry->path : area::Path::Nothing;
}

namespace {

int BitmapWidth(int width) { return kLabelScale * width + 2 * kLabelMargin; }
int BitmapHeight(int height) { return kLabelScale * height + 2 * kLabelMargin; }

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

// The nominal area of a 4x rendering (inside its margin), resampled onto width x height by
// its area average: a draw into the label's own box is the exact 4:1 mean, any other box the
// coverage-weighted mean. Opaque, the same wherever it is drawn. Answers the pixels and the
// way the resampler went.
std::vector<std::uint32_t> Scaled(const area::ConstImage& rendering, int width, int height, area::Path* path) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const area::ConstImage nominal = {rendering.pixels + kLabelMargin * rendering.stride + kLabelMargin,
                                      rendering.width - 2 * kLabelMargin, rendering.height - 2 * kLabelMargin,
                                      rendering.stride};
    const area::Path taken = area::Resample(nominal, {pixels.data(), width, height, width}, area::Alpha::Opaque);
    if (path) *path = taken;
    return pixels;
}

// The framed draw's frame: one pixel outside the box.
// Scaled, the frame is `thickness` pixels wide, still just outside the box.
void DrawFrame(Gdiplus::Graphics& graphics, int x, int y, int width, int height, int thickness = 1) {
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeDefault);
    const Gdiplus::Color colour(0xF2, 0x60, 0x60, 0x60);
    if (thickness <= 1) {
        Gdiplus::Pen pen(colour, 1.0f);
        graphics.DrawRectangle(&pen, Gdiplus::Rect(x - 1, y - 1, width + 1, height + 1));
        return;
    }
    Gdiplus::SolidBrush brush(colour);
    const int t = thickness;
    graphics.FillRectangle(&brush, Gdiplus::Rect(x - t, y - t, width + 2 * t, t));
    graphics.FillRectangle(&brush, Gdiplus::Rect(x - t, y + height, width + 2 * t, t));
    graphics.FillRectangle(&brush, Gdiplus::Rect(x - t, y, t, height));
    graphics.FillRectangle(&brush, Gdiplus::Rect(x + width, y, t, height));
}

// The frame lies one pixel outside the box.
constexpr int kFrameReach = kCaptureReach + 1;

// The draw of one place, from the rendering: the scaled label, opaque over its box; framed,
// that draw at the opacity with the frame over it.
PreparedDrawing PrepareDraw(const area::ConstImage& rendering, const LabelPlace& place, int frameThickness,
                            area::Path* path) {
    if (place.width <= 0 || place.height <= 0) return {};
    const std::vector<std::uint32_t> pixels = Scaled(rendering, place.width, place.height, path);
    PreparedDrawing drawing = PreparedDrawing::FromPremultiplied(place.width, place.height, 0, 0, pixels.data());
    if (place.opacity < 0 || !drawing.valid()) return drawing;
    const PreparedDrawing frame = PreparedDrawing::Capture(
        place.width + 2 * kFrameReach, place.height + 2 * kFrameReach, kFrameReach, kFrameReach,
        [&](HDC dc, int px, int py) {
            Gdiplus::Graphics graphics(dc);
            DrawFrame(graphics, px, py, place.width, place.height, frameThickness);
        });
    return PreparedDrawing::Compose(drawing, place.opacity, frame);
}

// Renders a width x height label: paint(dc) draws its 4x content into the scratch surface,
// which the slot then takes (its draws prepared, the source copied when kept).
// The paint draws at the window's scale: its box is (width, height) scaled.
void RenderThroughScratch(HWND window, LabelSlot& slot, int width, int height,
                          const std::function<void(HDC, const dpi::Scale&)>& paint) {
    slot.Clear();
    const dpi::Scale scale = dpi::WindowScale(window);
    const int bw = BitmapWidth(scale.Size(width)), bh = BitmapHeight(scale.Size(height));
    Scratch& scratch = TheScratch();
    HDC dc = scratch.Acquire(bw, bh);
    if (!dc) return;
    const int saved = ::SaveDC(dc);
    paint(dc, scale);
    ::RestoreDC(dc, saved);
    ::GdiFlush();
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
    // Opaque: GDI leaves the alpha bytes as they were, and the resampler reads them as 255.
    slot.Fill({scratch.bits(), bw, bh, scratch.rowPixels()}, copy, width, height, scale.Dpi());
}


// The common start of both renderers' painting: the background filled, transparent text in
// the text colour.
void StartLabelPaint(HDC dc, int width, int height, COLORREF textColour, COLORREF background, const dpi::Scale& scale) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, textColour);
    const COLORREF previous = ::SetDCBrushColor(dc, background);
    RECT all = {0, 0, BitmapWidth(scale.Size(width)), BitmapHeight(scale.Size(height))};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetDCBrushColor(dc, previous);
}

int TextLength(const wchar_t* text) { return text ? static_cast<int>(std::wcslen(text)) : 0; }

LabelSlot::RenderInputs InputsOf(bool wrapped, int x, int y, int width, int height, const wchar_t* text,
                                 COLORREF textColour, COLORREF background, HFONT font, const int* alignCell,
                                 int rightMargin, HWND window) {
    LabelSlot::RenderInputs inputs;
    inputs.dpi = dpi::WindowDpi(window);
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
    RenderThroughScratch(window, slot, width, height, [&](HDC dc, const dpi::Scale& scale) {
        StartLabelPaint(dc, width, height, textColour, background, scale);
        if (!text) return;
        const ScaledFont scaledFont(font, scale);
        std::unique_ptr<win32::SelectGuard> selectFont;
        if (font) selectFont = std::make_unique<win32::SelectGuard>(dc, scaledFont.get());
        const int length = TextLength(text);
        RECT box = {kLabelScale * scale.Edge(x) + 10, kLabelScale * scale.Edge(y) + 10, BitmapWidth(scale.Size(width)),
                    BitmapHeight(scale.Size(height))};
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

ScaledFont::ScaledFont(HFONT font, const dpi::Scale& scale) : chosen_(font) {
    LOGFONTW face = {};
    if (!font || scale.IsBase() || ::GetObjectW(font, sizeof face, &face) != sizeof face) return;
    face.lfHeight = scale.Edge(face.lfHeight);
    face.lfWidth = scale.Edge(face.lfWidth);
    scaled_.reset(::CreateFontIndirectW(&face));
    if (scaled_) chosen_ = scaled_.get();
}

void LabelSlot::Fill(const area::ConstImage& rendering, HBITMAP sourceCopy, int width, int height, int dpi) {
    filled_ = true;
    width_ = width;
    height_ = height;
    dpi_ = dpi;
    source_.reset(sourceCopy);
    prepared_.clear();
    const dpi::Scale scale(dpi);
    const std::vector<LabelPlace> own = {LabelPlace{0, 0, width, height, -1}};
    for (const LabelPlace& unitPlace : places_.empty() ? own : places_) {
        // Prepared, and found again by DrawLabel, at the scaled size.
        LabelPlace place = unitPlace;
        place.width = scale.Size(unitPlace.width);
        place.height = scale.Size(unitPlace.height);
        PreparedEntry entry{place.width, place.height, place.opacity, area::Path::Nothing, {}};
        entry.drawing = PrepareDraw(rendering, place, scale.Hairline(1), &entry.path);
        prepared_.push_back(std::move(entry));
    }
}

void RenderCustomLabel(HWND window, LabelSlot& slot, int width, int height,
                       const std::function<void(HDC, const dpi::Scale&)>& paint) {
    RenderThroughScratch(window, slot, width, height, paint);
}

void ReleaseLabelScratch() { TheScratch().Release(); }

void RenderLabel(HWND window, LabelSlot& slot, int x, int y, int width, int height, const wchar_t* text,
                 COLORREF textColour, COLORREF background, HFONT font, int* alignCell) {
    LabelSlot::RenderInputs inputs =
        InputsOf(false, x, y, width, height, text, textColour, background, font, alignCell, 0, window);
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
    RenderThroughScratch(window, slot, width, height, [&](HDC dc, const dpi::Scale& scale) {
        StartLabelPaint(dc, width, height, textColour, background, scale);
        const ScaledFont scaledFont(chosen, scale);
        std::unique_ptr<win32::SelectGuard> selectFont;
        if (chosen) selectFont = std::make_unique<win32::SelectGuard>(dc, scaledFont.get());
        if (!text || !*text) return;
        // Measured and broken at the scaled size.
        const int left = kLabelScale * scale.Edge(x) + 10;
        const int right = kLabelScale * scale.Edge(width - rightMargin) + 8;
        const int bottom = kLabelScale * scale.Size(height) + 8;
        auto measure = [&](const wchar_t* part, std::size_t count) {
            ++measurements;
            SIZE extent = {};
            ::GetTextExtentPoint32W(dc, part, static_cast<int>(count), &extent);
            return static_cast<int>(extent.cx);
        };
        const std::wstring_view all(text);
        const auto lines = breaker == LineBreaker::Exact ? label_layout::BreakLinesExact(all, right - left, measure)
                                                         : label_layout::BreakLinesFast(all, right - left, measure);
        int lineIndex = 0;
        for (const auto& line : lines) {
            const int top = kLabelScale * scale.Edge(y + lineIndex * (kWrappedLineStep / kLabelScale)) + 10;
            if (line.length > 0) {
                RECT box = {left, top, right, bottom};
                ::DrawTextW(dc, text + line.start, static_cast<int>(line.length), &box, 0);
            }
            ++lineIndex;
        }
    });
    return measurements;
}

void RenderWrappedLabel(HWND window, LabelSlot& slot, int x, int y, int width, int height,
                        const wchar_t* text, COLORREF textColour, COLORREF background, HFONT font,
                        int rightMargin, HFONT labelFont, bool westernLanguage) {
    HFONT chosen = westernLanguage && labelFont ? labelFont : font;
    LabelSlot::RenderInputs inputs =
        InputsOf(true, x, y, width, height, text, textColour, background, chosen, nullptr, rightMargin, window);
    if (slot.RenderedFrom(inputs)) return;
    RenderWrappedLabelWith(LineBreaker::Fast, window, slot, x, y, width, height, text, textColour, background,
                           font, rightMargin, labelFont, westernLanguage);
    slot.SetRenderedFrom(std::move(inputs));
}

namespace definition {

namespace {

// The kept source's pixels, scaled onto width x height, as a GDI+ bitmap drawn 1:1.
std::unique_ptr<Gdiplus::Bitmap> ScaledSource(const LabelSlot& slot, int width, int height) {
    if (!slot.bitmap() || width <= 0 || height <= 0) return nullptr;
    const dpi::Scale scale(slot.dpi());
    const int bw = BitmapWidth(scale.Size(slot.width())), bh = BitmapHeight(scale.Size(slot.height()));
    std::vector<std::uint32_t> source(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, bw, -bh, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!dc || ::GetDIBits(dc.get(), slot.bitmap(), 0, static_cast<UINT>(bh), source.data(), &info, DIB_RGB_COLORS) != bh)
        return nullptr;
    const std::vector<std::uint32_t> pixels = Scaled({source.data(), bw, bh, bw}, width, height, nullptr);
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data = {};
    if (bitmap->GetLastStatus() != Gdiplus::Ok ||
        bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return nullptr;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width,
                    reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride));
    bitmap->UnlockBits(&data);
    return bitmap;
}

void DrawOneToOne(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& bitmap, int x, int y,
                  const Gdiplus::ImageAttributes* attributes) {
    const auto w = static_cast<float>(bitmap.GetWidth()), h = static_cast<float>(bitmap.GetHeight());
    graphics.DrawImage(&bitmap, Gdiplus::RectF(float(x), float(y), w, h), 0.0f, 0.0f, w, h, Gdiplus::UnitPixel,
                       attributes);
}

}  // namespace

// From the kept source: its area average onto the box, drawn through GDI+ on each call.
void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height) {
    const auto scaled = ScaledSource(slot, width, height);
    if (!scaled) return;
    Gdiplus::Graphics graphics(dc);
    DrawOneToOne(graphics, *scaled, x, y, nullptr);
}

void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity) {
    const auto scaled = ScaledSource(slot, width, height);
    if (!scaled) return;
    Gdiplus::Graphics graphics(dc);
    Gdiplus::ImageAttributes attributes;
    Gdiplus::ColorMatrix matrix = OpacityMatrix(opacity);
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    DrawOneToOne(graphics, *scaled, x, y, &attributes);
    DrawFrame(graphics, x, y, width, height, dpi::Scale(slot.dpi()).Hairline(1));
}

}  // namespace definition

// At a scale, a label's box starts at its scaled edge and is its scaled size: labels lie on a
// background of their own colour, so a pixel more or less at the far edge shows nothing.
dpi::PixelRect LabelBox(HDC dc, int x, int y, int width, int height) {
    const dpi::Scale scale = dpi::ScaleOf(dc);
    return {scale.Edge(x), scale.Edge(y), scale.Size(width), scale.Size(height)};
}

void DrawLabel(HDC dc, const LabelSlot& slot, int ux, int uy, int uwidth, int uheight) {
    if (slot.empty()) return;
    const dpi::PixelRect box = LabelBox(dc, ux, uy, uwidth, uheight);
    const int x = box.x, y = box.y, width = box.width, height = box.height;
    if (const PreparedDrawing* prepared = slot.Prepared(width, height, -1))
        prepared->Draw(dc, x, y);
    else
        definition::DrawLabel(dc, slot, x, y, width, height);
}

void DrawLabelFramed(HDC dc, const LabelSlot& slot, int ux, int uy, int uwidth, int uheight, int opacity) {
    if (slot.empty()) return;
    const dpi::PixelRect box = LabelBox(dc, ux, uy, uwidth, uheight);
    const int x = box.x, y = box.y, width = box.width, height = box.height;
    if (const PreparedDrawing* prepared = slot.Prepared(width, height, opacity))
        prepared->Draw(dc, x, y);
    else
        definition::DrawLabelFramed(dc, slot, x, y, width, height, opacity);
}

void DrawSmoothText(HDC dc, const wchar_t* text, int grey, int x, int y, int width, bool useGuiFont) {
    const GdiplusRuntime* runtime = GdiplusRuntime::Instance();
    if (!runtime || !text) return;
    const Gdiplus::Font* font = useGuiFont ? runtime->GuiTextFont() : runtime->ArialTextFont();
    if (!font) return;
    const dpi::Scale scale = dpi::ScaleOf(dc);
    std::unique_ptr<Gdiplus::Font> scaledFont;
    if (!scale.IsBase()) {
        // The same face at the scaled pixel size.
        Gdiplus::FontFamily family;
        font->GetFamily(&family);
        scaledFont = std::make_unique<Gdiplus::Font>(&family, font->GetSize() * static_cast<float>(scale.Dpi()) /
                                                                  static_cast<float>(dpi::kBaseDpi),
                                                     font->GetStyle(), Gdiplus::UnitPixel);
        if (scaledFont->GetLastStatus() == Gdiplus::Ok) font = scaledFont.get();
        width = scale.Span(x, width);
        x = scale.Edge(x);
        y = scale.Edge(y);
    }
    Gdiplus::Graphics graphics(dc);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const BYTE level = static_cast<BYTE>(grey < 0 ? 0 : grey > 255 ? 255 : grey);
    Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF, level, level, level));
    Gdiplus::RectF bounds;
    graphics.MeasureString(text, -1, font, Gdiplus::RectF(0, 0, 0, 0), &bounds);
    const Gdiplus::PointF origin(float(x) + (float(width) - bounds.Width) * 0.5f, float(y));
    graphics.DrawString(text, -1, font, origin, &brush);
}
