#pragma once
// The plain-text report that Ctrl+C copies for support: always in English, whatever the
// interface language.
#include <array>
#include <cstdint>
#include <string>

namespace diagnostics {

struct Facts {
    std::wstring fileVersion;  // the utility's own file version; empty: unknown
    std::wstring utilityVersion, driverVersion, libraryVersion, firmwareVersion;
    bool connected = false;
    std::uint32_t port = 255;
    std::int32_t certifyLevel = -2;
    std::array<std::uint16_t, 4> selectors = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint16_t interfaceLanguage = 0;  // the string table in use
    bool libraryLoaded = false;
};

// Lines end in CR LF, as the clipboard's plain text does.
std::wstring FormatReport(const Facts& facts);

// English names, for the report.
const wchar_t* SelectorPositionName(std::uint16_t position);  // "USB-A", ..., "unknown"
const wchar_t* LanguageName(std::uint16_t language);          // "Japanese", ..., "unknown"

}  // namespace diagnostics
