#include "mixer_config/app/mixer_config_dlg.hpp"

#include "mixer_config/app/device_library/device_library.hpp"
#include "mixer_config/app/environment.hpp"
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/registry.hpp"
#include "mixer_config/app/core/startup.hpp"
#include "mixer_config/asio/asio_page.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/pages/about_page.hpp"
#include "mixer_config/pages/mixer_input_page.hpp"
#include "mixer_config/pages/mixer_output_page.hpp"
#include "string_ids.h"

#include <windowsx.h>

#include <cwchar>

namespace {

// The pages, one per tab slot in the order of frame::pageKinds: a page more is one line here.
std::array<std::unique_ptr<pages::Page>, frame::kSlotCount> MakePages(pages::PageHost& host) {
    return {std::make_unique<MixerInputPage>(host), std::make_unique<MixerOutputPage>(host),
            std::make_unique<AsioPage>(host), std::make_unique<AboutPage>(host)};
}

constexpr int kIconId = 128;
constexpr COLORREF kConnectedColour = RGB(0, 0, 255);
constexpr COLORREF kNotConnectedColour = RGB(255, 0, 0);
constexpr COLORREF kCaptionBackground = RGB(0xD0, 0xD0, 0xD0);

const wchar_t* const kFrameImageNames[] = {
    L"logo", L"CENTERLINE", L"CENTERLINE_OUT", L"pc", L"INPUTSELECTOR", L"mixer", L"caution",
    L"tab_L_on", L"tab_C_on", L"tab_C_off", L"tab_R_on", L"tab_R_off", L"tab_L-end_on", L"tab_L-end_off",
    L"tab_R-end_on", L"tab_R-end_off",
};

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

// With the context's own brush: no brush object made per fill.
void FillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const COLORREF previous = ::SetDCBrushColor(dc, colour);
    RECT r{left, top, right, bottom};
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetDCBrushColor(dc, previous);
}

// Copies `source` (a bitmap) to `dc` at (x, y).
void BlitBitmap(HDC dc, HBITMAP source, int x, int y, int width, int height) {
    win32::MemoryDc mem(::CreateCompatibleDC(dc));
    win32::SelectGuard select(mem.get(), source);
    ::BitBlt(dc, x, y, width, height, mem.get(), 0, 0, SRCCOPY);
}

BOOL CALLBACK AddMonitorRect(HMONITOR, HDC, LPRECT r, LPARAM list) {
    reinterpret_cast<std::vector<frame::Rect>*>(list)->push_back({r->left, r->top, r->right, r->bottom});
    return TRUE;
}

// Every monitor's rectangle; the desktop window's client rectangle where none can be had.
std::vector<frame::Rect> MonitorRects() {
    std::vector<frame::Rect> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitorRect, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        RECT desktop{};
        ::GetClientRect(::GetDesktopWindow(), &desktop);
        monitors.push_back({desktop.left, desktop.top, desktop.right, desktop.bottom});
    }
    return monitors;
}

}  // namespace

// ---- what the pages ask of the frame ----

routing::DeviceView CMixerConfigDlg::RoutingView() const {
    return {device.connected, device.portInfo, device.certifyLevel, device.selectorState};
}

void CMixerConfigDlg::RedrawArea(const RECT& area) { ::RedrawWindow(m_hWnd, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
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
};

CMixerConfigDlg::CMixerConfigDlg() : CDialog(kTemplateId), pages_(MakePages(*this)) {}
CMixerConfigDlg::~CMixerConfigDlg() = default;

void CMixerConfigDlg::SetAutoLaunch(const wchar_t* text) {
    autoMode = true;
    userKeyName = text;
    library_.userKey = text;
}

LRESULT CMixerConfigDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && OnSettingsSysCommand(wParam)) return 0;
    LRESULT result = 0;
    if (DispatchMessageMap(*this, kMessageMap, message, wParam, lParam, result)) return result;
    return CDialog::WindowProc(message, wParam, lParam);
}

UserRoot CMixerConfigDlg::OpenUserRoot() const {
    if (!autoMode) return {};
    return UserRoot(RegistryOpen(HKEY_USERS, userKeyName ? userKeyName : L""));
}


// ---- start ----

