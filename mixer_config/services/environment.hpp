#pragma once
#include <windows.h>

// Wakes the display and makes `window` the foreground window even when another program's
// window is in front (the foreground lock time-out is lifted for the moment).
void BringToForeground(HWND window);
// True for a 32-bit process on 64-bit Windows.
bool IsRunningUnderWow64();
