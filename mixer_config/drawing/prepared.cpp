/*
 * Turns a drawing routine into a compact block of premultiplied pixels that can be put on screen
 * again without running the routine. Capture recovers colour and alpha from two test paintings,
 * FromPremultiplied trims the result and Compose merges two prepared drawings; these last two end
 * in Keep, which stores the pixels, lists the spans to paint and packs the rows. Draw then writes
 * straight into a back buffer announced through SetDirectTarget, or else goes through one shared
 * bitmap and GDI. The buffer list, the shared bitmap and a row buffer are unlocked statics, so
 * everything must run on one thread.
 */
#include "mixer_config/drawing/prepared.hpp"

#include <algorithm>
#include <vector>

// A back buffer whose pixels prepared draws write themselves.
struct DirectTarget {
    // The context is the key a draw is matched by. The pixels are read as top-down rows exactly
    // `width` apart, with no padding between them.
    HDC dc = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;
};

namespace {

// The surface a prepared draw into any context but a back buffer goes through, a band of rows at
// a time: a 32-bit DIB section selected into a memory context, as wide as the widest such draw
// and of at most kPutBackPixels. All drawing runs on the user-interface thread.
constexpr int kPutBackPixels = 65536;
struct PutBackState {
    win32::MemoryDc dc;
    win32::GdiBitmap bitmap;
    // The bitmap the context held before the first of ours was selected; it is recorded once,
    // however often the surface grows.
    HGDIOBJ previous = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;
    ~PutBackState() {
        // Runs before the members are destroyed, so the bitmap is no longer selected into the
        // context when it is deleted; GDI does not delete a bitmap that is still selected.
        if (dc && previous) ::SelectObject(dc.get(), previous);
    }
};
PutBackState& PutBack() {
    static PutBackState state;
    return state;
}
// Returns the shared context and its pixels, at least `width` wide, or null when GDI gives no
// context or bitmap, in which case `*bits` is left unset. A caller must take the row distance from
// PutBack().width, since an earlier, wider draw may have made the surface wider than asked.
HDC PutBackSurface(int width, std::uint32_t** bits) {
    PutBackState& s = PutBack();
    if (!s.dc) s.dc.reset(::CreateCompatibleDC(nullptr));
    if (!s.dc) return nullptr;
    if (width > s.width) {
        // The wider the surface, the fewer rows it has: a width of 300 gives 65536 / 300 = 218
        // rows. Beyond 65536 columns the division gives 0, and the max keeps one row.
        const int w = width, h = std::max(1, kPutBackPixels / width);
        std::uint32_t* newBits = nullptr;
        win32::GdiBitmap grown = CreateDibSection32(w, h, &newBits);
        // Returning before anything in the state changes leaves the previous, narrower surface
        // usable for later draws.
        if (!grown) return nullptr;
        // The new bitmap goes into the context first, which releases the old one; only then may
        // the assignment to s.bitmap below let go of the old bitmap.
        const HGDIOBJ old = ::SelectObject(s.dc.get(), grown.get());
        if (!s.previous) s.previous = old;
        s.bitmap = std::move(grown);
        s.bits = newBits;
        s.width = w;
        s.height = h;
    }
    *bits = s.bits;
    return s.dc.get();
}

// The back buffers alive (a few); all painting runs on one thread.
std::vector<DirectTarget>& DirectTargets() {
    static std::vector<DirectTarget> targets;
    return targets;
}

// The pointer leads into the vector, so it holds only until the next SetDirectTarget, which may
// move or erase the elements.
const DirectTarget* DirectTargetOf(HDC dc) {
    for (const DirectTarget& target : DirectTargets())
        if (target.dc == dc) return &target;
    return nullptr;
}

// Each 16-bit lane of x divided by 255, rounded down (exact for lanes up to 65534).
inline std::uint32_t LanesBy255(std::uint32_t x) { return ((x + ((x >> 8) & 0x00FF00FF) + 0x00010001) >> 8) & 0x00FF00FF; }

// GdiAlphaBlend's blend of a premultiplied pixel (constant alpha 255): every channel is
// source + (target * (255 - alpha) + 127) / 255, two channels at a time.
inline std::uint32_t BlendPixel(std::uint32_t target, std::uint32_t source) {
    // For a target channel of 200 under a source channel of 64 with alpha 128, through is 127 and
    // (200 * 127 + 127) / 255 = 100, giving 164. A lane reaches at most 255 * 255 + 127 = 65152,
    // within what LanesBy255 divides exactly.
    const std::uint32_t through = 255 - (source >> 24);
    const std::uint32_t redBlue = LanesBy255((target & 0x00FF00FF) * through + 0x007F007F);
    const std::uint32_t alphaGreen = LanesBy255((target >> 8 & 0x00FF00FF) * through + 0x007F007F);
    // The plain addition carries nothing into the next channel as long as the source is
    // premultiplied: its channel is at most alpha, and the target's share is at most 255 - alpha.
    return source + (redBlue | alphaGreen << 8);
}

}  // namespace

