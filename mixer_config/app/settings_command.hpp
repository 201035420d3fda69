#pragma once
// QX-7000_Config.exe /save FILE, /load FILE and /? without a window. With a copy of the utility
// running, the request goes to it (WM_COPYDATA) and the command waits for its answer; without
// one, the command does the work itself, through the library and the drivers' keys.
//
// The instance mutex: the command only opens it, to learn whether a copy runs; it never creates
// it. A normal start at the same time therefore always gets the mutex and its window; it never
// finds a command's mutex without a window behind it. Two commands run one after the other (a
// mutex of their own, "NTQX-7000_ASIO_SETTING_FILE").
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/settings/core/command_line.hpp"
#include "mixer_config/settings/core/load_plan.hpp"

#include <windows.h>

namespace settings_command {

// A load without a window: the library's set calls, and the drivers' keys below
// HKEY_CURRENT_USER as a drag writes them (the driver told once, when the mixer is connected).
class LibraryTarget final : public settings::LoadTarget {
public:
    LibraryTarget(pages::MixerLibrary& library, bool connected) : library_(library), connected_(connected) {}
    int SetChoice(int setting, int item) override;
    void WriteBuffer(int blocks) override;

private:
    pages::MixerLibrary& library_;
    bool connected_;
};

// How long a command waits, each bound on its own. Tests shorten them.
struct Bounds {
    DWORD windowMs = 10000;       // for the running copy's window to appear after its mutex
    DWORD acknowledgeMs = 10000;  // for the running copy to take the request, or refuse it (busy)
    DWORD resultMs = 60000;       // for its result, once it took the request
    DWORD turnMs = 60000;         // for another command without a window to finish
};

// The process's exit code.
settings::ExitCode Run(const settings::Command& command, const Bounds& bounds = Bounds{});

// Hands the request to the window `running`: it answers at once whether it takes the request,
// then sends its result (exit code and lines) to a message-only window of ours (`lines`).
settings::ExitCode HandOver(HWND running, settings::CommandKind kind, const std::wstring& absolutePath,
                            std::wstring& lines, const Bounds& bounds = Bounds{});

// The running copy's frame, found by the window property only it has (its report box shares
// its title); null when there is none.
HWND FindRunningFrame();
constexpr wchar_t kFrameProperty[] = L"QX7000.SettingsFrame";

}  // namespace settings_command
