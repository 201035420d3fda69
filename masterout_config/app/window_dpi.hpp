#pragma once
// A window's DPI and the metrics for a DPI, through the per-monitor functions where the system
// has them (bound at run time: Windows 10 1607 and later, Wine), else the system's one DPI.
#include <windows.h>

// The DPI the screen's device context reports to this thread (the system's DPI).
int SystemDpi();
// The window's DPI; the system's DPI where there is no per-window one.
int WindowDpi(HWND window);
// GetSystemMetrics for `dpi`.
int SystemMetricForDpi(int index, int dpi);
// The window size that holds a client area of `client` with this frame, at `dpi`.
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD exStyle, int dpi);
// Keeps the dialog manager from rescaling the dialog itself on a change of DPI (Windows 10 1703
// and later), so that the dialog's own layout is the only one; where it does not exist (Wine)
// nothing rescales it anyway.
void KeepDialogLayoutOurs(HWND dialog);
