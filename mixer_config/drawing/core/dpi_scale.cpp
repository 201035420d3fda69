/*
 * Converts between 96-DPI units and pixels and picks the picture set for a DPI value, with 64-bit
 * intermediates so that products do not overflow.
 */
#include "mixer_config/drawing/core/dpi_scale.hpp"

#include <algorithm>
#include <cstdlib>

namespace dpi {

std::int32_t MulDivRound(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return -1;  // as MulDiv answers
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t p = product < 0 ? -product : product;
    const std::int64_t d = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    // Works on magnitudes, so halves move away from zero on both sides: 2 units at 120 DPI are 2.5
    // and give 3, -2 gives -3.
    const std::int64_t rounded = (p + d / 2) / d;
    return static_cast<std::int32_t>(negative ? -rounded : rounded);
}

int Scale::Hairline(int units) const { return std::max(1, Edge(units)); }

int Scale::ToUnits(int pixel) const {
    // Start from the truncated inverse, then step to the cell that holds the pixel.
    int units = static_cast<int>(static_cast<std::int64_t>(pixel) * kBaseDpi / dpi_);
    while (Edge(units) > pixel) --units;
    while (Edge(units + 1) <= pixel) ++units;
    // Rounding can leave the first guess one cell off: at 120 DPI pixel 1 starts from unit 0, but
    // Edge(1) is 1, so the answer is 1.
    return units;
}

}  // namespace dpi

namespace dpi {

int PictureSetFor(int dpiValue) {
    // Relies on the sets being in ascending order: 130 DPI passes over 125 and takes 150.
    for (int set : kPictureSets)
        if (static_cast<std::int64_t>(set) * kBaseDpi >= static_cast<std::int64_t>(dpiValue) * 100) return set;
    return kPictureSets[sizeof kPictureSets / sizeof kPictureSets[0] - 1];
}

}  // namespace dpi
