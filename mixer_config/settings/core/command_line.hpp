#pragma once
// The settings switches of the command line, read before the "-Auto" search:
//   QX-7000_Config.exe /save FILE | /load FILE | /?
// Switches in any case; FILE as one argument (quoted when it holds blanks). Without a settings
// switch first, the window starts: with no argument, with arguments that are no switches (a file
// dropped on the program), or when the line holds "-Auto". Any other argument starting with '/'
// or '-' (a mistyped switch, ours in another place) is a bad command line.
#include <string>
#include <string_view>
#include <vector>

namespace settings {

constexpr std::wstring_view kAutoSwitch = L"-Auto";  // case-sensitive, anywhere

enum class CommandKind {
    Window,  // no settings switch: the normal start, "-Auto" and all
    Save,
    Load,
    Help,
    Bad,  // a settings switch without its file or with more after it, or a switch not ours
};

struct Command {
    CommandKind kind = CommandKind::Window;
    std::wstring file;
};

// `arguments`: the command line after the program's own name.
Command ParseCommand(std::wstring_view arguments);
// The whole command line, `programFile` the program's own file name ("QX-7000_Config.exe").
Command ParseCommandLine(std::wstring_view commandLine, std::wstring_view programFile);

// The arguments as the C runtime splits them (blanks separate, quotes group, 2n backslashes
// before a quote are n backslashes and the quote counts, 2n+1 give a literal quote).
std::vector<std::wstring> SplitArguments(std::wstring_view arguments);

}  // namespace settings
