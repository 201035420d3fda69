#pragma once
// The one dialog of the mixer setting utility: the frame (band, tab strip, timers, keys,
// placement, launch request, close order) and one table of pages, one per tab slot. The pages
// are not windows: each draws into the frame's back buffer and reaches the frame only through
// the pages::PageHost this dialog implements.
#include "mixer_config/app/core/frame.hpp"
#include "mixer_config/app/device/device_monitor.hpp"
#include "mixer_config/app/device/library_queries.hpp"
#include "mixer_config/app/frame_accessibility.hpp"
#include "mixer_config/app/frame_keyboard.hpp"
#include "mixer_config/app/page_library.hpp"
#include "mixer_config/app/settings_actions.hpp"
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/page.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "win32/framework.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

class AsioPage;
class MixerOutputPage;

class CMixerConfigDlg : public CDialog, public pages::PageHost, public KeyboardFrame, public FrameView {
public:
    static constexpr UINT kTemplateId = 103;
    static constexpr UINT_PTR TIMER_TICK = 1;
    static constexpr UINT_PTR TIMER_BLINK = 2;

    CMixerConfigDlg();
    ~CMixerConfigDlg() override;

    // Auto mode: per-user settings live below HKEY_USERS\`text`.
    void SetAutoLaunch(const wchar_t* text);

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnInitDialog() override;
    // After the first paint: the pages' preparation, in slices of a few milliseconds.
    bool OnIdle() override;

    // Paints the whole client area as WM_PAINT does, into any DC (tests draw into memory).
    void PaintFrame(HDC dc);
    void RedrawAll() override;

    // The page of tab slot `slot` (0 .. frame::kSlotCount - 1).
    pages::Page& PageAt(int slot) { return *pages_[static_cast<std::size_t>(slot)]; }

    // The focused element: 0 the tab strip, n the shown page's control n.
    int FocusIndex() const override { return keyboard_.Focus(); }
    // Settings files (settings_menu.cpp). Save and load as the menu does them, but with no dialog
    // or box: a windowless command's request runs these. A load applies through the pages.
    settings_actions::Outcome SaveSettingsFile(const std::wstring& path);
    settings_actions::Outcome LoadSettingsFile(const std::wstring& path);
    // The system menu's items and Ctrl+S / Ctrl+O: the file dialog, then the box.
    void OnSaveSettings();
    void OnLoadSettings();
    // System-menu commands of ours (below 0xF000, low four bits free).
    static constexpr UINT kSysCommandSaveSettings = 0x1000;
    static constexpr UINT kSysCommandLoadSettings = 0x1010;
    // File dialogs and message boxes of ours now open, and a command's request being carried
    // out: another request is then answered "busy", and the menu's items do nothing.
    int modalBoxes = 0;

    // State the tests look at.
    int currentSlot = 0;
    // Idle preparation steps still allowed (-1: all); the tests stop it part way.
    int idleStepsAllowed = -1;
    bool PreparedAhead() const { return preparedAhead_; }
    bool libraryMissing = false;
    int productId = 0;
    bool autoMode = false;
    const wchar_t* userKeyName = nullptr;
    bool runningUnderWow64 = false;

    frame::LaunchPoll launchPoll;
    frame::LaunchState launch;  // userChoseTab, launchSeen
    frame::Pulse pulse;
    bool cautionOn = false;

    device::LibraryQueries deviceQueries;
    device::DeviceMonitor device{deviceQueries};
    bool lastConnected = false;
    int lastCertifyLevel = -2;

