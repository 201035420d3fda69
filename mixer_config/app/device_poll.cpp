#include "mixer_config/app/device_poll.hpp"

void DevicePoll::Start(int productId) {
    monitor_.productId = productId;
    cautionOn_ = false;
    monitor_.StartDeviceState();
    lastConnected_ = monitor_.connected;
    // Not the level just read: see Start's comment.
    lastCertifyLevel_ = -2;
    // A fresh selector cache, read before the pages render their captions from it.
    monitor_.selectorState = device::kUnknownRow;
    monitor_.QuerySelectorState();
}

bool DevicePoll::Poll(const Tell& tell) {
    if (monitor_.connected != lastConnected_) {
        lastConnected_ = monitor_.connected;
        monitor_.RefreshDevicePaths();
        monitor_.QuerySelectorState();
        monitor_.RefreshPortInfo();
        monitor_.RefreshCertifyLevel();
        tell(pages::DeviceEvent::Connection);
        return true;
    }
    if (!monitor_.connected) return false;
    monitor_.RefreshCertifyLevel();
    if (monitor_.certifyLevel != lastCertifyLevel_) {
        lastCertifyLevel_ = monitor_.certifyLevel;
        tell(pages::DeviceEvent::Certification);
    }
    if (monitor_.QuerySelectorState() != 3) return false;
    tell(pages::DeviceEvent::Selectors);
    return true;
}

bool DevicePoll::Blink(bool messageBoxShown) {
    if (monitor_.connected || messageBoxShown) return false;
    cautionOn_ = !cautionOn_;
    return true;
}
