// ASIO page: buffer size of the mixer's ASIO drivers, their latency and sampling rates, and the
// notice to a running driver.
#include "mixer_config/app/mixer_config_dlg.hpp"

#include "asio_host/asio_drivers.hpp"
#include "common/core/text_format.hpp"
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/registry.hpp"
#include "string_ids.h"

#include <string>

using asio_rules::Driver;
using asio_rules::InUse;

namespace {

constexpr char kDriverName32[] = "QX-7000 ASIO";  // its name in the ASIO driver list
constexpr wchar_t kKey32[] = L"QX-7000 ASIO";
constexpr wchar_t kKey64[] = L"QX-7000 ASIO 64bit";
constexpr wchar_t kMutex32[] = L"Global\\NTQX-7000_ASIO";
constexpr wchar_t kMutex64[] = L"Global\\NTQX-7000_ASIO64";
constexpr wchar_t kDriverWindowClass[] = L"QX_7000_Asio_WndProc";
constexpr UINT kBufferChangedMessage = 0x8001;  // WM_APP + 1
// A driver whose window stops answering must not freeze ours: give up on the notice after this.
constexpr UINT kNotifyTimeoutMs = 1000;

constexpr COLORREF kPageBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kDark = RGB(0x00, 0x00, 0x01);
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kExplanationText = RGB(0x50, 0x50, 0x50);
constexpr COLORREF kOverlayBackground = RGB(0xF8, 0xF8, 0xF8);

// Label places of the page (client coordinates, nominal sizes).
constexpr int kRateLabelX[3] = {169, 229, 289};
constexpr int kRateLabelY = 319;
constexpr int kValueWidth = 116, kValueHeight = 14;

const wchar_t* KeyOf(Driver driver) { return driver == Driver::Bits32 ? kKey32 : kKey64; }
const wchar_t* MutexOf(Driver driver) { return driver == Driver::Bits32 ? kMutex32 : kMutex64; }

// A driver's settings key below UserRoot\SOFTWARE; null when any step fails. Only a writer
// creates the key.
struct DriverKey {
    win32::RegKey userRoot;  // held in auto mode only
    win32::RegKey software;
    win32::RegKey driver;
    HKEY get() const { return driver.get(); }
};

DriverKey OpenDriverKey(const CMixerConfigDlg& dialog, Driver driver, bool create) {
    DriverKey key;
    key.userRoot = dialog.OpenUserRoot();
    key.software = RegistryOpen(dialog.autoMode ? key.userRoot.get() : HKEY_CURRENT_USER, L"SOFTWARE");
    key.driver = RegistryOpen(key.software.get(), KeyOf(driver));
    if (!key.driver && create) key.driver = RegistryCreate(key.software.get(), KeyOf(driver));
    return key;
}

int ReadRate(const CMixerConfigDlg& dialog, Driver driver) {
    const DriverKey key = OpenDriverKey(dialog, driver, false);
    return asio_rules::ValidRate(RegistryReadDword(key.get(), L"sampleRate"));
}

// Opening is the test; the handle is closed at once and the mutex never waited on.
bool MutexExists(const wchar_t* name) {
    const win32::KernelHandle mutex(::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name));
    return static_cast<bool>(mutex);
}

std::wstring Text(unsigned id) { return LoadUiString(id); }

}  // namespace

