// About page: the versions of the utility, driver, library and firmware. Display only.
#include "mixer_config/pages/about_page.hpp"

#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/scaled_pictures.hpp"
#include "mixer_config/services/core/startup.hpp"
#include "interfaces/vlm_interface.hpp"
#include "string_ids.h"

namespace {

constexpr COLORREF kPageBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kNearBlack = RGB(0x00, 0x00, 0x01);
constexpr int kLineHeight = 14;
constexpr int kCaptionX = 35, kCaptionWidth = 160;
constexpr int kValueX = 207, kValueWidth = 390;
constexpr int kUtilityY = 204, kDriverY = 220, kLibraryY = 236, kFirmwareY = 284;
// The problem text takes the rows from 236 to 276 and so covers the library line, also at 236; the
// two are alternatives and are not drawn together.
constexpr int kProblemX = 36, kProblemY = 236, kProblemWidth = 500, kProblemHeight = 40;
constexpr int kTitleX = 97, kTitleY = 133, kTitleWidth = 460;
constexpr int kNoticeX = 194, kNoticeY = 493, kNoticeWidth = 230;
// Must agree with the cases of RenderAboutLabel: both loops over the labels stop at this count,
// and a case beyond it would never be rendered.
constexpr int kAboutLabelCount = 10;  // title, four captions, driver value, notice, three values
constexpr int kSeparatorY = 253, kSeparatorLeft = 38, kSeparatorRight = 556;

// The library's text answer, or empty.
template <class Query>
std::wstring VersionText(Query query) {
    std::wstring text;
    // A failed query may have left something in the text, so it is dropped. Callers see a failure
    // as an empty string, which for the driver turns on the problem text.
    if (query(text) != vlm::kStatusDone) text.clear();
    return text;
}

}  // namespace

void AboutPage::Initialise() {
    state_.toolIcon = LoadPicture(::GetModuleHandleW(nullptr), L"tool-icon");
    // The versions and labels are made ahead of the first visit, which reads them again.
    preparation_.Add([this] { ReadAboutVersions(); });
    // One step per label, so PrepareStep can do the work in small pieces. The labels are added
    // after the reading step because the value labels use what it stores, and `which` is captured
    // by value because the loop is over when a step runs.
    for (int which = 0; which < kAboutLabelCount; ++which) preparation_.Add([this, which] { RenderAboutLabel(which); });
}

versions::VersionTexts ReadVersions(pages::MixerLibrary& library, bool connected) {
    versions::VersionTexts read;
    read.driver = VersionText([&](std::wstring& text) { return library.GetDriverVersionText(text); });
    read.utility = VersionText([&](std::wstring& text) { return library.GetUtilityVersionText(text); });
    read.library = VersionText([&](std::wstring& text) { return library.GetLibraryVersionText(text); });
    // Stays without a value when not connected and also when the query fails; FirmwareText then
    // chooses the wording, so 0xFFFF is never passed on as a placeholder.
    std::optional<int> firmware;
    if (connected) {
        int number = 0xFFFF;
        if (library.GetFirmwareVersion(vlm::kMainUnit, number) == vlm::kStatusDone) firmware = number;
    }
    read.firmware = versions::FirmwareText(firmware);
    return read;
}

// The order matters: what is left of the preparation is completed first, then the versions are
// read, and only then are the labels rendered, since the values and the form of the driver label
// depend on that reading.
void AboutPage::RefreshAboutPage() {
    preparation_.Finish();
    ReadAboutVersions();
    for (int which = 0; which < kAboutLabelCount; ++which) RenderAboutLabel(which);
}

void AboutPage::ReadAboutVersions() {
    State& page = state_;
    const versions::VersionTexts read = ReadVersions(host_.Library(), host_.RoutingView().connected);
    page.driverVersion = read.driver;
    page.utilityVersion = read.utility;
    page.libraryVersion = read.library;
    page.firmwareVersion = read.firmware;
    // Must follow the assignment of driverVersion. A loaded library that gives no driver version
    // counts as a problem too, just like a library that is not loaded.
    page.driverProblem = page.driverVersion.empty() || !host_.Library().Loaded();
}

