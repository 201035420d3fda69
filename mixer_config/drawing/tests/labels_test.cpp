// Label bitmaps under wine: geometry, text origin, the shared alignment cell, wrapped labels
// and the fonts they choose, drawing scaled 4:1, framed and faded, and the smooth text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/canvas.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/labels.hpp"

namespace {

constexpr COLORREF kInk = RGB(0, 0, 1);
constexpr COLORREF kPaper = RGB(0xE8, 0xE8, 0xE8);

// For a slot that did not keep its bitmap the handle is null, GetObjectW fills nothing in and the
// size stays 0 x 0. The helpers below therefore need a slot from KeptSlot.
SIZE BitmapSize(const LabelSlot& slot) {
    BITMAP info = {};
    ::GetObjectW(slot.bitmap(), sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

// The slot's bitmap as RGB rows.
std::vector<Rgb> Pixels(const LabelSlot& slot) {
    const SIZE size = BitmapSize(slot);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height asks for the rows from the top down, so pixel (x, y) is at index y * width
    // + x.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so one uint32 for each pixel is exactly the buffer
    // GetDIBits fills.
    info.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> raw(static_cast<std::size_t>(size.cx * size.cy));
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    ::GetDIBits(dc.get(), slot.bitmap(), 0, size.cy, raw.data(), &info, DIB_RGB_COLORS);
    std::vector<Rgb> out;
    // Each value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x208040 becomes
    // {32, 128, 64}.
    for (auto v : raw) out.push_back(Rgb{int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
    return out;
}

struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when none
};
// Where pixels differ from the background.
Ink InkBox(const LabelSlot& slot, Rgb background) {
    const SIZE size = BitmapSize(slot);
    const auto pixels = Pixels(slot);
    Ink ink;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            // Tolerance 0: even the faintest smoothed edge pixel counts as ink.
            if (Near(pixels[static_cast<std::size_t>(y * size.cx + x)], background, 0)) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            // Rows are visited from the top down, so the first inked row is the top and the last
            // one seen is the bottom. Left and right have to be compared in each row.
            if (ink.top < 0) ink.top = y;
            if (x > ink.right) ink.right = x;
            ink.bottom = y;
        }
    }
    return ink;
}

// A slot that keeps its 4x bitmap, for the tests that look at it.
LabelSlot KeptSlot() {
    LabelSlot slot;
    // Has to be set before rendering: otherwise the slot keeps only its prepared draws and
    // bitmap() is null.
    slot.KeepSource();
    return slot;
}

// The same colour as kPaper in the form the pixel helpers compare. The two must change together,
// or InkBox would take the whole background for ink.
const Rgb kPaperRgb{0xE8, 0xE8, 0xE8};
const Rgb kSentinel{1, 2, 3};

class drawing_Labels : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so the fonts live as long as the test body that
    // passes their raw handles.
    LabelFonts fonts = CreateLabelFonts(L"Arial", false);
};

TEST_F(drawing_Labels, BitmapIsFourTimesPlusMargins) {
    LabelSlot slot = KeptSlot();
    RenderLabel(nullptr, slot, 0, 0, 200, 14, L"Connected", kInk, kPaper, fonts.labelFont.get(), nullptr);
    ASSERT_FALSE(slot.empty());
    const SIZE size = BitmapSize(slot);
    // Four times the size plus a margin of 8 on each side: 200 * 4 + 16 = 816 and 14 * 4 + 16 =
    // 72. The slot's own width() and height() stay in final pixels.
    EXPECT_EQ(size.cx, 816);
    EXPECT_EQ(size.cy, 72);
    EXPECT_EQ(slot.width(), 200);
    EXPECT_EQ(slot.height(), 14);

    // Rendering again replaces the bitmap.
    const HBITMAP first = slot.bitmap();
    RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connected", kInk, kPaper, fonts.labelFont.get(), nullptr);
    EXPECT_EQ(BitmapSize(slot).cx, 82 * 4 + 16);
    // GetObjectType gives 0 for a handle that is no longer a GDI object, so this shows that the
    // slot deleted its former bitmap when it was rendered again.
    EXPECT_EQ(::GetObjectType(first), 0u) << "old bitmap not deleted";
}

TEST_F(drawing_Labels, TextOriginIsFourTimesOffsetPlusTen) {
    LabelSlot slot = KeptSlot();
    // The offsets are in final pixels: 6 * 4 + 10 = 34 and 2 * 4 + 10 = 18, the position used for
    // the reference text.
    RenderLabel(nullptr, slot, 6, 2, 200, 14, L"Hg", kInk, kPaper, fonts.labelFont.get(), nullptr);
    ASSERT_FALSE(slot.empty());

    // The same text put at (34, 18) by hand must give the same bitmap.
    Canvas reference(816, 72);
    reference.Fill(kPaperRgb);
    {
        win32::SelectGuard font(reference.dc(), fonts.labelFont.get());
        ::SetBkMode(reference.dc(), TRANSPARENT);
        ::SetTextColor(reference.dc(), kInk);
        ::TextOutW(reference.dc(), 34, 18, L"Hg", 2);
    }
    const auto pixels = Pixels(slot);
    // Counting the differences gives one failure with a total, not one for each of 816 x 72
    // pixels.
    int different = 0;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 816; ++x) different += !Near(pixels[static_cast<std::size_t>(y * 816 + x)], reference.At(x, y), 0);
    EXPECT_EQ(different, 0);
    EXPECT_GT(InkBox(slot, kPaperRgb).left, 33);
}