void CMixerConfigDlg::InitAsioPage() {
    AsioPage& page = asioPage;
    const HMODULE module = ::GetModuleHandleW(nullptr);
    page.line = LoadImageResource(module, L"L_LINE");
    page.sliderBase = LoadImageResource(module, L"SLIDER_BASE");
    page.sliderKnob = LoadImageResource(module, L"SLIDER_KNOB");
    static const wchar_t* const kButtonNames[AsioPage::kLookCount][AsioPage::kSliceCount] = {
        {L"BUTTON_NORMAL_L", L"BUTTON_NORMAL_C", L"BUTTON_NORMAL_R"},
        {L"BUTTON_OVER_L", L"BUTTON_OVER_C", L"BUTTON_OVER_R"},
        {L"BUTTON_ON_L", L"BUTTON_ON_C", L"BUTTON_ON_R"},
    };
    for (int look = 0; look < AsioPage::kLookCount; ++look) {
        for (int slice = 0; slice < AsioPage::kSliceCount; ++slice)
            page.button[look][slice] = LoadImageResource(module, kButtonNames[look][slice]);
    }
    if (!shadowPieces.loaded()) shadowPieces.Load(module);

    const HFONT text = fonts.textFont.get();
    RenderLabel(m_hWnd, page.bufferHeading, 0, 0, 200, 14, Text(IDS_ASIO_BUFFER_SIZE).c_str(), kDark,
                kPageBackground, text, nullptr);
    RenderLabel(m_hWnd, page.latencyHeading, 0, 0, 200, 14, Text(IDS_ASIO_LATENCY).c_str(), kDark, kPageBackground,
                text, nullptr);
    RenderLabel(m_hWnd, page.fewestSamples, 0, 0, 20, 14, L"64", kDark, kPageBackground, text, nullptr);
    RenderLabel(m_hWnd, page.mostSamples, 0, 0, 35, 14, L"1920", kDark, kPageBackground, text, nullptr);
    RenderLabel(m_hWnd, page.rateHeading, 0, 0, 250, 15, Text(IDS_ASIO_SAMPLING_RATE).c_str(), kDark,
                kPageBackground, text, nullptr);
    page.explanation.SetPlaces({{37, 152, 519, 95}});  // rendered 519 x 100, drawn 519 x 95
    RenderWrappedLabel(m_hWnd, page.explanation, 0, 0, 519, 100, Text(IDS_ASIO_EXPLANATION).c_str(),
                       kExplanationText, kPageBackground, text, 0, fonts.labelFont.get(), IsWesternLanguage());

    // The captions: the look's centre piece with the text over it, as one 143 x 25 label.
    const std::wstring caption = Text(IDS_ASIO_STANDARD_SETTING);
    for (int look = 0; look < AsioPage::kLookCount; ++look) {
        RenderCustomLabel(m_hWnd, page.captions[static_cast<std::size_t>(look)], 143, 25, [&](HDC memory) {
            const int width = kLabelScale * 143 + 2 * kLabelMargin, height = kLabelScale * 25 + 2 * kLabelMargin;
            win32::GdiBrush background(::CreateSolidBrush(kPageBackground));
            RECT all{0, 0, width, height};
            ::FillRect(memory, &all, background.get());
            DrawImageStretched(memory, page.button[look][AsioPage::Centre].get(), 0, 8, width, 100);
            win32::SelectGuard selectFont(memory, fonts.largeTextFont.get());
            SIZE extent{};
            ::GetTextExtentPoint32W(memory, caption.c_str(), static_cast<int>(caption.size()), &extent);
            ::SetBkMode(memory, TRANSPARENT);
            ::SetTextColor(memory, look == AsioPage::On ? kDark : kPageBackground);
            const RECT clip{0, 0, 580, look == AsioPage::Over ? 100 : 108};
            ::ExtTextOutW(memory, (572 - extent.cx) / 2 + 8, 28, ETO_CLIPPED, &clip, caption.c_str(),
                          static_cast<UINT>(caption.size()), nullptr);
        });
    }

    page.interaction = AsioPage::Interaction::Idle;
    page.pointerOverButton = false;
    page.notInstalled = false;
    page.ResetPollState();
    page.changed = false;
    page.shownDriver = Driver::Bits32;

    EnterAsioPage();
    PollAsioDriver32();
    if (runningUnderWow64) PollAsioDriver64();
}

