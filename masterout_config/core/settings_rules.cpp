/*
 * Pure decisions behind the master-out dialog, with no state kept between calls. Stored values
 * pass through the Valid functions, which swap a number outside its range for the default, and the
 * resulting Settings are compared with a saved copy to enable the apply button. Device texts built
 * by ListedDeviceText form the list that DeviceSelectionForSaved searches. DeviceToSave then turns
 * the selected entry back into an index into that list.
 */
#include "masterout_config/core/settings_rules.hpp"

#include "common/core/language_choice.hpp"
#include "masterout_config/core/device_file.hpp"

namespace masterout {

int ValidBlocks(int stored) { return stored >= 1 && stored <= 64 ? stored : kDefaultBlocks; }
int ValidKernelBuffers(int stored) { return stored >= 2 && stored <= 4 ? stored : kDefaultKernelBuffers; }
bool Is24BitFromBytes(int storedBytesPerSample) { return storedBytesPerSample != 2; }
int BytesPerSample(bool is24Bit) { return is24Bit ? 3 : 2; }

Settings StandardSettings() { return Settings{kDefaultBlocks, true, kDefaultKernelBuffers, kStandardSampleRate}; }

bool ApplyEnabled(const Settings& current, const Settings& saved, bool dirty) { return dirty || current != saved; }

std::optional<std::int32_t> LatencyTenths(int blocks, int sampleRate) {
    // Must come before the division below, which a rate of 0 would make undefined.
    if (sampleRate == 0) return std::nullopt;
    // The product stays within 32 bits for every block count the dialog holds (at most 64);
    // computed wider only so that a wild value cannot overflow, then taken as the 32-bit result.
    const std::int64_t product = static_cast<std::int64_t>(static_cast<std::int32_t>(blocks * 640000LL));
    // 64 samples a block times 10000 tenths of a millisecond a second give the 640000. For 4
    // blocks at 44100 Hz, 2560000 / 44100 = 58.04 becomes 58, that is 5.8 ms.
    return static_cast<std::int32_t>(product / sampleRate);
}

int UsableCount(int reported, int limit) {
    if (reported < 0) return 0;
    return reported > limit ? limit : reported;
}

int RateSelection(const std::vector<int>& rates, int storedRate) {
    int selected = -1;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (rates[i] == storedRate) selected = static_cast<int>(i);
    }
    return selected;
}

int ParseRateText(std::wstring_view text) {
    // The cut comes before the parsing, so blanks, sign and leading zeros use up the 15 characters
    // too.
    text = text.substr(0, 15);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Checked after each digit, so the 64-bit value cannot overflow and its negation still
        // fits an int.
        if (value > 0x7FFFFFFF) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<std::wstring> ListedDeviceText(std::wstring_view first, std::wstring_view second) {
    std::wstring text;
    text.reserve(first.size() + 3 + second.size());
    text.append(first).append(L" - ").append(second);
    // Searched in the whole joined text before the cut, so a match beyond the length limit still
    // drops the device.
    if (text.find(L"VCT-") != std::wstring::npos) return std::nullopt;
    if (text.size() > kMaxDeviceTextChars) text.resize(kMaxDeviceTextChars);
    ReplaceLineBreaks(text);
    return text;
}

int DeviceSelectionForSaved(std::wstring_view savedLine, const std::vector<std::wstring>& listed) {
    if (savedLine.empty()) return 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Entry 0 is the automatic one, so the text at index 0 is entry 1.
        if (listed[i] == savedLine) return static_cast<int>(i) + 1;
    }
    return 0;
}

DeviceChoice DeviceToSave(bool disableChecked, int selectedEntry, std::size_t listedDevices) {
    if (disableChecked) return {DeviceChoice::Kind::Disabled, 0};
    // The test for at least 1 comes first: 0 or -1 less one would become a huge std::size_t in the
    // cast. Such an entry, or one past the list, falls through to Automatic.
    if (selectedEntry >= 1 && static_cast<std::size_t>(selectedEntry - 1) < listedDevices)
        return {DeviceChoice::Kind::Device, static_cast<std::size_t>(selectedEntry - 1)};
    return {};
}

bool HasHideDisableSwitch(std::wstring_view commandLine) { return commandLine.find(L"/i") != std::wstring_view::npos; }

std::uint16_t StringTableForLocale(std::uint32_t localeId) {
    switch (localeId & 0x3FF) {
    // The primary language alone cannot tell the two Chinese tables apart, so the low 16 bits go
    // along with the sublanguage.
    case 0x04: return static_cast<std::uint16_t>(lang::NearestChineseTable(static_cast<int>(localeId & 0xFFFF)));
    case 0x07: return 1031;
    case 0x0A: return 3082;
    case 0x0C: return 1036;
    case 0x10: return 1040;
    case 0x11: return 1041;
    case 0x12: return 1042;
    case 0x13: return 1043;
    case 0x16: return 1046;
    case 0x19: return 1049;
    default: return 1033;
    }
}

bool IsCjkLocale(std::uint32_t localeId) {
    const std::uint32_t primary = localeId & 0x3FF;
    return primary == 0x04 || primary == 0x11 || primary == 0x12;
}

}  // namespace masterout
