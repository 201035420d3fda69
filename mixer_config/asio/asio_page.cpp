// ASIO page: buffer size of the mixer's ASIO drivers, their latency and sampling rates, and the
// notice to a running driver.
#include "mixer_config/asio/asio_page.hpp"

#include "asio_host/asio_drivers.hpp"
#include "mixer_config/asio/asio_driver_keys.hpp"
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/scaled_pictures.hpp"
#include "common/core/text_format.hpp"
#include "mixer_config/services/language.hpp"
#include "string_ids.h"

#include <string>

using asio_rules::Driver;
using asio_rules::InUse;

namespace {

constexpr COLORREF kPageBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kDark = RGB(0x00, 0x00, 0x01);
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kExplanationText = RGB(0x50, 0x50, 0x50);
constexpr COLORREF kOverlayBackground = RGB(0xF8, 0xF8, 0xF8);

// Label places of the page (client coordinates, nominal sizes).
constexpr int kRateLabelX[3] = {169, 229, 289};
constexpr int kRateLabelY = 319;
constexpr int kValueWidth = 116, kValueHeight = 14;

// The page's own root: HKEY_CURRENT_USER, or the auto-mode user's key (held while it is used).
int ReadRate(const pages::PageHost& host, Driver driver) {
    const UserRoot root = host.OpenUserRoot();
    return asio_keys::ReadRate(root.get(), driver);
}

}  // namespace

bool AsioDriverStillCreating() { return asio_keys::DriverStillCreating(); }

void AsioPage::Initialise() {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    state_.line = LoadPicture(module, L"L_LINE");
    state_.sliderBase = LoadPicture(module, L"SLIDER_BASE");
    state_.sliderKnob = LoadPicture(module, L"SLIDER_KNOB");
    static const wchar_t* const kButtonNames[kLookCount][kSliceCount] = {
        {L"BUTTON_NORMAL_L", L"BUTTON_NORMAL_C", L"BUTTON_NORMAL_R"},
        {L"BUTTON_OVER_L", L"BUTTON_OVER_C", L"BUTTON_OVER_R"},
        {L"BUTTON_ON_L", L"BUTTON_ON_C", L"BUTTON_ON_R"},
    };
    for (int look = 0; look < kLookCount; ++look) {
        for (int slice = 0; slice < kSliceCount; ++slice)
            state_.button[look][slice] = LoadPicture(module, kButtonNames[look][slice]);
    }
    if (!state_.shadowPieces.loaded()) state_.shadowPieces.Load(module);

    // The labels, one step each, made ahead of the first visit.
    auto single = [this](LabelSlot& slot, int width, int height, unsigned id, const wchar_t* fixed) {
        preparation_.Add([this, &slot, width, height, id, fixed] {
            const std::wstring text = fixed ? std::wstring(fixed) : host_.UiString(id);
            RenderLabel(host_.Window(), slot, 0, 0, width, height, text.c_str(), kDark, kPageBackground,
                        host_.Fonts().textFont.get(), nullptr);
        });
    };
    single(state_.bufferHeading, 200, 14, IDS_ASIO_BUFFER_SIZE, nullptr);
    single(state_.latencyHeading, 200, 14, IDS_ASIO_LATENCY, nullptr);
    single(state_.fewestSamples, 20, 14, 0, L"64");
    single(state_.mostSamples, 35, 14, 0, L"1920");
    single(state_.rateHeading, 250, 15, IDS_ASIO_SAMPLING_RATE, nullptr);
    for (int look = 0; look < kLookCount; ++look) preparation_.Add([this, look] { RenderCaption(look); });
    state_.explanation.SetPlaces({{37, 152, 519, 95}});  // rendered 519 x 100, drawn 519 x 95
    preparation_.Add([this] {
        RenderWrappedLabel(host_.Window(), state_.explanation, 0, 0, 519, 100,
                           host_.UiString(IDS_ASIO_EXPLANATION).c_str(), kExplanationText, kPageBackground,
                           host_.Fonts().textFont.get(), 0, host_.Fonts().labelFont.get(), host_.WesternLanguage());
    });

    state_.interaction = AsioPage::Interaction::Idle;
    state_.pointerOverButton = false;
    state_.notInstalled = false;
    state_.driver32.inUse = state_.driver64.inUse = false;
    state_.changed = false;
    state_.shownDriver = Driver::Bits32;

    // The first look at the drivers (the driver's object created, the keys read) stays at the
    // start: a driver that hangs holds the start, not a paint. Its labels come later.
    deferRenders_ = true;
    EnterAsioPage();
    PollAsioDriver32();
    if (host_.RunningUnderWow64()) PollAsioDriver64();
    deferRenders_ = false;
    preparation_.Add([this] { RenderValueLabels(Driver::Bits32); });
    if (host_.RunningUnderWow64()) preparation_.Add([this] { RenderValueLabels(Driver::Bits64); });
    // The message only in the idle time: a paint renders it itself when it shows it.
    laterPreparation_.Add([this] { RenderMessage(); });
}

