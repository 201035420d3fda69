// A picture sheet of the drawing kit: the frame's band and tab strip, every picture of the
// catalog at natural size, and labels (one line, a right-aligned column, wrapped, framed
// over a veil), saved as one PNG.   drawing_demo_sheet.exe OUT.png
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "tests/support/reference_image.hpp"

namespace {

// The width is fixed; the height follows from how many rows the pictures need.
constexpr int kSheetWidth = 1200;
constexpr COLORREF kInk = RGB(0, 0, 1);
constexpr COLORREF kBody = RGB(0xE8, 0xE8, 0xE8);

// The right and bottom edges are not painted, so areas that share an edge neither overlap nor
// leave a gap.
void Fill(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    win32::GdiBrush brush(::CreateSolidBrush(colour));
    RECT r = {x, y, x + w, y + h};
    ::FillRect(dc, &r, brush.get());
}

// The pointer leads into the vector and holds only while that is neither changed nor destroyed;
// null when no picture has the name.
const NamedImage* Find(const std::vector<NamedImage>& images, const wchar_t* name) {
    for (const auto& image : images)
        if (image.name == name) return &image;
    return nullptr;
}
const Gdiplus::Bitmap* Bitmap(const std::vector<NamedImage>& images, const wchar_t* name) {
    const NamedImage* image = Find(images, name);
    return image && image->real ? image->bitmap.get() : nullptr;
}

// The frame's band and tab strip with slot `shown` selected, as the dialog draws them.
void DrawFrame(HDC dc, const std::vector<NamedImage>& images, int shown, int top) {
    Fill(dc, 0, top, 596, 85, RGB(0, 0, 0));
    Fill(dc, 0, top + 85, 596, 40, kBody);
    DrawImage(dc, Bitmap(images, L"logo"), 0, top);
    // The strip joins without gaps: the first middle runs from 29 to 119, where joint 0 begins;
    // each further slot is 112 wide, a joint of 22 and a middle of 90, and the right end follows
    // at 119 + 3 * 112 = 455.
    const int y = top + 59;
    DrawImage(dc, Bitmap(images, shown == 0 ? L"tab_L-end_on" : L"tab_L-end_off"), 7, y);
    DrawImageStretchedX(dc, Bitmap(images, shown == 0 ? L"tab_C_on" : L"tab_C_off"), 29, y, 90);
    for (int i = 0; i < 3; ++i) {
        // Joint i lies between slots i and i + 1 and shows which neighbour is selected. With slot
        // 1 shown, joint 0 is tab_L_on, joint 1 tab_R_on and joint 2 tab_R_off.
        const wchar_t* joint = shown == i + 1 ? L"tab_L_on" : shown == i ? L"tab_R_on" : L"tab_R_off";
        DrawImage(dc, Bitmap(images, joint), 119 + 112 * i, y);
        DrawImageStretchedX(dc, Bitmap(images, shown == i + 1 ? L"tab_C_on" : L"tab_C_off"), 141 + 112 * i, y, 90);
    }
    DrawImage(dc, Bitmap(images, shown == 3 ? L"tab_R-end_on" : L"tab_R-end_off"), 455, y);
    const wchar_t* captions[] = {L"MIXER INPUT", L"MIXER OUTPUT", L"ASIO", L"About"};
    // Same left edges and width as the middles: 29, 141, 253 and 365, each 90 wide.
    for (int i = 0; i < 4; ++i) DrawSmoothText(dc, captions[i], 0, 29 + 112 * i, top + 64, 90, false);
}

}  // namespace

