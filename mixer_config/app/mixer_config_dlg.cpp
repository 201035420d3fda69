#include "mixer_config/app/mixer_config_dlg.hpp"

#include "mixer_config/app/diagnostics_report.hpp"
#include "mixer_config/device_library/device_library.hpp"
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/services/environment.hpp"
#include "mixer_config/services/language.hpp"
#include "mixer_config/asio/asio_page.hpp"
#include "mixer_config/pages/about_page.hpp"
#include "mixer_config/pages/mixer_input_page.hpp"
#include "mixer_config/pages/mixer_output_page.hpp"
#include "string_ids.h"
#include "win32/icons.hpp"

#include <windowsx.h>

namespace {

// The pages, one per tab slot in the order of layout::pageKinds: a page more is one line here.
std::array<std::unique_ptr<pages::Page>, layout::kSlotCount> MakePages(pages::PageHost& host) {
    return {std::make_unique<MixerInputPage>(host), std::make_unique<MixerOutputPage>(host),
            std::make_unique<AsioPage>(host), std::make_unique<AboutPage>(host)};
}

constexpr int kIconId = 128;
constexpr COLORREF kConnectedColour = RGB(0, 0, 255);
constexpr COLORREF kNotConnectedColour = RGB(255, 0, 0);
constexpr COLORREF kCaptionBackground = RGB(0xD0, 0xD0, 0xD0);

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

// A pointer position in client pixels, in the 96-DPI units the pages and the strip are laid out in.
POINT UnitsOf(HWND window, LPARAM lParam) {
    const dpi::Scale scale = dpi::WindowScale(window);
    return {scale.ToUnits(GET_X_LPARAM(lParam)), scale.ToUnits(GET_Y_LPARAM(lParam))};
}

RECT PixelsOf(HWND window, const RECT& units) {
    const dpi::Scale scale = dpi::WindowScale(window);
    return {scale.Edge(units.left), scale.Edge(units.top), scale.Edge(units.right), scale.Edge(units.bottom)};
}

MixerOutputPage& OutputPageOf(std::array<std::unique_ptr<pages::Page>, layout::kSlotCount>& table) {
    return dynamic_cast<MixerOutputPage&>(*table[static_cast<std::size_t>(layout::PageKind::MixerOutput)]);
}
AsioPage& AsioPageOf(std::array<std::unique_ptr<pages::Page>, layout::kSlotCount>& table) {
    return dynamic_cast<AsioPage&>(*table[layout::kAsioSlot]);
}

}  // namespace

// ---- what the pages ask of the frame ----

