/*
 * Checks how FormatSpecifiers reduces a printf format to its conversions: one parameterized test
 * compares the result with each table row's expected list, order included.
 */
#include "tests/support/printf_conversions.hpp"

#include <gtest/gtest.h>

namespace {

using qx_res_test::FormatSpecifiers;
using Specs = std::vector<std::wstring>;

struct Case {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const wchar_t* format;
    Specs want;
};
// Lets gtest print a case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class ResFormatSpecifiersTest : public ::testing::TestWithParam<Case> {};

TEST_P(ResFormatSpecifiersTest, ExtractsTypesInOrder) {
    EXPECT_EQ(FormatSpecifiers(GetParam().format), GetParam().want);
}

// Length modifiers stay (%I64d gives I64d) while flags, width and precision go (%-08.1f gives f);
// %% counts as an entry, and an unknown or cut-off conversion gives ?.
INSTANTIATE_TEST_SUITE_P(
    Res, ResFormatSpecifiersTest,
    ::testing::Values(
        Case{"plain_text", L"Latency", {}},
        Case{"wide_string", L": %ws", {L"ws"}},
        Case{"two_ints_any_separator", L"%d,%d ms", {L"d", L"d"}},
        Case{"flags_width_precision_dropped", L"%-08.1f|%+5d|%#x", {L"f", L"d", L"x"}},
        Case{"star_width_and_precision", L"%*.*s", {L"s"}},
        Case{"literal_percent", L"100%% at %u", {L"%", L"u"}},
        Case{"length_modifiers", L"%ld %lld %hu %I64d %I32x %Iu %zu %ls",
             {L"ld", L"lld", L"hu", L"I64d", L"I32x", L"Iu", L"zu", L"ls"}},
        Case{"hex_firmware", L"%01X.%02X", {L"X", L"X"}},
        Case{"trailing_percent", L"50%", {L"?"}},
        Case{"unknown_conversion", L"%y and %d", {L"?", L"d"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
