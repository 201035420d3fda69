// MIXER INPUT page: how the computer's channel pairs reach the mixer. Display only.
#include "mixer_config/pages/mixer_input_page.hpp"

#include "mixer_config/drawing/scaled_pictures.hpp"
#include "string_ids.h"

#include <algorithm>
#include <utility>

using routing::InputImage;

namespace {

constexpr COLORREF kPageBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kNearBlack = RGB(0x00, 0x00, 0x01);
constexpr COLORREF kSourceGrey = RGB(0x50, 0x50, 0x50);
constexpr COLORREF kHeadingGrey = RGB(0x48, 0x48, 0x48);
constexpr COLORREF kUnavailableGrey = RGB(0xB4, 0xB4, 0xB4);

// One row of the diagram: its three labels. Rows 1 to 4 also show channel 1 to 4's selector.
struct InputRow {
    // These are string ids, looked up through host_.UiString when a label is rendered or read out.
    unsigned usbPair;
    unsigned source;
    unsigned mixer;
};
// The row index is shared with the label arrays in state_ and with the route arrows, so rows 0 to
// 3 must stay in channel order and FX return must stay last.
constexpr InputRow kRows[routing::kInputRowCount] = {
    {IDS_LABEL_USB1_2, IDS_LABEL_DECK_1, IDS_LABEL_CH1},      {IDS_LABEL_USB3_4, IDS_LABEL_DECK_2, IDS_LABEL_CH2},
    {IDS_LABEL_USB5_6, IDS_LABEL_DECK_3, IDS_LABEL_CH3},      {IDS_LABEL_USB7_8, IDS_LABEL_DECK_4, IDS_LABEL_CH4},
    {IDS_LABEL_USB9_10, IDS_LABEL_FX_RETURN, IDS_LABEL_MASTER},
};
// This row has no selector, and its label colours depend on FX availability, so it is rendered
// apart from the others.
constexpr std::size_t kFxReturnRow = routing::kInputRowCount - 1;

// Rows count from 0 here: row 4 has its label at y 412 and its arrow two pixels higher, at 410.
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

// Loads the pictures at once but only queues the label rendering in preparation_. Paint calls
// Finish before it draws, so labels are ready even if the queue has not been worked off by then.
// The steps capture this, so the page must exist for as long as they can run.
void MixerInputPage::Initialise() {
    for (std::size_t i = 0; i < routing::kInputImageCount; ++i)
        state_.images[i] = LoadPicture(::GetModuleHandleW(nullptr), routing::kInputImageNames[i]);

    // The labels, one step each, made ahead of the first paint.
    const bool western = host_.WesternLanguage();
    // The handle is borrowed from the host's fonts and copied into the queued steps, so those
    // fonts must stay alive until the steps have run.
    HFONT labelFont = host_.Fonts().labelFont.get();
    auto wrapped = [this, western, labelFont](LabelSlot& slot, int width, int height, unsigned id, COLORREF colour,
                                              HFONT font) {
        // The slot is captured by reference because the step fills the page's own label, so it
        // must be a member of state_, not a local. The other values are copied, since wrapped's
        // parameters are gone when the step runs. The text is looked up at that later moment too.
        preparation_.Add([this, &slot, width, height, id, colour, font, western, labelFont] {
            RenderWrappedLabel(host_.Window(), slot, 0, 0, width, height, host_.UiString(id).c_str(), colour,
                               kPageBackground, font, 0, labelFont, western);
        });
    };
    auto single = [this, labelFont](LabelSlot& slot, int width, unsigned id, COLORREF colour) {
        preparation_.Add([this, &slot, width, id, colour, labelFont] {
            RenderLabel(host_.Window(), slot, 0, 0, width, kLabelHeight, host_.UiString(id).c_str(), colour,
                        kPageBackground, labelFont, nullptr);
        });
    };
    wrapped(state_.softwareHeading, kHeadingWidth, kLabelHeight, IDS_HEADING_SOFTWARE_OUTPUT, kHeadingGrey, labelFont);
    wrapped(state_.mixerHeading, kHeadingWidth, kLabelHeight, IDS_HEADING_MIXER_INPUT, kHeadingGrey, labelFont);
    // Stops before the FX return row, whose colours come from the device state at rendering time.
    for (std::size_t r = 0; r < kFxReturnRow; ++r) {
        wrapped(state_.mixerLabels[r], kMixerWidth, kLabelHeight, kRows[r].mixer, kNearBlack, labelFont);
        single(state_.sourceLabels[r], kSourceWidth, kRows[r].source, kSourceGrey);
        single(state_.usbPairLabels[r], kUsbPairWidth, kRows[r].usbPair, kNearBlack);
    }
    preparation_.Add([this] { RenderFxReturnLabels(); });

    HFONT textFont = host_.Fonts().textFont.get();
    // These rectangles repeat the ones Paint gives DrawLabel for the two explanations; change both
    // together, along with the bounds in Elements.
    state_.softwareExplanation.SetPlaces({{60, 443, 230, 56}});  // rendered 208 wide
    state_.mixerExplanation.SetPlaces({{330, 443, 217, 70}});
    wrapped(state_.softwareExplanation, kExplanationWidth, 56, IDS_INPUT_EXPLANATION_SOFTWARE, kSourceGrey, textFont);
    wrapped(state_.mixerExplanation, kExplanationWidth, 70, IDS_INPUT_EXPLANATION_MIXER, kSourceGrey, textFont);

    preparation_.Add([this] { RenderSelectorLabels(); });
}

// Renders the last row's three labels in their normal colours when FX is available and in one
// common grey when it is not. Paint calls this each time, so a change in certification shows at
// the next repaint without a device event being handled for it.
void MixerInputPage::RenderFxReturnLabels() {
    const bool fx = routing::FxAvailable(host_.RoutingView());
    HFONT labelFont = host_.Fonts().labelFont.get();
    const InputRow& row = kRows[kFxReturnRow];
    RenderWrappedLabel(host_.Window(), state_.mixerLabels[kFxReturnRow], 0, 0, kMixerWidth, kLabelHeight,
                       host_.UiString(row.mixer).c_str(), fx ? kNearBlack : kUnavailableGrey, kPageBackground, labelFont,
                       0, labelFont, host_.WesternLanguage());
    RenderLabel(host_.Window(), state_.sourceLabels[kFxReturnRow], 0, 0, kSourceWidth, kLabelHeight,
                host_.UiString(row.source).c_str(), fx ? kSourceGrey : kUnavailableGrey, kPageBackground, labelFont,
                nullptr);
    RenderLabel(host_.Window(), state_.usbPairLabels[kFxReturnRow], 0, 0, kUsbPairWidth, kLabelHeight,
                host_.UiString(row.usbPair).c_str(), fx ? kNearBlack : kUnavailableGrey, kPageBackground, labelFont,
                nullptr);
}

// Renders the selector texts of channels 1 to 4 from the current device state, connected or not;
// Paint decides whether they are shown.
void MixerInputPage::RenderSelectorLabels() {
    const auto selectors = host_.RoutingView().selectors;
    for (std::size_t channel = 0; channel < routing::kChannelCount; ++channel) {
        LabelSlot& slot = state_.selectorLabels[channel];
        const int id = routing::SelectorLabelId(selectors[channel]);
        // Id 0 becomes an empty text and is still rendered, so that an unknown position replaces
        // the slot's earlier text.
        const std::wstring text = id ? host_.UiString(static_cast<unsigned>(id)) : std::wstring();
        RenderLabel(host_.Window(), slot, 0, 0, kSelectorWidth, kLabelHeight, text.c_str(), kNearBlack, kPageBackground,
                    host_.Fonts().labelFont.get(), nullptr);
    }
}

// The order of drawing matters. Labels must be ready first, and the two Take calls on saved must
// each come after the background of their spot and before the mark or pulse laid over it. OnBlink
// and OnTick later work from what was taken here.
void MixerInputPage::Paint(HDC dc) {
    preparation_.Finish();
    RenderFxReturnLabels();
    // One snapshot decides the selector labels' visibility, the connection caption, the caution
    // mark and the route pictures, so these agree within a paint.
    const routing::DeviceView view = host_.RoutingView();

    for (std::size_t r = 0; r < routing::kInputRowCount; ++r) {
        const int y = RowLabelY(r);
        // The FX return source label starts 13 pixels further left than the others.
        if (r == kFxReturnRow)
            DrawLabel(dc, state_.sourceLabels[r], kFxReturnSourceX, y, kSourceWidth, kLabelHeight);
        else
            DrawLabel(dc, state_.sourceLabels[r], kSourceX, y, kSourceWidth, kLabelHeight);
    }
    for (std::size_t r = 0; r < routing::kInputRowCount; ++r) {
        const int y = RowLabelY(r);
        DrawLabel(dc, state_.usbPairLabels[r], kUsbPairX, y, kUsbPairWidth, kLabelHeight);
        DrawLabel(dc, state_.mixerLabels[r], kMixerX, y, kMixerWidth, kLabelHeight);
        // The row test also guards the array: selector labels are rendered for four channels, but
        // the loop runs over five rows.
        if (view.connected && r < routing::kChannelCount)
            DrawLabel(dc, state_.selectorLabels[r], kSelectorX, y, kSelectorWidth, kLabelHeight);
    }
    DrawLabel(dc, state_.softwareHeading, kSoftwareHeadingX, kHeadingY, kHeadingWidth, kLabelHeight);
    DrawLabel(dc, state_.mixerHeading, kMixerHeadingX, kHeadingY, kHeadingWidth, kLabelHeight);

    DrawImage(dc, state_.Image(InputImage::ConnectIn), 196, 92);
    DrawLabel(dc, host_.ConnectionCaption(view.connected), kConnectionX, kConnectionY, kConnectionWidth,
              kLabelHeight);
    // Taken before the caution mark is drawn, while dc still shows that spot without it, and also
    // when the mark is not drawn in this paint.
    state_.saved.TakeCaution(dc);
    if (!view.connected && host_.CautionOn()) DrawImage(dc, host_.FrameImage(L"caution"), layout::kCautionAt.x, layout::kCautionAt.y);

    DrawImage(dc, host_.FrameImage(L"pc"), 57, 92);
    DrawImage(dc, host_.FrameImage(L"INPUTSELECTOR"), 519, 106);
    DrawImage(dc, host_.FrameImage(L"mixer"), layout::kPulseAt.x, layout::kPulseAt.y);
    // At this point dc holds the mixer picture without the pulse. Moving this below DrawImageFaded
    // would take the pulse along with it.
    state_.saved.TakePulse(dc);
    state_.saved.Painted();
    // Uses the same picture and opacity source as OnTick, so a repaint between ticks shows the
    // pulse at its current step.
    DrawImageFaded(dc, state_.PulsePicture(), layout::kPulseAt.x, layout::kPulseAt.y, host_.Pulse().opacity);
    DrawImage(dc, host_.FrameImage(L"CENTERLINE"), 296, 85);

    const routing::InputRoutes routes = routing::ChooseInputRoutes(view);
    DrawImage(dc, state_.Image(routes.computerSide), 92, 265);
    DrawImage(dc, state_.Image(routes.softwareSide), 182, 245);
    // Input rows and arrows share the index, so the arrow of row r belongs to kRows[r].
    for (std::size_t r = 0; r < routing::kInputRowCount; ++r)
        DrawImage(dc, state_.Image(routes.rowArrows[r]), kArrowX, RowArrowY(r));

    DrawLabel(dc, state_.softwareExplanation, 60, 443, 230, 56);
    DrawLabel(dc, state_.mixerExplanation, 330, 443, 217, 70);
}

// Updates the pulse through the window and the saved state, without running the whole of Paint for
// one step of the animation.
void MixerInputPage::OnTick() {
    state_.saved.ShowPulse(host_.Window(), state_.pulseBuffer, state_.PulsePicture(), host_.Pulse().opacity);
}

void MixerInputPage::OnBlink() { state_.saved.ShowCaution(host_.Window(), host_.FrameImage(L"caution"), host_.CautionOn()); }

// Paint does not render selector texts again, so they must be refreshed here when the connection
// or a selector changes. Nothing is drawn at this point.
void MixerInputPage::OnDeviceEvent(pages::DeviceEvent event) {
    if (event == pages::DeviceEvent::Connection || event == pages::DeviceEvent::Selectors) RenderSelectorLabels();
}

// Replaces the saved state with a fresh one; the loaded pictures and rendered labels in state_ are
// kept.
void MixerInputPage::Close() { state_.saved = {}; }

// Builds the list anew from the device state and the string ids, not from rendered labels, so it
// does not depend on preparation_. Rectangles here are left, top, right, bottom, while DrawLabel
// takes a width and height: the first explanation's 230 by 56 at (60, 443) becomes right 290,
// bottom 499.
pages::PageElements MixerInputPage::Elements() const {
    using pages::Element;
    const routing::DeviceView view = host_.RoutingView();
    pages::PageElements elements;
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, host_.UiString(view.connected ? IDS_LABEL_CONNECTED : IDS_LABEL_NOT_CONNECTED),
                               {kConnectionX, kConnectionY, kConnectionX + kConnectionWidth, kConnectionY + kLabelHeight}));
    for (std::size_t r = 0; r < routing::kInputRowCount; ++r) {
        // Read left to right: the software's source, its USB pair, the mixer's channel, its selector.
        std::wstring line = host_.UiString(kRows[r].source) + L" " + host_.UiString(kRows[r].usbPair) + L" " +
                            host_.UiString(kRows[r].mixer);
        if (view.connected && r < routing::kChannelCount) {
            // An id of 0 adds nothing, not even the space. Position 6 adds the text of id 57.
            if (const int id = routing::SelectorLabelId(view.selectors[r])) line += L" " + host_.UiString(static_cast<unsigned>(id));
        }
        // Follows the same rule as the arrow colours in ChooseInputRoutes, so a row is read as
        // unavailable when its arrow is grey. The + 1 turns the row index into a channel number.
        const bool flows = r < routing::kChannelCount ? routing::ChannelRouted(view, static_cast<int>(r) + 1)
                                                      : routing::FxAvailable(view);
        const int y = RowLabelY(r);
        // Each row spans from the leftmost source label at x 22 to the selector's right edge at
        // 545, whether or not a selector is shown.
        elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, line, {kFxReturnSourceX, y, kSelectorX + kSelectorWidth, y + kLabelHeight},
                                   flows ? 0 : STATE_SYSTEM_UNAVAILABLE));
    }
    // The right edge is cut at the client width: the mixer heading would reach 396 + 248 = 644 and
    // ends at 596, while the software heading ends at 295.
    for (const auto& heading : {std::pair<unsigned, int>{IDS_HEADING_SOFTWARE_OUTPUT, kSoftwareHeadingX},
                                std::pair<unsigned, int>{IDS_HEADING_MIXER_INPUT, kMixerHeadingX}})
        elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, host_.UiString(heading.first),
                                   {heading.second, kHeadingY, std::min(heading.second + kHeadingWidth, layout::kClientWidth),
                                    kHeadingY + kLabelHeight}));
    // Depends on the connection alone and not on the blink, so the alert stays in the list while
    // the caution mark is off between blinks.
    if (!view.connected) elements.push_back(pages::NotConnectedAlert(host_.UiString(IDS_A11Y_NOT_CONNECTED)));
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, pages::OneLine(host_.UiString(IDS_INPUT_EXPLANATION_SOFTWARE)),
                               {60, 443, 290, 499}));
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, pages::OneLine(host_.UiString(IDS_INPUT_EXPLANATION_MIXER)),
                               {330, 443, 547, 513}));
    return elements;
}
