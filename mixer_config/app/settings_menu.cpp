#include "mixer_config/app/settings_menu.hpp"

#include "common/core/text_format.hpp"
#include "mixer_config/app/settings_command.hpp"
#include "mixer_config/asio/asio_page.hpp"
#include "mixer_config/pages/mixer_output_page.hpp"
#include "mixer_config/settings/core/handover.hpp"
#include "mixer_config/settings/core/settings_file.hpp"
#include "string_ids.h"

#include <algorithm>
#include <vector>

namespace {

using settings::Text;

constexpr UINT kReplyTimeoutMs = 2000;
constexpr std::size_t kPathBufferUnits = 32768;

// The pages' own paths: a choice as a user's pick, the buffer as a drag writes it.
class WindowTarget final : public settings::LoadTarget {
public:
    WindowTarget(MixerOutputPage& output, AsioPage& asio) : output_(output), asio_(asio) {}
    int SetChoice(int setting, int item) override { return output_.ApplyChoiceFromFile(setting, item); }
    void WriteBuffer(int blocks) override { asio_.WriteBufferFromFile(blocks); }

private:
    MixerOutputPage& output_;
    AsioPage& asio_;
};

std::wstring Extension() {
    const std::string_view ascii = settings::kFileExtension;
    return std::wstring(ascii.begin(), ascii.end());
}

// "QX-7000 settings (*.qx7000)" NUL "*.qx7000" NUL NUL
std::wstring Filter() {
    const std::wstring pattern = L"*." + Extension();
    std::wstring filter = settings_actions::SettingsText(Text::FileType) + L" (" + pattern + L")";
    filter += L'\0';
    filter += pattern;
    filter += L'\0';
    return filter;
}

template <class Fn>
Fn Entry(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace

FileDialogLibrary::FileDialogLibrary(const wchar_t* file)
    : file_(file), module_(::LoadLibraryExW(file, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    open_ = Entry<AskFn>(module_.get(), "GetOpenFileNameW");
    save_ = Entry<AskFn>(module_.get(), "GetSaveFileNameW");
}

const FileDialogLibrary& FileDialogLibrary::Standard() {
    static const FileDialogLibrary library(L"comdlg32.dll");
    return library;
}

FileDialogLibrary::Answer FileDialogLibrary::Ask(bool save, OPENFILENAMEW& dialog) const {
    if (!Available()) return Answer::Unavailable;
    return (save ? save_ : open_)(&dialog) ? Answer::Chosen : Answer::Cancelled;
}

void SettingsMenu::Offer() {
    // Only this frame has it: its own boxes share its title, and a box answers no request.
    ::SetPropW(host_.Window(), settings_command::kFrameProperty, reinterpret_cast<HANDLE>(1));
    HMENU menu = ::GetSystemMenu(host_.Window(), FALSE);
    if (!menu) return;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const std::wstring save = settings_actions::SettingsText(Text::MenuSave) + L"\tCtrl+S";
    const std::wstring load = settings_actions::SettingsText(Text::MenuLoad) + L"\tCtrl+O";
    ::AppendMenuW(menu, MF_STRING, kSysCommandSaveSettings, save.c_str());
    ::AppendMenuW(menu, MF_STRING, kSysCommandLoadSettings, load.c_str());
}

void SettingsMenu::Withdraw() { ::RemovePropW(host_.Window(), settings_command::kFrameProperty); }

settings_actions::Outcome SettingsMenu::SaveFile(const std::wstring& path) {
    const UserRoot root = host_.OpenUserRoot();
    return settings_actions::Save(path, settings_actions::ReadMixerNow(host_.Library(), host_.RoutingView()),
                                  settings_actions::ReadBufferNow(root.get()));
}

settings_actions::Outcome SettingsMenu::LoadFile(const std::wstring& path) {
    const UserRoot root = host_.OpenUserRoot();
    WindowTarget target(output_, asio_);
    const settings_actions::Outcome outcome =
        settings_actions::Load(path, settings_actions::ReadMixerNow(host_.Library(), host_.RoutingView()),
                               settings_actions::ReadBufferNow(root.get()), target);
    host_.RedrawAll();
    return outcome;
}

bool SettingsMenu::AskFile(bool save, std::wstring& path) {
    closeShownList_();  // an open pull-down list closes first
    const UserRoot root = host_.OpenUserRoot();
    const std::wstring folder = settings_actions::ReadSettingsFolder(root.get());
    const std::wstring filter = Filter();
    const std::wstring extension = Extension();
    std::vector<wchar_t> file(kPathBufferUnits, L'\0');
    if (save) {
        const std::wstring name = settings_actions::SettingsText(Text::FileType);
        name.copy(file.data(), std::min(name.size(), file.size() - 1));
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = host_.Window();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   (save ? OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN : OFN_FILEMUSTEXIST);
    const FileDialogLibrary& dialogs = dialogs_ ? *dialogs_ : FileDialogLibrary::Standard();
    ++modalBoxes_;
    const FileDialogLibrary::Answer answer = dialogs.Ask(save, dialog);
    --modalBoxes_;
    if (answer == FileDialogLibrary::Answer::Unavailable) {
        // No dialog to choose a file with: the user hears why nothing happens.
        settings_actions::Outcome outcome;
        outcome.code = settings::ExitCode::FileError;
        outcome.heading =
            textfmt::Format(settings_actions::SettingsText(Text::CannotRead), {std::wstring_view(dialogs.File())});
        ShowBox(outcome);
        return false;
    }
    if (answer != FileDialogLibrary::Answer::Chosen) return false;
    path = file.data();
    settings_actions::WriteSettingsFolder(root.get(), path);
    return true;
}

void SettingsMenu::ShowBox(const settings_actions::Outcome& outcome) {
    const UINT icon = outcome.code == settings::ExitCode::Done ? MB_ICONINFORMATION : MB_ICONWARNING;
    ++modalBoxes_;
    ::MessageBoxW(host_.Window(), outcome.Text().c_str(), host_.Title().c_str(), MB_OK | icon);
    --modalBoxes_;
}

void SettingsMenu::OnSave() {
    if (modalBoxes_ > 0) return;
    std::wstring path;
    if (!AskFile(true, path)) return;
    const settings_actions::Outcome outcome = SaveFile(path);
    // A save that worked says nothing, as saves do; one that did not, or without the mixer, says why.
    if (outcome.code != settings::ExitCode::Done) ShowBox(outcome);
}

void SettingsMenu::OnLoad() {
    if (modalBoxes_ > 0) return;
    std::wstring path;
    if (!AskFile(false, path)) return;
    ShowBox(LoadFile(path));
}

LRESULT SettingsMenu::OnCopyData(WPARAM wParam, LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data) return 0;
    // Decoding copies the path: the command's data is gone once it has our answer.
    const auto request = settings::DecodeRequest(static_cast<std::uint32_t>(data->dwData), data->lpData, data->cbData);
    if (!request) return 0;  // not ours: answered as by a window that does not know it
    if (modalBoxes_ > 0) return settings::AnswerOf(settings::ExitCode::CopyBusy);
    ++modalBoxes_;
    // As before a file dialog: an open pull-down list closes first, so that no key can undo the load.
    closeShownList_();
    // Taken: the command learns it at once, and waits for the result on its own bound.
    if (::InSendMessage()) ::ReplyMessage(settings::kAnswerAccepted);
    const std::wstring path = settings::ToWide(request->path);
    const settings_actions::Outcome outcome =
        request->kind == settings::RequestKind::Save ? SaveFile(path) : LoadFile(path);
    --modalBoxes_;
    // The result goes to the command's own window (a message-only window), with a bounded send.
    const HWND replyTo = reinterpret_cast<HWND>(wParam);
    if (replyTo && ::IsWindow(replyTo)) {
        const auto reply = settings::EncodeReply(outcome.code, settings::FromWide(outcome.Text()));
        COPYDATASTRUCT back{};
        back.dwData = settings::kReplyTag;
        back.cbData = static_cast<DWORD>(reply.size());
        back.lpData = const_cast<std::uint8_t*>(reply.data());
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(replyTo, WM_COPYDATA, reinterpret_cast<WPARAM>(host_.Window()), reinterpret_cast<LPARAM>(&back),
                              SMTO_ABORTIFHUNG | SMTO_BLOCK, kReplyTimeoutMs, &ignored);
    }
    return settings::kAnswerAccepted;
}

bool SettingsMenu::OnSysCommand(WPARAM command) {
    switch (command & 0xFFF0) {
    case kSysCommandSaveSettings: OnSave(); return true;
    case kSysCommandLoadSettings: OnLoad(); return true;
    default: return false;
    }
}
