// Every picture at each set's own scale: drawn from that set (not the 96-DPI picture), at the
// place its set was drawn for it is exactly the set's picture, and it touches nothing else.
// Between two sets the next larger one is taken, reduced to the draw's scaled size.
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/scaled_pictures.hpp"
#include "image_catalog.hpp"

#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/reference_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One manifest row: the picture's size in the set's own pixels, then its place at 96 DPI. The
// first test scales the 96-DPI place and requires the result to be width by height exactly.
struct SetRow {
    std::string name;
    int width, height, width96, height96, x96, y96;
};

// A set's manifest.tsv: one row a picture.
std::vector<SetRow> ReadManifest(int set) {
    std::vector<SetRow> rows;
    // A file that cannot be opened gives no rows, not an error; the caller sees it when it
    // compares the row count with kImageCount.
    std::ifstream file(std::string(QX_RES_DIR) + "/images_" + std::to_string(set) + "/manifest.tsv");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        SetRow row{};
        fields >> row.name >> row.width >> row.height >> row.width96 >> row.height96 >> row.x96 >> row.y96;
        // Extraction fails if a field is missing or is not a number, and such a row is dropped. It
        // then shows up as a wrong row count and not as a picture with zero sizes.
        if (fields) rows.push_back(row);
    }
    return rows;
}

// Widens character by character without decoding, so it holds for ASCII names and paths only.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Stored as 0x00RRGGBB with a zero top byte, because drawn pixels are compared with it as whole
// values.
constexpr std::uint32_t kGround = 0x00406080;

// The set's own PNG over the ground, as a blend puts it there.
std::uint32_t Over(std::uint32_t argb) {
    // Straight-alpha source over ground, where the 127 rounds to the nearest value. For a red of
    // 255 at alpha 128 over the ground's 64 it gives (255 * 128 + 64 * 127 + 127) / 255 = 160.
    // Alpha 0 returns the ground and alpha 255 the source, and the top byte stays 0 as in kGround.
    const std::uint32_t a = argb >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = argb >> shift & 0xFF, g = kGround >> shift & 0xFF;
        out |= ((s * a + g * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The largest difference of the three colour channels, not their sum, so a limit of 1 means that
// no channel is off by more than 1. The top byte is ignored.
int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
        d = c > d ? c : d;
    }
    return d;
}

using PictureSetsTest = testsupport::GdiplusSuite;

TEST_F(PictureSetsTest, EachPictureAtEachSetsScaleIsThatSetsPicture) {
    // The pictures under test are loaded through the running test program's own module, while the
    // expected ones are read from PNG files under QX_RES_DIR.
    const HMODULE module = ::GetModuleHandleW(nullptr);
    for (int set : {125, 150, 175, 200}) {
        // With a base of 96 this gives 120, 144, 168 and 192, all without a remainder, so each set
        // is tested at precisely its own scale.
        const int dpiValue = set * dpi::kBaseDpi / 100;
        const dpi::Scale scale(dpiValue);
        const std::vector<SetRow> rows = ReadManifest(set);
        // Must stop the test: the loop below runs over the rows, so an empty or short manifest
        // would otherwise pass with pictures left out.
        ASSERT_EQ(rows.size(), kImageCount) << "every picture has a row in the " << set << "% manifest";
        for (const SetRow& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << " at " << set << "%");
            const auto picture = LoadPicture(module, Wide(row.name).c_str());
            ASSERT_TRUE(picture);
            // Asked separately because a matching size alone would not tell the set's picture from
            // an enlarged 96-DPI one.
            EXPECT_EQ(picture_sets::SetUsed(picture.get(), dpiValue), set);
            // The pixel comparison further down is one to one, so the scaled place has to have the
            // set picture's size before anything is drawn.
            const dpi::PixelRect place = scale.Rect(row.x96, row.y96, row.width96, row.height96);
            ASSERT_EQ(place.width, row.width) << "the set was drawn for this place";
            ASSERT_EQ(place.height, row.height);
            // A surface one pixel larger than the picture's place on every side.
            const int left = place.x - 1, top = place.y - 1;
            const testsupport::Picture drawn = testsupport::PaintPicture(place.width + 2, place.height + 2, [&](HDC dc) {
                const COLORREF ground = RGB(kGround >> 16 & 0xFF, kGround >> 8 & 0xFF, kGround & 0xFF);
                win32::GdiBrush brush(::CreateSolidBrush(ground));
                // The ground is filled before the viewport origin moves, so this rectangle is in
                // surface coordinates and covers the border as well.
                RECT all{0, 0, place.width + 2, place.height + 2};
                ::FillRect(dc, &all, brush.get());
                ::SetViewportOrgEx(dc, -left, -top, nullptr);
                // DrawImage is given 96-DPI coordinates while this object is in scope. A place
                // starting at x = 30 has left = 29, so after the viewport shift the picture begins
                // at surface column 1.
                const dpi::TargetScale scaled(dc, scale);
                DrawImage(dc, picture.get(), row.x96, row.y96);
            });
            testsupport::Picture expected;
            ASSERT_TRUE(testsupport::LoadPng(Wide(std::string(QX_RES_DIR) + "/images_" + std::to_string(set) + "/" +
                                                  row.name + ".png"),
                                             expected));
            int worst = 0, outside = 0;
            for (int y = 0; y < drawn.height; ++y) {
                for (int x = 0; x < drawn.width; ++x) {
                    // The picture covers columns 1 to place.width and rows 1 to place.height; what
                    // is left is the one-pixel border, which must still be ground.
                    const bool in = x >= 1 && y >= 1 && x <= place.width && y <= place.height;
                    if (!in) {
                        outside += drawn.At(x, y) != kGround;
                        continue;
                    }
                    const std::uint32_t want =
                        Over(expected.pixels[static_cast<std::size_t>((y - 1) * expected.width + (x - 1))]);
                    const int d = Distance(drawn.At(x, y), want);
                    worst = d > worst ? d : worst;
                }
            }
            // One step per channel leaves room for a blend that rounds differently from Over.
            EXPECT_LE(worst, 1) << "the set's picture, pixel for pixel";
            EXPECT_EQ(outside, 0) << "nothing drawn beside the picture's place";
        }
    }
}