// Returns 2 for a missing argument, 1 when something cannot be made or saved, and 0 once the sheet
// is written.
int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: drawing_demo_sheet OUT.png\n");
        return 2;
    }
    // Declared before every GDI+ bitmap, so that it is destroyed after them; they must not outlive
    // the runtime.
    GdiplusRuntime runtime;
    if (!runtime.started()) return 1;
    const std::vector<NamedImage> images = CatalogImages();

    // Flow layout of the pictures, each with its name under it.
    struct Place {
        int x, y;
    };
    // Runs parallel to images: places[i] belongs to images[i].
    std::vector<Place> places;
    const int picturesTop = 160;
    int x = 10, y = picturesTop, rowHeight = 0;
    for (const auto& image : images) {
        // A narrow picture still gets 120 pixels, the least width its caption is drawn in, and 10
        // for the gap.
        const int cellWidth = std::max(image.width, 120) + 10;
        // A cell that ends exactly at the edge still fits: at x = 1000 a cell of 200 stays in the
        // row, one of 201 starts the next.
        if (x + cellWidth > kSheetWidth) {
            x = 10;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += cellWidth;
        // The extra 18 pixels hold the caption under the picture.
        rowHeight = std::max(rowHeight, image.height + 18);
    }
    const int labelsTop = y + rowHeight + 20;
    const int outlinesTop = labelsTop + 420;
    // Room for two rows of outlines, which at seven a row is 14; more would need a taller sheet.
    const int sheetHeight = outlinesTop + 2 * (164 + 24) + 10;

    win32::WindowDc screen(nullptr);
    win32::MemoryDc dc(::CreateCompatibleDC(screen.get()));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSheetWidth;
    // A negative height makes the rows run from the top down, as the positive stride of the GDI+
    // bitmap below expects.
    info.bmiHeader.biHeight = -sheetHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win32::GdiBitmap sheet(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!sheet) return 1;
    {
        // The block ends with GdiFlush because GDI may hold drawing back, and the pixels are read
        // straight from memory afterwards.
        win32::SelectGuard select(dc.get(), sheet.get());
        Fill(dc.get(), 0, 0, kSheetWidth, sheetHeight, kBody);

        DrawFrame(dc.get(), images, 1, 0);
        DrawSmoothText(dc.get(), L"Frame band and tab strip (slot 1 shown); below: every picture of the catalog", 0x50,
                       0, 132, 596, true);

        for (std::size_t i = 0; i < images.size(); ++i) {
            const auto& image = images[i];
            DrawImage(dc.get(), image.bitmap.get(), places[i].x, places[i].y);
            const std::wstring caption = image.name + (image.real ? L"" : L" (stand-in)");
            DrawSmoothText(dc.get(), caption.c_str(), image.real ? 0x30 : 0xC0, places[i].x, places[i].y + image.height + 2,
                           std::max(image.width, 120), true);
        }

        // Labels, rendered at four times their size and drawn 4:1.
        const LabelFonts fonts = CreateLabelFonts(L"Arial", false);
        const int top = labelsTop;
        DrawSmoothText(dc.get(), L"Labels: one line, right-aligned column, wrapped, framed at 95 % over a veil", 0x50, 10,
                       top - 18, 500, true);
        LabelSlot line;
        RenderLabel(nullptr, line, 6, 2, 200, 14, L"Connected", RGB(0, 0, 0xFF), RGB(0xD0, 0xD0, 0xD0),
                    fonts.labelFont.get(), nullptr);
        DrawLabel(dc.get(), line, 10, top, 200, 14);

        // One variable serves all four calls, so what one leaves in it reaches the next; the
        // single label above passes null instead.
        int cell = 0;
        const wchar_t* column[] = {L"1920", L"64", L"512", L"128"};
        for (int i = 0; i < 4; ++i) {
            LabelSlot value;
            RenderLabel(nullptr, value, 0, 0, 80, 14, column[i], kInk, RGB(0xD3, 0xD3, 0xD3), fonts.labelFont.get(), &cell);
            DrawLabel(dc.get(), value, 10, top + 24 + 18 * i, 80, 14);
        }

        const std::wstring explanation = ExplanationText();
        LabelSlot wrapped;
        RenderWrappedLabel(nullptr, wrapped, 0, 0, 519, 100, explanation.c_str(), RGB(0x50, 0x50, 0x50), kBody,
                           fonts.textFont.get(), 0, fonts.labelFont.get(), true);
        DrawLabel(dc.get(), wrapped, 230, top, 519, 100);

        // A message box over a dimmed part of the sheet.
        DrawFrame(dc.get(), images, 2, top + 120);
        // Starts where the 85-pixel band ends (120 + 85 = 205) and so covers the strip's lower
        // part with the page.
        Fill(dc.get(), 0, top + 205, 596, 175, kBody);
        DrawImage(dc.get(), Bitmap(images, L"pc"), 20, top + 210);
        DrawImage(dc.get(), Bitmap(images, L"mixer"), 383, top + 210);
        // After the pictures it is to dim and before the message, which must stay clear of it.
        FillVeil(dc.get(), 0, top + 205, 596, 175);
        LabelSlot message;
        // The same place, size and percentage as in the DrawLabelFramed call below; change them
        // together.
        message.SetPlaces({{108, top + 220, 380, 60, 95}});
        RenderWrappedLabel(nullptr, message, 10, 0, 380, 60, L"\n\nThe QX-7000 ASIO drivers have not been installed.",
                           kInk, RGB(0xF8, 0xF8, 0xF8), fonts.textFont.get(), 10, fonts.labelFont.get(), true);
        DrawLabelFramed(dc.get(), message, 108, top + 220, 380, 60, 95);

        // Every outline over the mixer picture, where the pages draw both: the outline must sit
        // on the control it names.
        DrawSmoothText(dc.get(), L"The outlines over the mixer picture", 0x50, 10, outlinesTop - 18, 300, true);
        std::vector<const wchar_t*> outlines = {L"FRAME_INPUTSELECTOR"};
        for (const wchar_t* name : kHighlightFrameImages) outlines.push_back(name);
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            // Outline 8, for example, lands in the second row and second column, at x = 180 and
            // 188 below the first row.
            const int tileX = 10 + static_cast<int>(i % 7) * 170;
            const int tileY = outlinesTop + static_cast<int>(i / 7) * (164 + 24);
            DrawImage(dc.get(), Bitmap(images, L"mixer"), tileX, tileY);
            // Drawn at the same corner as the mixer, so any shift between the outline and its
            // control comes from the pictures themselves.
            DrawImage(dc.get(), Bitmap(images, outlines[i]), tileX, tileY);
            DrawSmoothText(dc.get(), outlines[i], 0x30, tileX, tileY + 166, 160, true);
        }
        ::GdiFlush();
    }

    CLSID png;
    if (!testsupport::PngEncoder(&png)) return 1;
    // Uses the sheet's pixels without copying them, so the sheet must live until the save is done.
    // 32-bit rows need no padding, which makes the stride width * 4, and the RGB format ignores
    // the fourth byte.
    Gdiplus::Bitmap out(kSheetWidth, sheetHeight, kSheetWidth * 4, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
    if (out.Save(argv[1], &png, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "could not write %ls\n", argv[1]);
        return 1;
    }
    std::printf("%ls: %zu pictures, %d x %d\n", argv[1], images.size(), kSheetWidth, sheetHeight);
    return 0;
}
