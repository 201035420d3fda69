/*
 * Checks the dialog's two figures as finished texts, with formats as a translation might supply
 * them. The number formats are filled in from block count and rate, and the rate is added in
 * brackets.
 */
#include "masterout_config/core/dialog_texts.hpp"

#include <gtest/gtest.h>

namespace {

using masterout::LatencyText;
using masterout::SamplesText;

TEST(masterout_texts, samples_and_latency) {
    EXPECT_EQ(SamplesText(L"%d Sample", 4), L"256 Sample");
    EXPECT_EQ(SamplesText(L"%d Sample", 40), L"2560 Sample");
    EXPECT_EQ(SamplesText(L"%d échantillons", 30), L"1920 échantillons");
    // 4 blocks at 44100 Hz are 58 tenths, split into 5 and 8. One block at 192000 Hz is 3 tenths,
    // so the whole part is a written 0.
    struct Case { int blocks, rate; const wchar_t* format; const wchar_t* text; } cases[] = {
        {4, 44100, L"%d.%dmsec", L"5.8msec (44100Hz)"},
        {30, 48000, L"%d.%dmsec", L"40.0msec (48000Hz)"},
        {1, 192000, L"%d.%dmsec", L"0.3msec (192000Hz)"},
        {40, 44100, L"%d,%d ms", L"58,0 ms (44100Hz)"},
        {4, 0, L"%d.%dmsec", L"(0Hz)"},
        // A translated text with a stray conversion keeps it as it stands.
        {4, 44100, L"%s %d.%d %x", L"%s 5.8 %x (44100Hz)"},
    };
    for (const auto& c : cases) EXPECT_EQ(LatencyText(c.format, c.blocks, c.rate), c.text) << c.blocks << " " << c.rate;
}

}  // namespace
