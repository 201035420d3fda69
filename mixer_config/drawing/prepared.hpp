#pragma once
// A drawing prepared once at its final size: whatever a drawing operation puts over a
// target, kept as a premultiplied 32-bit bitmap and put back with one BitBlt (when every
// pixel is opaque) or one GdiAlphaBlend. It is captured by running the operation twice,
// over black and over white: over black each pixel gives its premultiplied colour, the
// difference to white gives 255 - alpha.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "win32/handles.hpp"

struct DirectTarget;

class PreparedDrawing {
public:
    PreparedDrawing() = default;
    PreparedDrawing(PreparedDrawing&&) noexcept = default;
    PreparedDrawing& operator=(PreparedDrawing&&) noexcept = default;

    // Runs draw(dc, x, y) into two width x height surfaces, with (x, y) = (left, top) inside the
    // area; the area must hold everything the operation touches. Fails (invalid) when the result
    // is not a plain alpha blend over what was there: the caller then keeps drawing the operation.
    static PreparedDrawing Capture(int width, int height, int left, int top,
                                   const std::function<void(HDC dc, int x, int y)>& draw);

    // A drawing given as its premultiplied pixels (0xAARRGGBB) over a width x height area, with
    // the operation's (x, y) at (left, top) inside it.
    static PreparedDrawing FromPremultiplied(int width, int height, int left, int top, const std::uint32_t* pixels);

    // What drawing `under` at opacity percent (its alpha scaled as a colour matrix scales it),
    // then `over` on top, puts over a target; both at the same operation's (x, y).
    static PreparedDrawing Compose(const PreparedDrawing& under, int opacity, const PreparedDrawing& over);

    bool valid() const noexcept { return valid_; }
    bool opaque() const noexcept { return opaque_; }
    // The part the operation touches.
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // Puts the drawing at the place where the operation would have drawn at (x, y).
    void Draw(HDC dc, int x, int y) const;

    // Bytes the drawing keeps for its pixels (tests: a label of a few colours keeps one byte a pixel).
    std::size_t StoredBytes() const noexcept {
        return 4 * colours_.size() + indices_.size() + runs_.size() + 4 * rowRuns_.size() + 4 * pixels_.size();
    }

private:
    bool DrawDirectly(const DirectTarget& target, HDC dc, int left, int top) const;
    void FindSpans();
    void Keep(const std::uint32_t* pixels, std::size_t stride, int left, int top);
    void EncodeRuns();
    std::vector<std::uint32_t> Expanded() const;
    // While kept (before EncodeRuns).
    std::uint32_t At(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
        return indices_.empty() ? pixels_[i] : colours_[indices_[i]];
    }
    void CopyRow(int y, int x, int count, std::uint32_t* out) const;

    // The runs of touched pixels of each row, translucent or opaque, for blending straight into
    // the pixels of a direct target.
    struct Span {
        int row, start, length;
        bool opaque;
    };
    std::vector<Span> spans_;
    // The touched rows and columns, premultiplied 0xAARRGGBB, rows top down, in the process's
    // memory rather than a GDI bitmap each (hundreds of small sections cost a page and more
    // apiece): when it has at most 256 colours (every label, most pictures), as colours of its
    // own table, else as the pixels.
    std::vector<std::uint32_t> colours_;
    std::vector<std::uint8_t> indices_;   // while kept, one byte a pixel; then encoded into runs_
    // Row after row: a row with few runs as (length 1..255, colour) pairs, any other row as a
    // byte a pixel (kRunsRow marks the first kind).
    std::vector<std::uint8_t> runs_;
    std::vector<std::uint32_t> rowRuns_;  // where each row starts, and one past the last row
    static constexpr std::uint32_t kRunsRow = 0x80000000u;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    int left_ = 0, top_ = 0;   // the operation's (x, y) inside the kept area
    bool opaque_ = false;
    bool valid_ = false;
};

// Room kept around a drawing's nominal box when it is captured: the scaled and the framed
// draws touch pixels next to their box.
constexpr int kCaptureReach = 2;

// Names the context of a kept back buffer: a 32-bit top-down DIB section of width x height
// whose pixels are `bits`. Prepared draws into it blend straight into those pixels (when it has
// no mapping and a clip that is one rectangle). Null bits withdraw it.
void SetDirectTarget(HDC dc, std::uint32_t* bits, int width, int height);

// The pixels of the one surface that prepared draws into other contexts than a back buffer go
// through (tests: it stays a band, whatever the size of the draws).
std::size_t PutBackSurfacePixels();

// A 32-bit top-down DIB section of width x height; bits receives its pixels (0x00RRGGBB).
win32::GdiBitmap CreateDibSection32(int width, int height, std::uint32_t** bits);