TEST_F(drawing_Labels, AlignmentCellSharedByAColumn) {
    LabelSlot wide = KeptSlot(), narrow = KeptSlot();
    // Zero means not measured yet. The first label stores its text width here and later ones align
    // to it, so the order of the calls decides the column's width.
    int cell = 0;
    RenderLabel(nullptr, wide, 0, 0, 60, 14, L"1920", kInk, kPaper, fonts.labelFont.get(), &cell);
    SIZE extent = {};
    {
        // Measures the same text independently. The font is the enlarged one, so the cell is in
        // enlarged pixels, not final ones.
        win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
        win32::SelectGuard font(dc.get(), fonts.labelFont.get());
        ::GetTextExtentPoint32W(dc.get(), L"1920", 4, &extent);
    }
    EXPECT_EQ(cell, extent.cx);
    RenderLabel(nullptr, narrow, 0, 0, 60, 14, L"64", kInk, kPaper, fonts.labelFont.get(), &cell);
    EXPECT_EQ(cell, extent.cx) << "the cell is measured once";

    const Ink a = InkBox(wide, kPaperRgb), b = InkBox(narrow, kPaperRgb);
    // Both end at the cell's edge (cell + 16), give or take the glyphs' side bearings.
    EXPECT_NEAR(a.right, cell + 16, 6);
    EXPECT_NEAR(b.right, cell + 16, 6);
    // Left-aligned, "64" would start near the origin at 10. Moved to the right in a cell four
    // digits wide it has to start well past a third of the cell.
    EXPECT_GT(b.left, 10 + extent.cx / 3) << "64 is not left-aligned";
}

TEST_F(drawing_Labels, NoFontDrawsInTheDefaultFontAndNoTextStillFillsTheBackground) {
    LabelSlot slot = KeptSlot();
    // Null text and a null font together: the slot must still get a bitmap, filled with the
    // background and free of ink.
    RenderLabel(nullptr, slot, 0, 0, 30, 10, nullptr, kInk, RGB(0x0A, 0x0A, 0x0A), nullptr, nullptr);
    ASSERT_FALSE(slot.empty());
    EXPECT_EQ(InkBox(slot, Rgb{0x0A, 0x0A, 0x0A}).left, -1);
    RenderLabel(nullptr, slot, 0, 0, 30, 10, L"Abc", kInk, kPaper, nullptr, nullptr);
    EXPECT_GE(InkBox(slot, kPaperRgb).left, 10);
}

