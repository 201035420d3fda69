// MIXER INPUT page: how the computer's channel pairs reach the mixer. Display only.
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "string_ids.h"

using routing::InputImage;

namespace {

constexpr COLORREF kPageBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kNearBlack = RGB(0x00, 0x00, 0x01);
constexpr COLORREF kSourceGrey = RGB(0x50, 0x50, 0x50);
constexpr COLORREF kHeadingGrey = RGB(0x48, 0x48, 0x48);
constexpr COLORREF kUnavailableGrey = RGB(0xB4, 0xB4, 0xB4);

// One row of the diagram: its three labels. Rows 1 to 4 also show channel 1 to 4's selector.
struct InputRow {
    unsigned usbPair;
    unsigned source;
    unsigned mixer;
};
constexpr InputRow kRows[routing::kInputRowCount] = {
    {IDS_LABEL_USB1_2, IDS_LABEL_DECK_1, IDS_LABEL_CH1},      {IDS_LABEL_USB3_4, IDS_LABEL_DECK_2, IDS_LABEL_CH2},
    {IDS_LABEL_USB5_6, IDS_LABEL_DECK_3, IDS_LABEL_CH3},      {IDS_LABEL_USB7_8, IDS_LABEL_DECK_4, IDS_LABEL_CH4},
    {IDS_LABEL_USB9_10, IDS_LABEL_FX_RETURN, IDS_LABEL_MASTER},
};
constexpr std::size_t kFxReturnRow = routing::kInputRowCount - 1;

constexpr int RowLabelY(std::size_t row) { return 284 + 32 * static_cast<int>(row); }
constexpr int RowArrowY(std::size_t row) { return 282 + 32 * static_cast<int>(row); }

// Geometry of the page (client coordinates).
constexpr int kLabelHeight = 14;
constexpr int kSourceX = 35, kFxReturnSourceX = 22, kSourceWidth = 100;
constexpr int kUsbPairX = 325, kUsbPairWidth = 55;
constexpr int kMixerX = 425, kMixerWidth = 100;
constexpr int kSelectorX = 465, kSelectorWidth = 80;
constexpr int kHeadingWidth = 248, kHeadingY = 258, kSoftwareHeadingX = 47, kMixerHeadingX = 396;
constexpr int kConnectionX = 262, kConnectionY = 173, kConnectionWidth = 82;
constexpr int kArrowX = 376;
constexpr int kExplanationWidth = 208;  // rendered for this width, drawn slightly wider

}  // namespace

void CMixerConfigDlg::InitMixerInputPage() {
    MixerInputPage& page = mixerInputPage;
    for (std::size_t i = 0; i < routing::kInputImageCount; ++i)
        page.images[i] = LoadImageResource(::GetModuleHandleW(nullptr), routing::kInputImageNames[i]);

    const bool western = IsWesternLanguage();
    HFONT labelFont = fonts.labelFont.get();
    RenderWrappedLabel(m_hWnd, page.softwareHeading, 0, 0, kHeadingWidth, kLabelHeight,
                       LoadUiString(IDS_HEADING_SOFTWARE_OUTPUT).c_str(), kHeadingGrey, kPageBackground, labelFont, 0,
                       labelFont, western);
    RenderWrappedLabel(m_hWnd, page.mixerHeading, 0, 0, kHeadingWidth, kLabelHeight,
                       LoadUiString(IDS_HEADING_MIXER_INPUT).c_str(), kHeadingGrey, kPageBackground, labelFont, 0,
                       labelFont, western);
    for (std::size_t r = 0; r < routing::kInputRowCount; ++r) {
        RenderWrappedLabel(m_hWnd, page.mixerLabels[r], 0, 0, kMixerWidth, kLabelHeight,
                           LoadUiString(kRows[r].mixer).c_str(), kNearBlack, kPageBackground, labelFont, 0, labelFont,
                           western);
        RenderLabel(m_hWnd, page.sourceLabels[r], 0, 0, kSourceWidth, kLabelHeight,
                    LoadUiString(kRows[r].source).c_str(), kSourceGrey, kPageBackground, labelFont, nullptr);
        RenderLabel(m_hWnd, page.usbPairLabels[r], 0, 0, kUsbPairWidth, kLabelHeight,
                    LoadUiString(kRows[r].usbPair).c_str(), kNearBlack, kPageBackground, labelFont, nullptr);
    }
    RenderFxReturnLabels();

    HFONT textFont = fonts.textFont.get();
    page.softwareExplanation.SetPlaces({{60, 443, 230, 56}});
    page.mixerExplanation.SetPlaces({{330, 443, 217, 70}});
    RenderWrappedLabel(m_hWnd, page.softwareExplanation, 0, 0, kExplanationWidth, 56,
                       LoadUiString(IDS_INPUT_EXPLANATION_SOFTWARE).c_str(), kSourceGrey, kPageBackground, textFont, 0,
                       labelFont, western);
    RenderWrappedLabel(m_hWnd, page.mixerExplanation, 0, 0, kExplanationWidth, 70,
                       LoadUiString(IDS_INPUT_EXPLANATION_MIXER).c_str(), kSourceGrey, kPageBackground, textFont, 0,
                       labelFont, western);

    device.selectorState = device::kUnknownRow;
    device.QuerySelectorState();
    RenderSelectorLabels();
}