// Zero until the first draw that needed the shared surface.
std::size_t PutBackSurfacePixels() {
    return static_cast<std::size_t>(PutBack().width) * static_cast<std::size_t>(PutBack().height);
}

// Registers the pixels behind a context, replacing an earlier entry for the same one; null `bits`
// just removes the entry. Whoever registers a buffer must remove it before its memory or context
// goes away, because later draws into that context write through the stored pointer.
void SetDirectTarget(HDC dc, std::uint32_t* bits, int width, int height) {
    std::vector<DirectTarget>& targets = DirectTargets();
    targets.erase(std::remove_if(targets.begin(), targets.end(), [dc](const DirectTarget& t) { return t.dc == dc; }),
                  targets.end());
    if (bits) targets.push_back({dc, bits, width, height});
}

// The pixels belong to the bitmap and last as long as it does. At 32 bits a pixel the rows need no
// padding, so pixel (x, y) is at y * width + x. On failure the bitmap is empty and `*bits` is
// null.
win32::GdiBitmap CreateDibSection32(int width, int height, std::uint32_t** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    win32::GdiBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    *bits = bitmap ? static_cast<std::uint32_t*>(pixels) : nullptr;
    return bitmap;
}

// Runs `draw` twice, over black and over white, and works out the alpha from the difference.
// `draw` gets the context and the point in the bitmap to use as its origin, and must paint the
// same both times. The result comes back without valid_ set when the size is not positive, a GDI
// object is missing or the pixels do not fit a single alpha per pixel.
PreparedDrawing PreparedDrawing::Capture(int width, int height, int areaLeft, int areaTop,
                                         const std::function<void(HDC, int, int)>& draw) {
    PreparedDrawing prepared;
    if (width <= 0 || height <= 0) return prepared;
    std::uint32_t *overBlack = nullptr, *overWhite = nullptr;
    win32::GdiBitmap black = CreateDibSection32(width, height, &overBlack);
    win32::GdiBitmap white = CreateDibSection32(width, height, &overWhite);
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!black || !white || !dc) return prepared;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        overBlack[i] = 0;
        // White in the three colour bytes; the top byte plays no part, as the comparison below
        // stops at shift 16.
        overWhite[i] = 0x00FFFFFF;
    }
    {
        win32::SelectGuard select(dc.get(), black.get());
        draw(dc.get(), areaLeft, areaTop);
    }
    {
        win32::SelectGuard select(dc.get(), white.get());
        draw(dc.get(), areaLeft, areaTop);
    }
    ::GdiFlush();
    // Premultiplied colours and alphas.
    std::vector<std::uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t b = overBlack[i], w = overWhite[i];
        std::uint32_t alpha = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int colour = static_cast<int>(b >> shift & 0xFF), onWhite = static_cast<int>(w >> shift & 0xFF);
            // Over black a channel shows its premultiplied colour c, over white c + 255 - alpha.
            // With 128 on black and 255 on white, alpha is 255 - 127 = 128. Text smoothed per
            // colour channel gives different values for red, green and blue, and so is refused.
            const int channelAlpha = 255 - (onWhite - colour);
            // Each channel must show the same coverage, and a premultiplied colour never exceeds it.
            if (channelAlpha < 0 || channelAlpha > 255 || colour > channelAlpha) return prepared;
            if (shift == 0) alpha = static_cast<std::uint32_t>(channelAlpha);
            else if (static_cast<std::uint32_t>(channelAlpha) != alpha) return prepared;
        }
        // GDI drawing does not keep the top byte dependable, so it is masked off and replaced by
        // the computed alpha.
        pixels[i] = alpha << 24 | (b & 0x00FFFFFF);
    }
    return FromPremultiplied(width, height, areaLeft, areaTop, pixels.data());
}

