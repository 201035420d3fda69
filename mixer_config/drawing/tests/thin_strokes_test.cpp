// Thin strokes survive the reduction: the glyphs whose strokes are thinnest, rendered through
// the real label path in the program's fonts (Arial, and the Japanese and Korean faces of the
// string tables), keep ink on every final row and column their strokes cross, and none
// outside the pixels their 4x rendering touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/canvas.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "tests/support/string_tables.hpp"

namespace {

constexpr int kWidth = 16, kHeight = 18;
constexpr int kBitmapWidth = 4 * kWidth + 16, kBitmapHeight = 4 * kHeight + 16;

int Difference(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
Rgb RgbOf(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }

// The kept 4x source.
std::vector<Rgb> SourcePixels(const LabelSlot& slot) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, kBitmapWidth, -kBitmapHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> raw(static_cast<std::size_t>(kBitmapWidth * kBitmapHeight));
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    ::GetDIBits(dc.get(), slot.bitmap(), 0, kBitmapHeight, raw.data(), &info, DIB_RGB_COLORS);
    std::vector<Rgb> out;
    for (auto v : raw) out.push_back(Rgb{int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
    return out;
}

struct Face {
    const char* what;
    LANGID language;  // 0: the labels' Arial
};
struct Colours {
    COLORREF ink, paper;
};

TEST(drawing_ThinStrokes, EveryRowAndColumnAStrokeCrossesKeepsInk) {
    const wchar_t glyphs[] = {L',', L'.', L';', L':', L'\'', L'z', L't', L'l', L'1', L'i'};
    // The ASIO explanation's grey on the page, and the value boxes' near-black.
    const Colours colours[] = {{RGB(0x50, 0x50, 0x50), RGB(0xE8, 0xE8, 0xE8)}, {RGB(0, 0, 1), RGB(0xD3, 0xD3, 0xD3)}};
    const Face faces[] = {{"Arial", 0}, {"Japanese", 1041}, {"Korean", 1042}};
    win32::WindowDc screen(nullptr);
    int checkedLines = 0;
    for (const Face& face : faces) {
        const std::wstring name =
            face.language ? ChooseLanguageFace(screen.get(), testsupport::TableString(face.language, 105).c_str()) : L"Arial";
        const LabelFonts fonts = CreateLabelFonts(name.c_str(), face.language == 1042);
        HFONT font = face.language ? fonts.textFont.get() : fonts.labelFont.get();
        for (const Colours& c : colours) {
            const Rgb paper = RgbOf(c.paper);
            const int full = Difference(RgbOf(c.ink), paper);
            for (wchar_t glyph : glyphs) {
                const wchar_t text[] = {glyph, 0};
                const std::string what = std::string(face.what) + " '" + static_cast<char>(glyph) + "' ink " +
                                         std::to_string(c.ink);
                LabelSlot slot;
                slot.KeepSource();
                RenderLabel(nullptr, slot, 4, 1, kWidth, kHeight, text, c.ink, c.paper, font, nullptr);
                ASSERT_TRUE(slot.bitmap()) << what;
                const auto big = SourcePixels(slot);
                Canvas canvas(kWidth, kHeight);
                canvas.Fill(Rgb{1, 2, 3});
                DrawLabel(canvas.dc(), slot, 0, 0, kWidth, kHeight);
                // A stroke pixel at 4x: at least half way to the ink; a final ink pixel: more than 10
                // from the paper.
                auto stroke = [&](int u, int v) {
                    return Difference(big[static_cast<std::size_t>((8 + v) * kBitmapWidth + 8 + u)], paper) * 2 >= full;
                };
                auto touched = [&](int u, int v) {
                    return Difference(big[static_cast<std::size_t>((8 + v) * kBitmapWidth + 8 + u)], paper) > 0;
                };
                auto ink = [&](int x, int y) { return Difference(canvas.At(x, y), paper) > 10; };
                int strokes = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        bool anyStroke = false, anyTouched = false;
                        for (int v = 4 * y; v < 4 * y + 4; ++v)
                            for (int u = 4 * x; u < 4 * x + 4; ++u) {
                                anyStroke = anyStroke || stroke(u, v);
                                anyTouched = anyTouched || touched(u, v);
                            }
                        strokes += anyStroke;
                        EXPECT_FALSE(ink(x, y) && !anyTouched) << what << ": ink outside the glyph at " << x << "," << y;
                    }
                ASSERT_GT(strokes, 0) << what << ": the glyph is drawn at 4x";
                // A final pixel a stroke crosses: a quarter of its 4 x 4 or more is stroke (a line one
                // 4x pixel wide through it). Each final row (and column) such pixels lie on shows ink
                // between the first and the last of them.
                auto crossed = [&](int x, int y) {
                    int count = 0;
                    for (int v = 4 * y; v < 4 * y + 4; ++v)
                        for (int u = 4 * x; u < 4 * x + 4; ++u) count += stroke(u, v);
                    return count >= 4;
                };
                for (int pass = 0; pass < 2; ++pass) {
                    const bool rows = pass == 0;
                    for (int line = 0; line < (rows ? kHeight : kWidth); ++line) {
                        int from = -1, to = -1;
                        for (int along = 0; along < (rows ? kWidth : kHeight); ++along)
                            if (rows ? crossed(along, line) : crossed(line, along)) {
                                if (from < 0) from = along;
                                to = along;
                            }
                        if (from < 0) continue;
                        bool shown = false;
                        for (int at = from; at <= to; ++at) shown = shown || (rows ? ink(at, line) : ink(line, at));
                        ++checkedLines;
                        EXPECT_TRUE(shown) << what << ": no ink on " << (rows ? "row " : "column ") << line
                                           << " between " << from << " and " << to;
                    }
                }
            }
        }
    }
    EXPECT_GT(checkedLines, 300);
}

}  // namespace
