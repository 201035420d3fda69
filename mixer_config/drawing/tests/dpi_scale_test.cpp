/*
 * Checks the integer arithmetic that turns 96-DPI units into pixels and back, and the choice of
 * picture set for a DPI. The rounding rule comes first, since edges, spans and sizes are then
 * tested for what they must keep under it: no gaps between neighbours, visible hairlines and an
 * exact way back. Each test builds its own scales, so none depends on another's order.
 */
#include "mixer_config/drawing/core/dpi_scale.hpp"

#include <gtest/gtest.h>

namespace {

// None is below 96: there two units can share an edge (at 40 DPI both 0 and 1 land on pixel 0),
// and the way back from pixels could not tell them apart.
constexpr int kDpis[] = {96, 120, 144, 168, 192, 240, 288};

TEST(drawing_DpiScale, RoundsAsWindowsMulDiv) {
    struct Case {
        int value, numerator, denominator, expected;
    };
    // Halves go away from zero, on both sides of it; a zero denominator answers -1.
    const Case cases[] = {{1, 120, 96, 1},  {2, 120, 96, 3},   {-2, 120, 96, -3}, {1, 144, 96, 2},
                          {-1, 144, 96, -2}, {3, 144, 96, 5},   {596, 144, 96, 894}, {556, 192, 96, 1112},
                          {7, 1, 0, -1},     {5, -144, 96, -8}, {0, 144, 96, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dpi::MulDivRound(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " * " << c.numerator << " / " << c.denominator;
}

TEST(drawing_DpiScale, BaseChangesNothing) {
    const dpi::Scale base;
    EXPECT_TRUE(base.IsBase());
    EXPECT_TRUE(dpi::Scale(0).IsBase());  // a failed query
    for (int v = -50; v <= 700; ++v) {
        ASSERT_EQ(base.Edge(v), v);
        ASSERT_EQ(base.ToUnits(v), v);
    }
    EXPECT_EQ(base.Rect(7, 59, 22, 26), (dpi::PixelRect{7, 59, 22, 26}));
}

// A piece's pixel width depends on where it starts. With halves rounded up at 120 DPI, the unit
// from 0 covers one pixel (0 to 1), the unit from 1 covers two (1.25 to 2.5, so 1 to 3).
TEST(drawing_DpiScale, TouchingPiecesStillTouch) {
    for (int dpiValue : kDpis) {
        const dpi::Scale scale(dpiValue);
        // A three-slice: left piece, stretched middle, right piece.
        for (int x = 0; x < 120; ++x) {
            for (int w = 1; w < 40; ++w) {
                const dpi::PixelRect left = scale.Rect(x, 0, w, 10), right = scale.Rect(x + w, 0, 9, 10);
                ASSERT_EQ(left.x + left.width, right.x) << dpiValue << " at " << x << " + " << w;
                ASSERT_EQ(scale.Span(x, w) + scale.Span(x + w, 9), scale.Span(x, w + 9));
            }
        }
    }
}

TEST(drawing_DpiScale, ClientAreaAtEachScale) {
    struct Case {
        int dpi, width, height;
    };
    // Both sizes are multiples of four, so these scales give whole pixels: 596 * 120 / 96 = 745.
    const Case cases[] = {{96, 596, 556}, {120, 745, 695}, {144, 894, 834}, {192, 1192, 1112}};
    for (const Case& c : cases) {
        const dpi::Scale scale(c.dpi);
        EXPECT_EQ(scale.Size(596), c.width) << c.dpi;
        EXPECT_EQ(scale.Size(556), c.height) << c.dpi;
    }
}

TEST(drawing_DpiScale, HairlinesKeepAPixel) {
    EXPECT_EQ(dpi::Scale(96).Hairline(1), 1);
    EXPECT_EQ(dpi::Scale(120).Hairline(1), 1);
    EXPECT_EQ(dpi::Scale(144).Hairline(1), 2);
    EXPECT_EQ(dpi::Scale(192).Hairline(1), 2);
    EXPECT_EQ(dpi::Scale(40).Edge(1), 0);  // below the base a line would round to nothing
    EXPECT_EQ(dpi::Scale(40).Hairline(1), 1);
}

TEST(drawing_DpiScale, PixelsGoBackToTheUnitDrawnThere) {
    for (int dpiValue : kDpis) {
        const dpi::Scale scale(dpiValue);
        for (int pixel = -200; pixel < 1500; ++pixel) {
            // The last unit starting at or before the pixel: at 144 DPI unit 2 starts at 3 and
            // unit 3 at 5, so pixel 4 gives 2.
            const int units = scale.ToUnits(pixel);
            ASSERT_LE(scale.Edge(units), pixel) << dpiValue;
            ASSERT_GT(scale.Edge(units + 1), pixel) << dpiValue;
        }
        // Every unit's own edge comes back to it.
        for (int units = -100; units < 700; ++units) ASSERT_EQ(scale.ToUnits(scale.Edge(units)), units) << dpiValue;
    }
}

}  // namespace

namespace {

TEST(drawing_DpiScale, EachScaleDrawsFromItsSetOrTheNextLarger) {
    struct Case {
        int dpi, set;
    };
    // One DPI past a set's scale moves on to the next set; above 192 the largest still serves.
    const Case cases[] = {{72, 100},  {96, 100},  {97, 125},  {120, 125}, {121, 150}, {144, 150},
                          {145, 175}, {168, 175}, {192, 200}, {240, 200}, {480, 200}};
    for (const Case& c : cases) EXPECT_EQ(dpi::PictureSetFor(c.dpi), c.set) << c.dpi;
}

}  // namespace
