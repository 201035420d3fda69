// The area averages against their definition: the 4:1 reduction on small sources with their
// exact expected pixels, and the resampler of other sizes against a plain sum over the
// overlaps, its range, constants and its 4:1 case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "mixer_config/drawing/core/area_average.hpp"

namespace {

using Pixels = std::vector<std::uint32_t>;

area::ConstImage View(const Pixels& p, int width, int height) { return {p.data(), width, height, width}; }
area::Image Into(Pixels& p, int width, int height) { return {p.data(), width, height, width}; }

Pixels Reduced(const Pixels& source, int width, int height, area::Alpha alpha = area::Alpha::AsGiven) {
    Pixels out(static_cast<std::size_t>(width * height), 0xDEADBEEFu);
    area::ReduceFourToOne(View(source, 4 * width, 4 * height), Into(out, width, height), alpha);
    return out;
}

// An 8 x 4 source (two output pixels) of `background`, with `ink` where the pattern has '#'.
Pixels Pattern(const char* rows, std::uint32_t ink, std::uint32_t background) {
    Pixels p;
    for (const char* c = rows; *c; ++c)
        if (*c == '#' || *c == '.') p.push_back(*c == '#' ? ink : background);
    return p;
}

constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kPaper = 0xFFE8E8E8u;

struct ReductionCase {
    const char* what;
    const char* rows;  // 8 x 4: two output pixels side by side
    std::uint32_t ink, background;
    std::uint32_t left, right;  // expected
};

// Each pixel's channels: the sum of the 16 under it, plus 8, divided by 16.
const ReductionCase kReductions[] = {
    {"nothing", "........ ........ ........ ........", kBlack, kWhite, kWhite, kWhite},
    {"everything", "######## ######## ######## ########", kBlack, kWhite, kBlack, kBlack},
    // One black pixel among fifteen white: 15 * 255 / 16 = 239.06, rounded 239.
    {"a single pixel", "........ ..#..... ........ ........", kBlack, kWhite, 0xFFEFEFEFu, kWhite},
    // A one-pixel column at each of the four phases of the left pixel: always a quarter of ink.
    // (3 * 255 * 4 + 8) / 16 = 191.75 -> 191
    {"column at phase 0", "#....... #....... #....... #.......", kBlack, kWhite, 0xFFBFBFBFu, kWhite},
    {"column at phase 1", ".#...... .#...... .#...... .#......", kBlack, kWhite, 0xFFBFBFBFu, kWhite},
    {"column at phase 2", "..#..... ..#..... ..#..... ..#.....", kBlack, kWhite, 0xFFBFBFBFu, kWhite},
    {"column at phase 3", "...#.... ...#.... ...#.... ...#....", kBlack, kWhite, 0xFFBFBFBFu, kWhite},
    // A one-pixel row at each phase: a quarter of both pixels.
    {"row at phase 0", "######## ........ ........ ........", kBlack, kWhite, 0xFFBFBFBFu, 0xFFBFBFBFu},
    {"row at phase 1", "........ ######## ........ ........", kBlack, kWhite, 0xFFBFBFBFu, 0xFFBFBFBFu},
    {"row at phase 2", "........ ........ ######## ........", kBlack, kWhite, 0xFFBFBFBFu, 0xFFBFBFBFu},
    {"row at phase 3", "........ ........ ........ ########", kBlack, kWhite, 0xFFBFBFBFu, 0xFFBFBFBFu},
    // A comma-sized dot of 2 x 2 in near-black 000001 on E8: (12 * 232 + 8) / 16 = 174.5 -> 174,
    // blue (12 * 232 + 4 + 8) / 16 = 174.75 -> 174.
    {"a dot of four", "........ ........ .....##. .....##.", 0xFF000001u, kPaper, kPaper, 0xFFAEAEAEu},
    // Premultiplied translucency: alpha is averaged like the colours.
    {"half transparent ink", "####.... ####.... ####.... ####....", 0x80400000u, 0x00000000u, 0x80400000u, 0},
    {"zero alpha", "........ ........ ........ ........", 0, 0x00000000u, 0, 0},
    // Alpha 255 over 8 pixels, 0 over the others: (8 * 255 + 8) / 16 = 128 (127.5 rounded up).
    {"full and zero alpha", "##..#.#. ##...#.# ##..#.#. ##...#.#", kWhite, 0, 0x80808080u, 0x80808080u},
};

TEST(drawing_AreaAverage, FourToOneIsTheMeanOfEachFourByFour) {
    for (const ReductionCase& c : kReductions) {
        const Pixels source = Pattern(c.rows, c.ink, c.background);
        ASSERT_EQ(source.size(), 32u) << c.what;
        const Pixels out = Reduced(source, 2, 1);
        EXPECT_EQ(out[0], c.left) << c.what << std::hex << " left " << out[0];
        EXPECT_EQ(out[1], c.right) << c.what << std::hex << " right " << out[1];
    }
}

TEST(drawing_AreaAverage, FourToOneRoundsOncePerChannel) {
    // A gradient: the 16 pixels of one output pixel take the values 0..15 (blue), 16 * 0..15
    // (green), 255 - 0..15 (red) and 240..255 (alpha): means 7.5, 120, 247.5, 247.5.
    Pixels source(16);
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t a = 240u + i, r = 255u - i, g = 16u * i, b = static_cast<std::uint32_t>(i);
        source[static_cast<std::size_t>((i / 4) * 4 + i % 4)] = a << 24 | r << 16 | g << 8 | b;
    }
    EXPECT_EQ(Reduced(source, 1, 1)[0], (248u << 24 | 248u << 16 | 120u << 8 | 8u));
    // Read as opaque: the alpha bytes do not count.
    for (auto& p : source) p &= 0x00FFFFFFu;
    EXPECT_EQ(Reduced(source, 1, 1, area::Alpha::Opaque)[0], (255u << 24 | 248u << 16 | 120u << 8 | 8u));
}

