#pragma once
// Windows tests: a window of our own that hands WM_DEVICECHANGE to a DeviceMonitor, as the
// dialog does, and remembers what it was told.
#include "mixer_config/services/device/device_monitor.hpp"

#include <windows.h>
#include <dbt.h>

#include <vector>

namespace device {

class DeviceWindow {
public:
    struct Event {
        WPARAM event;
        bool deviceInterface;  // the data names a device interface (not a plain broadcast)
    };

    explicit DeviceWindow(DeviceMonitor& monitor) : monitor_(monitor) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &DeviceWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"device_test_window";
        ::RegisterClassW(&wc);
        window_ = ::CreateWindowExW(0, wc.lpszClassName, L"device test", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                    nullptr, wc.hInstance, this);
    }
    ~DeviceWindow() {
        if (window_) ::DestroyWindow(window_);
    }
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    HWND get() const { return window_; }
    std::vector<Event> events;

    // Pumps messages until an interface event `event` arrives or the time is up.
    bool WaitForInterfaceEvent(WPARAM event, DWORD ms) {
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < ms) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            for (const Event& e : events)
                if (e.deviceInterface && e.event == event) return true;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE)
            ::SetWindowLongPtrW(w, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        auto* self = reinterpret_cast<DeviceWindow*>(::GetWindowLongPtrW(w, GWLP_USERDATA));
        if (msg == WM_DEVICECHANGE && self) {
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lp);
            self->events.push_back({wp, header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE});
            self->monitor_.OnDeviceChange(wp, lp);
            return TRUE;
        }
        return ::DefWindowProcW(w, msg, wp, lp);
    }

    DeviceMonitor& monitor_;
    HWND window_ = nullptr;
};

}  // namespace device
