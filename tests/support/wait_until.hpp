#pragma once
// Waits for a condition, never for a time: polls it until it holds or a generous deadline passes,
// so a busy machine gets all the time it needs and an idle one goes on at once.
#include <windows.h>

#include <string>

namespace testsupport {

constexpr DWORD kGenerousDeadlineMs = 30000;

template <class Condition>
bool WaitUntil(Condition condition, DWORD deadlineMs = kGenerousDeadlineMs) {
    const ULONGLONG end = ::GetTickCount64() + deadlineMs;
    while (!condition()) {
        if (::GetTickCount64() >= end) return condition();
        ::Sleep(1);  // lets the threads that make it true run
    }
    return true;
}

// The process's current folder, however long.
inline std::wstring CurrentFolder() {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = size ? ::GetCurrentDirectoryW(size, &folder[0]) : 0;
    folder.resize(length < size ? length : 0);
    return folder;
}

// A window's class name (at most 256 characters, the limit of RegisterClass).
inline std::wstring ClassNameOf(HWND window) {
    std::wstring name(257, L'\0');
    name.resize(static_cast<std::size_t>(::GetClassNameW(window, &name[0], 257)));
    return name;
}

// A window's text, however long.
inline std::wstring WindowTextOf(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

}  // namespace testsupport
