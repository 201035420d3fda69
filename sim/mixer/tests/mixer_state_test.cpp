#include "sim/mixer/core/mixer_state.hpp"
#include "sim/mixer/core/selector_scan.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace qxsim {
namespace {

TEST(sim_StateFile, EmptyTextGivesDefaults) {
    const ParseResult result = ParseState("");
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.state, MixerState{});
}

TEST(sim_StateFile, SerialisedStateReadsBackUnchanged) {
    MixerState state;
    state.connected = false;
    state.port = kPortB;
    state.certifyLevel = 0;
    state.firmware = 0x1A05;
    state.driverVersion = "2.0.1";
    state.utilityVersion = "";
    state.libraryVersion = "9.8.7.6";
    state.send = {8, 0, 2, 7, 8, 0};
    state.level = 3;
    state.selector = {7, 4, 255, 0};
    const ParseResult result = ParseState(SerializeState(state));
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().message;
    EXPECT_EQ(result.state, state);
}

TEST(sim_StateFile, CommentsSpacesAndCrLfAreAccepted) {
    const ParseResult result = ParseState(
        "# a comment\r\n"
        "  port =  B   # the other port\r\n"
        "\r\n"
        "\tselector2\t=\t0x07\r\n"
        "send1=1\nsend1=4\n"  // the last one wins
        "firmware=0x0F07");   // no final newline
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.state.port, kPortB);
    EXPECT_EQ(result.state.selector[1], 7);
    EXPECT_EQ(result.state.send[0], 4);
    EXPECT_EQ(result.state.firmware, 0x0F07);
}

struct BadLine {
    const char* line;
    std::function<bool(const MixerState&)> stillDefault;
};
std::ostream& operator<<(std::ostream& os, const BadLine& b) { return os << '"' << b.line << '"'; }

class sim_StateFileBadLine : public ::testing::TestWithParam<BadLine> {};

// Each bad line is reported on its own line number, its key keeps the default and the
// lines around it still count.
TEST_P(sim_StateFileBadLine, IsReportedAndKeepsTheDefault) {
    const std::string text = std::string("level=2\n") + GetParam().line + "\nselector4=8\n";
    const ParseResult result = ParseState(text);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].line, 2);
    EXPECT_TRUE(GetParam().stillDefault(result.state));
    EXPECT_EQ(result.state.level, 2);
    EXPECT_EQ(result.state.selector[3], 8);
}

const MixerState kDefaults;

INSTANTIATE_TEST_SUITE_P(
    sim_Cases, sim_StateFileBadLine,
    ::testing::Values(
        BadLine{"connected", [](const MixerState& s) { return s.connected == kDefaults.connected; }},
        BadLine{"connected=2", [](const MixerState& s) { return s.connected == kDefaults.connected; }},
        BadLine{"connected=yes", [](const MixerState& s) { return s.connected == kDefaults.connected; }},
        BadLine{"port=C", [](const MixerState& s) { return s.port == kDefaults.port; }},
        BadLine{"certify=-1", [](const MixerState& s) { return s.certifyLevel == kDefaults.certifyLevel; }},
        BadLine{"firmware=0x10000", [](const MixerState& s) { return s.firmware == kDefaults.firmware; }},
        BadLine{"firmware=12x", [](const MixerState& s) { return s.firmware == kDefaults.firmware; }},
        // USB1/2 has nine items (0..8), USB3/4 eight, USB11/12 one.
        BadLine{"send1=9", [](const MixerState& s) { return s.send[0] == kDefaults.send[0]; }},
        BadLine{"send2=8", [](const MixerState& s) { return s.send[1] == kDefaults.send[1]; }},
        BadLine{"send6=1", [](const MixerState& s) { return s.send[5] == kDefaults.send[5]; }},
        BadLine{"send7=0", [](const MixerState& s) { return s.send == kDefaults.send; }},
        BadLine{"level=4", [](const MixerState&) { return true; }},  // level=2 of line 1 stays
        BadLine{"selector1=256", [](const MixerState& s) { return s.selector[0] == kDefaults.selector[0]; }},
        BadLine{"selector0=1", [](const MixerState& s) { return s.selector[0] == kDefaults.selector[0]; }},
        BadLine{"selector1=", [](const MixerState& s) { return s.selector[0] == kDefaults.selector[0]; }},
        BadLine{"colour=blue", [](const MixerState&) { return true; }},
        // Numbers too large for 32 bits are refused, not wrapped around into range.
        BadLine{"firmware=4294967296", [](const MixerState& s) { return s.firmware == kDefaults.firmware; }},
        BadLine{"firmware=0x100000000", [](const MixerState& s) { return s.firmware == kDefaults.firmware; }},
        BadLine{"selector3=0xFFFFFFFF06", [](const MixerState& s) { return s.selector[2] == kDefaults.selector[2]; }},
        BadLine{"selector1=4294967296", [](const MixerState& s) { return s.selector[0] == kDefaults.selector[0]; }},
        BadLine{"certify=-4294967295", [](const MixerState& s) { return s.certifyLevel == kDefaults.certifyLevel; }},
        BadLine{"send1=999999999999", [](const MixerState& s) { return s.send[0] == kDefaults.send[0]; }}));

