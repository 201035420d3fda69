/*
 * Checks how LayoutComment breaks a text into lines, with a made-up font so that the expected
 * breaks can be worked out by hand. Lines turns the returned start and length pairs back into
 * text, while the last test looks at the pairs themselves.
 */
#include "masterout_config/core/comment_layout.hpp"

#include <gtest/gtest.h>

namespace {

using masterout::CommentLine;
using masterout::LayoutComment;

// Every character 10 pixels wide, a wide one ('W') 25.
int Measure(const wchar_t* text, std::size_t count) {
    int width = 0;
    for (std::size_t i = 0; i < count; ++i) width += text[i] == L'W' ? 25 : 10;
    return width;
}

std::vector<std::wstring> Lines(std::wstring_view text, int width) {
    std::vector<std::wstring> out;
    for (const CommentLine& line : LayoutComment(text, width, Measure))
        out.emplace_back(text.substr(line.start, line.length));
    return out;
}

using L = std::vector<std::wstring>;

TEST(masterout_comment_layout, lines_end_one_character_before_the_last_that_fitted) {
    EXPECT_EQ(Lines(L"abcdefghij", 100), (L{L"abcdefghij"}));  // fits exactly
    // Eleven characters need 110 pixels. Ten would fit, so the line ends after nine, and the
    // remaining "jk" fits whole.
    EXPECT_EQ(Lines(L"abcdefghijk", 100), (L{L"abcdefghi", L"jk"}));
    EXPECT_EQ(Lines(L"abcdefghijklmnopqrst", 55), (L{L"abcd", L"efgh", L"ijkl", L"mnop", L"qrst"}));
    // Six characters fit in 60 pixels and five are taken, wherever the spaces fall.
    EXPECT_EQ(Lines(L"no word breaks here", 60), (L{L"no wo", L"rd br", L"eaks ", L"here"}));
}

TEST(masterout_comment_layout, line_feeds_split_pieces) {
    EXPECT_EQ(Lines(L"ab\ncd", 100), (L{L"ab", L"cd"}));
    // A leading line feed and two in a row each give an empty line.
    EXPECT_EQ(Lines(L"\nab\n\ncd", 100), (L{L"", L"ab", L"", L"cd"}));
    EXPECT_EQ(Lines(L"", 100), (L{L""}));
    EXPECT_EQ(Lines(L"abcdef\nxy", 35), (L{L"ab", L"cd", L"ef", L"xy"}));
}

TEST(masterout_comment_layout, narrow_client_areas_still_end) {
    // One character fits: the rule would take none; a line takes one.
    EXPECT_EQ(Lines(L"abc", 15), (L{L"a", L"b", L"c"}));
    // Not even one fits.
    EXPECT_EQ(Lines(L"abc", 5), (L{L"a", L"b", L"c"}));
    EXPECT_EQ(Lines(L"ab", 0), (L{L"a", L"b"}));
    EXPECT_EQ(Lines(L"ab", -20), (L{L"a", L"b"}));
    // "aW" needs 35 pixels, so "a" stands alone. The 25 of "W" then fit.
    EXPECT_EQ(Lines(L"aW", 30), (L{L"a", L"W"}));
}

TEST(masterout_comment_layout, no_line_is_longer_than_255_characters) {
    const std::wstring text(600, L'z');
    // The width is far beyond the 6000 pixels of the text, so the character limit alone makes the
    // breaks: 255 + 255 + 90 = 600.
    const auto lines = LayoutComment(text, 1 << 30, Measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (CommentLine{0, 255}));
    EXPECT_EQ(lines[1], (CommentLine{255, 255}));
    EXPECT_EQ(lines[2], (CommentLine{510, 90}));
}

}  // namespace