// The button's caption in one look: the look's centre piece with the text over it, one 143 x 25 label.
void AsioPage::RenderCaption(int look) {
    const std::wstring caption = host_.UiString(IDS_ASIO_STANDARD_SETTING);
    RenderCustomLabel(host_.Window(), state_.captions[static_cast<std::size_t>(look)], 143, 25,
                      [&](HDC memory, const dpi::Scale& scale) {
        // At 4x: the box's pixels times four, inside the 8-pixel margin.
        auto four = [&scale](int units) { return kLabelScale * scale.Size(units); };
        const int width = four(143) + 2 * kLabelMargin, height = four(25) + 2 * kLabelMargin;
        win32::GdiBrush background(::CreateSolidBrush(kPageBackground));
        RECT all{0, 0, width, height};
        ::FillRect(memory, &all, background.get());
        const Gdiplus::Bitmap* centre = state_.button[look][AsioPage::Centre].get();
        if (scale.IsBase())
            DrawImageStretched(memory, centre, 0, 8, width, 100);
        else  // from the picture set of four times the scale, not the base picture stretched
            picture_sets::DrawPixels(memory, centre, kLabelScale * scale.Dpi(), picture_sets::Way::Stretched,
                                     {0, kLabelMargin, width, four(25)}, 100);
        const ScaledFont font(host_.Fonts().largeTextFont.get(), scale);
        win32::SelectGuard selectFont(memory, font.get());
        SIZE extent{};
        ::GetTextExtentPoint32W(memory, caption.c_str(), static_cast<int>(caption.size()), &extent);
        ::SetBkMode(memory, TRANSPARENT);
        ::SetTextColor(memory, look == AsioPage::On ? kDark : kPageBackground);
        const RECT clip{0, 0, four(143) + kLabelMargin, (look == AsioPage::Over ? four(23) : four(25)) + kLabelMargin};
        ::ExtTextOutW(memory, (four(143) - extent.cx) / 2 + kLabelMargin, kLabelScale * scale.Edge(5) + kLabelMargin,
                      ETO_CLIPPED, &clip, caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
    });
}

void AsioPage::RenderMessage() {
    state_.message.SetPlaces({{103, 145, 410, 186, 95}});  // rendered 388 wide, drawn 410 wide and framed
    RenderWrappedLabel(host_.Window(), state_.message, 34, 22, 388, 186, state_.messageText.c_str(), kExplanationText,
                       kOverlayBackground, host_.Fonts().textFont.get(), 30, host_.Fonts().labelFont.get(),
                       host_.WesternLanguage());
}

void AsioPage::EnterAsioPage() {
    // A driver that does not answer within the bound counts as not installed.
    if (!asio_keys::DriverInstalled32()) {
        state_.messageText = textfmt::Format(host_.UiString(IDS_ASIO_NOT_INSTALLED_FORMAT), {kModelName});
        state_.notInstalled = true;
    } else {
        state_.messageText = host_.UiString(IDS_ASIO_DRIVER_IN_USE);
    }
    // The message is rendered where it is drawn, over the page (a render of the same text keeps
    // what it has).

    state_.driver32.rate = asio_rules::kDefaultRate;
    int blocks = asio_rules::kStandardBlocks;
    const UserRoot root = host_.OpenUserRoot();
    if (const asio_keys::DriverKey key = asio_keys::OpenDriverKey(root.get(), Driver::Bits32, false); key.get()) {
        blocks = asio_rules::ValidBlocks(RegistryReadDword(key.get(), L"blockNum"));
        state_.driver32.rate = asio_rules::ValidRate(RegistryReadDword(key.get(), L"sampleRate"));
    }
    SetAsioBuffer32(blocks, false);
    if (host_.RunningUnderWow64()) {
        state_.driver64.rate = ReadRate(host_, Driver::Bits64);
        SetAsioBuffer64(blocks, false);
    }
}

void AsioPage::SetAsioBuffer32(int blocks, bool write) { SetAsioBuffer(Driver::Bits32, blocks, write); }
void AsioPage::SetAsioBuffer64(int blocks, bool write) { SetAsioBuffer(Driver::Bits64, blocks, write); }

void AsioPage::SetAsioBuffer(Driver driver, int blocks, bool write) {
    state_.bufferBlocks = blocks;
    if (driver == Driver::Bits64 && !host_.RunningUnderWow64()) return;
    const int tenths = asio_rules::LatencyTenths(blocks, (driver == Driver::Bits32 ? state_.driver32 : state_.driver64).rate);
    state_.samplesText = textfmt::Format(host_.UiString(IDS_ASIO_SAMPLES_FORMAT), {blocks * asio_rules::kSamplesPerBlock});
    state_.latencyText = textfmt::Format(host_.UiString(IDS_ASIO_LATENCY_FORMAT), {tenths / 10, tenths % 10});
    if (!deferRenders_) RenderValueLabels(driver);
    if (write) {
        const UserRoot root = host_.OpenUserRoot();
        asio_keys::WriteBlocks(root.get(), driver, blocks);
    }
}

void AsioPage::RenderValueLabels(Driver driver) {
    if (driver == Driver::Bits64 && !host_.RunningUnderWow64()) return;
    State::Driver& state = driver == Driver::Bits32 ? state_.driver32 : state_.driver64;
    const HFONT text = host_.Fonts().textFont.get();

    RenderLabel(host_.Window(), state_.samples, 0, 0, kValueWidth, kValueHeight, state_.samplesText.c_str(), kDark,
                kPageBackground, text, nullptr);
    RenderLabel(host_.Window(), state_.latency, 0, 0, kValueWidth, kValueHeight, state_.latencyText.c_str(), kDark,
                kPageBackground, text, nullptr);
    const std::wstring rateFormat = host_.UiString(IDS_ASIO_RATE_FORMAT);
    for (std::size_t i = 0; i < 3; ++i) {
        const int rate = asio_rules::kRates[i];
        RenderLabel(host_.Window(), state.rateLabels[i], 0, 0, kValueWidth, kValueHeight,
                    textfmt::Format(rateFormat, {rate}).c_str(), rate == state.rate ? kDark : kGrey,
                    kPageBackground, text, nullptr);
    }
}

InUse AsioPage::ProbeAsioInUse() const {
    if (asio_keys::DriverInUse(Driver::Bits32)) return InUse::Driver32;
    if (host_.RunningUnderWow64() && asio_keys::DriverInUse(Driver::Bits64)) return InUse::Driver64;
    return InUse::None;
}

void AsioPage::OnTick() {
    PollAsioDriver32();
    PollAsioDriver64();
}

void AsioPage::PollAsioDriver32() { PollAsioDriver(Driver::Bits32); }
void AsioPage::PollAsioDriver64() { PollAsioDriver(Driver::Bits64); }

void AsioPage::PollAsioDriver(Driver driver) {
    if (state_.notInstalled) return;
    State::Driver& state = driver == Driver::Bits32 ? state_.driver32 : state_.driver64;
    if (!asio_keys::DriverInUse(driver)) {
        if (state.inUse) {
            state.inUse = false;
            host_.RedrawAll();
        }
        return;
    }
    if (!state.inUse) {
        state.inUse = true;
        host_.RedrawAll();
    }
    // The 64-bit driver's key is not touched on a 32-bit system.
    if (driver == Driver::Bits64 && !host_.RunningUnderWow64()) return;
    const int rate = ReadRate(host_, driver);
    if (rate != state.rate) {
        state.rate = rate;
        SetAsioBuffer(driver, state_.bufferBlocks, false);
        host_.RedrawAll();
    }
}

void AsioPage::RepaintAsioArea(int left, int top, int right, int bottom) { host_.RedrawArea({left, top, right, bottom}); }

void AsioPage::OnAsioMouseDown(int x, int y) {
    if (state_.notInstalled || state_.driver32.inUse) return;
    if (asio_rules::OnKnob(x, y, state_.bufferBlocks)) {
        ::SetCapture(host_.Window());
        state_.dragStartBlocks = state_.bufferBlocks;
        state_.dragStart = {x, y};
        ::ClientToScreen(host_.Window(), &state_.dragStart);
        state_.interaction = AsioPage::Interaction::KnobDragged;
        return;
    }
    if (asio_rules::OnButtonPress(x, y)) {
        ::SetCapture(host_.Window());
        state_.interaction = AsioPage::Interaction::ButtonPressed;
        RepaintAsioArea(206, 460, 389, 485);
    }
}

void AsioPage::OnAsioMouseMove(int x, int y) {
    if (state_.notInstalled || state_.driver32.inUse) return;
    bool over = false;
    if (state_.interaction == AsioPage::Interaction::KnobDragged) {
        POINT screen{x, y};
        ::ClientToScreen(host_.Window(), &screen);
        const int blocks = asio_rules::DragBlocks(state_.dragStartBlocks, state_.dragStart.x, screen.x);
        SetAsioBuffer32(blocks, true);
        if (host_.RunningUnderWow64()) SetAsioBuffer64(blocks, true);
        RepaintAsioArea(170, 386, 502, 446);
    } else {
        over = asio_rules::OnButtonHover(x, y);
    }
    if (over != state_.pointerOverButton) {
        state_.pointerOverButton = over;
        RepaintAsioArea(206, 460, 389, 485);
    }
}

void AsioPage::OnAsioMouseUp() {
    ::ReleaseCapture();
    const AsioPage::Interaction ended = state_.interaction;
    state_.interaction = AsioPage::Interaction::Idle;
    if (state_.notInstalled || state_.driver32.inUse) return;
    if (ended == AsioPage::Interaction::ButtonPressed && state_.pointerOverButton) {
        SetStandardBlocks();
    } else if (ended == AsioPage::Interaction::KnobDragged) {
        state_.changed = state_.dragStartBlocks != state_.bufferBlocks;
    }
    if (state_.changed) {
        if (host_.RoutingView().connected) NotifyAsioDriver();
        state_.changed = false;
    }
}

void AsioPage::NotifyAsioDriver() { asio_keys::NotifyDriver(); }

void AsioPage::WriteBufferFromFile(int blocks) {
    SetAsioBuffer32(blocks, true);
    if (host_.RunningUnderWow64()) SetAsioBuffer64(blocks, true);
    if (host_.RoutingView().connected) NotifyAsioDriver();
}

void AsioPage::Paint(HDC dc) {
    preparation_.Finish();
    {
        win32::GdiPen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        win32::SelectGuard selectPen(dc, pen.get());
        const POINT box[5] = {{38, 277}, {556, 277}, {556, 498}, {38, 498}, {38, 277}};
        if (dpi::ScaleOf(dc).IsBase()) ::Polyline(dc, box, 5);
        else dpi::OutlineUnits(dc, {38, 277, 557, 499}, RGB(0, 0, 0));
    }
    DrawLabel(dc, state_.bufferHeading, 86, 375, 200, 14);
    DrawLabel(dc, state_.samples, 169, 391, kValueWidth, kValueHeight);
    DrawLabel(dc, state_.latencyHeading, 86, 417, 200, 14);
    DrawLabel(dc, state_.latency, 169, 433, kValueWidth, kValueHeight);
    DrawLabel(dc, state_.fewestSamples, 315, 363, 20, 14);
    DrawLabel(dc, state_.mostSamples, 484, 363, 35, 14);
    DrawLabel(dc, state_.rateHeading, 86, 301, 250, 15);

    state_.shownDriver = asio_rules::ShownDriver(host_.RunningUnderWow64(), ProbeAsioInUse(), state_.shownDriver);
    for (std::size_t i = 0; i < 3; ++i)
        DrawLabel(dc, state_.driver32.rateLabels[i], kRateLabelX[i], kRateLabelY, kValueWidth, kValueHeight);
    if (host_.RunningUnderWow64() && state_.shownDriver == Driver::Bits64) {
        for (std::size_t i = 0; i < 3; ++i)
            DrawLabel(dc, state_.driver64.rateLabels[i], kRateLabelX[i], kRateLabelY, kValueWidth, kValueHeight);
    }

    for (int y : {315, 387, 429}) DrawImage(dc, state_.line.get(), 86, y);
    DrawImage(dc, state_.sliderBase.get(), 321, 376);
    DrawImage(dc, state_.sliderKnob.get(), 312 + 6 * state_.bufferBlocks, 386);

    const int look = !state_.pointerOverButton                                        ? AsioPage::Normal
                     : state_.interaction == AsioPage::Interaction::ButtonPressed ? AsioPage::On
                                                                                    : AsioPage::Over;
    DrawImage(dc, state_.button[look][AsioPage::Left].get(), 206, 460);
    DrawImageStretchedX(dc, state_.button[look][AsioPage::Centre].get(), 226, 460, 143);
    DrawImage(dc, state_.button[look][AsioPage::Right].get(), 369, 460);
    DrawLabel(dc, state_.captions[static_cast<std::size_t>(look)], 226, 460, 143, 25);

    DrawLabel(dc, state_.explanation, 37, 152, 519, 95);
}

// The message over the veiled page while it takes no input.
void AsioPage::PaintOverlay(HDC dc) {
    if (!state_.notInstalled && !state_.driver32.inUse) return;
    RenderMessage();
    RECT client{};
    ::GetClientRect(host_.Window(), &client);
    // The client in 96-DPI units: the veil covers it to its last pixel.
    const dpi::Scale scale = dpi::ScaleOf(dc);
    const int right = scale.ToUnits(client.right - 1) + 1, bottom = scale.ToUnits(client.bottom - 1) + 1;
    FillVeil(dc, 0, 85, right, bottom - 85);
    using P = ShadowPieces;
    DrawImage(dc, state_.shadowPieces.get(P::LU), 88, 136);
    DrawImageStretchedX(dc, state_.shadowPieces.get(P::CU), 116, 138, 362);
    DrawImage(dc, state_.shadowPieces.get(P::RU), 478, 136);
    DrawImageStretchedY(dc, state_.shadowPieces.get(P::LC), 88, 161, 162);
    DrawImageStretchedY(dc, state_.shadowPieces.get(P::RC), 478, 161, 162);
    DrawImage(dc, state_.shadowPieces.get(P::LD), 88, 323);
    DrawImageStretchedX(dc, state_.shadowPieces.get(P::CD), 116, 323, 362);
    DrawImage(dc, state_.shadowPieces.get(P::RD), 478, 323);
    DrawLabelFramed(dc, state_.message, 103, 145, 410, 186, 95);
}

// ---- keyboard and screen reader ----

void AsioPage::SetStandardBlocks() {
    if (state_.bufferBlocks != asio_rules::kStandardBlocks) state_.changed = true;
    SetAsioBuffer32(asio_rules::kStandardBlocks, true);
    if (host_.RunningUnderWow64()) SetAsioBuffer64(asio_rules::kStandardBlocks, true);
    host_.RedrawAll();
}

void AsioPage::PressStandardSetting() {
    if (!TakesInput()) return;
    SetStandardBlocks();
    if (state_.changed) {
        if (host_.RoutingView().connected) NotifyAsioDriver();
        state_.changed = false;
    }
}

void AsioPage::EndSliderHold() {
    // A hold the lock cut short tells nothing, as a drag's release on a locked page.
    if (state_.hold.End(state_.bufferBlocks) && TakesInput() && host_.RoutingView().connected) NotifyAsioDriver();
}

int AsioPage::FocusAt(int x, int y) const {
    if (!TakesInput()) return 0;
    if (asio_rules::OnKnob(x, y, state_.bufferBlocks)) return 1;
    return asio_rules::OnButtonPress(x, y) ? 2 : 0;
}

// Around the slider's scale and knob; inside the button's edge.
RECT AsioPage::FocusRect(int focus) const {
    if (focus == 1) return {311, 378, 507, 413};
    return {209, 462, 386, 483};
}

bool AsioPage::OnKeyDown(const keys::Stroke& stroke, int focus, bool repeat) {
    if (!TakesInput()) return false;
    if (focus == 1) {
        const int blocks = keys::SliderBlocks(stroke, state_.bufferBlocks);
        if (blocks < 0) return false;
        // Each step writes as a drag step does; the driver hears at the hold's end.
        state_.hold.KeyDown(state_.bufferBlocks);
        SetAsioBuffer32(blocks, true);
        if (host_.RunningUnderWow64()) SetAsioBuffer64(blocks, true);
        RepaintAsioArea(170, 386, 502, 446);
        return true;
    }
    if (focus == 2 && keys::PressesButton(stroke)) {
        if (!repeat) PressStandardSetting();
        return true;
    }
    return false;
}

void AsioPage::OnKeyUp(const keys::Stroke& stroke, int) {
    if (keys::SliderBlocks(stroke, state_.bufferBlocks) >= 0) EndSliderHold();
}

pages::PageElements AsioPage::Elements() const {
    using pages::Element;
    using pages::WithValue;
    const long locked = TakesInput() ? 0 : STATE_SYSTEM_UNAVAILABLE;
    const long focusable = TakesInput() ? STATE_SYSTEM_FOCUSABLE : 0;
    pages::PageElements elements;
    // The latency with the slider: a reader speaks it on each step.
    elements.push_back(pages::Described(
        WithValue(Element(ROLE_SYSTEM_SLIDER, host_.UiString(IDS_ASIO_BUFFER_SIZE), {315, 376, 510, 410}, focusable | locked, 1),
                  state_.samplesText),
        host_.UiString(IDS_ASIO_LATENCY) + L" " + state_.latencyText));
    elements.push_back(WithValue(Element(ROLE_SYSTEM_STATICTEXT, host_.UiString(IDS_ASIO_LATENCY), {86, 417, 285, 447}),
                                 state_.latencyText));
    const int rate = state_.shownDriver == Driver::Bits64 ? state_.driver64.rate : state_.driver32.rate;
    elements.push_back(WithValue(Element(ROLE_SYSTEM_STATICTEXT, host_.UiString(IDS_ASIO_SAMPLING_RATE), {86, 301, 405, 333}),
                                 textfmt::Format(host_.UiString(IDS_ASIO_RATE_FORMAT), {rate})));
    pages::PageElement button = Element(ROLE_SYSTEM_PUSHBUTTON, host_.UiString(IDS_ASIO_STANDARD_SETTING),
                                        {206, 460, 389, 485}, focusable | locked, 2);
    if (!locked) button.info.defaultAction = L"Press";
    elements.push_back(button);
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, pages::OneLine(host_.UiString(IDS_ASIO_EXPLANATION)), {37, 152, 556, 247}));
    if (locked) {
        pages::PageElement message = Element(ROLE_SYSTEM_ALERT, pages::OneLine(state_.messageText), {103, 145, 513, 331});
        message.layer = 1;  // the box over the veiled page
        elements.push_back(message);
    }
    return elements;
}

void AsioPage::DoDefaultAction(const pages::PageElement& element) {
    if (element.focus == 2) PressStandardSetting();  // the button
}
