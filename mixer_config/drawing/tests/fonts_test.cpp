// The language face and the label fonts under wine (the prefix maps "Arial", "MS UI Gothic",
// "MingLiU", "SimSun" and "Gulim" to installed fonts).
#include <gtest/gtest.h>

#include <string>

#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"

namespace {

// Reads the face out of the stock GUI font when the test runs, so the expected fallback follows
// the system it runs on and not a name fixed here.
std::wstring GuiFace() {
    LOGFONTW gui = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    return gui.lfFaceName;
}

// A null `wanted` is a case of its own (no face asked for), while a null `expected` is only a
// marker that the test replaces with GuiFace().
struct FaceCase {
    const wchar_t* wanted;
    const wchar_t* expected;  // null: the stock GUI font's face
};
// Lets gtest print the case in its messages. The null check has to come before wcslen, and
// narrowing one wchar_t to one char is enough for the ASCII names used below.
std::ostream& operator<<(std::ostream& out, const FaceCase& c) {
    return out << (c.wanted ? std::string(c.wanted, c.wanted + wcslen(c.wanted)) : std::string("null"));
}

class drawing_LanguageFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(drawing_LanguageFace, ExactCaseSensitiveMatchOrTheGuiFace) {
    win32::WindowDc screen(nullptr);
    const FaceCase& c = GetParam();
    // Both sides are wstrings, so contents are compared, letter case included: for L"arial" the
    // expected value is GuiFace(), not "Arial".
    EXPECT_EQ(ChooseLanguageFace(screen.get(), c.wanted), c.expected ? std::wstring(c.expected) : GuiFace());
}

INSTANTIATE_TEST_SUITE_P(Faces, drawing_LanguageFace,
                         ::testing::Values(FaceCase{L"", L"Arial"}, FaceCase{nullptr, L"Arial"},
                                           FaceCase{L"MS UI Gothic", L"MS UI Gothic"}, FaceCase{L"Gulim", L"Gulim"},
                                           FaceCase{L"arial", nullptr}, FaceCase{L"ms ui gothic", nullptr},
                                           FaceCase{L"Velmora Nonexistent Sans", nullptr}));

TEST(drawing_LanguageFace, GuiFaceDiffersFromArialHere) {
    // Otherwise the fallback cases above could not tell a match from a fallback.
    EXPECT_NE(GuiFace(), L"Arial");
}

TEST(drawing_LabelFonts, HeightsWeightsAndFaces) {
    // Only textFont and largeTextFont follow `bold`; labelFont must stay FW_NORMAL in both rounds.
    for (bool bold : {false, true}) {
        const LabelFonts fonts = CreateLabelFonts(L"MingLiU", bold);
        struct Expect {
            HFONT font;
            LONG height;
            LONG weight;
            const wchar_t* face;
        } expected[] = {{fonts.labelFont.get(), -48, FW_NORMAL, L"Arial"},
                        {fonts.textFont.get(), -48, bold ? FW_BOLD : FW_NORMAL, L"MingLiU"},
                        {fonts.largeTextFont.get(), -52, bold ? FW_BOLD : FW_NORMAL, L"MingLiU"}};
        // Negative heights ask for character height rather than cell height. Labels are drawn
        // reduced 4:1, so -48 ends as 12-pixel text and -52 as 13-pixel text.
        for (const auto& e : expected) {
            ASSERT_TRUE(e.font);
            LOGFONTW font = {};
            ASSERT_EQ(::GetObjectW(e.font, sizeof font, &font), static_cast<int>(sizeof font));
            EXPECT_EQ(font.lfHeight, e.height);
            EXPECT_EQ(font.lfWeight, e.weight);
            EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
            EXPECT_STREQ(font.lfFaceName, e.face);
        }
    }
}

}  // namespace

namespace {

std::wstring FamilyName(const Gdiplus::FontFamily& family) {
    // LF_FACESIZE is the buffer length GetFamilyName needs. The zero fill leaves an empty name if
    // the call fails.
    wchar_t name[LF_FACESIZE] = {};
    family.GetFamilyName(name);
    return name;
}
std::wstring FamilyName(const Gdiplus::Font* font) {
    Gdiplus::FontFamily family;
    font->GetFamily(&family);
    return FamilyName(family);
}
// The family GDI+ resolves a face to (wine reports the replacement's own name), else the
// generic sans-serif one.
std::wstring ResolvedFamily(const wchar_t* face) {
    Gdiplus::FontFamily family(face);
    return family.IsAvailable() ? FamilyName(family) : FamilyName(*Gdiplus::FontFamily::GenericSansSerif());
}

TEST(drawing_GdiplusRuntime, TwelvePixelFontsAndTheFirstInstance) {
    GdiplusRuntime* first = GdiplusRuntime::Instance();
    ASSERT_TRUE(first);
    for (const Gdiplus::Font* font : {first->GuiTextFont(), first->ArialTextFont()}) {
        ASSERT_TRUE(font);
        EXPECT_EQ(font->GetLastStatus(), Gdiplus::Ok);
        EXPECT_FLOAT_EQ(font->GetSize(), 12.0f);
        EXPECT_EQ(font->GetUnit(), Gdiplus::UnitPixel);
        EXPECT_EQ(font->GetStyle(), Gdiplus::FontStyleRegular);
    }
    // Compared with what GDI+ resolves "Arial" to, because the installed replacement reports its
    // own name.
    EXPECT_EQ(FamilyName(first->ArialTextFont()), ResolvedFamily(L"Arial"));
    EXPECT_EQ(FamilyName(first->GuiTextFont()), ResolvedFamily(GuiFace().c_str()));
    {
        // The inner scope destroys the second runtime before the checks below, which prove that
        // its end neither replaces the first instance nor shuts GDI+ down under the first one's
        // fonts.
        GdiplusRuntime second;
        EXPECT_TRUE(second.started());
        EXPECT_EQ(GdiplusRuntime::Instance(), first);
    }
    EXPECT_EQ(GdiplusRuntime::Instance(), first);
    EXPECT_EQ(FamilyName(first->ArialTextFont()), ResolvedFamily(L"Arial")) << "GDI+ still up after a second runtime";
}

}  // namespace
