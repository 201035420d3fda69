/*
 * Tracks the mixer's USB connection, port and certify level, and polls its selectors over the
 * audio interface paths that Windows reports. StartDeviceState sets up the whole picture; after
 * that OnDeviceChange refreshes connected and cancels selector requests on a removal, while
 * QuerySelectorState works on the list last built by RefreshDevicePaths. The decisions come from
 * the device rules, and this code supplies the SetupAPI calls, the notification handle and the
 * requests.
 */
#include "mixer_config/services/device/device_monitor.hpp"

#include <dbt.h>
#include <setupapi.h>
#include <cfgmgr32.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace device {
namespace {

const GUID kAudioCategory = {0x6994AD04, 0x93EF, 0x11D0, {0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
const GUID kRenderCategory = {0x65E8773E, 0x8F56, 0x11D0, {0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
const GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

// Room for a path of up to 259 characters after the detail's size field.
constexpr DWORD kDetailBufferSize = 526;

static_assert(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) == 32, "the notification filter is 32 bytes");

struct DetailBuffer {
    alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_W) unsigned char bytes[kDetailBufferSize];
    SP_DEVICE_INTERFACE_DETAIL_DATA_W* get() { return reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(bytes); }
};

bool GetDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& iface, DetailBuffer& buffer, SP_DEVINFO_DATA* device) {
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    // SetupAPI wants the size of the fixed structure here, not of the buffer, and fails the call
    // otherwise; the buffer's size goes in as an argument.
    buffer.get()->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (device) device->cbSize = sizeof *device;
    // A path too long for the buffer fails the call, and both enumeration loops then skip that
    // interface.
    return SetupDiGetDeviceInterfaceDetailW(set, &iface, buffer.get(), kDetailBufferSize, nullptr, device) != FALSE;
}

// Wine 8 has SetupDiGetDeviceInterfaceAlias only as a stub that ends the process when called.
bool HasSetupApiAlias() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports wine_get_version and the Windows one does not, which tells the two
    // apart.
    return !(ntdll && ::GetProcAddress(ntdll, "wine_get_version"));
}

// What follows the class GUID: "\wave1", or nothing.
std::wstring_view ReferenceString(std::wstring_view path) {
    std::size_t close = path.find(L'}');
    return close == std::wstring_view::npos ? std::wstring_view() : path.substr(close + 1);
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

bool InstanceId(HDEVINFO set, SP_DEVINFO_DATA& device, wchar_t (&id)[MAX_DEVICE_ID_LEN]) {
    return SetupDiGetDeviceInstanceIdW(set, &device, id, MAX_DEVICE_ID_LEN, nullptr) != FALSE;
}

// An alias is the same device's interface of another class with the same reference string;
// where SetupAPI cannot say, look for that interface among the present render interfaces.
bool HasRenderAliasByLookup(HDEVINFO set, SP_DEVINFO_DATA& device, std::wstring_view path) {
    wchar_t wanted[MAX_DEVICE_ID_LEN];
    if (!InstanceId(set, device, wanted)) return false;
    win32::DeviceInfoSet renders(
        SetupDiGetClassDevsW(&kRenderCategory, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!renders) return false;
    SP_DEVICE_INTERFACE_DATA iface{};
    iface.cbSize = sizeof iface;
    DetailBuffer detail;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(renders.get(), nullptr, &kRenderCategory, i, &iface); ++i) {
        SP_DEVINFO_DATA renderDevice{};
        wchar_t id[MAX_DEVICE_ID_LEN];
        if (!GetDetail(renders.get(), iface, detail, &renderDevice) || !InstanceId(renders.get(), renderDevice, id))
            continue;
        // Both must agree: the id alone would also match another render interface of the same
        // device, such as \wave2 when \wave1 is wanted.
        if (EqualNoCase(id, wanted) && EqualNoCase(ReferenceString(detail.get()->DevicePath), ReferenceString(path)))
            return true;
    }
    return false;
}

bool HasRenderAlias(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& iface, SP_DEVINFO_DATA& device, std::wstring_view path) {
    if (!HasSetupApiAlias()) return HasRenderAliasByLookup(set, device, path);
    SP_DEVICE_INTERFACE_DATA alias{};
    alias.cbSize = sizeof alias;
    return SetupDiGetDeviceInterfaceAlias(set, &iface, &kRenderCategory, &alias) != FALSE;
}

}  // namespace

void DeviceMonitor::StartDeviceState() {
    connected = queries_->IsUSBConnection(productId) == kStatusConnected;
    // 255 and -2 mark an unknown port and level; they stay when the mixer is not connected.
    portInfo = 255;
    certifyLevel = -2;
    if (connected) {
        int port = 255;
        queries_->GetPortInfo(productId, port);  // the status does not count here, only the value
        // Values other than 0 and 1 become 255, so the cast never sees a negative number.
        portInfo = (port == 0 || port == 1) ? static_cast<std::uint32_t>(port) : 255;
        RefreshCertifyLevel();
    }
    RefreshDevicePaths();
    // Rows belong to paths by index, and after the rebuild an index may mean another path, so old
    // rows could hide or invent changes.
    selectorCache.Reset();
}

bool DeviceMonitor::RegisterDeviceArrival(HWND window) {
    // The old registration goes first, so a repeated call leaves one at most, and a failed call
    // leaves none.
    deviceNotify_.reset();
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kUsbDeviceInterface;
    deviceNotify_.reset(::RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE));
    return static_cast<bool>(deviceNotify_);
}

