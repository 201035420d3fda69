#pragma once
// The frame's watch over the mixer: the device state read at start and on a routing page's tick,
// what the pages were last told of it, the caution mark's blink and the picture pulse.
#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/page.hpp"
#include "mixer_config/services/device/device_monitor.hpp"

#include <functional>

class DevicePoll {
public:
    explicit DevicePoll(device::DeviceQueries& queries) : monitor_(queries) {}

    device::DeviceMonitor& Monitor() { return monitor_; }
    const device::DeviceMonitor& Monitor() const { return monitor_; }
    routing::DeviceView View() const {
        return {monitor_.connected, monitor_.portInfo, monitor_.certifyLevel, monitor_.selectorState};
    }

    // Connection, port, certify level, the mixer's audio paths and a fresh selector cache. The
    // first connected tick on a routing page takes the certify level over and repaints.
    void Start(int productId);

    // What changed since the last tick, told in order (each a repaint of the whole window);
    // true when the tick ends there (a connection or a selector change).
    using Tell = std::function<void(pages::DeviceEvent)>;
    bool Poll(const Tell& tell);

    // The caution mark blinks while no mixer is connected and no box is shown; true: it did.
    bool Blink(bool messageBoxShown);
    bool CautionOn() const { return cautionOn_; }

    const layout::Pulse& Pulse() const { return pulse_; }
    void AdvancePulse() { pulse_.Advance(); }
    void ResetPulse() { pulse_ = {}; }

private:
    friend struct FrameAccess;

    device::DeviceMonitor monitor_;
    bool lastConnected_ = false;
    int lastCertifyLevel_ = -2;
    bool cautionOn_ = false;
    layout::Pulse pulse_;
};
