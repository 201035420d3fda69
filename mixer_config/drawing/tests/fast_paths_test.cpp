// The prepared draws against the operations' definitions, with the program's own pictures,
// string tables and fonts: over two different backgrounds each, a pixel that the definition
// paints the same over both is opaque and must match exactly; every other pixel within 1 per
// channel. Also when a render keeps its bitmap, and the veil on the contexts it meets.
#include "win32/file_bytes.hpp"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/canvas.hpp"
#include "image_catalog.hpp"
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/core/png_pixels.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/image_preload.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "tests/support/object_counts.hpp"
#include "tests/support/string_tables.hpp"

namespace {

using testsupport::TableString;

::testing::Environment* const gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

using Draw = std::function<void(HDC)>;
using Region = win32::UniqueHandle<win32::GdiObjectTraits<HRGN>>;

// The pulse's opacities in turn.
int PulseOpacity(int i) {
    // The index wraps every ten steps: i = 6 gives 50, the lowest, i = 9 gives 88, and i = 10
    // starts again at 100. i must not be negative, since a negative remainder would index before
    // the table.
    constexpr int kOpacities[] = {100, 100, 100, 88, 75, 63, 50, 63, 75, 88};
    return kOpacities[i % 10];
}

// A fixed pseudo-random background, or its inverse.
void Noise(Canvas& canvas, bool inverted) {
    ::GdiFlush();
    // The fixed seed makes two calls with the same flag fill two canvases alike, which ExpectSame
    // relies on. The first pixel is 0x05391C, or 0xFAC6E3 inverted.
    std::uint32_t state = 12345;
    for (int i = 0; i < canvas.width() * canvas.height(); ++i) {
        state = state * 1664525u + 1013904223u;
        // Bits 8 to 31 are taken because the low bits of such a generator repeat after short
        // cycles. The top byte of the pixel stays zero.
        const std::uint32_t v = state >> 8 & 0xFFFFFF;
        canvas.bits()[i] = inverted ? ~v & 0xFFFFFF : v;
    }
}

// One tally is passed to many ExpectSame calls and sums over all of them and over both
// backgrounds. Pixels no draw touched count as translucent; translucentOff is the part of those
// that differed at all, and worst is their largest difference.
struct Tally {
    long opaque = 0, translucent = 0, translucentOff = 0;
    int worst = 0;
};

// The largest difference among the three colour channels, not their sum: 0x102030 against 0x112E30
// differs by 1, 14 and 0, so the answer is 14. The top byte is ignored.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

// Compares `fast` with `defined` on a width x height target; answers false after the first bad pixel.
bool ExpectSame(const std::string& what, int width, int height, const Draw& fast, const Draw& defined, Tally& tally) {
    // f takes the fast draw and d the definition over the same background. other takes the
    // definition again over the inverse background, and serves only to tell opaque pixels from the
    // rest.
    Canvas f(width, height), d(width, height), other(width, height);
    // The second pass swaps the backgrounds, so the fast draw is judged over both of them.
    for (bool inverted : {false, true}) {
        Noise(f, inverted);
        Noise(d, inverted);
        Noise(other, !inverted);
        fast(f.dc());
        defined(d.dc());
        defined(other.dc());
        ::GdiFlush();
        for (int i = 0; i < width * height; ++i) {
            const std::uint32_t got = f.bits()[i] & 0xFFFFFF, want = d.bits()[i] & 0xFFFFFF;
            // The two backgrounds are complements, so an untouched pixel can't agree between d and
            // other. Agreement means the draw itself settled the colour.
            const bool opaque = want == (other.bits()[i] & 0xFFFFFF);
            const int off = ChannelDifference(got, want);
            if (opaque) {
                ++tally.opaque;
            } else {
                ++tally.translucent;
                tally.translucentOff += off != 0;
                tally.worst = std::max(tally.worst, off);
            }
            // An opaque pixel gets no tolerance, as nothing was blended there. Elsewhere a
            // rounding difference of 1 per channel passes and 2 fails.
            if (opaque ? off != 0 : off > 1) {
                // ADD_FAILURE records the failure without leaving the function, so a bool can
                // still be returned; the callers wrap the call in ASSERT_TRUE to end their test.
                // Stopping at the first pixel keeps a wrong draw from printing thousands of lines.
                ADD_FAILURE() << what << ": pixel " << i % width << "," << i / width << (opaque ? " (opaque)" : "")
                              << " is " << std::hex << got << ", defined " << want;
                return false;
            }
        }
    }
    return true;
}

// Prints only; the limits themselves are enforced pixel by pixel in ExpectSame.
void Report(const char* what, const Tally& t) {
    std::printf("  %s: %ld opaque pixels identical, %ld translucent or untouched (%ld off, by %d at most)\n", what,
                t.opaque, t.translucent,
                t.translucentOff, t.worst);
}

// ---- labels with the real fonts and texts ----

std::vector<LANGID> Languages() { return testsupport::TableLanguages(114); }

// False for Chinese (4), Japanese (17) and Korean (18), true for every other primary language. The
// result goes to RenderWrappedLabel as its last argument.
bool Western(LANGID language) {
    // The low ten bits of a LANGID are the primary language, the rest the sublanguage: 0x0411
    // gives 17, and 0x0409 gives 9.
    const int primary = language & 0x3FF;
    return primary != 4 && primary != 17 && primary != 18;
}

// Text colour and the background it is rendered on, passed to the render calls in this order.
struct Colours {
    COLORREF ink, paper;
};
// The pages' label colours on the places they are shown.
constexpr Colours kColours[] = {{RGB(0x50, 0x50, 0x50), RGB(0xE8, 0xE8, 0xE8)}, {RGB(0, 0, 255), RGB(0xD0, 0xD0, 0xD0)},
                                {RGB(255, 255, 255), RGB(0x0A, 0x0A, 0x0A)},    {RGB(0, 0, 1), RGB(0xD3, 0xD3, 0xD3)},
                                {RGB(0x33, 0x33, 0x33), RGB(0xF8, 0xF8, 0xF8)}};

// For each language a sample of its texts is rendered once into a slot, then drawn in several
// boxes and opacities by the prepared draws and by the definitions, which both read the same slot.
TEST(drawing_FastPaths, LabelsMatchTheScaledDrawOfTheirBitmap) {
    const std::vector<LANGID> languages = Languages();
    // Checked first because missing tables would leave the loops below with little or nothing to
    // compare.
    ASSERT_EQ(languages.size(), 12u) << "the program's string tables are linked";
    win32::WindowDc screen(nullptr);
    Tally plain, framed;
    int labels = 0;
    for (LANGID language : languages) {
        const std::wstring face = ChooseLanguageFace(screen.get(), TableString(language, 105).c_str());
        // This flag is not the opposite of Western: Japanese (17) gets false here and false from
        // Western too.
        const LabelFonts fonts = CreateLabelFonts(face.c_str(), (language & 0x3FF) == 4 || (language & 0x3FF) == 18);
        // The start depends on the language, so different languages sample different ids. For 1033
        // the remainder is 3, which gives 104, 109 and so on up to 154, eleven ids.
        for (int id = 101 + language % 5; id <= 158; id += 5) {
            const std::wstring text = TableString(language, id);
            // A language may lack an id. Such a text is not counted in labels, and the check after
            // the loops makes sure enough were found.
            if (text.empty()) continue;
            // Within one language id % 5 stays the same, since ids go up by 5. Adding labels is
            // what moves each rendered text on to the next colour pair.
            const Colours colours = kColours[(id + labels) % 5];
            // Texts over 30 characters are laid out as a paragraph in a 519x100 box; shorter ones
            // get a single line of 200x14.
            const bool wrapped = text.size() > 30;
            const int width = wrapped ? 519 : 200, height = wrapped ? 100 : 14;
            // Spreads the opacities over 0 to 100 without a random source: id 104 gives 728 % 101
            // = 21.
            const int opacity = (id * 7) % 101;
            // The source kept for the definition; the draws prepared for these places when rendered.
            LabelSlot slot;
            // Has to come before the render, as do the places: the render is what uses both
            // settings.
            slot.KeepSource();
            // Both sizes differ from the rendered one, so these places need scaling: a 200x14
            // label becomes 150x19 and 150x17. The fifth value is the opacity of a framed draw;
            // other leaves it out because DrawLabel draws it.
            const LabelPlace other{1, 1, width * 3 / 4, height + 5}, framedOther{2, 3, width * 3 / 4, height + 3, 95};
            slot.SetPlaces({{0, 0, width, height}, other, {0, 0, width, height, 95}, {0, 0, width, height, opacity},
                            framedOther});
            if (wrapped) {
                RenderWrappedLabel(nullptr, slot, 0, 0, width, height, text.c_str(), colours.ink, colours.paper,
                                   fonts.textFont.get(), 10, fonts.labelFont.get(), Western(language));
            } else {
                // Steps of 5 flip the parity of id, so consecutive ids of a language switch
                // between the two fonts.
                RenderLabel(nullptr, slot, 6, 1, width, height, text.c_str(), colours.ink, colours.paper,
                            id % 2 ? fonts.labelFont.get() : fonts.largeTextFont.get(), nullptr);
            }
            ASSERT_FALSE(slot.empty());
            ++labels;
            const std::string what = "language " + std::to_string(language) + " text " + std::to_string(id);
            // The nominal box at two places (the second partly off the target), and another size.
            const struct {
                // With the target 8 larger than the label each way, the second box always loses 7
                // columns on the left. A 100 high label also starts at row 50 and runs past the
                // bottom at 108, while a 14 high one still ends at row 21 of 22.
                int x, y, w, h;
            } boxes[] = {{3, 2, width, height}, {-7, height / 2, width, height}, {1, 1, width * 3 / 4, height + 5}};
            for (const auto& b : boxes) {
                ASSERT_TRUE(ExpectSame(
                    what + " DrawLabel into " + std::to_string(b.x) + "," + std::to_string(b.y) + " " +
                        std::to_string(b.w) + "x" + std::to_string(b.h),
                    width + 8, height + 8,
                    [&](HDC dc) { DrawLabel(dc, slot, b.x, b.y, b.w, b.h); },
                    [&](HDC dc) { definition::DrawLabel(dc, slot, b.x, b.y, b.w, b.h); }, plain));
            }
            // 95 is tried for every label, and the varying value adds opacities from the whole
            // range. Both were announced as places above.
            for (int o : {95, opacity}) {
                ASSERT_TRUE(ExpectSame(
                    what + " DrawLabelFramed @" + std::to_string(o), width + 8, height + 8,
                    [&](HDC dc) { DrawLabelFramed(dc, slot, 3, 3, width, height, o); },
                    [&](HDC dc) { definition::DrawLabelFramed(dc, slot, 3, 3, width, height, o); }, framed));
            }
            // Draws at exactly the place announced for it, position included, whereas the boxes
            // above reuse an announced size at other positions.
            const LabelPlace& f = framedOther;
            ASSERT_TRUE(ExpectSame(
                what + " DrawLabelFramed into another size", width + 8, height + 8,
                [&](HDC dc) { DrawLabelFramed(dc, slot, f.x, f.y, f.width, f.height, f.opacity); },
                [&](HDC dc) { definition::DrawLabelFramed(dc, slot, f.x, f.y, f.width, f.height, f.opacity); },
                framed));
        }
    }
    // Keeps the test from passing on empty texts: every skipped id lowers this count.
    EXPECT_GE(labels, 40);
    Report("DrawLabel", plain);
    Report("DrawLabelFramed", framed);
    // If no pixel were classed as opaque, the exact comparison would never have applied and the
    // test would say little.
    EXPECT_GT(plain.opaque, 0);
    EXPECT_GT(framed.translucent, 0);
}

// ---- every picture of the program, every way the pages draw one ----

TEST(drawing_FastPaths, PicturesMatchTheirDefinitions) {
    // Natural size, stretched and faded draws are counted apart, so the printed report shows which
    // way of drawing rounds differently.
    Tally natural, stretched, faded;
    for (const ImageEntry& entry : kImageCatalog) {
        const auto image = LoadImageResource(::GetModuleHandleW(nullptr), entry.name);
        ASSERT_TRUE(image && image->GetWidth() > 0) << "picture " << entry.name << " is linked";
        const Gdiplus::Bitmap* p = image.get();
        // The canvas sizes come from the catalog, not from the loaded picture.
        const int w = entry.width, h = entry.height;
        std::string name;
        // Narrows the name one character at a time, for the failure messages only.
        for (const wchar_t* c = entry.name; *c; ++c) name += static_cast<char>(*c);
        // Twice each: the first draw prepares, the second uses what was prepared.
        for (int round = 0; round < 2; ++round) {
            // The canvas is larger than the picture on all sides, with 3 columns free on the left
            // and right, 2 rows above and 4 below. A draw that spills over its edge therefore
            // shows as a difference.
            ASSERT_TRUE(ExpectSame(
                name + " natural", w + 6, h + 6, [&](HDC dc) { DrawImage(dc, p, 3, 2); },
                [&](HDC dc) { definition::DrawImage(dc, p, 3, 2); }, natural));
            // The negative position cuts off 2 columns and 3 rows, so the source must be entered
            // at an offset. The last 2 columns and 3 rows of the canvas stay uncovered.
            ASSERT_TRUE(ExpectSame(
                name + " natural, clipped", w, h, [&](HDC dc) { DrawImage(dc, p, -2, -3); },
                [&](HDC dc) { definition::DrawImage(dc, p, -2, -3); }, natural));
            ASSERT_TRUE(ExpectSame(
                name + " stretched X", 2 * w + 96, h + 2, [&](HDC dc) { DrawImageStretchedX(dc, p, 1, 1, w + 90); },
                [&](HDC dc) { definition::DrawImageStretchedX(dc, p, 1, 1, w + 90); }, stretched));
            ASSERT_TRUE(ExpectSame(
                name + " stretched Y", w + 2, 2 * h + 40, [&](HDC dc) { DrawImageStretchedY(dc, p, 1, 1, 2 * h + 37); },
                [&](HDC dc) { definition::DrawImageStretchedY(dc, p, 1, 1, 2 * h + 37); }, stretched));
            // The height h / 2 + 25 enlarges pictures under 50 rows and shrinks taller ones: 20
            // becomes 35, and 100 becomes 75. The width always grows.
            ASSERT_TRUE(ExpectSame(
                name + " stretched", w + 40, h / 2 + 30, [&](HDC dc) { DrawImageStretched(dc, p, 1, 1, w + 37, h / 2 + 25); },
                [&](HDC dc) { definition::DrawImageStretched(dc, p, 1, 1, w + 37, h / 2 + 25); }, stretched));
            // The two ends of the range and the four values between them that PulseOpacity gives.
            for (int opacity : {100, 88, 75, 63, 50, 0}) {
                ASSERT_TRUE(ExpectSame(
                    name + " faded " + std::to_string(opacity), w + 4, h + 4,
                    [&](HDC dc) { DrawImageFaded(dc, p, 2, 2, opacity); },
                    [&](HDC dc) { definition::DrawImageFaded(dc, p, 2, 2, opacity); }, faded));
            }
            ASSERT_TRUE(ExpectSame(
                name + " stretched X faded", w + 104, h + 4, [&](HDC dc) { DrawImageStretchedXFaded(dc, p, 2, 2, 100, 50); },
                [&](HDC dc) { definition::DrawImageStretchedXFaded(dc, p, 2, 2, 100, 50); }, faded));
        }
    }
    Report("natural", natural);
    Report("stretched", stretched);
    Report("faded", faded);
}

// ---- the veil on every kind of context ----

// Runs `veil` on a memory context holding `bitmap`, with the clip region `clip` (null: none).
std::vector<std::uint32_t> Veiled(HBITMAP bitmap, int width, int height, HRGN clip,
                                  void (*veil)(HDC, int, int, int, int), RECT area) {
    // Locals are destroyed in reverse order, so the guard ends its selection while the context
    // still exists.
    win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    win32::SelectGuard select(dc.get(), bitmap);
    std::vector<std::uint32_t> before(static_cast<std::size_t>(width * height));
    // Pseudo-random colours in runs of one to three pixels (a veil mostly covers runs).
    std::uint32_t state = 99, colour = 0;
    for (auto& v : before) {
        state = state * 1664525u + 1013904223u;
        // A value whose top two bits are both zero, one in four, repeats the colour before it. The
        // first pixel has no colour before it, so it always takes a new one.
        if (&v == before.data() || state >> 30 != 0) colour = state >> 8 & 0xFFFFFF;
        v = colour;
    }
    BITMAPINFO info = {};
    // The negative height asks for rows from the top down. The same header serves for writing and
    // reading, so index y * width + x means the same pixel whatever row order the bitmap itself
    // uses.
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    ::SetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), before.data(), &info, DIB_RGB_COLORS);
    ::SelectClipRgn(dc.get(), clip);
    // The veil takes a position and a size, so the edges are converted: {-10, 30, 30, 90} becomes
    // a 40x60 box at -10,30.
    veil(dc.get(), area.left, area.top, area.right - area.left, area.bottom - area.top);
    ::SelectClipRgn(dc.get(), nullptr);
    std::vector<std::uint32_t> after(before.size());
    ::GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), after.data(), &info, DIB_RGB_COLORS);
    // The top byte carries no colour and may differ between ways of drawing, so it is dropped
    // before any comparison.
    for (auto& v : after) v &= 0xFFFFFF;
    return after;
}

