#pragma once
// The one scale of a window: coordinates are written in 96-DPI units and become pixels here.
// Edges are scaled, not sizes, so pieces that touch at 96 DPI still touch at any scale; a size
// is the distance between its two scaled edges. One-pixel lines never vanish.
#include <cstdint>

namespace dpi {

inline constexpr int kBaseDpi = 96;

// MulDiv(value, numerator, denominator) as Windows rounds it: to nearest, halves away from zero.
std::int32_t MulDivRound(std::int32_t value, std::int32_t numerator, std::int32_t denominator);

struct PixelRect {
    int x, y, width, height;
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class Scale {
public:
    constexpr Scale() = default;
    // Anything below 1 DPI is taken as the base: a failed query must not collapse the window.
    explicit constexpr Scale(int dpiValue) : dpi_(dpiValue > 0 ? dpiValue : kBaseDpi) {}

    constexpr int Dpi() const { return dpi_; }
    constexpr bool IsBase() const { return dpi_ == kBaseDpi; }

    // An edge (a position) in pixels.
    int Edge(int units) const { return MulDivRound(units, dpi_, kBaseDpi); }
    // The pixels between the edges at `start` and `start + length`.
    int Span(int start, int length) const { return Edge(start + length) - Edge(start); }
    // A size alone (no position known): the nearest pixel count.
    int Size(int units) const { return Edge(units); }
    // A line's width: never below one pixel.
    int Hairline(int units) const;
    PixelRect Rect(int x, int y, int width, int height) const {
        return {Edge(x), Edge(y), Span(x, width), Span(y, height)};
    }
    // The unit whose scaled cell [Edge(u), Edge(u + 1)) holds pixel `pixel`: pointer input and
    // hit tests go back through this, so a press reaches what is drawn under it.
    int ToUnits(int pixel) const;

    bool operator==(const Scale& o) const { return dpi_ == o.dpi_; }
    bool operator!=(const Scale& o) const { return dpi_ != o.dpi_; }

private:
    int dpi_ = kBaseDpi;
};

}  // namespace dpi

namespace dpi {

// The picture sets the program carries, in percent of 96 DPI; 100 is the base pictures.
inline constexpr int kPictureSets[] = {100, 125, 150, 175, 200};
// The set a scale draws from: its own, else the next larger (reduced), else the largest
// (enlarged). Below the base, the base reduced.
int PictureSetFor(int dpiValue);

}  // namespace dpi
