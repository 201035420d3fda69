// A page driven alone, against a small fake host: no dialog, no device library. The MIXER
// OUTPUT page's notifications render the row's value label again and mark the window for a repaint.
#include "mixer_config/pages/mixer_output_page.hpp"

#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/page_access.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Six lists of three items ("P<pair> I<item>"), four levels ("L<level>"); every current choice 0.
class FakeLibrary final : public pages::MixerLibrary {
public:
    bool Loaded() const override { return true; }
    int ProductId() const override { return 1; }
    // The comma expression fills the out-parameter first and then returns the status, so the
    // one-line getters here report a value and success together. The pair is ignored: any pair
    // number gets three items.
    int GetNumOfInputAudioIndex(int, int& count) override { return count = 3, vlm::kStatusDone; }
    // Only the item is checked, not the pair: pair 1, item 2 gives "P1 I2", and pair 6 would be
    // answered too. A bad item returns before the text is touched, leaving the caller's string as
    // it was.
    int GetUSBInputAudioText(int pair, int item, int, std::wstring& text) override {
        if (item < 0 || item >= 3) return vlm::kStatusBadArgument;
        text = L"P" + std::to_wstring(pair) + L" I" + std::to_wstring(item);
        return vlm::kStatusDone;
    }
    // Stays 0 even after SetUSBInputAudio, which accepts a choice without storing it. A text for
    // another item can therefore only come from an index the page was given.
    int GetCurrentUSBInputAudioIndex(int, int& item) override { return item = 0, vlm::kStatusDone; }
    int SetUSBInputAudio(int, int, int) override { return vlm::kStatusDone; }
    int GetNumOfBoostLevelIndex(int& count) override { return count = 4, vlm::kStatusDone; }
    int GetBoostLevelText(int level, int, std::wstring& text) override {
        if (level < 0 || level >= 4) return vlm::kStatusBadArgument;
        text = L"L" + std::to_wstring(level);
        return vlm::kStatusDone;
    }
    int GetCurrentBoostLevelIndex(int& level) override { return level = 0, vlm::kStatusDone; }
    int SetBoostLevelIndex(int, int) override { return vlm::kStatusDone; }
    int GetWarningTextForSetUSBAudioInput(int, int, int, std::wstring& text, int) override {
        text = L"warning";
        return vlm::kStatusDone;
    }
    int GetDriverVersionText(std::wstring& text) override { return text = L"1", vlm::kStatusDone; }
    int GetUtilityVersionText(std::wstring& text) override { return text = L"1", vlm::kStatusDone; }
    int GetLibraryVersionText(std::wstring& text) override { return text = L"1", vlm::kStatusDone; }
    int GetFirmwareVersion(int, int& version) override { return version = 0x123, vlm::kStatusDone; }
};

// A hidden window of its own for the labels; repaints are counted, not made.
class FakeHost final : public pages::PageHost {
public:
    // STATIC is a system window class, so nothing has to be registered first. Without WS_VISIBLE
    // the popup stays off the screen but still gives the page a real window handle.
    FakeHost()
        : window_(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 596, 556, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr)),
          fonts_(CreateLabelFonts(L"Arial", false)) {}
    ~FakeHost() { ::DestroyWindow(window_); }

    // Full and partial redraws share this count, so a zero rules out both.
    int redraws = 0;      // painted at once
    int invalidates = 0;  // marked for a later paint

    HWND Window() const override { return window_; }
    void RedrawAll() override { ++redraws; }
    void RedrawArea(const RECT&) override { ++redraws; }
    void InvalidateAll() override { ++invalidates; }
    const Gdiplus::Bitmap* FrameImage(const wchar_t*) const override { return nullptr; }
    const LabelFonts& Fonts() const override { return fonts_; }
    const LabelSlot& ConnectionCaption(bool) const override { return caption_; }
    routing::DeviceView RoutingView() const override { return {}; }
    bool RunningUnderWow64() const override { return false; }
    UserRoot OpenUserRoot() const override { return {}; }
    pages::MixerLibrary& Library() override { return library_; }
    // Puts the id in the text, so id 101 reads "text 101" without any string resources.
    std::wstring UiString(unsigned id) const override { return L"text " + std::to_wstring(id); }
    std::wstring NoticeString() const override { return L"notice"; }
    std::wstring Title() const override { return L"title"; }
    bool WesternLanguage() const override { return true; }
    const layout::Pulse& Pulse() const override { return pulse_; }
    bool CautionOn() const override { return false; }
    bool MessageBoxShown() const override { return false; }

private:
    HWND window_;
    LabelFonts fonts_;
    LabelSlot caption_;
    FakeLibrary library_;
    layout::Pulse pulse_;
};

class PageAloneTest : public testsupport::GdiplusSuite {};

}  // namespace

TEST_F(PageAloneTest, NotificationsRenderTheRowsValueAgainAndMarkTheWindowForARepaint) {
    // Declared before the page, which is built on it, so the host and its window are destroyed
    // after the page.
    FakeHost host;
    MixerOutputPage page(host);
    page.Initialise();
    // Runs the preparation to its end, until PrepareStep returns false, so the starting labels can
    // be checked below.
    while (page.PrepareStep()) {  // what the frame runs in its idle time
    }
    // A reference, not a copy: the later checks see what each notification changed.
    const auto& state = testsupport::StateOf(page);
    ASSERT_EQ(state.valueLabels[1].text, L"P1 I0");
    ASSERT_EQ(state.levelValueLabel.text, L"L0");

    // Taken after the preparation, so the checks below count only the repaints the notifications
    // ask for.
    const int before = host.invalidates;
    // The fake library still reports item 0 as current, so "P1 I2" has to come from the item
    // passed here.
    page.OnInputAudioChanged(1, 2);
    EXPECT_EQ(state.sendChoice[1], 2);
    EXPECT_EQ(state.valueLabels[1].text, L"P1 I2") << "the row's value is rendered again";
    EXPECT_TRUE(state.valueLabels[1].rendered);
    EXPECT_FALSE(state.valueLabels[1].slot.empty());
    EXPECT_EQ(state.valueLabels[0].text, L"P0 I0") << "another row keeps its value";
    EXPECT_EQ(host.invalidates, before + 1);

    page.OnInputAudioChanged(1, 2);
    EXPECT_EQ(host.invalidates, before + 1) << "the same choice again changes nothing";
    // Pairs run from 0 to 5, so 6 is the first one past the end. The fake library would accept it,
    // so the page itself has to turn it away.
    page.OnInputAudioChanged(6, 1);
    EXPECT_EQ(host.invalidates, before + 1) << "no such pair";

    // 3 is the last of the four levels. It is the second accepted change, hence before + 2.
    page.OnBoostLevelChanged(3);
    EXPECT_EQ(state.outputLevel, 3);
    EXPECT_EQ(state.levelValueLabel.text, L"L3");
    EXPECT_FALSE(state.levelValueLabel.slot.empty());
    EXPECT_EQ(host.invalidates, before + 2);
    // Counted from the host's construction, so this covers Initialise and the preparation steps as
    // well.
    EXPECT_EQ(host.redraws, 0) << "a notification paints nothing at once";
    page.Close();
}