BOOL CMixerConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    libraryMissing = devlib::LoadDeviceLibrary() != 0;
    library_.loaded = !libraryMissing;

    appIcon = ::LoadIconW(Instance(), MAKEINTRESOURCEW(kIconId));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon));

    devlib::VLM_GetProductId(kModelName, productId);
    library_.productId = productId;

    PlaceFromSavedPosition();

    LoadFrameImages();
    CreateFonts();
    ::SetWindowTextW(m_hWnd, WindowTitle().c_str());
    for (int slot = 0; slot < frame::kSlotCount; ++slot)
        LoadUiString(static_cast<unsigned>(frame::pageKinds[static_cast<std::size_t>(slot)]) + IDS_TAB_FIRST,
                     tabLabels[slot]);

    RenderLabel(m_hWnd, connectedLabel, 0, 0, 82, 14, LoadUiString(IDS_LABEL_CONNECTED).c_str(), kConnectedColour,
                kCaptionBackground, fonts.labelFont.get(), nullptr);
    RenderLabel(m_hWnd, notConnectedLabel, 0, 0, 82, 14, LoadUiString(IDS_LABEL_NOT_CONNECTED).c_str(),
                kNotConnectedColour, kCaptionBackground, fonts.labelFont.get(), nullptr);

    // Connection, port, certify level, the mixer's audio paths and a fresh selector cache.
    device.productId = productId;
    cautionOn = false;
    device.StartDeviceState();
    lastConnected = device.connected;
    // -2, not the level just read: the first connected tick on a mixer page takes it over and repaints.
    lastCertifyLevel = -2;
    runningUnderWow64 = IsRunningUnderWow64();
    // A fresh selector cache, read before the pages render their captions from it.
    device.selectorState = device::kUnknownRow;
    device.QuerySelectorState();

    for (const auto& page : pages_) page->Initialise();

    std::optional<std::uint32_t> savedTab;
    if (!autoMode) {
        win32::RegKey key = RegistryOpen(HKEY_CURRENT_USER, kSettingsKeyPath);
        const std::uint32_t tab = RegistryReadDword(key.get(), L"Tab");
        if (tab != startup::kMissingValue) savedTab = tab;
    }
    currentSlot = frame::StartSlot(autoMode, savedTab, libraryMissing);

    if (device.connected) {
        device.QuerySelectorState();
        BroadcastDeviceEvent(pages::DeviceEvent::Selectors);
        RedrawAll();
    }

    launch = {};
    pulse = {};
    launchPoll.Reset();
    ::SetTimer(m_hWnd, TIMER_TICK, 100, nullptr);
    ::SetTimer(m_hWnd, TIMER_BLINK, 1000, nullptr);
    device.RegisterDeviceArrival(m_hWnd);
    OfferSettingsFiles();
    BringToForeground(m_hWnd);
    return TRUE;
}

void CMixerConfigDlg::PlaceFromSavedPosition() {
    const int width = 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + frame::kClientWidth;
    const int height = 2 * ::GetSystemMetrics(SM_CYDLGFRAME) + ::GetSystemMetrics(SM_CYCAPTION) + frame::kClientHeight;
    RECT current{};
    ::GetWindowRect(m_hWnd, &current);

    std::optional<int> posX, posY;
    const UserRoot userRoot = OpenUserRoot();
    if (win32::RegKey key = RegistryOpen(userRoot.get(), kSettingsKeyPath)) {
        const std::uint32_t x = RegistryReadDword(key.get(), L"PosX");
        const std::uint32_t y = RegistryReadDword(key.get(), L"PosY");
        if (x != startup::kMissingValue) posX = static_cast<int>(x);
        if (y != startup::kMissingValue) posY = static_cast<int>(y);
    }
    const frame::Placement placement = frame::PlaceWindow({current.left, current.top, current.right, current.bottom},
                                                          posX, posY, width, height, MonitorRects());
    if (placement.move) {
        ::SetWindowPos(m_hWnd, nullptr, placement.rect.left, placement.rect.top, width, height, SWP_NOZORDER);
    } else {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
}

void CMixerConfigDlg::LoadFrameImages() {
    for (const wchar_t* name : kFrameImageNames) frameImages.push_back({name, LoadImageResource(Instance(), name)});
}

const Gdiplus::Bitmap* CMixerConfigDlg::FrameImage(const wchar_t* name) const {
    for (const auto& entry : frameImages) {
        if (std::wcscmp(entry.name, name) == 0) return entry.image.get();
    }
    return nullptr;
}

void CMixerConfigDlg::CreateFonts() {
    std::wstring face;
    {
        win32::WindowDc dc(m_hWnd);
        face = ChooseLanguageFace(dc.get(), LoadUiString(IDS_FONT_FACE).c_str());
    }
    fonts = CreateLabelFonts(face.c_str(), UsesBoldFace());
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
        ::DrawIcon(dc, x, y, appIcon);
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
    constexpr int kOrder[frame::kSlotCount] = {2, 3, 0, 1};
    const ULONGLONG start = ::GetTickCount64();
    for (int slot : kOrder) {
        while (idleStepsAllowed != 0 && PageAt(slot).PrepareStep()) {
            if (idleStepsAllowed > 0) --idleStepsAllowed;
            if (::GetTickCount64() - start >= kSliceMs) return true;
        }
    }
    if (idleStepsAllowed == 0) return false;
    preparedAhead_ = true;
    ReleaseLabelScratch();  // nothing is rendered in bulk any more
    return false;
}

// The back buffer is kept from paint to paint (made again when the client size changes), and
// the band, which only changes with the slot shown, is drawn once per slot and copied.
void CMixerConfigDlg::PaintFrame(HDC target) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC mem = backBuffer.Prepare(width, height);
    if (!mem) return;
    // Each paint starts from the context's defaults, whatever a painter selected last time.
    const int saved = ::SaveDC(mem);

    if (HBITMAP band = PreparedBand(target, width)) {
        BlitBitmap(mem, band, 0, 0, width, frame::kBandBottom + 1);
    } else {
        FillRect(mem, 0, 0, width, frame::kBandBottom + 1, RGB(0, 0, 0));
        definition::DrawImage(mem, FrameImage(L"logo"), 0, 0);
        PaintTabStrip(mem);
    }
    FillRect(mem, 0, frame::kBodyTop, width, height, RGB(0xE8, 0xE8, 0xE8));
    ShownPage().Paint(mem);  // it prepares first what it still lacks
    keyboard_.KeepValid();
    keyboard_.DrawMark(mem);
    ShownPage().PaintOverlay(mem);  // over the mark: it is veiled with the page
    ::RestoreDC(mem, saved);
    ::BitBlt(target, 0, 0, width, height, mem, 0, 0, SRCCOPY);
    if (accessibility_) accessibility_->Refresh();
}

