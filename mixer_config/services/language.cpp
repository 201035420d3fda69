#include "mixer_config/services/language.hpp"

#include "common/core/string_block.hpp"
#include "mixer_config/services/core/startup.hpp"
#include "mixer_config/services/registry.hpp"
#include "win32/module_path.hpp"
#include "win32/string_resource.hpp"
#include "string_ids.h"

const wchar_t kModelName[] = L"QX-7000";

namespace {

std::u16string_view FindString(HMODULE module, unsigned id, std::uint16_t language) {
    return win32::FindStringResource(module, id, language).value_or(std::u16string_view());
}

}  // namespace

std::uint32_t ReadInstallLanguage(std::uint32_t fallback) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return fallback;
    win32::RegKey owner(key);
    unsigned char data[4] = {};
    DWORD size = sizeof data;
    const bool ok = ::RegQueryValueExW(key, L"InstallLanguage", nullptr, nullptr, data, &size) == ERROR_SUCCESS;
    // A value that does not fit the 4 bytes leaves the default.
    return ok ? startup::DecodeDword(true, data, size, fallback) : fallback;
}

bool UsesBoldFace() { return startup::UsesBoldFaceFor(ReadInstallLanguage(0)); }
bool IsWesternLanguage() { return startup::IsWesternLanguageFor(ReadInstallLanguage(0)); }

std::wstring LoadStringFromTable(HMODULE module, unsigned id, std::uint16_t language) {
    const std::u16string_view text = FindString(module, id, language);
    return std::wstring(text.begin(), text.end());
}

void LoadUiString(unsigned id, wchar_t* buffer, std::size_t capacity) {
    const std::uint16_t table = startup::StringTableFor(ReadInstallLanguage(startup::kEnglishPrimary), id);
    strings::CopyToBuffer(FindString(win32::OwnModule(), id, table), buffer, capacity);
}

std::wstring LoadUiString(unsigned id) {
    const std::uint16_t table = startup::StringTableFor(ReadInstallLanguage(startup::kEnglishPrimary), id);
    const std::u16string_view text = FindString(win32::OwnModule(), id, table);
    return std::wstring(text.begin(), text.end());
}

void LoadNoticeString(wchar_t* buffer, std::size_t capacity) {
    strings::CopyToBuffer(FindString(win32::OwnModule(), IDS_NOTICE, 1036), buffer, capacity);
}

std::wstring WindowTitle() { return startup::FormatWithText(LoadUiString(IDS_TITLE_FORMAT), kModelName); }