void CMixerConfigDlg::RedrawArea(const RECT& area) {
    const RECT pixels = PixelsOf(m_hWnd, area);
    ::RedrawWindow(m_hWnd, &pixels, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
void CMixerConfigDlg::InvalidateAll() { ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE); }

std::wstring CMixerConfigDlg::UiString(unsigned id) const { return LoadUiString(id); }

std::wstring CMixerConfigDlg::NoticeString() const {
    wchar_t notice[256] = {};
    LoadNoticeString(notice, 256);
    return notice;
}

std::wstring CMixerConfigDlg::Title() const { return WindowTitle(); }
bool CMixerConfigDlg::WesternLanguage() const { return IsWesternLanguage(); }

bool CMixerConfigDlg::MessageBoxShown() const {
    for (const auto& page : pages_)
        if (page->ShowsMessageBox()) return true;
    return false;
}

void CMixerConfigDlg::BroadcastDeviceEvent(pages::DeviceEvent event) {
    for (const auto& page : pages_) page->OnDeviceEvent(event);
}

const MessageHandler<CMixerConfigDlg> CMixerConfigDlg::kMessageMap[] = {
    {WM_PAINT, &CMixerConfigDlg::OnPaint},
    {WM_QUERYDRAGICON, &CMixerConfigDlg::OnQueryDragIcon},
    {WM_ERASEBKGND, &CMixerConfigDlg::OnEraseBkgnd},
    {WM_TIMER, &CMixerConfigDlg::OnTimer},
    {WM_LBUTTONUP, &CMixerConfigDlg::OnLButtonUp},
    {WM_LBUTTONDOWN, &CMixerConfigDlg::OnLButtonDown},
    {WM_NCLBUTTONDOWN, &CMixerConfigDlg::OnNcLButtonDown},
    {WM_ACTIVATEAPP, &CMixerConfigDlg::OnActivateApp},
    {WM_MOUSEMOVE, &CMixerConfigDlg::OnMouseMove},
    {WM_LBUTTONDBLCLK, &CMixerConfigDlg::OnLButtonDblClk},
    {WM_NCACTIVATE, &CMixerConfigDlg::OnNcActivate},
    {WM_DEVICECHANGE, &CMixerConfigDlg::OnDeviceChange},
    {WM_GETOBJECT, &CMixerConfigDlg::OnGetObject},
    {WM_UPDATEUISTATE, &CMixerConfigDlg::OnUpdateUiState},
    {FrameAccessibility::kDefaultActionMessage, &CMixerConfigDlg::OnDefaultAction},
    {WM_SETFOCUS, &CMixerConfigDlg::OnSetFocus},
    {WM_ACTIVATE, &CMixerConfigDlg::OnActivate},
    {WM_COPYDATA, &CMixerConfigDlg::OnCopyData},
    {WM_DPICHANGED, &CMixerConfigDlg::OnDpiChanged},
};

CMixerConfigDlg::CMixerConfigDlg()
    : CDialog(kTemplateId),
      pages_(MakePages(*this)),
      settingsMenu_(*this, OutputPageOf(pages_), AsioPageOf(pages_), [this] { ShownPage().OnDeactivate(); }) {}
CMixerConfigDlg::~CMixerConfigDlg() = default;

void CMixerConfigDlg::SetAutoLaunch(const wchar_t* text) {
    windowSettings_.SetAutoKey(text);
    library_.userKey = text;
}

LRESULT CMixerConfigDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && settingsMenu_.OnSysCommand(wParam)) return 0;
    LRESULT result = 0;
    if (DispatchMessageMap(*this, kMessageMap, message, wParam, lParam, result)) return result;
    return CDialog::WindowProc(message, wParam, lParam);
}


// ---- start ----

BOOL CMixerConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The window keeps the DPI it was created at: everything is laid out, rendered and
    // prepared at it.
    dpi::KeepWindowDpi(m_hWnd, startDpi_ > 0 ? startDpi_ : dpi::SystemDpiFor(m_hWnd));
    libraryMissing_ = devlib::LoadDeviceLibrary() != 0;
    library_.loaded = !libraryMissing_;

    // Each at the size the shell shows it, from the icon file's picture of that size.
    appIcon_ = win32::LoadIconAtSize(Instance(), kIconId, ::GetSystemMetrics(SM_CXICON));
    appSmallIcon_ = win32::LoadIconAtSize(Instance(), kIconId, ::GetSystemMetrics(SM_CXSMICON));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon_.get()));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appSmallIcon_.get()));

    int productId = 0;
    devlib::VLM_GetProductId(kModelName, productId);
    library_.productId = productId;

    windowSettings_.Place(m_hWnd);

    band_.LoadImages(Instance());
    CreateFonts();
    ::SetWindowTextW(m_hWnd, WindowTitle().c_str());
    band_.LoadCaptions();

    RenderConnectionCaptions();

    devicePoll_.Start(productId);
    runningUnderWow64_ = IsRunningUnderWow64();

    for (const auto& page : pages_) page->Initialise();

    currentSlot_ = frame::StartSlot(windowSettings_.AutoMode(), windowSettings_.SavedTab(), libraryMissing_);

    device::DeviceMonitor& device = devicePoll_.Monitor();
    if (device.connected) {
        device.QuerySelectorState();
        BroadcastDeviceEvent(pages::DeviceEvent::Selectors);
        RedrawAll();
    }

    windowSettings_.StartPolling();
    devicePoll_.ResetPulse();
    ::SetTimer(m_hWnd, TIMER_TICK, 100, nullptr);
    ::SetTimer(m_hWnd, TIMER_BLINK, 1000, nullptr);
    device.RegisterDeviceArrival(m_hWnd);
    settingsMenu_.Offer();
    BringToForeground(m_hWnd);
    return TRUE;
}