void CMixerConfigDlg::EnterAsioPage() {
    AsioPage& page = asioPage;
    AsioDrivers& drivers = AsioDrivers::Instance();
    std::wstring message;
    const int id = drivers.OpenDriverByName(kDriverName32);
    if (id == -1) {
        message = textfmt::Format(Text(IDS_ASIO_NOT_INSTALLED_FORMAT), {kModelName});
        page.notInstalled = true;
    } else {
        drivers.CloseDriverByIndex(id);
        message = Text(IDS_ASIO_DRIVER_IN_USE);
    }
    page.message.SetPlaces({{103, 145, 410, 186, 95}});  // rendered 388 wide, drawn 410 wide and framed
    RenderWrappedLabel(m_hWnd, page.message, 34, 22, 388, 186, message.c_str(), kExplanationText,
                       kOverlayBackground, fonts.textFont.get(), 30, fonts.labelFont.get(), IsWesternLanguage());

    page.driver32.rate = asio_rules::kDefaultRate;
    int blocks = asio_rules::kStandardBlocks;
    if (const DriverKey key = OpenDriverKey(*this, Driver::Bits32, false); key.get()) {
        blocks = asio_rules::ValidBlocks(RegistryReadDword(key.get(), L"blockNum"));
        page.driver32.rate = asio_rules::ValidRate(RegistryReadDword(key.get(), L"sampleRate"));
    }
    SetAsioBuffer32(blocks, false);
    if (runningUnderWow64) {
        page.driver64.rate = ReadRate(*this, Driver::Bits64);
        SetAsioBuffer64(blocks, false);
    }
}

void CMixerConfigDlg::SetAsioBuffer32(int blocks, bool write) { SetAsioBuffer(Driver::Bits32, blocks, write); }
void CMixerConfigDlg::SetAsioBuffer64(int blocks, bool write) { SetAsioBuffer(Driver::Bits64, blocks, write); }

void CMixerConfigDlg::SetAsioBuffer(Driver driver, int blocks, bool write) {
    AsioPage& page = asioPage;
    page.bufferBlocks = blocks;
    if (driver == Driver::Bits64 && !runningUnderWow64) return;
    AsioPage::Driver& state = driver == Driver::Bits32 ? page.driver32 : page.driver64;
    const HFONT text = fonts.textFont.get();

    RenderLabel(m_hWnd, page.samples, 0, 0, kValueWidth, kValueHeight,
                textfmt::Format(Text(IDS_ASIO_SAMPLES_FORMAT), {blocks * asio_rules::kSamplesPerBlock}).c_str(),
                kDark, kPageBackground, text, nullptr);
    const int tenths = asio_rules::LatencyTenths(blocks, state.rate);
    RenderLabel(m_hWnd, page.latency, 0, 0, kValueWidth, kValueHeight,
                textfmt::Format(Text(IDS_ASIO_LATENCY_FORMAT), {tenths / 10, tenths % 10}).c_str(), kDark,
                kPageBackground, text, nullptr);
    const std::wstring rateFormat = Text(IDS_ASIO_RATE_FORMAT);
    for (std::size_t i = 0; i < 3; ++i) {
        const int rate = asio_rules::kRates[i];
        RenderLabel(m_hWnd, state.rateLabels[i], 0, 0, kValueWidth, kValueHeight,
                    textfmt::Format(rateFormat, {rate}).c_str(), rate == state.rate ? kDark : kGrey,
                    kPageBackground, text, nullptr);
    }
    if (write) {
        const DriverKey key = OpenDriverKey(*this, driver, true);
        RegistryWriteDword(key.get(), L"blockNum", static_cast<std::uint32_t>(blocks));
    }
}

InUse CMixerConfigDlg::ProbeAsioInUse() const {
    if (MutexExists(kMutex32)) return InUse::Driver32;
    if (runningUnderWow64 && MutexExists(kMutex64)) return InUse::Driver64;
    return InUse::None;
}

