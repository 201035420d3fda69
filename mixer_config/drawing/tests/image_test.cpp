// Image resources and image drawing under wine, read back from a memory DIB.
#include <gtest/gtest.h>

#include "tests/support/canvas.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/image_preload.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace {

::testing::Environment* const gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

const Rgb kWhite{255, 255, 255};
// Unlike the picture colours the tests expect, so a pixel that still has it was not drawn on.
const Rgb kSentinel{1, 2, 3};

// GetModuleHandleW(nullptr) is the test executable, so the pictures must be linked into it as
// resources. The caller owns the result, which is null when the name does not exist.
std::unique_ptr<Gdiplus::Bitmap> Load(const wchar_t* name) { return LoadImageResource(::GetModuleHandleW(nullptr), name); }

TEST(drawing_LoadImageResource, NamesInAnyLetterCase) {
    // All three spellings must reach the same 28 x 25 picture.
    for (const wchar_t* name : {L"ROWS", L"rows", L"Rows"}) {
        auto image = Load(name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(image->GetWidth(), 28u);
        EXPECT_EQ(image->GetHeight(), 25u);
    }
}

TEST(drawing_LoadImageResource, MissingNameGivesNoneAndNoneDrawsNothing) {
    auto image = Load(L"no_such_picture");
    EXPECT_FALSE(image);
    Canvas canvas(40, 40);
    canvas.Fill(kSentinel);
    // From here on image.get() is null: each drawing function has to accept that and leave the
    // target alone.
    DrawImage(canvas.dc(), image.get(), 0, 0);
    DrawImageStretched(canvas.dc(), image.get(), 0, 0, 30, 30);
    DrawImageStretchedX(canvas.dc(), image.get(), 0, 0, 30);
    DrawImageStretchedY(canvas.dc(), image.get(), 0, 0, 30);
    DrawImageFaded(canvas.dc(), image.get(), 0, 0, 100);
    DrawImageStretchedXFaded(canvas.dc(), image.get(), 0, 0, 30, 100);
    // The box is left, top, right, bottom with the last two exclusive, so 0, 0, 40, 40 covers the
    // whole canvas.
    EXPECT_EQ(canvas.CountDifferent(0, 0, 40, 40, kSentinel), 0);
}

TEST(drawing_LoadImageResource, UndecodableResourceIsAnEmptyImageThatDrawsNothing) {
    auto image = Load(L"broken");
    // Unlike a missing name, a resource that exists but does not decode gives an object, only with
    // size 0 x 0. Callers can't rely on a null check alone.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 0u);
    EXPECT_EQ(image->GetHeight(), 0u);
    Canvas canvas(20, 20);
    canvas.Fill(kSentinel);
    DrawImage(canvas.dc(), image.get(), 0, 0);
    DrawImageStretchedX(canvas.dc(), image.get(), 0, 0, 20);
    EXPECT_EQ(canvas.CountDifferent(0, 0, 20, 20, kSentinel), 0);
}

// Loading and drawing pictures never loads the system's picture codec (Wine's GDI+ decodes
// through windowscodecs.dll, which holds its own copy of every picture it decodes).
TEST(drawing_LoadImageResource, PicturesNeedNoCodec) {
    // Loaded modules belong to the whole process, so anything that loads the codec earlier in the
    // run fails this line. Without it the last check could not blame the pictures.
    ASSERT_EQ(::GetModuleHandleW(L"windowscodecs.dll"), nullptr) << "loaded before any picture";
    Canvas canvas(40, 40);
    for (const wchar_t* name : {L"rows", L"mid", L"edge", L"solid", L"half", L"broken"}) {
        auto image = Load(name);
        ASSERT_TRUE(image);
        DrawImage(canvas.dc(), image.get(), 0, 0);
        DrawImageStretched(canvas.dc(), image.get(), 0, 0, 30, 30);
        DrawImageFaded(canvas.dc(), image.get(), 0, 0, 50);
    }
    EXPECT_EQ(::GetModuleHandleW(L"windowscodecs.dll"), nullptr);
}

// For a window away from 96 DPI the preload decodes no base picture: a picture loaded then has
// its size at once and its pixels only when something reads them, and draws as one decoded
// when loaded.
TEST(drawing_LoadImageResource, AwayFrom96DpiPicturesDecodeOnFirstRead) {
    HMODULE module = ::GetModuleHandleW(nullptr);
    StartImagePreload(module, 192);
    // Loaded between start and stop, so the decoding is put off. `loaded`, fetched after
    // StopImagePreload, is decoded at once and serves as the reference.
    auto onUse = Load(L"rows");
    auto broken = Load(L"broken");
    StopImagePreload();
    auto loaded = Load(L"rows");
    ASSERT_TRUE(onUse && loaded && broken);
    EXPECT_EQ(onUse->GetWidth(), 28u);
    EXPECT_EQ(onUse->GetHeight(), 25u);
    // Has to stay ahead of the draws below, which read the pixels. It also shows that asking for
    // the width and height did not decode anything.
    EXPECT_FALSE(PictureDecoded(onUse.get()));
    EXPECT_TRUE(PictureDecoded(loaded.get()));
    EXPECT_EQ(broken->GetWidth(), 0u) << "no PNG header: decoded, empty, as before";
    using Operation = void (*)(HDC, const Gdiplus::Bitmap*);
    // The lambdas capture nothing, so they convert to plain function pointers, and both pictures
    // go through exactly the same calls.
    const Operation operations[] = {
        [](HDC dc, const Gdiplus::Bitmap* image) { DrawImage(dc, image, 1, 2); },
        [](HDC dc, const Gdiplus::Bitmap* image) { DrawImageStretched(dc, image, 0, 0, 37, 31); },
        [](HDC dc, const Gdiplus::Bitmap* image) { DrawImageFaded(dc, image, 3, 0, 60); },
    };
    for (const Operation draw : operations) {
        Canvas a(40, 40), b(40, 40);
        a.Fill(kSentinel);
        b.Fill(kSentinel);
        draw(a.dc(), onUse.get());
        draw(b.dc(), loaded.get());
        ::GdiFlush();
        // GDI may batch its work, so the flush has to come before the bitmap memory is read
        // directly. 1600 is 40 x 40 pixels, the whole canvas, so stray drawing outside the picture
        // would show too.
        EXPECT_EQ(std::vector<std::uint32_t>(a.bits(), a.bits() + 1600), std::vector<std::uint32_t>(b.bits(), b.bits() + 1600));
    }
    EXPECT_TRUE(PictureDecoded(onUse.get()));
}

// Once the pages have prepared their draws the pictures give their pixels back; a prepared
// draw needs none, a new way of drawing decodes the picture again (and gives the pixels back
// once it is prepared), and both draw as before.
TEST(drawing_LoadImageResource, ReleasedPicturesDecodeAgainWhenRead) {
    auto picture = Load(L"rows");
    auto fresh = Load(L"rows");
    ASSERT_TRUE(picture && fresh);
    EXPECT_TRUE(PictureDecoded(picture.get()));
    // Each call starts from a new sentinel-filled canvas, so two results are equal only if the
    // draws themselves are.
    auto pixelsOf = [](const std::function<void(HDC)>& draw) {
        Canvas canvas(40, 40);
        canvas.Fill(kSentinel);
        draw(canvas.dc());
        ::GdiFlush();
        return std::vector<std::uint32_t>(canvas.bits(), canvas.bits() + 1600);
    };
    // Must run before the release: it prepares the natural-size draw that is repeated below
    // without any pixels.
    const auto natural = pixelsOf([&](HDC dc) { DrawImage(dc, picture.get(), 1, 2); });
    // Acts on all pictures the test holds, not on one: `fresh`, which was never drawn, loses its
    // pixels as well.
    ReleasePictureSources();
    EXPECT_FALSE(PictureDecoded(picture.get()));
    EXPECT_FALSE(PictureDecoded(fresh.get()));
    EXPECT_EQ(pixelsOf([&](HDC dc) { DrawImage(dc, picture.get(), 1, 2); }), natural);
    EXPECT_FALSE(PictureDecoded(picture.get())) << "a prepared draw reads no pixels";
    // Stretching to 37 x 31 was not prepared before the release, so it has to decode the picture
    // again, and then drops the pixels once more.
    const auto stretched = pixelsOf([&](HDC dc) { DrawImageStretched(dc, picture.get(), 0, 0, 37, 31); });
    EXPECT_FALSE(PictureDecoded(picture.get())) << "a way prepared after the release gives them back too";
    // Asking for the source counts as a read, so the picture is decoded afterwards, and nothing
    // here releases it again.
    ASSERT_NE(PictureSource(picture.get()), nullptr);
    EXPECT_TRUE(PictureDecoded(picture.get())) << "read again";
    // The expected pixels come from the drawing function in `definition`, on a newly loaded
    // picture. The temporary from Load lives until the whole call has ended, so the raw pointer
    // stays valid.
    EXPECT_EQ(stretched, pixelsOf([&](HDC dc) { definition::DrawImageStretched(dc, Load(L"rows").get(), 0, 0, 37, 31); }));
}

// Row y of "rows" is red 8y, column x green 100 + x.
Rgb RowsPixel(int x, int y) { return Rgb{8 * y, 100 + x, 50}; }

TEST(drawing_DrawImage, NaturalSizeClipsRowsAboveTheTarget) {
    auto image = Load(L"rows");
    ASSERT_TRUE(image);
    Canvas canvas(40, 30);
    canvas.Fill(kSentinel);
    // At y = -8 the 25-row picture keeps its rows 8 to 24, on canvas rows 0 to 16. Canvas (13, 0)
    // must therefore show row 8, column 13: red 64, green 113.
    DrawImage(canvas.dc(), image.get(), 0, -8);
    for (int y = 0; y <= 16; ++y) {
        // The first, a middle and the last of the 28 columns.
        for (int x : {0, 13, 27}) EXPECT_RGB_NEAR(canvas.At(x, y), RowsPixel(x, y + 8)) << x << "," << y;
    }
    EXPECT_EQ(canvas.CountDifferent(0, 17, 40, 30, kSentinel), 0);
    EXPECT_EQ(canvas.CountDifferent(28, 0, 40, 17, kSentinel), 0);
}

TEST(drawing_DrawImage, StretchedXRepeatsTheFirstColumn) {
    auto image = Load(L"mid");
    ASSERT_TRUE(image);
    Canvas canvas(100, 30);
    canvas.Fill(kSentinel);
    // Covers x 3 to 92 and y 2 to 26: the width is the one asked for, the height stays the
    // picture's 25.
    DrawImageStretchedX(canvas.dc(), image.get(), 3, 2, 90);

    for (int y = 2; y < 27; ++y) {
        for (int x = 3; x < 93; ++x) {
            // Stops at the first wrong pixel; a broken stretch would otherwise report up to 90 x
            // 25 = 2250 failures.
            if (!Near(canvas.At(x, y), Rgb{200, 30, 30})) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << canvas.At(x, y);
                return;
            }
        }
    }
    EXPECT_EQ(canvas.CountDifferent(0, 0, 3, 30, kSentinel), 0);
    EXPECT_EQ(canvas.CountDifferent(93, 0, 100, 30, kSentinel), 0);
    EXPECT_EQ(canvas.CountDifferent(0, 27, 100, 30, kSentinel), 0);
}

