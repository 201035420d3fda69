/*
 * Turns a Facts record into an English report with one "name: value" line per fact. FormatReport
 * goes through the facts in a fixed order and leaves the wording to small helpers, which keep the
 * raw number beside the name for ports, levels, positions and languages. A number without a known
 * name is thus still reported, as "unknown" with its value. No state is kept between calls, and
 * the caller fills in the facts beforehand.
 */
#include "mixer_config/pages/core/diagnostics.hpp"

#include <cwchar>

namespace diagnostics {

namespace {

// Indexed by the position number, so the order is fixed: 0 is CD/LINE and 6 is USB-A.
const wchar_t* const kPositionNames[] = {L"CD/LINE", L"LINE", L"DIGITAL", L"PHONO",     L"USB",
                                         L"CD",      L"USB-A", L"USB-B",  L"RETURN AUX"};

struct Language {
    std::uint16_t id;
    const wchar_t* name;
};
const Language kLanguages[] = {
    {1028, L"Chinese (Traditional)"}, {1031, L"German"},  {1033, L"English"},  {1036, L"French"},
    {1040, L"Italian"},               {1041, L"Japanese"}, {1042, L"Korean"},  {1043, L"Dutch"},
    {1049, L"Russian"},               {2052, L"Chinese (Simplified)"}, {2070, L"Portuguese"}, {3082, L"Spanish"},
};

std::wstring OrNone(const std::wstring& text) { return text.empty() ? L"(none)" : text; }

std::wstring Number(long long value) { return std::to_wstring(value); }

std::wstring PortText(std::uint32_t port) {
    if (port == 0) return L"USB-A (0)";
    if (port == 1) return L"USB-B (1)";
    return L"unknown (" + Number(port) + L")";
}

// The level counts only while connected: 1 without a connection gives "unknown (1)", not "on (1)".
std::wstring CertificationText(bool connected, std::int32_t level) {
    if (connected && level == 1) return L"on (1)";
    if (connected && level == 0) return L"off (0)";
    return L"unknown (" + Number(level) + L")";
}

std::wstring PositionText(std::uint16_t position) {
    // Room for "0x", four digits and the terminator; a 16-bit value never needs more digits.
    wchar_t hex[8];
    std::swprintf(hex, 8, L"0x%04X", static_cast<unsigned>(position));
    return std::wstring(SelectorPositionName(position)) + L" (" + hex + L")";
}

}  // namespace

const wchar_t* SelectorPositionName(std::uint16_t position) {
    // Positions from 9 up have no name, among them 0xFFFF, the initial value in Facts, which
    // PositionText writes as "unknown (0xFFFF)".
    return position < sizeof kPositionNames / sizeof kPositionNames[0] ? kPositionNames[position] : L"unknown";
}

const wchar_t* LanguageName(std::uint16_t language) {
    for (const Language& l : kLanguages)
        if (l.id == language) return l.name;
    return L"unknown";
}

std::wstring FormatReport(const Facts& f) {
    std::wstring r;
    auto line = [&r](const wchar_t* name, const std::wstring& value) {
        r += name;
        r += L": ";
        r += value;
        r += L"\r\n";
    };
    r += L"QX-7000 Setting Utility diagnostics\r\n";
    line(L"Utility file version", f.fileVersion.empty() ? L"unknown" : f.fileVersion);
    line(L"Utility version", OrNone(f.utilityVersion));
    line(L"Driver version", OrNone(f.driverVersion));
    line(L"DLL version", OrNone(f.libraryVersion));
    // Passed on as it is, without OrNone, so an empty text would leave the value blank.
    line(L"Firmware version", f.firmwareVersion);
    line(L"Connection", f.connected ? L"connected" : L"not connected");
    line(L"Computer port", PortText(f.port));
    line(L"Certification", CertificationText(f.connected, f.certifyLevel));
    // Channels are counted from 1 in the report: selectors[0] is CH1.
    for (std::size_t ch = 0; ch < f.selectors.size(); ++ch)
        line((L"Input selector CH" + Number(static_cast<long long>(ch + 1))).c_str(), PositionText(f.selectors[ch]));
    line(L"Interface language", Number(f.interfaceLanguage) + L" (" + LanguageName(f.interfaceLanguage) + L")");
    line(L"Device control library", f.libraryLoaded ? L"loaded" : L"not loaded");
    return r;
}

}  // namespace diagnostics
