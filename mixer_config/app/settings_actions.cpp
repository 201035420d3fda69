/*
 * Turns the present mixer and driver state into snapshots, and saves them to a file or loads a
 * file against them. Callers take ReadMixerNow and ReadBufferNow first and pass the results to
 * Save or Load, which judge by those snapshots and not by the device. Load makes its changes
 * through the caller's target. Both return an Outcome already worded in the interface language.
 * The last functions keep the dialogs' start folder in the registry.
 */
#include "mixer_config/app/settings_actions.hpp"

#include "common/core/text_format.hpp"
#include "interfaces/vlm_interface.hpp"
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/registry.hpp"
#include "mixer_config/asio/asio_driver_keys.hpp"
#include "mixer_config/settings/core/handover.hpp"
#include "mixer_config/settings/core/settings_file.hpp"
#include "mixer_config/settings/win/settings_file_io.hpp"
#include "string_ids.h"

#include <vector>

namespace settings_actions {
namespace {

using settings::ExitCode;
using settings::Text;

// LibraryReader asks for item texts in this one language, so they do not follow the interface
// language as the report's texts do.
constexpr int kNeutralLanguage = 99;
constexpr wchar_t kFolderValue[] = L"SettingsFolder";

// Turns the library's status and reference parameter into an optional, and one setting number into
// either a level call or a pair call. It keeps a reference, so the library must outlive it.
class LibraryReader final : public settings::MixerReader {
public:
    explicit LibraryReader(pages::MixerLibrary& library) : library_(library) {}
    std::optional<int> ItemCount(int setting) override {
        int count = 0;
        const int answer = setting == settings::kLevelSetting ? library_.GetNumOfBoostLevelIndex(count)
                                                               : library_.GetNumOfInputAudioIndex(setting, count);
        // A status other than done gives no value, so a failed call cannot pass for a list of 0
        // items.
        return answer == vlm::kStatusDone ? std::optional<int>(count) : std::nullopt;
    }
    std::optional<std::u16string> ItemText(int setting, int item) override {
        std::wstring text;
        const int answer = setting == settings::kLevelSetting
                               ? library_.GetBoostLevelText(item, kNeutralLanguage, text)
                               : library_.GetUSBInputAudioText(setting, item, kNeutralLanguage, text);
        return answer == vlm::kStatusDone ? std::optional<std::u16string>(settings::FromWide(text)) : std::nullopt;
    }
    std::optional<int> CurrentItem(int setting) override {
        int item = -1;
        const int answer = setting == settings::kLevelSetting ? library_.GetCurrentBoostLevelIndex(item)
                                                               : library_.GetCurrentUSBInputAudioIndex(setting, item);
        return answer == vlm::kStatusDone ? std::optional<int>(item) : std::nullopt;
    }

private:
    pages::MixerLibrary& library_;
};

// A setting's name as its page shows it ("USB1/2 :" loses its " :").
std::wstring LabelName(unsigned id) {
    // Stripping stops at the first other character, so inner spaces stay. A label of colons and
    // spaces alone ends empty, which is why empty() is tested before back().
    std::wstring text = LoadUiString(id);
    while (!text.empty() && (text.back() == L':' || text.back() == L' ')) text.pop_back();
    return text;
}

settings::SettingNames Names() {
    settings::SettingNames names;
    // The position here becomes the index in `names.choices`, so a changed order would put the
    // wrong label on a report line.
    const unsigned ids[settings::kChoiceSettingCount] = {IDS_LABEL_USB1_2, IDS_LABEL_USB3_4, IDS_LABEL_USB5_6,
                                                         IDS_LABEL_USB7_8, IDS_LABEL_USB9_10,
                                                         IDS_HEADING_USB_OUTPUT_LEVEL};
    for (int i = 0; i < settings::kChoiceSettingCount; ++i) names.choices[static_cast<std::size_t>(i)] = LabelName(ids[i]);
    names.buffer = LoadUiString(IDS_ASIO_BUFFER_SIZE);
    names.samplesFormat = LoadUiString(IDS_ASIO_SAMPLES_FORMAT);
    return names;
}

std::wstring WithPath(Text text, const std::wstring& path) {
    return textfmt::Format(SettingsText(text), {std::wstring_view(path)});
}

}  // namespace

// The string ids must follow the order of settings::Text without gaps: the text with value 3 is
// IDS_SETTINGS_FIRST + 3. A value inserted in one place alone shifts the texts after it.
std::wstring SettingsText(Text text) { return LoadUiString(IDS_SETTINGS_FIRST + static_cast<unsigned>(text)); }

// The break goes in front of a line, and only when something precedes it: heading "A" with lines
// "b" and "c" gives "A\nb\nc", with no break at the end.
std::wstring Outcome::Text() const {
    std::wstring out = heading;
    for (const std::wstring& line : lines) {
        if (!out.empty()) out += L'\n';
        out += line;
    }
    return out;
}

settings::MixerNow ReadMixerNow(pages::MixerLibrary& library, const routing::DeviceView& view) {
    settings::MixerNow mixer;
    // A connected mixer needs both the device and a loaded library; the lists below are read
    // through that library.
    mixer.connected = view.connected && library.Loaded();
    mixer.fxAvailable = routing::FxAvailable(view);
    mixer.port = static_cast<int>(view.port);
    // Bounded by the snapshot's size, so the view must hold at least as many selectors.
    for (std::size_t i = 0; i < mixer.selectors.size(); ++i) mixer.selectors[i] = view.selectors[i];
    if (mixer.connected) {
        LibraryReader reader(library);
        settings::ReadLists(reader, mixer);
    }
    return mixer;
}

settings::BufferNow ReadBufferNow(HKEY userRoot) {
    settings::BufferNow buffer;
    buffer.driverInstalled = asio_keys::DriverInstalled32();
    buffer.driverInUse = asio_keys::DriverInUse(asio_rules::Driver::Bits32);
    buffer.blocks = asio_keys::ReadBlocks(userRoot);
    return buffer;
}

// Without a mixer the file is still written from the snapshot, and the code then tells the caller
// so. A failed write returns earlier, so FileError wins over MixerNotConnected.
Outcome Save(const std::wstring& path, const settings::MixerNow& mixer, const settings::BufferNow& buffer) {
    Outcome outcome;
    const std::string bytes = settings::Encode(settings::Capture(mixer, buffer.blocks));
    if (!settings::WriteSettingsFile(path, bytes)) {
        outcome.code = ExitCode::FileError;
        outcome.heading = WithPath(Text::SaveFailed, path);
        return outcome;
    }
    outcome.heading = WithPath(Text::Saved, path);
    if (!mixer.connected) {
        outcome.code = ExitCode::MixerNotConnected;
        outcome.lines.push_back(SettingsText(Text::MixerNotConnected));
    }
    return outcome;
}

Outcome Load(const std::wstring& path, const settings::MixerNow& mixer, const settings::BufferNow& buffer,
             settings::LoadTarget& target) {
    Outcome outcome;
    const settings::ReadResult read = settings::ReadSettingsFile(path);
    // Empty means no refusal so far, so each refusal needs a text that is not empty.
    std::wstring cause;
    switch (read.problem) {
    case settings::ReadProblem::None: break;
    case settings::ReadProblem::IsFolder: cause = WithPath(Text::IsFolder, path); break;
    case settings::ReadProblem::Locked: cause = WithPath(Text::Locked, path); break;
    case settings::ReadProblem::CannotRead: cause = WithPath(Text::CannotRead, path); break;
    case settings::ReadProblem::TooLarge: cause = SettingsText(Text::TooLarge); break;
    }
    settings::DecodeResult decoded;
    if (cause.empty()) {
        // Skipped after a read problem: there are no bytes to judge, and FormatRefusal would
        // overwrite the cause already found.
        decoded = settings::Decode(read.bytes);
        cause = settings::FormatRefusal(decoded.error, SettingsText);
    }
    if (!cause.empty()) {
        // A file that is too large is a bad file; one that cannot be opened is a file error.
        const bool fileError = read.problem != settings::ReadProblem::None && read.problem != settings::ReadProblem::TooLarge;
        outcome.code = fileError ? ExitCode::FileError : ExitCode::BadFile;
        outcome.heading = WithPath(Text::NotLoaded, path);
        outcome.lines.push_back(cause);
        return outcome;
    }
    // Nothing reaches the target before this point, so a refused file changes no setting. Plan and
    // run get the same snapshot.
    const settings::LoadReport report =
        settings::RunLoad(settings::PlanLoad(*decoded.settings, mixer, buffer), mixer, target);
    outcome.code = report.Result();
    outcome.heading = WithPath(Text::ReportHeading, path);
    outcome.lines = settings::FormatReport(report, SettingsText, Names());
    return outcome;
}

// An empty result means no usable folder; AskFile then gives the dialog no initial directory.
std::wstring ReadSettingsFolder(HKEY userRoot) {
    const win32::RegKey software = RegistryOpen(userRoot, L"SOFTWARE");
    const win32::RegKey maker = RegistryOpen(software.get(), L"Velmora");
    const win32::RegKey model = RegistryOpen(maker.get(), L"QX-7000");
    if (!model) return {};
    // Sized by the value itself: a folder may be longer than MAX_PATH.
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(model.get(), kFolderValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return {};
    // The registry counts bytes and may hold a REG_SZ without its terminator, hence one spare
    // unit: 20 bytes give 10 + 1 units.
    std::vector<wchar_t> folder(size / sizeof(wchar_t) + 1, L'\0');
    // Offers 20 of those 22 bytes, keeping the spare unit free. A value that grew since the first
    // call no longer fits, and the result is empty.
    size = static_cast<DWORD>((folder.size() - 1) * sizeof(wchar_t));
    if (::RegQueryValueExW(model.get(), kFolderValue, nullptr, &type, reinterpret_cast<BYTE*>(folder.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    // `size` now holds the bytes really read, possibly fewer than before; 20 of them put the
    // terminator at index 10.
    folder[size / sizeof(wchar_t)] = L'\0';
    return folder.data();
}

void WriteSettingsFolder(HKEY userRoot, const std::wstring& filePath) {
    const auto folderOfFile = settings::FolderOfFile(settings::FromWide(filePath));
    // A path without a folder part leaves the remembered folder as it was, and returns before a
    // key could be created.
    if (!folderOfFile) return;
    const std::wstring folder = settings::ToWide(*folderOfFile);
    const SettingsKey key = OpenOrCreateSettingsKey(userRoot);
    // Remembering the folder is a convenience, so a failure is not reported. The size written is
    // in bytes and includes the terminator: "C:\a" has 4 characters and takes 10.
    if (!key.get()) return;
    ::RegSetValueExW(key.get(), kFolderValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                     static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

}  // namespace settings_actions
