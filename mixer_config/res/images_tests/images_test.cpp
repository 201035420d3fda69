// The pictures as linked into a module: every name the program asks for is there, decodes
// with GDI+ at its catalog size, and the pieces that the pages draw side by side meet
// without a seam.
#include "image_catalog.hpp"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Keeps GDI+ running for the whole test run: googletest calls SetUp before the first test and
// TearDown after the last. Bitmaps exist only inside Load, so none is left when GDI+ shuts down.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        // The token identifies this startup and must be kept for GdiplusShutdown. A fatal failure
        // here keeps the tests from running without GDI+.
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};
// Registration has to happen before RUN_ALL_TESTS, which the initialisation of this global
// ensures. Googletest takes ownership of the environment and deletes it, so nothing here may do
// so.
[[maybe_unused]] const auto* const kGdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

// Cuts each wide character to one char, which keeps ASCII names intact; use it for names in
// messages, not for general text.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Channels are int rather than bytes so that Near can subtract them and get a negative difference.
struct Argb {
    int a, r, g, b;
};

// Lets googletest print the channel values when a Near predicate fails.
std::ostream& operator<<(std::ostream& out, const Argb& p) {
    return out << "argb(" << p.a << "," << p.r << "," << p.g << "," << p.b << ")";
}

// Allows a difference of 1 in each channel separately, alpha included: 232 matches 231 and 233 but
// not 234.
bool Near(const Argb& x, const Argb& y) {
    auto close = [](int u, int v) { return u - v <= 1 && v - u <= 1; };
    return close(x.a, y.a) && close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b);
}

// The defaults describe a picture that was not loaded, and Load fills in fields as it advances, so
// a test can tell a missing resource from a wrong signature or a failed decode. An empty argb
// means there are no pixels to read.
struct Picture {
    bool found = false;
    bool png = false;
    // Starts as an error so that a picture which never reached the decoder does not pass for Ok.
    Gdiplus::Status status = Gdiplus::GenericError;
    // The format GDI+ reports for the decoded bitmap, not the 32-bit layout in which argb is
    // stored.
    Gdiplus::PixelFormat format = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row

    // Needs a non-empty argb and a point inside the picture, as nothing is range-checked here. A
    // pixel 0xFFE8E8E8 splits into alpha 255 and 232 for each colour.
    Argb At(int x, int y) const {
        const std::uint32_t v = argb[static_cast<std::size_t>(y) * width + x];
        return {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
};

// Decodes the resource the way the program does: from a memory stream, plain GDI+ bitmap.
Picture Load(const wchar_t* name) {
    Picture pic;
    // A null name gives the module of the running executable, so the resources tested are the ones
    // linked into the test program.
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC info = ::FindResourceW(module, name, L"IMAGE");
    if (!info) return pic;
    pic.found = true;
    const DWORD size = ::SizeofResource(module, info);
    const HGLOBAL data = ::LoadResource(module, info);
    const auto* bytes = static_cast<const BYTE*>(::LockResource(data));
    // The size test also guards the memcmp below, which reads eight bytes.
    if (!bytes || size < 8) return pic;
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    pic.png = std::memcmp(bytes, kSignature, sizeof kSignature) == 0;

    // The stream holds its own copy of the bytes and starts with one reference, given back by
    // Release below.
    IStream* stream = ::SHCreateMemStream(bytes, size);
    if (!stream) return pic;
    {
        // The inner block ends the bitmap's life before the stream is released, because GDI+ may
        // read from the stream for as long as the bitmap exists. FALSE leaves embedded colour
        // correction off.
        Gdiplus::Bitmap bitmap(stream, FALSE);
        pic.status = bitmap.GetLastStatus();
        if (pic.status == Gdiplus::Ok) {
            pic.format = bitmap.GetPixelFormat();
            pic.width = static_cast<int>(bitmap.GetWidth());
            pic.height = static_cast<int>(bitmap.GetHeight());
            Gdiplus::Rect all(0, 0, pic.width, pic.height);
            Gdiplus::BitmapData locked{};
            // LockBits converts to 32-bit ARGB whatever the source format, so a 24-bit picture
            // gets alpha 255. If locking fails, argb stays empty although status is Ok, which is
            // why pixel tests check argb itself.
            if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) ==
                Gdiplus::Ok) {
                pic.argb.resize(static_cast<std::size_t>(pic.width) * pic.height);
                for (int y = 0; y < pic.height; ++y) {
                    // Rows are copied one at a time because Stride is the distance between rows in
                    // memory, which may exceed width * 4 and is negative for a bottom-up layout.
                    std::memcpy(&pic.argb[static_cast<std::size_t>(y) * pic.width],
                                static_cast<const BYTE*>(locked.Scan0) + y * locked.Stride,
                                static_cast<std::size_t>(pic.width) * 4);
                }
                bitmap.UnlockBits(&locked);
            }
        }
    }
    stream->Release();
    return pic;
}

