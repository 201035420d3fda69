// Cold start to first paint, the utility against a minimal window with the same styles, both
// started the same way in the same run: the time from CreateProcess until the screen shows
// the body colour E8E8E8 at one point of the window's client area, median of the runs.
//   cold_start_bench.exe RUNS UTILITY.exe "UTILITY TITLE" MINIMAL.exe "MINIMAL TITLE"
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

double Now() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from start to the body colour on screen, or -1.
double ColdStart(const std::wstring& program, const wchar_t* title) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const double start = Now();
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    double shown = -1;
    HWND window = nullptr;
    HDC screen = ::GetDC(nullptr);
    while (Now() - start < 30.0) {
        if (!window) window = ::FindWindowW(nullptr, title);
        if (window && ::IsWindowVisible(window)) {
            POINT probe = {580, 540};  // in the body, clear of any page content
            ::ClientToScreen(window, &probe);
            if (::GetPixel(screen, probe.x, probe.y) == RGB(0xE8, 0xE8, 0xE8)) {
                shown = (Now() - start) * 1000;
                break;
            }
        }
        ::Sleep(1);
    }
    ::ReleaseDC(nullptr, screen);
    if (window) ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (::WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return shown;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: cold_start_bench RUNS UTILITY TITLE MINIMAL TITLE\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    std::vector<double> utility, minimal;
    ColdStart(argv[4], argv[5]);  // the first start of all loads wine's own parts
    for (int run = 0; run < runs; ++run) {
        const double m = ColdStart(argv[4], argv[5]);
        const double u = ColdStart(argv[2], argv[3]);
        if (m < 0 || u < 0) {
            std::fprintf(stderr, "run %d: no first paint seen (minimal %.0f, utility %.0f)\n", run, m, u);
            return 1;
        }
        minimal.push_back(m);
        utility.push_back(u);
    }
    const double mu = Median(utility), mm = Median(minimal);
    std::printf("cold start to first paint, median of %d runs\n", runs);
    std::printf("%-32s %12s %10s\n", "program", "ms", "x minimal");
    std::printf("%-32s %12.1f %10.2f\n", "minimal window (floor)", mm, 1.0);
    std::printf("%-32s %12.1f %10.2f\n", "the utility", mu, mu / mm);
    return 0;
}
