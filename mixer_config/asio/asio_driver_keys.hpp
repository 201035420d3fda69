#pragma once
// The mixer's ASIO drivers as seen from outside: their keys below `UserRoot`\SOFTWARE, their
// in-use mutexes, the 32-bit driver's registration and the notice to a running driver. Shared
// by the ASIO page and by a settings load without a window.
#include "mixer_config/asio/core/asio_rules.hpp"
#include "win32/handles.hpp"

#include <windows.h>

namespace asio_keys {

constexpr char kDriverName32[] = "QX-7000 ASIO";  // the 32-bit driver's name in the ASIO driver list

// A driver's settings key below UserRoot\SOFTWARE; null when any step fails. Only a writer
// creates the key.
struct DriverKey {
    win32::RegKey software;
    win32::RegKey driver;
    HKEY get() const { return driver.get(); }
};
DriverKey OpenDriverKey(HKEY userRoot, asio_rules::Driver driver, bool create);

int ReadRate(HKEY userRoot, asio_rules::Driver driver);      // valid rate, else 48000
int ReadBlocks(HKEY userRoot);                                // the 32-bit key's, 1..64, else 4
void WriteBlocks(HKEY userRoot, asio_rules::Driver driver, int blocks);

// Opening is the test; the handle is closed at once and the mutex never waited on.
bool DriverInUse(asio_rules::Driver driver);
// "QX-7000 ASIO" opens through the ASIO driver list (and is closed again at once) on the
// driver worker's thread, within a bound: a driver that does not answer in time counts as not
// installed (for this call: a later one asks again once the driver has returned).
bool DriverInstalled32();
// The thread that creates the driver's object is still inside the driver.
bool DriverStillCreating();
// Tests: the bound of the driver's answer in milliseconds (0: the real one, 3 s).
void SetDriverAnswerBound(DWORD ms);
// Message 0x8001 to the window of class "QX_7000_Asio_WndProc", if there is one; a bounded send.
void NotifyDriver();

}  // namespace asio_keys