void DeviceMonitor::OnDeviceChange(WPARAM event, LPARAM data) {
    const auto code = static_cast<std::uint32_t>(event);
    const auto* header = reinterpret_cast<const void*>(data);
    // Requests in flight are cancelled before CheckConnection queries the device again.
    if (IsInterfaceRemoval(code, header)) selectorRequests_.CancelAll();
    if (ShouldCheckConnection(code, header)) CheckConnection();
}

void DeviceMonitor::CheckConnection() {
    // Port, level and paths keep their values here; they change only through their own refresh
    // methods or StartDeviceState.
    connected = queries_->IsUSBConnection(productId) == kStatusConnected;
}

void DeviceMonitor::RefreshDevicePaths() {
    // Cleared first, so a failed device query leaves an empty list rather than old paths.
    devicePaths.clear();
    win32::DeviceInfoSet set(
        SetupDiGetClassDevsW(&kAudioCategory, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!set) return;
    SP_DEVICE_INTERFACE_DATA iface{};
    iface.cbSize = sizeof iface;
    DetailBuffer detail;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set.get(), nullptr, &kAudioCategory, i, &iface); ++i) {
        SP_DEVINFO_DATA device{};
        if (!GetDetail(set.get(), iface, detail, &device)) continue;
        // Points into detail, which the next round overwrites; StoreDevicePath therefore has to
        // copy the text into a string.
        const std::wstring_view path = detail.get()->DevicePath;
        // The filter first: it is cheap, and the alias lookup is not.
        if (!IsMixerAudioPath(path) || !HasRenderAlias(set.get(), iface, device, path)) continue;
        StoreDevicePath(devicePaths, path);
    }
    selectorRequests_.Retain(devicePaths);
}

bool DeviceMonitor::ReadSelectorAnswer(const std::wstring& path, std::uint8_t answer[kSelectorAnswerSize],
                                       DWORD graceUntil) {
    // Only Failed ends the merge pass; with any other outcome, byte 0 tells the merge whether an
    // answer came.
    return selectorRequests_.Ask(path, answer, graceUntil) != SelectorRequests::Outcome::Failed;
}

int DeviceMonitor::QuerySelectorState() {
    // One deadline is taken for the whole pass, so the paths share the grace time instead of each
    // adding its own.
    const DWORD graceUntil = ::GetTickCount() + SelectorRequests::kFreshAnswerGraceMs;
    return static_cast<int>(MergeSelectorAnswers(devicePaths.size(), selectorCache, selectorState,
                                                 [this, graceUntil](std::size_t i, SelectorAnswer& answer) {
                                                     return ReadSelectorAnswer(devicePaths[i], answer.data(), graceUntil);
                                                 }));
}

void DeviceMonitor::RefreshPortInfo() {
    portInfo = 255;
    if (!connected) return;
    int port = 255;
    // Unlike in StartDeviceState the status counts here: a port value from a call that did not
    // report kStatusDone leaves 255.
    if (queries_->GetPortInfo(productId, port) == kStatusDone && (port == 0 || port == 1))
        portInfo = static_cast<std::uint32_t>(port);
}

void DeviceMonitor::RefreshCertifyLevel() {
    certifyLevel = -2;
    if (!connected) return;
    int level = -2;
    // Keeps the lowest bit only, so level 3 gives 1 and level 2 gives 0; -2 remains for no
    // connection or a query that was not done.
    if (queries_->GetMixerCertifyLevel(productId, level) == kStatusDone) certifyLevel = level & 1;
}

}  // namespace device
