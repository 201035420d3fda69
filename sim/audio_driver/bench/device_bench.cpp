// Benchmark of device monitoring against the installed stand-in audio driver: the rescan of the
// mixer's audio paths (RefreshDevicePaths, run on a connection change) and one selector query,
// with the mixer plugged in. Not a test: it prints figures.
//   device_bench.exe [repetitions]
#include "mixer_config/services/device/device_monitor.hpp"

#include <cstdio>
#include <cwchar>
#include <functional>

namespace {

struct Connected : device::DeviceQueries {
    int IsUSBConnection(int) override { return device::kStatusConnected; }
    int GetPortInfo(int, int& port) override { return port = 0, device::kStatusDone; }
    int GetMixerCertifyLevel(int, int& level) override { return level = 1, device::kStatusDone; }
};

// Milliseconds per call: average and longest.
void Measure(const char* what, int repetitions, const std::function<void()>& operation) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    double total = 0, longest = 0;
    for (int i = 0; i < repetitions; ++i) {
        LARGE_INTEGER start, end;
        ::QueryPerformanceCounter(&start);
        operation();
        ::QueryPerformanceCounter(&end);
        const double ms = static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
        total += ms;
        if (ms > longest) longest = ms;
    }
    std::printf("%-34s %8.2f ms average, %8.2f ms longest (%d calls)\n", what, total / repetitions, longest, repetitions);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int repetitions = argc > 1 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 20;
    Connected queries;
    device::DeviceMonitor monitor(queries);
    monitor.RefreshDevicePaths();
    std::printf("mixer audio paths found: %u\n", static_cast<unsigned>(monitor.devicePaths.size()));
    Measure("rescan (RefreshDevicePaths)", repetitions, [&] { monitor.RefreshDevicePaths(); });
    Measure("selector query (answering driver)", repetitions, [&] { monitor.QuerySelectorState(); });
    return 0;
}
