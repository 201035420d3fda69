#pragma once
// Ctrl+C anywhere in the window: a plain-text report for support on the clipboard (English): the
// program's own file version, the four versions read afresh, the device state, the interface
// language and whether the library loaded.
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/services/device/device_monitor.hpp"

#include <windows.h>

bool CopyDiagnosticsReport(HWND owner, pages::MixerLibrary& library, const device::DeviceMonitor& device);
