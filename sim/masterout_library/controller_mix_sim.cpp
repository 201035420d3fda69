// Test-only stand-in for the maker's master-out driver control library: our own
// VelmoraControllerMIX.dll (64-bit). It keeps the stored settings and what the test wants the
// library to report in a small key=value file, and appends every setter call (and the default
// output's mute state at start and stop) to a record file that a test can read.
#define VLM_MIX_BUILDING_LIBRARY
#include "interfaces/controller_mix.hpp"
#include "win32/file_bytes.hpp"

#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The state file: %VLMMIX_SIM_STATE%, or %ProgramData%\Velmora\MIX Simulator\masterout-state.txt.
// Keys (a missing key takes its default):
//   blocks, bytes, toggles, rate     the stored settings (written back by the setters)
//   rates=44100,48000,96000          the rates offered
//   rate_count=N                     the count reported instead of the list's length
//   device_count=N                   the count reported instead of the device list's length
//   devices=standard|none            the built-in list, or no devices
//   extra=nulls|long                 one more record: null texts, or texts of 1500 characters
// The record file is the state file's path followed by ".calls": one line a call of the start, the
// stop, each setter (with its value), the stored settings' getters and the device list's count, in
// call order.
std::wstring StatePath() {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"VLMMIX_SIM_STATE", buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return buffer;
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, buffer))) return L"";
    std::wstring path = buffer;
    path += L"\\Velmora\\MIX Simulator";
    ::SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    return path + L"\\masterout-state.txt";
}

using State = std::map<std::string, std::string>;

State LoadState() {
    State state;
    const std::string text = win32::ReadWholeFile(StatePath());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        state[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return state;
}

void SaveState(const State& state) {
    std::string text;
    for (const auto& [key, value] : state) text += key + "=" + value + "\n";
    const std::wstring path = StatePath();
    const std::wstring temp = path + L".tmp";
    HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    ::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

int IntValue(const State& state, const char* key, int fallback) {
    const auto it = state.find(key);
    if (it == state.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 0);
    return (end && *end == '\0') ? static_cast<int>(value) : fallback;
}

std::string TextValue(const State& state, const char* key, const char* fallback) {
    const auto it = state.find(key);
    return it == state.end() ? fallback : it->second;
}

void Record(const std::string& line) {
    const std::wstring path = StatePath() + L".calls";
    HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

void StoreSetting(const char* key, const char* call, int value) {
    State state = LoadState();
    state[key] = std::to_string(value);
    SaveState(state);
    Record(std::string(call) + " " + std::to_string(value));
}

std::vector<int> OfferedRates(const State& state) {
    std::vector<int> rates;
    const std::string list = TextValue(state, "rates", "44100,48000,88200,96000");
    std::size_t pos = 0;
    while (pos <= list.size()) {
        std::size_t end = list.find(',', pos);
        if (end == std::string::npos) end = list.size();
        if (end > pos) rates.push_back(std::atoi(list.substr(pos, end - pos).c_str()));
        pos = end + 1;
    }
    return rates;
}

// The devices a sound system of a typical computer reports, with the maker's own "VCT-" device
// that the utility never offers, a name holding a line break and a long one.
struct DeviceTexts {
    std::string first;
    std::string second;
    bool null = false;
};
std::vector<DeviceTexts> Devices(const State& state) {
    std::vector<DeviceTexts> devices;
    if (TextValue(state, "devices", "standard") == "standard") {
        devices = {
            {"Speakers", "Realtek High Definition Audio"},
            {"VCT-4 Master Out", "Velmora USB Audio"},
            {"Line Out\r\n(Rear Panel)", "USB Audio CODEC"},
            {"Digital Output (S/PDIF Optical, 24 bit 96000 Hz, Studio Monitor Chain of the Second Room)",
             "High Definition Audio Device on the Front Panel Connector Board"},
            {"Headphones", "Realtek High Definition Audio"},
        };
    }
    const std::string extra = TextValue(state, "extra", "");
    if (extra == "nulls") devices.push_back({"", "", true});
    if (extra == "long") devices.push_back({std::string(1500, 'L'), std::string(1500, 'R')});
    return devices;
}

// Texts handed out stay readable while the library runs.
std::vector<DeviceTexts> g_handedOut;

std::string DefaultOutputMute() {
    IMMDeviceEnumerator* enumerator = nullptr;
    std::string result = "none";
    if (FAILED(::CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                  reinterpret_cast<void**>(&enumerator))))
        return result;
    IMMDevice* device = nullptr;
    if (SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, &device))) {
        IAudioEndpointVolume* volume = nullptr;
        if (SUCCEEDED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_INPROC_SERVER, nullptr,
                                       reinterpret_cast<void**>(&volume)))) {
            BOOL mute = FALSE;
            if (SUCCEEDED(volume->GetMute(&mute))) result = mute ? "1" : "0";
            volume->Release();
        }
        device->Release();
    }
    enumerator->Release();
    return result;
}

}  // namespace

