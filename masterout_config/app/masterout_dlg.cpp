#include "masterout_config/app/masterout_dlg.hpp"

#include "masterout_config/app/controller_session.hpp"
#include "masterout_config/app/device_file_io.hpp"
#include "masterout_config/app/local_strings.hpp"
#include "masterout_config/app/window_dpi.hpp"
#include "masterout_config/core/device_file.hpp"
#include "masterout_config/core/dialog_texts.hpp"
#include "interfaces/controller_mix.hpp"
#include "resource_ids.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>

const wchar_t kPlayersDriverWindowClass[] = L"Velmora_TRKDECK_ASIO_WndProc";

namespace {

constexpr wchar_t kAutoSettingText[] = L"(auto setting)";
// Disabled while the master output is switched off.
constexpr int kDeviceControls[] = {IDC_BITS_16,       IDC_BITS_24,       IDC_KERNEL_BUFFERS,  IDC_SAMPLE_RATE,
                                   IDC_OUTPUT_DEVICE, IDC_BUFFER_SLIDER, IDC_STANDARD_SETTING};
constexpr COLORREF kConnectorColour = RGB(0x80, 0x80, 0x80);

// An ANSI text of the library, at most as long as a device text can use.
std::wstring FromLibraryText(const char* text) {
    if (!text) return {};
    const std::size_t length = strnlen(text, masterout::kMaxDeviceTextChars);
    if (length == 0) return {};
    return AnsiToUtf16(std::string_view(text, length));
}

BOOL CALLBACK SetFontOnChild(HWND child, LPARAM font) {
    ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

int ComboSelection(HWND combo) { return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
void ComboAdd(HWND combo, const std::wstring& text) {
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
void ComboSelect(HWND combo, int index) { ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void SetFontOnChildren(HWND dialog, HFONT font) {
    ::EnumChildWindows(dialog, &SetFontOnChild, reinterpret_cast<LPARAM>(font));
}

// The system's default GUI font, made for `dpi` (the stock font is made for the system's DPI).
win32::GdiFont DefaultGuiFontForDpi(int dpi) {
    LOGFONTW description{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    description.lfHeight = masterout::FontHeightForDpi(description.lfHeight, SystemDpi(), dpi);
    return win32::GdiFont(::CreateFontIndirectW(&description));
}

// The dialog manager's base units of a font: the 52 letters' mean width and the font's height.
masterout::BaseUnits BaseUnitsOfFont(HFONT font) {
    static const wchar_t kAlphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    win32::WindowDc dc(nullptr);
    win32::SelectGuard select(dc.get(), font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), kAlphabet, 52, &size);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.get(), &metrics);
    return masterout::BaseUnitsOf(static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight));
}

std::optional<masterout::DialogTemplateInfo> ReadOwnTemplate(HINSTANCE module, int id) {
    const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
    const HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return masterout::ReadDialogTemplate(static_cast<const unsigned char*>(bytes), ::SizeofResource(module, resource));
}

}  // namespace

const MessageHandler<CMMPASIOConfigDlg> CMMPASIOConfigDlg::kMessageMap[] = {
    {WM_PAINT, &CMMPASIOConfigDlg::OnPaint},
    {WM_QUERYDRAGICON, &CMMPASIOConfigDlg::OnQueryDragIcon},
    {WM_HSCROLL, &CMMPASIOConfigDlg::OnHScroll},
    {WM_DESTROY, &CMMPASIOConfigDlg::OnDestroy},
    {WM_DPICHANGED, &CMMPASIOConfigDlg::OnDpiChanged},
};

const CommandHandler<CMMPASIOConfigDlg> CMMPASIOConfigDlg::kCommandMap[] = {
    {IDC_APPLY, BN_CLICKED, &CMMPASIOConfigDlg::OnApply},
    {IDC_STANDARD_SETTING, BN_CLICKED, &CMMPASIOConfigDlg::OnStandardSetting},
    {IDC_BITS_16, BN_CLICKED, &CMMPASIOConfigDlg::On16Bit},
    {IDC_BITS_24, BN_CLICKED, &CMMPASIOConfigDlg::On24Bit},
    {IDC_DISABLE, BN_CLICKED, &CMMPASIOConfigDlg::OnDisableBox},
    {IDC_KERNEL_BUFFERS, CBN_SELCHANGE, &CMMPASIOConfigDlg::OnKernelBuffersChange},
    {IDC_SAMPLE_RATE, CBN_SELCHANGE, &CMMPASIOConfigDlg::OnSampleRateChange},
    {IDC_OUTPUT_DEVICE, CBN_SELCHANGE, &CMMPASIOConfigDlg::OnOutputDeviceChange},
};

CMMPASIOConfigDlg::CMMPASIOConfigDlg() : CDialog(IDD_MASTEROUT_CONFIG) {}

void CMMPASIOConfigDlg::SetStartupSettings(int blocks, bool is24Bit, int kernelBuffers) {
    current_.blocks = blocks;
    current_.is24Bit = is24Bit;
    current_.kernelBuffers = kernelBuffers;
}

LRESULT CMMPASIOConfigDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchMessageMap(*this, kMessageMap, message, wParam, lParam, result)) return result;
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CMMPASIOConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (DispatchCommandMap(*this, kCommandMap, wParam)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

void CMMPASIOConfigDlg::SetItemText(int id, unsigned stringId) {
    ::SetDlgItemTextW(m_hWnd, id, LoadLocalString(stringId).c_str());
}

// ---- initialisation ----

BOOL CMMPASIOConfigDlg::OnInitDialog() {
    if (startGate_ && !startGate_(*this)) {
        libraryStarted_ = false;
        EndDialog(IDABORT);
        return FALSE;
    }
    if (masterout::HasHideDisableSwitch(::GetCommandLineW())) ::ShowWindow(Item(IDC_DISABLE), SW_HIDE);

    CDialog::OnInitDialog();
    comment_.SubclassDlgItem(IDC_COMMENT, this);
    // The dialog manager made it at the window's DPI; the rest is laid out here from that DPI, on
    // Windows and Wine alike (Wine rescales no dialog on a change of DPI, and Windows is told not to).
    KeepDialogLayoutOurs(m_hWnd);
    const int madeAt = WindowDpi(m_hWnd);
    TakeDpi(startDpi_ > 0 ? startDpi_ : madeAt);
    if (dpi_ != madeAt) {
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        LayOutControls({window.left, window.top});
    }
    if (IsCjkUserLocale()) {
        SetFontOnChildren(m_hWnd, dialogFont_.get());
        comment_.standardDrawing = false;
    }

    const HWND kernel = Item(IDC_KERNEL_BUFFERS);
    for (const wchar_t* count : {L"2", L"3", L"4"}) ComboAdd(kernel, count);
    ComboSelect(kernel, current_.kernelBuffers - 2);

    SetItemText(IDC_KERNEL_HEADING, IDS_KERNEL_BUFFERS);
    SetItemText(IDC_BIT_DEPTH_HEADING, IDS_BIT_DEPTH);
    ::CheckDlgButton(m_hWnd, IDC_BITS_16, current_.is24Bit ? BST_UNCHECKED : BST_CHECKED);
    SetItemText(IDC_BITS_16, IDS_16_BIT);
    ::CheckDlgButton(m_hWnd, IDC_BITS_24, current_.is24Bit ? BST_CHECKED : BST_UNCHECKED);
    SetItemText(IDC_BITS_24, IDS_24_BIT);

    FillRateList();
    FillDeviceList();
    SelectSavedDevice();

    const HWND slider = Item(IDC_BUFFER_SLIDER);
    ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(masterout::kSliderMinBlocks, masterout::kSliderMaxBlocks));
    ::SendMessageW(slider, TBM_SETPOS, TRUE, current_.blocks);
    // PageUp and PageDown four blocks, as the mixer utility's slider takes them.
    ::SendMessageW(slider, TBM_SETPAGESIZE, 0, 4);
    ::SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
    RefreshBufferTexts();

    SetItemText(IDOK, IDS_OK);
    SetItemText(IDCANCEL, IDS_CANCEL);
    SetItemText(IDC_APPLY, IDS_APPLY);
    SetItemText(IDC_BUFFER_HEADING, IDS_BUFFER_SIZE);
    SetItemText(IDC_LATENCY_HEADING, IDS_LATENCY);
    SetItemText(IDC_COMMENT, IDS_COMMENT);
    FitStandardSettingButton();
    ::SetWindowTextW(m_hWnd, LoadLocalString(IDS_TITLE).c_str());

    PlaceConnectors();

    saved_ = current_;
    dirty_ = false;
    ::EnableWindow(Item(IDC_APPLY), FALSE);
    // The keyboard starts on OK, the default button, as it did before the slider came first in
    // the tab order; Tab then goes on from the slider.
    ::SetFocus(Item(IDOK));
    return FALSE;
}

void CMMPASIOConfigDlg::FillRateList() {
    const HWND list = Item(IDC_SAMPLE_RATE);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    current_.sampleRate = masterout::kStandardSampleRate;
    VLM_getRegSampleRate(&current_.sampleRate);
    int reported = 0;
    VLM_getNumOfSampleRate(&reported);
    offeredRates_.clear();
    for (int i = 0; i < masterout::UsableCount(reported, masterout::kMaxRates); ++i) {
        int rate = 0;
        VLM_getSampleRate(i, &rate);
        offeredRates_.push_back(rate);
        ComboAdd(list, std::to_wstring(rate));
    }
    ComboSelect(list, masterout::RateSelection(offeredRates_, current_.sampleRate));
}

void CMMPASIOConfigDlg::FillDeviceList() {
    const HWND list = Item(IDC_OUTPUT_DEVICE);
    int reported = 0, unused = 0;
    VLM_getDeviceListCount(&reported, &unused);
    ComboAdd(list, kAutoSettingText);
    deviceTexts_.clear();
    for (int i = 0; i < masterout::UsableCount(reported, masterout::kMaxDevices); ++i) {
        VLM_OutDeviceRecord record{};
        VLM_getOutDeviceList(i, &record);
        auto text = masterout::ListedDeviceText(FromLibraryText(record.first), FromLibraryText(record.second));
        if (!text) continue;
        deviceTexts_.push_back(std::move(*text));
        ComboAdd(list, deviceTexts_.back());
    }
    ComboSelect(list, 0);
}

void CMMPASIOConfigDlg::SelectSavedDevice() {
    const std::wstring line = ReadMasterOutDevice().value_or(std::wstring());
    if (line.empty()) return;
    ComboSelect(Item(IDC_OUTPUT_DEVICE), masterout::DeviceSelectionForSaved(line, deviceTexts_));
    if (line == masterout::kDisableDeviceText) {
        ::CheckDlgButton(m_hWnd, IDC_DISABLE, BST_CHECKED);
        EnableDeviceControls(false);
    }
}

void CMMPASIOConfigDlg::FitStandardSettingButton() {
    const HWND button = Item(IDC_STANDARD_SETTING);
    const std::wstring text = LoadLocalString(IDS_STANDARD_SETTING);
    SIZE extent{};
    {
        win32::WindowDc dc(button);
        win32::SelectGuard font(dc.get(), dialogFont_.get());
        ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    }
    const int width = std::min(static_cast<int>(extent.cx) + pixels_.buttonPadding, pixels_.buttonMaxWidth);
    RECT window{}, rect{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(button, &rect);
    const int right = rect.right - window.left;
    ::MoveWindow(button, right - width, rect.top - CaptionBottom(), width, rect.bottom - rect.top, TRUE);
    ::SetWindowTextW(button, text.c_str());
}

// The top of the button's and the connectors' positions: below the window's caption and frame,
// as the system draws them (their left is the window's left edge). Windows draws a per-monitor
// window's frame at its DPI, Wine at the system's: the caption's and frame's metrics for the
// dialog's DPI would miss it under Wine after a change of DPI.
int CMMPASIOConfigDlg::CaptionBottom() const {
    POINT clientTop{0, 0};
    ::ClientToScreen(m_hWnd, &clientTop);
    return clientTop.y;
}

// What depends on the DPI but not on the controls' places: the pixel constants, the dialog font,
// the icons.
void CMMPASIOConfigDlg::TakeDpi(int dpi) {
    dpi_ = dpi;
    pixels_ = masterout::DialogPixelsForDpi(dpi);
    comment_.linePitch = pixels_.commentLinePitch;
    win32::GdiFont font = DefaultGuiFontForDpi(dpi);
    comment_.font = font.get();
    dialogFont_ = std::move(font);

    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    win32::Icon big = win32::LoadIconAtSize(module, IDI_MASTEROUT_ICON, SystemMetricForDpi(SM_CXICON, dpi));
    win32::Icon small = win32::LoadIconAtSize(module, IDI_MASTEROUT_ICON, SystemMetricForDpi(SM_CXSMICON, dpi));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    icon_ = std::move(big);
    smallIcon_ = std::move(small);
}

// Every control where the template puts it at dpi_, in the template's font made for dpi_, and
// the window around them, its top left at `topLeft`: what the dialog manager does at a start.
void CMMPASIOConfigDlg::LayOutControls(POINT topLeft) {
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    const auto layout = ReadOwnTemplate(module, IDD_MASTEROUT_CONFIG);
    if (!layout) return;
    LOGFONTW description{};
    const auto madeFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (!madeFont || !::GetObjectW(madeFont, sizeof description, &description)) return;
    description.lfHeight = -::MulDiv(layout->pointSize, dpi_, 72);
    win32::GdiFont font(::CreateFontIndirectW(&description));
    const masterout::BaseUnits base = BaseUnitsOfFont(font.get());
    SetFontOnChildren(m_hWnd, font.get());  // first: a list's height follows its font
    templateFont_ = std::move(font);

    std::size_t index = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child && index < layout->items.size();
         child = ::GetWindow(child, GW_HWNDNEXT), ++index) {
        const masterout::DialogUnitsRect& r = layout->items[index];
        const int x = masterout::DialogUnitsToPixelsX(r.x, base), y = masterout::DialogUnitsToPixelsY(r.y, base);
        const bool isIcon = (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                            ::SendMessageW(child, STM_GETICON, 0, 0) != 0;
        if (isIcon) {
            // An icon control takes its icon's size.
            ::SetWindowPos(child, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
            ::SendMessageW(child, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
            continue;
        }
        ::SetWindowPos(child, nullptr, x, y, masterout::DialogUnitsToPixelsX(r.cx, base),
                       masterout::DialogUnitsToPixelsY(r.cy, base), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const SIZE client{masterout::DialogUnitsToPixelsX(layout->frame.cx, base),
                      masterout::DialogUnitsToPixelsY(layout->frame.cy, base)};
    const SIZE window = WindowSizeForClient(client, static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)),
                                            static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)), dpi_);
    ::SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, window.cx, window.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame the system draws may be another DPI's (Wine draws every frame at the system's
    // DPI): the client area is what has to come out right.
    RECT now{};
    ::GetClientRect(m_hWnd, &now);
    if (now.right != client.cx || now.bottom != client.cy)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.cx + client.cx - now.right, window.cy + client.cy - now.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// The connectors' origin, window-relative: left of the samples text, from the tops of the samples
// and latency texts below the caption and the frame.
void CMMPASIOConfigDlg::PlaceConnectors() {
    RECT window{}, samples{}, latency{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(Item(IDC_SAMPLES_TEXT), &samples);
    ::GetWindowRect(Item(IDC_LATENCY_TEXT), &latency);
    const int top = CaptionBottom();
    connectorX_ = samples.left - window.left - pixels_.connectorLeft;
    connectorY1_ = samples.top - top - pixels_.connectorAbove;
    connectorY2_ = latency.top - top - pixels_.connectorAbove;
}

// Windows suggests where the window goes; the layout is the one a start at the new DPI makes.
LRESULT CMMPASIOConfigDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    const int dpi = LOWORD(wParam);
    if (dpi <= 0) return 0;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    const POINT topLeft = suggested ? POINT{suggested->left, suggested->top} : POINT{window.left, window.top};
    TakeDpi(dpi);
    LayOutControls(topLeft);
    if (IsCjkUserLocale()) SetFontOnChildren(m_hWnd, dialogFont_.get());
    FitStandardSettingButton();
    PlaceConnectors();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return 0;
}

// ---- values ----

void CMMPASIOConfigDlg::RefreshBufferTexts() {
    ::SetDlgItemTextW(m_hWnd, IDC_SAMPLES_TEXT,
                      masterout::SamplesText(LoadLocalString(IDS_SAMPLES_FORMAT), current_.blocks).c_str());
    ::SetDlgItemTextW(
        m_hWnd, IDC_LATENCY_TEXT,
        masterout::LatencyText(LoadLocalString(IDS_LATENCY_FORMAT), current_.blocks, current_.sampleRate).c_str());
}

void CMMPASIOConfigDlg::UpdateApplyButton() {
    ::EnableWindow(Item(IDC_APPLY), masterout::ApplyEnabled(current_, saved_, dirty_) ? TRUE : FALSE);
}

void CMMPASIOConfigDlg::EnableDeviceControls(bool enable) {
    for (int id : kDeviceControls) ::EnableWindow(Item(id), enable ? TRUE : FALSE);
}

LRESULT CMMPASIOConfigDlg::OnHScroll(WPARAM, LPARAM) {
    const HWND slider = Item(IDC_BUFFER_SLIDER);
    current_.blocks = static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    ::SendMessageW(slider, TBM_SETPOS, TRUE, current_.blocks);
    RefreshBufferTexts();
    UpdateApplyButton();
    return Default();
}

void CMMPASIOConfigDlg::OnStandardSetting() {
    const masterout::Settings standard = masterout::StandardSettings();
    current_ = standard;
    ComboSelect(Item(IDC_KERNEL_BUFFERS), standard.kernelBuffers - 2);
    ::CheckDlgButton(m_hWnd, IDC_BITS_16, BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_BITS_24, BST_CHECKED);
    ::SendMessageW(Item(IDC_BUFFER_SLIDER), TBM_SETPOS, TRUE, standard.blocks);
    // The entry that shows the rate now in force (none when the library offers no 44100).
    ComboSelect(Item(IDC_SAMPLE_RATE), masterout::RateSelection(offeredRates_, standard.sampleRate));
    RefreshBufferTexts();
    ComboSelect(Item(IDC_OUTPUT_DEVICE), 0);
    dirty_ = true;
    UpdateApplyButton();
}

void CMMPASIOConfigDlg::On16Bit() {
    current_.is24Bit = false;
    UpdateApplyButton();
}

void CMMPASIOConfigDlg::On24Bit() {
    current_.is24Bit = true;
    UpdateApplyButton();
}

void CMMPASIOConfigDlg::OnDisableBox() {
    EnableDeviceControls(::IsDlgButtonChecked(m_hWnd, IDC_DISABLE) != BST_CHECKED);
    dirty_ = true;
    UpdateApplyButton();
}

void CMMPASIOConfigDlg::OnKernelBuffersChange() {
    current_.kernelBuffers = ComboSelection(Item(IDC_KERNEL_BUFFERS)) + 2;
    UpdateApplyButton();
}

void CMMPASIOConfigDlg::OnSampleRateChange() {
    const HWND list = Item(IDC_SAMPLE_RATE);
    const int selected = ComboSelection(list);
    const LRESULT length = selected < 0 ? CB_ERR : ::SendMessageW(list, CB_GETLBTEXTLEN, selected, 0);
    if (length == CB_ERR) return;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(list, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(&text[0]));
    current_.sampleRate = masterout::ParseRateText(text.c_str());
    // The latency text keeps the old rate until the slider moves or Standard Setting is used.
    UpdateApplyButton();
}

void CMMPASIOConfigDlg::OnOutputDeviceChange() {
    dirty_ = true;
    UpdateApplyButton();
}

// ---- applying and closing ----

void CMMPASIOConfigDlg::ApplySettings() {
    if (current_ != saved_ || dirty_) {
        VLM_setRegBlockNum(current_.blocks);
        VLM_setRegByteNum(masterout::BytesPerSample(current_.is24Bit));
        VLM_setRegToggleNum(current_.kernelBuffers);
        VLM_setRegSampleRate(current_.sampleRate);

        const masterout::DeviceChoice choice =
            masterout::DeviceToSave(::IsDlgButtonChecked(m_hWnd, IDC_DISABLE) == BST_CHECKED,
                                    ComboSelection(Item(IDC_OUTPUT_DEVICE)), deviceTexts_.size());
        std::optional<std::wstring> device;
        if (choice.kind == masterout::DeviceChoice::Kind::Disabled) device = masterout::kDisableDeviceText;
        if (choice.kind == masterout::DeviceChoice::Kind::Device) device = deviceTexts_[choice.device];
        WriteMasterOutDevice(device);

        // A players' driver that does not take the message within the time-out is given up
        // on, so that a hung driver cannot freeze this dialog.
        if (const HWND driver = ::FindWindowW(kPlayersDriverWindowClass, nullptr)) {
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutW(driver, kDriverChangedMessage, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                  kDriverNoticeTimeoutMs, &answer);
        }
    }
    saved_ = current_;
    dirty_ = false;
    UpdateApplyButton();
}

void CMMPASIOConfigDlg::OnApply() { ApplySettings(); }

void CMMPASIOConfigDlg::OnOK() {
    ApplySettings();
    CDialog::OnOK();
}

LRESULT CMMPASIOConfigDlg::OnPaint(WPARAM, LPARAM) {
    win32::PaintDc paint(m_hWnd);
    if (::IsIconic(m_hWnd)) {
        ::SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.get()), 0);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        ::DrawIcon(paint.get(), x, y, icon_.get());
        return 0;
    }
    win32::GdiPen pen(::CreatePen(PS_SOLID, 1, kConnectorColour));
    win32::SelectGuard selectPen(paint.get(), pen.get());
    for (const int y : {connectorY1_, connectorY2_}) {
        ::MoveToEx(paint.get(), connectorX_, y, nullptr);
        ::LineTo(paint.get(), connectorX_, y + 7);
        ::LineTo(paint.get(), connectorX_ + 29, y + 7);
    }
    return 0;
}

LRESULT CMMPASIOConfigDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(icon_.get()); }

LRESULT CMMPASIOConfigDlg::OnDestroy(WPARAM, LPARAM) {
    deviceTexts_.clear();
    if (libraryStarted_) StopControllerLibrary();
    comment_.font = nullptr;
    dialogFont_.reset();
    templateFont_.reset();
    return Default();
}
