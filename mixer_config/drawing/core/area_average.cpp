/*
 * Scales 32-bit pixel images by averaging, in whole numbers throughout. Resample turns empty
 * images away, sends an exact 4:1 reduction to a routine that sums two channels per word, and
 * otherwise has AxisOf work out the overlaps for each direction before ResampleGeneral applies
 * them. The sums run in 32 bits when they are sure to fit and in 64 bits when not. Nothing is kept
 * between calls, and the caller owns both pixel buffers.
 */
#include "mixer_config/drawing/core/area_average.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace area {

namespace {

constexpr std::uint32_t kOpaqueAlpha = 0xFF000000u;

// Two channels to a 32-bit word, in its 16-bit lanes: red and blue, or alpha and green.
constexpr std::uint32_t kLanes = 0x00FF00FFu;

}  // namespace

void ReduceFourToOne(const ConstImage& source, const Image& out, Alpha alpha) {
    if (out.width <= 0 || out.height <= 0) return;
    // OR-ing this into a pixel sets its alpha to 255 or, when it is 0, changes nothing, so the
    // inner loop needs no branch.
    const std::uint32_t forced = alpha == Alpha::Opaque ? kOpaqueAlpha : 0;
    for (int y = 0; y < out.height; ++y) {
        const std::uint32_t* rows[4];
        for (int r = 0; r < 4; ++r) rows[r] = source.pixels + (4 * static_cast<std::ptrdiff_t>(y) + r) * source.stride;
        std::uint32_t* target = out.pixels + static_cast<std::ptrdiff_t>(y) * out.stride;
        for (int x = 0; x < out.width; ++x) {
            // Sixteen channel values of at most 255 stay below a lane's 65536.
            std::uint32_t redBlue = 0, alphaGreen = 0;
            for (const std::uint32_t* row : rows) {
                const std::uint32_t* p = row + 4 * static_cast<std::ptrdiff_t>(x);
                for (int i = 0; i < 4; ++i) {
                    const std::uint32_t pixel = p[i] | forced;
                    redBlue += pixel & kLanes;
                    // The shift comes before the mask and moves alpha and green down into the
                    // lanes that red and blue use above.
                    alphaGreen += pixel >> 8 & kLanes;
                }
            }
            // Adding 8 to each lane rounds halves up: a sum of 24 (mean 1.5) gives 32 >> 4 = 2.
            // The largest, 4080 + 8, gives 255 without a carry. The shift also drops the upper
            // lane's low bits into the lower lane, and the mask removes them.
            redBlue = (redBlue + 0x00080008u) >> 4 & kLanes;
            alphaGreen = (alphaGreen + 0x00080008u) >> 4 & kLanes;
            target[x] = redBlue | alphaGreen << 8;
        }
    }
}

