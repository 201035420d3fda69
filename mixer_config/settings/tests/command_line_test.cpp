#include "mixer_config/settings/core/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using settings::CommandKind;
using settings::ParseCommand;

TEST(SettingsCommandLine, ReadsTheSwitchesInAnyCase) {
    struct Case {
        const wchar_t* arguments;
        CommandKind kind;
        const wchar_t* file;
    };
    const Case cases[] = {
        {L"", CommandKind::Window, L""},
        {L"   ", CommandKind::Window, L""},
        {L" /save C:\\a.qx7000", CommandKind::Save, L"C:\\a.qx7000"},
        {L" /SAVE \"C:\\My Setups\\club.qx7000\"", CommandKind::Save, L"C:\\My Setups\\club.qx7000"},
        {L" /Load x", CommandKind::Load, L"x"},
        {L"\t/lOaD\t\"a b\"", CommandKind::Load, L"a b"},
        {L" /?", CommandKind::Help, L""},
        {L" /save", CommandKind::Bad, L""},
        {L" /load \"\"", CommandKind::Bad, L""},
        {L" /load a b", CommandKind::Bad, L""},
        {L" /? x", CommandKind::Bad, L""},
        // Mistyped switches, and ours in another place: a bad command line, never a window.
        {L" /saved x", CommandKind::Bad, L""},
        {L" /save=x", CommandKind::Bad, L""},
        {L" /save:x", CommandKind::Bad, L""},
        {L" /savex x", CommandKind::Bad, L""},
        {L" /help", CommandKind::Bad, L""},
        {L" -?", CommandKind::Bad, L""},
        {L" -save x", CommandKind::Bad, L""},
        {L" --save x", CommandKind::Bad, L""},
        {L" C:\\a.qx7000 /save", CommandKind::Bad, L""},
        {L" a.qx7000 /LOAD b", CommandKind::Bad, L""},
        {L" /", CommandKind::Bad, L""},
        {L" -", CommandKind::Bad, L""},
        {L" -auto", CommandKind::Bad, L""},  // the switch is matched in its case only
        // The window: "-Auto" anywhere, no switch at all (files dropped on the program).
        {L" -AutoS-1-5-21 /save x", CommandKind::Window, L""},
        {L" -Auto", CommandKind::Window, L""},
        {L" /x -AutoS-1-5", CommandKind::Window, L""},
        {L" C:\\Sets\\club.qx7000", CommandKind::Window, L""},
        {L" \"C:\\My Sets\\club.qx7000\"", CommandKind::Window, L""},
        {L" a.qx7000 b.qx7000", CommandKind::Window, L""},
        {L" \"\"", CommandKind::Window, L""},
    };
    for (const Case& c : cases) {
        const auto command = ParseCommand(c.arguments);
        EXPECT_EQ(command.kind, c.kind) << std::wstring(c.arguments).size();
        EXPECT_EQ(command.file, c.file);
    }
}

// A file path holding "-Auto" is a file path: the switch search never sees it, because the
// settings switches are read first and a settings command does no "-Auto" search at all.
TEST(SettingsCommandLine, APathWithTheAutoSwitchStaysAPath) {
    const std::wstring line = L"\"C:\\Program Files\\QX-7000_Config.exe\" /load \"D:\\sets-AutoS-1-5\\club.qx7000\"";
    const auto command = settings::ParseCommandLine(line, L"QX-7000_Config.exe");
    EXPECT_EQ(command.kind, CommandKind::Load);
    EXPECT_EQ(command.file, L"D:\\sets-AutoS-1-5\\club.qx7000");
}

TEST(SettingsCommandLine, SplitsAsTheRuntimeDoes) {
    using V = std::vector<std::wstring>;
    EXPECT_EQ(settings::SplitArguments(L"a \"b c\" d"), (V{L"a", L"b c", L"d"}));
    EXPECT_EQ(settings::SplitArguments(L"\"C:\\dir\\\\\" x"), (V{L"C:\\dir\\", L"x"}));
    EXPECT_EQ(settings::SplitArguments(L"a\\\"b"), (V{L"a\"b"}));
    EXPECT_EQ(settings::SplitArguments(L"a\\\\b c\\"), (V{L"a\\\\b", L"c\\"}));
    EXPECT_EQ(settings::SplitArguments(L"\"a\"\"b\" c"), (V{L"a\"b", L"c"}));
    EXPECT_EQ(settings::SplitArguments(L"x\"y z\"w"), (V{L"xy zw"}));
    EXPECT_EQ(settings::SplitArguments(L"\"open"), (V{L"open"}));
}

}  // namespace
