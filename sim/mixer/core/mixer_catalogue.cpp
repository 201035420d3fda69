/*
 * Looks up the texts and counts of the mixer's send sources, boost levels, warnings and selector
 * positions from fixed tables, altered by the list shape asked for. The reported counts may be
 * absent, negative or huge, while SendItemCount and BoostLevelCount turn them into ranges that the
 * text lookups use as their bounds. Text lookups return null for an index out of range and for
 * entries a shape deliberately leaves out. The returned pointers refer to static storage, so
 * callers neither free nor copy them to keep them.
 */
#include "sim/mixer/core/mixer_catalogue.hpp"

#include <string>
#include <vector>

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
// This pair doesn't follow the channel layout: index 0 is MASTER and the post-fader items are 1 to
// 4, so index tests made for pairs 0 to 3 don't carry over.
const char* const kPair4[] = {"MASTER",       "CH1 (Post Fader)", "CH2 (Post Fader)", "CH3 (Post Fader)",
                              "CH4 (Post Fader)", "CROSSFADER A", "CROSSFADER B",     "MIC",
                              "REC OUT"};
const char* const kPair5[] = {"FX SEND"};

struct PairTable {
    const char* const* items;
    int count;
};

// N is deduced from the array, so a count follows its table when items are added or removed.
template <int N>
constexpr PairTable Table(const char* const (&items)[N]) {
    return {items, N};
}

// The position here is the pair number callers pass, so the order matters; the standard counts are
// 9, 8, 8, 8, 9 and 1.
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

const char* ListShapeName(ListShape shape) {
    switch (shape) {
    case ListShape::Standard: return "standard";
    case ListShape::Long: return "long";
    case ListShape::Gaps: return "gaps";
    case ListShape::Oversize: return "oversize";
    }
    return "standard";
}

// Compares against ListShapeName, so both directions share one spelling. The match is exact and
// case-sensitive; an unknown name gives nullopt, not the standard shape.
std::optional<ListShape> ListShapeNamed(std::string_view name) {
    for (ListShape shape : {ListShape::Standard, ListShape::Long, ListShape::Gaps, ListShape::Oversize}) {
        if (name == ListShapeName(shape)) return shape;
    }
    return std::nullopt;
}

namespace {

constexpr int kOversizeItems = 20;
constexpr int kOversizeLevels = 12;
const char* const kLongLevels[] = {"0 dB", "+6 dB", "+12 dB"};

// "P3 SOURCE 07", "LEVEL 11": made once, kept for the library's life.
const std::vector<std::string>& OversizeTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        // Every pair gets a full block of 20, even one that reports a negative count, so that pair
        // * 20 + index finds its text; the levels follow the last block.
        for (int pair = 0; pair < kSendPairCount; ++pair) {
            for (int i = 0; i < kOversizeItems; ++i)
                t.push_back("P" + std::to_string(pair + 1) + " SOURCE " + (i < 10 ? "0" : "") + std::to_string(i));
        }
        for (int i = 0; i < kOversizeLevels; ++i) t.push_back("LEVEL " + std::to_string(i));
        return t;
    }();
    return texts;
}

}  // namespace

std::optional<int> ReportedSendCount(int pair, ListShape shape) {
    if (pair < 0 || pair >= kSendPairCount) return std::nullopt;
    switch (shape) {
    case ListShape::Standard: break;
    case ListShape::Long:
        if (pair == 0) return kPairs[0].count + 1;
        if (pair == 1) return kPairs[1].count + 1;
        break;
    case ListShape::Gaps:
        if (pair == 1) return std::nullopt;
        break;
    case ListShape::Oversize:
        // A negative count here and a huge one for pair 4; SendItemCount turns them into 0 and 20.
        if (pair == 3) return -5;
        if (pair == 4) return 1000000;
        return kOversizeItems;
    }
    return kPairs[pair].count;
}

// An absent or negative count becomes 0, which also covers an invalid pair. The cap keeps oversize
// indexes inside the pair's own block of texts.
int SendItemCount(int pair, ListShape shape) {
    const int reported = ReportedSendCount(pair, shape).value_or(0);
    if (reported <= 0) return 0;
    return shape == ListShape::Oversize && reported > kOversizeItems ? kOversizeItems : reported;
}

const char* SendItemText(int pair, int index, ListShape shape) {
    // This check also rejects a bad pair, whose count is 0, before kPairs is indexed.
    if (index < 0 || index >= SendItemCount(pair, shape)) return nullptr;
    switch (shape) {
    case ListShape::Standard: break;
    case ListShape::Long:
        if (index >= kPairs[pair].count) return pair == 0 ? "AUX RETURN" : "BOOTH";  // the one item more
        break;
    case ListShape::Gaps:
        if (pair == 0 && index == 1) return nullptr;
        break;
    // Pair 2, index 7 gives 2 * 20 + 7 = 47, the text "P3 SOURCE 07".
    case ListShape::Oversize: return OversizeTexts()[static_cast<size_t>(pair * kOversizeItems + index)].c_str();
    }
    return kPairs[pair].items[index];
}

// True for the three items ahead of the fader on the channel pairs; "Post Fader", index 3, is
// excluded.
bool NeedsUsbSelector(int pair, int index) { return pair >= 0 && pair < 4 && index >= 0 && index <= 2; }

std::optional<int> ReportedLevelCount(ListShape shape) {
    switch (shape) {
    case ListShape::Long: return 3;
    case ListShape::Oversize: return kOversizeLevels;
    default: return static_cast<int>(sizeof kLevels / sizeof kLevels[0]);
    }
}

int BoostLevelCount(ListShape shape) { return ReportedLevelCount(shape).value_or(0); }

const char* BoostLevelText(int index, ListShape shape) {
    if (index < 0 || index >= BoostLevelCount(shape)) return nullptr;
    switch (shape) {
    case ListShape::Long: return kLongLevels[index];
    // The count stays 4, so a caller walking the levels meets a null in the middle, not a shorter
    // list.
    case ListShape::Gaps: return index == 2 ? nullptr : kLevels[index];
    case ListShape::Oversize: return OversizeTexts()[static_cast<size_t>(kSendPairCount * kOversizeItems + index)].c_str();
    default: return kLevels[index];
    }
}

const char* WarningText(int variant, ListShape shape) {
    if (shape == ListShape::Gaps && variant == 1) return nullptr;
    return variant >= 0 && variant <= 2 ? kWarnings[variant] : nullptr;
}

const char* SelectorPositionName(int position) {
    return position >= 0 && position <= 8 ? kSelectorNames[position] : nullptr;
}

}  // namespace qxsim
