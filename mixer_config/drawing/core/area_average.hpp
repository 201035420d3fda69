#pragma once
// Area averages of premultiplied 32-bit pixels (0xAARRGGBB, each channel 0..255), the one way
// the labels come from their 4x renderings to the size they are drawn at: every output pixel
// is the mean of the source area under it, each source pixel weighted by how much of it lies
// under the output pixel, per channel, in exact integers rounded half up once.
#include <cstddef>
#include <cstdint>

namespace area {

// width x height pixels, rows `stride` pixels apart.
struct ConstImage {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0;
};
struct Image {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0;
};

// An opaque source is read as if every alpha byte were 255 (a rendering through GDI leaves the
// alpha bytes as they were).
enum class Alpha { AsGiven, Opaque };

// The 4:1 reduction: out's pixel (x, y) is the mean of the source's 4 x 4 pixels from (4x, 4y),
// (sum + 8) / 16 per channel. The source must hold 4 out.width x 4 out.height pixels.
void ReduceFourToOne(const ConstImage& source, const Image& out, Alpha alpha = Alpha::AsGiven);

// Which way Resample went.
enum class Path { FourToOne, General, Nothing };

// The whole source onto the whole of out, of any sizes, shrinking or magnifying: along each
// axis output pixel i covers [i S / D, (i + 1) S / D) of a source of S pixels onto D; the
// mean is weighted by those overlaps. A source exactly four times out's size on both axes goes
// through ReduceFourToOne (the same result).
Path Resample(const ConstImage& source, const Image& out, Alpha alpha = Alpha::AsGiven);

}  // namespace area
