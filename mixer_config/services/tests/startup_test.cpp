#include "mixer_config/services/core/startup.hpp"

#include <gtest/gtest.h>

#include <cwchar>
#include <string_view>
#include <vector>

using namespace startup;

struct AutoCase {
    const wchar_t* commandLine;
    std::optional<std::wstring_view> keyName;
};

TEST(StartupAutoSwitch, FindsTheSwitchAndKeepsTheRestUnchanged) {
    const AutoCase cases[] = {
        {L"QX-7000_Config.exe", std::nullopt},
        {L"QX-7000_Config.exe -auto S-1-5-21", std::nullopt},        // case-sensitive
        {L"QX-7000_Config.exe -AutoS-1-5-21-1", L"S-1-5-21-1"},       // name right after the switch
        {L"QX-7000_Config.exe -Auto", L""},                           // at the very end: empty name
        {L"QX-7000_Config.exe -Auto S-1-5", L" S-1-5"},               // a blank becomes part of the name
        {L"QX-7000_Config.exe x-AutoS-1 \"y\"", L"S-1 \"y\""},        // inside another argument, rest kept
        {L"\"C:\\p\\QX-7000_Config.exe\" -Auto-Auto", L"-Auto"},      // only the first one counts
        // The program's own path is not searched, however the command line gives it.
        {L"\"C:\\Tools-Auto\\QX-7000_Config.exe\"", std::nullopt},
        {L"\"C:\\Tools-Auto\\QX-7000_Config.exe\" -AutoS-1", L"S-1"},
        {L"\"C:\\Tools-Auto\\QX-7000_Config.exe\"-AutoS-1", L"S-1"},     // no blank after the quote
        {L"C:\\Tools-Auto\\QX-7000_Config.exe", std::nullopt},
        {L"C:\\Tools-Auto\\QX-7000_Config.exe -AutoS-1", L"S-1"},
        {L"C:\\My Tools-Auto\\QX-7000_Config.exe -AutoS-1", L"S-1"},      // blanks in an unquoted folder
        {L"C:/Tools-Auto/qx-7000_config -AutoS-1", L"S-1"},                 // any case, no \".exe\"
        {L"\"C:\\Tools-Auto\\QX-7000_Config.exe", std::nullopt},           // no closing quote: all name
        {L"QX-7000_Config.exe-AutoS-1", L"S-1"},     // one argument that is not the name: searched whole
        // Not starting with the program's name (a launcher passed the arguments apart): searched whole.
        {L"-AutoS-1-5", L"S-1-5"},
        {L"", std::nullopt},
        {L"C:\\Tools-Auto\\other.exe -AutoS-1", L"\\other.exe -AutoS-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindAutoSwitch(c.commandLine, L"QX-7000_Config.exe"), c.keyName)
            << testing::PrintToString(std::wstring(c.commandLine));
    }
}

TEST(StartupLanguage, MapsInstallLanguageToTables) {
    struct Case {
        std::uint32_t installLanguage;
        std::uint16_t table;
    };
    const Case cases[] = {
        {0x0409, 1033}, {0x0809, 1033}, {0x0C07, 1031}, {0x0407, 1031}, {0x080A, 3082}, {0x0C0A, 3082},
        {0x040C, 1036}, {0x0410, 1040}, {0x0411, 1041}, {0x0412, 1042}, {0x0413, 1043}, {0x0816, 2070},
        {0x0416, 2070}, {0x0419, 1049}, {0x0804, 2052}, {0x0404, 1028}, {0x041D, 1033}, {0x0000, 1033},
        {0xFFFF0000u, 1033},
        // Chinese without a table of its own: the nearer of the two Chinese tables
        {0x0C04, 1028}, {0x1404, 1028}, {0x7C04, 1028}, {0x1004, 2052}, {0x0004, 2052}, {0x10C04, 1028},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTableFor(c.installLanguage, 101), c.table) << std::hex << c.installLanguage;
        EXPECT_EQ(StringTableFor(c.installLanguage, 70), 1041) << "neutral labels always come from 1041";
    }
    EXPECT_EQ(StringTableFor(0x0407, 99), 1041);
    EXPECT_EQ(StringTableFor(0x0407, 100), 1031);
}

TEST(StartupLanguage, BoldAndWesternFollowThePrimaryLanguage) {
    struct Case {
        std::uint32_t lang;
        bool bold, western;
    };
    const Case cases[] = {{0x0804, true, false}, {0x0404, true, false}, {0x0412, true, false},
                          {0x0411, false, false}, {0x0409, false, true}, {0x0407, false, true},
                          {0, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(UsesBoldFaceFor(c.lang), c.bold) << std::hex << c.lang;
        EXPECT_EQ(IsWesternLanguageFor(c.lang), c.western) << std::hex << c.lang;
    }
}

TEST(StartupRegistryValue, DecodesUpToFourBytes) {
    const unsigned char four[] = {0x07, 0x04, 0, 0};
    const unsigned char two[] = {0x34, 0x12};
    EXPECT_EQ(DecodeDword(true, four, 4, 0), 0x0407u);
    EXPECT_EQ(DecodeDword(true, two, 2, 0), 0x1234u);
    EXPECT_EQ(DecodeDword(true, two, 2, 9), 0x1234u);           // low bytes replaced, high bytes kept
    EXPECT_EQ(DecodeDword(true, nullptr, 0, 9), 9u);             // empty value leaves the start value
    EXPECT_EQ(DecodeDword(false, four, 4, 0), kMissingValue);
    EXPECT_EQ(DecodeDword(true, four, 8, 0), kMissingValue);
    const unsigned char five[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(DecodeDword(true, five, 4, 0), 0x04030201u) << "exactly 4 bytes";
    EXPECT_EQ(DecodeDword(true, five, 5, 0), kMissingValue) << "one byte over";
    EXPECT_EQ(DecodeDword(true, five, 3, 0xAA000000u), 0xAA030201u);
}

TEST(StartupFormat, AppliesOneTextArgument) {
    EXPECT_EQ(FormatWithText(L"%s Setting Utility", L"QX-7000"), L"QX-7000 Setting Utility");
    EXPECT_EQ(FormatWithText(L"Utilitaire de réglage %s", L"QX-7000"), L"Utilitaire de réglage QX-7000");
    EXPECT_EQ(FormatWithText(L": %ws", L"1.00"), L": 1.00");
    EXPECT_EQ(FormatWithText(L"%ls / %s", L"A"), L"A / %s") << "only the first takes the argument";
    EXPECT_EQ(FormatWithText(L"100%% %s", L"x"), L"100% x");
    EXPECT_EQ(FormatWithText(L"%d %n trailing %", L"x"), L"%d %n trailing %");
}