TEST(drawing_AreaAverage, FourToOneReadsOnlyItsRowsAndWritesOnlyItsPixels) {
    // A 2 x 2 output inside larger buffers (strides wider than the images).
    Pixels source(12 * 9, kBlack), out(5 * 3, 0x12345678u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) source[static_cast<std::size_t>(y * 12 + x)] = (x + y) % 2 ? kWhite : kBlack;
    area::ReduceFourToOne({source.data(), 8, 8, 12}, {out.data() + 6, 2, 2, 5});
    for (int i = 0; i < 15; ++i) {
        const bool inside = (i == 6 || i == 7 || i == 11 || i == 12);
        // Eight white, eight black: 127.5 rounds up.
        EXPECT_EQ(out[static_cast<std::size_t>(i)], inside ? 0xFF808080u : 0x12345678u) << i;
    }
}

// ---- the resampler of other sizes ----

std::uint32_t Lcg(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

// Premultiplied pixels: each colour at most its alpha.
Pixels RandomPremultiplied(int count, std::uint32_t seed) {
    Pixels p(static_cast<std::size_t>(count));
    for (auto& v : p) {
        const std::uint32_t a = Lcg(seed) >> 24;
        std::uint32_t pixel = a << 24;
        for (int shift = 0; shift < 24; shift += 8) pixel |= (a ? (Lcg(seed) >> 16) % (a + 1) : 0) << shift;
        v = pixel;
    }
    return p;
}

// The definition spelt out: output pixel (x, y) covers [x sw / w, (x + 1) sw / w) by
// [y sh / h, (y + 1) sh / h) of the source; each source pixel counts by the area of its overlap
// (in units of 1 / (w h) of a source pixel); the sum divided by the whole area, rounded half up.
Pixels ByDefinition(const Pixels& source, int sw, int sh, int w, int h) {
    Pixels out(static_cast<std::size_t>(w * h));
    auto overlap = [](std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
        return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::int64_t sum[4] = {0, 0, 0, 0};
            for (int v = 0; v < sh; ++v)
                for (int u = 0; u < sw; ++u) {
                    const std::int64_t weight = overlap(std::int64_t{x} * sw, std::int64_t{x + 1} * sw, std::int64_t{u} * w,
                                                        std::int64_t{u + 1} * w) *
                                                overlap(std::int64_t{y} * sh, std::int64_t{y + 1} * sh, std::int64_t{v} * h,
                                                        std::int64_t{v + 1} * h);
                    const std::uint32_t p = source[static_cast<std::size_t>(v * sw + u)];
                    for (int n = 0; n < 4; ++n) sum[n] += weight * (p >> (8 * n) & 0xFF);
                }
            const std::int64_t all = std::int64_t{sw} * sh;
            std::uint32_t pixel = 0;
            for (int n = 0; n < 4; ++n) pixel |= static_cast<std::uint32_t>((sum[n] + all / 2) / all) << (8 * n);
            out[static_cast<std::size_t>(y * w + x)] = pixel;
        }
    return out;
}

struct SizeCase {
    int sw, sh, w, h;
};
// Shrinking and magnifying, along one axis or both, as the pages' boxes do in small (a 4:1
// axis with another ratio on the other: 519 x 100 drawn 519 x 95, 388 drawn 410 wide).
const SizeCase kSizes[] = {{20, 12, 5, 3},  {16, 20, 4, 4},  {20, 16, 6, 4}, {9, 7, 4, 3}, {7, 5, 13, 11},
                           {3, 3, 8, 5},    {12, 8, 12, 8},  {1, 1, 3, 2},   {8, 1, 3, 1}, {31, 17, 5, 16},
                           {40, 20, 10, 4}, {28, 12, 7, 3}};

std::string Name(const SizeCase& s) {
    return std::to_string(s.sw) + "x" + std::to_string(s.sh) + " -> " + std::to_string(s.w) + "x" + std::to_string(s.h);
}

Pixels Resampled(const Pixels& source, const SizeCase& s, area::Path* path = nullptr,
                 area::Alpha alpha = area::Alpha::AsGiven) {
    Pixels out(static_cast<std::size_t>(s.w * s.h), 0xDEADBEEFu);
    const area::Path taken = area::Resample(View(source, s.sw, s.sh), Into(out, s.w, s.h), alpha);
    if (path) *path = taken;
    return out;
}

TEST(drawing_AreaAverage, ResampleIsTheCoverageWeightedMean) {
    std::uint32_t seed = 7;
    for (const SizeCase& s : kSizes) {
        const Pixels source = RandomPremultiplied(s.sw * s.sh, Lcg(seed));
        EXPECT_EQ(Resampled(source, s), ByDefinition(source, s.sw, s.sh, s.w, s.h)) << Name(s);
    }
}

TEST(drawing_AreaAverage, ResampleKeepsConstantsAndStaysInTheRange) {
    std::uint32_t seed = 99;
    for (const SizeCase& s : kSizes) {
        for (std::uint32_t constant : {kPaper, 0x80402010u, 0u, kWhite}) {
            const Pixels out = Resampled(Pixels(static_cast<std::size_t>(s.sw * s.sh), constant), s);
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](std::uint32_t p) { return p == constant; }))
                << Name(s) << std::hex << " " << constant;
        }
        const Pixels source = RandomPremultiplied(s.sw * s.sh, Lcg(seed));
        const Pixels out = Resampled(source, s);
        for (int n = 0; n < 4; ++n) {
            auto channel = [n](std::uint32_t p) { return p >> (8 * n) & 0xFF; };
            auto [low, high] = std::minmax_element(source.begin(), source.end(),
                                                   [&](std::uint32_t a, std::uint32_t b) { return channel(a) < channel(b); });
            for (std::uint32_t p : out) {
                EXPECT_GE(channel(p), channel(*low)) << Name(s) << " channel " << n;
                EXPECT_LE(channel(p), channel(*high)) << Name(s) << " channel " << n;
            }
        }
        // Premultiplied in, premultiplied out.
        for (std::uint32_t p : out)
            for (int n = 0; n < 3; ++n) EXPECT_LE(p >> (8 * n) & 0xFF, p >> 24) << Name(s);
    }
}

