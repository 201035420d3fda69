// The wrapped label's line breaking, with a font of fixed advances (10 per character unless
// given): the rule's cases, the line buffer, narrow rectangles, and the fast breaker.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mixer_config/drawing/core/line_breaker.hpp"
#include "wrap_corpus.hpp"
#include "wrap_properties.hpp"

using label_layout::BreakLinesExact;
using label_layout::BreakLinesFast;
using label_layout::Line;

namespace {

label_layout::MeasureFn FixedWidth(int advance, long* counter) {
    return [advance, counter](const wchar_t*, std::size_t count) {
        ++*counter;
        return advance * static_cast<int>(count);
    };
}

// Rough Arial advances at height -48: narrow, wide, CJK, the rest.
label_layout::MeasureFn Proportional(long* counter) {
    return [counter](const wchar_t* text, std::size_t count) {
        ++*counter;
        int sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const wchar_t c = text[i];
            sum += c >= 0x2E80 ? 48 : (c == L'i' || c == L'l' || c == L' ' || c == L'.') ? 11 : (c == L'W' || c == L'M') ? 40 : 26;
        }
        return sum;
    };
}

std::vector<std::wstring> Texts(const std::wstring& text, const std::vector<Line>& lines) {
    std::vector<std::wstring> out;
    for (const auto& line : lines) out.push_back(text.substr(line.start, line.length));
    return out;
}

struct RuleCase {
    const char* name;
    std::wstring text;
    int available;
    std::vector<std::wstring> lines;
};
std::ostream& operator<<(std::ostream& out, const RuleCase& c) { return out << c.name; }

class drawing_WrapRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(drawing_WrapRule, ExactAndFastGiveTheLines) {
    const RuleCase& c = GetParam();
    long count = 0;
    EXPECT_EQ(Texts(c.text, BreakLinesExact(c.text, c.available, FixedWidth(10, &count))), c.lines) << "exact";
    EXPECT_EQ(Texts(c.text, BreakLinesFast(c.text, c.available, FixedWidth(10, &count))), c.lines) << "fast";
}

const std::wstring k300(300, L'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, drawing_WrapRule,
    ::testing::Values(
        RuleCase{"second_word_on_its_own_line", L"Hello World", 60, {L"Hello", L"World"}},
        RuleCase{"fits_on_one_line", L"Hello World", 110, {L"Hello World"}},
        // "ABCDE" overflows at 5: the line keeps 3 characters, nothing is lost.
        RuleCase{"no_space_breaks_two_short", L"ABCDEFGHIJ", 45, {L"ABC", L"DEF", L"GHIJ"}},
        RuleCase{"leading_line_feed_gives_blank_first_row", L"\nAB", 100, {L"", L"AB"}},
        RuleCase{"two_line_feeds_give_a_blank_row", L"A\n\nB", 100, {L"A", L"", L"B"}},
        RuleCase{"trailing_line_feed_adds_no_row", L"AB\n", 100, {L"AB"}},
        RuleCase{"space_after_line_feed_skipped", L"AB\n CD", 100, {L"AB", L"CD"}},
        RuleCase{"only_one_space_skipped", L"AAAA  BBBB", 50, {L"AAAA", L" BBBB"}},
        RuleCase{"space_in_first_position_is_no_break", L" ABCDEFG", 45, {L" AB", L"CDE", L"FG"}},
        RuleCase{"break_at_last_space_that_fitted", L"A BCDEFGHIJ", 45, {L"A", L"BCD", L"EFG", L"HIJ"}},
        RuleCase{"empty_text_no_rows", L"", 100, {}},
        // Not even two characters fit: one character per row, and layout ends.
        RuleCase{"one_character_fits", L"ABC", 15, {L"A", L"B", L"C"}},
        RuleCase{"nothing_fits", L"AB C", 5, {L"A", L"B", L"C"}},
        RuleCase{"negative_width", L"AB", -40, {L"A", L"B"}},
        // A line never outgrows the 256-character buffer, however wide the rectangle.
        RuleCase{"long_line_capped_at_buffer", k300, 100000, {std::wstring(254, L'a'), std::wstring(46, L'a')}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(drawing_WrapRule, LongLineBreaksAtLastSpaceInsideBuffer) {
    std::wstring text;
    while (text.size() < 400) text += L"word ";
    long count = 0;
    const auto lines = BreakLinesExact(text, 1000000, FixedWidth(10, &count));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].length, 254u);  // "word " x 50 ends with a space at position 255
    EXPECT_EQ(text[lines[0].length], L' ');
    EXPECT_EQ(lines, BreakLinesFast(text, 1000000, FixedWidth(10, &count)));
}

TEST(drawing_FastBreaker, SameLinesWithFarFewerMeasurements) {
    for (int available : {2068, 1200, 600, 200, 60}) {
        for (const wchar_t* raw : wrap_corpus::kTexts) {
            const std::wstring text(raw);
            long exactCount = 0, fastCount = 0;
            const auto exact = BreakLinesExact(text, available, Proportional(&exactCount));
            const auto fast = BreakLinesFast(text, available, Proportional(&fastCount));
            EXPECT_EQ(exact, fast) << "width " << available << " text " << text.size() << " chars";
            if (available >= 600 && text.size() > 100) {
                EXPECT_LT(fastCount * 3, exactCount) << "width " << available;
            }
        }
    }
}

// A measure that shrinks where the search looks is detected, and the reference rule decides
// that line. (A shrink the search never sees cannot be detected; GDI's extents never shrink.)
TEST(drawing_FastBreaker, FallsBackWhenWidthsShrink) {
    const std::wstring text(20, L'x');
    long count = 0;
    auto spiky = [&count](const wchar_t*, std::size_t n) {
        ++count;
        return n == 5 ? 500 : n == 10 ? 300 : 10 * static_cast<int>(n);
    };
    const auto exact = BreakLinesExact(text, 100, spiky);
    ASSERT_EQ(exact.front().length, 3u);  // the spike at 5 overflows
    // The search alone would find the overflow at 10 and keep 8 characters.
    EXPECT_EQ(BreakLinesFast(text, 100, spiky).front(), exact.front());
}

// Deterministic random inputs through the same properties as the fuzz target: the fast and
// the exact breaker against a literal transcription of the rule, structure and fit.
TEST(drawing_WrapRandom, PropertiesHoldOverManyInputs) {
    std::mt19937 random(20261230);
    std::vector<std::uint8_t> bytes;
    int failures = 0;
    for (int run = 0; run < 20000 && failures < 5; ++run) {
        std::uniform_int_distribution<int> lengthOf(0, run % 10 == 0 ? 900 : 120);
        bytes.resize(11 + static_cast<std::size_t>(lengthOf(random)));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (run % 3 == 0) bytes[10] &= 0xFE;  // mostly monotone measures
        const std::string failure = wrap_check::CheckBytes(bytes.data(), bytes.size());
        if (!failure.empty()) {
            ++failures;
            ADD_FAILURE() << "run " << run << ": " << failure;
        }
    }
}

}  // namespace
