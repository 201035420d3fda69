#pragma once
// Windows tests and benchmarks: the frame's private state. CMixerConfigDlg and its parts declare
// FrameAccess a friend; the program never uses it. A page's state: page_access.hpp.
#include "mixer_config/app/mixer_config_dlg.hpp"

// Each takes the dialog (or a test's subclass of it), const or not.
struct FrameAccess {
    // The device poll
    template <class D>
    static auto& Device(D& d) {
        return d.devicePoll_.monitor_;
    }
    template <class D>
    static auto& LastConnected(D& d) {
        return d.devicePoll_.lastConnected_;
    }
    template <class D>
    static auto& LastCertifyLevel(D& d) {
        return d.devicePoll_.lastCertifyLevel_;
    }
    template <class D>
    static auto& CautionOn(D& d) {
        return d.devicePoll_.cautionOn_;
    }
    template <class D>
    static auto& Pulse(D& d) {
        return d.devicePoll_.pulse_;
    }
    // The window's settings
    template <class D>
    static auto& Launch(D& d) {
        return d.windowSettings_.launch_;
    }
    // The settings menu
    template <class D>
    static auto& ModalBoxes(D& d) {
        return d.settingsMenu_.modalBoxes_;
    }
    template <class D>
    static auto& SettingsMenuOf(D& d) {
        return d.settingsMenu_;
    }
    // The frame itself
    template <class D>
    static auto& CurrentSlot(D& d) {
        return d.currentSlot_;
    }
    template <class D>
    static void Broadcast(D& d, pages::DeviceEvent event) {
        d.BroadcastDeviceEvent(event);
    }
    template <class D>
    static auto& StartDpi(D& d) {
        return d.startDpi_;
    }
    template <class D>
    static auto& IdleStepsAllowed(D& d) {
        return d.idleStepsAllowed_;
    }
    // The first paint has been made; a page (or the icons) is still left to after it.
    template <class D>
    static bool FirstPaintDone(const D& d) {
        return d.firstPaintDone_;
    }
    template <class D>
    static bool StartPending(const D& d) {
        return d.startPending_;
    }
    // The parts alone
    static auto& Bands(TabBand& band) { return band.bands_; }
    static auto& LaunchOf(WindowSettings& settings) { return settings.launch_; }
    template <class D>
    static auto& LibraryMissing(D& d) {
        return d.libraryMissing_;
    }
    template <class D>
    static auto& RunningUnderWow64(D& d) {
        return d.runningUnderWow64_;
    }
    template <class D>
    static auto& ConnectedLabel(D& d) {
        return d.connectedLabel_;
    }
    template <class D>
    static auto& NotConnectedLabel(D& d) {
        return d.notConnectedLabel_;
    }
};
