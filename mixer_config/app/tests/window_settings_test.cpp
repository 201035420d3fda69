// WindowSettings against the real registry (HKCU\Software\Velmora\QX-7000) and a real window.
#include "mixer_config/app/window_settings.hpp"

#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/services/core/startup.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test starts and ends with the settings key deleted, so a run discards what the current user
// had saved there. The tests share that one key, and two runs at once would disturb each other.
struct WindowSettingsTest : testing::Test {
    HWND window = nullptr;
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        // The tests that expect the window not to move rely on this position, 10,20. A popup takes
        // the position and size as given, and without WS_VISIBLE it stays hidden.
        window = ::CreateWindowExW(0, L"STATIC", L"settings", WS_POPUP | WS_CAPTION, 10, 20, 50, 40, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        ::DestroyWindow(window);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    }
    static std::uint32_t Read(const wchar_t* name) {
        win32::RegKey key = RegistryOpen(HKEY_CURRENT_USER, kSettingsKeyPath);
        return RegistryReadDword(key.get(), name);
    }
    // Creates the key when needed, because SetUp has just deleted it.
    static void Write(const wchar_t* name, std::uint32_t value) {
        win32::RegKey key = RegistryCreate(HKEY_CURRENT_USER, kSettingsKeyPath);
        RegistryWriteDword(key.get(), name, value);
    }
    RECT Rect() const {
        RECT r{};
        ::GetWindowRect(window, &r);
        return r;
    }
};

}  // namespace

TEST_F(WindowSettingsTest, SavedAtTheCloseAndPlacedAgainAtTheStart) {
    WindowSettings settings;
    EXPECT_EQ(settings.SavedTab(), std::nullopt) << "nothing saved yet";
    ::SetWindowPos(window, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    settings.Save(window, 2);
    EXPECT_EQ(Read(L"Tab"), 2u);
    EXPECT_EQ(Read(L"PosX"), 100u);
    EXPECT_EQ(Read(L"PosY"), 120u);
    EXPECT_EQ(Read(L"AsioConfigLaunch"), 0u) << "a request is taken by the close";
    EXPECT_EQ(settings.SavedTab(), 2u);

    ::SetWindowPos(window, nullptr, 300, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The window was moved away after the save, so only the stored position can bring it back to
    // 100,120.
    settings.Place(window);
    const RECT placed = Rect();
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, 120);
    // Place works out this size only while the window is at the base scale; at another one the
    // frame comes from dpi::WindowSizeFor.
    EXPECT_EQ(placed.right - placed.left, 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + layout::kClientWidth);
    EXPECT_EQ(placed.bottom - placed.top,
              2 * ::GetSystemMetrics(SM_CYDLGFRAME) + ::GetSystemMetrics(SM_CYCAPTION) + layout::kClientHeight);
}

TEST_F(WindowSettingsTest, APositionOffEveryMonitorOnlySizesTheWindow) {
    // A negative coordinate is stored as its 32-bit pattern and turned back into a signed number
    // when read.
    Write(L"PosX", static_cast<std::uint32_t>(-30000));
    Write(L"PosY", 50);
    WindowSettings settings;
    settings.Place(window);
    const RECT placed = Rect();
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right - placed.left, 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + layout::kClientWidth);
}

// A position is saved with the DPI it is in, and placed again at the window's DPI; one saved
// without it is in 96-DPI pixels. Off every monitor only the size is set, at any DPI.
TEST_F(WindowSettingsTest, APositionIsPlacedAgainAtTheWindowsDpi) {
    struct Case {
        int x, y;
        std::uint32_t savedDpi;  // 0: none saved
        int dpiNow;
        int left, top;
    };
    // The expected position is the saved one times the DPI now, divided by the saved DPI: 300,240
    // saved at 144 becomes 200,160 at 96, and 100,120 without a DPI becomes 150,180 at 144.
    const Case cases[] = {
        {100, 120, 0, 144, 150, 180},
        {300, 240, 144, 96, 200, 160},
        {200, 100, 96, 96, 200, 100},
        {1900, 700, 96, 192, 10, 20},  // 3800 at 192: off every monitor
    };
    // Every case begins with the key deleted and the window back at 10,20, the position the last
    // row expects to find unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at " << c.savedDpi << " -> " << c.dpiNow);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        Write(L"PosX", static_cast<std::uint32_t>(c.x));
        Write(L"PosY", static_cast<std::uint32_t>(c.y));
        if (c.savedDpi) Write(L"PosDpi", c.savedDpi);
        ::SetWindowPos(window, nullptr, 10, 20, 50, 40, SWP_NOZORDER);
        // This has to come before Place and Save, which both ask dpi for the window's DPI.
        dpi::KeepWindowDpi(window, c.dpiNow);
        WindowSettings settings;
        settings.Place(window);
        const RECT placed = Rect();
        EXPECT_EQ(placed.left, c.left);
        EXPECT_EQ(placed.top, c.top);
        // The client area is compared, as the frame around it has a different size at each DPI.
        RECT client{};
        ::GetClientRect(window, &client);
        const dpi::Scale scale(c.dpiNow);
        EXPECT_EQ(client.right, scale.Size(layout::kClientWidth));
        EXPECT_EQ(client.bottom, scale.Size(layout::kClientHeight));
        // Save writes where the window is now, not what was read: the second case, loaded as 300
        // at 144, is stored as 200 at 96.
        settings.Save(window, 0);
        EXPECT_EQ(Read(L"PosDpi"), static_cast<std::uint32_t>(c.dpiNow)) << "saved with the DPI it is in";
        EXPECT_EQ(Read(L"PosX"), static_cast<std::uint32_t>(c.left));
        dpi::ForgetWindowDpi(window);
    }
}

