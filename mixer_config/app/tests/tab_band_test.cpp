// TabBand with the program's pictures and strings: the band follows the slot shown, is drawn
// once per slot, width and kind of target, and its copy paints what drawing it does.
#include "mixer_config/app/tab_band.hpp"

#include "tests/support/frame_access.hpp"
#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/reference_image.hpp"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using testsupport::Picture;
using testsupport::PaintPicture;

// kBandBottom is counted as the band's last row, so the height is one more.
constexpr int kBandHeight = layout::kBandBottom + 1;

class TabBandTest : public testsupport::GdiplusSuite {
protected:
    void SetUp() override {
        // The null module name gives the handle of the running executable, so the pictures are
        // looked up in the test program itself.
        band.LoadImages(::GetModuleHandleW(nullptr));
        band.LoadCaptions();
    }
    // Each call paints into a picture of its own, while the band keeps its bitmaps from one call
    // to the next.
    Picture Paint(int slot, int width = layout::kClientWidth) {
        return PaintPicture(width, kBandHeight, [&](HDC dc) { band.Paint(dc, dc, width, slot); });
    }
    TabBand band;
};

}  // namespace

TEST_F(TabBandTest, PicturesAndCaptions) {
    // The cast makes a failure show the pointer's address instead of the name.
    for (const wchar_t* name : {L"logo", L"caution", L"tab_C_on", L"tab_R-end_off"})
        EXPECT_NE(band.Image(name), nullptr) << static_cast<const void*>(name);
    EXPECT_EQ(band.Image(L"no such picture"), nullptr);
    for (int slot = 0; slot < layout::kSlotCount; ++slot) EXPECT_GT(std::wcslen(band.Caption(slot)), 0u) << slot;
}

TEST_F(TabBandTest, EachSlotHasItsOwnBandKeptUntilTheWidthChanges) {
    Picture first[layout::kSlotCount];
    for (int slot = 0; slot < layout::kSlotCount; ++slot) first[slot] = Paint(slot);
    for (int slot = 0; slot < layout::kSlotCount; ++slot) {
        // Stopping below slot compares each pair of slots once.
        for (int other = 0; other < slot; ++other)
            EXPECT_NE(first[slot].pixels, first[other].pixels) << "the strip follows the slot: " << slot << " " << other;
        EXPECT_EQ(first[slot].At(1, 1), 0u) << "black";
    }

    auto& bands = FrameAccess::Bands(band);
    const HBITMAP kept = bands[1].bitmap.get();
    // Without this stop, two null handles would pass the comparison after the next paint.
    ASSERT_NE(kept, nullptr);
    const Picture again = Paint(1);
    EXPECT_EQ(bands[1].bitmap.get(), kept) << "drawn once, copied after";
    EXPECT_EQ(again.pixels, first[1].pixels) << "the copy paints what the drawing did";

    const Picture wider = Paint(1, layout::kClientWidth + 40);
    // The handle is not compared with the old one, since GDI may give a new bitmap the value of a
    // deleted one; the recorded width shows the remake.
    EXPECT_NE(bands[1].bitmap.get(), nullptr);
    EXPECT_EQ(bands[1].width, layout::kClientWidth + 40) << "made again for the new width";
    // A sparse grid over the old width is enough to show that the extra 40 pixels shift nothing,
    // and the first mismatch ends the test.
    for (int y = 0; y < kBandHeight; y += 7)
        for (int x = 0; x < layout::kClientWidth; x += 5)
            ASSERT_EQ(wider.At(x, y), first[1].At(x, y)) << x << "," << y;
    EXPECT_EQ(wider.At(layout::kClientWidth + 39, 1), 0u) << "black to the right edge";
}
