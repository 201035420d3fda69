/*
 * Checks the diagnostics text that FormatReport builds from a Facts value. The connected case
 * compares the whole text, so line order, wording and the CRLF endings are all fixed by it. The
 * second case fills in little and looks only for fragments, which shows how facts left at their
 * defaults are worded.
 */
#include "mixer_config/pages/core/diagnostics.hpp"

#include <gtest/gtest.h>

namespace diagnostics {
namespace {

TEST(pages_diagnostics, ReportOfAConnectedMixer) {
    Facts f;
    f.fileVersion = L"1.3.0.0";
    f.utilityVersion = L"1.300";
    f.driverVersion = L"1.300";
    f.libraryVersion = L"1.300.0.0";
    f.firmwareVersion = L"1.23";
    f.connected = true;
    f.port = 1;
    f.certifyLevel = 1;
    // Known selector codes are named and an unknown one still shows its raw value, padded to four
    // hex digits, so 6 reads as USB-A (0x0006).
    f.selectors = {6, 7, 4, 0xFFFF};
    f.interfaceLanguage = 1041;
    f.libraryLoaded = true;
    EXPECT_EQ(FormatReport(f),
              L"QX-7000 Setting Utility diagnostics\r\n"
              L"Utility file version: 1.3.0.0\r\n"
              L"Utility version: 1.300\r\n"
              L"Driver version: 1.300\r\n"
              L"DLL version: 1.300.0.0\r\n"
              L"Firmware version: 1.23\r\n"
              L"Connection: connected\r\n"
              L"Computer port: USB-B (1)\r\n"
              L"Certification: on (1)\r\n"
              L"Input selector CH1: USB-A (0x0006)\r\n"
              L"Input selector CH2: USB-B (0x0007)\r\n"
              L"Input selector CH3: USB (0x0004)\r\n"
              L"Input selector CH4: unknown (0xFFFF)\r\n"
              L"Interface language: 1041 (Japanese)\r\n"
              L"Device control library: loaded\r\n");
}

TEST(pages_diagnostics, UnknownsAndMissingParts) {
    Facts f;  // nothing known: library missing, unplugged
    f.firmwareVersion = L"*.**";
    // The low byte of 0x106 is 6, the code for USB-A, so this fails if the value is cut to eight
    // bits before the lookup.
    f.selectors = {9, 0x106, 8, 0};
    const std::wstring report = FormatReport(f);
    // The defaults show through here: port 255, certification -2 and language 0.
    for (const wchar_t* expected :
         {L"Utility file version: unknown\r\n", L"Driver version: (none)\r\n", L"Firmware version: *.**\r\n",
          L"Connection: not connected\r\n", L"Computer port: unknown (255)\r\n", L"Certification: unknown (-2)\r\n",
          L"CH1: unknown (0x0009)\r\n", L"CH2: unknown (0x0106)\r\n", L"CH3: RETURN AUX (0x0008)\r\n",
          L"CH4: CD/LINE (0x0000)\r\n", L"Interface language: 0 (unknown)\r\n", L"Device control library: not loaded\r\n"})
        EXPECT_NE(report.find(expected), std::wstring::npos) << expected;
    // A level the mixer reports while unplugged is not taken as a certification.
    f.certifyLevel = 1;
    EXPECT_NE(FormatReport(f).find(L"Certification: unknown (1)"), std::wstring::npos);
}

}  // namespace
}  // namespace diagnostics
