#pragma once
// Settings files in the window: the system menu's "Save settings…" and "Load settings…" (also
// Ctrl+S and Ctrl+O) with the standard file dialogs and the report box, and a windowless
// command's request (WM_COPYDATA), which runs the same way but shows no box.
#include "mixer_config/app/settings_actions.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "win32/handles.hpp"

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

class AsioPage;
class MixerOutputPage;

// The standard file dialogs, bound when the menu first needs them rather than at the start: their
// library brings the shell and the common controls (about 4 MB and a tenth of the start). Loaded
// from the system folder only, and kept for the process once loaded.
class FileDialogLibrary {
public:
    enum class Answer { Chosen, Cancelled, Unavailable };

    // `file`: a library of the system folder holding GetOpenFileNameW and GetSaveFileNameW.
    explicit FileDialogLibrary(const wchar_t* file);
    // The process's own (comdlg32), loaded on the first call.
    static const FileDialogLibrary& Standard();

    bool Available() const { return open_ && save_; }
    const std::wstring& File() const { return file_; }
    // Runs the Save or Open dialog; Unavailable, without a dialog, when the library or an entry
    // could not be bound.
    Answer Ask(bool save, OPENFILENAMEW& dialog) const;

private:
    struct ModuleTraits {
        using Handle = HMODULE;
        static Handle none() noexcept { return nullptr; }
        static void close(Handle h) noexcept { ::FreeLibrary(h); }
    };
    using AskFn = BOOL(WINAPI*)(LPOPENFILENAMEW);

    std::wstring file_;
    win32::UniqueHandle<ModuleTraits> module_;
    AskFn open_ = nullptr;
    AskFn save_ = nullptr;
};

class SettingsMenu {
public:
    // System-menu commands of ours (below 0xF000, low four bits free).
    static constexpr UINT kSysCommandSaveSettings = 0x1000;
    static constexpr UINT kSysCommandLoadSettings = 0x1010;

    // A load applies through the pages; `closeShownList` closes an open pull-down list before a
    // file dialog opens.
    SettingsMenu(pages::PageHost& host, MixerOutputPage& output, AsioPage& asio, std::function<void()> closeShownList)
        : host_(host), output_(output), asio_(asio), closeShownList_(std::move(closeShownList)) {}

    // The system menu's items, and the window property by which a command finds this frame.
    void Offer();
    void Withdraw();
    // WM_SYSCOMMAND; true: one of ours.
    bool OnSysCommand(WPARAM command);
    // The menu's items and Ctrl+S / Ctrl+O: the file dialog, then the box.
    void OnSave();
    void OnLoad();
    // WM_COPYDATA: a windowless command's request.
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);

    // The file dialogs the menu opens: the standard ones unless given others (which must outlive
    // this menu).
    void UseFileDialogs(const FileDialogLibrary& dialogs) { dialogs_ = &dialogs; }

    // Save and load as the menu does them, but with no dialog or box.
    settings_actions::Outcome SaveFile(const std::wstring& path);
    settings_actions::Outcome LoadFile(const std::wstring& path);

private:
    friend struct FrameAccess;

    bool AskFile(bool save, std::wstring& path);
    void ShowBox(const settings_actions::Outcome& outcome);

    pages::PageHost& host_;
    MixerOutputPage& output_;
    AsioPage& asio_;
    std::function<void()> closeShownList_;
    const FileDialogLibrary* dialogs_ = nullptr;  // null: FileDialogLibrary::Standard()
    // File dialogs and message boxes of ours now open, and a command's request being carried
    // out: another request is then answered "busy", and the menu's items do nothing.
    int modalBoxes_ = 0;
};