TEST(ResImagesCatalog, EveryCatalogNameIsAPngOfItsSize) {
    for (const ImageEntry& entry : kImageCatalog) {
        SCOPED_TRACE(Narrow(entry.name));
        const Picture pic = Load(entry.name);
        // ASSERT leaves the whole test at the first picture that is missing or does not decode,
        // while the EXPECT checks let the loop go on to later entries.
        ASSERT_TRUE(pic.found);
        EXPECT_TRUE(pic.png);
        ASSERT_EQ(pic.status, Gdiplus::Ok);
        // 8-bit RGB or RGBA; a palette or 16-bit PNG would decode to another format.
        EXPECT_TRUE(pic.format == PixelFormat32bppARGB || pic.format == PixelFormat24bppRGB)
            << std::hex << pic.format;
        EXPECT_EQ(pic.width, entry.width);
        EXPECT_EQ(pic.height, entry.height);
    }
}

// Called once per resource name; the last argument carries the caller's vector through the Windows
// API.
BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
    // A numeric resource id arrives as a small integer in the pointer and must not be read as a
    // string. Id 128 would be stored as "#128", which then shows up as an unexpected name.
    reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(
        IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
    // TRUE asks for the next name; FALSE would end the enumeration early.
    return TRUE;
}

TEST(ResImagesCatalog, ModuleHoldsExactlyTheCatalogInUpperCase) {
    std::vector<std::wstring> names;
    ::EnumResourceNamesW(::GetModuleHandleW(nullptr), L"IMAGE", CollectName,
                         reinterpret_cast<LONG_PTR>(&names));
    std::set<std::wstring> expected;
    for (const ImageEntry& entry : kImageCatalog) {
        std::wstring upper = entry.name;
        for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
        // Two catalog names that differ only in case, such as "logo" and "LOGO", would merge here
        // and leave the set smaller than kImageCount.
        expected.insert(upper);
    }
    EXPECT_EQ(expected.size(), kImageCount) << "a name appears twice in the catalog";
    EXPECT_EQ(std::set<std::wstring>(names.begin(), names.end()), expected);
    // The set comparison above ignores repeats, so the raw list is counted as well.
    EXPECT_EQ(names.size(), expected.size());
}

// Pieces drawn next to each other: the column of `piece` that touches `body` must match
// the body's first column (the only one the stretched drawing uses), row by row.
struct Seam {
    const wchar_t* piece;
    // True compares the piece's last column, as for BUTTON_NORMAL_L, whose right side touches the
    // body; false compares its first column.
    bool pieceLastColumn;
    const wchar_t* body;
};

std::ostream& operator<<(std::ostream& out, const Seam& s) {
    return out << Narrow(s.piece) << (s.pieceLastColumn ? " right of " : " left of ") << Narrow(s.body);
}

// Each Seam in the list below becomes a test of its own. Pieces such as tab_L_on, which join an
// unselected body on one side and the selected one on the other, are listed twice, once per side.
class ResImagesSeams : public ::testing::TestWithParam<Seam> {};

