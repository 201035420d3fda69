#pragma once
// The MIXER OUTPUT page's state; its operations are members of CMixerConfigDlg (mixer_output_page.cpp).
#include "mixer_config/app/device_library/device_library.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/drawing/pop_menu.hpp"
#include "mixer_config/pages/core/output_choices.hpp"
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/saved_backgrounds.hpp"

#include <array>
#include <memory>
#include <string>

// A label that remembers what it shows, so that it is rendered again only when that changes.
struct ShownLabel {
    LabelSlot slot;
    std::wstring text;
    COLORREF colour = 0;
    bool rendered = false;

    void Discard() {
        slot.Clear();
        text.clear();
        rendered = false;
    }
    bool Shows(const std::wstring& t, COLORREF c) const { return rendered && text == t && colour == c; }
};

struct MixerOutputPage {
    SavedBackgrounds saved;

    // Pictures of this page, in the order of kOutputPictureNames (mixer_output_page.cpp).
    enum Picture {
        ConnectOut, PulldownArrow,
        ShadowLU, ShadowCU, ShadowRU, ShadowLC, ShadowRC, ShadowLD, ShadowCD, ShadowRD,
        CheckNormal, CheckFocus,
        PictureCount
    };
    std::array<std::unique_ptr<Gdiplus::Bitmap>, PictureCount> pictures;
    std::array<std::unique_ptr<Gdiplus::Bitmap>, routing::kOutputRouteImageCount> routes;
    std::array<std::unique_ptr<Gdiplus::Bitmap>, 12> highlightFrames;

    // Choices as the library reports them; -1 before it ever has (no value shown).
    std::array<int, output::kSendPairCount> sendChoice{-1, -1, -1, -1, -1, -1};
    int outputLevel = -1;
    // Item label slots: list k's items start at firstItemLabel[k]; itemSlots[k] of them.
    std::array<int, output::kSendPairCount> firstItemLabel{};
    std::array<int, output::kSendPairCount> itemSlots{};
    int levelSlots = 0;

    int openList = output::kNoList;
    std::unique_ptr<CPopMenu> pullDown;
    // The library's notifications, brought to the dialog's thread.
    std::unique_ptr<devlib::NotificationRelay> notifications;

    // Labels.
    std::array<LabelSlot, 3> headings;  // 44, 45, 46
    std::array<LabelSlot, output::kListRowCount> rowLabels;
    std::array<LabelSlot, output::kListRowCount> pairLabels;
    ShownLabel fxSendRowLabel, fxPairLabel, fxSendValue;  // row 6
    LabelSlot explanation;
    // [variant][slot]: 0 normal, 1 highlighted, 2 unavailable, 3 unavailable highlighted.
    std::array<std::array<LabelSlot, output::kItemLabelCapacity>, 4> itemLabels;
    std::array<std::array<LabelSlot, output::kLevelLabelCapacity>, 2> levelLabels;
    std::array<ShownLabel, output::kSendPairCount> valueLabels;
    ShownLabel levelValueLabel;
    ShownLabel warningLabel;

    // The outline that pulses over the mixer picture: highlight frame `highlightFrame`, or none.
    const Gdiplus::Bitmap* PulsePicture(int highlightFrame) const {
        return highlightFrame >= 0 && highlightFrame < 12 ? highlightFrames[static_cast<std::size_t>(highlightFrame)].get()
                                                          : nullptr;
    }
};
