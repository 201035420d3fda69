/*
 * Pins down what Format fills and what it leaves alone: places filled in order, the ends of the
 * int range, and conversions that stay as written. The last group matters most for translated
 * texts, where a place may not fit its argument.
 */
#include "common/core/text_format.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

using textfmt::Format;

TEST(textfmt, FillsNumbersAndTextsInOrder) {
    EXPECT_EQ(Format(L"%d Sample", {256}), L"256 Sample");
    EXPECT_EQ(Format(L"%d.%dmsec", {5, 3}), L"5.3msec");
    EXPECT_EQ(Format(L"%d,%d ms", {43, 5}), L"43,5 ms");
    EXPECT_EQ(Format(L"%dHz", {96000}), L"96000Hz");
    EXPECT_EQ(Format(L"\n\nThe %s ASIO drivers", {L"QX-7000"}), L"\n\nThe QX-7000 ASIO drivers");
    EXPECT_EQ(Format(L"%ws and %ls", {L"a", L"b"}), L"a and b");
    EXPECT_EQ(Format(L"%d %s %d", {1, L"x", 2}), L"1 x 2");
}

TEST(textfmt, NumbersAtTheLimits) {
    EXPECT_EQ(Format(L"%d", {0}), L"0");
    EXPECT_EQ(Format(L"%d", {-42}), L"-42");
    EXPECT_EQ(Format(L"%d", {INT_MAX}), L"2147483647");
    EXPECT_EQ(Format(L"%d", {INT_MIN}), L"-2147483648");
}

TEST(textfmt, KeepsWhatItDoesNotFill) {
    struct Case {
        const wchar_t* format;
        const wchar_t* expected;
    };
    // One number argument, 7.
    const Case cases[] = {
        {L"100%%", L"100%"},        {L"%d%%", L"7%"},          {L"50%", L"50%"},
        {L"%d %d", L"7 %d"},        {L"%s", L"%s"},            {L"%x %d", L"%x 7"},
        {L"%5d", L"%5d"},           {L"%n%d", L"%n7"},         {L"", L""},
        {L"%", L"%"},               {L"no places", L"no places"},
    };
    // An unfilled conversion does not use up the 7: "%x %d" keeps "%x" and still fills "%d". In
    // "%5d" the character after the percent sign is '5', so the whole place stays.
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, {7}), c.expected) << c.format;
    EXPECT_EQ(Format(L"%d", {L"text"}), L"%d");
    EXPECT_EQ(Format(L"%d and %d", {}), L"%d and %d");
    // The cast selects the pointer constructor, which turns null into an empty text, so the place
    // is filled with nothing, not kept.
    EXPECT_EQ(Format(L"%s", {static_cast<const wchar_t*>(nullptr)}), L"");
}

}  // namespace
