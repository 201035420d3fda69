#include "mixer_config/settings/win/console_output.hpp"

#include <string>

namespace settings {
namespace {

// A handle the process was given that leads somewhere (file, pipe or console).
HANDLE Usable(DWORD which) {
    HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    return ::GetFileType(handle) == FILE_TYPE_UNKNOWN ? nullptr : handle;
}

}  // namespace

ConsoleOutput::ConsoleOutput() {
    out_ = Usable(STD_OUTPUT_HANDLE);
    error_ = Usable(STD_ERROR_HANDLE);
    if (out_ || error_) {
        if (!out_) out_ = error_;
        if (!error_) error_ = out_;
        return;
    }
    // A windows program started from cmd.exe gets no handles: write into cmd.exe's console.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    console_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (console_ != INVALID_HANDLE_VALUE) out_ = error_ = console_;
}

ConsoleOutput::~ConsoleOutput() {
    if (console_ != INVALID_HANDLE_VALUE) ::CloseHandle(console_);
}

void ConsoleOutput::WriteLine(std::wstring_view text, bool problem) {
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\n') line += L'\r';
        line += c;
    }
    line += L"\r\n";
    Write(problem ? error_ : out_, line);
}

void ConsoleOutput::Write(HANDLE handle, std::wstring_view text) {
    if (!handle || text.empty()) return;
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(handle, &mode)) {
        ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // A file or a pipe: UTF-8, as a script reads it best.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                            nullptr, nullptr);
    if (bytes <= 0) return;
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], bytes, nullptr, nullptr);
    ::WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace settings
