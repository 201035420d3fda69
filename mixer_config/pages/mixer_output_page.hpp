#pragma once
// The MIXER OUTPUT page: the sources sent to the computer and the USB output level, their
// pull-down lists (the page is their PopMenuOwner), the warning box and the library's change
// notifications.
#include "mixer_config/device_library/device_library.hpp"
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/drawing/pop_menu.hpp"
#include "mixer_config/pages/core/output_choices.hpp"
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/page.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/pages/preparation.hpp"
#include "mixer_config/pages/saved_backgrounds.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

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
    // Shown as rendered: the same text and colour, at the scale it is drawn at.
    bool Shows(const std::wstring& t, COLORREF c, int dpi) const {
        return rendered && text == t && colour == c && slot.dpi() == dpi;
    }
};

class MixerOutputPage final : public pages::Page, public PopMenuOwner {
public:
    // Pictures of this page, in the order of kOutputPictureNames (mixer_output_page.cpp).
    enum Picture {
        ConnectOut, PulldownArrow,
        ShadowLU, ShadowCU, ShadowRU, ShadowLC, ShadowRC, ShadowLD, ShadowCD, ShadowRD,
        CheckNormal, CheckFocus,
        PictureCount
    };

    explicit MixerOutputPage(pages::PageHost& host) : host_(host) {}
    ~MixerOutputPage() override;

    void Initialise() override;
    bool PrepareStep() override;
    void Rescale() override;
    void Enter() override;
    void Leave() override;
    void Paint(HDC dc) override;
    void PaintOverlay(HDC dc) override;  // the warning box
    void OnPointerPress(int x, int y) override;
    bool FollowsDevice() const override { return true; }
    void OnTick() override;   // the pulse, then the open list's pointer check
    void OnBlink() override;  // the caution mark
    void OnDeviceEvent(pages::DeviceEvent event) override;
    void OnDeactivate() override { CloseList(); }
    // Keyboard: the five send boxes, then the level box.
    int FocusCount() const override { return keys::kOutputControls; }
    int FocusAt(int x, int y) const override;
    RECT FocusRect(int focus) const override;
    bool OnKeyDown(const keys::Stroke& stroke, int focus, bool repeat) override;
    bool OnChar(wchar_t typed, int focus) override;
    void OnFocusLeave(int) override { CloseList(); }
    pages::PageElements Elements() const override;
    void DoDefaultAction(const pages::PageElement& element) override;
    bool HoldsActivation() const override { return state_.pullDownOpen; }
    bool ShowsMessageBox() const override { return state_.warningRow != 0; }
    void Close() override;

    // A press on the page: dismisses the warning, closes the open list or opens one.
    void OnMixerOutputMouseDown(int x, int y);
    // Opens list kind `listKind` below its box; from the keyboard the current item is highlighted.
    void OpenList(int listKind, bool byKey);
    // What the pull-down list calls.
    void ApplyListChoice(int list, int item) override;
    // A choice loaded from a settings file (list 0..4 a send row, 5 the level): the path of a
    // pick (the page's value, then the library's set call) without the warning box and without
    // a repaint; the library's answer.
    int ApplyChoiceFromFile(int list, int item);
    void CloseList() override;
    void SetHighlightFrame(int index) override;
    // The work of the library's two notifications, on the dialog's thread.
    void OnInputAudioChanged(int pair, int item);
    void OnBoostLevelChanged(int level);
    void UnregisterMixerCallbacks();

    void RenderSendValueLabels();
    void RenderFxSendLabels();

private:
    friend struct ::PageAccess;
    struct State {
        std::array<std::unique_ptr<Gdiplus::Bitmap>, PictureCount> pictures;
        std::array<std::unique_ptr<Gdiplus::Bitmap>, routing::kOutputRouteImageCount> routes;
        std::array<std::unique_ptr<Gdiplus::Bitmap>, 12> highlightFrames;

        // Choices as the library reports them; -1 before it ever has (no value shown).
        std::array<int, output::kSendPairCount> sendChoice{-1, -1, -1, -1, -1, -1};
        int outputLevel = -1;
        // The texts of the item labels, for the screen reader: item j of list k, level i.
        std::array<std::vector<std::wstring>, output::kSendPairCount> itemTexts;
        std::vector<std::wstring> levelTexts;
        // Item label slots: list k's items start at firstItemLabel[k]; itemSlots[k] of them.
        std::array<int, output::kSendPairCount> firstItemLabel{};
        std::array<int, output::kSendPairCount> itemSlots{};
        int levelSlots = 0;

        int openList = output::kNoList;
        bool pullDownOpen = false;  // the list below is open
        int highlightFrame = 12;    // the outline shown over the mixer picture, -1 none
        int warningRow = 0;         // the row whose warning box is shown, 0 none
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
        int levelAlignCell[2] = {0, 0};  // the level lists' right edge, measured by the highest level
        std::array<ShownLabel, output::kSendPairCount> valueLabels;
        ShownLabel levelValueLabel;
        ShownLabel warningLabel;

        SavedBackgrounds saved;
        BackBuffer pulseBuffer;  // the pulse's 160 x 164 composition

        // The outline that pulses over the mixer picture: highlight frame `highlightFrame`, or none.
        const Gdiplus::Bitmap* PulsePicture() const {
            return highlightFrame >= 0 && highlightFrame < 12 ? highlightFrames[static_cast<std::size_t>(highlightFrame)].get()
                                                              : nullptr;
        }
    };

    void RenderSendValue(int pair, COLORREF colour);
    // Stores the choice, renders its value label and sends it; `effective` as the warning rule
    // needs it (sends only).
    int SetChoice(int list, int item, bool* effective = nullptr);
    bool RenderLevelValue();
    void RenderWarningLabel(const std::wstring& text);
    void RenderShownLabel(ShownLabel& label, int x, int y, int width, int height, const std::wstring& text,
                          COLORREF colour, COLORREF background);
    void PaintWarningBox(HDC dc);
    bool FxAvailable() const;

    HWND PopMenuParent() const override;
    const Gdiplus::Bitmap* PopMenuImage(PopMenuPicture picture) const override;
    const LabelSlot* PopMenuLabel(int listKind, int item, int variant) const override;
    bool PopMenuFxAvailable() const override;
    unsigned PopMenuItemCount(int listKind) override;
    int PopMenuHighlightFrame(int listKind, int item) const override;
    std::wstring PopMenuText(int listKind, int item) const override;
    int CurrentItem(int listKind) const;
    // The texts of list `listKind`'s items as it shows them (its labels prepared first).
    std::vector<std::wstring> ItemTexts(int listKind);

    // What the page's paint shows, and each list's item labels (0..4 the send lists, 5 the
    // level list), prepared ahead; a list's own are made at once when it opens first.
    void AddItemLabelSteps(int list);
    pages::Preparation preparation_;
    std::array<pages::Preparation, output::kSendPairCount> listPreparations_;
    pages::Preparation laterPreparation_;

    pages::PageHost& host_;
    State state_;
};
