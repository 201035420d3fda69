// A label's text as the one line a screen reader reads, in the scripts of the string tables.
#include <gtest/gtest.h>

#include <string>

#include "mixer_config/drawing/core/one_line.hpp"

namespace {

struct OneLineRow {
    const char* what;
    const wchar_t* text;
    const wchar_t* line;
};

// CJK text as escapes (the source stays ASCII): ソフト \u30BD\u30D5\u30C8, さい。 \u3055\u3044\u3002,
// ます。 \u307E\u3059\u3002, バッファー \u30D0\u30C3\u30D5\u30A1\u30FC, 설정합니다. \uC124\uC815\uD569\uB2C8\uB2E4.,
// 버퍼를 \uBC84\uD37C\uB97C.
const OneLineRow kRows[] = {
    {"words", L"one\ntwo", L"one two"},
    {"leading breaks", L"\n\nASIO", L"ASIO"},
    {"a run of breaks", L"one\n\ntwo", L"one two"},
    {"a space before the break", L"one \ntwo", L"one two"},
    {"a trailing break", L"one\n", L"one"},
    {"Latin before Japanese", L"DJ\n\u30BD\u30D5\u30C8", L"DJ\u30BD\u30D5\u30C8"},
    {"Japanese before Latin", L"\u3055\u3044\u3002\nSerato", L"\u3055\u3044\u3002Serato"},
    {"Japanese sentences", L"\u307E\u3059\u3002\n\u30D0\u30C3\u30D5\u30A1\u30FC",
     L"\u307E\u3059\u3002\u30D0\u30C3\u30D5\u30A1\u30FC"},
    {"Korean sentences", L"\uC124\uC815\uD569\uB2C8\uB2E4.\n\uBC84\uD37C\uB97C",
     L"\uC124\uC815\uD569\uB2C8\uB2E4. \uBC84\uD37C\uB97C"},
    {"Korean words", L"\uBC84\uD37C\uB97C\n\uC124\uC815", L"\uBC84\uD37C\uB97C \uC124\uC815"},
};

TEST(drawing_OneLine, ReadsEachBreakAsItsScriptSpacesWords) {
    for (const OneLineRow& row : kRows) EXPECT_EQ(label_layout::OneLine(row.text), row.line) << row.what;
}

}  // namespace