TEST(drawing_AreaAverage, ResampleFourToOneIsTheReduction) {
    std::uint32_t seed = 3;
    for (const SizeCase s : {SizeCase{8, 4, 2, 1}, SizeCase{2076, 56, 519, 14}, SizeCase{40, 400, 10, 100}}) {
        const Pixels source = RandomPremultiplied(s.sw * s.sh, Lcg(seed));
        area::Path path = area::Path::Nothing;
        const Pixels out = Resampled(source, s, &path);
        EXPECT_EQ(path, area::Path::FourToOne) << Name(s);
        EXPECT_EQ(out, Reduced(source, s.w, s.h)) << Name(s);
        if (s.sw * s.sh <= 4000) {
            EXPECT_EQ(out, ByDefinition(source, s.sw, s.sh, s.w, s.h)) << Name(s);
        }
    }
    area::Path path = area::Path::Nothing;
    Resampled(Pixels(20 * 12), {20, 12, 5, 4}, &path);
    EXPECT_EQ(path, area::Path::General) << "4:1 on one axis only";
    EXPECT_EQ(area::Resample({nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}), area::Path::Nothing);
}

TEST(drawing_AreaAverage, ResampleOfAnOpaqueSourceIgnoresItsAlphaBytes) {
    const SizeCase s{20, 16, 6, 4};
    Pixels source = RandomPremultiplied(s.sw * s.sh, 5);
    Pixels opaque = source;
    for (auto& p : opaque) p |= 0xFF000000u;
    for (auto& p : source) p &= 0x00FFFFFFu;
    EXPECT_EQ(Resampled(source, s, nullptr, area::Alpha::Opaque), Resampled(opaque, s));
}

