#pragma once
// Windows tests: the string tables linked into the test program, read back by language.
#include "win32/string_resource.hpp"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Text `id` of exactly the table in `language`: nothing when the table has no block for it (or
// the block is short), an empty text for an empty entry.
inline std::optional<std::wstring> TableText(LANGID language, unsigned id) {
    const auto text = win32::FindStringResource(::GetModuleHandleW(nullptr), id, language);
    if (!text) return std::nullopt;
    return std::wstring(text->begin(), text->end());
}

// Text `id` of the table in `language`; empty when the table or the text is missing.
inline std::wstring TableString(LANGID language, unsigned id) { return TableText(language, id).value_or(L""); }

inline BOOL CALLBACK CollectTableLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR context) {
    reinterpret_cast<std::vector<LANGID>*>(context)->push_back(language);
    return TRUE;
}

// Every language that has the block holding text `id`.
inline std::vector<LANGID> TableLanguages(int id) {
    std::vector<LANGID> languages;
    ::EnumResourceLanguagesW(::GetModuleHandleW(nullptr), RT_STRING, MAKEINTRESOURCEW(id / 16 + 1),
                             CollectTableLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

}  // namespace testsupport
