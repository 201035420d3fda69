// Registry operations, the 32-bit view of HKLM and the string lookup, against the real
// registry and the program's own string tables (linked into this test).
#include "mixer_config/services/core/startup.hpp"
#include "mixer_config/services/environment.hpp"
#include "mixer_config/services/language.hpp"
#include "mixer_config/services/registry.hpp"
#include "string_ids.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

const wchar_t kScratch[] = L"Software\\QX-7000 registry test";

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
        key = RegistryCreate(HKEY_CURRENT_USER, kScratch);
        ASSERT_TRUE(key);
    }
    void TearDown() override {
        key.reset();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
    }
    void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(::RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    win32::RegKey key;
};

// Sets HKLM\Software\Velmora\QX-7000 "InstallLanguage" in one view for the test's life.
class InstallLanguage {
public:
    InstallLanguage(REGSAM view, const void* data, DWORD size, DWORD type = REG_DWORD) : view_(view) {
        HKEY k = nullptr;
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &k,
                              nullptr) == ERROR_SUCCESS) {
            win32::RegKey owner(k);
            ::RegSetValueExW(k, L"InstallLanguage", 0, type, static_cast<const BYTE*>(data), size);
        }
    }
    explicit InstallLanguage(DWORD value, REGSAM view = KEY_WOW64_32KEY) : InstallLanguage(view, &value, 4) {}
    ~InstallLanguage() {
        HKEY k = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, KEY_ALL_ACCESS | view_, &k) == ERROR_SUCCESS) {
            ::RegDeleteValueW(k, L"InstallLanguage");
            ::RegCloseKey(k);
        }
    }

private:
    REGSAM view_;
};

}  // namespace

TEST_F(RegistryTest, ReadsFourBytesOfAnyTypeAndTheMarkerForEverythingElse) {
    const DWORD dword = 0x12345678;
    const unsigned char two[] = {0x34, 0x12};
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const wchar_t text[] = L"ab";  // 6 bytes with the terminator
    const DWORD marker = 0xFFFF0000;
    SetRaw(L"dword", REG_DWORD, &dword, 4);
    SetRaw(L"binary2", REG_BINARY, two, 2);
    SetRaw(L"binary4", REG_BINARY, &dword, 4);
    SetRaw(L"qword", REG_QWORD, eight, 8);
    SetRaw(L"text", REG_SZ, text, sizeof text);
    SetRaw(L"marker", REG_DWORD, &marker, 4);

    EXPECT_EQ(RegistryReadDword(key.get(), L"dword"), 0x12345678u);
    EXPECT_EQ(RegistryReadDword(key.get(), L"binary2"), 0x1234u);
    EXPECT_EQ(RegistryReadDword(key.get(), L"binary4"), 0x12345678u) << "the type is not checked";
    EXPECT_EQ(RegistryReadDword(key.get(), L"qword"), startup::kMissingValue) << "too large";
    EXPECT_EQ(RegistryReadDword(key.get(), L"text"), startup::kMissingValue);
    EXPECT_EQ(RegistryReadDword(key.get(), L"marker"), startup::kMissingValue);
    EXPECT_EQ(RegistryReadDword(key.get(), L"absent"), startup::kMissingValue);
    EXPECT_EQ(RegistryReadDword(nullptr, L"dword"), startup::kMissingValue);
}