void CMixerConfigDlg::RenderFxReturnLabels() {
    MixerInputPage& page = mixerInputPage;
    const bool fx = routing::FxAvailable(RoutingView());
    HFONT labelFont = fonts.labelFont.get();
    const InputRow& row = kRows[kFxReturnRow];
    RenderWrappedLabel(m_hWnd, page.mixerLabels[kFxReturnRow], 0, 0, kMixerWidth, kLabelHeight,
                       LoadUiString(row.mixer).c_str(), fx ? kNearBlack : kUnavailableGrey, kPageBackground, labelFont,
                       0, labelFont, IsWesternLanguage());
    RenderLabel(m_hWnd, page.sourceLabels[kFxReturnRow], 0, 0, kSourceWidth, kLabelHeight,
                LoadUiString(row.source).c_str(), fx ? kSourceGrey : kUnavailableGrey, kPageBackground, labelFont,
                nullptr);
    RenderLabel(m_hWnd, page.usbPairLabels[kFxReturnRow], 0, 0, kUsbPairWidth, kLabelHeight,
                LoadUiString(row.usbPair).c_str(), fx ? kNearBlack : kUnavailableGrey, kPageBackground, labelFont,
                nullptr);
}

void CMixerConfigDlg::RenderSelectorLabels() {
    for (std::size_t channel = 0; channel < routing::kChannelCount; ++channel) {
        LabelSlot& slot = mixerInputPage.selectorLabels[channel];
        slot.Clear();
        const int id = routing::SelectorLabelId(device.selectorState[channel]);
        const std::wstring text = id ? LoadUiString(static_cast<unsigned>(id)) : std::wstring();
        RenderLabel(m_hWnd, slot, 0, 0, kSelectorWidth, kLabelHeight, text.c_str(), kNearBlack, kPageBackground,
                    fonts.labelFont.get(), nullptr);
    }
}

void CMixerConfigDlg::PaintMixerInputPage(HDC dc) {
    MixerInputPage& page = mixerInputPage;
    RenderFxReturnLabels();

    for (std::size_t r = 0; r < routing::kInputRowCount; ++r) {
        const int y = RowLabelY(r);
        if (r == kFxReturnRow)
            DrawLabel(dc, page.sourceLabels[r], kFxReturnSourceX, y, kSourceWidth, kLabelHeight);
        else
            DrawLabel(dc, page.sourceLabels[r], kSourceX, y, kSourceWidth, kLabelHeight);
    }
    for (std::size_t r = 0; r < routing::kInputRowCount; ++r) {
        const int y = RowLabelY(r);
        DrawLabel(dc, page.usbPairLabels[r], kUsbPairX, y, kUsbPairWidth, kLabelHeight);
        DrawLabel(dc, page.mixerLabels[r], kMixerX, y, kMixerWidth, kLabelHeight);
        if (device.connected && r < routing::kChannelCount)
            DrawLabel(dc, page.selectorLabels[r], kSelectorX, y, kSelectorWidth, kLabelHeight);
    }
    DrawLabel(dc, page.softwareHeading, kSoftwareHeadingX, kHeadingY, kHeadingWidth, kLabelHeight);
    DrawLabel(dc, page.mixerHeading, kMixerHeadingX, kHeadingY, kHeadingWidth, kLabelHeight);

    DrawImage(dc, page.Image(InputImage::ConnectIn), 196, 92);
    DrawLabel(dc, device.connected ? connectedLabel : notConnectedLabel, kConnectionX, kConnectionY, kConnectionWidth,
              kLabelHeight);
    page.saved.TakeCaution(dc);
    if (!device.connected && cautionOn) DrawImage(dc, FrameImage(L"caution"), frame::kCautionAt.x, frame::kCautionAt.y);

    DrawImage(dc, FrameImage(L"pc"), 57, 92);
    DrawImage(dc, FrameImage(L"INPUTSELECTOR"), 519, 106);
    DrawImage(dc, FrameImage(L"mixer"), frame::kPulseAt.x, frame::kPulseAt.y);
    page.saved.TakePulse(dc);
    DrawImageFaded(dc, page.PulsePicture(), frame::kPulseAt.x, frame::kPulseAt.y, pulse.opacity);
    DrawImage(dc, FrameImage(L"CENTERLINE"), 296, 85);

    const routing::InputRoutes routes = routing::ChooseInputRoutes(RoutingView());
    DrawImage(dc, page.Image(routes.computerSide), 92, 265);
    DrawImage(dc, page.Image(routes.softwareSide), 182, 245);
    for (std::size_t r = 0; r < routing::kInputRowCount; ++r)
        DrawImage(dc, page.Image(routes.rowArrows[r]), kArrowX, RowArrowY(r));

    DrawLabel(dc, page.softwareExplanation, 60, 443, 230, 56);
    DrawLabel(dc, page.mixerExplanation, 330, 443, 217, 70);
}