// `show` names each refused line as it was written.
TEST(sim_StateFile, ProblemsNameTheLine) {
    const ParseResult result = ParseState("port=B\n  selector3 = 0xFFFFFFFF06  # far too large\ncolour=blue\n");
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_EQ(result.problems[0].line, 2);
    EXPECT_EQ(result.problems[0].message.rfind("\"selector3 = 0xFFFFFFFF06\": out of range", 0), 0u)
        << result.problems[0].message;
    EXPECT_EQ(result.problems[1].message.rfind("\"colour=blue\": unknown key", 0), 0u) << result.problems[1].message;
}

TEST(sim_StateFile, AByteOrderMarkIsNotPartOfTheFirstKey) {
    const ParseResult result = ParseState("\xEF\xBB\xBFport=B\nselector1=5\n");
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().message;
    EXPECT_EQ(result.state.port, kPortB);
    const ParseResult inside = ParseState("port=B\n\xEF\xBB\xBFselector1=5\n");
    EXPECT_EQ(inside.problems.size(), 1u) << "only at the start of the file";
}

TEST(sim_StateFile, MissingKeysTakeDefaults) {
    const ParseResult result = ParseState("port=B\n");
    EXPECT_TRUE(result.problems.empty());
    MixerState expected;
    expected.port = kPortB;
    EXPECT_EQ(result.state, expected);
}

// The plain C reader for the driver must agree with the parser on the selector lines.
TEST(sim_StateFile, SelectorScanAgreesWithTheParser) {
    const char* texts[] = {
        "selector1=7\nselector2=4\nselector3=0\nselector4=255\n",
        "  selector3 = 0x08  # comment\r\nselector1=256\nselector2=abc\n",
        "# selector1=5\nxselector2=5\nselector12=5\nselector4=\nselector4=6",
        "level=2\nselector2=1\nselector2=3\n",
        "",
        "selector1=4294967296\nselector2=0x100000005\nselector3=0xFFFFFFFF06\nselector4=18446744073709551621\n",
        "\xEF\xBB\xBFselector1=9\nselector2=255\nselector3=256\n",
    };
    for (const char* text : texts) {
        const std::string s(text);
        unsigned char positions[4] = {1, 2, 3, 4};
        qxsim_scan_selectors(s.data(), s.size(), positions);
        // The parser starts from its own defaults; give both the same starting point.
        std::string withBase = "selector1=1\nselector2=2\nselector3=3\nselector4=4\n" + s;
        if (s.rfind("\xEF\xBB\xBF", 0) == 0) withBase = "\xEF\xBB\xBF" + withBase.substr(0, withBase.size() - s.size()) + s.substr(3);
        const ParseResult parsed = ParseState(withBase);
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_EQ(positions[ch], parsed.state.selector[ch]) << "channel " << ch + 1 << " of: " << text;
        }
    }
}

TEST(sim_Catalogue, RowsOneToFourReachEveryOutline) {
    // The page outlines items 0..7 of the four channel rows and of USB9/10; USB1/2 has a ninth.
    for (int pair = 0; pair < 5; ++pair) {
        ASSERT_GE(SendItemCount(pair), 8) << pair;
        for (int i = 0; i < SendItemCount(pair); ++i) EXPECT_NE(SendItemText(pair, i), nullptr);
        EXPECT_EQ(SendItemText(pair, SendItemCount(pair)), nullptr);
    }
    EXPECT_EQ(SendItemCount(0), 9);
    EXPECT_EQ(SendItemCount(5), 1);
    EXPECT_EQ(SendItemCount(6), 0);
}

}  // namespace
}  // namespace qxsim
