#include "mixer_config/drawing/labels.hpp"

#include <cstring>
#include <cwchar>
#include <memory>

#include "mixer_config/drawing/core/line_breaker.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/image.hpp"

void LabelSlot::Reset(win32::GdiBitmap bitmap, int width, int height) noexcept {
    bitmap_ = std::move(bitmap);
    width_ = bitmap_ ? width : 0;
    height_ = bitmap_ ? height : 0;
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

const PreparedDrawing* LabelSlot::Prepared(int width, int height, int opacity, POINT place,
                                           const std::function<PreparedDrawing()>& capture) const {
    for (const PreparedEntry& entry : prepared_) {
        if (entry.width == width && entry.height == height && entry.opacity == opacity &&
            entry.place.x == place.x && entry.place.y == place.y)
            return !entry.drawing.valid() ? nullptr : &entry.drawing;
    }
    // A page draws a label into one box (a message box at one opacity); a few more cost little.
    constexpr std::size_t kMostEntries = 4;
    if (prepared_.size() >= kMostEntries) prepared_.erase(prepared_.begin());
    prepared_.push_back({width, height, opacity, place, capture()});
    return !prepared_.back().drawing.valid() ? nullptr : &prepared_.back().drawing;
}

namespace {

int BitmapWidth(int width) { return kLabelScale * width + 2 * kLabelMargin; }
int BitmapHeight(int height) { return kLabelScale * height + 2 * kLabelMargin; }

// The common start of both renderers: a fresh bitmap in the slot, selected into a memory
// context with the background filled, transparent text in the text colour and the font.
// Everything but the bitmap goes when the canvas does.
class LabelCanvas {
public:
    LabelCanvas(HWND window, LabelSlot& slot, int width, int height, COLORREF textColour,
                COLORREF background, HFONT font)
        : windowDc_(window), memory_(windowDc_ ? ::CreateCompatibleDC(windowDc_.get()) : nullptr) {
        slot.Clear();
        if (!memory_) return;
        const int bw = BitmapWidth(width), bh = BitmapHeight(height);
        win32::GdiBitmap bitmap(::CreateCompatibleBitmap(windowDc_.get(), bw, bh));
        if (!bitmap) return;
        selectBitmap_ = std::make_unique<win32::SelectGuard>(memory_.get(), bitmap.get());
        slot.Reset(std::move(bitmap), width, height);
        ::SetBkMode(memory_.get(), TRANSPARENT);
        ::SetTextColor(memory_.get(), textColour);
        if (font) selectFont_ = std::make_unique<win32::SelectGuard>(memory_.get(), font);
        win32::GdiBrush brush(::CreateSolidBrush(background));
        RECT all = {0, 0, bw, bh};
        ::FillRect(memory_.get(), &all, brush.get());
        ready_ = true;
    }

    bool ready() const { return ready_; }
    HDC dc() const { return memory_.get(); }

private:
    win32::WindowDc windowDc_;
    win32::MemoryDc memory_;
    // Declared after the context: they put the old objects back before it is deleted.
    std::unique_ptr<win32::SelectGuard> selectBitmap_;
    std::unique_ptr<win32::SelectGuard> selectFont_;
    bool ready_ = false;
};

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

}  // namespace

namespace {

void RenderLabelBitmap(HWND window, LabelSlot& slot, int x, int y, int width, int height, const wchar_t* text,
                       COLORREF textColour, COLORREF background, HFONT font, int* alignCell) {
    LabelCanvas canvas(window, slot, width, height, textColour, background, font);
    if (!canvas.ready() || !text) return;
    const int length = TextLength(text);
    RECT box = {kLabelScale * x + 10, kLabelScale * y + 10, BitmapWidth(width), BitmapHeight(height)};
    if (!alignCell) {
        ::DrawTextW(canvas.dc(), text, length, &box, 0);
        return;
    }
    if (*alignCell == 0) {
        SIZE extent = {};
        if (::GetTextExtentPoint32W(canvas.dc(), text, length, &extent)) *alignCell = extent.cx;
    }
    box.right = *alignCell + 16;
    ::DrawTextW(canvas.dc(), text, length, &box, DT_RIGHT);
}

}  // namespace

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
    LabelCanvas canvas(window, slot, width, height, textColour, background, chosen);
    if (!canvas.ready() || !text || !*text) return 0;

    const int left = kLabelScale * x + 10;
    const int right = kLabelScale * (width - rightMargin) + 8;
    const int bottom = kLabelScale * height + 8;
    int measurements = 0;
    HDC dc = canvas.dc();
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

namespace {

// The nominal area of the slot's bitmap, scaled into (x, y, width, height) with high-quality
// bilinear filtering; the surface stays for the caller's frame.
bool DrawLabelBitmap(Gdiplus::Graphics& graphics, const LabelSlot& slot, int x, int y, int width, int height,
                     const Gdiplus::ImageAttributes* attributes) {
    if (slot.empty()) return false;
    Gdiplus::Bitmap bitmap(slot.bitmap(), nullptr);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    const auto bw = static_cast<float>(bitmap.GetWidth()), bh = static_cast<float>(bitmap.GetHeight());
    const float margin = kLabelMargin;
    graphics.DrawImage(&bitmap, Gdiplus::RectF(float(x), float(y), float(width), float(height)), margin, margin,
                       bw - 2 * margin, bh - 2 * margin, Gdiplus::UnitPixel, attributes);
    return true;
}

}  // namespace

namespace definition {

void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height) {
    if (slot.empty()) return;
    Gdiplus::Graphics graphics(dc);
    DrawLabelBitmap(graphics, slot, x, y, width, height, nullptr);
}

void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity) {
    if (slot.empty()) return;
    Gdiplus::Graphics graphics(dc);
    Gdiplus::ImageAttributes attributes;
    Gdiplus::ColorMatrix matrix = OpacityMatrix(opacity);
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    if (!DrawLabelBitmap(graphics, slot, x, y, width, height, &attributes)) return;
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeDefault);
    Gdiplus::Pen pen(Gdiplus::Color(0xF2, 0x60, 0x60, 0x60), 1.0f);
    graphics.DrawRectangle(&pen, Gdiplus::Rect(x - 1, y - 1, width + 1, height + 1));
}

}  // namespace definition

