// qx7000sim-audio.exe: installs the stand-in audio driver into the running wine prefix and
// plugs or unplugs the simulated mixer's audio function.
//   install   install the root device and driver (the .inf and .sys next to this program);
//             does nothing more when it runs already; ends with the mixer plugged. Exit code 3:
//             a rebuilt driver was copied in, but the old one stays loaded until wineserver restarts
//             (install.sh does that and runs install again)
//   remove    remove the root device
//   plug | unplug   connect or disconnect the simulated mixer (its interfaces come and go)
//   status    print whether it is plugged and the audio interface paths
// Exit code 0 on success. Built 64-bit: the driver is installed for the prefix's native side.
#include <windows.h>
#include <setupapi.h>
#include <newdev.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

#include "qx7000sim_control.h"

namespace {

const GUID kBusGuid = QXSIM_BUS_GUID_INIT;
const GUID kAudioGuid = {0x6994AD04, 0x93EF, 0x11D0, {0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
const GUID kMediaClass = {0x4d36e96c, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

std::vector<std::wstring> InterfacePaths(const GUID& guid) {
    std::vector<std::wstring> paths;
    HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return paths;
    SP_DEVICE_INTERFACE_DATA data = {sizeof data, {}, 0, 0};
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &guid, i, &data); ++i) {
        DWORD need = 0;
        SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &need, nullptr);
        if (need < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        std::vector<BYTE> buf(need);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buf.data());
        detail->cbSize = sizeof *detail;
        if (SetupDiGetDeviceInterfaceDetailW(set, &data, detail, need, nullptr, nullptr))
            paths.emplace_back(detail->DevicePath);
    }
    SetupDiDestroyDeviceInfoList(set);
    return paths;
}

std::vector<std::wstring> MixerPaths(const GUID& guid) {
    std::vector<std::wstring> mixer;
    for (auto& p : InterfacePaths(guid)) {
        std::wstring lower = p;
        for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
        if (lower.find(L"vid_7a31&pid_0c05") != std::wstring::npos) mixer.push_back(p);
    }
    return mixer;
}
std::vector<std::wstring> MixerAudioPaths() { return MixerPaths(kAudioGuid); }

// The child enables its interfaces one after another, the USB device interface last, and
// disables them in the same order: plugged in means all of them, unplugged none. A program
// started right after "plug" then finds the render filter with its alias.
const GUID kUsbDeviceGuid = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
constexpr std::size_t kMixerAudioInterfaces = 3;  // render filter, capture filter, topology
bool MixerPluggedIn() {
    return MixerAudioPaths().size() == kMixerAudioInterfaces && !MixerPaths(kUsbDeviceGuid).empty();
}
bool MixerGone() { return MixerAudioPaths().empty() && MixerPaths(kUsbDeviceGuid).empty(); }

// Interfaces arrive and leave asynchronously: wait until the condition holds (about 10 s at most).
template <class F>
bool WaitFor(F condition) {
    for (int i = 0; i < 100; ++i) {
        if (condition()) return true;
        Sleep(100);
    }
    return condition();
}

bool BusIoctl(DWORD code, ULONG* out = nullptr) {
    auto paths = InterfacePaths(kBusGuid);
    if (paths.empty()) return false;
    HANDLE h = CreateFileW(paths.front().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    BOOL ok = DeviceIoControl(h, code, nullptr, 0, out, out ? sizeof *out : 0, &got, nullptr);
    CloseHandle(h);
    return ok != FALSE;
}

// The root device with our hardware id, when it is registered already.
bool FindRootDevice(HDEVINFO set, SP_DEVINFO_DATA* dev) {
    for (DWORD i = 0;; ++i) {
        dev->cbSize = sizeof *dev;
        if (!SetupDiEnumDeviceInfo(set, i, dev)) return false;
        wchar_t ids[256] = {};
        if (SetupDiGetDeviceRegistryPropertyW(set, dev, SPDRP_HARDWAREID, nullptr, reinterpret_cast<BYTE*>(ids),
                                              sizeof ids - sizeof(wchar_t), nullptr) &&
            _wcsicmp(ids, QXSIM_ROOT_HWID) == 0)
            return true;
    }
}

std::wstring ProgramDir() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/"));
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
    auto read = [](const std::wstring& path) {
        std::vector<char> bytes;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return bytes;
        char buf[65536];
        DWORD got = 0;
        while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) bytes.insert(bytes.end(), buf, buf + got);
        CloseHandle(h);
        return bytes;
    };
    auto x = read(a);
    return !x.empty() && x == read(b);
}

