/*
 * Checks the arithmetic that fits the dialog to a screen's DPI, and the reader that takes control
 * positions out of a dialog template. The scaling tests compare with figures worked out by hand,
 * chiefly where rounding matters. For the reader, TemplateBytes builds a DIALOGEX resource in
 * memory and Header writes the part before the controls, after which the test appends items, cuts
 * the bytes short or alters them.
 */
#include "masterout_config/core/dialog_scale.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace masterout;

// Halves round away from zero in both directions: 35 * 144 / 96 = 52.5 gives 53, and -35 gives
// -53. Other fractions go to the nearest pixel, so 35 * 120 / 96 = 43.75 gives 44.
TEST(DialogScale, PixelsFollowTheDpiRoundedAsMulDiv) {
    struct Case {
        int pixels, dpi, expected;
    } cases[] = {
        {35, 96, 35}, {35, 120, 44}, {35, 144, 53}, {35, 192, 70}, {7, 120, 9},   {29, 144, 44},
        {2, 120, 3},  {16, 120, 20}, {170, 144, 255}, {0, 192, 0}, {-35, 144, -53}, {24, 168, 42},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleToDpi(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
}

TEST(DialogScale, At96TheDialogKeepsItsPixelsAndAt192ItDoublesThem) {
    const DialogPixels at96 = DialogPixelsForDpi(96);
    const std::vector<int> base = {at96.connectorLeft, at96.connectorAbove,   at96.connectorDrop,   at96.connectorRun,
                                   at96.commentLinePitch, at96.buttonPadding, at96.buttonMaxWidth};
    EXPECT_EQ(base, (std::vector<int>{35, 2, 7, 29, 16, 24, 170}));
    const DialogPixels at192 = DialogPixelsForDpi(192);
    const std::vector<int> doubled = {at192.connectorLeft,    at192.connectorAbove, at192.connectorDrop, at192.connectorRun,
                                      at192.commentLinePitch, at192.buttonPadding,  at192.buttonMaxWidth};
    EXPECT_EQ(doubled, (std::vector<int>{70, 4, 14, 58, 32, 48, 340}));
}

TEST(DialogScale, FontHeightsMoveFromOneDpiToAnother) {
    EXPECT_EQ(FontHeightForDpi(-11, 96, 96), -11);
    EXPECT_EQ(FontHeightForDpi(-11, 96, 144), -17);  // 16.5 rounds away from zero
    EXPECT_EQ(FontHeightForDpi(-22, 192, 96), -11);
    // 13 * 120 / 96 = 16.25 rounds to 16. A positive height stays positive, as the negative ones
    // above stay negative.
    EXPECT_EQ(FontHeightForDpi(13, 96, 120), 16);
}

TEST(DialogScale, DialogUnitsMapWithTheFontsBaseUnits) {
    const BaseUnits base = BaseUnitsOf(26 * 13, 15);  // 13 pixels a letter on average, 15 high
    // Half of 13, rounded up: (338 / 26 + 1) / 2 = 7.
    EXPECT_EQ(base.x, 7);
    EXPECT_EQ(base.y, 15);
    EXPECT_EQ(DialogUnitsToPixelsX(451, base), 789);  // 451 * 7 / 4 = 789.25
    EXPECT_EQ(DialogUnitsToPixelsY(197, base), 369);  // 197 * 15 / 8 = 369.4
    EXPECT_EQ(DialogUnitsToPixelsX(2, base), 4);      // 3.5 rounds up
}

// A DIALOGEX template as the resource compiler writes it.
class TemplateBytes {
public:
    // Low byte first, as resources are stored. Each method returns the object, so a template can
    // be written as one chain in field order.
    TemplateBytes& Word(unsigned v) {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        return *this;
    }
    TemplateBytes& Dword(unsigned v) { return Word(v & 0xFFFF).Word(v >> 16); }
    // The closing zero is part of the format, so an empty text still takes one word.
    TemplateBytes& Text(const std::u16string& text) {
        for (char16_t c : text) Word(c);
        return Word(0);
    }
    // Each item of a template starts on a 4-byte boundary, so this has to be called before an
    // item's first field.
    TemplateBytes& Align() {
        while (bytes.size() % 4) bytes.push_back(0);
        return *this;
    }
    std::vector<unsigned char> bytes;
};

TemplateBytes Header(unsigned style, int items) {
    TemplateBytes t;
    // Version 1 and the signature 0xFFFF mark the extended form. After them come the help id, the
    // extended style, the style and the number of items.
    t.Word(1).Word(0xFFFF).Dword(0).Dword(0x8).Dword(style).Word(static_cast<unsigned>(items));
    t.Word(0).Word(0).Word(451).Word(197);
    t.Word(0).Word(0).Text(u"ASIO Settings");             // no menu, the dialog class, a title
    // The font is written whatever the style says, which the check without a font further down
    // relies on.
    t.Word(9).Word(400).Word(0x0101).Text(u"Arial");      // 9 pt, normal, italic 1, charset 1
    return t;
}

TEST(DialogScale, TheTemplateGivesEveryControlsPlaceInOrder) {
    TemplateBytes t = Header(0x80C80040u, 2);
    // Help id, extended style and style come first, then x, y, width and height in dialog units,
    // and last the control's id.
    t.Align().Dword(0).Dword(0).Dword(0x50000000).Word(282).Word(175).Word(50).Word(14).Dword(1);
    t.Word(0xFFFF).Word(0x0080).Text(u"OK").Word(0);  // a button by its class ordinal
    t.Align().Dword(0).Dword(0).Dword(0x50010000).Word(108).Word(79).Word(116).Word(22).Dword(1007);
    // This class is given by name, not by ordinal, and the 2 is the size of the creation data, so
    // the reader has to cope with both forms of class and with extra bytes.
    t.Text(u"msctls_trackbar32").Text(u"").Word(2).Word(0xABCD);  // two bytes of creation data
    const auto info = ReadDialogTemplate(t.bytes.data(), t.bytes.size());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->frame, (DialogUnitsRect{0, 0, 451, 197}));
    EXPECT_EQ(info->exStyle, 0x8u);
    EXPECT_EQ(info->pointSize, 9);
    EXPECT_EQ(info->weight, 400);
    EXPECT_TRUE(info->italic);
    EXPECT_EQ(info->charset, 1);
    EXPECT_EQ(info->face, u"Arial");
    ASSERT_EQ(info->items.size(), 2u);
    EXPECT_EQ(info->items[0], (DialogUnitsRect{282, 175, 50, 14}));
    EXPECT_EQ(info->items[1], (DialogUnitsRect{108, 79, 116, 22}));

    // Cut anywhere, or without its font or its extended form, it gives nothing.
    for (std::size_t size = 0; size < t.bytes.size(); ++size)
        EXPECT_FALSE(ReadDialogTemplate(t.bytes.data(), size).has_value()) << size;
    // This style lacks the bit 0x40 (DS_SETFONT) of the first header. The font bytes are still
    // there, so it is the style that decides.
    TemplateBytes noFont = Header(0x80C80000u, 0);
    EXPECT_FALSE(ReadDialogTemplate(noFont.bytes.data(), noFont.bytes.size()).has_value());
    std::vector<unsigned char> plain = t.bytes;
    // Byte 2 is the low half of the 0xFFFF signature, without which the template is not the
    // extended form.
    plain[2] = 0;
    EXPECT_FALSE(ReadDialogTemplate(plain.data(), plain.size()).has_value());
    EXPECT_FALSE(ReadDialogTemplate(nullptr, 100).has_value());
}

}  // namespace