namespace {

// The frame lies one pixel outside the box.
constexpr int kFrameReach = kCaptureReach + 1;

}  // namespace

namespace {

// Only the 4:1 draw into the label's own box is the same wherever it lands; another scale
// may round its edges by position, so it is drawn in full each time.
bool Nominal(const LabelSlot& slot, int width, int height) { return width == slot.width() && height == slot.height(); }

}  // namespace

// A label scaled to its own size draws the same wherever it lands, so one capture serves every
// place. Scaled to another size, GDI+ resamples it in a way that depends on where the box lies:
// such a draw is captured at its very place (within a canvas reaching from the target's origin)
// and kept for that place only; a box reaching left of or above the origin is drawn each time.
const PreparedDrawing* PreparedLabelDraw(const LabelSlot& slot, int x, int y, int width, int height, int opacity,
                                         int reach, const std::function<void(HDC, int, int)>& draw) {
    if (Nominal(slot, width, height)) {
        return slot.Prepared(width, height, opacity, LabelSlot::kAnyPlace, [&] {
            return PreparedDrawing::Capture(width + 2 * reach, height + 2 * reach, reach, reach, draw);
        });
    }
    if (x < 0 || y < 0) return nullptr;
    return slot.Prepared(width, height, opacity, POINT{x, y}, [&] {
        return PreparedDrawing::Capture(x + width + reach, y + height + reach, x, y, draw);
    });
}

void DrawLabel(HDC dc, const LabelSlot& slot, int x, int y, int width, int height) {
    if (slot.empty()) return;
    const PreparedDrawing* prepared = PreparedLabelDraw(slot, x, y, width, height, -1, kCaptureReach,
                                                        [&](HDC d, int px, int py) {
        definition::DrawLabel(d, slot, px, py, width, height);
    });
    if (prepared) prepared->Draw(dc, x, y);
    else definition::DrawLabel(dc, slot, x, y, width, height);
}

void DrawLabelFramed(HDC dc, const LabelSlot& slot, int x, int y, int width, int height, int opacity) {
    if (slot.empty()) return;
    const PreparedDrawing* prepared = PreparedLabelDraw(slot, x, y, width, height, opacity, kFrameReach,
                                                        [&](HDC d, int px, int py) {
        definition::DrawLabelFramed(d, slot, px, py, width, height, opacity);
    });
    if (prepared) prepared->Draw(dc, x, y);
    else definition::DrawLabelFramed(dc, slot, x, y, width, height, opacity);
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