TEST_P(ResImagesSeams, MatchTheBodyColumn) {
    const Seam& seam = GetParam();
    const Picture piece = Load(seam.piece);
    const Picture body = Load(seam.body);
    // At indexes argb directly, so both pictures must hold pixels, and equal heights let one row
    // loop serve both.
    ASSERT_FALSE(piece.argb.empty());
    ASSERT_FALSE(body.argb.empty());
    ASSERT_EQ(piece.height, body.height);
    // For tab_L-end_on, 22 pixels wide, this picks column 21.
    const int x = seam.pieceLastColumn ? piece.width - 1 : 0;
    for (int y = 0; y < piece.height; ++y) {
        EXPECT_PRED2(Near, piece.At(x, y), body.At(0, y)) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TabStripAndButtons, ResImagesSeams,
    ::testing::Values(Seam{L"tab_L-end_on", true, L"tab_C_on"}, Seam{L"tab_L-end_off", true, L"tab_C_off"},
                      Seam{L"tab_L_on", false, L"tab_C_off"}, Seam{L"tab_L_on", true, L"tab_C_on"},
                      Seam{L"tab_R_on", false, L"tab_C_on"}, Seam{L"tab_R_on", true, L"tab_C_off"},
                      Seam{L"tab_R_off", false, L"tab_C_off"}, Seam{L"tab_R_off", true, L"tab_C_off"},
                      Seam{L"tab_R-end_on", false, L"tab_C_on"},
                      Seam{L"tab_R-end_off", false, L"tab_C_off"},
                      Seam{L"BUTTON_NORMAL_L", true, L"BUTTON_NORMAL_C"},
                      Seam{L"BUTTON_NORMAL_R", false, L"BUTTON_NORMAL_C"},
                      Seam{L"BUTTON_OVER_L", true, L"BUTTON_OVER_C"},
                      Seam{L"BUTTON_OVER_R", false, L"BUTTON_OVER_C"},
                      Seam{L"BUTTON_ON_L", true, L"BUTTON_ON_C"}, Seam{L"BUTTON_ON_R", false, L"BUTTON_ON_C"}));

TEST(ResImagesShapes, ShownTabOpensIntoTheBody) {
    const Picture on = Load(L"tab_C_on");
    ASSERT_FALSE(on.argb.empty());
    for (int x = 0; x < on.width; ++x) {
        // Near accepts 231 to 233 per colour for the expected 0xE8, but the row must be opaque to
        // within one step of alpha.
        EXPECT_PRED2(Near, on.At(x, on.height - 1), (Argb{255, 0xE8, 0xE8, 0xE8}));
    }
}

TEST(ResImagesShapes, PullDownButtonLiesOnTheBoxOutline) {
    // The box's black outline runs along the button's top and bottom rows and its last column.
    const Picture arrow = Load(L"pulldown_arrow");
    ASSERT_FALSE(arrow.argb.empty());
    const Argb black{255, 0, 0, 0};
    for (int x = 0; x < arrow.width; ++x) {
        EXPECT_PRED2(Near, arrow.At(x, 0), black) << "x " << x;
        EXPECT_PRED2(Near, arrow.At(x, arrow.height - 1), black) << "x " << x;
    }
    // Only the last column is tested from top to bottom; in the first column just the two end
    // pixels, covered by the loop above, must be black.
    for (int y = 0; y < arrow.height; ++y) {
        EXPECT_PRED2(Near, arrow.At(arrow.width - 1, y), black) << "y " << y;
    }
}

TEST(ResImagesShapes, OutlinesSitOnDistinctControlsOfTheMixer) {
    const Picture mixer = Load(L"mixer");
    ASSERT_FALSE(mixer.argb.empty());
    // The input selector close-up, drawn at mixer x 136 before the mixer, shows to its right.
    for (int y = 0; y < mixer.height; ++y) {
        // Only alpha matters here, as a fully transparent pixel hides nothing whatever its colour.
        // ASSERT stops at the first bad pixel instead of reporting thousands.
        for (int x = 141; x < mixer.width; ++x) ASSERT_EQ(mixer.At(x, y).a, 0) << x << "," << y;
    }
    std::vector<const wchar_t*> outlines(std::begin(kHighlightFrameImages), std::end(kHighlightFrameImages));
    outlines.push_back(L"FRAME_INPUTSELECTOR");
    std::set<std::vector<int>> boxes;
    for (const wchar_t* name : outlines) {
        SCOPED_TRACE(Narrow(name));
        const Picture frame = Load(name);
        // Equal sizes let one x, y address the same point in outline and mixer. A frame that was
        // not found has width 0 and stops here, before At is used.
        ASSERT_EQ(frame.width, mixer.width);
        ASSERT_EQ(frame.height, mixer.height);
        // The box starts inside out, so the first drawn pixel sets all four edges. With nothing
        // drawn, right stays -1 and left stays at the width, which the ASSERT_GE below catches.
        int left = frame.width, top = frame.height, right = -1, bottom = -1;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (frame.At(x, y).a == 0) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                // Wherever the outline draws, the mixer's body is beneath it.
                ASSERT_EQ(mixer.At(x, y).a, 255) << x << "," << y;
            }
        }
        ASSERT_GE(right, left) << "no outline drawn";
        // The insertion fails only when all four edges equal those of an earlier outline; boxes
        // may overlap.
        EXPECT_TRUE(boxes.insert({left, top, right, bottom}).second) << "same place as another outline";
    }
}