TEST_F(RegistryTest, OpenCreateWriteAndClose) {
    EXPECT_FALSE(RegistryOpen(key.get(), L"child")) << "open creates nothing";
    EXPECT_FALSE(RegistryOpen(nullptr, L"child"));
    EXPECT_FALSE(RegistryCreate(nullptr, L"child"));
    win32::RegKey child = RegistryCreate(key.get(), L"child");
    ASSERT_TRUE(child);
    RegistryWriteDword(child.get(), L"Tab", 3);
    RegistryWriteDword(nullptr, L"Tab", 3);  // nothing, no failure
    DWORD type = 0, value = 0, size = 4;
    ASSERT_EQ(::RegQueryValueExW(child.get(), L"Tab", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 3u);
    RegistryClose(child);
    EXPECT_FALSE(child);
    EXPECT_TRUE(RegistryOpen(key.get(), L"CHILD")) << "names are case-insensitive";
}

TEST_F(RegistryTest, SettingsKeyNeedsSoftwareAndCreatesTheRest) {
    // HKEY_USERS itself has no SOFTWARE: nothing is created.
    EXPECT_FALSE(OpenOrCreateSettingsKey(key.get()).get());
    EXPECT_FALSE(RegistryOpen(key.get(), L"Velmora"));
    win32::RegKey software = RegistryCreate(key.get(), L"SOFTWARE");
    const SettingsKey settings = OpenOrCreateSettingsKey(key.get());
    ASSERT_TRUE(settings.get());
    RegistryWriteDword(settings.get(), L"PosX", static_cast<std::uint32_t>(-20));
    win32::RegKey again = RegistryOpen(key.get(), L"Software\\Velmora\\QX-7000");
    EXPECT_EQ(static_cast<int>(RegistryReadDword(again.get(), L"PosX")), -20);
}

TEST(Language, InstallLanguageComesFromThe32BitViewOnly) {
    EXPECT_EQ(ReadInstallLanguage(9), 9u) << "absent: the default";
    {
        InstallLanguage german(0x0407);
        EXPECT_EQ(ReadInstallLanguage(9), 0x0407u);
    }
    {
        InstallLanguage otherView(0x0407, KEY_WOW64_64KEY);
        EXPECT_EQ(ReadInstallLanguage(9), 9u);
    }
    {
        const unsigned char eight[8] = {7, 4};
        InstallLanguage tooLarge(KEY_WOW64_32KEY, eight, 8, REG_BINARY);
        EXPECT_EQ(ReadInstallLanguage(9), 9u) << "a value over 4 bytes is not read";
    }
    {
        const unsigned char one[1] = {0x11};
        InstallLanguage shortValue(KEY_WOW64_32KEY, one, 1, REG_BINARY);
        EXPECT_EQ(ReadInstallLanguage(0x0400), 0x0411u) << "a short value replaces the low bytes of the default";
    }
}

TEST(Language, EveryTableAnswersTitleFaceAndNeutralLabels) {
    struct Case {
        DWORD installLanguage;
        const wchar_t* face;
        bool bold, western;
    };
    const Case cases[] = {
        {0x0409, L"", false, true},       {0x0C07, L"", false, true},       {0x080A, L"", false, true},
        {0x040C, L"", false, true},       {0x0410, L"", false, true},       {0x0411, L"MS UI Gothic", false, false},
        {0x0412, L"Gulim", true, false},  {0x0413, L"", false, true},       {0x0416, L"", false, true},
        {0x0419, L"", false, true},       {0x0804, L"SimSun", true, false}, {0x0404, L"MingLiU", true, false},
        // Chinese without a table of its own: the nearer Chinese table
        {0x0C04, L"MingLiU", true, false}, {0x1404, L"MingLiU", true, false}, {0x7C04, L"MingLiU", true, false},
        {0x1004, L"SimSun", true, false},  {0x0004, L"SimSun", true, false},
    };
    std::wstring englishTitle;
    {
        englishTitle = WindowTitle();
        EXPECT_EQ(englishTitle, L"QX-7000 Setting Utility");
    }
    for (const auto& c : cases) {
        InstallLanguage lang(c.installLanguage);
        SCOPED_TRACE(testing::Message() << std::hex << c.installLanguage);
        EXPECT_EQ(LoadUiString(IDS_FONT_FACE), c.face);
        EXPECT_EQ(UsesBoldFace(), c.bold);
        EXPECT_EQ(IsWesternLanguage(), c.western);
        const std::wstring title = WindowTitle();
        EXPECT_NE(title.find(L"QX-7000"), std::wstring::npos) << "the title names the model";
        if (c.installLanguage != 0x0409) {
            EXPECT_NE(title, englishTitle) << "translated";
        }
        EXPECT_EQ(LoadUiString(IDS_TAB_MIXER_INPUT), L"MIXER INPUT") << "neutral labels in every language";
        EXPECT_EQ(LoadUiString(IDS_LABEL_CONNECTED), L"Connected");
    }
}

TEST(Language, ChineseWithoutATableOfItsOwnReadsTheNearerTable) {
    struct Case {
        DWORD installLanguage, table;
    };
    const Case cases[] = {{0x0C04, 1028}, {0x1404, 1028}, {0x7C04, 1028}, {0x1004, 2052}, {0x0004, 2052}};
    for (const auto& c : cases) {
        InstallLanguage lang(c.installLanguage);
        const std::wstring title = LoadUiString(IDS_TITLE_FORMAT);
        EXPECT_FALSE(title.empty()) << std::hex << c.installLanguage;
        EXPECT_EQ(title, LoadStringFromTable(::GetModuleHandleW(nullptr), IDS_TITLE_FORMAT,
                                             static_cast<std::uint16_t>(c.table)))
            << std::hex << c.installLanguage;
    }
}

TEST(Language, MissingBlocksAndSmallBuffersAreSafe) {
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    LoadUiString(IDS_TAB_MIXER_OUTPUT, buffer, 5);
    EXPECT_STREQ(buffer, L"MIXE") << "cut to the buffer";
    EXPECT_EQ(buffer[5], L'#') << "nothing written past it";
    LoadUiString(9999, buffer);
    EXPECT_STREQ(buffer, L"") << "an id outside the table";
}

TEST(Language, NoticeComesFromTheFrenchTableInEveryLanguage) {
    wchar_t english[512], german[512];
    LoadNoticeString(english, 512);
    {
        InstallLanguage lang(0x0407);
        LoadNoticeString(german, 512);
    }
    EXPECT_GT(std::wcslen(english), 10u);
    EXPECT_STREQ(english, german);
    EXPECT_EQ(LoadStringFromTable(::GetModuleHandleW(nullptr), IDS_NOTICE, 1036), english);
}

TEST(Environment, Wow64AndForeground) {
    BOOL wow64 = FALSE;
    ::IsWow64Process(::GetCurrentProcess(), &wow64);
    EXPECT_EQ(IsRunningUnderWow64(), wow64 != FALSE);
    EXPECT_EQ(IsRunningUnderWow64(), sizeof(void*) == 4) << "the test prefix is 64-bit";
    BringToForeground(nullptr);  // nothing to do, no failure
    HWND window = ::CreateWindowExW(0, L"STATIC", L"front test", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_TRUE(window);
    BringToForeground(window);
    EXPECT_EQ(::GetForegroundWindow(), window);
    ::DestroyWindow(window);
}
