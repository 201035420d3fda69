/*
 * Works out start-up choices from plain values: the text behind the auto switch, the string table
 * and font traits for a language, and the number held in registry bytes. FindAutoSwitch first lets
 * ArgumentsAfterProgramName cut off a recognised program name, so its folder cannot be taken for a
 * switch. The functions share no state, and the views returned for a command line point into the
 * caller's text, which has to outlive them.
 */
#include "mixer_config/services/core/startup.hpp"

#include "common/core/text_format.hpp"

#include <cstring>

#include "common/core/language_choice.hpp"

namespace startup {

namespace {

// Folds A to Z only, so the comparison does not depend on the locale; other letters must match
// exactly.
wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// `path` names the program: its last component is the file name, or the file name without ".exe".
bool NamesProgram(std::wstring_view path, std::wstring_view programFile) {
    if (programFile.empty()) return false;
    const auto slash = path.find_last_of(L"\\/");
    const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    if (EqualNoCase(name, programFile)) return true;
    constexpr std::wstring_view kExe = L".exe";
    // The longer-than test rules out a program file of just ".exe", whose empty stem would match
    // an empty name.
    return programFile.size() > kExe.size() && EqualNoCase(programFile.substr(programFile.size() - kExe.size()), kExe) &&
           EqualNoCase(name, programFile.substr(0, programFile.size() - kExe.size()));
}

}  // namespace

std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine, std::wstring_view programFile) {
    if (!commandLine.empty() && commandLine.front() == L'"') {
        // Quoted: the name runs to the closing quote (or to the end when there is none).
        const auto close = commandLine.find(L'"', 1);
        const std::wstring_view name = commandLine.substr(1, close == std::wstring_view::npos ? close : close - 1);
        if (!NamesProgram(name, programFile)) return commandLine;
        return close == std::wstring_view::npos ? std::wstring_view() : commandLine.substr(close + 1);
    }
    // Unquoted: the name ends at a blank; a folder name may hold blanks too, so try each one.
    for (std::size_t end = 0; end <= commandLine.size(); ++end) {
        if (end < commandLine.size() && commandLine[end] != L' ' && commandLine[end] != L'\t') continue;
        // For C:\My Tools\QX-7000_Config.exe -Auto the first try ends in "My" and fails; the
        // second matches and leaves " -Auto" with its blank.
        if (NamesProgram(commandLine.substr(0, end), programFile)) return commandLine.substr(end);
    }
    return commandLine;
}

std::optional<std::wstring_view> FindAutoSwitch(std::wstring_view commandLine, std::wstring_view programFile) {
    constexpr std::wstring_view kSwitch = L"-Auto";
    const std::wstring_view arguments = ArgumentsAfterProgramName(commandLine, programFile);
    const auto at = arguments.find(kSwitch);
    if (at == std::wstring_view::npos) return std::nullopt;
    // A switch at the very end gives an empty view, which callers must tell apart from nullopt.
    return arguments.substr(at + kSwitch.size());
}

std::uint16_t StringTableFor(std::uint32_t installLanguage, unsigned id) {
    // The low ten bits are the primary language: 3084 (0xC0C) gives 12 and so table 1036. Ids
    // below 100 use the Japanese table whatever is installed, and kMissingValue has low bits 0 and
    // falls to 1033.
    const std::uint32_t lang = id < 100 ? 17u : installLanguage;
    switch (lang & 0x3FF) {
    // 2052 and 1028 as stored; another Chinese sublanguage has no table and takes the nearer one.
    case 4: return static_cast<std::uint16_t>(lang::NearestChineseTable(static_cast<std::uint16_t>(lang)));
    case 7: return 1031;
    case 10: return 3082;
    case 12: return 1036;
    case 16: return 1040;
    case 17: return 1041;
    case 18: return 1042;
    case 19: return 1043;
    case 22: return 2070;
    case 25: return 1049;
    default: return 1033;
    }
}

bool UsesBoldFaceFor(std::uint32_t installLanguage) {
    const std::uint32_t primary = installLanguage & 0x3FF;
    return primary == 4 || primary == 18;
}

bool IsWesternLanguageFor(std::uint32_t installLanguage) {
    const std::uint32_t primary = installLanguage & 0x3FF;
    return primary != 4 && primary != 17 && primary != 18;
}

std::uint32_t DecodeDword(bool ok, const unsigned char* data, std::size_t size, std::uint32_t initial) {
    if (!ok || size > 4) return kMissingValue;
    unsigned char bytes[4];
    // Starting from initial keeps the bytes that a short value does not cover: with initial 0 the
    // two bytes 34 12 give 0x1234 on little-endian Windows, and size 0 returns initial itself.
    std::memcpy(bytes, &initial, 4);
    if (size) std::memcpy(bytes, data, size);
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

std::wstring FormatWithText(std::wstring_view format, std::wstring_view argument) {
    return textfmt::Format(format, {argument});
}

}  // namespace startup
