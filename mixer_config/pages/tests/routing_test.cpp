/*
 * Checks how a device state turns into route pictures, arrows and yes/no conditions for the mixer
 * input and output pages, along with selector label ids, picture names and firmware text. A table
 * pairs each DeviceView with its expected results; one test passes the view to ChooseInputRoutes
 * and ChooseOutputRoutes, turns the returned enums into names and arrow letters, and compares them
 * with the table. The same view then goes to FxAvailable and ChannelRouted, so pictures and
 * conditions cannot disagree for the listed states. The remaining tests call the helpers directly,
 * largely with values at or past their limits.
 */
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/core/versions.hpp"

#include <gtest/gtest.h>

#include <string>

namespace routing {
namespace {

constexpr std::uint16_t kU = kUnknownPosition;

// Returning std::wstring makes EXPECT_EQ compare the characters with the expected wide literal,
// not two addresses.
std::wstring Name(InputImage image) { return kInputImageNames[Index(image)]; }
std::wstring Name(OutputRouteImage image) { return kOutputRouteImageNames[Index(image)]; }

// One device state and what both routing pages draw for it. Arrows: B blue, G grey, D dashed grey.
struct Case {
    const char* what;
    DeviceView view;
    const wchar_t* inputComputer;
    const wchar_t* inputSoftware;
    const char* inputArrows;  // rows 1..5
    const wchar_t* outputComputer;
    const wchar_t* outputSoftware;
    const char* outputArrows;  // rows 1..6
};

// In the second row port 0 means position 6, so channel 1 (6) gives B while 7, 4 and unknown give
// G, and level 0 makes the fifth input arrow D. Output arrow 5 is blue whenever the device is
// connected, and arrow 6 matches the fifth input arrow. The value 0x106 has 6 in its low byte, so
// a comparison cut to eight bits would wrongly turn its G into B.
const Case kCases[] = {
    {"unplugged, selectors left on USB-A", {false, 0, 1, {6, 6, 6, 6}}, L"ROUTE_PC_IN_VLM_GRAY",
     L"ROUTE_AI_IN_VLM_GRAY", "GGGGD", L"ROUTE_PC_OUT_VLM_GRAY", L"ROUTE_AI_OUT_VLM_GRAY", "GGGGGD"},
    {"USB-A port, channel 1 on USB-A, others USB-B, USB, unknown", {true, 0, 0, {6, 7, 4, kU}},
     L"ROUTE_PC_IN_NOVLM_GRAY", L"ROUTE_AI_IN_VLM_BLUE", "BGGGD", L"ROUTE_PC_OUT_VLM_GRAY", L"ROUTE_AI_OUT_VLM_BLUE",
     "BGGGBD"},
    {"USB-B port, channel 2 on USB-A", {true, 1, 0, {0, 6, 8, 5}}, L"ROUTE_PC_IN_NOVLM_GRAY",
     L"ROUTE_AI_IN_VLM_BLUE", "GGGGD", L"ROUTE_PC_OUT_VLM_GRAY", L"ROUTE_AI_OUT_VLM_BLUE", "GGGGBD"},
    {"USB-B port, channel 2 turned to USB-B", {true, 1, 0, {0, 7, 8, 5}}, L"ROUTE_PC_IN_NOVLM_GRAY",
     L"ROUTE_AI_IN_VLM_BLUE", "GBGGD", L"ROUTE_PC_OUT_VLM_GRAY", L"ROUTE_AI_OUT_VLM_BLUE", "GBGGBD"},
    {"every selector on USB (4): never routed", {true, 0, 1, {4, 4, 4, 4}}, L"ROUTE_PC_IN_VLM_BLUE",
     L"ROUTE_AI_IN_BLUE", "GGGGB", L"ROUTE_PC_OUT_GRAY", L"ROUTE_AI_OUT_BLUE", "GGGGBB"},
    {"port unknown: no channel routed", {true, 255, 1, {6, 7, 6, 7}}, L"ROUTE_PC_IN_VLM_BLUE", L"ROUTE_AI_IN_BLUE",
     "GGGGB", L"ROUTE_PC_OUT_GRAY", L"ROUTE_AI_OUT_BLUE", "GGGGBB"},
    {"port out of range counts as unknown", {true, 2, 1, {6, 7, 6, 7}}, L"ROUTE_PC_IN_VLM_BLUE", L"ROUTE_AI_IN_BLUE",
     "GGGGB", L"ROUTE_PC_OUT_GRAY", L"ROUTE_AI_OUT_BLUE", "GGGGBB"},
    {"certification unknown", {true, 1, -2, {7, 7, 7, 7}}, L"ROUTE_PC_IN_VLM_GRAY", L"ROUTE_AI_IN_VLM_BLUE", "BBBBD",
     L"ROUTE_PC_OUT_VLM_GRAY", L"ROUTE_AI_OUT_VLM_BLUE", "BBBBBD"},
    {"certification level other than 0 and 1 counts as unknown", {true, 0, 3, {6, kU, 0x106, 6}},
     L"ROUTE_PC_IN_VLM_GRAY", L"ROUTE_AI_IN_VLM_BLUE", "BGGBD", L"ROUTE_PC_OUT_VLM_GRAY", L"ROUTE_AI_OUT_VLM_BLUE",
     "BGGBBD"},
    {"certification on, USB-A, positions 6 and out of range", {true, 0, 1, {6, 0x106, 6, 0x7FFF}},
     L"ROUTE_PC_IN_VLM_BLUE", L"ROUTE_AI_IN_BLUE", "BGBGB", L"ROUTE_PC_OUT_GRAY", L"ROUTE_AI_OUT_BLUE", "BGBGBB"},
};

// An image that is no input arrow becomes '?', a letter no expected string contains, so the string
// comparison fails.
char Letter(InputImage arrow) {
    return arrow == InputImage::MixerInBlue   ? 'B'
           : arrow == InputImage::MixerInGray ? 'G'
           : arrow == InputImage::MixerInVlmGray ? 'D'
                                                 : '?';
}
char Letter(OutputRouteImage arrow) {
    return arrow == OutputRouteImage::MixerOutBlue   ? 'B'
           : arrow == OutputRouteImage::MixerOutGray ? 'G'
           : arrow == OutputRouteImage::MixerOutVlmGray ? 'D'
                                                        : '?';
}

TEST(pages_routing, RouteImagesAndArrowsOverTheDeviceStates) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const InputRoutes in = ChooseInputRoutes(c.view);
        EXPECT_EQ(Name(in.computerSide), c.inputComputer);
        EXPECT_EQ(Name(in.softwareSide), c.inputSoftware);
        std::string inArrows;
        // Comparing the joined letters also checks the number of rows, since a missing or extra
        // arrow changes the length.
        for (InputImage arrow : in.rowArrows) inArrows += Letter(arrow);
        EXPECT_EQ(inArrows, c.inputArrows);

