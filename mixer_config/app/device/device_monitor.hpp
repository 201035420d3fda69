#pragma once
// Device presence and selector state: a group of fields and operations that the dialog holds.
// Everything runs on the dialog's thread.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer_config/app/device/core/device_rules.hpp"
#include "mixer_config/app/device/device_queries.hpp"
#include "win32/handles.hpp"

namespace device {

// The selector request: FILE_DEVICE_UNKNOWN, function 2, METHOD_BUFFERED, read and write access.
constexpr DWORD kSelectorIoctl = 0x0022C008;
// How long one selector request may take before it is cancelled and counts as no answer.
constexpr DWORD kSelectorAnswerTimeoutMs = 500;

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

    // WM_DEVICECHANGE; the dialog answers TRUE whatever happens here. Nothing is redrawn.
    void OnDeviceChange(WPARAM event, LPARAM data);
    void CheckConnection();

    void RefreshDevicePaths();
    // 0..3, see SelectorQuery.
    int QuerySelectorState();
    void RefreshPortInfo();
    void RefreshCertifyLevel();

    // One selector request to path; true when it completed (answer[0] still 0xFF: no answer) or
    // was given up after timeoutMs. False when the path cannot be opened or the request fails.
    static bool ReadSelectorAnswer(const wchar_t* path, std::uint8_t answer[kSelectorAnswerSize],
                                   DWORD timeoutMs = kSelectorAnswerTimeoutMs);

private:
    DeviceQueries* queries_;
    win32::DeviceNotify deviceNotify_;
};

}  // namespace device
