#pragma once
// The two figures of the settings dialog, from their resource texts (formatted by textfmt, so a
// translated text never reaches printf).
#include <string>
#include <string_view>

namespace masterout {

// Text 4 ("%d Sample") with blocks x 64.
std::wstring SamplesText(std::wstring_view samplesFormat, int blocks);

// Text 10 ("%d.%dmsec") with the latency's milliseconds and tenths, inside "%s (%dHz)" with the
// rate. A rate of 0 gives no latency figure: "(0Hz)".
std::wstring LatencyText(std::wstring_view latencyFormat, int blocks, int sampleRate);

}  // namespace masterout