        const OutputRoutes out = ChooseOutputRoutes(c.view);
        EXPECT_EQ(Name(out.computerSide), c.outputComputer);
        EXPECT_EQ(Name(out.softwareSide), c.outputSoftware);
        std::string outArrows;
        for (OutputRouteImage arrow : out.rowArrows) outArrows += Letter(arrow);
        EXPECT_EQ(outArrows, c.outputArrows);

        // The conditions agree with what the arrows show.
        EXPECT_EQ(FxAvailable(c.view), in.rowArrows[4] == InputImage::MixerInBlue);
        // Channels count from 1 and the arrow string from 0, so channel 4 reads inputArrows[3];
        // the fifth arrow belongs to FxAvailable above.
        for (int channel = 1; channel <= kChannelCount; ++channel)
            EXPECT_EQ(ChannelRouted(c.view, channel), c.inputArrows[channel - 1] == 'B') << "channel " << channel;
    }
}

TEST(pages_routing, ConditionsOutsideTheirRange) {
    // All four selectors match port 0 here, so a false result for channel 0 or 5 can come only
    // from the channel number.
    const DeviceView routedEverywhere{true, 0, 1, {6, 6, 6, 6}};
    EXPECT_FALSE(ChannelRouted(routedEverywhere, 0));
    EXPECT_FALSE(ChannelRouted(routedEverywhere, 5));
    // Level 0 reads as Off only while connected; the same level on an unplugged device is Unknown.
    EXPECT_EQ(CertificationOf({false, 0, 0, {}}), Certification::Unknown);
    EXPECT_EQ(CertificationOf({true, 0, 0, {}}), Certification::Off);
    EXPECT_EQ(ComputerUsbPosition(0), 6);
    EXPECT_EQ(ComputerUsbPosition(1), 7);
    EXPECT_EQ(ComputerUsbPosition(255), -1);
}

TEST(pages_routing, ImageNamesAreDistinct) {
    // Starting j after i compares each pair once and no name with itself.
    for (std::size_t i = 0; i < kInputImageCount; ++i)
        for (std::size_t j = i + 1; j < kInputImageCount; ++j)
            EXPECT_NE(std::wstring(kInputImageNames[i]), kInputImageNames[j]);
    EXPECT_EQ(Name(InputImage::FrameInputSelector), L"FRAME_INPUTSELECTOR");
    EXPECT_EQ(Name(OutputRouteImage::MixerOutVlmGray), L"ROUTE_MIXER_OUT_VLM_GRAY");
}

TEST(pages_routing, SelectorLabels) {
    const struct {
        std::uint16_t position;
        // The id is 51 plus the position, so 8 gives 59, the last caption; anything above gives 0,
        // including 0x106, whose low byte alone would give 57.
        int id;
    } cases[] = {{0, 51}, {4, 55}, {6, 57}, {7, 58}, {8, 59}, {9, 0}, {0x106, 0}, {kU, 0}};
    for (const auto& c : cases) EXPECT_EQ(SelectorLabelId(c.position), c.id) << c.position;
}

TEST(pages_versions, FirmwareText) {
    const struct {
        // The text shows the low three hex digits and drops the fourth: 0x3105 becomes 1.05. Zero
        // is a real version, 0.00, while a missing number gives asterisks.
        std::optional<int> number;
        const wchar_t* text;
    } cases[] = {{0x0123, L"1.23"}, {0x1A05, L"A.05"}, {0x0F07, L"F.07"}, {0x3105, L"1.05"},
                 {0xFFFF, L"F.FF"}, {0, L"0.00"},     {std::nullopt, L"*.**"}};
    for (const auto& c : cases) EXPECT_EQ(versions::FirmwareText(c.number), c.text);
}

}  // namespace
}  // namespace routing
