#pragma once
// Interface language and string lookup from the program's own string tables.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// HKLM\Software\Velmora\QX-7000 "InstallLanguage" (32-bit view), or `fallback`.
std::uint32_t ReadInstallLanguage(std::uint32_t fallback);
bool UsesBoldFace();
bool IsWesternLanguage();

// String `id` in the interface language, NUL-terminated and cut to `capacity` units; an id
// without an entry gives an empty string. Read anew at every call.
void LoadUiString(unsigned id, wchar_t* buffer, std::size_t capacity);
template <std::size_t N>
void LoadUiString(unsigned id, wchar_t (&buffer)[N]) {
    LoadUiString(id, buffer, N);
}
std::wstring LoadUiString(unsigned id);

// The notice line (string 106 of the 1036 table) whatever the interface language.
void LoadNoticeString(wchar_t* buffer, std::size_t capacity);

// The string `id` of table `language` in `module`; empty when there is none.
std::wstring LoadStringFromTable(HMODULE module, unsigned id, std::uint16_t language);

// The window title: string 107 applied to the model name.
std::wstring WindowTitle();
extern const wchar_t kModelName[];  // L"QX-7000"
