#pragma once
// What the frame keeps of itself in the user's registry (Software\Velmora\QX-7000): the window's
// position and tab, read at start and written at the close, and the ASIO configuration's launch
// request ("AsioConfigLaunch"), polled on the frame's ticks. In auto mode the user's root is
// HKEY_USERS\<key>.
#include "mixer_config/app/core/frame.hpp"
#include "mixer_config/services/registry.hpp"

#include <windows.h>

#include <cstdint>
#include <optional>

class WindowSettings {
public:
    // Auto mode: per-user settings live below HKEY_USERS\`keyName`.
    void SetAutoKey(const wchar_t* keyName) {
        autoMode_ = true;
        keyName_ = keyName;
        launchKey_ = {};
        launchRoot_ = {};
    }
    bool AutoMode() const { return autoMode_; }
    UserRoot OpenUserRoot() const;

    // Sizes the window for the client area and moves it to the saved position when that lies
    // on a monitor.
    void Place(HWND window) const;
    // The tab saved at the last close; none in auto mode.
    std::optional<std::uint32_t> SavedTab() const;
    // At the close: the tab, the position, and the launch request taken.
    void Save(HWND window, int slot) const;

    // What a tick's look at the launch request asks of the frame.
    enum class Launch { None, Raise, ShowAsio };
    Launch PollLaunch(int currentSlot);
    void UserChoseTab() { launch_.userChoseTab = true; }
    // At start: the next read comes on the second tick.
    void StartPolling() {
        launch_ = {};
        launchPoll_.Reset();
    }

private:
    friend struct FrameAccess;

    bool ReadAsioConfigLaunch();

    bool autoMode_ = false;
    const wchar_t* keyName_ = nullptr;
    frame::LaunchPoll launchPoll_;
    frame::LaunchState launch_;  // userChoseTab, launchSeen
    // The settings key the launch request is read from, kept open from one look to the next.
    UserRoot launchRoot_;
    SettingsKey launchKey_;
};