// The bus device answers: the driver is loaded (the registry alone outlives a stopped wineserver).
bool DriverRunning() {
    ULONG plugged = 0;
    if (InterfacePaths(kBusGuid).empty()) return false;
    // After a wineserver start the driver loads in the background.
    for (int i = 0; i < 30; ++i) {
        if (BusIoctl(QXSIM_IOCTL_STATUS, &plugged)) return true;
        Sleep(100);
    }
    return false;
}

int Install() {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring installed = std::wstring(system) + L"\\drivers\\qx7000sim_audio.sys";
    const std::wstring built = ProgramDir() + L"\\qx7000sim_audio.sys";
    if (DriverRunning()) {
        if (!SameFile(installed, built)) {
            // The loaded image stays mapped: move it aside instead of overwriting it.
            MoveFileExW(installed.c_str(), (installed + L".old").c_str(), MOVEFILE_REPLACE_EXISTING);
            if (!CopyFileW(built.c_str(), installed.c_str(), FALSE)) return 1;
            std::fprintf(stderr, "driver updated: restart wineserver to load it\n");
            return 3;
        }
        BusIoctl(QXSIM_IOCTL_PLUG);
        return WaitFor(MixerPluggedIn) ? 0 : 1;
    }
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, L"ROOT", nullptr, DIGCF_ALLCLASSES);
    SP_DEVINFO_DATA dev = {sizeof dev, {}, 0, 0};
    if (set == INVALID_HANDLE_VALUE || !FindRootDevice(set, &dev)) {
        if (set != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(set);
        set = SetupDiCreateDeviceInfoList(&kMediaClass, nullptr);
        dev = {sizeof dev, {}, 0, 0};
        static const wchar_t hwid[] = QXSIM_ROOT_HWID L"\0";
        if (!SetupDiCreateDeviceInfoW(set, L"ROOT\\QX7000SIM_AUDIO\\0000", &kMediaClass, nullptr, nullptr, 0, &dev) ||
            !SetupDiSetDeviceRegistryPropertyW(set, &dev, SPDRP_HARDWAREID, reinterpret_cast<const BYTE*>(hwid),
                                               sizeof hwid) ||
            !SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &dev)) {
            std::fprintf(stderr, "registering the root device failed: %lu\n", GetLastError());
            SetupDiDestroyDeviceInfoList(set);
            return 1;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    std::wstring inf = ProgramDir() + L"\\qx7000sim_audio.inf";
    BOOL reboot = FALSE;
    if (!UpdateDriverForPlugAndPlayDevicesW(nullptr, QXSIM_ROOT_HWID, inf.c_str(), INSTALLFLAG_FORCE, &reboot)) {
        std::fprintf(stderr, "installing %ls failed: %lu\n", inf.c_str(), GetLastError());
        return 1;
    }
    if (!WaitFor([] { return !InterfacePaths(kBusGuid).empty(); })) {
        std::fprintf(stderr, "the driver did not start\n");
        return 1;
    }
    BusIoctl(QXSIM_IOCTL_PLUG);
    return WaitFor(MixerPluggedIn) ? 0 : 1;
}

int Remove() {
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, L"ROOT", nullptr, DIGCF_ALLCLASSES);
    if (set == INVALID_HANDLE_VALUE) return 1;
    SP_DEVINFO_DATA dev = {sizeof dev, {}, 0, 0};
    int rc = 0;
    if (FindRootDevice(set, &dev) && !SetupDiCallClassInstaller(DIF_REMOVE, set, &dev)) rc = 1;
    SetupDiDestroyDeviceInfoList(set);
    return rc;
}

int Plug(bool on) {
    if (!BusIoctl(on ? QXSIM_IOCTL_PLUG : QXSIM_IOCTL_UNPLUG)) {
        std::fprintf(stderr, "the stand-in audio driver is not running (run install)\n");
        return 1;
    }
    return WaitFor(on ? MixerPluggedIn : MixerGone) ? 0 : 1;
}

int Status() {
    ULONG plugged = 0;
    if (!BusIoctl(QXSIM_IOCTL_STATUS, &plugged)) return 1;
    std::printf("%s\n", plugged ? "plugged" : "unplugged");
    for (auto& p : MixerAudioPaths()) std::printf("%ls\n", p.c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring cmd = argc > 1 ? argv[1] : L"";
    if (cmd == L"install") return Install();
    if (cmd == L"remove") return Remove();
    if (cmd == L"plug") return Plug(true);
    if (cmd == L"unplug") return Plug(false);
    if (cmd == L"status") return Status();
    std::fprintf(stderr, "usage: qx7000sim-audio install|remove|plug|unplug|status\n");
    return 2;
}
