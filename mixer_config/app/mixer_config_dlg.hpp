#pragma once
// The one dialog of the mixer setting utility, the frame: it hosts one table of pages, one per
// tab slot, and owns the parts it is made of: the device poll, the window's settings, the tab
// band, the keyboard, the screen reader's objects and the settings menu. The pages are not
// windows: each draws into the frame's back buffer and reaches the frame only through the
// pages::PageHost this dialog implements. Tests reach its state through FrameAccess
// (tests/support/frame_access.hpp).
#include "mixer_config/app/device_poll.hpp"
#include "mixer_config/app/frame_accessibility.hpp"
#include "mixer_config/app/frame_keyboard.hpp"
#include "mixer_config/app/page_library.hpp"
#include "mixer_config/app/settings_actions.hpp"
#include "mixer_config/app/settings_menu.hpp"
#include "mixer_config/app/tab_band.hpp"
#include "mixer_config/app/window_settings.hpp"
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/pages/page.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/services/device/library_queries.hpp"
#include "win32/framework.hpp"
#include "win32/icons.hpp"

#include <array>
#include <memory>
#include <string>

class CMixerConfigDlg : public CDialog, public pages::PageHost, public KeyboardHost, public AccessibilityHost {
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

    // The page of tab slot `slot` (0 .. layout::kSlotCount - 1), initialised.
    pages::Page& PageAt(int slot) {
        InitialisePage(slot);
        return *pages_[static_cast<std::size_t>(slot)];
    }

    // The focused element: 0 the tab strip, n the shown page's control n.
    int FocusIndex() const override { return keyboard_.Focus(); }
    bool PreparedAhead() const { return preparedAhead_; }

    // Settings files as the menu saves and loads them, but with no dialog or box: a windowless
    // command's request runs these. A load applies through the pages.
    settings_actions::Outcome SaveSettingsFile(const std::wstring& path) {
        CompleteStart();
        return settingsMenu_.SaveFile(path);
    }
    settings_actions::Outcome LoadSettingsFile(const std::wstring& path) {
        CompleteStart();
        return settingsMenu_.LoadFile(path);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend struct FrameAccess;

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
    LRESULT OnDpiChanged(WPARAM, LPARAM);
    // Takes `dpiValue` as the window's DPI: what depends on the scale is prepared again.
    void ChangeDpi(int dpiValue);
    void RenderConnectionCaptions();
    static const MessageHandler<CMixerConfigDlg> kMessageMap[];

    // A press on the client area: the tab strip first, then the shown page.
    void OnTabStripPress(int x, int y, bool doubleClick);
    // Leaves the shown page and enters the page of `slot`.
    void ShowSlot(int slot);
    // What a press on a tab runs (a key and a screen reader's default action too).
    void ChooseSlot(int slot);
    pages::Page& ShownPage() { return *pages_[static_cast<std::size_t>(currentSlot_)]; }
    void BroadcastDeviceEvent(pages::DeviceEvent event);
    void CreateFonts();
    // What follows the first paint: MIXER OUTPUT's initialisation (unless it is the start page),
    // in its turn of the idle preparation, then the window's icons; earlier when something
    // needs them: a visit initialises its page, a settings action every page.
    void InitialisePage(int slot);
    bool ContinueStart();
    void CompleteStart();
    void SetIcons();  // once; also when they are asked for earlier
    void OnBlinkTimer();
    void OnTickTimer();
    void PollLaunchRequest();

    // pages::PageHost
    HWND Window() const override { return m_hWnd; }
    void RedrawArea(const RECT& area) override;
    void InvalidateAll() override;
    const Gdiplus::Bitmap* FrameImage(const wchar_t* name) const override { return band_.Image(name); }
    const LabelFonts& Fonts() const override { return fonts_; }
    const LabelSlot& ConnectionCaption(bool connected) const override {
        return connected ? connectedLabel_ : notConnectedLabel_;
    }
    routing::DeviceView RoutingView() const override { return devicePoll_.View(); }
    bool RunningUnderWow64() const override { return runningUnderWow64_; }
    UserRoot OpenUserRoot() const override { return windowSettings_.OpenUserRoot(); }
    pages::MixerLibrary& Library() override { return library_; }
    std::wstring UiString(unsigned id) const override;
    std::wstring NoticeString() const override;
    std::wstring Title() const override;
    bool WesternLanguage() const override;
    const layout::Pulse& Pulse() const override { return devicePoll_.Pulse(); }
    bool CautionOn() const override { return devicePoll_.CautionOn(); }
    bool MessageBoxShown() const override;

    // KeyboardHost
    HWND KeyboardWindow() const override { return m_hWnd; }
    int KeyboardSlot() const override { return currentSlot_; }
    pages::FocusablePage* KeyboardPage() override { return &ShownPage(); }
    bool KeysSwitchPages() const override { return !libraryMissing_; }
    void KeyboardShowSlot(int slot) override { ChooseSlot(slot); }
    void KeyboardRedraw() override { RedrawAll(); }
    void KeyboardFocusMoved() override;
    // AccessibilityHost
    std::wstring AccessibleTitle() const override;
    std::wstring TabListName() const override;
    std::wstring TabName(int slot) const override { return band_.Caption(slot); }
    int ShownSlot() const override { return currentSlot_; }
    bool TabsTakeInput() const override { return !libraryMissing_; }
    pages::PageElements ShownPageElements() const override {
        return pages::InReadingOrder(pages_[static_cast<std::size_t>(currentSlot_)]->Elements());
    }

    int currentSlot_ = 0;
    bool libraryMissing_ = false;
    bool runningUnderWow64_ = false;
    bool firstPaintDone_ = false;
    bool preparedAhead_ = false;  // every page's preparation has run
    bool pagesStarted_ = false;   // OnInitDialog has reached the pages (the fonts exist)
    bool startPending_ = false;   // CompleteStart has work left
    std::array<bool, layout::kSlotCount> initialised_{};
    int startDpi_ = 0;            // tests: the DPI to start at (0: the window's own)
    // Idle preparation steps still allowed (-1: all); the tests stop it part way.
    int idleStepsAllowed_ = -1;

    PageLibrary library_;
    device::LibraryQueries deviceQueries_;
    DevicePoll devicePoll_{deviceQueries_};
    WindowSettings windowSettings_;
    TabBand band_;

    win32::Icon appIcon_, appSmallIcon_;  // the window's big and small icon
    LabelFonts fonts_;
    // Rendered at start, drawn by the routing pages.
    LabelSlot connectedLabel_;
    LabelSlot notConnectedLabel_;
    // Kept between paints by PaintFrame (made again when the client size changes).
    BackBuffer backBuffer_;

    FrameKeyboard keyboard_{*this};
    // Made on the first WM_GETOBJECT.
    std::unique_ptr<FrameAccessibility> accessibility_;

    // The pages, indexed by tab slot (the table is in mixer_config_dlg.cpp).
    std::array<std::unique_ptr<pages::Page>, layout::kSlotCount> pages_;
    SettingsMenu settingsMenu_;
};
