#include "mixer_config/services/registry.hpp"

#include "mixer_config/services/core/startup.hpp"

const wchar_t kSettingsKeyPath[] = L"Software\\Velmora\\QX-7000";

win32::RegKey RegistryOpen(HKEY parent, const wchar_t* subkey) {
    HKEY key = nullptr;
    if (!parent || ::RegOpenKeyExW(parent, subkey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return {};
    return win32::RegKey(key);
}

win32::RegKey RegistryCreate(HKEY parent, const wchar_t* subkey) {
    HKEY key = nullptr;
    if (!parent || ::RegCreateKeyExW(parent, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                     &key, nullptr) != ERROR_SUCCESS)
        return {};
    return win32::RegKey(key);
}

std::uint32_t RegistryReadDword(HKEY key, const wchar_t* name, LONG* status) {
    if (status) *status = ERROR_INVALID_HANDLE;
    if (!key) return startup::kMissingValue;
    unsigned char data[4] = {};
    DWORD size = sizeof data;
    const LONG answer = ::RegQueryValueExW(key, name, nullptr, nullptr, data, &size);
    if (status) *status = answer;
    return startup::DecodeDword(answer == ERROR_SUCCESS, data, size, 0);
}

void RegistryWriteDword(HKEY key, const wchar_t* name, std::uint32_t value) {
    if (!key) return;
    const DWORD data = value;
    ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

void RegistryClose(win32::RegKey& key) { key.reset(); }

SettingsKey OpenOrCreateSettingsKey(HKEY userRoot) {
    SettingsKey k;
    k.software = RegistryOpen(userRoot, L"SOFTWARE");
    if (!k.software) return k;
    k.maker = RegistryOpen(k.software.get(), L"Velmora");
    if (!k.maker) k.maker = RegistryCreate(k.software.get(), L"Velmora");
    if (!k.maker) return k;
    k.model = RegistryOpen(k.maker.get(), L"QX-7000");
    if (!k.model) k.model = RegistryCreate(k.maker.get(), L"QX-7000");
    return k;
}
