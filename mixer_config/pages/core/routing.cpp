/*
 * Derives the pictures both routing pages draw from one DeviceView. CertificationOf and
 * ChannelRouted settle the two basic questions, whether FX is available and whether a channel
 * plays this computer, and ChooseInputRoutes and ChooseOutputRoutes turn the answers into image
 * values. Those values index the name tables, so table order and enum order must change together.
 */
#include "mixer_config/pages/core/routing.hpp"

namespace routing {

// Index() uses the enumerator's value as the position here, so a name out of order compiles but
// loads the wrong picture.
const std::array<const wchar_t*, kInputImageCount> kInputImageNames = {
    L"CONNECT_IN",          L"ROUTE_PC_IN_VLM_GRAY", L"ROUTE_PC_IN_NOVLM_GRAY", L"ROUTE_PC_IN_VLM_BLUE",
    L"ROUTE_AI_IN_BLUE",    L"ROUTE_AI_IN_VLM_GRAY", L"ROUTE_AI_IN_VLM_BLUE",   L"ROUTE_MIXER_IN_BLUE",
    L"ROUTE_MIXER_IN_GRAY", L"ROUTE_MIXER_IN_VLM_GRAY", L"FRAME_INPUTSELECTOR",
};

const std::array<const wchar_t*, kOutputRouteImageCount> kOutputRouteImageNames = {
    L"ROUTE_PC_OUT_GRAY",     L"ROUTE_PC_OUT_VLM_GRAY", L"ROUTE_AI_OUT_BLUE",    L"ROUTE_AI_OUT_VLM_BLUE",
    L"ROUTE_AI_OUT_VLM_GRAY", L"ROUTE_MIXER_OUT_BLUE",  L"ROUTE_MIXER_OUT_GRAY", L"ROUTE_MIXER_OUT_VLM_GRAY",
};

// The connection is tested first, so a level still held in the view counts for nothing once the
// device is gone.
Certification CertificationOf(const DeviceView& view) {
    if (!view.connected) return Certification::Unknown;
    if (view.certifyLevel == 0) return Certification::Off;
    if (view.certifyLevel == 1) return Certification::On;
    return Certification::Unknown;
}

bool FxAvailable(const DeviceView& view) { return CertificationOf(view) == Certification::On; }

int ComputerUsbPosition(std::uint32_t port) {
    if (port == kPortUsbA) return kPositionUsbA;
    if (port == kPortUsbB) return kPositionUsbB;
    return -1;
}

bool ChannelRouted(const DeviceView& view, int channel) {
    if (!view.connected || channel < 1 || channel > kChannelCount) return false;
    const int own = ComputerUsbPosition(view.port);
    // Channels count from 1 and the array from 0. With the computer on port 1, a 7 in selectors[2]
    // makes channel 3 routed. The own >= 0 test keeps an unknown port from routing anything.
    return own >= 0 && view.selectors[static_cast<std::size_t>(channel - 1)] == own;
}

InputRoutes ChooseInputRoutes(const DeviceView& view) {
    const Certification certification = CertificationOf(view);
    const bool fx = certification == Certification::On;
    InputRoutes routes{};
    // Off and unknown certification get different pictures here, while softwareSide draws them
    // alike when connected.
    routes.computerSide = fx                                       ? InputImage::PcInVlmBlue
                          : certification == Certification::Off ? InputImage::PcInNoVlmGray
                                                                 : InputImage::PcInVlmGray;
    routes.softwareSide = !view.connected ? InputImage::AiInVlmGray : fx ? InputImage::AiInBlue : InputImage::AiInVlmBlue;
    for (int channel = 1; channel <= kChannelCount; ++channel)
        routes.rowArrows[static_cast<std::size_t>(channel - 1)] =
            ChannelRouted(view, channel) ? InputImage::MixerInBlue : InputImage::MixerInGray;
    // The last row has no selector; its arrow follows FX availability.
    routes.rowArrows[kInputRowCount - 1] = fx ? InputImage::MixerInBlue : InputImage::MixerInVlmGray;
    return routes;
}

OutputRoutes ChooseOutputRoutes(const DeviceView& view) {
    const bool fx = FxAvailable(view);
    OutputRoutes routes{};
    routes.computerSide = fx ? OutputRouteImage::PcOutGray : OutputRouteImage::PcOutVlmGray;
    // FX can be available only while connected, so testing fx first loses no case.
    routes.softwareSide = fx                ? OutputRouteImage::AiOutBlue
                          : view.connected ? OutputRouteImage::AiOutVlmBlue
                                           : OutputRouteImage::AiOutVlmGray;
    for (int channel = 1; channel <= kChannelCount; ++channel)
        routes.rowArrows[static_cast<std::size_t>(channel - 1)] =
            ChannelRouted(view, channel) ? OutputRouteImage::MixerOutBlue : OutputRouteImage::MixerOutGray;
    // Row 5 (REC) always reaches the computer while connected; row 6 carries FX SEND.
    routes.rowArrows[4] = view.connected ? OutputRouteImage::MixerOutBlue : OutputRouteImage::MixerOutGray;
    routes.rowArrows[5] = fx ? OutputRouteImage::MixerOutBlue : OutputRouteImage::MixerOutVlmGray;
    return routes;
}

// Positions 0 to 8 give ids 51 to 59. kUnknownPosition is above the limit and gives 0, which
// callers treat as no text.
int SelectorLabelId(std::uint16_t position) {
    return position <= kLastSelectorPosition ? kFirstSelectorLabelId + position : 0;
}

}  // namespace routing
