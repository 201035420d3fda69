// Cold start to first paint, the utility against a minimal window with the same styles, both
// started the same way in the same run: the time from CreateProcess until the screen shows
// the body colour E8E8E8 at one point of the window's client area, median of the runs.
//   cold_start_bench.exe RUNS UTILITY.exe "UTILITY TITLE" MINIMAL.exe "MINIMAL TITLE"
#include <windows.h>
#include <psapi.h>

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

struct Start {
    double milliseconds = -1;  // from CreateProcess to the body colour on screen; -1: not seen
    double workingSetMb = 0;   // at that moment
};

Start ColdStart(const std::wstring& program, const wchar_t* title) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const double start = Now();
    Start result;
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return result;
    HWND window = nullptr;
    HDC screen = ::GetDC(nullptr);
    while (Now() - start < 30.0) {
        if (!window) window = ::FindWindowW(nullptr, title);
        if (window && ::IsWindowVisible(window)) {
            POINT probe = {580, 540};  // in the body, clear of any page content
            ::ClientToScreen(window, &probe);
            if (::GetPixel(screen, probe.x, probe.y) == RGB(0xE8, 0xE8, 0xE8)) {
                result.milliseconds = (Now() - start) * 1000;
                PROCESS_MEMORY_COUNTERS memory = {};
                memory.cb = sizeof memory;
                if (::GetProcessMemoryInfo(pi.hProcess, &memory, sizeof memory))
                    result.workingSetMb = static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0);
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
    return result;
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
    std::vector<double> utility, minimal, utilityMb, minimalMb;
    ColdStart(argv[4], argv[5]);  // the first start of all loads wine's own parts
    // A run in which either first paint was not seen (a desktop still starting) is run again.
    int failures = 0;
    for (int run = 0; run < runs;) {
        const Start m = ColdStart(argv[4], argv[5]);
        const Start u = ColdStart(argv[2], argv[3]);
        if (m.milliseconds < 0 || u.milliseconds < 0) {
            std::fprintf(stderr, "run %d: no first paint seen (minimal %.0f, utility %.0f)\n", run, m.milliseconds,
                         u.milliseconds);
            if (++failures > 3) return 1;
            continue;
        }
        minimal.push_back(m.milliseconds);
        utility.push_back(u.milliseconds);
        minimalMb.push_back(m.workingSetMb);
        utilityMb.push_back(u.workingSetMb);
        ++run;
    }
    const double mu = Median(utility), mm = Median(minimal);
    std::printf("cold start to first paint, median of %d runs\n", runs);
    std::printf("%-32s %12s %10s %18s\n", "program", "ms", "x minimal", "working set MB");
    std::printf("%-32s %12.1f %10.2f %18.1f\n", "minimal window (floor)", mm, 1.0, Median(minimalMb));
    std::printf("%-32s %12.1f %10.2f %18.1f\n", "the utility", mu, mu / mm, Median(utilityMb));
    return 0;
}
