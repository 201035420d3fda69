// What a user sees, each figure in fresh processes of the utility and of the minimal window
// started the same way in the same run: cold start to first paint; the first visit of each tab
// (pressed 1 s after the first paint, and pressed at once) and a later visit; the first open of a
// list and later opens; working set and private bytes after start and after every tab and list;
// idle CPU. A press is posted as the mouse would send it and timed until the screen shows its
// result (the tab strip changes; the list's body outline appears). Medians of the runs.
//   user_bench.exe RUNS UTILITY.exe MINIMAL.exe [IDLE_SECONDS] [--asio-only LABEL]
//                  [--floor LABEL ARGUMENTS]...
// --asio-only measures the ASIO tab alone, under LABEL (goals.sh runs it with the driver installed).
// --floor: the minimal window started with ARGUMENTS (its floor switches) is measured beside the
// utility and the plain minimal window, in the same alternation: cold start and memory after start.
// Positions are of the 96-DPI layout, scaled by the window's client width against 596.
#include <windows.h>
#include <psapi.h>

#include "tests/support/reference_image.hpp"
#include "win32/handles.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kUtilityTitle[] = L"QX-7000 Setting Utility";
constexpr wchar_t kMinimalTitle[] = L"Minimal Window";
constexpr wchar_t kSettingsKey[] = L"Software\\Velmora\\QX-7000";
constexpr const char* kTabNames[4] = {"MIXER INPUT", "MIXER OUTPUT", "ASIO", "About"};
constexpr int kListLeft = 402;  // the lists' body, client x

double Now() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The tab the utility starts on (it starts on the tab saved at its last close).
void SetStartTab(int slot) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const DWORD value = static_cast<DWORD>(slot), zero = 0;
    ::RegSetValueExW(key, L"Tab", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegSetValueExW(key, L"AsioConfigLaunch", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
    ::RegCloseKey(key);
}

// The window's scale against the 96-DPI layout (596 pixels wide), and a position scaled by it.
double ScaleOf(HWND window) {
    RECT client = {};
    if (!::GetClientRect(window, &client) || client.right < 596) return 1.0;
    return static_cast<double>(client.right) / 596.0;
}
int Scaled(HWND window, int v) { return static_cast<int>(v * ScaleOf(window)); }

// The screen's pixels of a client rectangle of the window (96-DPI units), as 0x00RRGGBB.
std::vector<COLORREF> Grab(HWND window, int x, int y, int width, int height) {
    const double scale = ScaleOf(window);
    x = static_cast<int>(x * scale);
    y = static_cast<int>(y * scale);
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
    POINT at{x, y};
    ::ClientToScreen(window, &at);
    const win32::WindowDc screen(nullptr);
    const testsupport::Picture picture = testsupport::PaintPicture(width, height, [&](HDC dc) {
        ::BitBlt(dc, 0, 0, width, height, screen.get(), at.x, at.y, SRCCOPY);
    });
    std::vector<COLORREF> pixels(picture.pixels.begin(), picture.pixels.end());
    for (COLORREF& c : pixels) c &= 0x00FFFFFF;
    return pixels;
}

struct Running {
    PROCESS_INFORMATION pi = {};
    HWND window = nullptr;
    double started = 0;
    double firstPaint = -1;  // ms from CreateProcess
    COLORREF lastProbe = 0;
};

// Starts the program and waits until its client shows the body colour (E8E8E8, at 580, 540).
Running Start(const std::wstring& program, const wchar_t* title, const wchar_t* arguments = nullptr) {
    Running run;
    std::wstring command = L"\"" + program + L"\"";
    if (arguments) command += std::wstring(L" ") + arguments;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    run.started = Now();
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &run.pi)) return run;
    while (Now() - run.started < 30000) {
        if (!run.window) run.window = ::FindWindowW(nullptr, title);
        if (run.window && ::IsWindowVisible(run.window)) {
            const std::vector<COLORREF> probe = Grab(run.window, 580, 540, 1, 1);
            run.lastProbe = probe.empty() ? 0xFFFFFFFF : probe[0];
            if (!probe.empty() && probe[0] == 0xE8E8E8) {
                run.firstPaint = Now() - run.started;
                break;
            }
        }
        ::Sleep(1);
    }
    return run;
}

