#pragma once
// Where a windowless /save, /load or /? writes its messages: the standard handles it was given
// (a redirection or a pipe), else the console of the process that started it (AttachConsole).
// Never a message box. A program started from no console and with no handles says nothing.
#include <windows.h>

#include <string_view>

namespace settings {

class ConsoleOutput {
public:
    ConsoleOutput();
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // One line (a line end is added); `problem` lines go to the error handle where there is one.
    void WriteLine(std::wstring_view text, bool problem = false);

private:
    void Write(HANDLE handle, std::wstring_view text);

    HANDLE out_ = nullptr;
    HANDLE error_ = nullptr;
    HANDLE console_ = INVALID_HANDLE_VALUE;  // CONOUT$ of the parent's console, ours to close
};

}  // namespace settings
