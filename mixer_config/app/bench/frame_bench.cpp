// Benchmark of the dialog frame under wine, against a plain 596 x 556 BitBlt: one full paint of
// the frame on the MIXER INPUT and the About page, one 100 ms tick on MIXER INPUT and one pulse
// tick alone, one pulse step as the tick draws it, and on MIXER OUTPUT a paint with the warning box, a press on a list box up to the
// list's first paint, and one pointer move over the list. Not a test: it prints figures.
//   frame_bench.exe [milliseconds per measurement]
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "tests/support/dialog_pages.hpp"
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/image.hpp"
#include "tests/support/frame_access.hpp"

#include <cstdio>
#include <cwchar>
#include <functional>

namespace {

struct Figure {
    const char* what;
    double microseconds;
};

double Measure(DWORD budgetMs, const std::function<void()>& operation) {
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    operation();  // warm up
    long count = 0;
    ::QueryPerformanceCounter(&start);
    do {
        operation();
        ++count;
        ::QueryPerformanceCounter(&now);
    } while ((now.QuadPart - start.QuadPart) * 1000 < static_cast<LONGLONG>(budgetMs) * frequency.QuadPart);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart) /
           static_cast<double>(count);
}

DWORD g_budget = 1000;
CMixerConfigDlg* g_dialog = nullptr;

void CALLBACK RunBenchmark(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    CMixerConfigDlg& d = *g_dialog;
    HWND window = d.GetSafeHwnd();
    HDC screen = ::GetDC(window);
    win32::MemoryDc target(::CreateCompatibleDC(screen));
    win32::MemoryDc source(::CreateCompatibleDC(screen));
    win32::GdiBitmap targetBitmap(::CreateCompatibleBitmap(screen, 596, 556));
    win32::GdiBitmap sourceBitmap(::CreateCompatibleBitmap(screen, 596, 556));
    ::ReleaseDC(window, screen);
    win32::SelectGuard selectTarget(target.get(), targetBitmap.get());
    win32::SelectGuard selectSource(source.get(), sourceBitmap.get());

    const double floor =
        Measure(g_budget, [&] { ::BitBlt(target.get(), 0, 0, 596, 556, source.get(), 0, 0, SRCCOPY); });
    FrameAccess::CurrentSlot(d) = 0;
    const double inputPaint = Measure(g_budget, [&] { d.PaintFrame(target.get()); });
    // Ticks as the timer sends them, on the MIXER INPUT page (device state, launch poll, pulse).
    auto tick = [&] { ::SendMessageW(window, WM_TIMER, CMixerConfigDlg::TIMER_TICK, 0); };
    const double connectedTick = Measure(g_budget, tick);
    // With the mixer unplugged and staying so, a tick reads no device state: the pulse alone.
    const bool wasConnected = FrameAccess::Device(d).connected;
    FrameAccess::Device(d).connected = FrameAccess::LastConnected(d) = false;
    const double pulseTick = Measure(g_budget, tick);
    FrameAccess::Device(d).connected = FrameAccess::LastConnected(d) = wasConnected;
    FrameAccess::CurrentSlot(d) = 3;
    const double aboutPaint = Measure(g_budget, [&] { d.PaintFrame(target.get()); });
    FrameAccess::CurrentSlot(d) = 2;  // without a registered driver: the page under its overlay
    const double asioPaint = Measure(g_budget, [&] { d.PaintFrame(target.get()); });

    // MIXER OUTPUT: the page with the warning box, a press on a box up to the list's first
    // paint, and one pointer move over the open list.
    FrameAccess::CurrentSlot(d) = 1;
    d.RedrawAll();
    const double outputPaint = Measure(g_budget, [&] { d.PaintFrame(target.get()); });
    testsupport::OutputState(d).warningRow = 3;
    const double warningPaint = Measure(g_budget, [&] { d.PaintFrame(target.get()); });
    testsupport::OutputState(d).warningRow = 0;
    const LPARAM box = MAKELPARAM(450, 290 + 32);
    LARGE_INTEGER frequency, start, stop;
    ::QueryPerformanceFrequency(&frequency);
    double openTotal = 0;
    long opens = 0;
    const DWORD began = ::GetTickCount();
    do {
        ::QueryPerformanceCounter(&start);
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, box);
        if (testsupport::OutputState(d).pullDown) ::UpdateWindow(testsupport::OutputState(d).pullDown->GetSafeHwnd());
        ::QueryPerformanceCounter(&stop);
        openTotal += static_cast<double>(stop.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
        ++opens;
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, box);  // closes it
    } while (::GetTickCount() - began < g_budget);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, box);
    HWND list = testsupport::OutputState(d).pullDown ? testsupport::OutputState(d).pullDown->GetSafeHwnd() : nullptr;
    int item = 0;
    const double move = Measure(g_budget, [&] {
        item = (item + 1) % 8;
        ::SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(60, 6 + 18 * item + 9));
    });
    testsupport::OutputPage(d).CloseList();

    // One pulse step as the tick draws it: the saved background, the picture at the step's
    // opacity over it in the kept composition buffer, and the 160 x 164 result straight to the window.
    const auto picture = LoadImageResource(::GetModuleHandleW(nullptr), L"FRAME_INPUTSELECTOR");
    layout::Pulse pulse;
    BackBuffer composition;
    const double pulseStep = Measure(g_budget, [&] {
        pulse.Advance();
        win32::WindowDc windowDc(window);
        HDC mem = composition.Prepare(layout::kPulseWidth, layout::kPulseHeight);
        ::BitBlt(mem, 0, 0, layout::kPulseWidth, layout::kPulseHeight, source.get(), layout::kPulseAt.x,
                 layout::kPulseAt.y, SRCCOPY);
        DrawImageFaded(mem, picture.get(), 0, 0, pulse.opacity);
        ::BitBlt(windowDc.get(), layout::kPulseAt.x, layout::kPulseAt.y, layout::kPulseWidth, layout::kPulseHeight, mem, 0,
                 0, SRCCOPY);
    });

    const Figure figures[] = {{"BitBlt 596 x 556 (floor)", floor},
                              {"full paint, MIXER INPUT", inputPaint},
                              {"full paint, MIXER OUTPUT", outputPaint},
                              {"full paint, ASIO", asioPaint},
                              {"full paint, About", aboutPaint},
                              {"100 ms tick on MIXER INPUT", connectedTick},
                              {"pulse tick (no device change)", pulseTick},
                              {"one pulse tick", pulseStep},
                              {"MIXER OUTPUT with warning box", warningPaint},
                              {"press on a box to list painted", openTotal / static_cast<double>(opens)},
                              {"pointer move over the list", move}};
    std::printf("%-32s %12s %10s\n", "operation", "us per call", "x floor");
    for (const Figure& f : figures) std::printf("%-32s %12.1f %10.2f\n", f.what, f.microseconds, f.microseconds / floor);
    std::printf("mixer connected: %s, audio paths: %u\n", FrameAccess::Device(d).connected ? "yes" : "no",
                static_cast<unsigned>(FrameAccess::Device(d).devicePaths.size()));
    std::fflush(stdout);
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1) g_budget = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
    GdiplusRuntime gdiplus;
    CMixerConfigDlg dialog;
    g_dialog = &dialog;
    ::SetTimer(nullptr, 0, 500, &RunBenchmark);
    dialog.DoModal();
    return 0;
}
