#pragma once
// The probes' window titles: a TITLE ending in '*' matches every title that starts with the text
// before it (a test can then name a translated title by its untranslated start).
#include <string>

inline bool TitleMatches(const std::wstring& title, const wchar_t* text) {
    if (!title.empty() && title.back() == L'*') return std::wstring(text).rfind(title.substr(0, title.size() - 1), 0) == 0;
    return title == text;
}
