// Benchmark of the dialog frame under wine: one full paint of the frame (its pages paint
// nothing of their own yet), one 100 ms tick on a mixer page, and the drawing of one pulse
// step as the tick does it, against a plain 596 x 556 BitBlt. Not a test: it prints figures.
//   frame_bench.exe [milliseconds per measurement]
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/image.hpp"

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
    d.currentSlot = 0;
    const double paint = Measure(g_budget, [&] { d.PaintFrame(target.get()); });
    // Ticks as the timer sends them, on the MIXER INPUT page (device state, launch poll, pulse).
    const double tick = Measure(g_budget, [&] { ::SendMessageW(window, WM_TIMER, CMixerConfigDlg::TIMER_TICK, 0); });

    // One pulse step as the tick draws it: the saved background, the picture at the step's
    // opacity over it in the kept composition buffer, and the 160 x 164 result straight to the window.
    const auto picture = LoadImageResource(::GetModuleHandleW(nullptr), L"FRAME_INPUTSELECTOR");
    frame::Pulse pulse;
    BackBuffer composition;
    const double pulseStep = Measure(g_budget, [&] {
        pulse.Advance();
        win32::WindowDc windowDc(window);
        HDC mem = composition.Prepare(frame::kPulseWidth, frame::kPulseHeight);
        ::BitBlt(mem, 0, 0, frame::kPulseWidth, frame::kPulseHeight, source.get(), frame::kPulseAt.x,
                 frame::kPulseAt.y, SRCCOPY);
        DrawImageFaded(mem, picture.get(), 0, 0, pulse.opacity);
        ::BitBlt(windowDc.get(), frame::kPulseAt.x, frame::kPulseAt.y, frame::kPulseWidth, frame::kPulseHeight, mem, 0,
                 0, SRCCOPY);
    });

    const Figure figures[] = {{"BitBlt 596 x 556 (floor)", floor},
                              {"full paint of the frame", paint},
                              {"100 ms tick on MIXER INPUT", tick},
                              {"one pulse tick", pulseStep}};
    std::printf("%-32s %12s %10s\n", "operation", "us per call", "x floor");
    for (const Figure& f : figures) std::printf("%-32s %12.1f %10.2f\n", f.what, f.microseconds, f.microseconds / floor);
    std::printf("mixer connected: %s, audio paths: %u\n", d.device.connected ? "yes" : "no",
                static_cast<unsigned>(d.device.devicePaths.size()));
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
