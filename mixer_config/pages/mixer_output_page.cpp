// MIXER OUTPUT page: the sources sent to the computer and the USB output level, their
// pull-down lists, the warning box and the library's change notifications.
#include "mixer_config/pages/mixer_output_page.hpp"

#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/scaled_pictures.hpp"
#include "image_catalog.hpp"
#include "string_ids.h"

#include "common/core/text_format.hpp"

#include <algorithm>

using output::kSendPairCount;
using Picture = MixerOutputPage::Picture;

namespace {

// Goes with every text the page asks of the library. Captions that come from host_.UiString do not
// use it.
constexpr int kNeutralLanguage = 99;
// Both requests for the warning text use this group, so the text prepared ahead and the one the
// box fetches come from the same set.
constexpr int kWarningGroup = 0;

// The order must follow the Picture enum. Initialise stores name i at index i, and Paint and
// PopMenuImage look pictures up by enum value, so a swapped pair here shows the wrong picture.
const wchar_t* const kOutputPictureNames[MixerOutputPage::PictureCount] = {
    L"CONNECT_OUT",     L"pulldown_arrow",  L"PLDWN_SHADOW_LU", L"PLDWN_SHADOW_CU",
    L"PLDWN_SHADOW_RU", L"PLDWN_SHADOW_LC", L"PLDWN_SHADOW_RC", L"PLDWN_SHADOW_LD",
    L"PLDWN_SHADOW_CD", L"PLDWN_SHADOW_RD", L"pldwn_check_normal", L"pldwn_check_focus",
};

constexpr COLORREF kPageBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kHeadingColour = RGB(0x48, 0x48, 0x48);
constexpr COLORREF kLabelGrey = RGB(0x50, 0x50, 0x50);
constexpr COLORREF kNearBlack = RGB(0x00, 0x00, 0x01);
constexpr COLORREF kDisabled = RGB(0xB4, 0xB4, 0xB4);
constexpr COLORREF kHighlightText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kHighlightBar = RGB(0x0A, 0x0A, 0x0A);
constexpr COLORREF kValueBackground = RGB(0xD3, 0xD3, 0xD3);
constexpr COLORREF kWarningBackground = RGB(0xF8, 0xF8, 0xF8);

// Turns a 0xRRGGBB number into a COLORREF, which keeps red in its low byte. 0xB4C8DC splits into
// red B4, green C8 and blue DC and becomes 0x00DCC8B4.
COLORREF Colour(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The four item-label variants: text and background.
constexpr COLORREF kItemText[4] = {kNearBlack, kHighlightText, kDisabled, kDisabled};
// Read with the same index as kItemText. Variant 0 is a plain item, 1 a highlighted one, 2 a grey
// one and 3 a grey one under the highlight bar. The level list renders only 0 and 1, so it has no
// grey form.
constexpr COLORREF kItemBackground[4] = {kPageBackground, kHighlightBar, kPageBackground, kHighlightBar};

// Indexed by list kind, which is the row number less one. The same captions give each box its
// description in Elements.
constexpr unsigned kRowLabelIds[output::kListRowCount] = {IDS_LABEL_DECK_1, IDS_LABEL_DECK_2, IDS_LABEL_DECK_3,
                                                          IDS_LABEL_DECK_4, IDS_LABEL_REC};
// Indexed by list kind as well. PopMenuText also returns these as the name of a send list when it
// is asked for a negative item.
constexpr unsigned kPairLabelIds[output::kListRowCount] = {IDS_LABEL_USB1_2, IDS_LABEL_USB3_4, IDS_LABEL_USB5_6,
                                                           IDS_LABEL_USB7_8, IDS_LABEL_USB9_10};
constexpr unsigned kHeadingIds[3] = {IDS_HEADING_SOFTWARE_INPUT, IDS_HEADING_MIXER_OUTPUT,
                                     IDS_HEADING_USB_OUTPUT_LEVEL};

// The box is 168 x 20 units. Elements reports the same 406 to 574 rectangle to screen readers, so
// the two must change together.
void OutlineBox(HDC dc, int top) { dpi::OutlineUnits(dc, {406, top, 574, top + 20}, RGB(0, 0, 0)); }

}  // namespace

MixerOutputPage::~MixerOutputPage() = default;

// ---- start ----

void MixerOutputPage::Initialise() {
    HMODULE module = ::GetModuleHandleW(nullptr);
    // The class carries the name CPopMenu::kClassName and is registered here, before any press or
    // key can make OpenList construct a list.
    WNDCLASSW listClass{};
    listClass.lpfnWndProc = ::DefWindowProcW;
    listClass.hInstance = module;
    listClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    listClass.lpszClassName = CPopMenu::kClassName;
    ::RegisterClassW(&listClass);
    HFONT labelFont = host_.Fonts().labelFont.get();
    const bool western = host_.WesternLanguage();

    // 1. Pictures.
    for (int i = 0; i < MixerOutputPage::PictureCount; ++i)
        state_.pictures[static_cast<std::size_t>(i)] = LoadPicture(module, kOutputPictureNames[i]);
    // The position in kOutputRouteImageNames must agree with routing::Index, because Paint finds a
    // route picture through that function.
    for (std::size_t i = 0; i < state_.routes.size(); ++i)
        state_.routes[i] = LoadPicture(module, routing::kOutputRouteImageNames[i]);
    for (std::size_t i = 0; i < state_.highlightFrames.size(); ++i)
        state_.highlightFrames[i] = LoadPicture(module, kHighlightFrameImages[i]);

    // 2. Headings, row and pair labels, row 6, the explanation: one step each, made ahead of the
    // first paint.
    for (std::size_t i = 0; i < state_.headings.size(); ++i) {
        // The steps run after this function has returned, so the index and the font handle are
        // captured by value. The caption is fetched inside the step, so a repeated step reads it
        // afresh.
        preparation_.Add([this, i, labelFont, western] {
            RenderWrappedLabel(host_.Window(), state_.headings[i], 0, 0, 248, 14, host_.UiString(kHeadingIds[i]).c_str(),
                               kHeadingColour, kPageBackground, labelFont, 0, labelFont, western);
        });
    }
    for (std::size_t r = 0; r < state_.rowLabels.size(); ++r) {
        preparation_.Add([this, r, labelFont] {
            RenderLabel(host_.Window(), state_.rowLabels[r], 0, 0, 100, 14, host_.UiString(kRowLabelIds[r]).c_str(),
                        kLabelGrey, kPageBackground, labelFont, nullptr);
        });
        preparation_.Add([this, r, labelFont] {
            RenderLabel(host_.Window(), state_.pairLabels[r], 0, 0, 75, 14, host_.UiString(kPairLabelIds[r]).c_str(),
                        kNearBlack, kPageBackground, labelFont, nullptr);
        });
    }
    // This is the rectangle Paint draws the label into for row 6, 65 x 16 at 411 and one unit
    // below the box top. A move there has to be made here too.
    state_.fxSendValue.slot.SetPlaces({{411, output::RowBoxY(6) + 1, 65, 16}});  // rendered 60 x 15
    preparation_.Add([this] { RenderFxSendLabels(); });
    // The same rectangle appears in Paint's last call and in Elements, where it is written as
    // edges: 60 + 220 = 280 and 475 + 56 = 531.
    state_.explanation.SetPlaces({{60, 475, 220, 56}});  // rendered 208 x 52
    preparation_.Add([this, labelFont, western] {
        RenderWrappedLabel(host_.Window(), state_.explanation, 0, 0, 208, 52,
                           host_.UiString(IDS_OUTPUT_EXPLANATION).c_str(), kLabelGrey, kPageBackground,
                           host_.Fonts().textFont.get(), 0, labelFont, western);
    });

    // 3. Item labels. An item without text keeps an empty slot, so that every later item and
    // list keeps its own text; the lists share 64 slots.
    std::array<std::optional<int>, kSendPairCount> counts;
    // A pair whose count cannot be read stays without a value, which the plan can tell apart from
    // a count of zero.
    for (int k = 0; k < kSendPairCount; ++k) {
        int count = 0;
        if (host_.Library().GetNumOfInputAudioIndex(k, count) == vlm::kStatusDone) counts[k] = count;
    }
    // The plan gives each list its first slot and its number of slots. Item j of list k then lives
    // at first[k] + j: with a first slot of 9, item 3 is in slot 12.
    const output::ItemLabelPlan plan = output::PlanItemLabels(counts);
    state_.firstItemLabel = plan.first;
    state_.itemSlots = plan.slots;

    // 4. Level labels, right-aligned to the highest level's width.
    int levelCount = 0;
    const bool haveLevels = host_.Library().GetNumOfBoostLevelIndex(levelCount) == vlm::kStatusDone;
    // A failed read is passed on as no value rather than as the zero levelCount started with.
    state_.levelSlots = output::LevelSlots(haveLevels ? std::optional<int>(levelCount) : std::nullopt);
    for (int list = 0; list < kSendPairCount; ++list) AddItemLabelSteps(list);

    // 5. The warning label with the general text, after everything else (the box renders its
    // own text when it shows).
    state_.warningLabel.slot.SetPlaces({{103, 145, 388, 110, 95}});
    // This queue is reached only when the others have no step left, so the general text does not
    // delay labels the page or its lists need.
    laterPreparation_.Add([this] {
        // The DPI is compared as well, so a label rendered before a change of scale does not count
        // as done.
        if (state_.warningLabel.rendered && state_.warningLabel.slot.dpi() == dpi::WindowDpi(host_.Window()))
            return;  // a box has shown its own text already
        std::wstring warning;
        if (host_.Library().GetWarningTextForSetUSBAudioInput(kWarningGroup, vlm::kStatusNeedsUsbSelector,
                                                              kNeutralLanguage, warning, 0) == vlm::kStatusDone)
            RenderWarningLabel(warning);
    });

    // 6. The current choices; a failing read leaves the value as it was.
    // The binding hands the library our variable whatever it answers, so read into a copy.
    for (int k = 0; k < kSendPairCount; ++k) {
        int item = state_.sendChoice[static_cast<std::size_t>(k)];
        if (host_.Library().GetCurrentUSBInputAudioIndex(k, item) == vlm::kStatusDone)
            state_.sendChoice[static_cast<std::size_t>(k)] = item;
    }
    int level = state_.outputLevel;
    if (host_.Library().GetCurrentBoostLevelIndex(level) == vlm::kStatusDone) state_.outputLevel = level;

    // 7.
    state_.warningRow = 0;
    // Queued, not called, so it reads the choices when it runs. A change that arrives in between
    // is already in the value it renders.
    preparation_.Add([this] { RenderSendValueLabels(); });
    // With no list open, the only effect of this call is to set the highlight frame to none.
    CloseList();

    // 8. Notifications: handed to this thread by the relay, never run on the library's.
    const int productId = host_.Library().ProductId();
    // The callbacks capture this, so the page must outlive the relay. Close unregisters both and
    // destroys the relay.
    state_.notifications = std::make_unique<devlib::NotificationRelay>();
    state_.notifications->RegisterInputAudioChanged(productId,
                                                    [this](int pair, int item) { OnInputAudioChanged(pair, item); });
    state_.notifications->RegisterBoostLevelChanged(productId, [this](int level) { OnBoostLevelChanged(level); });
}

// ---- shown, left, closed ----

// A tab switch to or from the page clears the outline and the warning and closes the list.
void MixerOutputPage::Enter() {
    // -1 means no outline, and Paint tests for 0 or more. Warning rows count from 1, which leaves
    // 0 to mean no warning.
    state_.highlightFrame = -1;
    state_.warningRow = 0;
    CloseList();
}

void MixerOutputPage::Leave() { Enter(); }

// Also ends the notifications, which a mere tab switch through Leave keeps running so that the
// values stay current while another page is shown.
void MixerOutputPage::Close() {
    CloseList();
    UnregisterMixerCallbacks();
    state_.saved = {};
}

void MixerOutputPage::OnPointerPress(int x, int y) { OnMixerOutputMouseDown(x, y); }

void MixerOutputPage::OnTick() {
    // Works on the background Paint took just before it drew the outline, so a tick can show the
    // picture at a new opacity without painting the page again.
    state_.saved.ShowPulse(host_.Window(), state_.pulseBuffer, state_.PulsePicture(), host_.Pulse().opacity);
    // The open list notices here when the pointer has left it.
    if (state_.pullDown) state_.pullDown->CheckPointerLeft();
}

void MixerOutputPage::OnBlink() {
    // Works like the pulse: the background was taken without the mark, so the mark can disappear
    // again on the off phase.
    state_.saved.ShowCaution(host_.Window(), host_.FrameImage(L"caution"), host_.CautionOn());
}

// A warning whose channel now stands at this computer's USB position goes away.
void MixerOutputPage::OnDeviceEvent(pages::DeviceEvent event) {
    // Other events cannot settle a warning, since it depends on where a channel's selector stands.
    // Row 3, for example, is checked against selectors[2].
    if (event != pages::DeviceEvent::Selectors || state_.warningRow == 0) return;
    const routing::DeviceView view = host_.RoutingView();
    if (view.selectors[static_cast<std::size_t>(state_.warningRow - 1)] == routing::ComputerUsbPosition(view.port))
        state_.warningRow = 0;
}

// The labels of list `list` (a send list's four variants of each item, the level list's two),
// one render a step; the texts are read from the library when their step comes.
void MixerOutputPage::AddItemLabelSteps(int list) {
    // Each list has a queue of its own, so OpenList can finish one list without rendering the
    // others. The steps keep a reference to the queue because they add further steps to it; it is
    // a member and lives as long as the page.
    pages::Preparation& steps = listPreparations_[static_cast<std::size_t>(list)];
    HFONT labelFont = host_.Fonts().labelFont.get();
    if (list == output::kLevelList) {
        // Each variant has its own cell holding the shared right edge, and zero means not yet
        // measured.
        state_.levelAlignCell[0] = state_.levelAlignCell[1] = 0;
        // Counts down so that the highest level is rendered first and its width is in the align
        // cell before the lower levels need it. Counting up would align the labels to a different
        // level.
        for (int level = state_.levelSlots - 1; level >= 0; --level) {
            steps.Add([this, level, labelFont, &steps] {
                std::wstring text;
                // No text means no render steps, so the slot stays empty and the other levels keep
                // their places.
                if (host_.Library().GetBoostLevelText(level, kNeutralLanguage, text) != vlm::kStatusDone) return;
                // Sized for the whole list at once, because the first step to run writes the last
                // entry. With 5 slots it stores at index 4 before 3 to 0 exist.
                state_.levelTexts.resize(static_cast<std::size_t>(state_.levelSlots));
                state_.levelTexts[static_cast<std::size_t>(level)] = text;
                // Reading the text is one step and each variant another, which keeps every step to
                // one library call or one render.
                for (std::size_t v = 0; v < 2; ++v) {
                    steps.Add([this, level, v, text, labelFont] {
                        RenderLabel(host_.Window(), state_.levelLabels[v][static_cast<std::size_t>(level)], 0, 0, 117,
                                    14, text.c_str(), kItemText[v], kItemBackground[v], labelFont,
                                    &state_.levelAlignCell[v]);
                    });
                }
            });
        }
        return;
    }
    const std::size_t k = static_cast<std::size_t>(list);
    // The bound is the number of slots planned for this list, so a list with none adds no steps,
    // and no item can reach into the next list's slots.
    for (int j = 0; j < state_.itemSlots[k]; ++j) {
        steps.Add([this, list, j, k, labelFont, &steps] {
            std::wstring text;
            if (host_.Library().GetUSBInputAudioText(list, j, kNeutralLanguage, text) != vlm::kStatusDone) return;
            auto& texts = state_.itemTexts[k];
            // An earlier item may have had no text and returned before this line, so each step
            // makes sure that its own index exists. Items without text read as empty strings.
            texts.resize(static_cast<std::size_t>(state_.itemSlots[k]));
            texts[static_cast<std::size_t>(j)] = text;
            // All send lists share one row of slots for each variant. The list's first slot turns
            // its own item number into the shared one, and PopMenuLabel does the same sum when it
            // looks the label up.
            const std::size_t slot = static_cast<std::size_t>(state_.firstItemLabel[static_cast<std::size_t>(list)] + j);
            for (std::size_t v = 0; v < 4; ++v) {
                // The text is captured by copy, because the local variable is gone when the render
                // step runs.
                steps.Add([this, slot, v, text, labelFont] {
                    RenderLabel(host_.Window(), state_.itemLabels[v][slot], 0, 0, 160, 14, text.c_str(), kItemText[v],
                                kItemBackground[v], labelFont, nullptr);
                });
            }
        });
    }
}

void MixerOutputPage::Rescale() {
    // An open list is closed rather than resized. Opening it again builds it at the new scale.
    CloseList();
    // The level lists' right edge is measured again at the new size.
    state_.levelAlignCell[0] = state_.levelAlignCell[1] = 0;
    // Labels kept in a ShownLabel are rendered again too, although text and colour are unchanged,
    // because the window's DPI is part of their comparison.
    preparation_.Repeat();
    for (pages::Preparation& list : listPreparations_) list.Repeat();
    laterPreparation_.Repeat();
}

// Does at most one step a call and takes the queues in order of need: the page itself, the lists
// one after another, then the warning text. A list's render steps go into its own queue, so one
// list is complete before the next begins.
bool MixerOutputPage::PrepareStep() {
    if (preparation_.Step()) return true;
    for (pages::Preparation& list : listPreparations_)
        if (list.Step()) return true;
    return laterPreparation_.Step();
}

// ---- labels ----

bool MixerOutputPage::FxAvailable() const { return routing::FxAvailable(host_.RoutingView()); }

// Renders only when the text, the colour or the window's DPI differs from what the label shows, so
// Paint can call it every time at little cost. The background is not compared, so a label must be
// given the same background on every call.
void MixerOutputPage::RenderShownLabel(ShownLabel& label, int x, int y, int width, int height, const std::wstring& text,
                                       COLORREF colour, COLORREF background) {
    if (label.Shows(text, colour, dpi::WindowDpi(host_.Window()))) return;
    RenderLabel(host_.Window(), label.slot, x, y, width, height, text.c_str(), colour, background, host_.Fonts().labelFont.get(),
                nullptr);
    // Recorded after the render, for the next comparison. Elements also reads this text as the
    // value of a box, so it has to match what is on the screen.
    label.text = text;
    label.colour = colour;
    label.rendered = true;
}

// The wrapped counterpart of RenderShownLabel, with fixed colours. The text it stores is also what
// Elements reports for the alert.
void MixerOutputPage::RenderWarningLabel(const std::wstring& text) {
    ShownLabel& label = state_.warningLabel;
    if (label.Shows(text, kLabelGrey, dpi::WindowDpi(host_.Window()))) return;
    RenderWrappedLabel(host_.Window(), label.slot, 91, 24, 388, 110, text.c_str(), kLabelGrey, kWarningBackground,
                       host_.Fonts().textFont.get(), 16, host_.Fonts().labelFont.get(), host_.WesternLanguage());
    label.text = text;
    label.colour = kLabelGrey;
    label.rendered = true;
}

// When the library gives no text the label is left as it stands. A caller that must not keep the
// old value discards the label first, as SetChoice does.
void MixerOutputPage::RenderSendValue(int pair, COLORREF colour) {
    std::wstring text;
    if (host_.Library().GetUSBInputAudioText(pair, state_.sendChoice[static_cast<std::size_t>(pair)],
                                         kNeutralLanguage, text) != vlm::kStatusDone)
        return;
    RenderShownLabel(state_.valueLabels[static_cast<std::size_t>(pair)], 2, 2, 151, 18, text, colour, kValueBackground);
}

// Returns false, with the label untouched, when the library has no text for the current level.
bool MixerOutputPage::RenderLevelValue() {
    std::wstring text;
    if (host_.Library().GetBoostLevelText(state_.outputLevel, kNeutralLanguage, text) != vlm::kStatusDone)
        return false;
    RenderShownLabel(state_.levelValueLabel, 6, 2, 151, 18, text, kNearBlack, kValueBackground);
    return true;
}

// Decides each value's colour again from the present FX state. Paint calls it, so a grey or black
// value that no longer fits is put right by the next repaint.
void MixerOutputPage::RenderSendValueLabels() {
    const bool fx = FxAvailable();
    for (int k = 0; k < kSendPairCount; ++k)
        RenderSendValue(k, Colour(output::ValueColour(k, state_.sendChoice[static_cast<std::size_t>(k)], fx)));
    RenderLevelValue();
}

// The three labels of row 6 turn grey together. The colour is part of what RenderShownLabel
// compares, so a change in availability needs no Discard to show.
void MixerOutputPage::RenderFxSendLabels() {
    const bool fx = FxAvailable();
    RenderShownLabel(state_.fxSendRowLabel, 0, 0, 100, 14, host_.UiString(IDS_LABEL_FX_SEND_ROW), fx ? kLabelGrey : kDisabled,
                     kPageBackground);
    RenderShownLabel(state_.fxPairLabel, 0, 0, 75, 14, host_.UiString(IDS_LABEL_USB11_12), fx ? kNearBlack : kDisabled,
                     kPageBackground);
    RenderShownLabel(state_.fxSendValue, 0, 0, 60, 15, host_.UiString(IDS_VALUE_FX_SEND), fx ? kNearBlack : kDisabled,
                     kPageBackground);
}

// ---- painting ----

void MixerOutputPage::Paint(HDC dc) {
    // Runs the page's remaining steps at once, so a paint that comes before the idle preparation
    // is done still has its labels. The queues of the lists are left alone; OpenList finishes the
    // one it needs.
    preparation_.Finish();
    const routing::DeviceView view = host_.RoutingView();
    auto picture = [this](Picture p) { return state_.pictures[static_cast<std::size_t>(p)].get(); };

    RenderFxSendLabels();  // 1
    for (int r = 1; r <= 4; ++r)  // 2
        DrawLabel(dc, state_.rowLabels[static_cast<std::size_t>(r - 1)], 35, output::RowLabelY(r), 100, 14);
    // The fifth row label has a position of its own, away from the column at 35 that rows 1 to 4
    // share.
    DrawLabel(dc, state_.rowLabels[4], 62, 412, 100, 14);
    DrawLabel(dc, state_.fxSendRowLabel.slot, 35, 444, 100, 14);
    for (int r = 1; r <= 5; ++r)  // 3
        DrawLabel(dc, state_.pairLabels[static_cast<std::size_t>(r - 1)], 324, output::RowLabelY(r), 75, 14);
    DrawLabel(dc, state_.fxPairLabel.slot, 324, output::RowLabelY(6), 75, 14);
    DrawLabel(dc, state_.headings[0], 47, 258, 248, 14);  // 4
    DrawLabel(dc, state_.headings[1], 396, 258, 248, 14);
    DrawLabel(dc, state_.headings[2], 396, 470, 248, 14);
    DrawImage(dc, picture(Picture::ConnectOut), 196, 92);  // 5
    DrawLabel(dc, host_.ConnectionCaption(view.connected), 262, 173, 82, 14);
    // Must come before the mark is drawn. A background taken later would contain the mark, and
    // blinking could no longer remove it.
    state_.saved.TakeCaution(dc);  // 6
    if (!view.connected && host_.CautionOn()) DrawImage(dc, host_.FrameImage(L"caution"), layout::kCautionAt.x, layout::kCautionAt.y);
    DrawImage(dc, host_.FrameImage(L"pc"), 57, 92);  // 7
    DrawImage(dc, host_.FrameImage(L"mixer"), 383, 92);
    // Must follow the computer and mixer pictures and come before the outline, so that the saved
    // background holds the first and not the second. Anything new that belongs beneath the pulse
    // goes above this line.
    state_.saved.TakePulse(dc);  // 8
    state_.saved.Painted();
    if (state_.highlightFrame >= 0)  // 9
        DrawImageFaded(dc, state_.PulsePicture(), layout::kPulseAt.x, layout::kPulseAt.y, host_.Pulse().opacity);
    DrawImage(dc, host_.FrameImage(L"CENTERLINE_OUT"), 296, 85);  // 10

    const routing::OutputRoutes routes = routing::ChooseOutputRoutes(view);
    auto route = [this](routing::OutputRouteImage image) { return state_.routes[routing::Index(image)].get(); };
    DrawImage(dc, route(routes.computerSide), 94, 255);   // 11
    DrawImage(dc, route(routes.softwareSide), 182, 246);  // 12
    // Called before the loop draws the value labels, so they already have the colour that fits
    // this paint's FX state.
    RenderSendValueLabels();  // 13
    for (int r = 1; r <= 6; ++r) {  // 14
        const int y = output::RowBoxY(r);
        DrawImage(dc, route(routes.rowArrows[static_cast<std::size_t>(r - 1)]), 380, y);
        // Rows 1 to 5 have a box with an arrow. Row 6 offers no choice and shows a fixed caption
        // instead.
        if (r <= 5) {
            OutlineBox(dc, y);
            // The value starts one unit inside the outline and is 151 wide, so it ends at 407 +
            // 151 = 558, where the arrow begins.
            DrawLabel(dc, state_.valueLabels[static_cast<std::size_t>(r - 1)].slot, 407, y + 1, 151, 18);
            DrawImage(dc, picture(Picture::PulldownArrow), 558, y);
        } else {
            DrawLabel(dc, state_.fxSendValue.slot, 411, y + 1, 65, 16);
        }
    }
    OutlineBox(dc, output::kLevelBoxY);  // 15
    DrawLabel(dc, state_.levelValueLabel.slot, 407, output::kLevelBoxY + 1, 151, 18);
    DrawImage(dc, picture(Picture::PulldownArrow), 558, output::kLevelBoxY);
    DrawLabel(dc, state_.explanation, 60, 475, 220, 56);  // 16
}

void MixerOutputPage::PaintOverlay(HDC dc) {
    // The range is checked because PaintWarningBox uses the row less one as an index into the
    // selectors.
    if (state_.warningRow >= 1 && state_.warningRow <= 4) PaintWarningBox(dc);  // 17
}

void MixerOutputPage::PaintWarningBox(HDC dc) {
    auto picture = [this](Picture p) { return state_.pictures[static_cast<std::size_t>(p)].get(); };
    // The page is dimmed below the tab strip first, as under every message box of the pages:
    // the box's text is drawn at 95% and would show the page through it.
    FillVeil(dc, 0, 85, layout::kClientWidth, layout::kClientHeight - 85);
    // The eight pieces must meet without gaps. Across, the stretched edges run from 116 to 116 +
    // 362 = 478, where the right corners start. Down, they run from 161 to 161 + 86 = 247, where
    // the lower corners start.
    DrawImage(dc, picture(Picture::ShadowLU), 88, 136);
    DrawImageStretchedX(dc, picture(Picture::ShadowCU), 116, 138, 362);
    DrawImage(dc, picture(Picture::ShadowRU), 478, 136);
    DrawImageStretchedY(dc, picture(Picture::ShadowLC), 88, 161, 86);
    DrawImageStretchedY(dc, picture(Picture::ShadowRC), 478, 161, 86);
    DrawImage(dc, picture(Picture::ShadowLD), 88, 247);
    DrawImageStretchedX(dc, picture(Picture::ShadowCD), 116, 247, 362);
    DrawImage(dc, picture(Picture::ShadowRD), 478, 247);

    const routing::DeviceView view = host_.RoutingView();
    const int selector = view.selectors[static_cast<std::size_t>(state_.warningRow - 1)];
    // The wording depends on this computer's port and on where the channel's selector stands now,
    // so it is chosen on each paint. RenderWarningLabel skips the work while the text stays the
    // same.
    const int variant = output::WarningVariant(static_cast<int>(view.port), selector);
    std::wstring text;
    // If the library gives no text, the box shows the label as last rendered.
    if (host_.Library().GetWarningTextForSetUSBAudioInput(kWarningGroup, vlm::kStatusNeedsUsbSelector,
                                                      kNeutralLanguage, text, variant) == vlm::kStatusDone)
        RenderWarningLabel(text);
    DrawLabelFramed(dc, state_.warningLabel.slot, 103, 145, 388, 110, 95);
    // Drawn after the label, whose background would otherwise cover it.
    DrawImage(dc, host_.FrameImage(L"INPUTSELECTOR"), 116, 157);
}

// ---- pointer input and choices ----

void MixerOutputPage::OnMixerOutputMouseDown(int x, int y) {
    const output::PressOutcome press = output::OnPress(state_.warningRow, state_.openList, x, y);
    // The press that dismisses a warning is used up by that, so it does not also open a box that
    // lies under the pointer.
    if (press.dismissWarning) {
        state_.warningRow = 0;
        host_.RedrawAll();
        return;
    }
    // Closing comes before opening, so one press can close a list and open another.
    if (press.close) CloseList();
    if (press.open == output::kNoList) return;

    OpenList(press.open, false);
}

// Makes no range check: the kind must be kLevelList or a valid index of sendChoice.
int MixerOutputPage::CurrentItem(int listKind) const {
    return listKind == output::kLevelList ? state_.outputLevel : state_.sendChoice[static_cast<std::size_t>(listKind)];
}

void MixerOutputPage::OpenList(int listKind, bool byKey) {
    // The dialog below the list is repainted first: the list's frame blends over what the
    // screen shows there.
    // The box reads expanded from this paint on, before the list pops up.
    state_.openList = listKind;
    state_.pullDownOpen = true;
    // The area runs from the top of the first row's box to the bottom of the window, across its
    // full width.
    host_.RedrawArea({0, output::RowBoxY(1), layout::kClientWidth, layout::kClientHeight});
    const int current = CurrentItem(listKind);
    // The list takes its labels and texts from the page, so they must exist before it is
    // constructed. If the idle steps have not reached this list, they are done here.
    listPreparations_[static_cast<std::size_t>(listKind)].Finish();
    const output::Point at = output::ListOrigin(listKind);
    // The list keeps working with the page through the PopMenu functions, so the page must outlive
    // it.
    state_.pullDown = std::make_unique<CPopMenu>(*this, at.x, at.y, listKind, current);
    // The pointer is already stored, so CloseList does not return early here and also resets
    // openList and pullDownOpen, which were set above.
    if (!state_.pullDown->GetSafeHwnd()) {
        CloseList();  // no window: the page stays without a list
        return;
    }
    // Opened by key, the list starts with its current item highlighted, which gives the arrow keys
    // a place to start from. A choice below 0 has no item to highlight.
    if (byKey && current >= 0) state_.pullDown->HighlightItem(current);
}

// The path of a choice made by the user: unlike SetChoice alone, it can raise the warning box and
// it repaints the window.
void MixerOutputPage::ApplyListChoice(int list, int item) {
    if (list == output::kLevelList) {
        if (item == state_.outputLevel) return;
        SetChoice(list, item);
        host_.RedrawAll();
        return;
    }
    if (list < 0 || list >= output::kListRowCount) return;
    SetHighlightFrame(-1);
    const std::size_t k = static_cast<std::size_t>(list);
    // Choosing the same item sends nothing to the library, but the window is still redrawn because
    // the outline has just been cleared.
    if (item == state_.sendChoice[k]) {
        host_.RedrawAll();
        return;
    }
    bool effective = false;
    const int answer = SetChoice(list, item, &effective);
    const routing::DeviceView view = host_.RoutingView();
    // Only lists 0 to 3 belong to a channel with a selector. The fifth row has none and passes -1.
    const int selector = list <= 3 ? static_cast<int>(view.selectors[k]) : -1;
    // Row 0 means that no warning is due, and a warning row set earlier then stays as it is.
    if (const int row = output::WarningRowAfterSet(list, effective, answer, static_cast<int>(view.port), selector))
        state_.warningRow = row;
    host_.RedrawAll();
}

// Goes straight to SetChoice, so no warning box is raised and nothing is redrawn here; the caller
// gets the library's answer. The item is sent even when it equals the current one.
int MixerOutputPage::ApplyChoiceFromFile(int list, int item) {
    if (list < 0 || list > output::kLevelList) return vlm::kStatusBadArgument;
    return SetChoice(list, item);
}

// The page's own value changes before the library is told. A notification that reports the same
// item back then compares equal and is ignored.
int MixerOutputPage::SetChoice(int list, int item, bool* effective) {
    if (list == output::kLevelList) {
        state_.outputLevel = item;
        state_.levelValueLabel.Discard();
        RenderLevelValue();
        return host_.Library().SetBoostLevelIndex(item, 1);
    }
    const std::size_t k = static_cast<std::size_t>(list);
    state_.sendChoice[k] = item;
    // Without this, a failed text read would leave the previous item's name in the box. It also
    // makes the rendered flag tell whether the render below succeeded.
    state_.valueLabels[k].Discard();
    const bool grey = output::IsGreyChoice(list, item, FxAvailable());
    RenderSendValue(list, grey ? kDisabled : kNearBlack);
    // A choice is effective when the library had a text for it and it is not grey. ApplyListChoice
    // hands this to the rule that decides on a warning.
    if (effective) *effective = state_.valueLabels[k].rendered && !grey;
    return host_.Library().SetUSBInputAudio(list, item, 1);
}

void MixerOutputPage::CloseList() {
    state_.highlightFrame = -1;
    // Moving the pointer out below leaves state_.pullDown empty, so a second call made while the
    // list is being destroyed ends here. Calls with no list open only clear the outline.
    if (!state_.pullDown) return;
    // The list's own handlers may be on the stack: it is destroyed, then deleted, and touches
    // nothing of itself after this.
    std::unique_ptr<CPopMenu> list = std::move(state_.pullDown);
    // The box is closed and the pop-up has ended before the focus comes back to the window.
    state_.openList = output::kNoList;
    state_.pullDownOpen = false;
    list->AnnounceEnd();
    // The window can be missing when its creation failed in OpenList.
    if (HWND window = list->GetSafeHwnd()) ::DestroyWindow(window);
    // DestroyWindow delivers its messages before it returns, so the object has to exist until
    // then.
    list.reset();
}

// Only stores the index; the next tick or paint makes it visible.
void MixerOutputPage::SetHighlightFrame(int index) { state_.highlightFrame = index; }

// ---- notifications (on the dialog's thread, through the relay) ----
// A notification marks the whole window for a repaint instead of painting it at once: a burst of
// them merges into one paint, and input waiting behind it is not held up.

void MixerOutputPage::OnInputAudioChanged(int pair, int item) {
    // The pair comes from the library and is used as an index, so it is checked first.
    if (pair < 0 || pair >= kSendPairCount) return;
    const std::size_t k = static_cast<std::size_t>(pair);
    // A report of the page's own change ends here, because SetChoice has already stored the item.
    if (item == state_.sendChoice[k]) return;
    state_.sendChoice[k] = item;
    state_.valueLabels[k].Discard();
    RenderSendValue(pair, kNearBlack);  // the repaint applies the grey rule
    host_.InvalidateAll();
}

// Follows the same pattern as the send pairs, with one value and no grey rule.
void MixerOutputPage::OnBoostLevelChanged(int level) {
    if (level == state_.outputLevel) return;
    state_.outputLevel = level;
    state_.levelValueLabel.Discard();
    RenderLevelValue();
    host_.InvalidateAll();
}

void MixerOutputPage::UnregisterMixerCallbacks() {
    // Makes a second call harmless: the relay is gone after the first.
    if (!state_.notifications) return;
    state_.notifications->UnregisterInputAudioChanged();
    state_.notifications->UnregisterBoostLevelChanged();
    state_.notifications.reset();
}

// ---- what the pull-down list reads ----

HWND MixerOutputPage::PopMenuParent() const { return host_.Window(); }

const Gdiplus::Bitmap* MixerOutputPage::PopMenuImage(PopMenuPicture which) const {
    // The order must follow PopMenuPicture, whose value is the index. The list's set leaves out
    // the upper centre shadow and the box arrow.
    static constexpr Picture kPictures[] = {Picture::ShadowLU, Picture::ShadowRU,    Picture::ShadowLC,
                                            Picture::ShadowRC, Picture::ShadowLD,    Picture::ShadowCD,
                                            Picture::ShadowRD, Picture::CheckNormal, Picture::CheckFocus};
    return state_.pictures[static_cast<std::size_t>(kPictures[static_cast<int>(which)])].get();
}

// Returns null for an item or variant the list does not have. Level labels have 2 variants and
// send labels 4.
const LabelSlot* MixerOutputPage::PopMenuLabel(int listKind, int item, int variant) const {
    if (item < 0) return nullptr;
    if (listKind == output::kLevelList) {
        if (item >= state_.levelSlots || variant < 0 || variant > 1) return nullptr;
        return &state_.levelLabels[static_cast<std::size_t>(variant)][static_cast<std::size_t>(item)];
    }
    if (listKind < 0 || listKind >= output::kListRowCount || variant < 0 || variant > 3) return nullptr;
    const std::size_t k = static_cast<std::size_t>(listKind);
    // Checked against this list's own slots, because the next index in the shared row belongs to
    // another list. With a first slot of 20 and 6 items, item 5 is slot 25 and item 6 is refused.
    if (item >= state_.itemSlots[k]) return nullptr;
    return &state_.itemLabels[static_cast<std::size_t>(variant)][static_cast<std::size_t>(state_.firstItemLabel[k] + item)];
}

bool MixerOutputPage::PopMenuFxAvailable() const { return FxAvailable(); }

unsigned MixerOutputPage::PopMenuItemCount(int listKind) {
    int count = 0;
    const bool level = listKind == output::kLevelList;
    const int answer = level ? host_.Library().GetNumOfBoostLevelIndex(count)
                             : host_.Library().GetNumOfInputAudioIndex(listKind, count);
    // Keeps a failed read apart from a list that reports zero items. ShownItemCount weighs the
    // answer against the slots that were planned.
    const std::optional<int> reported = answer == vlm::kStatusDone ? std::optional<int>(count) : std::nullopt;
    const int slots = level ? state_.levelSlots
                            : listKind >= 0 && listKind < output::kListRowCount
                                  ? state_.itemSlots[static_cast<std::size_t>(listKind)]
                                  : 0;
    return output::ShownItemCount(reported, slots);
}

int MixerOutputPage::PopMenuHighlightFrame(int listKind, int item) const {
    return output::HighlightFrameOf(listKind, item);
}

std::wstring MixerOutputPage::PopMenuText(int listKind, int item) const {
    const bool level = listKind == output::kLevelList;
    if (!level && (listKind < 0 || listKind >= output::kListRowCount)) return {};
    // A negative item asks for the name of the list itself. Elements uses this to name the boxes.
    if (item < 0) return host_.UiString(level ? IDS_HEADING_USB_OUTPUT_LEVEL : kPairLabelIds[listKind]);
    const std::vector<std::wstring>& texts = level ? state_.levelTexts : state_.itemTexts[static_cast<std::size_t>(listKind)];
    // The texts are filled in by the preparation steps, so before those have run this gives an
    // empty string.
    return static_cast<std::size_t>(item) < texts.size() ? texts[static_cast<std::size_t>(item)] : std::wstring();
}

// ---- keyboard and screen reader ----

namespace {

// Focus 1..5: the send rows' boxes (list kinds 0..4); 6: the level box.
constexpr int ListOfFocus(int focus) { return focus == keys::kOutputControls ? output::kLevelList : focus - 1; }
// List kinds count from 0 and rows from 1, so kind 2 has its box at RowBoxY(3).
constexpr int BoxTop(int listKind) {
    return listKind == output::kLevelList ? output::kLevelBoxY : output::RowBoxY(listKind + 1);
}

}  // namespace

int MixerOutputPage::FocusAt(int x, int y) const {
    // A send row's number is also its focus number, so it is returned as it is. 0 means that no
    // box is at this point.
    if (const int row = output::RowBoxAt(x, y)) return row;
    return output::InLevelBox(x, y) ? keys::kOutputControls : 0;
}

// Inside the box's value area, left of its arrow.
RECT MixerOutputPage::FocusRect(int focus) const {
    const int top = BoxTop(ListOfFocus(focus));
    return {408, top + 2, 557, top + 18};
}

// The first state that applies takes the key: the warning box, then an open list, then the focused
// closed box. True means the key was used; false leaves it to the caller.
bool MixerOutputPage::OnKeyDown(const keys::Stroke& stroke, int focus, bool) {
    // While the warning box is shown, its keys dismiss it, as a press does; the boxes wait.
    if (state_.warningRow != 0) {
        if (!keys::DismissesWarning(stroke)) return false;
        state_.warningRow = 0;
        host_.RedrawAll();
        return true;
    }
    if (CPopMenu* list = state_.pullDown.get()) {
        const keys::ListAction action = keys::OpenListKey(stroke);
        switch (action.command) {
        case keys::ListCommand::Step: list->MoveHighlight(action.item); return true;
        case keys::ListCommand::HighlightFirst: list->HighlightItem(0); return true;
        case keys::ListCommand::HighlightLast: list->HighlightItem(static_cast<int>(list->state().itemCount) - 1); return true;
        case keys::ListCommand::Accept:
            list->MoveHighlight(0);
            CloseList();
            return true;
        case keys::ListCommand::Close: CloseList(); return true;
        case keys::ListCommand::AcceptAndFocusNext:
        case keys::ListCommand::AcceptAndFocusPrevious:
            list->MoveHighlight(0);  // the highlighted item, as Enter takes it
            CloseList();
            return false;  // the frame moves the focus
        default: return false;
        }
    }
    if (focus < 1 || focus > keys::kOutputControls) return false;
    const int kind = ListOfFocus(focus);
    // The key is judged against the current item and the item count, and the item to choose comes
    // back in the action. Open shows the list, while Choose changes the value with the list still
    // closed.
    const keys::ListAction action = keys::ClosedBoxKey(stroke, CurrentItem(kind), static_cast<int>(PopMenuItemCount(kind)));
    if (action.command == keys::ListCommand::Open) OpenList(kind, true);
    if (action.command == keys::ListCommand::Choose) ApplyListChoice(kind, action.item);  // the click's path
    return action.command != keys::ListCommand::None;
}

std::vector<std::wstring> MixerOutputPage::ItemTexts(int listKind) {
    listPreparations_[static_cast<std::size_t>(listKind)].Finish();  // the texts come with the labels
    const unsigned count = PopMenuItemCount(listKind);
    std::vector<std::wstring> texts;
    // An item without text is kept as an empty string, so that a position in the result is still
    // the item number.
    for (unsigned i = 0; i < count; ++i) texts.push_back(PopMenuText(listKind, static_cast<int>(i)));
    return texts;
}

// Type-ahead: an open list moves its highlight, a closed box chooses through the click's path.
bool MixerOutputPage::OnChar(wchar_t typed, int focus) {
    if (state_.warningRow != 0) return false;
    if (CPopMenu* list = state_.pullDown.get()) {
        const popmenu::HoverState& hover = list->state();
        // The search starts from the highlighted item if there is one, otherwise from the current
        // choice.
        const int item = keys::TypeAheadItem(ItemTexts(hover.listKind), hover.hoverActive ? hover.hoverIndex : hover.currentIndex, typed);
        if (item >= 0) list->HighlightItem(item);
        // An open list takes each typed character, even one that matches no item.
        return true;
    }
    if (focus < 1 || focus > keys::kOutputControls) return false;
    const int kind = ListOfFocus(focus);
    const int item = keys::TypeAheadItem(ItemTexts(kind), CurrentItem(kind), typed);
    // A match with the present choice is left alone, so nothing is sent or redrawn.
    if (item >= 0 && item != CurrentItem(kind)) ApplyListChoice(kind, item);
    return true;
}

pages::PageElements MixerOutputPage::Elements() const {
    using pages::Element;
    using pages::WithValue;
    pages::PageElements elements;
    // The focus number given to each box, kind + 1 or kOutputControls, must be the reverse of
    // ListOfFocus, because DoDefaultAction finds the list from it.
    for (int kind = 0; kind <= output::kLevelList; ++kind) {
        const bool level = kind == output::kLevelList;
        const bool open = state_.openList == kind;
        const int top = BoxTop(kind);
        pages::PageElement box = WithValue(
            Element(ROLE_SYSTEM_COMBOBOX, PopMenuText(kind, -1), {406, top, 574, top + 20},
                    STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HASPOPUP | (open ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED),
                    level ? keys::kOutputControls : kind + 1),
            level ? state_.levelValueLabel.text : state_.valueLabels[static_cast<std::size_t>(kind)].text);
        box.info.defaultAction = open ? L"Close" : L"Open";
        // The deck the send reaches in the software, from the row's own label.
        if (!level) {
            // The row label is shown with a colon on the page and is put into a sentence here, so
            // the colon is removed.
            const std::wstring deck = pages::WithoutColon(host_.UiString(kRowLabelIds[kind]));
            box.info.description = textfmt::Format(host_.UiString(IDS_A11Y_BOX_DECK_FORMAT), {std::wstring_view(deck)});
        }
        elements.push_back(box);
    }
    // The third heading is not listed as text, since it already serves as the level box's name.
    for (std::size_t i = 0; i < 2; ++i) {  // "... Input", "... Output"
        const int x = i == 0 ? 47 : 396;
        elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, host_.UiString(kHeadingIds[i]),
                                   {x, 258, std::min(x + 248, layout::kClientWidth), 272}));
    }
    // Row 6 has no list, so it is reported as plain text with a value, marked unavailable under
    // the same condition that greys its labels.
    const int fxY = output::RowLabelY(6);
    elements.push_back(WithValue(Element(ROLE_SYSTEM_STATICTEXT, host_.UiString(IDS_LABEL_USB11_12), {324, fxY, 476, fxY + 16},
                                         FxAvailable() ? 0 : STATE_SYSTEM_UNAVAILABLE),
                                 host_.UiString(IDS_VALUE_FX_SEND)));
    const bool connected = host_.RoutingView().connected;
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, host_.UiString(connected ? IDS_LABEL_CONNECTED : IDS_LABEL_NOT_CONNECTED),
                               {262, 173, 344, 187}));
    if (!connected) elements.push_back(pages::NotConnectedAlert(host_.UiString(IDS_A11Y_NOT_CONNECTED)));
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, pages::OneLine(host_.UiString(IDS_OUTPUT_EXPLANATION)), {60, 475, 280, 531}));
    if (state_.warningRow != 0) {
        pages::PageElement warning = Element(ROLE_SYSTEM_ALERT, pages::OneLine(state_.warningLabel.text), {103, 145, 491, 255});
        warning.layer = 1;  // the box over the veiled page
        elements.push_back(warning);
    }
    return elements;
}

// A box's default action opens its list (or closes it when open), as a press on the box does.
void MixerOutputPage::DoDefaultAction(const pages::PageElement& element) {
    // Elements that are not boxes, such as the headings, carry no focus number from 1 to 6 and
    // have no action here.
    if (element.focus < 1 || element.focus > keys::kOutputControls) return;
    const int kind = ListOfFocus(element.focus);
    // Must be read before CloseList, which resets openList; otherwise an open list would be closed
    // and opened again at once.
    const bool wasOpen = state_.openList == kind;
    CloseList();
    state_.warningRow = 0;
    if (!wasOpen) OpenList(kind, true);
}
