#pragma once
// Windows tests: the string tables linked into the test program, read back by language.
#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// Text `id` of the table in `language`; empty when the table or the text is missing.
inline std::wstring TableString(LANGID language, int id) {
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC block = ::FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!block) return {};
    const auto* p = static_cast<const wchar_t*>(::LockResource(::LoadResource(module, block)));
    if (!p) return {};
    for (int i = 0; i < id % 16; ++i) p += 1 + *p;  // a block holds 16 counted strings
    return std::wstring(p + 1, *p);
}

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
