#pragma once
// The utility's registry operations. Keys are owned by win32::RegKey; failures are silent and
// give the missing-value marker or a null key.
#include "win32/handles.hpp"

#include <cstdint>
#include <utility>

// Opens with full access; null on failure (a null parent fails).
win32::RegKey RegistryOpen(HKEY parent, const wchar_t* subkey);
// Creates or opens with full access, empty class, non-volatile; null on failure.
win32::RegKey RegistryCreate(HKEY parent, const wchar_t* subkey);
// The 4 bytes read, or 0xFFFF0000 for a null key or any failure (also a stored marker);
// `status`, when given, gets the query's answer (ERROR_KEY_DELETED: the key went away).
std::uint32_t RegistryReadDword(HKEY key, const wchar_t* name, LONG* status = nullptr);
// Writes a REG_DWORD when the key is not null; the result is not looked at.
void RegistryWriteDword(HKEY key, const wchar_t* name, std::uint32_t value);
void RegistryClose(win32::RegKey& key);

// The root of the utility's per-user data: HKEY_CURRENT_USER, or in auto mode the user's key
// below HKEY_USERS (held open as long as this lives; null when it could not be opened).
class UserRoot {
public:
    UserRoot() = default;  // HKEY_CURRENT_USER
    explicit UserRoot(win32::RegKey usersKey) : key_(std::move(usersKey)), autoMode_(true) {}
    HKEY get() const { return autoMode_ ? key_.get() : HKEY_CURRENT_USER; }

private:
    win32::RegKey key_;
    bool autoMode_ = false;
};

// UserRoot\SOFTWARE\Velmora\QX-7000, creating "Velmora" and "QX-7000" when missing ("SOFTWARE"
// must exist). Null when any step fails.
struct SettingsKey {
    win32::RegKey userRoot;  // held only in auto mode (HKEY_USERS\name)
    win32::RegKey software, maker, model;
    HKEY get() const { return model.get(); }
};
SettingsKey OpenOrCreateSettingsKey(HKEY userRoot);

extern const wchar_t kSettingsKeyPath[];  // L"Software\\Velmora\\QX-7000"
