#pragma once
// The master-out dialog's rules apart from Windows: the settings handed over at start-up, the
// apply button, the sampling-rate and device lists, the device chosen for saving, the latency
// figure, and the string table for the user's locale.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace masterout {

// ---- settings ----
constexpr int kDefaultBlocks = 4;          // units of 64 samples
constexpr int kDefaultKernelBuffers = 3;
constexpr int kStandardSampleRate = 44100;
constexpr int kSamplesPerBlock = 64;
constexpr int kSliderMinBlocks = 1;
constexpr int kSliderMaxBlocks = 30;

int ValidBlocks(int stored);          // 1 ... 64, otherwise 4
int ValidKernelBuffers(int stored);   // 2 ... 4, otherwise 3
bool Is24BitFromBytes(int storedBytesPerSample);  // 2 means 16 bit, anything else 24 bit
int BytesPerSample(bool is24Bit);     // 3 or 2

struct Settings {
    int blocks = kDefaultBlocks;
    bool is24Bit = true;
    int kernelBuffers = kDefaultKernelBuffers;
    int sampleRate = kStandardSampleRate;
    bool operator==(const Settings& o) const {
        return blocks == o.blocks && is24Bit == o.is24Bit && kernelBuffers == o.kernelBuffers &&
               sampleRate == o.sampleRate;
    }
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

// What Standard Setting puts in place: 4 blocks, 24 bit, 3 kernel buffers, 44100 Hz.
Settings StandardSettings();

// The apply button is enabled exactly when a value differs from the saved copy or dirty is set.
bool ApplyEnabled(const Settings& current, const Settings& saved, bool dirty);

// ---- texts ----
// Latency in tenths of a millisecond, blocks * 640000 / rate in signed 32-bit arithmetic,
// truncating; nothing for a rate of 0 (no figure is shown then).
std::optional<std::int32_t> LatencyTenths(int blocks, int sampleRate);

// ---- lists reported by the library ----
// Counts the library reports are taken as 0 ... the limit: a negative count is none, a huge
// one is cut (the dialog would not show thousands of entries anyway).
constexpr int kMaxRates = 64;
constexpr int kMaxDevices = 256;
int UsableCount(int reported, int limit);

// The entry of the rate list that shows `storedRate`: the last equal one, or -1.
int RateSelection(const std::vector<int>& rates, int storedRate);

// The rate in a rate list entry: the leading decimal number of its first 15 characters, or 0.
int ParseRateText(std::wstring_view text);

// "first - second" as the device list shows it; nothing when the text holds "VCT-" (the
// maker's own devices are never offered). At most kMaxDeviceTextChars characters, every line
// break replaced by a space.
std::optional<std::wstring> ListedDeviceText(std::wstring_view first, std::wstring_view second);

// The output device list's entry for a line read from the device file: 1 + the first listed
// text equal to it (case-sensitive), or 0 ("(auto setting)").
int DeviceSelectionForSaved(std::wstring_view savedLine, const std::vector<std::wstring>& listed);

// What Apply saves in the device file.
struct DeviceChoice {
    enum class Kind { Automatic, Disabled, Device } kind = Kind::Automatic;
    std::size_t device = 0;  // index into the listed texts, for Kind::Device
};
DeviceChoice DeviceToSave(bool disableChecked, int selectedEntry, std::size_t listedDevices);

// ---- command line and language ----
// "/i" anywhere in the command line hides the "disable" box.
bool HasHideDisableSwitch(std::wstring_view commandLine);

// The string table for the user's locale (its low 10 bits are the primary language). A Chinese
// locale is served by the nearer of the two Chinese tables.
std::uint16_t StringTableForLocale(std::uint32_t localeId);
// Chinese, Japanese or Korean: the dialog font goes to every control and the comment draws itself.
bool IsCjkLocale(std::uint32_t localeId);

}  // namespace masterout