void CMixerConfigDlg::RenderConnectionCaptions() {
    RenderLabel(m_hWnd, connectedLabel_, 0, 0, 82, 14, LoadUiString(IDS_LABEL_CONNECTED).c_str(), kConnectedColour,
                kCaptionBackground, fonts_.labelFont.get(), nullptr);
    RenderLabel(m_hWnd, notConnectedLabel_, 0, 0, 82, 14, LoadUiString(IDS_LABEL_NOT_CONNECTED).c_str(),
                kNotConnectedColour, kCaptionBackground, fonts_.labelFont.get(), nullptr);
}

// ---- the window's scale ----

// The window moved to a monitor of another scale, or the scale changed: the DPI from the
// message, the size the system suggests.
LRESULT CMixerConfigDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    ChangeDpi(LOWORD(wParam));
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
        ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawAll();
    return 0;
}

void CMixerConfigDlg::ChangeDpi(int dpiValue) {
    if (dpiValue <= 0 || dpiValue == dpi::WindowDpi(m_hWnd)) return;
    ShownPage().OnDeactivate();  // an open list closes cleanly
    dpi::KeepWindowDpi(m_hWnd, dpiValue);
    RenderConnectionCaptions();
    for (const auto& page : pages_) page->Rescale();
    preparedAhead_ = false;  // the idle time prepares the rest again
    ResumeIdleWork();
    // The screen reader keeps its objects; their places moved.
    ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

void CMixerConfigDlg::CreateFonts() {
    std::wstring face;
    {
        win32::WindowDc dc(m_hWnd);
        face = ChooseLanguageFace(dc.get(), LoadUiString(IDS_FONT_FACE).c_str());
    }
    fonts_ = CreateLabelFonts(face.c_str(), UsesBoldFace());
}

// ---- painting ----

LRESULT CMixerConfigDlg::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (::IsIconic(m_hWnd)) {
        ::SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        ::DrawIcon(dc, x, y, appIcon_.get());
    } else {
        PaintFrame(dc);
        firstPaintDone_ = true;
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

// What the pages prepare ahead, a few milliseconds at a time while no message waits, once the
// first paint is on the screen; the shown page prepares what it still lacks when it paints.
bool CMixerConfigDlg::OnIdle() {
    if (!firstPaintDone_ || preparedAhead_) return false;
    constexpr ULONGLONG kSliceMs = 4;
    // ASIO and About first (their longest steps early), MIXER INPUT, then MIXER OUTPUT with its
    // lists (the most steps) last.
    constexpr int kOrder[layout::kSlotCount] = {2, 3, 0, 1};
    const ULONGLONG start = ::GetTickCount64();
    for (int slot : kOrder) {
        while (idleStepsAllowed_ != 0 && PageAt(slot).PrepareStep()) {
            if (idleStepsAllowed_ > 0) --idleStepsAllowed_;
            if (::GetTickCount64() - start >= kSliceMs) return true;
        }
    }
    if (idleStepsAllowed_ == 0) return false;
    preparedAhead_ = true;
    ReleaseLabelScratch();  // nothing is rendered in bulk any more
    ReleasePictureSources();  // what the pages draw is prepared
    EndIdleWork();          // the loop only waits for messages from now on
    return false;
}

// The back buffer is kept from paint to paint (made again when the client size changes), and
// the band, which only changes with the slot shown, is drawn once per slot and copied.
void CMixerConfigDlg::PaintFrame(HDC target) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC mem = backBuffer_.Prepare(width, height);
    if (!mem) return;
    // Each paint starts from the context's defaults, whatever a painter selected last time.
    const int saved = ::SaveDC(mem);
    const dpi::Scale scale = dpi::WindowScale(m_hWnd);
    const dpi::TargetScale scaled(mem, scale);

    band_.Paint(mem, target, width, currentSlot_);
    FillSolid(mem, 0, scale.Edge(layout::kBodyTop), width, height, RGB(0xE8, 0xE8, 0xE8));
    ShownPage().Paint(mem);  // it prepares first what it still lacks
    keyboard_.KeepValid();
    keyboard_.DrawMark(mem);
    ShownPage().PaintOverlay(mem);  // over the mark: it is veiled with the page
    ::RestoreDC(mem, saved);
    ::BitBlt(target, 0, 0, width, height, mem, 0, 0, SRCCOPY);
    if (accessibility_) accessibility_->Refresh();
}

void CMixerConfigDlg::RedrawAll() {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CMixerConfigDlg::OnEraseBkgnd(WPARAM, LPARAM) { return 0; }
LRESULT CMixerConfigDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(appIcon_.get()); }

// ---- input ----

LRESULT CMixerConfigDlg::OnLButtonDown(WPARAM, LPARAM lParam) {
    const POINT p = UnitsOf(m_hWnd, lParam);
    OnTabStripPress(p.x, p.y, false);
    return Default();
}

LRESULT CMixerConfigDlg::OnLButtonDblClk(WPARAM, LPARAM lParam) {
    const POINT p = UnitsOf(m_hWnd, lParam);
    OnTabStripPress(p.x, p.y, true);
    return Default();
}

void CMixerConfigDlg::OnTabStripPress(int x, int y, bool doubleClick) {
    if (libraryMissing_) return;
    // The focus moves first (what it leaves closes, a list), then the press acts.
    if (const std::optional<int> hit = frame::HitTab(x, y, currentSlot_))
        ChooseSlot(*hit);
    else
        keyboard_.OnPress(x, y, layout::InTabStrip(x, y));
    if (doubleClick)
        ShownPage().OnDoubleClick(x, y);
    else
        ShownPage().OnPointerPress(x, y);
}

void CMixerConfigDlg::ChooseSlot(int slot) {
    windowSettings_.UserChoseTab();
    ShowSlot(slot);
    RedrawAll();
}

void CMixerConfigDlg::ShowSlot(int slot) {
    ShownPage().Leave();
    currentSlot_ = slot;
    // What a screen reader holds of the page left answers disconnected from now on.
    if (accessibility_) accessibility_->Disconnect();
    ShownPage().Enter();
    if (accessibility_) accessibility_->PageShown();
    keyboard_.PageShown();
}

// ---- keyboard and screen reader ----

void CMixerConfigDlg::KeyboardFocusMoved() {
    if (accessibility_) accessibility_->FocusMoved();
}

std::wstring CMixerConfigDlg::TabListName() const { return LoadUiString(IDS_A11Y_TAB_LIST); }

// The window has the keyboard focus again (a list closed, the window activated again): the
// screen reader hears where it is, after the system's event for the window itself.
LRESULT CMixerConfigDlg::OnSetFocus(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (accessibility_) {
        accessibility_->Refresh();  // what changed as the focus came back (a list's box closed)
        accessibility_->FocusMoved();
    }
    return result;
}

// A dialog without controls may get activated without the focus: it takes it itself, so that
// the keys and the screen reader's focus come back with the window.
LRESULT CMixerConfigDlg::OnActivate(WPARAM wParam, LPARAM) {
    const LRESULT result = Default();
    if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && ::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
    return result;
}

std::wstring CMixerConfigDlg::AccessibleTitle() const {
    wchar_t title[256] = {};
    ::GetWindowTextW(m_hWnd, title, 256);
    return title;
}

LRESULT CMixerConfigDlg::OnGetObject(WPARAM wParam, LPARAM lParam) {
    if (!accessibility_) accessibility_ = std::make_unique<FrameAccessibility>(m_hWnd, *this);
    bool handled = false;
    const LRESULT result = accessibility_->OnGetObject(wParam, lParam, handled);
    return handled ? result : Default();
}

LRESULT CMixerConfigDlg::OnUpdateUiState(WPARAM wParam, LPARAM) {
    if (keyboard_.OnUpdateUiState(wParam)) RedrawAll();
    return Default();
}

LRESULT CMixerConfigDlg::OnDefaultAction(WPARAM child, LPARAM) {
    const long id = static_cast<long>(child);
    const long tab = id - FrameAccessibility::kTabActionBase;
    if (tab >= 0 && tab < layout::kSlotCount) {
        if (!libraryMissing_ && tab != currentSlot_) ChooseSlot(static_cast<int>(tab));
        return 0;
    }
    const pages::PageElements elements = ShownPageElements();
    const long index = id - FrameAccessibility::kFirstElementChild;
    if (index >= 0 && index < static_cast<long>(elements.size())) ShownPage().DoDefaultAction(elements[static_cast<std::size_t>(index)]);
    return 0;
}

LRESULT CMixerConfigDlg::OnMouseMove(WPARAM, LPARAM lParam) {
    const POINT p = UnitsOf(m_hWnd, lParam);
    ShownPage().OnPointerMove(p.x, p.y);
    return Default();
}

LRESULT CMixerConfigDlg::OnLButtonUp(WPARAM, LPARAM lParam) {
    const POINT p = UnitsOf(m_hWnd, lParam);
    ShownPage().OnPointerRelease(p.x, p.y);
    return Default();
}

LRESULT CMixerConfigDlg::OnNcLButtonDown(WPARAM, LPARAM) {
    ShownPage().OnDeactivate();
    return Default();
}

LRESULT CMixerConfigDlg::OnActivateApp(WPARAM, LPARAM) {
    ShownPage().OnDeactivate();
    return Default();
}

LRESULT CMixerConfigDlg::OnNcActivate(WPARAM wParam, LPARAM) {
    // The caption stays active while a page's pop-up (the pull-down list) has the focus.
    if (!wParam && ShownPage().HoldsActivation()) return FALSE;
    return Default();
}

LRESULT CMixerConfigDlg::OnCopyData(WPARAM wParam, LPARAM lParam) { return settingsMenu_.OnCopyData(wParam, lParam); }

LRESULT CMixerConfigDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    devicePoll_.Monitor().OnDeviceChange(wParam, lParam);
    return TRUE;
}