TEST_F(drawing_Labels, DrawLabelCoversExactlyItsBox) {
    LabelSlot slot;
    // With no text the label is one flat colour, so each pixel of its box can be checked exactly.
    RenderLabel(nullptr, slot, 0, 0, 200, 14, L"", kInk, RGB(0x20, 0x80, 0x40), fonts.labelFont.get(), nullptr);
    Canvas canvas(300, 400);
    canvas.Fill(kSentinel);
    DrawLabel(canvas.dc(), slot, 86, 375, 200, 14);
    EXPECT_EQ(canvas.CountDifferent(86, 375, 286, 389, Rgb{0x20, 0x80, 0x40}), 0);
    // This strip and the next three surround the box, which ends at 86 + 200 = 286 and 375 + 14 =
    // 389, so together they cover the rest of the canvas.
    EXPECT_EQ(canvas.CountDifferent(0, 0, 300, 375, kSentinel), 0);
    EXPECT_EQ(canvas.CountDifferent(0, 389, 300, 400, kSentinel), 0);
    EXPECT_EQ(canvas.CountDifferent(0, 375, 86, 389, kSentinel), 0);
    EXPECT_EQ(canvas.CountDifferent(286, 375, 300, 389, kSentinel), 0);
}

TEST_F(drawing_Labels, DrawLabelShrinksTheTextFourToOne) {
    LabelSlot slot = KeptSlot();
    RenderLabel(nullptr, slot, 0, 0, 100, 14, L"MIXER", kInk, kPaper, fonts.labelFont.get(), nullptr);
    const Ink big = InkBox(slot, kPaperRgb);
    Canvas canvas(120, 20);
    canvas.Fill(kPaperRgb);
    DrawLabel(canvas.dc(), slot, 0, 0, 100, 14);
    int left = -1, right = -1, darkest = 255;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x) {
            const Rgb c = canvas.At(x, y);
            // Skips pixels within 8 of the paper, so that faint smoothing at the rim doesn't widen
            // the measured text.
            if (Near(c, kPaperRgb, 8)) continue;
            if (left < 0 || x < left) left = x;
            right = std::max(right, x);
            darkest = std::min(darkest, c.g);
        }
    // Takes off the margin of 8 and divides by 4 to get from the bitmap to the final label: ink
    // that starts at 48 there belongs at 10 here.
    EXPECT_NEAR(left, (big.left - 8) / 4, 1);
    EXPECT_NEAR(right, (big.right - 8) / 4, 1);
    EXPECT_LT(darkest, 60) << "stems of 12-pixel text are nearly black";
}

TEST_F(drawing_Labels, EmptySlotDrawsNothing) {
    LabelSlot slot;
    Canvas canvas(50, 50);
    canvas.Fill(kSentinel);
    DrawLabel(canvas.dc(), slot, 0, 0, 40, 40);
    DrawLabelFramed(canvas.dc(), slot, 5, 5, 40, 40, 95);
    EXPECT_EQ(canvas.CountDifferent(0, 0, 50, 50, kSentinel), 0);
}

TEST_F(drawing_Labels, FramedAtOpacityWithAFrameJustOutside) {
    LabelSlot slot;
    // Comes before RenderLabel, since that is when the draws are prepared. The fifth number is the
    // opacity and makes this a place for DrawLabelFramed at 95, not for a plain DrawLabel.
    slot.SetPlaces({{10, 10, 40, 20, 95}});
    RenderLabel(nullptr, slot, 0, 0, 40, 20, L"", kInk, RGB(0xF8, 0xF8, 0xF8), fonts.labelFont.get(), nullptr);
    Canvas canvas(60, 40);
    canvas.Fill(Rgb{0, 0, 0});
    // The frame lies outside the 40 x 20 box, one pixel wide: x 9 to 50 and y 9 to 30. The corners
    // belong to it, and 8 and 51 must stay black.
    DrawLabelFramed(canvas.dc(), slot, 10, 10, 40, 20, 95);
    // F8 at 95 % over black: 248 * 0.95 = 235.6
    EXPECT_RGB_NEAR(canvas.At(10, 10), (Rgb{236, 236, 236}));
    EXPECT_RGB_NEAR(canvas.At(49, 29), (Rgb{236, 236, 236}));
    // 606060 at alpha F2 over black: 96 * 242 / 255 = 91.1
    for (auto [x, y] : {std::pair{9, 9}, {50, 30}, {30, 9}, {30, 30}, {9, 20}, {50, 20}})
        EXPECT_RGB_NEAR(canvas.At(x, y), (Rgb{91, 91, 91})) << x << "," << y;
    EXPECT_RGB_NEAR(canvas.At(8, 20), (Rgb{0, 0, 0}));
    EXPECT_RGB_NEAR(canvas.At(51, 20), (Rgb{0, 0, 0}));
}

