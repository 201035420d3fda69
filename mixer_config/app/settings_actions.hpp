#pragma once
// Saving and loading a settings file, the same way from the window's menu, from a request of a
// windowless command and from that command alone. Only the target differs: the window applies
// through its pages (a user's choice, a drag), the command alone through the library and the
// drivers' keys.
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/settings/core/load_plan.hpp"

#include <windows.h>

#include <string>
#include <vector>

namespace settings_actions {

// What happened, in the interface language: a heading and lines, or the refusal.
struct Outcome {
    settings::ExitCode code = settings::ExitCode::Done;
    std::wstring heading;
    std::vector<std::wstring> lines;
    std::wstring Text() const;  // heading and lines, one a line
};

// The mixer as the library offers it now, with the routing view's connection, FX, port and
// selector positions.
settings::MixerNow ReadMixerNow(pages::MixerLibrary& library, const routing::DeviceView& view);
// The 32-bit driver installed (opened through the ASIO driver list), its in-use mutex, and the
// blocks in its key (1..64, else the standard 4).
settings::BufferNow ReadBufferNow(HKEY userRoot);

Outcome Save(const std::wstring& path, const settings::MixerNow& mixer, const settings::BufferNow& buffer);
Outcome Load(const std::wstring& path, const settings::MixerNow& mixer, const settings::BufferNow& buffer,
             settings::LoadTarget& target);

// Texts in the interface language, by their place in settings::Text.
std::wstring SettingsText(settings::Text text);

// The folder the file dialogs start in: `UserRoot`\Software\Velmora\QX-7000 "SettingsFolder".
std::wstring ReadSettingsFolder(HKEY userRoot);
void WriteSettingsFolder(HKEY userRoot, const std::wstring& filePath);

}  // namespace settings_actions