namespace {

// Along one axis, source pixel j covers [j d, (j + 1) d) and output pixel i covers
// [i s, (i + 1) s), with s : d the sizes' ratio in lowest terms; the weights of output pixel i
// are the overlaps, from source pixel first on, and add up to s.
struct Axis {
    struct Reach {
        int first;
        // An offset into weights and not a pointer, because that vector may reallocate while it is
        // being filled.
        std::size_t weightsAt, count;
    };
    std::vector<Reach> reach;
    std::vector<std::uint32_t> weights;
    std::uint32_t total = 0;  // s
};

// Both sizes must be positive. For 3 pixels onto 2, s = 3 and d = 2: output 0 covers [0, 3) and
// takes weights 2 and 1 from pixels 0 and 1; output 1 covers [3, 6) and takes 1 and 2 from pixels
// 1 and 2.
Axis AxisOf(int sourceSize, int size) {
    Axis axis;
    const int common = std::gcd(sourceSize, size);
    const std::int64_t s = sourceSize / common, d = size / common;
    axis.total = static_cast<std::uint32_t>(s);
    axis.reach.reserve(static_cast<std::size_t>(size));
    for (std::int64_t i = 0; i < size; ++i) {
        const std::int64_t from = i * s, to = from + s;
        // The end is exclusive, hence to - 1. In the 3 onto 2 case, 6 / 2 would name pixel 3, past
        // the end of the source.
        const std::int64_t first = from / d, last = (to - 1) / d;
        axis.reach.push_back({static_cast<int>(first), axis.weights.size(), static_cast<std::size_t>(last - first + 1)});
        for (std::int64_t j = first; j <= last; ++j)
            axis.weights.push_back(static_cast<std::uint32_t>(std::min((j + 1) * d, to) - std::max(j * d, from)));
    }
    return axis;
}

// Rows first, into one line of weighted column sums (at most 255 s_y each), then the columns;
// Wide holds 255 s_x s_y.
template <class Wide>
void ResampleGeneral(const ConstImage& source, const Image& out, std::uint32_t forced, const Axis& columns,
                     const Axis& rows) {
    const Wide total = static_cast<Wide>(columns.total) * rows.total, half = total / 2;
    std::vector<Wide> line(4 * static_cast<std::size_t>(source.width));
    for (int y = 0; y < out.height; ++y) {
        const Axis::Reach& r = rows.reach[static_cast<std::size_t>(y)];
        // The line is reused for each output row, so the sums of the row before must be wiped.
        std::fill(line.begin(), line.end(), Wide{0});
        for (std::size_t k = 0; k < r.count; ++k) {
            const Wide weight = rows.weights[r.weightsAt + k];
            const std::uint32_t* row = source.pixels + static_cast<std::ptrdiff_t>(r.first + static_cast<int>(k)) * source.stride;
            Wide* sum = line.data();
            for (int x = 0; x < source.width; ++x, sum += 4) {
                const std::uint32_t pixel = row[x] | forced;
                sum[0] += weight * (pixel & 0xFF);
                sum[1] += weight * (pixel >> 8 & 0xFF);
                sum[2] += weight * (pixel >> 16 & 0xFF);
                sum[3] += weight * (pixel >> 24);
            }
        }
        std::uint32_t* target = out.pixels + static_cast<std::ptrdiff_t>(y) * out.stride;
        for (int x = 0; x < out.width; ++x) {
            const Axis::Reach& c = columns.reach[static_cast<std::size_t>(x)];
            Wide channel[4] = {0, 0, 0, 0};
            const Wide* sum = line.data() + 4 * static_cast<std::size_t>(c.first);
            for (std::size_t k = 0; k < c.count; ++k, sum += 4) {
                const Wide weight = columns.weights[c.weightsAt + k];
                for (int n = 0; n < 4; ++n) channel[n] += weight * sum[n];
            }
            std::uint32_t pixel = 0;
            // The weights add up to total, so the rounded quotient is at most 255 and stays within
            // its own byte.
            for (int n = 0; n < 4; ++n) pixel |= static_cast<std::uint32_t>((channel[n] + half) / total) << (8 * n);
            target[x] = pixel;
        }
    }
}

}  // namespace

Path Resample(const ConstImage& source, const Image& out, Alpha alpha) {
    if (source.width <= 0 || source.height <= 0 || out.width <= 0 || out.height <= 0) return Path::Nothing;
    if (source.width == 4 * out.width && source.height == 4 * out.height) {
        ReduceFourToOne(source, out, alpha);
        return Path::FourToOne;
    }
    const Axis columns = AxisOf(source.width, out.width), rows = AxisOf(source.height, out.height);
    const std::uint32_t forced = alpha == Alpha::Opaque ? kOpaqueAlpha : 0;
    const std::uint64_t largest = 255u * static_cast<std::uint64_t>(columns.total) * rows.total;
    // Half the 32-bit range is the limit because half of total is still added before the division.
    // 5000 x 4000 onto 4999 x 3999 has no common factor, so its sums reach 5.1 billion and need 64
    // bits.
    if (largest <= std::numeric_limits<std::uint32_t>::max() / 2)
        ResampleGeneral<std::uint32_t>(source, out, forced, columns, rows);
    else
        ResampleGeneral<std::uint64_t>(source, out, forced, columns, rows);
    return Path::General;
}

}  // namespace area