// The band of the slot shown (rows 0 to kBandBottom: black, the logo and the tab strip), drawn
// once per slot and kind of target; null when no bitmap could be made. It is drawn on a bitmap
// compatible with the target, as a paint straight into it would be: anti-aliased captions come out
// differently on a window's bitmap and on a memory DC's.
HBITMAP CMixerConfigDlg::PreparedBand(HDC target, int width) {
    PreparedBandImage& band = bands[static_cast<std::size_t>(currentSlot)];
    const int targetKind = static_cast<int>(::GetObjectType(target)) * 256 + ::GetDeviceCaps(target, BITSPIXEL);
    if (band.bitmap && band.width == width && band.targetKind == targetKind) return band.bitmap.get();
    band = {};
    win32::MemoryDc dc(::CreateCompatibleDC(target));
    win32::GdiBitmap bitmap(::CreateCompatibleBitmap(target, width, frame::kBandBottom + 1));
    if (!dc || !bitmap) return nullptr;
    {
        win32::SelectGuard select(dc.get(), bitmap.get());
        FillRect(dc.get(), 0, 0, width, frame::kBandBottom + 1, RGB(0, 0, 0));
        definition::DrawImage(dc.get(), FrameImage(L"logo"), 0, 0);
        PaintTabStrip(dc.get());
    }
    band.bitmap = std::move(bitmap);
    band.width = width;
    band.targetKind = targetKind;
    return band.bitmap.get();
}

// Drawn once per slot (PreparedBand), so by the operations' definitions.
void CMixerConfigDlg::PaintTabStrip(HDC dc) {
    for (const frame::TabPiece& piece : frame::TabStripPieces(currentSlot)) {
        if (piece.stretchWidth)
            definition::DrawImageStretchedX(dc, FrameImage(piece.image), piece.x, frame::kStripTop,
                                            piece.stretchWidth);
        else
            definition::DrawImage(dc, FrameImage(piece.image), piece.x, frame::kStripTop);
    }
    for (int slot = 0; slot < frame::kSlotCount; ++slot)
        DrawSmoothText(dc, tabLabels[slot], 0, frame::TabBodyX(slot), frame::kCaptionTop, frame::kTabBodyWidth, false);
}

void CMixerConfigDlg::RedrawAll() {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CMixerConfigDlg::OnEraseBkgnd(WPARAM, LPARAM) { return 0; }
LRESULT CMixerConfigDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(appIcon); }

// ---- input ----

LRESULT CMixerConfigDlg::OnLButtonDown(WPARAM, LPARAM lParam) {
    OnTabStripPress(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), false);
    return Default();
}