PreparedDrawing PreparedDrawing::FromPremultiplied(int width, int height, int areaLeft, int areaTop,
                                                   const std::uint32_t* pixels) {
    // Only the rows and columns the drawing touches are kept.
    PreparedDrawing prepared;
    // The bounds start inside out, so the first touched pixel sets all four, and `right` staying
    // at -1 means there was none. A pixel counts as touched by its alpha alone.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >>
                  24))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // left_ and top_ say where the drawing's origin lies relative to the first kept pixel. With
    // areaLeft 10 and the first touched column 4, left_ is 6, so drawing at x = 100 puts that
    // column at 94.
    prepared.left_ = areaLeft - left;
    prepared.top_ = areaTop - top;
    if (right < 0) {  // touches nothing: no bitmap, and drawing it draws nothing
        prepared.valid_ = true;
        return prepared;
    }
    prepared.width_ = right - left + 1;
    prepared.height_ = bottom - top + 1;
    prepared.Keep(pixels + static_cast<std::size_t>(top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left),
                  static_cast<std::size_t>(width), 0, 0);
    prepared.valid_ = true;
    return prepared;
}

// Keeps width_ x height_ pixels from `pixels` (rows `stride` apart, starting at (left, top)):
// one byte a pixel into a table of colours while there are at most 256, else as they are.
void PreparedDrawing::Keep(const std::uint32_t* pixels, std::size_t stride, int left, int top) {
    // width_ and height_ must be set before the call. Exactly one form is left afterwards: colours
    // with packed rows, or pixels_ with rowRuns_ empty, which is how the readers tell them apart.
    const std::size_t w = static_cast<std::size_t>(width_), count = w * static_cast<std::size_t>(height_);
    auto source = [&](std::size_t x, std::size_t y) {
        return pixels[(static_cast<std::size_t>(top) + y) * stride + static_cast<std::size_t>(left) + x];
    };
    colours_.clear();
    indices_.assign(count, 0);
    pixels_.clear();
    // A small open-addressed table from colour to index.
    constexpr std::size_t kSlots = 1024;
    // Not initialised on purpose: a slot's colour is read only once its index is no longer -1.
    std::uint32_t slotColour[kSlots];
    std::int16_t slotIndex[kSlots];
    std::fill(slotIndex, slotIndex + kSlots, std::int16_t{-1});
    bool indexed = true;
    bool opaque = true;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_) && indexed; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t pixel = source(x, y);
            opaque = opaque && pixel >> 24 == 255;
            // The multiplication wraps at 32 bits and its top 10 bits choose one of 1024 slots. At
            // most 256 slots are ever filled, so the probing that follows always meets the colour
            // or a free slot.
            std::size_t slot = (pixel * 2654435761u) >> 22 & (kSlots - 1);
            while (slotIndex[slot] >= 0 && slotColour[slot] != pixel) slot = (slot + 1) & (kSlots - 1);
            if (slotIndex[slot] < 0) {
                // A byte can number 256 colours; the next new one abandons the table, and the
                // pixels are stored whole instead.
                if (colours_.size() == 256) {
                    indexed = false;
                    break;
                }
                slotColour[slot] = pixel;
                slotIndex[slot] = static_cast<std::int16_t>(colours_.size());
                colours_.push_back(pixel);
            }
            indices_[y * w + x] = static_cast<std::uint8_t>(slotIndex[slot]);
        }
    }
    if (!indexed) {
        colours_.clear();
        indices_.clear();
        indices_.shrink_to_fit();
        pixels_.resize(count);
        // Worked out afresh, because the first pass stopped early and had not seen the remaining
        // pixels.
        opaque = true;
        for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint32_t pixel = source(x, y);
                opaque = opaque && pixel >> 24 == 255;
                pixels_[y * w + x] = pixel;
            }
        }
    }
    colours_.shrink_to_fit();
    opaque_ = opaque;
    // Must come before EncodeRuns, which empties indices_: the spans are found by looking pixels
    // up one at a time.
    FindSpans();
    EncodeRuns();
}