TEST(drawing_DrawImage, StretchedYRepeatsTheFirstRow) {
    auto image = Load(L"edge");
    ASSERT_TRUE(image);
    Canvas canvas(30, 110);
    canvas.Fill(kSentinel);
    // Here the height is the one asked for, rows 4 to 103, and the width stays 28, so x = 1 and x
    // = 28 are the outer columns.
    DrawImageStretchedY(canvas.dc(), image.get(), 1, 4, 100);
    for (int y = 4; y < 104; ++y) {
        for (int x : {1, 15, 28}) {
            if (!Near(canvas.At(x, y), Rgb{30, 160, 30})) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << canvas.At(x, y);
                return;
            }
        }
    }
    EXPECT_EQ(canvas.CountDifferent(0, 0, 30, 4, kSentinel), 0);
    EXPECT_EQ(canvas.CountDifferent(0, 104, 30, 110, kSentinel), 0);
}

TEST(drawing_DrawImage, StretchedBothWaysDropsTheLastColumnOnly) {
    auto image = Load(L"mid");
    ASSERT_TRUE(image);
    Canvas canvas(60, 60);
    canvas.Fill(kSentinel);
    DrawImageStretched(canvas.dc(), image.get(), 0, 0, 50, 50);
    // The rightmost target column must still show the main colour, so the picture's last column
    // may not be blended in there.
    EXPECT_RGB_NEAR(canvas.At(49, 25), (Rgb{200, 30, 30}));
    EXPECT_RGB_NEAR(canvas.At(0, 49), (Rgb{200, 30, 30}));
    EXPECT_EQ(canvas.CountDifferent(50, 0, 60, 60, kSentinel), 0);
}

