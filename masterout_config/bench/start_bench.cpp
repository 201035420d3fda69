// Where the master-out utility's start goes, against a minimal dialog of the same template.
//   start_bench.exe compare RUNS MINIMAL.exe UTILITY.exe [UTILITY.exe ...]
//     each program started in turn, RUNS times: CreateProcess until its dialog is on screen and
//     its thread waits for input (WaitForInputIdle), median; the driver must be registered. More
//     than one utility: builds to compare (before and after a change) in the same runs.
//   start_bench.exe phases
//     in this process, the utility's start-up steps one by one (the library's start with the
//     default output muted around it, the dialog up to its first idle moment) and its end.
#include "asio_host/asio_drivers.hpp"
#include "masterout_config/app/controller_session.hpp"
#include "masterout_config/app/default_output.hpp"
#include "masterout_config/app/device_file_io.hpp"
#include "masterout_config/app/masterout_dlg.hpp"
#include "interfaces/controller_mix.hpp"
#include "tests/support/scripted_modal.hpp"
#include "win32/com.hpp"
#include "win32/framework.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

double NowMs() {
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// From CreateProcess until a visible window with the title exists, painted, and its thread waits
// for input.
double StartMs(const std::wstring& program, const wchar_t* title) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double start = NowMs();
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    double shown = -1;
    HWND window = nullptr;
    while (NowMs() - start < 30000) {
        window = ::FindWindowW(nullptr, title);
        // The process waiting for input is not enough once another of its threads waits (the
        // utility's start thread does): the window's own thread answers, and its paint is done.
        DWORD_PTR answer = 0;
        if (window && ::IsWindowVisible(window) && ::WaitForInputIdle(pi.hProcess, 0) == 0 &&
            ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer) &&
            !::GetUpdateRect(window, nullptr, FALSE)) {
            shown = NowMs() - start;
            break;
        }
        ::Sleep(1);
    }
    if (window) ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    if (::WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return shown;
}

// The minimal dialog and each utility in turn, RUNS times (the utilities' order turning from run
// to run); each utility's median against the minimal dialog's, all of the same runs.
int Compare(int runs, const wchar_t* minimal, const std::vector<std::wstring>& utilities) {
    const wchar_t kUtilityTitle[] = L"RI VADEZE ZAV ASIO Settings Utility";
    const wchar_t kMinimalTitle[] = L"minimal master-out dialog";
    StartMs(minimal, kMinimalTitle);  // the first start of all loads wine's own parts
    std::vector<double> m;
    std::vector<std::vector<double>> u(utilities.size());
    for (int run = 0; run < runs; ++run) {
        m.push_back(StartMs(minimal, kMinimalTitle));
        for (std::size_t i = 0; i < utilities.size(); ++i) {
            const std::size_t which = (i + static_cast<std::size_t>(run)) % utilities.size();
            u[which].push_back(StartMs(utilities[which], kUtilityTitle));
        }
    }
    const double mm = Median(m);
    std::printf("start until the dialog is shown and idle, median of %d runs\n", runs);
    std::printf("%-36s %10.1f ms\n", "minimal dialog, same template", mm);
    int failed = mm < 0 ? 1 : 0;
    for (std::size_t i = 0; i < utilities.size(); ++i) {
        const double mu = Median(u[i]);
        // The first is the build's own utility; the others are named by their paths.
        const std::wstring name = i == 0 ? L"the utility" : utilities[i];
        std::printf("%-36ls %10.1f ms  (%.2fx, %+.1f ms)\n", name.c_str(), mu, mu / mm, mu - mm);
        if (mu < 0) failed = 1;
    }
    return failed;
}

struct Phase {
    const char* what;
    double ms;
};

template <class F>
void Time(std::vector<Phase>& phases, const char* what, F step) {
    const double start = NowMs();
    step();
    phases.push_back({what, NowMs() - start});
}

double minimalTicked = 0;

INT_PTR CALLBACK MinimalProc(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        ::SetTimer(window, 1, 1, nullptr);
        return TRUE;
    }
    if (message == WM_TIMER) {
        minimalTicked = NowMs();
        ::EndDialog(window, 0);
    }
    return FALSE;
}

// The utility's steps in InitInstance's order, then its dialog and a minimal dialog of the
// same template (each until its first timer tick, the first idle moment of its modal loop).
int Phases() {
    std::vector<Phase> phases;
    const win32::ComApartment apartment;  // as the program's wWinMain
    Time(phases, "open the ASIO driver (COM)", [] { AsioDrivers::Instance().OpenDriverByName("Velmora MIX ASIO x64"); });
    Time(phases, "common controls", [] { win32::InitStandardControls(); });
    bool wasMuted = false;
    Time(phases, "read the output's mute (first use)", [&] { wasMuted = GetDefaultOutputMute(); });
    Time(phases, "mute the output", [] { SetDefaultOutputMute(true); });
    Time(phases, "VLM_Initialize", [] { VLM_Initialize(); });
    Time(phases, "restore the mute", [&] { SetDefaultOutputMute(wasMuted); });
    Time(phases, "read the output's mute again", [&] { wasMuted = GetDefaultOutputMute(); });
    Time(phases, "stored settings", [] { ReadStartupSettings(); });
    // The dialog's own steps that may cost on first use, measured before it runs them again.
    Time(phases, "read the device file (first shell lookup)", [] { ReadMasterOutDevice(); });
    Time(phases, "read the device file again", [] { ReadMasterOutDevice(); });
    // The first dialog of a process pays for the dialog machinery itself: the minimal one goes first.
    {
        const double start = NowMs();
        ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102), nullptr, &MinimalProc, 0);
        phases.push_back({"minimal dialog of template 102, to its tick", minimalTicked - start});
    }
    // The utility's dialog (its close stops the library, muted, as the program's end does).
    auto utilityDialog = [&](const char* shown, const char* closed) {
        CMMPASIOConfigDlg dialog;
        dialog.SetStartupSettings(4, true, 3);
        const double start = NowMs();
        double ticked = start;
        testsupport::RunModalScript<CMMPASIOConfigDlg>(
            dialog, {testsupport::Once<CMMPASIOConfigDlg>([&](CMMPASIOConfigDlg&) { ticked = NowMs(); })}, 1);
        phases.push_back({shown, ticked - start});
        phases.push_back({closed, NowMs() - ticked});
    };
    utilityDialog("the utility's dialog, to its first tick", "its close (stops the library, muted)");
    StartControllerLibrary();
    utilityDialog("the utility's dialog again", "its close again");
    Time(phases, "the library's start, muted", [] { StartControllerLibrary(); });
    Time(phases, "the library's stop, muted", [] { StopControllerLibrary(); });
    Time(phases, "VLM_Initialize alone", [] { VLM_Initialize(); });
    Time(phases, "VLM_Finalize alone", [] { VLM_Finalize(); });
    for (const Phase& p : phases) std::printf("%-44s %9.2f ms\n", p.what, p.ms);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 5 && std::wcscmp(argv[1], L"compare") == 0)
        return Compare(std::max(1, _wtoi(argv[2])), argv[3], std::vector<std::wstring>(argv + 4, argv + argc));
    if (argc >= 2 && std::wcscmp(argv[1], L"phases") == 0) return Phases();
    std::fprintf(stderr, "usage: start_bench compare RUNS MINIMAL UTILITY... | start_bench phases\n");
    return 2;
}