// Packs each row of indices into runs_, either as they are or as pairs of length and index, and
// notes in rowRuns_ where the row starts, with kRunsRow marking the pairs. Drawings without a
// colour table leave rowRuns_ empty.
void PreparedDrawing::EncodeRuns() {
    runs_.clear();
    rowRuns_.clear();
    if (indices_.empty()) return;
    const std::size_t w = static_cast<std::size_t>(width_);
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
        const std::uint8_t* row = indices_.data() + y * w;
        std::size_t runs = 0;
        for (std::size_t x = 0; x < w; ++runs) {
            // A length has to fit in a byte, so 600 equal pixels become runs of 255, 255 and 90.
            // The writing loop below splits in the same way, so its output matches this count.
            std::size_t end = x + 1;
            while (end < w && end - x < 255 && row[end] == row[x]) ++end;
            x = end;
        }
        // A row of text keeps a byte a pixel (read as fast as before); a row of long runs
        // (the background around it) its runs.
        const bool asRuns = 4 * runs <= w;
        rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()) | (asRuns ? kRunsRow : 0));
        if (!asRuns) {
            runs_.insert(runs_.end(), row, row + w);
            continue;
        }
        for (std::size_t x = 0; x < w;) {
            std::size_t end = x + 1;
            while (end < w && end - x < 255 && row[end] == row[x]) ++end;
            runs_.push_back(static_cast<std::uint8_t>(end - x));
            runs_.push_back(row[x]);
            x = end;
        }
    }
    // One entry beyond the last row, marking where its data ends.
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
    runs_.shrink_to_fit();
    indices_.clear();
    indices_.shrink_to_fit();
}

std::vector<std::uint32_t> PreparedDrawing::Expanded() const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        CopyRow(y, 0, width_, out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_));
    return out;
}

// Writes `count` colours of row y from column x on, whichever form the row is stored in. Nothing
// is checked here: the row must exist, and x and x + count must stay within width_.
void PreparedDrawing::CopyRow(int y, int x, int count, std::uint32_t* out) const {
    if (rowRuns_.empty()) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
        std::copy_n(pixels_.data() + start, count, out);
        return;
    }
    const std::uint32_t start = rowRuns_[static_cast<std::size_t>(y)];
    const std::uint32_t* colours = colours_.data();
    if (!(start & kRunsRow)) {
        const std::uint8_t* index = runs_.data() + start + static_cast<std::size_t>(x);
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const std::uint32_t a = colours[index[i]], b = colours[index[i + 1]];
            const std::uint32_t c = colours[index[i + 2]], d = colours[index[i + 3]];
            out[i] = a;
            out[i + 1] = b;
            out[i + 2] = c;
            out[i + 3] = d;
        }
        for (; i < count; ++i) out[i] = colours[index[i]];
        return;
    }
    const std::uint8_t* run = runs_.data() + (start & ~kRunsRow);
    int position = 0;
    // Finds the run that covers x. With runs of 255, 255 and 90 and x = 300, it steps over the
    // first, stops at position 255 and skips 45 pixels of the second; only the first run copied
    // has such a skip.
    while (position + run[0] <= x) {
        position += run[0];
        run += 2;
    }
    int skip = x - position;
    while (count > 0) {
        const int n = std::min(run[0] - skip, count);
        const std::uint32_t colour = colours[run[1]];
        for (int i = 0; i < n; ++i) out[i] = colour;
        out += n;
        count -= n;
        skip = 0;
        run += 2;
    }
}

namespace {

// Multiplies by factor / 255, rounded to nearest: 200 by 128 gives 25727 / 255 = 100.
std::uint32_t Scaled(std::uint32_t value, std::uint32_t factor) { return (value * factor + 127) / 255; }

// A premultiplied pixel scaled by factor / 255 in all four channels.
std::uint32_t ScaledPixel(std::uint32_t pixel, std::uint32_t factor) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) out |= Scaled(pixel >> shift & 0xFF, factor) << shift;
    return out;
}

}  // namespace