// Label `which` (0 .. kAboutLabelCount - 1) from the versions last read; a render that would
// come out the same keeps what it has.
void AboutPage::RenderAboutLabel(int which) {
    State& page = state_;
    HWND w = host_.Window();
    HFONT textFont = host_.Fonts().textFont.get();
    // Labels are rendered at 0, 0 because DrawLabel places them later. The width and height given
    // here have to match those in Paint.
    auto single = [&](LabelSlot& slot, int width, const std::wstring& text, HFONT font) {
        RenderLabel(w, slot, 0, 0, width, kLineHeight, text.c_str(), kNearBlack, kPageBackground, font, nullptr);
    };
    auto value = [&](const std::wstring& version) {
        return startup::FormatWithText(host_.UiString(IDS_VALUE_FORMAT), version);
    };
    switch (which) {
    case 0: single(page.title, kTitleWidth, host_.Title(), textFont); break;
    case 1: single(page.utilityCaption, kCaptionWidth, host_.UiString(IDS_CAPTION_UTILITY_VERSION), textFont); break;
    case 2: single(page.driverCaption, kCaptionWidth, host_.UiString(IDS_CAPTION_DRIVER_VERSION), textFont); break;
    case 3: single(page.libraryCaption, kCaptionWidth, host_.UiString(IDS_CAPTION_DLL_VERSION), textFont); break;
    case 4: single(page.firmwareCaption, kCaptionWidth, host_.UiString(IDS_CAPTION_FIRMWARE_VERSION), textFont); break;
    // One slot serves two forms: the wrapped problem text of 500 by 40, or the version on a single
    // line of 390 by 14. Paint picks its rectangle by driverProblem as well, so a change to one
    // branch needs the same change there.
    case 5:
        if (page.driverProblem)
            RenderWrappedLabel(w, page.driverValue, 0, 0, kProblemWidth, kProblemHeight,
                               host_.UiString(IDS_DRIVER_PROBLEM).c_str(), kNearBlack, kPageBackground, textFont, 0,
                               host_.Fonts().labelFont.get(), host_.WesternLanguage());
        else
            single(page.driverValue, kValueWidth, value(page.driverVersion), textFont);
        break;
    case 6: single(page.notice, kNoticeWidth, host_.NoticeString(), host_.Fonts().labelFont.get()); break;
    case 7: single(page.utilityValue, kValueWidth, value(page.utilityVersion), textFont); break;
    case 8: single(page.libraryValue, kValueWidth, value(page.libraryVersion), textFont); break;
    case 9: single(page.firmwareValue, kValueWidth, value(page.firmwareVersion), textFont); break;
    default: break;
    }
}

void AboutPage::Paint(HDC dc) {
    // A paint can come before all preparation steps have run; finishing them here means that the
    // labels exist when they are drawn.
    preparation_.Finish();
    const State& page = state_;
    const bool libraryMissing = !host_.Library().Loaded();
    DrawImage(dc, page.toolIcon.get(), 38, 115);
    DrawLabel(dc, page.title, kTitleX, kTitleY, kTitleWidth, kLineHeight);
    DrawLabel(dc, page.notice, kNoticeX, kNoticeY, kNoticeWidth, kLineHeight);
    if (page.driverProblem || libraryMissing) {
        DrawLabel(dc, page.driverValue, kProblemX, kProblemY, kProblemWidth, kProblemHeight);
        // The title and notice are already drawn; the captions, the other values and the separator
        // are left out, as the problem text stands in their place.
        return;
    }
    const struct {
        // References, so the slots with their rendered pictures are not copied at each paint.
        const LabelSlot& caption;
        const LabelSlot& value;
        int y;
    } lines[] = {{page.utilityCaption, page.utilityValue, kUtilityY},
                 {page.driverCaption, page.driverValue, kDriverY},
                 {page.libraryCaption, page.libraryValue, kLibraryY},
                 {page.firmwareCaption, page.firmwareValue, kFirmwareY}};
    for (const auto& line : lines) {
        DrawLabel(dc, line.caption, kCaptionX, line.y, kCaptionWidth, kLineHeight);
        DrawLabel(dc, line.value, kValueX, line.y, kValueWidth, kLineHeight);
    }
    // Sets the firmware apart from the three software versions: the library line ends at 250 and
    // the firmware line starts at 284.
    dpi::LineUnits(dc, kSeparatorLeft, kSeparatorRight, kSeparatorY, RGB(0, 0, 0));
}

// Makes the same choice between problem text and versions as Paint, so that what is reported
// agrees with what is on screen. It uses the stored strings, not the rendered labels, and so does
// not need the preparation to be finished.
pages::PageElements AboutPage::Elements() const {
    using pages::Element;
    const State& page = state_;
    pages::PageElements elements;
    // Element takes the right and bottom edges where DrawLabel takes a width and height: the title
    // runs from 97, 133 to 557, 147.
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, host_.Title(), {kTitleX, kTitleY, kTitleX + kTitleWidth, kTitleY + kLineHeight}));
    if (page.driverProblem || !host_.Library().Loaded()) {
        elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, pages::OneLine(host_.UiString(IDS_DRIVER_PROBLEM)),
                                   {kProblemX, kProblemY, kProblemX + kProblemWidth, kProblemY + kProblemHeight}));
    } else {
        const std::wstring valueFormat = host_.UiString(IDS_VALUE_FORMAT);
        const struct {
            unsigned caption;
            const std::wstring& version;
            int y;
        } lines[] = {{IDS_CAPTION_UTILITY_VERSION, page.utilityVersion, kUtilityY},
                     {IDS_CAPTION_DRIVER_VERSION, page.driverVersion, kDriverY},
                     {IDS_CAPTION_DLL_VERSION, page.libraryVersion, kLibraryY},
                     {IDS_CAPTION_FIRMWARE_VERSION, page.firmwareVersion, kFirmwareY}};
        // Caption and value are drawn as two labels but reported as one text, whose rectangle
        // spans both columns, from 35 to 597.
        for (const auto& line : lines)
            elements.push_back(Element(ROLE_SYSTEM_STATICTEXT,
                                       host_.UiString(line.caption) + startup::FormatWithText(valueFormat, line.version),
                                       {kCaptionX, line.y, kValueX + kValueWidth, line.y + kLineHeight}));
    }
    elements.push_back(Element(ROLE_SYSTEM_STATICTEXT, host_.NoticeString(),
                               {kNoticeX, kNoticeY, kNoticeX + kNoticeWidth, kNoticeY + kLineHeight}));
    return elements;
}