LRESULT CMixerConfigDlg::OnLButtonDblClk(WPARAM, LPARAM lParam) {
    OnTabStripPress(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
    return Default();
}

void CMixerConfigDlg::OnTabStripPress(int x, int y, bool doubleClick) {
    if (libraryMissing) return;
    // The focus moves first (what it leaves closes, a list), then the press acts.
    if (const std::optional<int> hit = frame::HitTab(x, y, currentSlot))
        ChooseSlot(*hit);
    else
        keyboard_.OnPress(x, y, frame::InTabStrip(x, y));
    if (doubleClick)
        ShownPage().OnDoubleClick(x, y);
    else
        ShownPage().OnPointerPress(x, y);
}

void CMixerConfigDlg::ChooseSlot(int slot) {
    launch.userChoseTab = true;
    ShowSlot(slot);
    RedrawAll();
}

void CMixerConfigDlg::ShowSlot(int slot) {
    ShownPage().Leave();
    currentSlot = slot;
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
    if (tab >= 0 && tab < frame::kSlotCount) {
        if (!libraryMissing && tab != currentSlot) ChooseSlot(static_cast<int>(tab));
        return 0;
    }
    const pages::PageElements elements = ShownPageElements();
    const long index = id - FrameAccessibility::kFirstElementChild;
    if (index >= 0 && index < static_cast<long>(elements.size())) ShownPage().DoDefaultAction(elements[static_cast<std::size_t>(index)]);
    return 0;
}

LRESULT CMixerConfigDlg::OnMouseMove(WPARAM, LPARAM lParam) {
    ShownPage().OnPointerMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return Default();
}

LRESULT CMixerConfigDlg::OnLButtonUp(WPARAM, LPARAM lParam) {
    ShownPage().OnPointerRelease(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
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

LRESULT CMixerConfigDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    device.OnDeviceChange(wParam, lParam);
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
            CopyDiagnosticsReport();
            return TRUE;
        }
        if ((key == 'S' || key == 'O') && control) {
            key == 'S' ? OnSaveSettings() : OnLoadSettings();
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
    if (device.connected || MessageBoxShown()) return;
    cautionOn = !cautionOn;
    ShownPage().OnBlink();
}

void CMixerConfigDlg::OnTickTimer() {
    PollLaunchRequest();
    pages::Page& page = ShownPage();
    if (page.FollowsDevice()) {
        if (PollDevice()) return;
        if (MessageBoxShown()) return;
        pulse.Advance();
    }
    page.OnTick();
}

void CMixerConfigDlg::PollLaunchRequest() {
    if (!launchPoll.Tick()) return;
    if (!ReadAsioConfigLaunch()) return;
    if (frame::TakeLaunchRequest(launch, currentSlot)) {
        ShowSlot(frame::kAsioSlot);
        RedrawAll();
    }
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_TOPMOST);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
}

bool CMixerConfigDlg::ReadAsioConfigLaunch() const {
    const UserRoot userRoot = OpenUserRoot();
    const SettingsKey key = OpenOrCreateSettingsKey(userRoot.get());
    const std::uint32_t value = RegistryReadDword(key.get(), L"AsioConfigLaunch");
    return value != startup::kMissingValue && value != 0;
}

bool CMixerConfigDlg::PollDevice() {
    if (device.connected != lastConnected) {
        lastConnected = device.connected;
        device.RefreshDevicePaths();
        device.QuerySelectorState();
        device.RefreshPortInfo();
        device.RefreshCertifyLevel();
        BroadcastDeviceEvent(pages::DeviceEvent::Connection);
        RedrawAll();
        return true;
    }
    if (!device.connected) return false;
    device.RefreshCertifyLevel();
    if (device.certifyLevel != lastCertifyLevel) {
        lastCertifyLevel = device.certifyLevel;
        BroadcastDeviceEvent(pages::DeviceEvent::Certification);
        RedrawAll();
    }
    if (device.QuerySelectorState() != 3) return false;
    BroadcastDeviceEvent(pages::DeviceEvent::Selectors);
    RedrawAll();
    return true;
}

// ---- close ----

BOOL CMixerConfigDlg::DestroyWindow() {
    // The pages first: their pop-ups are theirs to destroy, before the system would take them
    // with their owner.
    for (const auto& page : pages_) page->Close();
    WithdrawSettingsFiles();
    accessibility_.reset();  // everything handed out answers disconnected
    device.WithdrawDeviceArrival();
    SaveFrameSettings();
    ReleaseLabelScratch();  // also when the preparation was cut short
    return CDialog::DestroyWindow();
}

void CMixerConfigDlg::SaveFrameSettings() {
    const UserRoot userRoot = OpenUserRoot();
    const SettingsKey key = OpenOrCreateSettingsKey(userRoot.get());
    if (!key.get()) return;
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    RegistryWriteDword(key.get(), L"Tab", static_cast<std::uint32_t>(currentSlot));
    RegistryWriteDword(key.get(), L"PosX", static_cast<std::uint32_t>(window.left));
    RegistryWriteDword(key.get(), L"PosY", static_cast<std::uint32_t>(window.top));
    RegistryWriteDword(key.get(), L"AsioConfigLaunch", 0);
}