// Lays `over` on `under` faded to `opacity` percent, with the origins of both at the same point.
// The result has valid_ set only if both have it. It covers the union of both bounds and is not
// trimmed, so its edges may be fully transparent.
PreparedDrawing PreparedDrawing::Compose(const PreparedDrawing& under, int opacity, const PreparedDrawing& over) {
    PreparedDrawing result;
    if (!under.valid_ || !over.valid_) return result;
    // Bounds in the operation's coordinates: a drawing's pixel (u, v) lies at (u - left_, v - top_).
    const PreparedDrawing* parts[2] = {&under, &over};
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const PreparedDrawing* part : parts) {
        if (part->width_ <= 0) continue;
        // With left_ 6 and width 20 a part spans -6 to 14; with left_ 2 and width 30, -2 to 28.
        // The union is -6 to 28, so the result is 34 wide with left_ 6. An empty part is passed
        // over, as its offsets would stretch the bounds for nothing.
        const int l = -part->left_, t = -part->top_, r = l + part->width_, b = t + part->height_;
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    result.valid_ = true;
    if (!any) return result;
    result.width_ = right - left;
    result.height_ = bottom - top;
    result.left_ = -left;
    result.top_ = -top;
    // Percent to 0..255, rounded and clamped: 50 gives 12800 / 100 = 128.
    const std::uint32_t alpha = static_cast<std::uint32_t>((255 * std::clamp(opacity, 0, 100) + 50) / 100);
    const std::vector<std::uint32_t> underPixels = under.Expanded(), overPixels = over.Expanded();
    auto pixelOf = [&](const PreparedDrawing& part, int x, int y) -> std::uint32_t {
        const int u = x + part.left_, v = y + part.top_;
        // Outside its own bounds a part is transparent, which lets the loop run over the whole
        // union.
        if (part.width_ <= 0 || u < 0 || v < 0 || u >= part.width_ || v >= part.height_) return 0;
        const std::vector<std::uint32_t>& all = &part == &under ? underPixels : overPixels;
        return all[static_cast<std::size_t>(v) * static_cast<std::size_t>(part.width_) + static_cast<std::size_t>(u)];
    };
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(result.width_) * static_cast<std::size_t>(result.height_));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint32_t below = ScaledPixel(pixelOf(under, x, y), alpha), above = pixelOf(over, x, y);
            const std::uint32_t through = 255 - (above >> 24);
            std::uint32_t pixel = 0;
            // The same source-over blend as BlendPixel, a channel at a time; the cap at 255 keeps
            // a sum from spilling into the next channel.
            for (int shift = 0; shift <= 24; shift += 8)
                pixel |= std::min<std::uint32_t>(255, (above >> shift & 0xFF) + Scaled(below >> shift & 0xFF, through))
                         << shift;
            pixels[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(result.width_) +
                   static_cast<std::size_t>(x - left)] = pixel;
        }
    }
    result.Keep(pixels.data(), static_cast<std::size_t>(result.width_), 0, 0);
    return result;
}

// Lists the stretches to paint, row by row and left to right, split where full cover meets partial
// cover; transparent gaps get none. Alphas 0, 0, 255, 255, 90, 0 give an opaque span of 2 at
// column 2 and a blended one of 1 at column 4. A fully opaque drawing needs no spans, since its
// rows are copied whole.
void PreparedDrawing::FindSpans() {
    spans_.clear();
    if (opaque_ || width_ <= 0) return;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_;) {
            const std::uint32_t alpha = At(x, y) >> 24;
            int end = x + 1;
            if (alpha == 0) {
                while (end < width_ && !(At(end, y) >> 24)) ++end;
            } else {
                const bool full = alpha == 255;
                while (end < width_ && At(end, y) >> 24 && (At(end, y) >> 24 == 255) == full) ++end;
                spans_.push_back({y, x, end - x, full});
            }
            x = end;
        }
    }
}