// A slot keeps what its places draw, not the 4x bitmap: its own box unless told its places;
// a size it was not prepared for draws nothing; a prepared size draws the same at any place.
TEST_F(drawing_Labels, KeepsOnlyTheDrawsOfItsPlaces) {
    LabelSlot own, placed;
    placed.SetPlaces({{20, 10, 60, 12}, {5, 5, 40, 10, 95}});
    RenderLabel(nullptr, own, 0, 0, 40, 10, L"Abc", kInk, kPaper, fonts.labelFont.get(), nullptr);
    RenderLabel(nullptr, placed, 0, 0, 40, 10, L"Abc", kInk, kPaper, fonts.labelFont.get(), nullptr);
    // Empty means never rendered, not without a bitmap: both slots have given up their enlarged
    // bitmap and can still draw.
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(own.bitmap(), nullptr);
    EXPECT_EQ(placed.bitmap(), nullptr);
    Canvas canvas(100, 40);
    // Refills the canvas before each draw, so the number returned is the pixels that this one draw
    // changed.
    auto drawn = [&](const std::function<void()>& draw) {
        canvas.Fill(kSentinel);
        draw();
        return canvas.CountDifferent(0, 0, 100, 40, kSentinel);
    };
    // 40 x 10 = 400 pixels. The slot was told no places, so only its own size is prepared, but it
    // may be drawn anywhere.
    EXPECT_EQ(drawn([&] { DrawLabel(canvas.dc(), own, 50, 20, 40, 10); }), 400);
    EXPECT_EQ(drawn([&] { DrawLabel(canvas.dc(), own, 20, 10, 60, 12); }), 0) << "another size, not prepared";
    EXPECT_EQ(drawn([&] { DrawLabelFramed(canvas.dc(), own, 5, 5, 40, 10, 95); }), 0) << "framed, not prepared";
    EXPECT_GE(drawn([&] { DrawLabel(canvas.dc(), placed, 20, 10, 60, 12); }), 720);
    EXPECT_GE(drawn([&] { DrawLabel(canvas.dc(), placed, 21, 10, 60, 12); }), 720) << "the same at another place";
    // The frame adds a pixel on each side, so 40 x 10 becomes 42 x 12.
    EXPECT_EQ(drawn([&] { DrawLabelFramed(canvas.dc(), placed, 50, 20, 40, 10, 95); }), 42 * 12);
    // Once places are set they replace the default: the size matches the framed place, but nothing
    // was prepared for drawing it plain.
    EXPECT_EQ(drawn([&] { DrawLabel(canvas.dc(), placed, 50, 20, 40, 10); }), 0) << "its own box plain: not a place";
}

