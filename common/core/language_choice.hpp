#pragma once
// Which Chinese string table serves a Chinese language id. Both programs ship exactly two Chinese
// tables, Traditional (1028) and Simplified (2052); every other Chinese sublanguage is served by
// the nearer of the two, so that no Chinese setting leaves the window without texts.

namespace lang {

constexpr int kTraditionalChinese = 1028;  // Chinese (Taiwan)
constexpr int kSimplifiedChinese = 2052;   // Chinese (PRC)

// True when the primary language (the low 10 bits) is Chinese (4).
bool IsChineseLanguage(int languageId);

// Hong Kong (3076), Macau (5124) and Traditional (0x7C04) give 1028; 1028 stays; every other
// Chinese sublanguage (2052, Singapore 4100, Simplified 0x0004, unknown ones) gives 2052. Bits above
// the 16-bit language id are ignored for a Chinese id. A non-Chinese id is returned unchanged.
int NearestChineseTable(int languageId);

}  // namespace lang
