// The PNG decoder's layout: BGRA rows top-down with straight alpha, RGB made opaque; bytes that
// are no whole PNG give nothing (under the sanitizers, also when cut anywhere).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mixer_config/drawing/core/png_pixels.hpp"

namespace {

// 2 x 2 RGBA: (10,20,30,40) (50,60,70,255) / (255,0,0,128) (0,0,255,0).
const std::vector<std::uint8_t> kRgba2x2 = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D, 0x24, 0x00,
    0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xE0, 0x12, 0x91, 0xD3, 0x30, 0xB2, 0x71,
    0xFB, 0xCF, 0xF0, 0x9F, 0x81, 0xA1, 0x81, 0x01, 0x48, 0x02, 0x00, 0x24, 0xB6, 0x04, 0x96, 0x48, 0x3B,
    0x8F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
// 1 x 1 RGB: (1,2,3).
const std::vector<std::uint8_t> kRgb1x1 = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53,
    0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x64, 0x62, 0x06,
    0x00, 0x00, 0x0E, 0x00, 0x07, 0xD7, 0x6F, 0xE4, 0x78, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
    0x44, 0xAE, 0x42, 0x60, 0x82};

// Reads four bytes a pixel with no padding between rows, so callers assert that bgra is set first.
std::vector<std::uint8_t> Bytes(const png::Pixels& p) {
    return {p.bgra.get(), p.bgra.get() + 4 * p.width * p.height};
}

TEST(drawing_PngPixels, RgbaComesOutAsBgraRowsWithStraightAlpha) {
    const png::Pixels p = png::DecodeBgra(kRgba2x2.data(), kRgba2x2.size());
    ASSERT_TRUE(p.bgra);
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    // The first pixel (10,20,30,40) becomes 30,20,10,40: red and blue change places and the
    // colours are not multiplied by alpha, which would bring 30 down to about 5. The last pixel
    // keeps its blue of 255 although its alpha is 0.
    EXPECT_EQ(Bytes(p), (std::vector<std::uint8_t>{30, 20, 10, 40, 70, 60, 50, 255, 0, 0, 255, 128, 255, 0, 0, 0}));
}

TEST(drawing_PngPixels, RgbIsOpaque) {
    const png::Pixels p = png::DecodeBgra(kRgb1x1.data(), kRgb1x1.size());
    ASSERT_TRUE(p.bgra);
    EXPECT_EQ(Bytes(p), (std::vector<std::uint8_t>{3, 2, 1, 255}));
}

TEST(drawing_PngPixels, NoWholePngGivesNothing) {
    // A null pointer with a length, and below it a good pointer with length 0: either alone must
    // be enough to give nothing.
    EXPECT_FALSE(png::DecodeBgra(nullptr, 10).bgra);
    EXPECT_FALSE(png::DecodeBgra(kRgba2x2.data(), 0).bgra);
    const std::vector<std::uint8_t> text = {'n', 'o', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(png::DecodeBgra(text.data(), text.size()).bgra);
    // Cut before the picture data ends: nothing, and no read beyond the bytes given.
    for (std::size_t size = 1; size < 60; ++size) {
        // Each cut gets a buffer of its own size, so a read past the end leaves the allocation,
        // where a sanitizer can see it. The picture data runs from byte 41 to 65, so sizes up to
        // 59 all end before it is complete.
        const std::vector<std::uint8_t> cut(kRgba2x2.begin(), kRgba2x2.begin() + static_cast<std::ptrdiff_t>(size));
        const png::Pixels p = png::DecodeBgra(cut.data(), cut.size());
        EXPECT_FALSE(p.bgra) << size;
        // From 33 bytes on the header is whole and says 2 x 2, yet a failed decode must not hand
        // that size out.
        EXPECT_EQ(p.width, 0);
    }
}

TEST(drawing_PngPixels, SizeComesFromTheHeaderAlone) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        // The 24 bytes are the signature (8), the chunk's length and type (8), and width and
        // height (4 each).
        std::size_t keep;  // bytes given: the header ends at 24
        int width, height;
    };
    const std::vector<std::uint8_t> text = {'n', 'o', ' ', 'p', 'n', 'g'};
    const Case cases[] = {
        {kRgba2x2, kRgba2x2.size(), 2, 2}, {kRgb1x1, kRgb1x1.size(), 1, 1},
        {kRgba2x2, 33, 2, 2},              // the header, not the picture: still its size
        {kRgba2x2, 20, 0, 0},              // the header cut
        {text, text.size(), 0, 0},
    };
    for (const Case& c : cases) {
        // The whole vector stays in memory and only the length says where it is cut. With 20 bytes
        // the width is there but the height is not, and both must come out 0; reading past the
        // given length would find the 2.
        const png::Size size = png::SizeOf(c.bytes.data(), c.keep);
        EXPECT_EQ(size.width, c.width) << c.keep;
        EXPECT_EQ(size.height, c.height) << c.keep;
    }
    EXPECT_EQ(png::SizeOf(nullptr, 10).width, 0);
}

}  // namespace