TEST_F(WindowSettingsTest, AutoModeReadsNoTabAndUsesTheUsersKey) {
    Write(L"Tab", 3);
    WindowSettings settings;
    EXPECT_EQ(settings.SavedTab(), 3u);
    EXPECT_EQ(settings.OpenUserRoot().get(), HKEY_CURRENT_USER);
    // SetAutoKey keeps the pointer and not a copy, so the string has to outlive the settings; a
    // literal does.
    settings.SetAutoKey(L"NoSuchUser");
    EXPECT_TRUE(settings.AutoMode());
    // The 3 is still in HKEY_CURRENT_USER, but auto mode returns before reading it.
    EXPECT_EQ(settings.SavedTab(), std::nullopt);
    EXPECT_EQ(settings.OpenUserRoot().get(), nullptr) << "HKEY_USERS\\NoSuchUser does not open";
    // The user's root is null here, so Save gets no settings key and returns before its first
    // write.
    settings.Save(window, 1);
    EXPECT_EQ(Read(L"Tab"), 3u) << "nothing is written without the user's root";
}

TEST_F(WindowSettingsTest, TheLaunchRequestIsReadOnTheSecondTickThenEveryTenth) {
    using Launch = WindowSettings::Launch;
    WindowSettings settings;
    settings.StartPolling();
    Write(L"AsioConfigLaunch", 1);
    std::vector<Launch> seen;
    // The request is already set before the first tick, so the None results come from the tick
    // count and not from a missing value.
    for (int tick = 0; tick < 12; ++tick) seen.push_back(settings.PollLaunch(0));
    std::vector<Launch> expected(12, Launch::None);
    // Index 1 is the second tick and index 11 the twelfth, ten ticks later.
    expected[1] = Launch::ShowAsio;  // the first read switches to the ASIO page
    expected[11] = Launch::ShowAsio;  // still requested, the user chose no tab
    EXPECT_EQ(seen, expected);

    settings.UserChoseTab();
    // The count runs on from the twelve ticks above: nine more pass without a look, and the tenth,
    // tick 22, reads again.
    for (int tick = 0; tick < 9; ++tick) EXPECT_EQ(settings.PollLaunch(0), Launch::None);
    EXPECT_EQ(settings.PollLaunch(0), Launch::Raise) << "a tab the user chose stays; the window comes up";
    EXPECT_TRUE(FrameAccess::LaunchOf(settings).launchSeen);

    Write(L"AsioConfigLaunch", 0);
    // Ten ticks are sure to include one look, tick 32, which finds the 0.
    for (int tick = 0; tick < 10; ++tick) EXPECT_EQ(settings.PollLaunch(0), Launch::None) << "no request";
    // Starting again clears what was remembered of the launch, the user's choice of a tab
    // included.
    settings.StartPolling();
    EXPECT_FALSE(FrameAccess::LaunchOf(settings).launchSeen);
}

// The key is kept open between looks; one deleted meanwhile and made anew with a request in it
// is opened again, so that request is seen on the next look.
TEST_F(WindowSettingsTest, ALaunchRequestInASettingsKeyMadeAnewIsSeen) {
    using Launch = WindowSettings::Launch;
    WindowSettings settings;
    settings.StartPolling();
    // The look on the second tick creates the missing key and keeps it open, which is why the
    // deletion below finds something to delete.
    for (int tick = 0; tick < 2; ++tick) EXPECT_EQ(settings.PollLaunch(0), Launch::None) << "no request yet";
    ASSERT_EQ(::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath), ERROR_SUCCESS) << "the key and what it holds";
    // This makes a new key at the same path, while the handle kept by settings still belongs to
    // the deleted one.
    Write(L"AsioConfigLaunch", 1);
    std::vector<Launch> seen;
    for (int tick = 0; tick < 10; ++tick) seen.push_back(settings.PollLaunch(0));
    std::vector<Launch> expected(10, Launch::None);
    // Two ticks have gone by, so the next look is on tick 12, the tenth of this loop.
    expected[9] = Launch::ShowAsio;
    EXPECT_EQ(seen, expected);
}
