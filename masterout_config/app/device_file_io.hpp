#pragma once
// The master-out device file in the user's roaming application data:
// "<AppData>\Velmora\decklane\pcmasterout_device.txt". Its folders are never created, and every
// failure is silent.
#include <optional>
#include <string>
#include <string_view>

// Writes `text` ("Disable", a device text) or, for none, a file holding only the byte-order mark.
void WriteMasterOutDevice(const std::optional<std::wstring>& text);
// The file's first line (possibly empty), or nothing when it cannot be read.
std::optional<std::wstring> ReadMasterOutDevice();

// 8-bit text of the ANSI code page as UTF-16, NULs included: the library's device texts, and a
// device file without a byte-order mark (so such a file names its device as the list shows it).
std::wstring AnsiToUtf16(std::string_view bytes);