// Three kinds of bitmap, three clips and four areas make 36 cases. Here the veil must match
// exactly, with no tolerance for rounding.
TEST(drawing_FastPaths, VeilMatchesItsDefinitionOnEveryContext) {
    const int w = 64, h = 48;
    std::uint32_t* bits = nullptr;
    BITMAPINFO bottomUp = {};
    // A positive height makes the section store its bottom row first, the opposite of the usual
    // order for direct pixel access.
    bottomUp.bmiHeader = {sizeof bottomUp.bmiHeader, w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* raw = nullptr;
    // The compatible bitmap is made for the screen's context; made for a fresh memory context, it
    // would be monochrome.
    win32::WindowDc screen(nullptr);
    // Owns its bitmap, which is freed when the array goes out of scope.
    struct Target {
        const char* what;
        win32::GdiBitmap bitmap;
    };
    Target targets[] = {{"top-down section", CreateDibSection32(w, h, &bits)},
                        {"bottom-up section", win32::GdiBitmap(::CreateDIBSection(nullptr, &bottomUp, DIB_RGB_COLORS,
                                                                                  &raw, nullptr, 0))},
                        {"compatible bitmap", win32::GdiBitmap(::CreateCompatibleBitmap(screen.get(), w, h))}};
    // Holds no region, so its null handle means no clipping at all.
    Region none;
    Region box(::CreateRectRgn(10, 5, 40, 30));
    // Two separate boxes form a region that is not a rectangle, so its bounding box alone does not
    // describe what may be painted.
    Region twoBoxes(::CreateRectRgn(0, 0, 20, 20));
    {
        // CombineRgn copies the shape into twoBoxes, so the second region can be deleted at the
        // end of this block.
        Region second(::CreateRectRgn(30, 25, 60, 45));
        ::CombineRgn(twoBoxes.get(), twoBoxes.get(), second.get(), RGN_OR);
    }
    // The whole bitmap, an inner box, a box past the left and bottom edges, and one of zero width
    // that covers nothing.
    const RECT areas[] = {{0, 0, w, h}, {5, 7, 50, 21}, {-10, 30, 30, 90}, {20, 20, 20, 30}};
    for (Target& target : targets) {
        ASSERT_TRUE(target.bitmap);
        for (HRGN clip : {none.get(), box.get(), twoBoxes.get()}) {
            for (const RECT& area : areas) {
                // Both calls use one bitmap, which works because Veiled refills it with the same
                // pattern each time; the second veil is not laid over the first.
                const auto fast = Veiled(target.bitmap.get(), w, h, clip, &FillVeil, area);
                const auto defined = Veiled(target.bitmap.get(), w, h, clip, &definition::FillVeil, area);
                int changed = 0;
                for (std::size_t i = 0; i < fast.size(); ++i) {
                    ASSERT_EQ(fast[i], defined[i]) << target.what << " pixel " << i % w << "," << i / w << " area "
                                                   << area.left << "," << area.top;
                }
                // An empty function in place of the veil gives back the starting pattern, read
                // through the same path as the other two results.
                const auto untouched = Veiled(target.bitmap.get(), w, h, clip, [](HDC, int, int, int, int) {}, area);
                for (std::size_t i = 0; i < fast.size(); ++i) changed += fast[i] != untouched[i];
                // True only for the first area, which meets all three clips. Without this check,
                // two veils that both did nothing would pass as equal.
                if (area.left == 0) {
                    EXPECT_GT(changed, 0) << target.what << ": the veil drew";
                }
            }
        }
    }
}

// ---- prepared draws into a back buffer blend straight into its pixels ----

// Every picture and a framed label drawn into a back buffer over noise, partly off its edges and
// under a clip rectangle, give exactly what the same draws give through GDI on another context.
TEST(drawing_FastPaths, DrawsIntoABackBufferAsThroughGdi) {
    // Unlike the tests above, the reference here is not the definition but the same prepared draws
    // on an ordinary canvas, so the comparison is exact even where pixels are blended.
    const LabelFonts fonts = CreateLabelFonts(L"Arial", false);
    LabelSlot message;
    // The same boxes and opacity as the two framed draws below; the second begins 5 columns off
    // the left edge.
    message.SetPlaces({{30, 40, 300, 60, 95}, {-5, 300, 200, 14, 95}});
    RenderWrappedLabel(nullptr, message, 10, 4, 280, 60, L"The QX-7000 ASIO drivers are in use.", RGB(0x50, 0x50, 0x50),
                       RGB(0xF8, 0xF8, 0xF8), fonts.textFont.get(), 10, fonts.labelFont.get(), true);
    constexpr int kWidth = 420, kHeight = 330;
    BackBuffer back;
    HDC buffer = back.Prepare(kWidth, kHeight);
    ASSERT_TRUE(buffer);
    // through receives the draws on a context that is no back buffer, noise keeps the clean
    // background, and result takes a copy of the back buffer so that its pixels can be read.
    Canvas through(kWidth, kHeight), noise(kWidth, kHeight), result(kWidth, kHeight);
    Noise(noise, false);
    int i = 0;
    for (const ImageEntry& entry : kImageCatalog) {
        const auto image = LoadImageResource(::GetModuleHandleW(nullptr), entry.name);
        ASSERT_TRUE(image);
        // Moves each picture to another spot, x from -20 to 399 and y from -10 to 319, so some
        // cross an edge. For i = 12 that gives 4,296 at opacity 100; odd values of i fade to 63.
        const int x = (i * 37) % kWidth - 20, y = (i * 53) % kHeight - 10, opacity = i % 2 ? 63 : 100;
        // Comes after the position is worked out but before draw runs. The lambda holds i by
        // reference, so it sees the raised value: every third picture is clipped, and the failure
        // message counts pictures from 1.
        ++i;
        auto draw = [&](HDC dc) {
            // Saving and restoring the context takes the clip away again; otherwise it would also
            // limit the copies and draws that follow.
            const int saved = ::SaveDC(dc);
            if (i % 3 == 0) ::IntersectClipRect(dc, 10, 20, kWidth - 30, kHeight - 5);
            DrawImageFaded(dc, image.get(), x, y, opacity);
            // The message lies over the picture, so it blends with pixels that the draw before it
            // has just left.
            DrawLabelFramed(dc, message, 30, 40, 300, 60, 95);
            DrawLabelFramed(dc, message, -5, 300, 200, 14, 95);
            ::RestoreDC(dc, saved);
        };
        ::BitBlt(buffer, 0, 0, kWidth, kHeight, noise.dc(), 0, 0, SRCCOPY);
        ::BitBlt(through.dc(), 0, 0, kWidth, kHeight, noise.dc(), 0, 0, SRCCOPY);
        draw(buffer);
        draw(through.dc());
        ::BitBlt(result.dc(), 0, 0, kWidth, kHeight, buffer, 0, 0, SRCCOPY);
        ::GdiFlush();
        for (int p = 0; p < kWidth * kHeight; ++p) {
            ASSERT_EQ(result.bits()[p] & 0xFFFFFF, through.bits()[p] & 0xFFFFFF)
                << "picture " << i << " pixel " << p % kWidth << "," << p / kWidth;
        }
    }
}

// ---- a render asked for the same again keeps its bitmap ----

TEST(drawing_FastPaths, RenderWithUnchangedInputsKeepsTheBitmaps) {
    const LabelFonts fonts = CreateLabelFonts(L"Arial", false);
    // A second set from the same arguments: the fonts are equal, but their handles are not.
    const LabelFonts same = CreateLabelFonts(L"Arial", false);
    LabelSlot slot;
    slot.KeepSource();  // a render that is kept keeps this bitmap too
    RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connected", RGB(0, 0, 255), RGB(0xD0, 0xD0, 0xD0),
                fonts.labelFont.get(), nullptr);
    const HBITMAP first = slot.bitmap();
    Canvas canvas(100, 20);
    DrawLabel(canvas.dc(), slot, 0, 0, 82, 14);
    // Same text, colours, size and an equal font (another handle): kept.
    RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connected", RGB(0, 0, 255), RGB(0xD0, 0xD0, 0xD0),
                same.labelFont.get(), nullptr);
    EXPECT_EQ(slot.bitmap(), first);
    // Equal handles alone would not show that the bitmap still exists; GetObjectType answers 0 for
    // a deleted one.
    EXPECT_NE(::GetObjectType(first), 0u);
    // Anything else changed: rendered again.
    struct Change {
        const char* what;
        std::function<void()> render;
    };
    // The changes build on each other: every entry repeats the inputs of the one before and alters
    // a single thing, so the order matters. The first differs from the label above only in its
    // last letter, which a comparison of lengths would miss.
    const Change changes[] = {
        {"text", [&] { RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connectee", RGB(0, 0, 255), RGB(0xD0, 0xD0, 0xD0), fonts.labelFont.get(), nullptr); }},
        {"colour", [&] { RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connectee", RGB(255, 0, 0), RGB(0xD0, 0xD0, 0xD0), fonts.labelFont.get(), nullptr); }},
        {"background", [&] { RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connectee", RGB(255, 0, 0), RGB(0xE8, 0xE8, 0xE8), fonts.labelFont.get(), nullptr); }},
        {"font", [&] { RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connectee", RGB(255, 0, 0), RGB(0xE8, 0xE8, 0xE8), fonts.largeTextFont.get(), nullptr); }},
        {"size", [&] { RenderLabel(nullptr, slot, 0, 0, 83, 14, L"Connectee", RGB(255, 0, 0), RGB(0xE8, 0xE8, 0xE8), fonts.largeTextFont.get(), nullptr); }},
        {"offset", [&] { RenderLabel(nullptr, slot, 1, 0, 83, 14, L"Connectee", RGB(255, 0, 0), RGB(0xE8, 0xE8, 0xE8), fonts.largeTextFont.get(), nullptr); }},
        {"wrapped", [&] { RenderWrappedLabel(nullptr, slot, 1, 0, 83, 14, L"Connectee", RGB(255, 0, 0), RGB(0xE8, 0xE8, 0xE8), fonts.largeTextFont.get(), 0, fonts.labelFont.get(), false); }},
        {"right margin", [&] { RenderWrappedLabel(nullptr, slot, 1, 0, 83, 14, L"Connectee", RGB(255, 0, 0), RGB(0xE8, 0xE8, 0xE8), fonts.largeTextFont.get(), 4, fonts.labelFont.get(), false); }},
        {"language", [&] { RenderWrappedLabel(nullptr, slot, 1, 0, 83, 14, L"Connectee", RGB(255, 0, 0), RGB(0xE8, 0xE8, 0xE8), fonts.largeTextFont.get(), 4, fonts.labelFont.get(), true); }},
    };
    for (const Change& change : changes) {
        const HBITMAP before = slot.bitmap();
        change.render();
        EXPECT_NE(slot.bitmap(), before) << change.what;
        const HBITMAP kept = slot.bitmap();
        // The same call again must change nothing, which shows that the new inputs were remembered
        // and not just found to be different.
        change.render();
        EXPECT_EQ(slot.bitmap(), kept) << change.what << " asked again";
    }
    // The prepared draw went with the old bitmap: the new text shows.
    RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connected", RGB(0, 0, 255), RGB(0xD0, 0xD0, 0xD0),
                fonts.labelFont.get(), nullptr);
    // Puts the D0 background on the canvas first. If the next draw used stale pixels, the corner
    // would still show D0 and not E8.
    DrawLabel(canvas.dc(), slot, 0, 0, 82, 14);
    RenderLabel(nullptr, slot, 0, 0, 82, 14, L"Connected", RGB(0, 0, 255), RGB(0xE8, 0xE8, 0xE8),
                fonts.labelFont.get(), nullptr);
    DrawLabel(canvas.dc(), slot, 0, 0, 82, 14);
    ::GdiFlush();
    // The corner pixel is plain background, and grey reads the same in either channel order, so it
    // can be compared without swapping red and blue.
    EXPECT_EQ(canvas.bits()[0] & 0xFFFFFF, 0xE8E8E8u);

    // An alignment cell: kept once measured; an unmeasured one is measured again.
    int cell = 0;
    // Zero marks the cell as unmeasured, and the render writes its measurement there.
    RenderLabel(nullptr, slot, 0, 0, 60, 14, L"1920", 0, RGB(0xE8, 0xE8, 0xE8), fonts.labelFont.get(), &cell);
    const int measured = cell;
    EXPECT_GT(measured, 0);
    const HBITMAP aligned = slot.bitmap();
    RenderLabel(nullptr, slot, 0, 0, 60, 14, L"1920", 0, RGB(0xE8, 0xE8, 0xE8), fonts.labelFont.get(), &cell);
    EXPECT_EQ(slot.bitmap(), aligned);
    // Every other input is the same as before, so only the zeroed cell can make the render measure
    // again. The result must equal the first one.
    cell = 0;
    RenderLabel(nullptr, slot, 0, 0, 60, 14, L"1920", 0, RGB(0xE8, 0xE8, 0xE8), fonts.labelFont.get(), &cell);
    EXPECT_EQ(cell, measured);
}

// ---- pictures decoded ahead are the pictures decoded on demand ----

TEST(drawing_FastPaths, PicturesDecodedAheadAreTheSame) {
    HMODULE module = ::GetModuleHandleW(nullptr);
    StartImagePreload(module, 96);
    for (const ImageEntry& entry : kImageCatalog) {
        // The first load takes the worker's bitmap (or decodes it), the second always decodes.
        const auto ahead = LoadImageResource(module, entry.name);
        // Asking twice for one name gives two pictures to compare, whichever way the first was
        // obtained.
        const auto again = LoadImageResource(module, entry.name);
        ASSERT_TRUE(ahead && again);
        ASSERT_EQ(ahead->GetWidth(), static_cast<UINT>(entry.width));
        ASSERT_EQ(ahead->GetHeight(), static_cast<UINT>(entry.height));
        Canvas a(entry.width, entry.height), b(entry.width, entry.height);
        // The first picture goes through the prepared draw and the second through the definition,
        // so one comparison covers both the decoding and the drawing.
        DrawImage(a.dc(), ahead.get(), 0, 0);
        definition::DrawImage(b.dc(), again.get(), 0, 0);
        ::GdiFlush();
        for (int i = 0; i < entry.width * entry.height; ++i) {
            ASSERT_EQ(a.bits()[i] & 0xFFFFFF, b.bits()[i] & 0xFFFFFF) << "picture " << i;
        }
    }
    // An unknown name gives an empty pointer, also while the preload is running.
    EXPECT_FALSE(LoadImageResource(module, L"no_such_picture"));
    StopImagePreload();
}

// ---- what is prepared is made once: nothing grows over a thousand draws ----

TEST(drawing_FastPaths, GdiObjectsStayFlatOverAThousandDraws) {
    // A counter that never moved would make the comparison at the end pass whatever was leaked.
    ASSERT_EQ(testsupport::GdiCounterMovesBy(10), 10) << "the GDI object counter works";
    const LabelFonts fonts = CreateLabelFonts(L"Arial", false);
    const auto logo = LoadImageResource(::GetModuleHandleW(nullptr), L"logo");
    const auto body = LoadImageResource(::GetModuleHandleW(nullptr), L"tab_C_on");
    const auto pulse = LoadImageResource(::GetModuleHandleW(nullptr), L"FRAME_INPUTSELECTOR");
    LabelSlot label, box;
    // Announces the one framed place that drawAll uses for this label.
    box.SetPlaces({{148, 200, 300, 100, 95}});
    Canvas canvas(596, 556);
    auto drawAll = [&](int i) {
        // Re-rendered with the same inputs as some pages do on every paint, and with new ones.
        RenderLabel(nullptr, label, 0, 0, 200, 14, L"MIXER OUTPUT", RGB(0, 0, 1), RGB(0xE8, 0xE8, 0xE8),
                    fonts.labelFont.get(), nullptr);
        // The text changes when i is a multiple of 100 and changes back one round later. That
        // makes 20 real renders in the thousand rounds; all the others find their inputs
        // unchanged.
        RenderLabel(nullptr, box, 0, 0, 300, 100, i % 100 ? L"Buffer Size" : L"The drivers", RGB(0, 0, 1),
                    RGB(0xF8, 0xF8, 0xF8), fonts.labelFont.get(), nullptr);
        DrawLabel(canvas.dc(), label, 86, 375, 200, 14);
        DrawLabelFramed(canvas.dc(), box, 148, 200, 300, 100, 95);
        DrawImage(canvas.dc(), logo.get(), 0, 0);
        DrawImageStretchedX(canvas.dc(), body.get(), 29, 59, 90);
        // Ten successive rounds go through the whole pulse, so the faded draws are prepared for
        // each of its opacities.
        DrawImageFaded(canvas.dc(), pulse.get(), 383, 92, PulseOpacity(i));
        FillVeil(canvas.dc(), 0, 85, 596, 471);
    };
    // Ten rounds meet every opacity of the pulse and both texts, so whatever is made once exists
    // before the count is taken.
    for (int i = 0; i < 10; ++i) drawAll(i);
    const int before = testsupport::GdiObjectCount();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 1000; ++i) drawAll(i);
    // Exact equality: even one object leaked per text change would add 20.
    EXPECT_EQ(testsupport::GdiObjectCount(), before);
}

// ---- prepared draws live in the process's memory, labels at one byte a pixel ----

TEST(drawing_FastPaths, PreparedDrawsKeepNoGdiObjectAndLabelsOneBytePerPixel) {
    ASSERT_EQ(testsupport::GdiCounterMovesBy(10), 10) << "the GDI object counter works";
    const LabelFonts fonts = CreateLabelFonts(L"Arial", false);
    const auto logo = LoadImageResource(::GetModuleHandleW(nullptr), L"logo");
    Canvas canvas(596, 556);
    // The shared scratch surfaces made once.
    LabelSlot first;
    // Warms up with a label larger than the 120x14 ones below, and with a picture, so that shared
    // surfaces are not counted against the slots.
    RenderLabel(nullptr, first, 0, 0, 300, 40, L"warm", RGB(0, 0, 1), RGB(0xE8, 0xE8, 0xE8), fonts.labelFont.get(), nullptr);
    DrawLabel(canvas.dc(), first, 0, 0, 300, 40);
    DrawImage(canvas.dc(), logo.get(), 0, 0);
    const int before = testsupport::GdiObjectCount();
    ASSERT_GT(before, 0);
    constexpr int kSlots = 40;
    // The slots stay alive until the end of the test, so an object held by any prepared draw would
    // still be there when the count is taken.
    std::vector<LabelSlot> slots(kSlots);
    for (int i = 0; i < kSlots; ++i) {
        const std::wstring text = L"Output " + std::to_wstring(i);
        RenderLabel(nullptr, slots[static_cast<std::size_t>(i)], 0, 0, 120, 14, text.c_str(), RGB(0, 0, 1),
                    RGB(0xE8, 0xE8, 0xE8), fonts.labelFont.get(), nullptr);
        DrawLabel(canvas.dc(), slots[static_cast<std::size_t>(i)], 0, 14 * i, 120, 14);
        // Widths 100 to 139, none used twice, so no draw in this loop can reuse another's
        // preparation.
        DrawImageStretchedX(canvas.dc(), logo.get(), 0, 0, 100 + i);  // a new prepared way each
    }
    EXPECT_EQ(testsupport::GdiObjectCount(), before) << "a prepared draw holds no GDI object of its own";
    // A draw of the whole window's size into another context goes through a band of rows.
    Canvas plain(596, 556), defined(596, 556);
    DrawImageStretched(plain.dc(), logo.get(), 0, 0, 596, 556);
    definition::DrawImageStretched(defined.dc(), logo.get(), 0, 0, 596, 556);
    ::GdiFlush();
    // The whole draw covers 596 * 556 = 331376 pixels, about five times this limit, so a surface
    // as large as the draw would fail here.
    EXPECT_LE(PutBackSurfacePixels(), std::size_t{65536});
    // Compares whole 32-bit values, top byte included, unlike the other pixel checks.
    EXPECT_TRUE(std::equal(plain.bits(), plain.bits() + 596 * 556, defined.bits())) << "drawn as one draw draws it";
    for (const LabelSlot& slot : slots) {
        const PreparedDrawing* drawing = slot.Prepared(120, 14, -1);
        ASSERT_NE(drawing, nullptr);
        // One colour on one background: a byte a pixel at most, and a small table of colours.
        EXPECT_LE(drawing->StoredBytes(), std::size_t{120 * 14 + 4 * 256});
    }
    // Most of a label is its background: its rows are kept as runs of one colour.
    LabelSlot box;
    RenderLabel(nullptr, box, 0, 0, 300, 100, L"Buffer Size", RGB(0, 0, 1), RGB(0xF8, 0xF8, 0xF8), fonts.labelFont.get(),
                nullptr);
    // No DrawLabel was called for this slot and no places were set, yet a draw for the rendered
    // size must be there.
    ASSERT_NE(box.Prepared(300, 100, -1), nullptr);
    // 7500 bytes for 30000 pixels, a quarter of a byte each, which one byte per pixel could not
    // meet.
    EXPECT_LE(box.Prepared(300, 100, -1)->StoredBytes(), std::size_t{300 * 100 / 4});
}

}  // namespace

// ---- pictures are decoded into pixels of their own, exactly as GDI+'s codec decodes them ----

namespace {

// GDI+'s codec's decode of a PNG file's bytes, as 32-bit ARGB rows; empty when it does not decode.
std::vector<std::uint32_t> CodecPixels(const void* bytes, std::size_t size, int* width, int* height) {
    std::vector<std::uint32_t> out;
    // The stream works on its own copy of the bytes. A failure gives null, and the function then
    // answers with no pixels and leaves width and height as they were.
    IStream* stream = ::SHCreateMemStream(static_cast<const BYTE*>(bytes), static_cast<UINT>(size));
    if (!stream) return out;
    {
        // The inner block destroys the bitmap before the stream is released, because GDI+ may read
        // from the stream for as long as the bitmap lives. FALSE turns off colour correction,
        // which would alter the pixels.
        Gdiplus::Bitmap bitmap(stream, FALSE);
        *width = static_cast<int>(bitmap.GetWidth());
        *height = static_cast<int>(bitmap.GetHeight());
        Gdiplus::Rect all(0, 0, *width, *height);
        Gdiplus::BitmapData locked{};
        // LockBits converts to 32-bit ARGB whatever format the file has. If either step fails, out
        // stays empty, and the callers check for that.
        if (bitmap.GetLastStatus() == Gdiplus::Ok &&
            bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) == Gdiplus::Ok) {
            out.resize(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height));
            // Copied row by row because the distance between rows is given by Stride and need not
            // equal the width times four.
            for (int y = 0; y < *height; ++y)
                std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(*width)],
                            static_cast<const BYTE*>(locked.Scan0) + y * locked.Stride,
                            static_cast<std::size_t>(*width) * 4);
            bitmap.UnlockBits(&locked);
        }
    }
    stream->Release();
    return out;
}

// Reads any bitmap in the same layout as CodecPixels, so the two results can be compared index by
// index. A failed lock gives an empty vector, which the caller notices by its size.
std::vector<std::uint32_t> BitmapPixels(Gdiplus::Bitmap& bitmap) {
    const int width = static_cast<int>(bitmap.GetWidth()), height = static_cast<int>(bitmap.GetHeight());
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData locked{};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) != Gdiplus::Ok) return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    static_cast<const BYTE*>(locked.Scan0) + y * locked.Stride, static_cast<std::size_t>(width) * 4);
    bitmap.UnlockBits(&locked);
    return out;
}

