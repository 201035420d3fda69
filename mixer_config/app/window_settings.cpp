/*
 * Keeps the window's position, its tab and a launch request in the user's registry settings. Each
 * operation first finds the user's root, which is the current user or, in auto mode, a named key
 * below HKEY_USERS. Placing the window reads the saved position, converts it to the window's DPI
 * and checks it against the monitors; saving writes the position back with its DPI and clears the
 * launch request. Polling is separate: it holds its key open between looks and combines what it
 * reads with the launch state kept in the object.
 */
#include "mixer_config/app/window_settings.hpp"

#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/services/core/startup.hpp"

#include <vector>

namespace {

// The list parameter carries a pointer to the caller's vector. Returning TRUE goes on to the next
// monitor, and coordinates can be negative for one left of or above the primary.
BOOL CALLBACK AddMonitorRect(HMONITOR, HDC, LPRECT r, LPARAM list) {
    reinterpret_cast<std::vector<frame::Rect>*>(list)->push_back({r->left, r->top, r->right, r->bottom});
    return TRUE;
}

// Every monitor's rectangle; the desktop window's client rectangle where none can be had.
std::vector<frame::Rect> MonitorRects() {
    std::vector<frame::Rect> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitorRect, reinterpret_cast<LPARAM>(&monitors));
    // With this fallback the placement gets at least one rectangle to test against.
    if (monitors.empty()) {
        RECT desktop{};
        ::GetClientRect(::GetDesktopWindow(), &desktop);
        monitors.push_back({desktop.left, desktop.top, desktop.right, desktop.bottom});
    }
    return monitors;
}

// The cast restores the sign, so a stored 0xFFFFFFF6 is read as -10. A coordinate with the same
// bits as kMissingValue would count as not saved.
std::optional<int> ReadCoordinate(HKEY key, const wchar_t* name) {
    const std::uint32_t value = RegistryReadDword(key, name);
    if (value == startup::kMissingValue) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

// Outside auto mode the default UserRoot stands for HKEY_CURRENT_USER. In auto mode a key that
// does not open gives a null root, and callers then neither read nor write settings.
UserRoot WindowSettings::OpenUserRoot() const {
    if (!autoMode_) return {};
    return UserRoot(RegistryOpen(HKEY_USERS, keyName_ ? keyName_ : L""));
}

void WindowSettings::Place(HWND window) const {
    int width = 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + layout::kClientWidth;
    int height = 2 * ::GetSystemMetrics(SM_CYDLGFRAME) + ::GetSystemMetrics(SM_CYCAPTION) + layout::kClientHeight;
    // The sizes above hold for the base DPI only, so any other scale replaces both.
    if (const dpi::Scale scale = dpi::WindowScale(window); !scale.IsBase()) {
        // The client area scaled, and a frame sized for that DPI.
        const SIZE size = dpi::WindowSizeFor(window, scale.Size(layout::kClientWidth), scale.Size(layout::kClientHeight),
                                             scale.Dpi());
        width = size.cx;
        height = size.cy;
    }
    RECT current{};
    ::GetWindowRect(window, &current);

    std::optional<int> posX, posY;
    const UserRoot userRoot = OpenUserRoot();
    if (win32::RegKey key = RegistryOpen(userRoot.get(), kSettingsKeyPath)) {
        posX = ReadCoordinate(key.get(), L"PosX");
        posY = ReadCoordinate(key.get(), L"PosY");
        // In pixels of the DPI it was saved at: the same place at the window's.
        const std::uint32_t savedDpi = RegistryReadDword(key.get(), L"PosDpi");
        // A missing DPI is passed on as empty, and the coordinates then count as 96-DPI pixels.
        const std::optional<std::uint32_t> from =
            savedDpi == startup::kMissingValue ? std::nullopt : std::optional<std::uint32_t>(savedDpi);
        const int now = dpi::WindowDpi(window);
        // Conversion comes before the monitor check, which needs the pixels of the window's DPI:
        // 1900 saved at 96 is tested as 3800 at 192.
        if (posX) posX = frame::SavedCoordinateAt(*posX, from, now);
        if (posY) posY = frame::SavedCoordinateAt(*posY, from, now);
    }
    const frame::Placement placement = frame::PlaceWindow({current.left, current.top, current.right, current.bottom},
                                                          posX, posY, width, height, MonitorRects());
    // The new size is set either way; in the other branch SWP_NOMOVE makes the zero position
    // ignored.
    if (placement.move) {
        ::SetWindowPos(window, nullptr, placement.rect.left, placement.rect.top, width, height, SWP_NOZORDER);
    } else {
        ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
}

// The number is returned as stored, without a check against the count of slots.
std::optional<std::uint32_t> WindowSettings::SavedTab() const {
    if (autoMode_) return std::nullopt;
    win32::RegKey key = RegistryOpen(HKEY_CURRENT_USER, kSettingsKeyPath);
    const std::uint32_t tab = RegistryReadDword(key.get(), L"Tab");
    if (tab == startup::kMissingValue) return std::nullopt;
    return tab;
}

void WindowSettings::Save(HWND window, int slot) const {
    const UserRoot userRoot = OpenUserRoot();
    const SettingsKey key = OpenOrCreateSettingsKey(userRoot.get());
    if (!key.get()) return;
    RECT rect;
    ::GetWindowRect(window, &rect);
    RegistryWriteDword(key.get(), L"Tab", static_cast<std::uint32_t>(slot));
    RegistryWriteDword(key.get(), L"PosX", static_cast<std::uint32_t>(rect.left));
    RegistryWriteDword(key.get(), L"PosY", static_cast<std::uint32_t>(rect.top));
    RegistryWriteDword(key.get(), L"PosDpi", static_cast<std::uint32_t>(dpi::WindowDpi(window)));
    // Writing 0 takes the request, so the next start does not find it still set.
    RegistryWriteDword(key.get(), L"AsioConfigLaunch", 0);
}

WindowSettings::Launch WindowSettings::PollLaunch(int currentSlot) {
    // Ticks without a look end here, before the registry is touched.
    if (!launchPoll_.Tick()) return Launch::None;
    if (!ReadAsioConfigLaunch()) return Launch::None;
    // A request asks for the ASIO page until the user has chosen a tab; after that it only raises
    // the window.
    return frame::TakeLaunchRequest(launch_, currentSlot) ? Launch::ShowAsio : Launch::Raise;
}

// The key stays open between looks: one read a second instead of three opens and closes. A key
// that went away meanwhile (deleted, perhaps made anew with a request in it) is opened again.
bool WindowSettings::ReadAsioConfigLaunch() {
    std::uint32_t value = startup::kMissingValue;
    // The first attempt may meet a stale key, and the second opens it afresh. The limit keeps a
    // key that goes on failing from holding up the tick.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!launchKey_.get()) {
            launchRoot_ = OpenUserRoot();
            launchKey_ = OpenOrCreateSettingsKey(launchRoot_.get());
        }
        LONG status = ERROR_SUCCESS;
        value = RegistryReadDword(launchKey_.get(), L"AsioConfigLaunch", &status);
        // ERROR_FILE_NOT_FOUND means the key is good and only the value is absent, so reopening
        // would not help. Other errors drop the key, and after a second failure the next look
        // starts by opening it.
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) break;
        launchKey_ = {};
    }
    return value != startup::kMissingValue && value != 0;
}
