// The fast line breaker against the reference rule with the real GDI fonts: every text of
// ids 101..158 in every string table linked into this test (or, without tables, the test's
// own corpus), in the language's font, at the widths the pages use and narrower ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "mixer_config/drawing/core/line_breaker.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "wrap_corpus.hpp"
#include "tests/support/string_tables.hpp"

namespace {

using testsupport::TableString;

// The language picks the fonts; the id serves only to name the text in a failure message. It is a
// string id for table texts and a position counted from 1 for corpus texts.
struct Text {
    LANGID language;
    int id;
    std::wstring text;
};

std::vector<Text> TableTexts() {
    const std::vector<LANGID> languages = testsupport::TableLanguages(114);
    std::vector<Text> texts;
    for (LANGID language : languages) {
        for (int id = 101; id <= 158; ++id) {
            std::wstring text = TableString(language, id);
            // A language need not have a text for every id; the gaps are left out, so a language
            // whose texts are all empty never reaches the count of languages.
            if (!text.empty()) texts.push_back({language, id, text});
        }
    }
    return texts;
}

std::vector<Text> CorpusTexts() {
    std::vector<Text> texts;
    // Every text goes with every language, whatever its script, so that the same characters are
    // also laid out in fonts not meant for them.
    for (LANGID language : {1033, 1041, 2052, 1042, 1028}) {
        int id = 0;
        for (const wchar_t* text : wrap_corpus::kTexts) texts.push_back({language, ++id, text});
    }
    return texts;
}

// The low ten bits of a LANGID are the primary language, so the variants of one language compare
// equal: 1028 (0x404) and 2052 (0x804) both give 4, Chinese. 17 is Japanese and 18 Korean.
int Primary(LANGID language) { return language & 0x3FF; }
bool Western(LANGID language) { return Primary(language) != 4 && Primary(language) != 17 && Primary(language) != 18; }
bool Bold(LANGID language) { return Primary(language) == 4 || Primary(language) == 18; }

// With tables the language's own text 105 names the face. Without them, a language not in the map,
// here 1033, gives an empty name and leaves the choice to ChooseLanguageFace.
std::wstring WantedFace(LANGID language, bool fromTables) {
    if (fromTables) return TableString(language, 105);
    static const std::map<int, std::wstring> faces = {{1028, L"MingLiU"}, {1041, L"MS UI Gothic"}, {1042, L"Gulim"},
                                                      {2052, L"SimSun"}};
    auto it = faces.find(language);
    return it == faces.end() ? std::wstring() : it->second;
}

// Lays out every text in its language's fonts with both breakers; answers the number of languages.
std::size_t ExpectSameLines(const std::vector<Text>& texts, bool fromTables) {
    win32::WindowDc screen(nullptr);
    win32::MemoryDc dc(::CreateCompatibleDC(screen.get()));
    // Fonts are made once per language, on its first text; the size of this map at the end is
    // therefore the number of languages laid out.
    std::map<LANGID, LabelFonts> fonts;
    long exactCount = 0, fastCount = 0;
    int compared = 0, multiLine = 0;
    const int widths[] = {519, 400, 300, 200, 120, 60, 20, 6};  // final pixels
    long exactBy[8] = {}, fastBy[8] = {};
    for (const Text& t : texts) {
        auto it = fonts.find(t.language);
        if (it == fonts.end()) {
            const std::wstring face = ChooseLanguageFace(screen.get(), WantedFace(t.language, fromTables).c_str());
            it = fonts.emplace(t.language, CreateLabelFonts(face.c_str(), Bold(t.language))).first;
        }
        // A western wrapped label is always in labelFont; the others in the page's font.
        for (HFONT font : {Western(t.language) ? it->second.labelFont.get() : it->second.textFont.get(),
                           it->second.largeTextFont.get()}) {
            win32::SelectGuard select(dc.get(), font);
            // A factory: each call gives a measuring function tied to one counter, so both
            // breakers measure alike but are counted apart. It measures in whatever font the dc
            // holds, so the SelectGuard above must outlive both layouts.
            auto measure = [&](long* counter) {
                return [&dc, counter](const wchar_t* text, std::size_t count) {
                    ++*counter;
                    SIZE extent = {};
                    ::GetTextExtentPoint32W(dc.get(), text, static_cast<int>(count), &extent);
                    return static_cast<int>(extent.cx);
                };
            };
            for (int w = 0; w < 8; ++w) {
                const int width = widths[w];
                // The room for one row in measuring units, about four to each final pixel: a width
                // of 519 gives 2074, and the narrowest, 6, gives 22.
                const int available = 4 * width + 8 - 10;
                const auto exact = label_layout::BreakLinesExact(t.text, available, measure(&exactBy[w]));
                const auto fast = label_layout::BreakLinesFast(t.text, available, measure(&fastBy[w]));
                ++compared;
                multiLine += exact.size() > 1;
                // An expectation rather than an assertion, so that one run reports every text and
                // width that differs.
                EXPECT_EQ(exact, fast) << "language " << t.language << " id " << t.id << " width " << width;
            }
        }
    }
    for (int w = 0; w < 8; ++w) {
        exactCount += exactBy[w];
        fastCount += fastBy[w];
        std::printf("  width %3d: %7ld measurements exact, %7ld fast\n", widths[w], exactBy[w], fastBy[w]);
    }
    std::printf("  %zu texts, %d layouts (%d of several rows): %ld measurements exact, %ld fast\n", texts.size(),
                compared, multiLine, exactCount, fastCount);
    // Speed is judged by counting measurements, not by time, so the load on the machine has no
    // effect. Only the totals count: with 1000 exact measurements the fast breaker may use at most
    // 499, though a single width may do worse.
    EXPECT_LT(fastCount * 2, exactCount);
    return fonts.size();
}

TEST(drawing_WrapWithRealFonts, FastBreakerGivesTheSameLinesOverTheCorpus) {
    // Five is the number of languages listed in CorpusTexts.
    EXPECT_EQ(ExpectSameLines(CorpusTexts(), false), 5u);
}

TEST(drawing_WrapWithRealFonts, FastBreakerGivesTheSameLinesInEveryStringTable) {
    const std::vector<Text> texts = TableTexts();
    // Stops the test here, since without texts there would be nothing to compare.
    ASSERT_FALSE(texts.empty()) << "string tables linked but no texts found";
    EXPECT_EQ(ExpectSameLines(texts, true), 12u) << "languages";
}

}  // namespace
