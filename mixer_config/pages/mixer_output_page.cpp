// MIXER OUTPUT page: the sources sent to the computer and the USB output level, their
// pull-down lists, the warning box and the library's change notifications.
#include "mixer_config/app/mixer_config_dlg.hpp"

#include "mixer_config/app/device_library/device_library.hpp"
#include "mixer_config/app/language.hpp"
#include "image_catalog.hpp"
#include "string_ids.h"

using output::kSendPairCount;
using Picture = MixerOutputPage::Picture;

namespace {

constexpr int kNeutralLanguage = 99;
constexpr int kWarningGroup = 0;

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

COLORREF Colour(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The four item-label variants: text and background.
constexpr COLORREF kItemText[4] = {kNearBlack, kHighlightText, kDisabled, kDisabled};
constexpr COLORREF kItemBackground[4] = {kPageBackground, kHighlightBar, kPageBackground, kHighlightBar};

constexpr unsigned kRowLabelIds[output::kListRowCount] = {IDS_LABEL_DECK_1, IDS_LABEL_DECK_2, IDS_LABEL_DECK_3,
                                                          IDS_LABEL_DECK_4, IDS_LABEL_REC};
constexpr unsigned kPairLabelIds[output::kListRowCount] = {IDS_LABEL_USB1_2, IDS_LABEL_USB3_4, IDS_LABEL_USB5_6,
                                                           IDS_LABEL_USB7_8, IDS_LABEL_USB9_10};
constexpr unsigned kHeadingIds[3] = {IDS_HEADING_SOFTWARE_INPUT, IDS_HEADING_MIXER_OUTPUT,
                                     IDS_HEADING_USB_OUTPUT_LEVEL};

// Copies the dc's area into a new bitmap (a saved background).
win32::GdiBitmap CopyArea(HDC dc, int x, int y, int width, int height) {
    win32::MemoryDc mem(::CreateCompatibleDC(dc));
    win32::GdiBitmap bitmap(::CreateCompatibleBitmap(dc, width, height));
    if (!mem || !bitmap) return {};
    win32::SelectGuard select(mem.get(), bitmap.get());
    ::BitBlt(mem.get(), 0, 0, width, height, dc, x, y, SRCCOPY);
    return bitmap;
}

void OutlineBox(HDC dc, int top) {
    win32::GdiPen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    win32::SelectGuard select(dc, pen.get());
    ::MoveToEx(dc, 406, top, nullptr);
    ::LineTo(dc, 573, top);
    ::LineTo(dc, 573, top + 19);
    ::LineTo(dc, 406, top + 19);
    ::LineTo(dc, 406, top);
}

}  // namespace

// ---- start ----

void CMixerConfigDlg::InitMixerOutputPage() {
    MixerOutputPage& page = mixerOutputPage;
    HMODULE module = ::GetModuleHandleW(nullptr);
    HFONT labelFont = fonts.labelFont.get();
    const bool western = IsWesternLanguage();

    // 1. Pictures.
    for (int i = 0; i < MixerOutputPage::PictureCount; ++i)
        page.pictures[static_cast<std::size_t>(i)] = LoadImageResource(module, kOutputPictureNames[i]);
    for (std::size_t i = 0; i < page.routes.size(); ++i)
        page.routes[i] = LoadImageResource(module, routing::kOutputRouteImageNames[i]);
    for (std::size_t i = 0; i < page.highlightFrames.size(); ++i)
        page.highlightFrames[i] = LoadImageResource(module, kHighlightFrameImages[i]);

    // 2. Headings, row and pair labels, row 6, the explanation.
    for (std::size_t i = 0; i < page.headings.size(); ++i)
        RenderWrappedLabel(m_hWnd, page.headings[i], 0, 0, 248, 14, LoadUiString(kHeadingIds[i]).c_str(),
                           kHeadingColour, kPageBackground, labelFont, 0, labelFont, western);
    for (std::size_t r = 0; r < page.rowLabels.size(); ++r) {
        RenderLabel(m_hWnd, page.rowLabels[r], 0, 0, 100, 14, LoadUiString(kRowLabelIds[r]).c_str(), kLabelGrey,
                    kPageBackground, labelFont, nullptr);
        RenderLabel(m_hWnd, page.pairLabels[r], 0, 0, 75, 14, LoadUiString(kPairLabelIds[r]).c_str(), kNearBlack,
                    kPageBackground, labelFont, nullptr);
    }
    page.fxSendValue.slot.SetPlaces({{411, output::RowBoxY(6) + 1, 65, 16}});  // rendered 60 x 15
    RenderFxSendLabels();
    page.explanation.SetPlaces({{60, 475, 220, 56}});  // rendered 208 x 52
    page.warningLabel.slot.SetPlaces({{103, 145, 388, 110, 95}});
    RenderWrappedLabel(m_hWnd, page.explanation, 0, 0, 208, 52, LoadUiString(IDS_OUTPUT_EXPLANATION).c_str(),
                       kLabelGrey, kPageBackground, fonts.textFont.get(), 0, labelFont, western);

    // 3. Item labels. An item without text keeps an empty slot, so that every later item and
    // list keeps its own text; the lists share 64 slots.
    std::array<std::optional<int>, kSendPairCount> counts;
    for (int k = 0; k < kSendPairCount; ++k) {
        int count = 0;
        if (devlib::VLM_GetNumOfInputAudioIndex(productId, k, count) == vlm::kStatusDone) counts[k] = count;
    }
    const output::ItemLabelPlan plan = output::PlanItemLabels(counts);
    page.firstItemLabel = plan.first;
    page.itemSlots = plan.slots;
    for (int k = 0; k < kSendPairCount; ++k) {
        for (int j = 0; j < plan.slots[k]; ++j) {
            std::wstring text;
            if (devlib::VLM_GetUSBInputAudioText(productId, k, j, kNeutralLanguage, text) != vlm::kStatusDone) continue;
            const std::size_t slot = static_cast<std::size_t>(plan.first[k] + j);
            for (std::size_t v = 0; v < 4; ++v)
                RenderLabel(m_hWnd, page.itemLabels[v][slot], 0, 0, 160, 14, text.c_str(), kItemText[v],
                            kItemBackground[v], labelFont, nullptr);
        }
    }

    // 4. Level labels, right-aligned to the highest level's width.
    int levelCount = 0;
    const bool haveLevels = devlib::VLM_GetNumOfBoostLevelIndex(productId, levelCount) == vlm::kStatusDone;
    page.levelSlots = output::LevelSlots(haveLevels ? std::optional<int>(levelCount) : std::nullopt);
    int alignCell[2] = {0, 0};
    for (int level = page.levelSlots - 1; level >= 0; --level) {
        std::wstring text;
        if (devlib::VLM_GetBoostLevelText(productId, level, kNeutralLanguage, text) != vlm::kStatusDone) continue;
        for (std::size_t v = 0; v < 2; ++v)
            RenderLabel(m_hWnd, page.levelLabels[v][static_cast<std::size_t>(level)], 0, 0, 117, 14, text.c_str(),
                        kItemText[v], kItemBackground[v], labelFont, &alignCell[v]);
    }

    // 5. The warning label with the general text.
    std::wstring warning;
    if (devlib::VLM_GetWarningTextForSetUSBAudioInput(productId, kWarningGroup, vlm::kStatusNeedsUsbSelector,
                                                      kNeutralLanguage, warning, 0) == vlm::kStatusDone)
        RenderWarningLabel(warning);

    // 6. The current choices; a failing read leaves the value as it was.
    // The binding hands the library our variable whatever it answers, so read into a copy.
    for (int k = 0; k < kSendPairCount; ++k) {
        int item = page.sendChoice[static_cast<std::size_t>(k)];
        if (devlib::VLM_GetCurrentUSBInputAudioIndex2(productId, k, item, userKeyName) == vlm::kStatusDone)
            page.sendChoice[static_cast<std::size_t>(k)] = item;
    }
    int level = page.outputLevel;
    if (devlib::VLM_GetCurrentBoostLevelIndex2(productId, level, userKeyName) == vlm::kStatusDone) page.outputLevel = level;

    // 7.
    warningRow = 0;
    RenderSendValueLabels();
    CloseList();

    // 8. Notifications: handed to this thread by the relay, never run on the library's.
    page.notifications = std::make_unique<devlib::NotificationRelay>();
    page.notifications->RegisterInputAudioChanged(productId, [this](int pair, int item) { OnInputAudioChanged(pair, item); });
    page.notifications->RegisterBoostLevelChanged(productId, [this](int level) { OnBoostLevelChanged(level); });
}

// ---- labels ----

bool CMixerConfigDlg::FxAvailable() const { return routing::FxAvailable(RoutingView()); }

void CMixerConfigDlg::RenderShownLabel(ShownLabel& label, int x, int y, int width, int height, const std::wstring& text,
                                       COLORREF colour, COLORREF background) {
    if (label.Shows(text, colour)) return;
    RenderLabel(m_hWnd, label.slot, x, y, width, height, text.c_str(), colour, background, fonts.labelFont.get(),
                nullptr);
    label.text = text;
    label.colour = colour;
    label.rendered = true;
}

void CMixerConfigDlg::RenderWarningLabel(const std::wstring& text) {
    ShownLabel& label = mixerOutputPage.warningLabel;
    if (label.Shows(text, kLabelGrey)) return;
    RenderWrappedLabel(m_hWnd, label.slot, 91, 24, 388, 110, text.c_str(), kLabelGrey, kWarningBackground,
                       fonts.textFont.get(), 16, fonts.labelFont.get(), IsWesternLanguage());
    label.text = text;
    label.colour = kLabelGrey;
    label.rendered = true;
}

void CMixerConfigDlg::RenderSendValue(int pair, COLORREF colour) {
    MixerOutputPage& page = mixerOutputPage;
    std::wstring text;
    if (devlib::VLM_GetUSBInputAudioText(productId, pair, page.sendChoice[static_cast<std::size_t>(pair)],
                                         kNeutralLanguage, text) != vlm::kStatusDone)
        return;
    RenderShownLabel(page.valueLabels[static_cast<std::size_t>(pair)], 2, 2, 151, 18, text, colour, kValueBackground);
}

bool CMixerConfigDlg::RenderLevelValue() {
    MixerOutputPage& page = mixerOutputPage;
    std::wstring text;
    if (devlib::VLM_GetBoostLevelText(productId, page.outputLevel, kNeutralLanguage, text) != vlm::kStatusDone)
        return false;
    RenderShownLabel(page.levelValueLabel, 6, 2, 151, 18, text, kNearBlack, kValueBackground);
    return true;
}

void CMixerConfigDlg::RenderSendValueLabels() {
    const bool fx = FxAvailable();
    for (int k = 0; k < kSendPairCount; ++k)
        RenderSendValue(k, Colour(output::ValueColour(k, mixerOutputPage.sendChoice[static_cast<std::size_t>(k)], fx)));
    RenderLevelValue();
}

void CMixerConfigDlg::RenderFxSendLabels() {
    MixerOutputPage& page = mixerOutputPage;
    const bool fx = FxAvailable();
    RenderShownLabel(page.fxSendRowLabel, 0, 0, 100, 14, LoadUiString(IDS_LABEL_FX_SEND_ROW), fx ? kLabelGrey : kDisabled,
                     kPageBackground);
    RenderShownLabel(page.fxPairLabel, 0, 0, 75, 14, LoadUiString(IDS_LABEL_USB11_12), fx ? kNearBlack : kDisabled,
                     kPageBackground);
    RenderShownLabel(page.fxSendValue, 0, 0, 60, 15, LoadUiString(IDS_VALUE_FX_SEND), fx ? kNearBlack : kDisabled,
                     kPageBackground);
}

// ---- painting ----

void CMixerConfigDlg::PaintMixerOutputPage(HDC dc) {
    MixerOutputPage& page = mixerOutputPage;
    const routing::DeviceView view = RoutingView();
    auto picture = [&page](Picture p) { return page.pictures[static_cast<std::size_t>(p)].get(); };

    RenderFxSendLabels();  // 1
    for (int r = 1; r <= 4; ++r)  // 2
        DrawLabel(dc, page.rowLabels[static_cast<std::size_t>(r - 1)], 35, output::RowLabelY(r), 100, 14);
    DrawLabel(dc, page.rowLabels[4], 62, 412, 100, 14);
    DrawLabel(dc, page.fxSendRowLabel.slot, 35, 444, 100, 14);
    for (int r = 1; r <= 5; ++r)  // 3
        DrawLabel(dc, page.pairLabels[static_cast<std::size_t>(r - 1)], 324, output::RowLabelY(r), 75, 14);
    DrawLabel(dc, page.fxPairLabel.slot, 324, output::RowLabelY(6), 75, 14);
    DrawLabel(dc, page.headings[0], 47, 258, 248, 14);  // 4
    DrawLabel(dc, page.headings[1], 396, 258, 248, 14);
    DrawLabel(dc, page.headings[2], 396, 470, 248, 14);
    DrawImage(dc, picture(Picture::ConnectOut), 196, 92);  // 5
    DrawLabel(dc, device.connected ? connectedLabel : notConnectedLabel, 262, 173, 82, 14);
    if (!page.saved.caution)  // 6
        page.saved.caution = CopyArea(dc, frame::kCautionAt.x, frame::kCautionAt.y, frame::kCautionSize, frame::kCautionSize);
    if (!device.connected && cautionOn) DrawImage(dc, FrameImage(L"caution"), frame::kCautionAt.x, frame::kCautionAt.y);
    DrawImage(dc, FrameImage(L"pc"), 57, 92);  // 7
    DrawImage(dc, FrameImage(L"mixer"), 383, 92);
    if (!page.saved.pulse)  // 8
        page.saved.pulse = CopyArea(dc, frame::kPulseAt.x, frame::kPulseAt.y, frame::kPulseWidth, frame::kPulseHeight);
    if (highlightFrame >= 0)  // 9
        DrawImageFaded(dc, page.PulsePicture(highlightFrame), frame::kPulseAt.x, frame::kPulseAt.y, pulse.opacity);
    DrawImage(dc, FrameImage(L"CENTERLINE_OUT"), 296, 85);  // 10

    const routing::OutputRoutes routes = routing::ChooseOutputRoutes(view);
    auto route = [&page](routing::OutputRouteImage image) { return page.routes[routing::Index(image)].get(); };
    DrawImage(dc, route(routes.computerSide), 94, 255);   // 11
    DrawImage(dc, route(routes.softwareSide), 182, 246);  // 12
    RenderSendValueLabels();  // 13
    for (int r = 1; r <= 6; ++r) {  // 14
        const int y = output::RowBoxY(r);
        DrawImage(dc, route(routes.rowArrows[static_cast<std::size_t>(r - 1)]), 380, y);
        if (r <= 5) {
            OutlineBox(dc, y);
            DrawLabel(dc, page.valueLabels[static_cast<std::size_t>(r - 1)].slot, 407, y + 1, 151, 18);
            DrawImage(dc, picture(Picture::PulldownArrow), 558, y);
        } else {
            DrawLabel(dc, page.fxSendValue.slot, 411, y + 1, 65, 16);
        }
    }
    OutlineBox(dc, output::kLevelBoxY);  // 15
    DrawLabel(dc, page.levelValueLabel.slot, 407, output::kLevelBoxY + 1, 151, 18);
    DrawImage(dc, picture(Picture::PulldownArrow), 558, output::kLevelBoxY);
    DrawLabel(dc, page.explanation, 60, 475, 220, 56);  // 16
    if (warningRow >= 1 && warningRow <= 4) PaintWarningBox(dc);  // 17
}

void CMixerConfigDlg::PaintWarningBox(HDC dc) {
    MixerOutputPage& page = mixerOutputPage;
    auto picture = [&page](Picture p) { return page.pictures[static_cast<std::size_t>(p)].get(); };
    DrawImage(dc, picture(Picture::ShadowLU), 88, 136);
    DrawImageStretchedX(dc, picture(Picture::ShadowCU), 116, 138, 362);
    DrawImage(dc, picture(Picture::ShadowRU), 478, 136);
    DrawImageStretchedY(dc, picture(Picture::ShadowLC), 88, 161, 86);
    DrawImageStretchedY(dc, picture(Picture::ShadowRC), 478, 161, 86);
    DrawImage(dc, picture(Picture::ShadowLD), 88, 247);
    DrawImageStretchedX(dc, picture(Picture::ShadowCD), 116, 247, 362);
    DrawImage(dc, picture(Picture::ShadowRD), 478, 247);

    const int selector = device.selectorState[static_cast<std::size_t>(warningRow - 1)];
    const int variant = output::WarningVariant(static_cast<int>(device.portInfo), selector);
    std::wstring text;
    if (devlib::VLM_GetWarningTextForSetUSBAudioInput(productId, kWarningGroup, vlm::kStatusNeedsUsbSelector,
                                                      kNeutralLanguage, text, variant) == vlm::kStatusDone)
        RenderWarningLabel(text);
    DrawLabelFramed(dc, page.warningLabel.slot, 103, 145, 388, 110, 95);
    DrawImage(dc, FrameImage(L"INPUTSELECTOR"), 116, 157);
}

// ---- pointer input and choices ----

void CMixerConfigDlg::OnMixerOutputMouseDown(int x, int y) {
    MixerOutputPage& page = mixerOutputPage;
    const output::PressOutcome press = output::OnPress(warningRow, page.openList, x, y);
    if (press.dismissWarning) {
        warningRow = 0;
        RedrawAll();
        return;
    }
    if (press.close) CloseList();
    if (press.open == output::kNoList) return;

    // The dialog below the list is repainted first: the list's frame blends over what the
    // screen shows there.
    RECT below{0, output::RowBoxY(1), frame::kClientWidth, frame::kClientHeight};
    ::RedrawWindow(m_hWnd, &below, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int current = press.open == output::kLevelList ? page.outputLevel
                                                         : page.sendChoice[static_cast<std::size_t>(press.open)];
    page.openList = press.open;
    pullDownOpen = true;
    const output::Point at = output::ListOrigin(press.open);
    page.pullDown = std::make_unique<CPopMenu>(*this, at.x, at.y, press.open, current);
    if (!page.pullDown->GetSafeHwnd()) CloseList();  // no window: the page stays without a list
}

void CMixerConfigDlg::ApplyListChoice(int list, int item) {
    MixerOutputPage& page = mixerOutputPage;
    if (list == output::kLevelList) {
        if (item == page.outputLevel) return;
        page.outputLevel = item;
        page.levelValueLabel.Discard();
        RenderLevelValue();
        devlib::VLM_SetBoostLevelIndex2(productId, item, userKeyName, 1);
        RedrawAll();
        return;
    }
    if (list < 0 || list >= output::kListRowCount) return;
    SetHighlightFrame(-1);
    const std::size_t k = static_cast<std::size_t>(list);
    if (item == page.sendChoice[k]) {
        RedrawAll();
        return;
    }
    page.sendChoice[k] = item;
    page.valueLabels[k].Discard();
    const bool grey = output::IsGreyChoice(list, item, FxAvailable());
    RenderSendValue(list, grey ? kDisabled : kNearBlack);
    const bool effective = page.valueLabels[k].rendered && !grey;
    const int answer = devlib::VLM_SetUSBInputAudio2(productId, list, item, userKeyName, 1);
    const int selector = list <= 3 ? static_cast<int>(device.selectorState[k]) : -1;
    if (const int row = output::WarningRowAfterSet(list, effective, answer, static_cast<int>(device.portInfo), selector))
        warningRow = row;
    RedrawAll();
}

void CMixerConfigDlg::CloseList() {
    MixerOutputPage& page = mixerOutputPage;
    highlightFrame = -1;
    if (!page.pullDown) return;
    // The list's own handlers may be on the stack: it is destroyed, then deleted, and touches
    // nothing of itself after this.
    std::unique_ptr<CPopMenu> list = std::move(page.pullDown);
    if (HWND window = list->GetSafeHwnd()) ::DestroyWindow(window);
    list.reset();
    page.openList = output::kNoList;
    pullDownOpen = false;
}

void CMixerConfigDlg::SetHighlightFrame(int index) { highlightFrame = index; }

// ---- notifications (on the dialog's thread, through the relay) ----

void CMixerConfigDlg::OnInputAudioChanged(int pair, int item) {
    MixerOutputPage& page = mixerOutputPage;
    if (pair < 0 || pair >= kSendPairCount) return;
    const std::size_t k = static_cast<std::size_t>(pair);
    if (item == page.sendChoice[k]) return;
    page.sendChoice[k] = item;
    page.valueLabels[k].Discard();
    RenderSendValue(pair, kNearBlack);  // the repaint applies the grey rule
    RedrawAll();
}

void CMixerConfigDlg::OnBoostLevelChanged(int level) {
    MixerOutputPage& page = mixerOutputPage;
    if (level == page.outputLevel) return;
    page.outputLevel = level;
    page.levelValueLabel.Discard();
    RenderLevelValue();
    RedrawAll();
}

void CMixerConfigDlg::UnregisterMixerCallbacks() {
    MixerOutputPage& page = mixerOutputPage;
    if (!page.notifications) return;
    page.notifications->UnregisterInputAudioChanged();
    page.notifications->UnregisterBoostLevelChanged();
    page.notifications.reset();
}

// ---- what the pull-down list reads ----

HWND CMixerConfigDlg::PopMenuParent() const { return m_hWnd; }

const Gdiplus::Bitmap* CMixerConfigDlg::PopMenuImage(PopMenuPicture which) const {
    static constexpr Picture kPictures[] = {Picture::ShadowLU, Picture::ShadowRU,    Picture::ShadowLC,
                                            Picture::ShadowRC, Picture::ShadowLD,    Picture::ShadowCD,
                                            Picture::ShadowRD, Picture::CheckNormal, Picture::CheckFocus};
    return mixerOutputPage.pictures[static_cast<std::size_t>(kPictures[static_cast<int>(which)])].get();
}

const LabelSlot* CMixerConfigDlg::PopMenuLabel(int listKind, int item, int variant) const {
    const MixerOutputPage& page = mixerOutputPage;
    if (item < 0) return nullptr;
    if (listKind == output::kLevelList) {
        if (item >= page.levelSlots || variant < 0 || variant > 1) return nullptr;
        return &page.levelLabels[static_cast<std::size_t>(variant)][static_cast<std::size_t>(item)];
    }
    if (listKind < 0 || listKind >= output::kListRowCount || variant < 0 || variant > 3) return nullptr;
    const std::size_t k = static_cast<std::size_t>(listKind);
    if (item >= page.itemSlots[k]) return nullptr;
    return &page.itemLabels[static_cast<std::size_t>(variant)][static_cast<std::size_t>(page.firstItemLabel[k] + item)];
}

bool CMixerConfigDlg::PopMenuFxAvailable() const { return FxAvailable(); }

unsigned CMixerConfigDlg::PopMenuItemCount(int listKind) {
    int count = 0;
    const bool level = listKind == output::kLevelList;
    const int answer = level ? devlib::VLM_GetNumOfBoostLevelIndex(productId, count)
                             : devlib::VLM_GetNumOfInputAudioIndex(productId, listKind, count);
    const std::optional<int> reported = answer == vlm::kStatusDone ? std::optional<int>(count) : std::nullopt;
    const int slots = level ? mixerOutputPage.levelSlots
                            : listKind >= 0 && listKind < output::kListRowCount
                                  ? mixerOutputPage.itemSlots[static_cast<std::size_t>(listKind)]
                                  : 0;
    return output::ShownItemCount(reported, slots);
}

int CMixerConfigDlg::PopMenuHighlightFrame(int listKind, int item) const {
    return output::HighlightFrameOf(listKind, item);
}