// The shadow pieces leave the box itself clear (the list body and the translucent message
// are drawn over it) and darken right outside its edge.
struct ShadowEdge {
    const wchar_t* name;
    // Two pixels in the piece's own coordinates, one within the box and one in the shadow beyond
    // it. For PLDWN_SHADOW_LU, (14, 8) is the box corner and (13, 12) lies one column left of the
    // box.
    int insideX, insideY, outsideX, outsideY;
};

std::ostream& operator<<(std::ostream& out, const ShadowEdge& s) { return out << Narrow(s.name); }

class ResImagesShadows : public ::testing::TestWithParam<ShadowEdge> {};

TEST_P(ResImagesShadows, ClearOverTheBoxDarkOutside) {
    const ShadowEdge& edge = GetParam();
    const Picture pic = Load(edge.name);
    ASSERT_FALSE(pic.argb.empty());
    EXPECT_EQ(pic.At(edge.insideX, edge.insideY).a, 0);
    const Argb out = pic.At(edge.outsideX, edge.outsideY);
    // The shadow may be faint but must be visible: alpha 25 of 255 is the least that passes. Its
    // three colours together must stay below 30, so it is close to black.
    EXPECT_GT(out.a, 24) << out;
    EXPECT_LT(out.r + out.g + out.b, 30) << out;
}

// Where the box lies in each piece follows from where the pages draw them: the box's
// top-left corner is at (14, 8) of the upper left piece, its bottom ends above row 9 of
// the lower pieces, and the upper edge piece is drawn 2 pixels lower than the corners.
INSTANTIATE_TEST_SUITE_P(
    DropShadow, ResImagesShadows,
    ::testing::Values(ShadowEdge{L"PLDWN_SHADOW_LU", 14, 8, 13, 12}, ShadowEdge{L"PLDWN_SHADOW_CU", 0, 6, 0, 5},
                      ShadowEdge{L"PLDWN_SHADOW_RU", 13, 8, 14, 12}, ShadowEdge{L"PLDWN_SHADOW_LC", 14, 0, 13, 0},
                      ShadowEdge{L"PLDWN_SHADOW_RC", 13, 1, 14, 1}, ShadowEdge{L"PLDWN_SHADOW_LD", 14, 8, 14, 9},
                      ShadowEdge{L"PLDWN_SHADOW_CD", 1, 8, 1, 9}, ShadowEdge{L"PLDWN_SHADOW_RD", 13, 8, 13, 9}));

#pragma pack(push, 2)
// One entry of an icon group as stored in the resource. Packing to 2 keeps it at 14 bytes; default
// alignment would pad it to 16, and every entry after the first would be read from the wrong
// offset.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(ResImagesIcon, HoldsFourSizesThatDecode) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(128), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const BYTE*>(::LockResource(::LoadResource(module, group)));
    ASSERT_NE(dir, nullptr);
    WORD count = 0;
    // The count sits after two WORDs in a 6-byte header. memcpy avoids reading through a pointer
    // of another type or alignment; entry 1 then starts at 6 + 14 = 20.
    std::memcpy(&count, dir + 4, sizeof count);
    std::set<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, dir + 6 + i * sizeof(GroupIconEntry), sizeof entry);
        // A width of 256 does not fit in a BYTE, so the icon format stores it as 0.
        const int size = entry.width == 0 ? 256 : entry.width;
        sizes.insert(size);
        SCOPED_TRACE(size);
        EXPECT_EQ(entry.bitCount, 32);
        // The group holds only descriptions; the image itself is a separate RT_ICON resource found
        // by the entry's id.
        const HRSRC image = ::FindResourceW(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_NE(image, nullptr);
        auto* bits = static_cast<BYTE*>(::LockResource(::LoadResource(module, image)));
        // Asking for the entry's own size avoids scaling. The icon is not shared, so it has to be
        // destroyed at the end of the loop body.
        const HICON icon = ::CreateIconFromResourceEx(bits, ::SizeofResource(module, image), TRUE,
                                                      0x00030000, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        ICONINFO iconInfo{};
        // GetIconInfo creates new bitmaps that belong to the caller, so both are deleted below,
        // separately from the icon. The colour bitmap is null for a black-and-white icon, hence
        // the fallback to the mask.
        ASSERT_TRUE(::GetIconInfo(icon, &iconInfo));
        BITMAP bm{};
        ::GetObjectW(iconInfo.hbmColor ? iconInfo.hbmColor : iconInfo.hbmMask, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, size);
        if (iconInfo.hbmColor) ::DeleteObject(iconInfo.hbmColor);
        if (iconInfo.hbmMask) ::DeleteObject(iconInfo.hbmMask);
        ::DestroyIcon(icon);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 256}));
}

}  // namespace