BOOL CMixerConfigDlg::PreTranslateMessage(MSG* message) {
    const UINT kind = message->message;
    if ((kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN || kind == WM_KEYUP || kind == WM_SYSKEYUP || kind == WM_CHAR) &&
        keyboard_.OnKeyMessage(*message)) {
        // What the key changed without a paint (a list opened or closed) is told at once.
        if (accessibility_) accessibility_->Refresh();
        return TRUE;
    }
    if (message->message == WM_KEYDOWN) {
        const WPARAM key = message->wParam;
        // Enter and Escape never end the dialog nor press a default button.
        if (key == VK_RETURN || key == VK_ESCAPE) return FALSE;
        const bool control = ::GetKeyState(VK_CONTROL) < 0 && (message->lParam & (1 << 30)) == 0;
        if (key == 'C' && control) {
            CopyDiagnosticsReport(m_hWnd, library_, devicePoll_.Monitor());
            return TRUE;
        }
        if ((key == 'S' || key == 'O') && control) {
            key == 'S' ? settingsMenu_.OnSave() : settingsMenu_.OnLoad();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(message);
}

// ---- timers ----

LRESULT CMixerConfigDlg::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == TIMER_BLINK) OnBlinkTimer();
    if (wParam == TIMER_TICK) OnTickTimer();
    return 0;
}