// Blends into the direct target's pixels; false when the context is not in a state for it
// (a mapping, an origin, a clip that is not one rectangle).
bool PreparedDrawing::DrawDirectly(const DirectTarget& target, HDC dc, int left, int top) const {
    RECT clip = {};
    const int kind = ::GetClipBox(dc, &clip);
    // True means nothing is left to do, not that pixels were written: with everything clipped away
    // Draw must not fall back to GDI.
    if (kind == NULLREGION) return true;
    if (kind != SIMPLEREGION || ::GetMapMode(dc) != MM_TEXT || ::GetGraphicsMode(dc) != GM_COMPATIBLE) return false;
    POINT viewport = {}, window = {};
    ::GetViewportOrgEx(dc, &viewport);
    ::GetWindowOrgEx(dc, &window);
    // With these conditions met, logical coordinates equal buffer pixels, so the clip box can be
    // compared with the buffer's size directly.
    if (viewport.x || viewport.y || window.x || window.y) return false;
    // The drawing cut to clip and buffer. With left = -5, width_ 20 and a clip from 0 to 100,
    // columns 0 to 15 remain, and copying starts at the drawing's column 5.
    const int x0 = std::max<int>({clip.left, 0, left}), x1 = std::min<int>({clip.right, target.width, left + width_});
    const int y0 = std::max<int>({clip.top, 0, top}), y1 = std::min<int>({clip.bottom, target.height, top + height_});
    // The flush after this test makes GDI finish its queued drawing into the buffer, so that the
    // pixels below are blended over it and not painted over later.
    if (x0 >= x1 || y0 >= y1) return true;
    ::GdiFlush();
    auto targetAt = [&target](int tx, int ty) {
        return target.bits + static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.width) +
               static_cast<std::size_t>(tx);
    };
    if (opaque_) {
        for (int y = y0; y < y1; ++y) CopyRow(y - top, x0 - left, x1 - x0, targetAt(x0, y));
        return true;
    }
    // Runs are read a row at a time, into one row the spans of that row then take from.
    static std::vector<std::uint32_t> row;  // the user-interface thread's
    // The row number now held in `row`. It starts at -1 in each call because the static buffer may
    // still hold another drawing's row; as spans are ordered by row, each row is expanded at most
    // once.
    int expanded = -1;
    for (const Span& span : spans_) {
        const int y = top + span.row;
        if (y < y0 || y >= y1) continue;
        const int from = std::max(x0, left + span.start), to = std::min(x1, left + span.start + span.length);
        if (from >= to) continue;
        const std::uint32_t* source = nullptr;
        if (rowRuns_.empty()) {
            source = pixels_.data() + static_cast<std::size_t>(span.row) * static_cast<std::size_t>(width_);
        } else {
            if (expanded != span.row) {
                row.resize(static_cast<std::size_t>(width_));
                CopyRow(span.row, 0, width_, row.data());
                expanded = span.row;
            }
            source = row.data();
        }
        // In both forms `source` pointed at column 0 of the row; this moves it to the first column
        // that survived the clipping.
        source += from - left;
        std::uint32_t* target = targetAt(from, y);
        if (span.opaque) {
            std::copy(source, source + (to - from), target);
        } else {
            for (int i = 0; i < to - from; ++i) target[i] = BlendPixel(target[i], source[i]);
        }
    }
    return true;
}

// (x, y) is where the drawing's origin goes.
void PreparedDrawing::Draw(HDC dc, int x, int y) const {
    if (width_ <= 0) return;
    const int left = x - left_, top = y - top_;
    if (const DirectTarget* target = DirectTargetOf(dc); target && DrawDirectly(*target, dc, left, top)) return;
    // Any other context: the pixels through the one surface every such draw shares, a band of
    // rows at a time (each pixel is put back on its own, so bands draw what one draw would).
    std::uint32_t* bits = nullptr;
    HDC source = PutBackSurface(width_, &bits);
    // Without a surface nothing is painted, and the caller is not told.
    if (!source) return;
    const std::size_t stride = static_cast<std::size_t>(PutBack().width);
    const int band = PutBack().height;
    // With a surface of 300 by 218, a drawing 500 rows high goes out in bands of 218, 218 and 64.
    for (int first = 0; first < height_; first += band) {
        const int rows = std::min(band, height_ - first);
        ::GdiFlush();  // the last band's draw has read the surface
        for (int row = 0; row < rows; ++row) CopyRow(first + row, 0, width_, bits + static_cast<std::size_t>(row) * stride);
        if (opaque_) {
            ::BitBlt(dc, left, top + first, width_, rows, source, 0, 0, SRCCOPY);
        } else {
            // Constant alpha 255 leaves the fading to the pixels' own alpha, and AC_SRC_ALPHA
            // expects premultiplied colours, which is the form kept here.
            const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::GdiAlphaBlend(dc, left, top + first, width_, rows, source, 0, 0, width_, rows, blend);
        }
    }
}
