// Cost of the drawing kit's operations into a 596 x 556 back buffer, against one plain
// block transfer of that buffer (the floor every paint pays anyway).
//   drawing_bench.exe [milliseconds per operation, default 300]
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/labels.hpp"

namespace {

// Reads the performance counter as seconds. The counter's frequency is fixed while the system
// runs, so the lambda asks for it once, at the first call, and the static keeps it. Results have
// no meaningful zero, so only the difference of two calls is of use.
double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Microseconds per call, running the operation for about `budget` seconds.
double Measure(const std::function<void()>& operation, double budget) {
    operation();  // warm up
    // Counting starts after the warm-up call, so one-time costs such as first-use allocation stay
    // out of the average.
    long calls = 0;
    const double start = Seconds();
    double elapsed = 0;
    // The body runs before the budget is tested, so even a budget of zero gives one batch of ten
    // and the division below never sees zero calls.
    do {
        // Ten calls to one reading of the clock keep the cost of the reading small beside that of
        // a fast operation.
        for (int i = 0; i < 10; ++i) operation();
        calls += 10;
        ::GdiFlush();
        // The clock is read after GdiFlush because GDI may queue drawing calls and return early;
        // without the flush, work still waiting would be missing from the time.
        elapsed = Seconds() - start;
    } while (elapsed < budget);
    // Seconds per call, times a million: 3000 calls in 0.3 s give 100 microseconds.
    return elapsed / static_cast<double>(calls) * 1e6;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The argument is in milliseconds, so 300 becomes 0.3 s. Text that is not a number reads as 0,
    // which leaves a single batch of ten calls per operation.
    const double budget = (argc > 1 ? _wtoi(argv[1]) : 300) / 1000.0;
    // Declared ahead of the images, fonts and buffers, so it is destroyed after them; GDI+ objects
    // must be gone before GDI+ shuts down.
    GdiplusRuntime runtime;
    if (!runtime.started()) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    // The back buffer as the frame keeps it, and a screen-compatible bitmap to copy it to.
    win32::WindowDc screen(nullptr);
    BackBuffer back;
    win32::MemoryDc front(::CreateCompatibleDC(screen.get()));
    // Made compatible with the screen and not with the new memory DC, which still holds its
    // default monochrome bitmap and would yield a monochrome one.
    win32::GdiBitmap frontBitmap(::CreateCompatibleBitmap(screen.get(), 596, 556));
    // Declared after the DC and the bitmap, so it goes first at the end of the scope; GDI does not
    // delete a bitmap that is still selected into a DC.
    win32::SelectGuard selectFront(front.get(), frontBitmap.get());
    HDC dc = back.Prepare(596, 556);
    if (!dc) {
        std::fprintf(stderr, "no back buffer\n");
        return 1;
    }

    // The sizes passed here are the source sizes that the row names quote; the pieces 2 pixels
    // wide or high are the ones the rows stretch.
    const NamedImage logo = LoadNamed(L"logo", 150, 30);
    const NamedImage tabBody = LoadNamed(L"tab_C_on", 2, 26);
    const NamedImage shadowEdge = LoadNamed(L"PLDWN_SHADOW_LC", 28, 2);
    const NamedImage frame = LoadNamed(L"FRAME_INPUTSELECTOR", 160, 164);
    const NamedImage button = LoadNamed(L"BUTTON_NORMAL_C", 2, 25);
    const NamedImage shadowMiddle = LoadNamed(L"PLDWN_SHADOW_CU", 2, 25);

    const LabelFonts fonts = CreateLabelFonts(L"Arial", false);
    LabelSlot label, box, wrapped, explanationLabel, message;
    label.KeepSource();  // for the draws by definition
    box.KeepSource();
    // The same position, size and 95 that the DrawLabelFramed rows pass, so the place announced
    // here matches the draws.
    box.SetPlaces({{148, 200, 300, 100, 95}});
    explanationLabel.SetPlaces({{37, 152, 519, 95}});  // the ASIO page's explanation and message
    message.SetPlaces({{103, 145, 410, 186, 95}});
    // Both labels are rendered once before any timing, since the DrawLabel and DrawLabelFramed
    // rows draw from these slots without rendering them first.
    RenderLabel(nullptr, label, 0, 0, 200, 14, L"MIXER OUTPUT", RGB(0, 0, 1), RGB(0xE8, 0xE8, 0xE8),
                fonts.labelFont.get(), nullptr);
    RenderLabel(nullptr, box, 0, 0, 300, 100, L"The QX-7000 ASIO drivers", RGB(0, 0, 1), RGB(0xF8, 0xF8, 0xF8),
                fonts.labelFont.get(), nullptr);
    const std::wstring explanation = ExplanationText();
    const bool realText = !EnglishString(114).empty();
    // Both breakers get the same text, rectangle and fonts, so the two counts printed later differ
    // through the breaker alone.
    const int exactMeasures = RenderWrappedLabelWith(LineBreaker::Exact, nullptr, wrapped, 0, 0, 519, 100,
                                                     explanation.c_str(), RGB(0x50, 0x50, 0x50),
                                                     RGB(0xE8, 0xE8, 0xE8), fonts.textFont.get(), 0,
                                                     fonts.labelFont.get(), true);
    const int fastMeasures = RenderWrappedLabelWith(LineBreaker::Fast, nullptr, wrapped, 0, 0, 519, 100,
                                                    explanation.c_str(), RGB(0x50, 0x50, 0x50),
                                                    RGB(0xE8, 0xE8, 0xE8), fonts.textFont.get(), 0,
                                                    fonts.labelFont.get(), true);

    struct Row {
        std::string name;
        std::function<void()> operation;
    };
    // The operations capture the locals by reference, so they must run while this function's
    // locals live. Order matters too: the plain transfer comes first because its time becomes the
    // divisor for the others. The veil rows start at y 85, and 85 + 471 = 556 reaches the buffer's
    // bottom edge.
    const std::vector<Row> rows = {
        {"BitBlt 596x556 (floor)", [&] { ::BitBlt(front.get(), 0, 0, 596, 556, dc, 0, 0, SRCCOPY); }},
        {"DrawImage logo 150x30", [&] { DrawImage(dc, logo.bitmap.get(), 0, 0); }},
        {"DrawImageStretchedX tab 2x26 -> 90", [&] { DrawImageStretchedX(dc, tabBody.bitmap.get(), 29, 59, 90); }},
        {"DrawImageStretchedX tab 2x26 -> 90, by definition",
         [&] { definition::DrawImageStretchedX(dc, tabBody.bitmap.get(), 29, 59, 90); }},
        {"DrawImageStretchedY edge 28x2 -> 100", [&] { DrawImageStretchedY(dc, shadowEdge.bitmap.get(), 0, 100, 100); }},
        {"DrawImageStretched 2x25 -> 90x25", [&] { DrawImageStretched(dc, shadowMiddle.bitmap.get(), 0, 300, 90, 25); }},
        {"DrawImageFaded frame 160x164 @63", [&] { DrawImageFaded(dc, frame.bitmap.get(), 383, 92, 63); }},
        {"DrawImageStretchedXFaded 2x25 -> 100 @50",
         [&] { DrawImageStretchedXFaded(dc, button.bitmap.get(), 100, 400, 100, 50); }},
        {"FillVeil 596x471", [&] { FillVeil(dc, 0, 85, 596, 471); }},
        {"FillVeil 596x471, by definition", [&] { definition::FillVeil(dc, 0, 85, 596, 471); }},
        {"DrawLabel 200x14", [&] { DrawLabel(dc, label, 86, 375, 200, 14); }},
        {"DrawLabel 200x14, by definition", [&] { definition::DrawLabel(dc, label, 86, 375, 200, 14); }},
        {"DrawLabelFramed 300x100 @95", [&] { DrawLabelFramed(dc, box, 148, 200, 300, 100, 95); }},
        {"DrawLabelFramed 300x100 @95, by definition",
         [&] { definition::DrawLabelFramed(dc, box, 148, 200, 300, 100, 95); }},
        {"DrawSmoothText tab caption", [&] { DrawSmoothText(dc, L"MIXER OUTPUT", 0, 141, 64, 90, false); }},
        {"RenderLabel 200x14, same inputs again",
         [&] {
             // The arguments repeat those of the rendering done at setup, so even the first call
             // here brings nothing new to the slot.
             RenderLabel(nullptr, label, 0, 0, 200, 14, L"MIXER OUTPUT", RGB(0, 0, 1), RGB(0xE8, 0xE8, 0xE8),
                         fonts.labelFont.get(), nullptr);
         }},
        {"RenderLabel 200x14, new text each time",
         [&] {
             // The counter outlives the call, so the text alternates and differs from the one
             // before. Turn 1 gives "MIXER OUTPUT", the text the previous row left in the slot,
             // but that call is the untimed warm-up.
             static int turn = 0;
             RenderLabel(nullptr, label, 0, 0, 200, 14, ++turn % 2 ? L"MIXER OUTPUT" : L"MIXER INPUT", RGB(0, 0, 1),
                         RGB(0xE8, 0xE8, 0xE8), fonts.labelFont.get(), nullptr);
         }},
        {"ASIO explanation 519x100 rendered, drawn 519x95",
         [&] {
             // Clearing is part of the timed operation, so the row includes its cost along with
             // the rendering.
             explanationLabel.Clear();
             RenderWrappedLabel(nullptr, explanationLabel, 0, 0, 519, 100, explanation.c_str(), RGB(0x50, 0x50, 0x50),
                                RGB(0xE8, 0xE8, 0xE8), fonts.textFont.get(), 0, fonts.labelFont.get(), true);
         }},
        {"ASIO message 388x186 rendered, framed 410x186",
         [&] {
             message.Clear();
             RenderWrappedLabel(nullptr, message, 34, 22, 388, 186, L"The QX-7000 ASIO drivers are in use.",
                                RGB(0x50, 0x50, 0x50), RGB(0xF8, 0xF8, 0xF8), fonts.textFont.get(), 30,
                                fonts.labelFont.get(), true);
         }},
        {"RenderWrappedLabel 519x100, exact breaker",
         [&] {
             RenderWrappedLabelWith(LineBreaker::Exact, nullptr, wrapped, 0, 0, 519, 100, explanation.c_str(),
                                    RGB(0x50, 0x50, 0x50), RGB(0xE8, 0xE8, 0xE8), fonts.textFont.get(), 0,
                                    fonts.labelFont.get(), true);
         }},
        {"RenderWrappedLabel 519x100, fast breaker",
         [&] {
             RenderWrappedLabelWith(LineBreaker::Fast, nullptr, wrapped, 0, 0, 519, 100, explanation.c_str(),
                                    RGB(0x50, 0x50, 0x50), RGB(0xE8, 0xE8, 0xE8), fonts.textFont.get(), 0,
                                    fonts.labelFont.get(), true);
         }},
    };

    // The heading tells which inputs the figures rest on, as timings with other pictures or
    // another text length are not comparable. The logo's flag speaks for the pictures.
    std::printf("drawing kit benchmark: %s pictures, %s text 114 (%zu characters), %.0f ms per operation\n",
                logo.real ? "the program's" : "stand-in", realText ? "the string table's" : "built-in",
                explanation.size(), budget * 1000);
    std::printf("text 114 into 519 x 100: %d text-extent measurements with the exact breaker, %d with the fast one\n",
                exactMeasures, fastMeasures);
    std::printf("%-50s %12s %10s\n", "operation", "us per call", "x floor");
    double floor = 0;
    for (const Row& row : rows) {
        const double us = Measure(row.operation, budget);
        // Zero marks that no floor has been taken yet. The first row sets it and so prints 1.00;
        // with a floor of 50 us, a row of 125 us prints 2.50.
        if (floor == 0) floor = us;
        std::printf("%-50s %12.2f %10.2f\n", row.name.c_str(), us, us / floor);
    }
    return 0;
}
