#include "masterout_config/core/dialog_texts.hpp"

#include "common/core/text_format.hpp"
#include "masterout_config/core/settings_rules.hpp"

namespace masterout {

std::wstring SamplesText(std::wstring_view samplesFormat, int blocks) {
    return textfmt::Format(samplesFormat, {blocks * kSamplesPerBlock});
}

std::wstring LatencyText(std::wstring_view latencyFormat, int blocks, int sampleRate) {
    const auto tenths = LatencyTenths(blocks, sampleRate);
    if (!tenths) return textfmt::Format(L"(%dHz)", {sampleRate});
    const std::wstring latency = textfmt::Format(latencyFormat, {*tenths / 10, *tenths % 10});
    return textfmt::Format(L"%s (%dHz)", {std::wstring_view(latency), sampleRate});
}

}  // namespace masterout
