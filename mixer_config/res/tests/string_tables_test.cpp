// The string tables as compiled into a module: read back by language exactly the way the
// program looks them up (RT_STRING block id / 16 + 1, then walking its 16 entries).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/printf_conversions.hpp"
#include "string_ids.h"
#include "tests/support/string_tables.hpp"

namespace {

using qx_res_test::FormatSpecifiers;

struct Table {
    const char* name;
    LANGID lang;
    const wchar_t* face;  // id 105
};

const Table kTables[] = {
    {"zh_TW_1028", 1028, L"MingLiU"}, {"de_1031", 1031, L""},       {"en_1033", 1033, L""},
    {"fr_1036", 1036, L""},           {"it_1040", 1040, L""},       {"ja_1041", 1041, L"MS UI Gothic"},
    {"ko_1042", 1042, L"Gulim"},      {"nl_1043", 1043, L""},       {"ru_1049", 1049, L""},
    {"zh_CN_2052", 2052, L"SimSun"},  {"pt_PT_2070", 2070, L""},    {"es_3082", 3082, L""},
};
const LANGID kEnglish = 1033;
const LANGID kJapanese = 1041;

// The program computes these ids (selector caption 51 + position, tab caption 70 + page kind)
// and reads the notice as entry 10 of block 7: the numbers are fixed.
static_assert(IDS_SELECTOR_FIRST == 51 && IDS_SELECTOR_LAST == 59, "selector captions");
static_assert(IDS_TAB_FIRST == 70 && IDS_TAB_ABOUT == 73, "tab captions");
static_assert(IDS_NOTICE / 16 + 1 == 7 && IDS_NOTICE % 16 == 10, "notice entry");

// Every id that a page of the program looks up, in every table.
const UINT kTranslatedIds[] = {
    IDS_DRIVER_PROBLEM,          IDS_CAPTION_DRIVER_VERSION, IDS_TITLE_FORMAT,
    IDS_CAPTION_UTILITY_VERSION, IDS_CAPTION_DLL_VERSION,    IDS_CAPTION_FIRMWARE_VERSION,
    IDS_ASIO_BUFFER_SIZE,        IDS_ASIO_SAMPLES_FORMAT,    IDS_ASIO_LATENCY,
    IDS_ASIO_EXPLANATION,        IDS_ASIO_STANDARD_SETTING,  IDS_ASIO_DRIVER_IN_USE,
    IDS_ASIO_LATENCY_FORMAT,     IDS_ASIO_NOT_INSTALLED_FORMAT, IDS_ASIO_SAMPLING_RATE,
    IDS_ASIO_RATE_FORMAT,        IDS_OUTPUT_EXPLANATION,     IDS_INPUT_EXPLANATION_SOFTWARE,
    IDS_INPUT_EXPLANATION_MIXER,
};

std::vector<UINT> NeutralIds() {
    std::vector<UINT> ids;
    for (UINT id = IDS_LABEL_DECK_1; id <= IDS_LABEL_MASTER; ++id) ids.push_back(id);
    ids.push_back(IDS_VALUE_FORMAT);
    for (UINT id = IDS_TAB_MIXER_INPUT; id <= IDS_TAB_ABOUT; ++id) ids.push_back(id);
    return ids;
}

// String `id` of exactly language `lang`: nullopt when the language has no block for it,
// an empty string for an empty entry.
std::optional<std::wstring> LoadTableString(UINT id, LANGID lang) { return testsupport::TableText(lang, id); }

// The non-empty entries of one language from `first` to `last`.
std::set<UINT> PresentIds(LANGID lang, UINT first, UINT last) {
    std::set<UINT> ids;
    for (UINT id = first; id <= last; ++id) {
        auto s = LoadTableString(id, lang);
        if (s && !s->empty()) ids.insert(id);
    }
    return ids;
}

size_t CountOf(const std::wstring& s, wchar_t c) { return static_cast<size_t>(std::count(s.begin(), s.end(), c)); }

std::string Narrow(const std::wstring& s) {
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR param) {
    reinterpret_cast<std::set<LANGID>*>(param)->insert(lang);
    return TRUE;
}

class ResStringTableTest : public ::testing::TestWithParam<Table> {};
std::ostream& operator<<(std::ostream& out, const Table& t) { return out << t.name; }

TEST_P(ResStringTableTest, HoldsEveryTranslatedIdAndTheValueFormat) {
    const LANGID lang = GetParam().lang;
    for (UINT id : kTranslatedIds) {
        auto s = LoadTableString(id, lang);
        ASSERT_TRUE(s.has_value()) << "no block for id " << id;
        EXPECT_FALSE(s->empty()) << "id " << id << " is empty";
    }
    EXPECT_EQ(LoadTableString(IDS_VALUE_FORMAT, lang).value_or(L"<none>"), L": %ws");
}

// Nothing more and nothing less than English from 96 up, so no translation silently drops
// a text that English has (105 and 106 are checked on their own).
TEST_P(ResStringTableTest, HasTheSameTranslatedIdsAsEnglish) {
    auto ids = PresentIds(GetParam().lang, 96, 175);
    auto english = PresentIds(kEnglish, 96, 175);
    for (auto* set : {&ids, &english}) {
        set->erase(IDS_FONT_FACE);
        set->erase(IDS_NOTICE);
    }
    EXPECT_EQ(ids, english);
}

TEST_P(ResStringTableTest, NeutralLabelsOnlyInTheJapaneseTable) {
    const LANGID lang = GetParam().lang;
    auto present = PresentIds(lang, 0, 99);
    if (lang == kJapanese) {
        for (UINT id : NeutralIds()) EXPECT_EQ(present.count(id), 1u) << "neutral id " << id;
    } else {
        EXPECT_EQ(present, std::set<UINT>{IDS_VALUE_FORMAT});
    }
}

TEST_P(ResStringTableTest, FaceNameIsTheListedOne) {
    auto face = LoadTableString(IDS_FONT_FACE, GetParam().lang);
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(*face, GetParam().face);
}

TEST_P(ResStringTableTest, NoticeOnlyInTheFrenchTable) {
    auto notice = LoadTableString(IDS_NOTICE, GetParam().lang).value_or(L"");
    EXPECT_EQ(notice.empty(), GetParam().lang != IDS_NOTICE_LANGUAGE) << Narrow(notice);
}

bool IsWrappedText(UINT id) {
    switch (id) {
    case IDS_DRIVER_PROBLEM: case IDS_ASIO_EXPLANATION: case IDS_ASIO_DRIVER_IN_USE:
    case IDS_ASIO_NOT_INSTALLED_FORMAT: case IDS_OUTPUT_EXPLANATION: case IDS_INPUT_EXPLANATION_SOFTWARE:
    case IDS_INPUT_EXPLANATION_MIXER:
        return true;
    default:
        return false;
    }
}

size_t LeadingLineFeeds(const std::wstring& s) { return s.find_first_not_of(L'\n') == std::wstring::npos ? s.size() : s.find_first_not_of(L'\n'); }

size_t BlankLines(const std::wstring& s) {
    size_t blank = 0;
    for (size_t at = s.find(L"\n\n"); at != std::wstring::npos; at = s.find(L"\n\n", at + 1)) ++blank;
    return blank;
}

// The pages pass the same arguments in every language: the conversions must match English
// in count, order and type. Line feeds lay out the message boxes (leading blank lines,
// paragraphs), so a text keeps English's; a wrapped text may add line feeds of its own where
// the wrap rule finds no good break in that language (string_lines_test checks the result).
TEST_P(ResStringTableTest, KeepsFormatSpecifiersAndLineBreaksOfEnglish) {
    const LANGID lang = GetParam().lang;
    std::vector<UINT> ids(std::begin(kTranslatedIds), std::end(kTranslatedIds));
    ids.push_back(IDS_VALUE_FORMAT);
    for (UINT id : ids) {
        const std::wstring english = LoadTableString(id, kEnglish).value_or(L"");
        const std::wstring text = LoadTableString(id, lang).value_or(L"");
        EXPECT_EQ(FormatSpecifiers(text), FormatSpecifiers(english)) << "id " << id << ": " << Narrow(text);
        EXPECT_EQ(LeadingLineFeeds(text), LeadingLineFeeds(english)) << "id " << id << ": " << Narrow(text);
        EXPECT_EQ(BlankLines(text), BlankLines(english)) << "id " << id << ": " << Narrow(text);
        if (IsWrappedText(id)) {
            EXPECT_GE(CountOf(text, L'\n'), CountOf(english, L'\n')) << "id " << id << ": " << Narrow(text);
        } else {
            EXPECT_EQ(CountOf(text, L'\n'), CountOf(english, L'\n')) << "id " << id << ": " << Narrow(text);
        }
    }
}

// The lookup's callers size their buffers for 400 characters; the tab captions go into
// 16-character slots. Escapes must have become characters, and the labels are drawn with
// DrawText's prefix processing on, which would swallow an '&'.
TEST_P(ResStringTableTest, TextsFitBuffersWithoutEscapesOrPrefixes) {
    const LANGID lang = GetParam().lang;
    for (UINT id = 0; id < 256; ++id) {
        auto s = LoadTableString(id, lang);
        if (!s) continue;
        EXPECT_LE(s->size(), 400u) << "id " << id;
        EXPECT_EQ(s->find(L'\\'), std::wstring::npos) << "id " << id << ": " << Narrow(*s);
        EXPECT_EQ(s->find(L"\"\""), std::wstring::npos) << "id " << id << ": " << Narrow(*s);
        EXPECT_EQ(s->find(L'\r'), std::wstring::npos) << "id " << id;
        EXPECT_EQ(s->find(L'&'), std::wstring::npos) << "id " << id << ": " << Narrow(*s);
        if (id >= IDS_TAB_MIXER_INPUT && id <= IDS_TAB_ABOUT) {
            EXPECT_LE(s->size(), 15u) << "tab " << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Res, ResStringTableTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResStringTables, OnlyTheTwelveLanguagesExist) {
    // A table in a thirteenth language would never be chosen; a typo in a LANGUAGE line shows here.
    std::set<LANGID> found;
    ::EnumResourceLanguagesW(::GetModuleHandleW(nullptr), RT_STRING,
                             MAKEINTRESOURCEW(IDS_TITLE_FORMAT / 16 + 1), CollectLanguage,
                             reinterpret_cast<LONG_PTR>(&found));
    std::set<LANGID> want;
    for (const Table& t : kTables) want.insert(t.lang);
    EXPECT_EQ(found, want);
}

TEST(ResStringTables, QuotesInsideTextsSurviveTheResourceCompiler) {
    const std::wstring text = LoadTableString(IDS_INPUT_EXPLANATION_MIXER, kEnglish).value_or(L"");
    EXPECT_NE(text.find(L"select \"USB\" for"), std::wstring::npos) << Narrow(text);
    const std::wstring german = LoadTableString(IDS_ASIO_BUFFER_SIZE, 1031).value_or(L"");
    EXPECT_EQ(german, L"Puffergr\u00f6\u00dfe");  // UTF-8 source decoded, not taken as ANSI
}

}  // namespace
