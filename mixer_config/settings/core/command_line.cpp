/*
 * Turns command line text into a Command for the settings switches. ParseCommandLine has the
 * startup code cut off the program's own name, ParseCommand judges the rest, and SplitArguments
 * gives it the separate arguments. The checks run in a fixed order: a settings switch in first
 * place, then "-Auto" in the raw text, then stray switches.
 */
#include "mixer_config/settings/core/command_line.hpp"

#include "mixer_config/app/core/startup.hpp"

namespace settings {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds A to Z only, independent of the locale; other letters must match exactly.
        const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

// An unclosed quote runs to the end of the text. A bare "" gives an empty argument, so callers
// must check before they use front().
std::vector<std::wstring> SplitArguments(std::wstring_view arguments) {
    std::vector<std::wstring> out;
    std::size_t i = 0;
    while (true) {
        while (i < arguments.size() && IsBlank(arguments[i])) ++i;
        if (i >= arguments.size()) break;
        std::wstring argument;
        bool quoted = false;
        while (i < arguments.size() && (quoted || !IsBlank(arguments[i]))) {
            std::size_t backslashes = 0;
            while (i < arguments.size() && arguments[i] == L'\\') ++backslashes, ++i;
            if (i < arguments.size() && arguments[i] == L'"') {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash, and the quote keeps its grouping role.
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2) {
                    argument += L'"';
                } else if (quoted && i + 1 < arguments.size() && arguments[i + 1] == L'"') {
                    argument += L'"';  // "" inside quotes: one quote, still quoted
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, L'\\');
                // An unquoted blank stays unread, so the loop condition sees it and ends the
                // argument.
                if (i < arguments.size() && (quoted || !IsBlank(arguments[i]))) argument += arguments[i++];
            }
        }
        out.push_back(std::move(argument));
    }
    return out;
}

// The first argument is judged before the search for "-Auto", so "/save C:\x-Auto.qx7000" is still
// a save.
Command ParseCommand(std::wstring_view arguments) {
    const std::vector<std::wstring> args = SplitArguments(arguments);
    Command command;
    if (args.empty()) return command;
    const std::wstring& first = args.front();
    if (EqualNoCase(first, L"/?")) {
        command.kind = args.size() == 1 ? CommandKind::Help : CommandKind::Bad;
        return command;
    }
    if (EqualNoCase(first, L"/save") || EqualNoCase(first, L"/load")) {
        const bool save = EqualNoCase(first, L"/save");
        // Refuses "/save", "/save a b" and "/save """ alike; an unquoted file name with blanks
        // counts as several arguments.
        if (args.size() == 2 && !args[1].empty()) {
            command.kind = save ? CommandKind::Save : CommandKind::Load;
            command.file = args[1];
        } else {
            command.kind = CommandKind::Bad;
        }
        return command;
    }
    // "-Auto" anywhere starts the window in auto mode, whatever else the line holds.
    if (arguments.find(kAutoSwitch) != std::wstring_view::npos) return command;
    // A switch that is not ours, or one of ours after something else: never a silent success.
    for (const std::wstring& argument : args)
        if (!argument.empty() && (argument.front() == L'/' || argument.front() == L'-')) command.kind = CommandKind::Bad;
    return command;
}

Command ParseCommandLine(std::wstring_view commandLine, std::wstring_view programFile) {
    return ParseCommand(startup::ArgumentsAfterProgramName(commandLine, programFile));
}

}  // namespace settings
