#pragma once
// The simulated mixer's state and its file: key=value lines, '#' comments.
// Missing keys and bad values fall back to the defaults; each bad line is reported.
#include "sim/mixer/core/mixer_catalogue.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qxsim {

struct MixerState {
    bool connected = true;
    int port = kPortA;       // kPortA or kPortB
    int certifyLevel = 1;    // 0 or 1
    int firmware = 0x0123;   // bits 8-11 major, 0-7 minor; 0..0xFFFF
    std::string driverVersion = "1.300";
    std::string utilityVersion = "1.300";
    std::string libraryVersion = kLibraryVersion;
    std::array<int, kSendPairCount> send{3, 3, 3, 3, 0, 0};  // current item per pair
    int level = 1;                                            // current output level
    std::array<int, kSelectorCount> selector{kSelectorUsbA, kSelectorUsbA, 3, 0};  // 0..255

    bool operator==(const MixerState& other) const;
    bool operator!=(const MixerState& other) const { return !(*this == other); }
};

struct ParseProblem {
    int line;  // 1-based
    std::string message;
};

struct ParseResult {
    MixerState state;
    std::vector<ParseProblem> problems;
};

ParseResult ParseState(std::string_view text);
std::string SerializeState(const MixerState& state);

// Sets one key from its text as the file would ("port", "B"); an empty string when done,
// else why not. Shared by the parser and the tool.
std::string SetStateValue(MixerState& state, std::string_view key, std::string_view value);

}  // namespace qxsim