BOOL CALLBACK CollectImageName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
    // A numbered resource carries its id in place of a string pointer and must not be read as
    // text. The name is copied into the vector, since the pointer is good only during the
    // callback.
    if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(name);
    return TRUE;
}

// Keeps the low byte of each character, which is enough for plain names in trace messages.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(drawing_OwnPixels, EveryPictureOfTheModuleIsTheCodecsDecodeInPixelsOfItsOwn) {
    HMODULE module = ::GetModuleHandleW(nullptr);
    std::vector<std::wstring> names;
    ::EnumResourceNamesW(module, L"IMAGE", &CollectImageName, reinterpret_cast<LONG_PTR>(&names));
    // Also catches an enumeration that failed or found nothing, which would otherwise leave the
    // loop below empty and the test passing.
    ASSERT_GE(names.size(), std::size(kImageCatalog));
    for (const std::wstring& name : names) {
        SCOPED_TRACE(Narrow(name));
        const HRSRC resource = ::FindResourceW(module, name.c_str(), L"IMAGE");
        ASSERT_TRUE(resource);
        // Resource memory belongs to the module and stays valid while it is loaded, so nothing is
        // freed here.
        const void* bytes = ::LockResource(::LoadResource(module, resource));
        int width = 0, height = 0;
        const std::vector<std::uint32_t> codec = CodecPixels(bytes, ::SizeofResource(module, resource), &width, &height);
        ASSERT_FALSE(codec.empty());
        const auto picture = LoadImageResource(module, name.c_str());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->GetWidth(), static_cast<UINT>(width)) << "the picture has its size";
        // GDI+'s getters and LockBits are not const, so the cast is needed even though the picture
        // is only read.
        auto* image = const_cast<Gdiplus::Bitmap*>(PictureSource(picture.get()));
        // A bitmap over memory, not one the codec made from the file.
        GUID format = {};
        ASSERT_EQ(image->GetRawFormat(&format), Gdiplus::Ok);
        // A bitmap opened from a PNG stream would report the PNG format here.
        EXPECT_TRUE(format == Gdiplus::ImageFormatMemoryBMP);
        EXPECT_EQ(image->GetPixelFormat(), PixelFormat32bppARGB);
        ASSERT_EQ(static_cast<int>(image->GetWidth()), width);
        ASSERT_EQ(static_cast<int>(image->GetHeight()), height);
        const std::vector<std::uint32_t> own = BitmapPixels(*image);
        // Must come before the loop, which indexes both vectors with one counter; it also catches
        // a lock that failed.
        ASSERT_EQ(own.size(), codec.size());
        for (std::size_t i = 0; i < own.size(); ++i)
            ASSERT_EQ(own[i], codec[i]) << "pixel " << i % static_cast<std::size_t>(width) << ","
                                        << i / static_cast<std::size_t>(width);
    }
}