// The label's own box is the exact mean of each 4 x 4 of its rendering (inside the margin),
// through the 4:1 reduction; another size through the general resampler.
TEST_F(drawing_Labels, OwnBoxIsTheFourByFourMeanOfTheRendering) {
    LabelSlot slot = KeptSlot();
    // The first place is the label's own 60 x 14, the second differs a little in both directions,
    // so one slot goes through both ways of shrinking.
    slot.SetPlaces({{0, 0, 60, 14}, {0, 0, 64, 13}});
    RenderLabel(nullptr, slot, 1, 0, 60, 14, L"z, t; l1i.", kInk, kPaper, fonts.labelFont.get(), nullptr);
    // An opacity of -1 asks about the plain draw. 61 x 14 was never a place, so nothing is
    // prepared for it.
    EXPECT_EQ(slot.PreparedPath(60, 14, -1), area::Path::FourToOne);
    EXPECT_EQ(slot.PreparedPath(64, 13, -1), area::Path::General);
    EXPECT_EQ(slot.PreparedPath(61, 14, -1), area::Path::Nothing);
    const auto big = Pixels(slot);
    Canvas canvas(60, 14);
    canvas.Fill(kSentinel);
    DrawLabel(canvas.dc(), slot, 0, 0, 60, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 60; ++x) {
            int sum[3] = {0, 0, 0};
            for (int v = 0; v < 4; ++v)
                for (int u = 0; u < 4; ++u) {
                    // The bitmap is 60 * 4 + 16 = 256 wide, and 8 skips the margin. Final pixel
                    // (0, 0) is the mean of x and y 8 to 11, and (59, 13) of x 244 to 247 and y 60
                    // to 63.
                    const Rgb p = big[static_cast<std::size_t>((8 + 4 * y + v) * 256 + 8 + 4 * x + u)];
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                }
            // Adding 8 before dividing by 16 rounds to the nearest value: a sum of 3704 is 231.5
            // and gives 232. The comparison is exact, so the drawing code must round in the same
            // way.
            const Rgb want{(sum[0] + 8) / 16, (sum[1] + 8) / 16, (sum[2] + 8) / 16};
            ASSERT_TRUE(Near(canvas.At(x, y), want, 0)) << x << "," << y;
        }
}

