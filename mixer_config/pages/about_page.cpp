// About page: the versions of the utility, driver, library and firmware. Display only.
#include "mixer_config/app/core/startup.hpp"
#include "mixer_config/app/device_library/device_library.hpp"
#include "mixer_config/app/language.hpp"
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/pages/core/versions.hpp"
#include "string_ids.h"

namespace {

constexpr COLORREF kPageBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kNearBlack = RGB(0x00, 0x00, 0x01);
constexpr int kLineHeight = 14;
constexpr int kCaptionX = 35, kCaptionWidth = 160;
constexpr int kValueX = 207, kValueWidth = 390;
constexpr int kUtilityY = 204, kDriverY = 220, kLibraryY = 236, kFirmwareY = 284;
constexpr int kProblemX = 36, kProblemY = 236, kProblemWidth = 500, kProblemHeight = 40;
constexpr int kTitleX = 97, kTitleY = 133, kTitleWidth = 460;
constexpr int kNoticeX = 194, kNoticeY = 493, kNoticeWidth = 230;
constexpr int kSeparatorY = 253, kSeparatorLeft = 38, kSeparatorRight = 556;

// The library's text answer, or empty.
std::wstring VersionText(int (*query)(int, std::wstring&), int productId) {
    std::wstring text;
    if (query(productId, text) != vlm::kStatusDone) text.clear();
    return text;
}

}  // namespace

void CMixerConfigDlg::InitAboutPage() {
    aboutPage.toolIcon = LoadImageResource(::GetModuleHandleW(nullptr), L"tool-icon");
    RefreshAboutPage();
}

versions::VersionTexts CMixerConfigDlg::ReadVersions() const {
    versions::VersionTexts read;
    read.driver = VersionText(devlib::VLM_GetDriverVersionText, productId);
    read.utility = VersionText(devlib::VLM_GetUtilityVersionText, productId);
    read.library = VersionText(devlib::VLM_GetLibraryVersionText, productId);
    std::optional<int> firmware;
    if (device.connected) {
        int number = 0xFFFF;
        if (devlib::VLM_GetFirmwareVersion(productId, vlm::kMainUnit, number) == vlm::kStatusDone) firmware = number;
    }
    read.firmware = versions::FirmwareText(firmware);
    return read;
}

void CMixerConfigDlg::RefreshAboutPage() {
    AboutPage& page = aboutPage;
    const versions::VersionTexts read = ReadVersions();
    page.driverVersion = read.driver;
    page.utilityVersion = read.utility;
    page.libraryVersion = read.library;
    page.firmwareVersion = read.firmware;

    HWND w = m_hWnd;
    HFONT textFont = fonts.textFont.get();
    auto single = [&](LabelSlot& slot, int width, const std::wstring& text, HFONT font) {
        slot.Clear();
        RenderLabel(w, slot, 0, 0, width, kLineHeight, text.c_str(), kNearBlack, kPageBackground, font, nullptr);
    };
    const std::wstring valueFormat = LoadUiString(IDS_VALUE_FORMAT);
    auto value = [&](const std::wstring& version) { return startup::FormatWithText(valueFormat, version); };

    single(page.title, kTitleWidth, WindowTitle(), textFont);
    single(page.utilityCaption, kCaptionWidth, LoadUiString(IDS_CAPTION_UTILITY_VERSION), textFont);
    single(page.driverCaption, kCaptionWidth, LoadUiString(IDS_CAPTION_DRIVER_VERSION), textFont);
    single(page.libraryCaption, kCaptionWidth, LoadUiString(IDS_CAPTION_DLL_VERSION), textFont);
    single(page.firmwareCaption, kCaptionWidth, LoadUiString(IDS_CAPTION_FIRMWARE_VERSION), textFont);
    page.driverProblem = page.driverVersion.empty() || libraryMissing;
    if (page.driverProblem) {
        page.driverValue.Clear();
        RenderWrappedLabel(w, page.driverValue, 0, 0, kProblemWidth, kProblemHeight,
                           LoadUiString(IDS_DRIVER_PROBLEM).c_str(), kNearBlack, kPageBackground, textFont, 0,
                           fonts.labelFont.get(), IsWesternLanguage());
    } else {
        single(page.driverValue, kValueWidth, value(page.driverVersion), textFont);
    }
    wchar_t notice[256] = {};
    LoadNoticeString(notice, 256);
    single(page.notice, kNoticeWidth, notice, fonts.labelFont.get());
    single(page.utilityValue, kValueWidth, value(page.utilityVersion), textFont);
    single(page.libraryValue, kValueWidth, value(page.libraryVersion), textFont);
    single(page.firmwareValue, kValueWidth, value(page.firmwareVersion), textFont);
}

void CMixerConfigDlg::PaintAboutPage(HDC dc) {
    const AboutPage& page = aboutPage;
    DrawImage(dc, page.toolIcon.get(), 38, 115);
    DrawLabel(dc, page.title, kTitleX, kTitleY, kTitleWidth, kLineHeight);
    DrawLabel(dc, page.notice, kNoticeX, kNoticeY, kNoticeWidth, kLineHeight);
    if (page.driverProblem || libraryMissing) {
        DrawLabel(dc, page.driverValue, kProblemX, kProblemY, kProblemWidth, kProblemHeight);
        return;
    }
    const struct {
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
    win32::GdiPen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    win32::SelectGuard select(dc, pen.get());
    ::MoveToEx(dc, kSeparatorLeft, kSeparatorY, nullptr);
    ::LineTo(dc, kSeparatorRight, kSeparatorY);
}