void CMixerConfigDlg::PollAsioDriver32() { PollAsioDriver(Driver::Bits32); }
void CMixerConfigDlg::PollAsioDriver64() { PollAsioDriver(Driver::Bits64); }

void CMixerConfigDlg::PollAsioDriver(Driver driver) {
    AsioPage& page = asioPage;
    if (page.notInstalled) return;
    AsioPage::Driver& state = driver == Driver::Bits32 ? page.driver32 : page.driver64;
    if (!MutexExists(MutexOf(driver))) {
        if (state.inUse) {
            state.inUse = false;
            RedrawAll();
        }
        return;
    }
    if (!state.inUse) {
        state.inUse = true;
        RedrawAll();
    }
    // The 64-bit driver's key is not touched on a 32-bit system.
    if (driver == Driver::Bits64 && !runningUnderWow64) return;
    const int rate = ReadRate(*this, driver);
    if (rate != state.rate) {
        state.rate = rate;
        SetAsioBuffer(driver, page.bufferBlocks, false);
        RedrawAll();
    }
}

void CMixerConfigDlg::RepaintAsioArea(int left, int top, int right, int bottom) {
    const RECT area{left, top, right, bottom};
    ::RedrawWindow(m_hWnd, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CMixerConfigDlg::OnAsioMouseDown(int x, int y) {
    AsioPage& page = asioPage;
    if (page.notInstalled || page.driver32.inUse) return;
    if (asio_rules::OnKnob(x, y, page.bufferBlocks)) {
        ::SetCapture(m_hWnd);
        page.dragStartBlocks = page.bufferBlocks;
        page.dragStart = {x, y};
        ::ClientToScreen(m_hWnd, &page.dragStart);
        page.interaction = AsioPage::Interaction::KnobDragged;
        return;
    }
    if (asio_rules::OnButtonPress(x, y)) {
        ::SetCapture(m_hWnd);
        page.interaction = AsioPage::Interaction::ButtonPressed;
        RepaintAsioArea(206, 460, 389, 485);
    }
}

void CMixerConfigDlg::OnAsioMouseMove(int x, int y) {
    AsioPage& page = asioPage;
    if (page.notInstalled || page.driver32.inUse) return;
    bool over = false;
    if (page.interaction == AsioPage::Interaction::KnobDragged) {
        POINT screen{x, y};
        ::ClientToScreen(m_hWnd, &screen);
        const int blocks = asio_rules::DragBlocks(page.dragStartBlocks, page.dragStart.x, screen.x);
        SetAsioBuffer32(blocks, true);
        if (runningUnderWow64) SetAsioBuffer64(blocks, true);
        RepaintAsioArea(170, 386, 502, 446);
    } else {
        over = asio_rules::OnButtonHover(x, y);
    }
    if (over != page.pointerOverButton) {
        page.pointerOverButton = over;
        RepaintAsioArea(206, 460, 389, 485);
    }
}

void CMixerConfigDlg::OnAsioMouseUp() {
    AsioPage& page = asioPage;
    ::ReleaseCapture();
    const AsioPage::Interaction ended = page.interaction;
    page.interaction = AsioPage::Interaction::Idle;
    if (page.notInstalled || page.driver32.inUse) return;
    if (ended == AsioPage::Interaction::ButtonPressed && page.pointerOverButton) {
        if (page.bufferBlocks != asio_rules::kStandardBlocks) page.changed = true;
        SetAsioBuffer32(asio_rules::kStandardBlocks, true);
        if (runningUnderWow64) SetAsioBuffer64(asio_rules::kStandardBlocks, true);
        RedrawAll();
    } else if (ended == AsioPage::Interaction::KnobDragged) {
        page.changed = page.dragStartBlocks != page.bufferBlocks;
    }
    if (page.changed) {
        if (device.connected) NotifyAsioDriver();
        page.changed = false;
    }
}

void CMixerConfigDlg::NotifyAsioDriver() {
    const HWND driverWindow = ::FindWindowW(kDriverWindowClass, nullptr);
    if (!driverWindow) return;
    // The result is not used. A bounded wait: a hung driver costs the page one second at most,
    // and none once the system counts its window as not responding.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(driverWindow, kBufferChangedMessage, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, kNotifyTimeoutMs,
                          &result);
}

void CMixerConfigDlg::PaintAsioPage(HDC dc) {
    AsioPage& page = asioPage;
    {
        win32::GdiPen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        win32::SelectGuard selectPen(dc, pen.get());
        const POINT box[5] = {{38, 277}, {556, 277}, {556, 498}, {38, 498}, {38, 277}};
        ::Polyline(dc, box, 5);
    }
    DrawLabel(dc, page.bufferHeading, 86, 375, 200, 14);
    DrawLabel(dc, page.samples, 169, 391, kValueWidth, kValueHeight);
    DrawLabel(dc, page.latencyHeading, 86, 417, 200, 14);
    DrawLabel(dc, page.latency, 169, 433, kValueWidth, kValueHeight);
    DrawLabel(dc, page.fewestSamples, 315, 363, 20, 14);
    DrawLabel(dc, page.mostSamples, 484, 363, 35, 14);
    DrawLabel(dc, page.rateHeading, 86, 301, 250, 15);

    page.shownDriver = asio_rules::ShownDriver(runningUnderWow64, ProbeAsioInUse(), page.shownDriver);
    for (std::size_t i = 0; i < 3; ++i)
        DrawLabel(dc, page.driver32.rateLabels[i], kRateLabelX[i], kRateLabelY, kValueWidth, kValueHeight);
    if (runningUnderWow64 && page.shownDriver == Driver::Bits64) {
        for (std::size_t i = 0; i < 3; ++i)
            DrawLabel(dc, page.driver64.rateLabels[i], kRateLabelX[i], kRateLabelY, kValueWidth, kValueHeight);
    }

    for (int y : {315, 387, 429}) DrawImage(dc, page.line.get(), 86, y);
    DrawImage(dc, page.sliderBase.get(), 321, 376);
    DrawImage(dc, page.sliderKnob.get(), 312 + 6 * page.bufferBlocks, 386);

    const int look = !page.pointerOverButton                                        ? AsioPage::Normal
                     : page.interaction == AsioPage::Interaction::ButtonPressed ? AsioPage::On
                                                                                    : AsioPage::Over;
    DrawImage(dc, page.button[look][AsioPage::Left].get(), 206, 460);
    DrawImageStretchedX(dc, page.button[look][AsioPage::Centre].get(), 226, 460, 143);
    DrawImage(dc, page.button[look][AsioPage::Right].get(), 369, 460);
    DrawLabel(dc, page.captions[static_cast<std::size_t>(look)], 226, 460, 143, 25);

    DrawLabel(dc, page.explanation, 37, 152, 519, 95);

    if (!page.notInstalled && !page.driver32.inUse) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    FillVeil(dc, 0, 85, client.right, client.bottom - 85);
    using P = ShadowPieces;
    DrawImage(dc, shadowPieces.get(P::LU), 88, 136);
    DrawImageStretchedX(dc, shadowPieces.get(P::CU), 116, 138, 362);
    DrawImage(dc, shadowPieces.get(P::RU), 478, 136);
    DrawImageStretchedY(dc, shadowPieces.get(P::LC), 88, 161, 162);
    DrawImageStretchedY(dc, shadowPieces.get(P::RC), 478, 161, 162);
    DrawImage(dc, shadowPieces.get(P::LD), 88, 323);
    DrawImageStretchedX(dc, shadowPieces.get(P::CD), 116, 323, 362);
    DrawImage(dc, shadowPieces.get(P::RD), 478, 323);
    DrawLabelFramed(dc, page.message, 103, 145, 410, 186, 95);
}