// With a western language the wrapped label draws in labelFont whatever the page passes.
TEST_F(drawing_Labels, WrappedLabelFontByLanguage) {
    // Larger than the label font's -48 and bold, so using the wrong font changes the pixels and
    // the height of the ink.
    win32::GdiFont other(::CreateFontW(-80, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
    const wchar_t* text = L"Buffer Size";
    LabelSlot inLabelFont = KeptSlot(), westernOther = KeptSlot(), easternOther = KeptSlot(), easternLabel = KeptSlot();
    // The font handed over first is the page's, the later one the label font, and the last
    // argument says whether the language is western. Here both fonts are the same, which gives the
    // reference.
    RenderWrappedLabel(nullptr, inLabelFont, 0, 0, 200, 30, text, kInk, kPaper, fonts.labelFont.get(), 0,
                       fonts.labelFont.get(), true);
    RenderWrappedLabel(nullptr, westernOther, 0, 0, 200, 30, text, kInk, kPaper, other.get(), 0,
                       fonts.labelFont.get(), true);
    RenderWrappedLabel(nullptr, easternOther, 0, 0, 200, 30, text, kInk, kPaper, other.get(), 0,
                       fonts.labelFont.get(), false);
    // The loop below indexes `b` by the size of `a`, so the two bitmaps have to match in size.
    EXPECT_EQ(Pixels(westernOther).size(), Pixels(inLabelFont).size());
    const auto a = Pixels(inLabelFont), b = Pixels(westernOther), c = Pixels(easternOther);
    int sameAsLabel = 0, sameAsEastern = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sameAsLabel += Near(a[i], b[i], 0);
        sameAsEastern += Near(a[i], c[i], 0);
    }
    EXPECT_EQ(sameAsLabel, static_cast<int>(a.size()));
    // With a non-western language the page's own font must be used, so some pixels have to differ
    // from the reference, and the ink checked next must be taller.
    EXPECT_LT(sameAsEastern, static_cast<int>(a.size()));
    EXPECT_GT(InkBox(easternOther, kPaperRgb).bottom - InkBox(easternOther, kPaperRgb).top,
              InkBox(inLabelFont, kPaperRgb).bottom - InkBox(inLabelFont, kPaperRgb).top);
}

// Rows are 56 enlarged pixels apart; a leading line feed leaves the first row empty; text
// beyond the label's bottom is clipped.
TEST_F(drawing_Labels, WrappedRowsAndRightMargin) {
    LabelSlot twoRows = KeptSlot(), blankFirst = KeptSlot(), margin = KeptSlot();
    // "Size" does not fit next to "Buffer" in 30 final pixels.
    RenderWrappedLabel(nullptr, twoRows, 0, 0, 40, 40, L"Buffer Size", kInk, kPaper, nullptr, 10,
                       fonts.labelFont.get(), true);
    // No page font is given here; with a western language the label font is used anyway.
    RenderWrappedLabel(nullptr, blankFirst, 0, 0, 200, 40, L"\nBuffer", kInk, kPaper, nullptr, 0,
                       fonts.labelFont.get(), true);
    const Ink rows = InkBox(twoRows, kPaperRgb), blank = InkBox(blankFirst, kPaperRgb);
    // Two rows start 56 apart, so their ink spans more than that by part of a letter's height. A
    // single row could not reach 76.
    EXPECT_GT(rows.bottom - rows.top, 56 + 20) << "two rows";
    // The margin of 10 leaves 30 of the 40 final pixels: 30 * 4 enlarged ones plus the 8 of the
    // bitmap's border, 128.
    EXPECT_LE(rows.right, 4 * 30 + 8) << "nothing right of the margin";
    // The first row's text starts at 10. The line feed moves "Buffer" down by one row, so no ink
    // may appear above 66.
    EXPECT_GE(blank.top, 10 + 56) << "first row empty";

    // The same arguments as for `twoRows`, but with the breaker named. Changing either call alone
    // would make the comparison below meaningless.
    int measuredExact = RenderWrappedLabelWith(LineBreaker::Exact, nullptr, margin, 0, 0, 40, 40, L"Buffer Size",
                                               kInk, kPaper, nullptr, 10, fonts.labelFont.get(), true);
    const auto exactPixels = Pixels(margin);
    EXPECT_GE(measuredExact, 8);
    EXPECT_EQ(exactPixels.size(), Pixels(twoRows).size());
    int same = 0;
    const auto fastPixels = Pixels(twoRows);
    for (std::size_t i = 0; i < exactPixels.size(); ++i) same += Near(exactPixels[i], fastPixels[i], 0);
    EXPECT_EQ(same, static_cast<int>(exactPixels.size())) << "both breakers draw the same label";
}

TEST_F(drawing_Labels, DrawSmoothTextCentredInItsSpan) {
    Canvas canvas(200, 30);
    canvas.Fill(Rgb{255, 255, 255});
    // The arguments after the text are the grey level, left, top and width of the span. The text
    // is centred between x = 29 and 119, so its middle belongs at 74.
    DrawSmoothText(canvas.dc(), L"MIXER INPUT", 0, 29, 5, 90, false);
    int left = -1, right = -1, top = -1, darkest = 255;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb c = canvas.At(x, y);
            // Anything lighter than 250 counts as the white background, which keeps the faintest
            // smoothing out of the bounds.
            if (c.r > 250) continue;
            if (left < 0 || x < left) left = x;
            right = std::max(right, x);
            if (top < 0) top = y;
            darkest = std::min(darkest, c.r);
            // Equal channels mean smoothing in greys; subpixel smoothing would leave coloured
            // edges.
            EXPECT_TRUE(c.r == c.g && c.g == c.b) << "grey, not coloured";
        }
    ASSERT_GE(left, 0);
    EXPECT_NEAR((left + right) / 2.0, 29 + 45, 2.0);
    EXPECT_GE(top, 5);
    EXPECT_LT(darkest, 80);

    canvas.Fill(Rgb{255, 255, 255});
    DrawSmoothText(canvas.dc(), L"ASIO", 0x80, 0, 5, 200, true);
    darkest = 255;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            darkest = std::min(darkest, canvas.At(x, y).r);
        }
    // Takes the darkest pixel of the whole canvas, with one step allowed for rounding.
    EXPECT_GE(darkest, 0x80 - 1) << "no pixel darker than the grey level";
    // The upper bound proves that text was drawn at all: a blank canvas would leave `darkest` at
    // 255 and pass the check above.
    EXPECT_LT(darkest, 0xC0);
}

}  // namespace
