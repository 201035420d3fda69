#include "sim/mixer/core/mixer_catalogue.hpp"

namespace qxsim {
namespace {

// Items 0..2 of a channel pair are outlined on the channel's upper section, 3 on its fader,
// then the crossfader sides, MIC and MASTER; USB1/2 has one more.
const char* const kPair0[] = {"CH1 (Post Trim)", "CH1 (Post EQ)", "CH1 (Pre Fader)", "CH1 (Post Fader)",
                              "CROSSFADER A",    "CROSSFADER B",  "MIC",             "MASTER",
                              "BOOTH"};
const char* const kPair1[] = {"CH2 (Post Trim)", "CH2 (Post EQ)", "CH2 (Pre Fader)", "CH2 (Post Fader)",
                              "CROSSFADER A",    "CROSSFADER B",  "MIC",             "MASTER"};
const char* const kPair2[] = {"CH3 (Post Trim)", "CH3 (Post EQ)", "CH3 (Pre Fader)", "CH3 (Post Fader)",
                              "CROSSFADER A",    "CROSSFADER B",  "MIC",             "MASTER"};
const char* const kPair3[] = {"CH4 (Post Trim)", "CH4 (Post EQ)", "CH4 (Pre Fader)", "CH4 (Post Fader)",
                              "CROSSFADER A",    "CROSSFADER B",  "MIC",             "MASTER"};
const char* const kPair4[] = {"MASTER",       "CH1 (Post Fader)", "CH2 (Post Fader)", "CH3 (Post Fader)",
                              "CH4 (Post Fader)", "CROSSFADER A", "CROSSFADER B",     "MIC",
                              "REC OUT"};
const char* const kPair5[] = {"FX SEND"};

struct PairTable {
    const char* const* items;
    int count;
};

template <int N>
constexpr PairTable Table(const char* const (&items)[N]) {
    return {items, N};
}

const PairTable kPairs[kSendPairCount] = {Table(kPair0), Table(kPair1), Table(kPair2),
                                          Table(kPair3), Table(kPair4), Table(kPair5)};

const char* const kLevels[] = {"-6 dB", "0 dB", "+6 dB", "+12 dB"};

const char* const kWarnings[] = {
    "The selected source reaches your software only while the channel's input selector is set to the "
    "USB port your computer is connected to. Turn the channel's input selector to that USB position.",
    "The selected source reaches your software only while the channel's input selector is set to "
    "\"USB-A\". Your computer is connected to USB-A: turn the channel's input selector to \"USB-A\".",
    "The selected source reaches your software only while the channel's input selector is set to "
    "\"USB-B\". Your computer is connected to USB-B: turn the channel's input selector to \"USB-B\".",
};

const char* const kSelectorNames[] = {"CD/LINE", "LINE", "DIGITAL", "PHONO", "USB",
                                      "CD",      "USB-A", "USB-B", "RETURN AUX"};

}  // namespace

int SendItemCount(int pair) { return pair >= 0 && pair < kSendPairCount ? kPairs[pair].count : 0; }

const char* SendItemText(int pair, int index) {
    if (index < 0 || index >= SendItemCount(pair)) return nullptr;
    return kPairs[pair].items[index];
}

bool NeedsUsbSelector(int pair, int index) { return pair >= 0 && pair < 4 && index >= 0 && index <= 2; }

int BoostLevelCount() { return static_cast<int>(sizeof kLevels / sizeof kLevels[0]); }

const char* BoostLevelText(int index) {
    return index >= 0 && index < BoostLevelCount() ? kLevels[index] : nullptr;
}

const char* WarningText(int variant) { return variant >= 0 && variant <= 2 ? kWarnings[variant] : nullptr; }

const char* SelectorPositionName(int position) {
    return position >= 0 && position <= 8 ? kSelectorNames[position] : nullptr;
}

}  // namespace qxsim