void Stop(Running& run) {
    if (run.window) ::PostMessageW(run.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (run.pi.hProcess) {
        if (::WaitForSingleObject(run.pi.hProcess, 15000) != WAIT_OBJECT_0) ::TerminateProcess(run.pi.hProcess, 1);
        ::CloseHandle(run.pi.hThread);
        ::CloseHandle(run.pi.hProcess);
    }
    run = {};
}

struct Memory {
    double workingSetMb = -1, privateMb = -1;
};
// Private bytes summed from the process's committed private regions: wine reports no
// PrivateUsage.
Memory MemoryOf(const Running& run) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    Memory m;
    if (::GetProcessMemoryInfo(run.pi.hProcess, &counters, sizeof counters))
        m.workingSetMb = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
    double committed = 0;
    MEMORY_BASIC_INFORMATION region = {};
    for (const char* at = nullptr;
         ::VirtualQueryEx(run.pi.hProcess, at, &region, sizeof region) == sizeof region && region.RegionSize;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += static_cast<double>(region.RegionSize);
    }
    m.privateMb = committed / (1024.0 * 1024.0);
    return m;
}

// A small file of the Unix side (Z: is its root), or empty.
std::string ReadUnixFile(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char buffer[4096];
    DWORD got = 0;
    std::string text;
    while (text.size() < (1u << 20) && ::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got)
        text.append(buffer, got);
    ::CloseHandle(file);
    return text;
}

void Wait(double ms);

// User + system time in milliseconds of a /proc stat line; -1 when it cannot be read.
double StatMs(const std::string& stat) {
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name: state, then fields 4..; utime and stime are fields 14 and 15.
    unsigned long long fields[13] = {};
    if (std::sscanf(stat.c_str() + close + 2, "%*c %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu",
                    &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5], &fields[6], &fields[7],
                    &fields[8], &fields[9], &fields[10], &fields[11]) != 12)
        return -1;
    return static_cast<double>(fields[10] + fields[11]) * 10.0;  // clock ticks of 10 ms
}

struct Cpu {
    double totalMs = -1;
    double windowThreadMs = -1;  // the first thread's: the one that runs the window
};

// Wine keeps no CPU times of other processes: the Unix process that runs the program in our
// prefix (its first argument ends with the program's file name, its WINEPREFIX is ours), its
// user + system time from /proc, all threads and its first thread alone.
Cpu CpuOf(const std::wstring& program) {
    std::string name;
    for (std::size_t i = program.find_last_of(L"\\/") + 1; i < program.size(); ++i) name += static_cast<char>(program[i]);
    char prefix[1024] = "WINEPREFIX=";
    ::GetEnvironmentVariableA("WINEPREFIX", prefix + 11, sizeof prefix - 11);
    const std::string ours(prefix, std::strlen(prefix) + 1);
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE) return {};
    Cpu cpu;
    do {
        if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
        const std::wstring dir = std::wstring(L"Z:\\proc\\") + entry.cFileName;
        const std::string command = ReadUnixFile(dir + L"\\cmdline");
        const std::string first = command.substr(0, command.find('\0'));
        if (first.size() < name.size() || first.compare(first.size() - name.size(), name.size(), name) != 0) continue;
        const std::string environment = ReadUnixFile(dir + L"\\environ");
        if (environment.find(ours) == std::string::npos) continue;
        cpu.totalMs = StatMs(ReadUnixFile(dir + L"\\stat"));
        cpu.windowThreadMs = StatMs(ReadUnixFile(dir + L"\\task\\" + entry.cFileName + L"\\stat"));
        break;
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return cpu;
}