// Every picture set of the tree (also those the program does not link yet), decoded by the
// program's decoder and by GDI+'s codec.
TEST(drawing_OwnPixels, EveryPictureFileOfEverySetDecodesAsTheCodecDecodesIt) {
    // The literals are joined by the compiler, so the macro must expand to a string literal. Its
    // slashes are then turned into backslashes for the file search.
    std::wstring root = L"Z:" QX_RES_DIR_W;
    for (wchar_t& c : root)
        if (c == L'/') c = L'\\';
    int files = 0, sets = 0;
    WIN32_FIND_DATAW set;
    const HANDLE sets_found = ::FindFirstFileW((root + L"\\images*").c_str(), &set);
    ASSERT_NE(sets_found, INVALID_HANDLE_VALUE);
    do {
        // In a do-while loop, continue jumps to the condition, so the search still moves on to the
        // next entry. Plain files that match the pattern are passed over, as is images_tests.
        if (!(set.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || std::wstring(set.cFileName) == L"images_tests") continue;
        ++sets;
        const std::wstring folder = root + L"\\" + set.cFileName + L"\\";
        WIN32_FIND_DATAW file;
        const HANDLE found = ::FindFirstFileW((folder + L"*.png").c_str(), &file);
        // A folder without PNG files still counts as a set. There is no search handle to close in
        // this case.
        if (found == INVALID_HANDLE_VALUE) continue;
        do {
            const std::wstring path = folder + file.cFileName;
            SCOPED_TRACE(Narrow(path));
            const std::string read = win32::ReadWholeFile(path);
            ASSERT_FALSE(read.empty());
            const std::vector<unsigned char> bytes(read.begin(), read.end());
            int width = 0, height = 0;
            const std::vector<std::uint32_t> codec = CodecPixels(bytes.data(), bytes.size(), &width, &height);
            ASSERT_FALSE(codec.empty());
            // Decodes from the very bytes the codec was given, straight through the decoder,
            // without the resource loader or a GDI+ bitmap.
            const png::Pixels own = png::DecodeBgra(bytes.data(), bytes.size());
            ASSERT_TRUE(own.bgra);
            ASSERT_EQ(own.width, width);
            ASSERT_EQ(own.height, height);
            // A 32-bit ARGB value lies in memory as blue, green, red, alpha, the order of the
            // decoder's bytes, so the two can be compared directly. The sizes checked above make
            // the byte count right for both.
            ASSERT_EQ(std::memcmp(own.bgra.get(), codec.data(), codec.size() * 4), 0);
            ++files;
        } while (::FindNextFileW(found, &file));
        ::FindClose(found);
    } while (::FindNextFileW(sets_found, &set));
    ::FindClose(sets_found);
    std::printf("  %d pictures in %d sets decode as the codec decodes them\n", files, sets);
    EXPECT_GE(sets, 1);
    // Guards against a wrong folder or an almost empty one, where hardly anything would have been
    // compared.
    EXPECT_GE(files, static_cast<int>(std::size(kImageCatalog)));
}