    // Rendered at start, drawn by the routing pages; the tests look at them too.
    LabelSlot connectedLabel;
    LabelSlot notConnectedLabel;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnLButtonDblClk(WPARAM, LPARAM);
    LRESULT OnNcLButtonDown(WPARAM, LPARAM);
    LRESULT OnActivateApp(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnNcActivate(WPARAM, LPARAM);
    LRESULT OnDeviceChange(WPARAM, LPARAM);
    LRESULT OnGetObject(WPARAM, LPARAM);
    LRESULT OnUpdateUiState(WPARAM, LPARAM);
    LRESULT OnDefaultAction(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnActivate(WPARAM, LPARAM);
    LRESULT OnCopyData(WPARAM, LPARAM);
    static const MessageHandler<CMixerConfigDlg> kMessageMap[];

    // settings_menu.cpp
    // The system menu's items, and the window property by which a command finds this frame.
    void OfferSettingsFiles();
    void WithdrawSettingsFiles();
    bool OnSettingsSysCommand(WPARAM command);  // true: one of ours
    bool AskSettingsFile(bool save, std::wstring& path);
    void ShowSettingsBox(const settings_actions::Outcome& outcome);
    MixerOutputPage& OutputPage();
    AsioPage& AsioPageOf();

    // A press on the client area: the tab strip first, then the shown page.
    void OnTabStripPress(int x, int y, bool doubleClick);
    // Leaves the shown page and enters the page of `slot`.
    void ShowSlot(int slot);
    // What a press on a tab runs (a key and a screen reader's default action too).
    void ChooseSlot(int slot);
    pages::Page& ShownPage() { return PageAt(currentSlot); }
    void BroadcastDeviceEvent(pages::DeviceEvent event);
    void PlaceFromSavedPosition();
    void LoadFrameImages();
    void CreateFonts();
    void PaintTabStrip(HDC dc);
    HBITMAP PreparedBand(HDC target, int width);
    void OnBlinkTimer();
    void OnTickTimer();
    // The device read on a routing page's tick; true when it repainted the whole window.
    bool PollDevice();
    void PollLaunchRequest();
    bool ReadAsioConfigLaunch() const;
    void SaveFrameSettings();
    // Ctrl+C: the diagnostics report to the clipboard (English, for support; diagnostics_report.cpp).
    bool CopyDiagnosticsReport();

    // pages::PageHost
    HWND Window() const override { return m_hWnd; }
    void RedrawArea(const RECT& area) override;
    void InvalidateAll() override;
    const Gdiplus::Bitmap* FrameImage(const wchar_t* name) const override;
    const LabelFonts& Fonts() const override { return fonts; }
    const LabelSlot& ConnectionCaption(bool connected) const override {
        return connected ? connectedLabel : notConnectedLabel;
    }
    routing::DeviceView RoutingView() const override;
    bool RunningUnderWow64() const override { return runningUnderWow64; }
    UserRoot OpenUserRoot() const override;
    pages::MixerLibrary& Library() override { return library_; }
    std::wstring UiString(unsigned id) const override;
    std::wstring NoticeString() const override;
    std::wstring Title() const override;
    bool WesternLanguage() const override;
    const frame::Pulse& Pulse() const override { return pulse; }
    bool CautionOn() const override { return cautionOn; }
    bool MessageBoxShown() const override;

    bool firstPaintDone_ = false;
    bool preparedAhead_ = false;  // every page's preparation has run

    // KeyboardFrame
    HWND KeyboardWindow() const override { return m_hWnd; }
    int KeyboardSlot() const override { return currentSlot; }
    pages::FocusablePage* KeyboardPage() override { return &ShownPage(); }
    bool KeysSwitchPages() const override { return !libraryMissing; }
    void KeyboardShowSlot(int slot) override { ChooseSlot(slot); }
    void KeyboardRedraw() override { RedrawAll(); }
    void KeyboardFocusMoved() override;
    // FrameView
    std::wstring AccessibleTitle() const override;
    std::wstring TabListName() const override;
    std::wstring TabName(int slot) const override { return tabLabels[static_cast<std::size_t>(slot)]; }
    int ShownSlot() const override { return currentSlot; }
    bool TabsTakeInput() const override { return !libraryMissing; }
    pages::PageElements ShownPageElements() const override {
        return pages::InReadingOrder(pages_[static_cast<std::size_t>(currentSlot)]->Elements());
    }

    FrameKeyboard keyboard_{*this};
    // Made on the first WM_GETOBJECT.
    std::unique_ptr<FrameAccessibility> accessibility_;

    PageLibrary library_;
    // The pages, indexed by tab slot (the table is in mixer_config_dlg.cpp).
    std::array<std::unique_ptr<pages::Page>, frame::kSlotCount> pages_;

    HICON appIcon = nullptr;  // a shared resource icon: not destroyed
    wchar_t tabLabels[frame::kSlotCount][16] = {};
    LabelFonts fonts;
    struct NamedImage {
        const wchar_t* name;
        std::unique_ptr<Gdiplus::Bitmap> image;
    };
    std::vector<NamedImage> frameImages;
    // Kept between paints by PaintFrame: the back buffer, and the band (black, logo, tab strip)
    // as drawn with each slot shown.
    BackBuffer backBuffer;
    struct PreparedBandImage {
        win32::GdiBitmap bitmap;
        int width = 0;
        int targetKind = 0;  // object type and colour depth of the target it was made for
    };
    std::array<PreparedBandImage, frame::kSlotCount> bands;
};