extern "C" {

int VLM_Initialize() {
    Record("VLM_Initialize mute=" + DefaultOutputMute());
    return 0;
}

int VLM_Finalize() {
    Record("VLM_Finalize mute=" + DefaultOutputMute());
    g_handedOut.clear();
    return 0;
}

int VLM_getRegBlockNum(int* blocks) {
    Record("VLM_getRegBlockNum");
    if (blocks) *blocks = IntValue(LoadState(), "blocks", 4);
    return 0;
}
int VLM_getRegByteNum(int* bytesPerSample) {
    Record("VLM_getRegByteNum");
    if (bytesPerSample) *bytesPerSample = IntValue(LoadState(), "bytes", 3);
    return 0;
}
int VLM_getRegToggleNum(int* kernelBuffers) {
    Record("VLM_getRegToggleNum");
    if (kernelBuffers) *kernelBuffers = IntValue(LoadState(), "toggles", 3);
    return 0;
}
int VLM_getRegSampleRate(int* rate) {
    Record("VLM_getRegSampleRate");
    if (rate) *rate = IntValue(LoadState(), "rate", 44100);
    return 0;
}

int VLM_getNumOfSampleRate(int* count) {
    const State state = LoadState();
    if (count) *count = IntValue(state, "rate_count", static_cast<int>(OfferedRates(state).size()));
    return 0;
}
int VLM_getSampleRate(int index, int* rate) {
    const std::vector<int> rates = OfferedRates(LoadState());
    if (!rate || index < 0 || static_cast<std::size_t>(index) >= rates.size()) return 1;
    *rate = rates[static_cast<std::size_t>(index)];
    return 0;
}

int VLM_getDeviceListCount(int* count, int* second) {
    Record("VLM_getDeviceListCount");
    const State state = LoadState();
    g_handedOut = Devices(state);
    if (count) *count = IntValue(state, "device_count", static_cast<int>(g_handedOut.size()));
    if (second) *second = 0;
    return 0;
}
int VLM_getOutDeviceList(int index, VLM_OutDeviceRecord* record) {
    if (!record || index < 0 || static_cast<std::size_t>(index) >= g_handedOut.size()) return 1;
    const DeviceTexts& device = g_handedOut[static_cast<std::size_t>(index)];
    record->first = device.null ? nullptr : device.first.c_str();
    record->second = device.null ? nullptr : device.second.c_str();
    record->reserved[0] = record->reserved[1] = nullptr;
    return 0;
}

int VLM_setRegBlockNum(int blocks) {
    StoreSetting("blocks", "VLM_setRegBlockNum", blocks);
    return 0;
}
int VLM_setRegByteNum(int bytesPerSample) {
    StoreSetting("bytes", "VLM_setRegByteNum", bytesPerSample);
    return 0;
}
int VLM_setRegToggleNum(int kernelBuffers) {
    StoreSetting("toggles", "VLM_setRegToggleNum", kernelBuffers);
    return 0;
}
int VLM_setRegSampleRate(int rate) {
    StoreSetting("rate", "VLM_setRegSampleRate", rate);
    return 0;
}

}  // extern "C"
