#pragma once
// The one dialog of the mixer setting utility. The pages are not windows: each page is a group
// of fields and operations of this object, drawn into the frame's back buffer.
#include "mixer_config/app/core/frame.hpp"
#include "mixer_config/app/device/device_monitor.hpp"
#include "mixer_config/app/device/library_queries.hpp"
#include "mixer_config/asio/asio_page.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/about_page.hpp"
#include "mixer_config/pages/mixer_input_page.hpp"
#include "mixer_config/pages/mixer_output_page.hpp"
#include "mixer_config/pages/shadow_pieces.hpp"
#include "win32/framework.hpp"

#include <array>
#include <memory>
#include <vector>

class CMixerConfigDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 103;
    static constexpr UINT_PTR TIMER_TICK = 1;
    static constexpr UINT_PTR TIMER_BLINK = 2;

    CMixerConfigDlg() noexcept;
    ~CMixerConfigDlg() override;

    // Auto mode: per-user settings live below HKEY_USERS\`text`.
    void SetAutoLaunch(const wchar_t* text);

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnInitDialog() override;

    // Paints the whole client area as WM_PAINT does, into any DC (tests draw into memory).
    void PaintFrame(HDC dc);
    void RedrawAll();
    void CloseList();

    // HKEY_USERS\userKeyName in auto mode (opened when needed); null otherwise, for HKEY_CURRENT_USER.
    win32::RegKey OpenUserRoot() const;

    // State the tests look at.
    int currentSlot = 0;
    bool libraryMissing = false;
    int productId = 0;
    bool autoMode = false;
    const wchar_t* userKeyName = nullptr;
    bool runningUnderWow64 = false;

    frame::LaunchPoll launchPoll;
    frame::LaunchState launch;  // userChoseTab, launchSeen
    frame::Pulse pulse;
    bool cautionOn = false;
    int highlightFrame = 12;
    int warningRow = 0;
    bool pullDownOpen = false;
    HWND pullDown = nullptr;

    device::LibraryQueries deviceQueries;
    device::DeviceMonitor device{deviceQueries};
    bool lastConnected = false;
    int lastCertifyLevel = -2;

    // Each page's state lives in its own room (its header beside its .cpp).
    MixerInputPage mixerInputPage;
    MixerOutputPage mixerOutputPage;
    AsioPage asioPage;
    AboutPage aboutPage;
    ShadowPieces shadowPieces;  // loaded by the first page that draws a shadow frame

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnNcLButtonDown(WPARAM, LPARAM);
    LRESULT OnActivateApp(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnNcActivate(WPARAM, LPARAM);
    LRESULT OnDeviceChange(WPARAM, LPARAM);
    static const MessageHandler<CMixerConfigDlg> kMessageMap[];

    void OnTabStripPress(UINT flags, int x, int y);
    void PlaceFromSavedPosition();
    void LoadFrameImages();
    void CreateFonts();
    void PaintTabStrip(HDC dc);
    void PaintShownPage(HDC dc);
    void OnBlinkTimer();
    void OnTickTimer();
    void PollLaunchRequest();
    bool ReadAsioConfigLaunch() const;
    void TickMixerPage(frame::PageKind kind);
    void SaveFrameSettings();
    int UsbPositionOfThisComputer() const;
    frame::PageKind ShownKind() const { return frame::pageKinds[static_cast<std::size_t>(currentSlot)]; }
    const Gdiplus::Bitmap* FrameImage(const wchar_t* name) const;

    // Page operations; each page fills its own.
    void InitMixerInputPage();
    void PaintMixerInputPage(HDC dc);
    void RenderSelectorLabels();
    void InitMixerOutputPage();
    void PaintMixerOutputPage(HDC dc);
    void OnMixerOutputMouseDown(int x, int y);
    void UnregisterMixerCallbacks();
    void InitAsioPage();
    void EnterAsioPage();
    void PollAsioDriver32();
    void PollAsioDriver64();
    void PaintAsioPage(HDC dc);
    void OnAsioMouseDown(int x, int y);
    void OnAsioMouseMove(int x, int y);
    void OnAsioMouseUp();
    void SetAsioBuffer32(int blocks, bool write);
    void SetAsioBuffer64(int blocks, bool write);
    void SetAsioBuffer(asio_rules::Driver driver, int blocks, bool write);
    asio_rules::InUse ProbeAsioInUse() const;
    void PollAsioDriver(asio_rules::Driver driver);
    void NotifyAsioDriver();
    void RepaintAsioArea(int left, int top, int right, int bottom);
    void InitAboutPage();
    void RefreshAboutPage();
    void PaintAboutPage(HDC dc);
    const Gdiplus::Bitmap* PulsePicture(frame::PageKind kind) const;
    SavedBackgrounds* RoutingPageBackgrounds(frame::PageKind kind);
    routing::DeviceView RoutingView() const;

    HICON appIcon = nullptr;  // a shared resource icon: not destroyed
    wchar_t tabLabels[frame::kSlotCount][16] = {};
    LabelFonts fonts;
    struct NamedImage {
        const wchar_t* name;
        std::unique_ptr<Gdiplus::Bitmap> image;
    };
    std::vector<NamedImage> frameImages;
    LabelSlot connectedLabel;
    LabelSlot notConnectedLabel;
};
