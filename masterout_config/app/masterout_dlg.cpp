#include "masterout_config/app/masterout_dlg.hpp"

#include "masterout_config/app/controller_session.hpp"
#include "masterout_config/app/device_file_io.hpp"
#include "masterout_config/app/local_strings.hpp"
#include "masterout_config/core/device_file.hpp"
#include "masterout_config/core/dialog_texts.hpp"
#include "interfaces/controller_mix.hpp"
#include "resource_ids.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

const wchar_t kPlayersDriverWindowClass[] = L"Velmora_TRKDECK_ASIO_WndProc";

namespace {

constexpr wchar_t kAutoSettingText[] = L"(auto setting)";
// Disabled while the master output is switched off.
constexpr int kDeviceControls[] = {IDC_BITS_16,       IDC_BITS_24,       IDC_KERNEL_BUFFERS,  IDC_SAMPLE_RATE,
                                   IDC_OUTPUT_DEVICE, IDC_BUFFER_SLIDER, IDC_STANDARD_SETTING};
constexpr int kStandardButtonPadding = 24;
constexpr int kStandardButtonMaxWidth = 170;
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

}  // namespace

const MessageHandler<CMMPASIOConfigDlg> CMMPASIOConfigDlg::kMessageMap[] = {
    {WM_PAINT, &CMMPASIOConfigDlg::OnPaint},
    {WM_QUERYDRAGICON, &CMMPASIOConfigDlg::OnQueryDragIcon},
    {WM_HSCROLL, &CMMPASIOConfigDlg::OnHScroll},
    {WM_DESTROY, &CMMPASIOConfigDlg::OnDestroy},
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
    if (masterout::HasHideDisableSwitch(::GetCommandLineW())) ::ShowWindow(Item(IDC_DISABLE), SW_HIDE);

    CDialog::OnInitDialog();
    comment_.SubclassDlgItem(IDC_COMMENT, this);
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    icon_ = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(IDI_MASTEROUT_ICON), IMAGE_ICON,
                                            ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), LR_SHARED));
    const auto smallIcon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(IDI_MASTEROUT_ICON), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));

    LOGFONTW description{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    dialogFont_.reset(::CreateFontIndirectW(&description));
    comment_.font = dialogFont_.get();
    if (IsCjkUserLocale()) {
        ::EnumChildWindows(m_hWnd, &SetFontOnChild, reinterpret_cast<LPARAM>(dialogFont_.get()));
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

    // The connectors' origin, in the same window-relative pixels as the button above.
    RECT window{}, samples{}, latency{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(Item(IDC_SAMPLES_TEXT), &samples);
    ::GetWindowRect(Item(IDC_LATENCY_TEXT), &latency);
    const int top = window.top + ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYDLGFRAME);
    connectorX_ = samples.left - window.left - 35;
    connectorY1_ = samples.top - top - 2;
    connectorY2_ = latency.top - top - 2;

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
    const int width = std::min(static_cast<int>(extent.cx) + kStandardButtonPadding, kStandardButtonMaxWidth);
    RECT window{}, rect{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(button, &rect);
    const int top = window.top + ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYDLGFRAME);
    const int right = rect.right - window.left;
    ::MoveWindow(button, right - width, rect.top - top, width, rect.bottom - rect.top, TRUE);
    ::SetWindowTextW(button, text.c_str());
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
        ::DrawIcon(paint.get(), x, y, icon_);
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

LRESULT CMMPASIOConfigDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(icon_); }

LRESULT CMMPASIOConfigDlg::OnDestroy(WPARAM, LPARAM) {
    deviceTexts_.clear();
    StopControllerLibrary();
    comment_.font = nullptr;
    dialogFont_.reset();
    return Default();
}