// The pages' largest boxes, with the wide sums of a ratio in large terms.
TEST(drawing_AreaAverage, ResampleOfLargeOddRatiosMatchesTheDefinitionOnASample) {
    std::uint32_t seed = 11;
    for (const SizeCase s : {SizeCase{2076, 400, 519, 95}, SizeCase{1552, 744, 410, 186}, SizeCase{997, 991, 409, 403}}) {
        const Pixels source = RandomPremultiplied(s.sw * s.sh, Lcg(seed));
        const Pixels out = Resampled(source, s);
        // The definition for a few output pixels: a crop of the source around each.
        for (const auto& [x, y] : {std::pair{0, 0}, {s.w - 1, s.h - 1}, {s.w / 3, s.h / 2}, {7, s.h - 3}}) {
            const int u0 = static_cast<int>(std::int64_t{x} * s.sw / s.w), v0 = static_cast<int>(std::int64_t{y} * s.sh / s.h);
            const int u1 = static_cast<int>((std::int64_t{x + 1} * s.sw + s.w - 1) / s.w);
            const int v1 = static_cast<int>((std::int64_t{y + 1} * s.sh + s.h - 1) / s.h);
            std::int64_t sum[4] = {0, 0, 0, 0};
            for (int v = v0; v < v1; ++v)
                for (int u = u0; u < u1; ++u) {
                    auto overlap = [](std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
                        return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
                    };
                    const std::int64_t weight =
                        overlap(std::int64_t{x} * s.sw, std::int64_t{x + 1} * s.sw, std::int64_t{u} * s.w, std::int64_t{u + 1} * s.w) *
                        overlap(std::int64_t{y} * s.sh, std::int64_t{y + 1} * s.sh, std::int64_t{v} * s.h, std::int64_t{v + 1} * s.h);
                    const std::uint32_t p = source[static_cast<std::size_t>(v) * static_cast<std::size_t>(s.sw) + static_cast<std::size_t>(u)];
                    for (int n = 0; n < 4; ++n) sum[n] += weight * (p >> (8 * n) & 0xFF);
                }
            const std::int64_t all = std::int64_t{s.sw} * s.sh;
            std::uint32_t want = 0;
            for (int n = 0; n < 4; ++n) want |= static_cast<std::uint32_t>((sum[n] + all / 2) / all) << (8 * n);
            EXPECT_EQ(out[static_cast<std::size_t>(y * s.w + x)], want) << Name(s) << " at " << x << "," << y;
        }
    }
}

}  // namespace