// Idle CPU of a started program over `seconds`, % of a core: all threads, the window's thread.
struct IdleCpu {
    double total = -1, windowThread = -1;
};
IdleCpu MeasureIdle(const std::wstring& program, double seconds) {
    const Cpu c0 = CpuOf(program);
    const double t0 = Now();
    Wait(seconds * 1000);
    const Cpu c1 = CpuOf(program);
    const double ms = Now() - t0;
    return {(c1.totalMs - c0.totalMs) * 100 / ms, (c1.windowThreadMs - c0.windowThreadMs) * 100 / ms};
}

void Press(HWND window, int x, int y) {
    x = Scaled(window, x);
    y = Scaled(window, y);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The tab strip as the screen shows it; it changes exactly when a paint of another tab lands
// (the frame reaches the screen in one copy).
std::vector<COLORREF> Strip(HWND window) { return Grab(window, 0, 60, 596, 20); }

// Presses the tab and answers the milliseconds until the strip differs from `before`; -1: never.
double VisitTab(HWND window, int slot) {
    const std::vector<COLORREF> before = Strip(window);
    const double pressed = Now();
    Press(window, 29 + 112 * slot + 45, 70);
    while (Now() - pressed < 10000) {
        if (Strip(window) != before) return Now() - pressed;
    }
    return -1;
}

// List `list` (0..4 the send rows, 5 the level): its box and the first row of its body.
POINT ListBox(int list) { return {450, list == 5 ? 500 : 282 + 32 * list + 10}; }
int ListBodyTop(int list) { return list == 5 ? 510 : 282 + 32 * list + 20; }
bool ListShown(HWND window, int list) {
    const std::vector<COLORREF> outline = Grab(window, kListLeft + 60, ListBodyTop(list), 60, 1);
    return !outline.empty() && std::all_of(outline.begin(), outline.end(), [](COLORREF c) { return c == 0x606060; });
}

// Presses a list's box and answers the milliseconds until its body shows; -1: never.
double OpenList(HWND window, int list) {
    const double pressed = Now();
    Press(window, ListBox(list).x, ListBox(list).y);
    while (Now() - pressed < 10000) {
        if (ListShown(window, list)) return Now() - pressed;
    }
    return -1;
}

bool CloseList(HWND window, int list) {
    Press(window, ListBox(list).x, ListBox(list).y);
    const double pressed = Now();
    while (Now() - pressed < 10000) {
        if (!ListShown(window, list)) return true;
    }
    return false;
}

// Waits for the message loop to have taken everything posted so far.
void Settle(const Running& run) { ::WaitForInputIdle(run.pi.hProcess, 5000); }

void Wait(double ms) {
    const double until = Now() + ms;
    while (Now() < until) ::Sleep(static_cast<DWORD>(std::max(1.0, until - Now())));
}

struct Row {
    std::string what;
    std::vector<double> utility, minimal;
};

Row& RowOf(std::deque<Row>& rows, const std::string& what) {
    for (Row& row : rows)
        if (row.what == what) return row;
    rows.push_back({what, {}, {}});
    return rows.back();
}

// Rows: what, the utility's median, the minimal window's (when measured), their ratio.
void Print(const std::deque<Row>& rows, int decimals) {
    for (const Row& row : rows) {
        const double u = Median(row.utility), m = Median(row.minimal);
        std::printf("%-60s %10.*f", row.what.c_str(), decimals, u);
        if (row.minimal.empty()) std::printf(" %10s %9s\n", "-", "-");
        else if (m > 0) std::printf(" %10.*f %8.2fx\n", decimals, m, u / m);
        else std::printf(" %10.*f %9s\n", decimals, m, "-");
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: user_bench RUNS UTILITY MINIMAL [IDLE_SECONDS] [--asio-only LABEL]\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    const std::wstring utility = argv[2], minimal = argv[3];
    const double idleSeconds = argc > 4 && argv[4][0] != L'-' ? _wtof(argv[4]) : 60;
    std::string asioOnly;
    struct Floor {
        std::string label;
        std::wstring arguments;
    };
    std::vector<Floor> floors;
    auto narrow = [](const wchar_t* text) {
        std::string out;
        for (const wchar_t* c = text; *c; ++c) out += static_cast<char>(*c);
        return out;
    };
    for (int i = 4; i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], L"--asio-only") == 0) asioOnly = narrow(argv[i + 1]);
        if (std::wcscmp(argv[i], L"--floor") == 0 && i + 2 < argc) {
            floors.push_back({narrow(argv[i + 1]), argv[i + 2]});
            i += 2;
        }
    }

    std::deque<Row> times, memory, cpu;
    RECT minimalClient = {};
    {
        Running warm = Start(minimal, kMinimalTitle);  // the first start of all loads wine's own parts
        if (warm.window) ::GetClientRect(warm.window, &minimalClient);
        Stop(warm);
    }
    for (int run = 0; run < runs; ++run) {
        if (asioOnly.empty()) {
            // Cold start of the utility, the minimal window and each floor, taking turns at going
            // first; memory after start, 1 s after its first paint. A floor's figures stand in the
            // utility's column of its own rows.
            const int starters = 2 + static_cast<int>(floors.size());
            for (int order = 0; order < starters; ++order) {
                const int who = (run + order) % starters;  // 0 the utility, 1 the minimal window, 2.. the floors
                const std::string suffix = who < 2 ? "" : ", floor: " + floors[static_cast<std::size_t>(who - 2)].label;
                SetStartTab(0);
                Running r = who == 0   ? Start(utility, kUtilityTitle)
                            : who == 1 ? Start(minimal, kMinimalTitle)
                                       : Start(minimal, kMinimalTitle,
                                               floors[static_cast<std::size_t>(who - 2)].arguments.c_str());
                if (r.firstPaint < 0)
                    std::fprintf(stderr, "run %d: no first paint seen of starter %d (window %p, probe %06lx)\n", run,
                                 who, static_cast<void*>(r.window), static_cast<unsigned long>(r.lastProbe));
                Wait(1000);
                const Memory m = MemoryOf(r);
                Row& start = RowOf(times, "cold start to first paint" + suffix);
                Row& ws = RowOf(memory, "working set after start" + suffix + ", MB");
                Row& pv = RowOf(memory, "private bytes after start" + suffix + ", MB");
                (who == 1 ? start.minimal : start.utility).push_back(r.firstPaint);
                (who == 1 ? ws.minimal : ws.utility).push_back(m.workingSetMb);
                (who == 1 ? pv.minimal : pv.utility).push_back(m.privateMb);
                Stop(r);
            }
        }
        // First visits in fresh processes, pressed 1 s after the first paint and at once; then a
        // later visit (away to the start tab and back).
        for (int slot = 0; slot < 4; ++slot) {
            if (!asioOnly.empty() && slot != 2) continue;
            const std::string name = asioOnly.empty() ? kTabNames[slot] : asioOnly;
            for (const bool atOnce : {false, true}) {
                const int startSlot = slot == 0 ? 3 : 0;
                SetStartTab(startSlot);
                Running r = Start(utility, kUtilityTitle);
                if (!atOnce) Wait(1000);
                RowOf(times, "first visit " + name + (atOnce ? ", pressed at once" : ", pressed after 1 s"))
                    .utility.push_back(VisitTab(r.window, slot));
                if (!atOnce) {
                    VisitTab(r.window, startSlot);
                    Wait(200);
                    RowOf(times, "later visit " + name).utility.push_back(VisitTab(r.window, slot));
                }
                Stop(r);
            }
        }
        if (!asioOnly.empty()) continue;
        // A list's first open 1 s after the first paint, then later opens; every tab and list
        // visited, then the memory against the minimal window's after start.
        SetStartTab(1);
        Running r = Start(utility, kUtilityTitle);
        Wait(1000);
        RowOf(times, "first open of a list, pressed after 1 s").utility.push_back(OpenList(r.window, 0));
        CloseList(r.window, 0);
        std::vector<double> later;
        for (int i = 0; i < 5; ++i) {
            later.push_back(OpenList(r.window, 0));
            CloseList(r.window, 0);
        }
        RowOf(times, "later open of a list").utility.push_back(Median(later));
        for (int list = 1; list < 6; ++list) {
            OpenList(r.window, list);
            CloseList(r.window, list);
        }
        for (int slot : {0, 2, 3, 1}) VisitTab(r.window, slot);
        Settle(r);
        Wait(500);
        const Memory m = MemoryOf(r);
        RowOf(memory, "working set after every tab and list, MB").utility.push_back(m.workingSetMb);
        RowOf(memory, "private bytes after every tab and list, MB").utility.push_back(m.privateMb);
        Stop(r);
    }
    // The minimal window's after-start figures stand for its "after everything" too, and are
    // each floor's measure.
    if (asioOnly.empty()) {
        const std::vector<double> startFloor = RowOf(times, "cold start to first paint").minimal;
        const std::vector<double> wsFloor = RowOf(memory, "working set after start, MB").minimal;
        const std::vector<double> pvFloor = RowOf(memory, "private bytes after start, MB").minimal;
        for (Row& row : times)
            if (row.what.find("floor: ") != std::string::npos) row.minimal = startFloor;
        for (Row& row : memory) {
            if (row.what.find("every") == std::string::npos && row.what.find("floor: ") == std::string::npos) continue;
            row.minimal = row.what.find("working") == 0 ? wsFloor : pvFloor;
        }
    }

    if (asioOnly.empty() && idleSeconds > 0) {
        // Idle CPU: the window left alone on a page after 2 s; the minimal window without
        // timers, and with the utility's two timers doing nothing (the floor of the ticks).
        const struct {
            const char* what;
            int slot;
        } idle[] = {{"idle CPU on MIXER INPUT", 0}, {"idle CPU on About", 3}};
        Running m = Start(minimal, kMinimalTitle);
        Wait(2000);
        const IdleCpu plain = MeasureIdle(minimal, idleSeconds);
        Stop(m);
        m = Start(minimal, kMinimalTitle, L"--timers");
        Wait(2000);
        const IdleCpu ticking = MeasureIdle(minimal, idleSeconds);
        Stop(m);
        Row& floor = RowOf(cpu, "idle CPU, minimal window with the two timers, % of a core");
        floor.utility.push_back(ticking.total);
        floor.minimal.push_back(plain.total);
        for (const auto& page : idle) {
            SetStartTab(page.slot);
            Running r = Start(utility, kUtilityTitle);
            Wait(2000);
            const IdleCpu used = MeasureIdle(utility, idleSeconds);
            Row& row = RowOf(cpu, std::string(page.what) + ", % of a core");
            row.utility.push_back(used.total);
            row.minimal.push_back(plain.total);
            // Against the ticking minimal window's: what the ticks' own work costs beyond them.
            Row& window = RowOf(cpu, std::string(page.what) + ", the window's thread alone");
            window.utility.push_back(used.windowThread);
            window.minimal.push_back(ticking.windowThread);
            Stop(r);
        }
    }
    SetStartTab(0);

    std::printf("%-60s %10s %10s %9s\n", asioOnly.empty() ? "what a user sees (median of runs)" : "(driver installed)",
                "utility", "minimal", "ratio");
    std::printf("minimal window's client: %ld x %ld pixels\n", minimalClient.right, minimalClient.bottom);
    std::printf("milliseconds, %d runs\n", runs);
    Print(times, 1);
    if (!memory.empty()) Print(memory, 1);
    if (!cpu.empty()) {
        std::printf("over %.0f s\n", idleSeconds);
        Print(cpu, 2);
    }
    return 0;
}
