#pragma once
// String lookup of the master-out utility in the language of the user's locale.
#include <cstddef>
#include <cstdint>
#include <string>

// The string table that serves the user's default locale.
std::uint16_t LocalStringTable();
// Chinese, Japanese or Korean locale.
bool IsCjkUserLocale();

// Copies string `id` of the locale's table into `buffer` of `capacity` units, NUL-terminated and
// cut to fit; an empty string when the table has no such entry.
void LoadLocalString(unsigned id, wchar_t* buffer, std::size_t capacity);
std::wstring LoadLocalString(unsigned id);
