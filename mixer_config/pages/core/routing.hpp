#pragma once
// The routing pages' rules, apart from Windows: from the device state (connection, certification,
// computer port, selector positions) to "FX available", "channel n routed" and the route images
// and row arrows both routing pages draw.
#include <array>
#include <cstddef>
#include <cstdint>

namespace routing {

constexpr int kChannelCount = 4;
constexpr std::uint16_t kUnknownPosition = 0xFFFF;
// Selector positions of the mixer's two USB ports; "USB" (4) plays neither.
constexpr std::uint16_t kPositionUsbA = 6;
constexpr std::uint16_t kPositionUsbB = 7;
constexpr std::uint32_t kPortUsbA = 0;
constexpr std::uint32_t kPortUsbB = 1;
constexpr std::uint32_t kPortUnknown = 255;

// What the routing pages read of the device state.
struct DeviceView {
    bool connected = false;
    std::uint32_t port = kPortUnknown;  // 0 USB-A, 1 USB-B, else unknown
    std::int32_t certifyLevel = -2;     // 0 off, 1 on, else unknown
    std::array<std::uint16_t, kChannelCount> selectors = {kUnknownPosition, kUnknownPosition, kUnknownPosition,
                                                          kUnknownPosition};
};

enum class Certification { Unknown, Off, On };
// Unknown while not connected, and for any level other than 0 and 1.
Certification CertificationOf(const DeviceView& view);
// Connected and certification on.
bool FxAvailable(const DeviceView& view);
// The selector position that plays this computer: 6 on USB-A, 7 on USB-B; -1 for an unknown port.
int ComputerUsbPosition(std::uint32_t port);
// channel 1..4: connected and its selector on the computer's own USB port. False for any other channel.
bool ChannelRouted(const DeviceView& view, int channel);

// The images of the MIXER INPUT page, in the order the page loads them.
enum class InputImage {
    ConnectIn,
    PcInVlmGray,
    PcInNoVlmGray,
    PcInVlmBlue,
    AiInBlue,
    AiInVlmGray,
    AiInVlmBlue,
    MixerInBlue,
    MixerInGray,
    MixerInVlmGray,
    FrameInputSelector,
};
constexpr std::size_t kInputImageCount = 11;
extern const std::array<const wchar_t*, kInputImageCount> kInputImageNames;
constexpr std::size_t Index(InputImage image) { return static_cast<std::size_t>(image); }

constexpr int kInputRowCount = 5;
struct InputRoutes {
    InputImage computerSide;
    InputImage softwareSide;
    std::array<InputImage, kInputRowCount> rowArrows;
};
InputRoutes ChooseInputRoutes(const DeviceView& view);

// The route images of the MIXER OUTPUT page.
enum class OutputRouteImage {
    PcOutGray,
    PcOutVlmGray,
    AiOutBlue,
    AiOutVlmBlue,
    AiOutVlmGray,
    MixerOutBlue,
    MixerOutGray,
    MixerOutVlmGray,
};
constexpr std::size_t kOutputRouteImageCount = 8;
extern const std::array<const wchar_t*, kOutputRouteImageCount> kOutputRouteImageNames;
constexpr std::size_t Index(OutputRouteImage image) { return static_cast<std::size_t>(image); }

constexpr int kOutputRowCount = 6;
struct OutputRoutes {
    OutputRouteImage computerSide;
    OutputRouteImage softwareSide;
    std::array<OutputRouteImage, kOutputRowCount> rowArrows;
};
OutputRoutes ChooseOutputRoutes(const DeviceView& view);

// The neutral label id of a selector position (51 + position for 0..8), or 0 for no text.
constexpr int kFirstSelectorLabelId = 51;
constexpr int kLastSelectorPosition = 8;
int SelectorLabelId(std::uint16_t position);

}  // namespace routing
