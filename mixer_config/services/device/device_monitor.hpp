#pragma once
// Device presence and selector state: a group of fields and operations that the dialog holds.
// Everything runs on the dialog's thread.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer_config/services/device/core/device_rules.hpp"
#include "mixer_config/services/device/device_queries.hpp"
#include "mixer_config/services/device/selector_requests.hpp"
#include "win32/handles.hpp"

namespace device {


class DeviceMonitor {
public:
    explicit DeviceMonitor(DeviceQueries& queries) : queries_(&queries) {}

    // The first argument of every library call; the dialog sets it from VLM_GetProductId.
    int productId = 0;

    bool connected = false;
    std::uint32_t portInfo = 255;  // 0 or 1, 255 unknown or not connected
    std::int32_t certifyLevel = -2;  // 0 or 1, -2 unknown or not connected
    std::vector<std::wstring> devicePaths;  // at most kMaxDevicePaths
    SelectorCache selectorCache;
    SelectorRow selectorState = kUnknownRow;

    // The dialog's start: connection, port and certify level, the paths and a fresh cache.
    void StartDeviceState();

    // Registers GUID_DEVINTERFACE_USB_DEVICE notifications for the window; false when refused.
    bool RegisterDeviceArrival(HWND window);
    // First thing at close.
    void WithdrawDeviceArrival() { deviceNotify_.reset(); }
    bool IsRegisteredForArrival() const { return static_cast<bool>(deviceNotify_); }

    // WM_DEVICECHANGE; the dialog answers TRUE whatever happens here. Nothing is redrawn. A device
    // interface going away (query-remove, remove-pending, remove-complete) first cancels the
    // selector requests in flight and closes their handles, so that none holds a device open.
    void OnDeviceChange(WPARAM event, LPARAM data);
    void CheckConnection();

    // Also cancels the selector requests of paths that are gone.
    void RefreshDevicePaths();
    // 0..3, see SelectorQuery. Never waits for an answer that has not come: each path keeps one
    // request in flight, looked at again on the next call; a path that has not answered yet
    // counts as no answer, and only a fresh request gets a short grace to answer at once.
    int QuerySelectorState();
    void RefreshPortInfo();
    void RefreshCertifyLevel();

    // The selector answer of path, as far as it has come (answer[0] still 0xFF: no answer yet);
    // false when the path cannot be opened or the request fails. A fresh request may take until
    // graceUntil (a GetTickCount value) to answer.
    bool ReadSelectorAnswer(const std::wstring& path, std::uint8_t answer[kSelectorAnswerSize], DWORD graceUntil);
    std::size_t SelectorRequestsInFlight() const { return selectorRequests_.InFlight(); }

private:
    DeviceQueries* queries_;
    SelectorRequests selectorRequests_;
    win32::DeviceNotify deviceNotify_;
};

}  // namespace device
