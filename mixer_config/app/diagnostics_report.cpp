#include "mixer_config/app/diagnostics_report.hpp"

#include "mixer_config/services/core/startup.hpp"
#include "mixer_config/services/language.hpp"
#include "mixer_config/pages/about_page.hpp"
#include "mixer_config/pages/core/diagnostics.hpp"
#include "string_ids.h"

#include <cstring>
#include <vector>

namespace {

// "a.b.c.d" from the program's own version resource; empty when it has none.
std::wstring OwnFileVersion() {
    wchar_t path[MAX_PATH] = {};
    if (!::GetModuleFileNameW(nullptr, path, MAX_PATH)) return {};
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return {};
    std::vector<unsigned char> data(size);
    if (!::GetFileVersionInfoW(path, 0, size, data.data())) return {};
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionLS));
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    void* target = ::GlobalLock(memory);
    if (!target) {
        ::GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(memory);
        return false;
    }
    ::EmptyClipboard();
    const bool placed = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    ::CloseClipboard();
    if (!placed) ::GlobalFree(memory);  // on success the clipboard owns it
    return placed;
}

}  // namespace

bool CopyDiagnosticsReport(HWND owner, pages::MixerLibrary& library, const device::DeviceMonitor& device) {
    // Read afresh, as entering About does; the page itself is left as it is.
    const versions::VersionTexts read = ReadVersions(library, device.connected);
    diagnostics::Facts facts;
    facts.fileVersion = OwnFileVersion();
    facts.utilityVersion = read.utility;
    facts.driverVersion = read.driver;
    facts.libraryVersion = read.library;
    facts.firmwareVersion = read.firmware;
    facts.connected = device.connected;
    facts.port = device.portInfo;
    facts.certifyLevel = device.certifyLevel;
    facts.selectors = device.selectorState;
    facts.interfaceLanguage = startup::StringTableFor(ReadInstallLanguage(startup::kEnglishPrimary), IDS_DRIVER_PROBLEM);
    facts.libraryLoaded = library.Loaded();
    return PutOnClipboard(owner, diagnostics::FormatReport(facts));
}