// A set's pictures serve to prepare their draws: once drawn, no more than one of them stays
// decoded, and a draw prepared before draws the same again.
TEST_F(PictureSetsTest, DrawnSetPicturesAreNotKeptDecoded) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const dpi::Scale scale(192);
    std::size_t largest = 0;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> pictures;
    // Captures by reference, so it sees the pictures loaded after this point. They are all drawn
    // over each other at (0, 0), which is enough because only the two paints are compared with
    // each other.
    auto paintAll = [&] {
        return testsupport::PaintPicture(1200, 1120, [&](HDC dc) {
            const dpi::TargetScale scaled(dc, scale);
            for (const auto& picture : pictures) DrawImage(dc, picture.get(), 0, 0);
        });
    };
    for (const ImageEntry& entry : kImageCatalog) {
        // The bitmaps stay alive through both paints, so the second paint draws the same objects
        // again and not freshly loaded ones.
        pictures.push_back(LoadPicture(module, entry.name));
        ASSERT_TRUE(pictures.back());
        // 192 DPI draws from the 200 % set: each picture about twice its size on each axis.
        largest = std::max(largest, static_cast<std::size_t>(2 * entry.width + 2) * static_cast<std::size_t>(2 * entry.height + 2));
    }
    const testsupport::Picture first = paintAll();
    // The bound is a number of pixels, with 2 spare on each axis for rounding: a 150 x 30 picture
    // would allow 302 * 62 = 18724.
    EXPECT_LE(picture_sets::KeptSetPixels(), largest) << "one set picture at most";
    // Without this the upper bound would also hold if no set picture had been decoded at all.
    EXPECT_GT(picture_sets::KeptSetPixels(), 0u);
    const testsupport::Picture again = paintAll();
    EXPECT_TRUE(first.pixels == again.pixels);
}

TEST_F(PictureSetsTest, BetweenSetsTheNextLargerIsReducedAndAbove200ItIsEnlarged) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    struct Case {
        int dpi, set;
    };
    // The scales are 137.5 %, about 104 %, 187.5 % and 250 %. The first three take the next set
    // above them; the last lies beyond the largest set and so stays with 200.
    for (const Case c : {Case{132, 150}, Case{100, 125}, Case{180, 200}, Case{240, 200}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI");
        const dpi::Scale scale(c.dpi);
        for (const ImageEntry& entry : kImageCatalog) {
            const auto picture = LoadPicture(module, entry.name);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture_sets::SetUsed(picture.get(), c.dpi), c.set);
        }
        // The logo at (0, 0): within its scaled size, its mark drawn.
        const auto logo = LoadPicture(module, L"logo");
        // The surface is one pixel wider and taller than this place, so column place.width and row
        // place.height are the first ones outside it. At 240 DPI the place is 375 x 75.
        const dpi::PixelRect place = scale.Rect(0, 0, 150, 30);
        const testsupport::Picture drawn = testsupport::PaintPicture(place.width + 1, place.height + 1, [&](HDC dc) {
            // The same colour as kGround, which the checks below compare against.
            win32::GdiBrush brush(::CreateSolidBrush(RGB(0x40, 0x60, 0x80)));
            RECT all{0, 0, place.width + 1, place.height + 1};
            ::FillRect(dc, &all, brush.get());
            const dpi::TargetScale scaled(dc, scale);
            DrawImage(dc, logo.get(), 0, 0);
        });
        int changedRight = 0, changedBelow = 0;
        for (int y = 0; y <= place.height; ++y) changedRight += drawn.At(place.width, y) != kGround;
        for (int x = 0; x <= place.width; ++x) changedBelow += drawn.At(x, place.height) != kGround;
        EXPECT_EQ(changedRight + changedBelow, 0) << "nothing beyond the scaled size";
        // An empty drawing would pass the check for stray pixels, so one point inside the logo,
        // (15, 15) at 96 DPI, has to differ from the ground.
        EXPECT_NE(drawn.At(scale.Edge(15), scale.Edge(15)), kGround) << "the logo's mark is drawn";
    }
}

}  // namespace