void CMixerConfigDlg::OnBlinkTimer() {
    if (devicePoll_.Blink(MessageBoxShown())) ShownPage().OnBlink();
}

void CMixerConfigDlg::OnTickTimer() {
    PollLaunchRequest();
    pages::Page& page = ShownPage();
    if (page.FollowsDevice()) {
        const bool repainted = devicePoll_.Poll([this](pages::DeviceEvent event) {
            BroadcastDeviceEvent(event);
            RedrawAll();
        });
        if (repainted) return;
        if (MessageBoxShown()) return;
        devicePoll_.AdvancePulse();
    }
    page.OnTick();
}

void CMixerConfigDlg::PollLaunchRequest() {
    const WindowSettings::Launch launch = windowSettings_.PollLaunch(currentSlot_);
    if (launch == WindowSettings::Launch::None) return;
    if (launch == WindowSettings::Launch::ShowAsio) {
        ShowSlot(layout::kAsioSlot);
        RedrawAll();
    }
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_TOPMOST);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
}

// ---- close ----

BOOL CMixerConfigDlg::DestroyWindow() {
    // The pages first: their pop-ups are theirs to destroy, before the system would take them
    // with their owner.
    for (const auto& page : pages_) page->Close();
    settingsMenu_.Withdraw();
    accessibility_.reset();  // everything handed out answers disconnected
    devicePoll_.Monitor().WithdrawDeviceArrival();
    windowSettings_.Save(m_hWnd, currentSlot_);
    ReleaseLabelScratch();  // also when the preparation was cut short
    dpi::ForgetWindowDpi(m_hWnd);
    return CDialog::DestroyWindow();
}