// The expected colour is white mixed with the picture by alpha times opacity. For "half" at 50 %
// the alpha is 128 / 255 * 0.5, about 0.25, so red is 255 - 0.25 * (255 - 32), about 199.
struct FadeCase {
    const wchar_t* image;
    int opacity;
    Rgb expected;  // over white
};
std::ostream& operator<<(std::ostream& out, const FadeCase& c) { return out << c.opacity << "%"; }

class drawing_Fade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(drawing_Fade, AlphaScaledByOpacity) {
    const FadeCase& c = GetParam();
    auto image = Load(c.image);
    ASSERT_TRUE(image);
    Canvas canvas(20, 20);
    canvas.Fill(kWhite);
    DrawImageFaded(canvas.dc(), image.get(), 2, 3, c.opacity);
    EXPECT_RGB_NEAR(canvas.At(2, 3), c.expected);
    EXPECT_RGB_NEAR(canvas.At(7, 7), c.expected);
    // Drawn at (2, 3), the picture ends at x = 7 and y = 7, so it is 6 x 5 and nothing from 8 on
    // may change.
    EXPECT_EQ(canvas.CountDifferent(8, 0, 20, 20, kWhite), 0);
    EXPECT_EQ(canvas.CountDifferent(0, 8, 20, 20, kWhite), 0);

