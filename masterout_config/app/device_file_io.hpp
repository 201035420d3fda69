#pragma once
// The master-out device file in the user's roaming application data:
// "<AppData>\Velmora\decklane\pcmasterout_device.txt". Its folders are never created, and every
// failure is silent.
#include <optional>
#include <string>

// Writes `text` ("Disable", a device text) or, for none, a file holding only the byte-order mark.
void WriteMasterOutDevice(const std::optional<std::wstring>& text);
// The file's first line (possibly empty), or nothing when it cannot be read.
std::optional<std::wstring> ReadMasterOutDevice();
