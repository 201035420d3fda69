/*
 * Maps the user's default locale to one string table and looks ids up there, both loaders sharing
 * a lookup that turns a missing entry into an empty view.
 */
#include "masterout_config/app/local_strings.hpp"

#include "masterout_config/core/settings_rules.hpp"
#include "common/core/string_block.hpp"
#include "win32/module_path.hpp"
#include "win32/string_resource.hpp"

#include <windows.h>

namespace {

// Entry id of the table's block, exactly that language.
std::u16string_view FindLocalString(unsigned id) {
    return win32::FindStringResource(win32::OwnModule(), id, LocalStringTable()).value_or(std::u16string_view());
}

}  // namespace

std::uint16_t LocalStringTable() { return masterout::StringTableForLocale(::GetUserDefaultLCID()); }
bool IsCjkUserLocale() { return masterout::IsCjkLocale(::GetUserDefaultLCID()); }

void LoadLocalString(unsigned id, wchar_t* buffer, std::size_t capacity) {
    strings::CopyToBuffer(FindLocalString(id), buffer, capacity);
}

std::wstring LoadLocalString(unsigned id) {
    const std::u16string_view text = FindLocalString(id);
    // Copied unit by unit because char16_t and wchar_t are distinct types; both are 16 bits wide
    // on Windows, so surrogate pairs survive.
    return std::wstring(text.begin(), text.end());
}