    // The stretched fade blends alike.
    canvas.Fill(kWhite);
    // The canvas was made white again first, because a fade mixes with what is already there and
    // would otherwise add to the earlier one.
    DrawImageStretchedXFaded(canvas.dc(), image.get(), 0, 0, 15, c.opacity);
    EXPECT_RGB_NEAR(canvas.At(14, 4), c.expected);
    EXPECT_EQ(canvas.CountDifferent(15, 0, 20, 20, kWhite), 0);
}

// "solid" is opaque (32, 64, 192); "half" the same at alpha 128.
INSTANTIATE_TEST_SUITE_P(
    Opacities, drawing_Fade,
    ::testing::Values(FadeCase{L"solid", 100, {32, 64, 192}}, FadeCase{L"solid", 50, {143, 159, 223}},
                      FadeCase{L"solid", 0, {255, 255, 255}}, FadeCase{L"half", 100, {143, 159, 223}},
                      FadeCase{L"half", 50, {199, 207, 239}}));

TEST(drawing_DrawImage, FadedAtFullOpacityEqualsNaturalDraw) {
    auto image = Load(L"rows");
    ASSERT_TRUE(image);
    Canvas plain(30, 30), faded(30, 30);
    plain.Fill(kSentinel);
    faded.Fill(kSentinel);
    DrawImage(plain.dc(), image.get(), 1, 1);
    DrawImageFaded(faded.dc(), image.get(), 1, 1, 100);
    // Goes over the whole canvas, so the untouched border must agree as well as the picture.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_PRED2([](Rgb a, Rgb b) { return Near(a, b); }, faded.At(x, y), plain.At(x, y));
}

TEST(drawing_FillVeil, BlendsE8At80Percent) {
    Canvas canvas(30, 30);
    canvas.Fill(Rgb{0xE8, 0xE8, 0xE8});
    FillVeil(canvas.dc(), 0, 0, 30, 15);
    // A veil of grey E8 over the same grey can't change it, at whatever opacity.
    EXPECT_RGB_NEAR(canvas.At(10, 10), (Rgb{0xE8, 0xE8, 0xE8}));

    canvas.Fill(Rgb{0, 0, 0});
    FillVeil(canvas.dc(), 5, 5, 10, 10);
    // 0xE8 is 232, and 80 % of it over black is 185.6, so 186. The box from (5, 5), 10 x 10, ends
    // at 14, which makes (4, 5) and (15, 14) the nearest pixels outside.
    EXPECT_RGB_NEAR(canvas.At(5, 5), (Rgb{186, 186, 186}));
    EXPECT_RGB_NEAR(canvas.At(14, 14), (Rgb{186, 186, 186}));
    EXPECT_RGB_NEAR(canvas.At(4, 5), (Rgb{0, 0, 0}));
    EXPECT_RGB_NEAR(canvas.At(15, 14), (Rgb{0, 0, 0}));
}

}  // namespace
