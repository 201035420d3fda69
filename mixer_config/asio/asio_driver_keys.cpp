#include "mixer_config/asio/asio_driver_keys.hpp"

#include "asio_host/asio_drivers.hpp"
#include "mixer_config/services/registry.hpp"

#include <atomic>

namespace asio_keys {
namespace {

using asio_rules::Driver;

constexpr wchar_t kKey32[] = L"QX-7000 ASIO";
constexpr wchar_t kKey64[] = L"QX-7000 ASIO 64bit";
constexpr wchar_t kMutex32[] = L"Global\\NTQX-7000_ASIO";
constexpr wchar_t kMutex64[] = L"Global\\NTQX-7000_ASIO64";
constexpr wchar_t kDriverWindowClass[] = L"QX_7000_Asio_WndProc";
constexpr UINT kBufferChangedMessage = 0x8001;  // WM_APP + 1
// A driver whose window stops answering must not freeze ours: give up on the notice after this.
constexpr UINT kNotifyTimeoutMs = 1000;

const wchar_t* KeyOf(Driver driver) { return driver == Driver::Bits32 ? kKey32 : kKey64; }
const wchar_t* MutexOf(Driver driver) { return driver == Driver::Bits32 ? kMutex32 : kMutex64; }

// ---- the driver's answer, bounded ----
// Creating the driver's object runs the driver's own code in our process, and a driver may
// never return from it. It runs on a thread of its own, and the page waits for it at most this
// long; while that thread is still in the driver nothing is asked again. ASIO drivers register
// the "Apartment" model, so COM creates them on that thread; one registered without a model
// would be created in the window thread's apartment, which that thread does not serve while
// it waits: such a driver counts as not answering.
constexpr DWORD kDriverAnswerMs = 3000;

struct DriverThread {
    win32::KernelHandle request{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    win32::KernelHandle answered{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::atomic<bool> busy{false};
    std::atomic<bool> installed{false};
    bool started = false;
};

DWORD WINAPI RunDriverThread(void* parameter) {
    DriverThread& thread = *static_cast<DriverThread*>(parameter);
    ::CoInitialize(nullptr);  // for the thread's whole life
    while (::WaitForSingleObject(thread.request.get(), INFINITE) == WAIT_OBJECT_0) {
        AsioDrivers& drivers = AsioDrivers::Instance();
        const int id = drivers.OpenDriverByName(kDriverName32);
        if (id != -1) drivers.CloseDriverByIndex(id);
        thread.installed = id != -1;
        thread.busy = false;
        ::SetEvent(thread.answered.get());
    }
    return 0;
}

// Lives as long as the process: at exit its thread may still be inside a driver.
DriverThread& TheDriverThread() {
    static DriverThread* const thread = [] {
        auto* made = new DriverThread;
        if (made->request && made->answered) {
            const win32::KernelHandle handle(::CreateThread(nullptr, 0, &RunDriverThread, made, 0, nullptr));
            made->started = static_cast<bool>(handle);
        }
        return made;
    }();
    return *thread;
}

// Whether the driver's object could be created, within the bound; false when it did not answer.
bool DriverAnswersInstalled() {
    DriverThread& thread = TheDriverThread();
    if (!thread.started || thread.busy) return false;
    thread.busy = true;
    ::ResetEvent(thread.answered.get());  // a late answer to an earlier entry
    ::SetEvent(thread.request.get());
    if (::WaitForSingleObject(thread.answered.get(), kDriverAnswerMs) != WAIT_OBJECT_0) return false;
    return thread.installed;
}


}  // namespace

DriverKey OpenDriverKey(HKEY userRoot, Driver driver, bool create) {
    DriverKey key;
    key.software = RegistryOpen(userRoot, L"SOFTWARE");
    key.driver = RegistryOpen(key.software.get(), KeyOf(driver));
    if (!key.driver && create) key.driver = RegistryCreate(key.software.get(), KeyOf(driver));
    return key;
}

int ReadRate(HKEY userRoot, Driver driver) {
    const DriverKey key = OpenDriverKey(userRoot, driver, false);
    return asio_rules::ValidRate(RegistryReadDword(key.get(), L"sampleRate"));
}

int ReadBlocks(HKEY userRoot) {
    const DriverKey key = OpenDriverKey(userRoot, Driver::Bits32, false);
    return key.get() ? asio_rules::ValidBlocks(RegistryReadDword(key.get(), L"blockNum")) : asio_rules::kStandardBlocks;
}

void WriteBlocks(HKEY userRoot, Driver driver, int blocks) {
    const DriverKey key = OpenDriverKey(userRoot, driver, true);
    RegistryWriteDword(key.get(), L"blockNum", static_cast<std::uint32_t>(blocks));
}

bool DriverInUse(Driver driver) {
    const win32::KernelHandle mutex(::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, MutexOf(driver)));
    return static_cast<bool>(mutex);
}

bool DriverInstalled32() { return DriverAnswersInstalled(); }

bool DriverStillCreating() { return TheDriverThread().busy; }

void NotifyDriver() {
    const HWND driverWindow = ::FindWindowW(kDriverWindowClass, nullptr);
    if (!driverWindow) return;
    // The result is not used. A bounded wait: a hung driver costs one second at most, and none
    // once the system counts its window as not responding.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(driverWindow, kBufferChangedMessage, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, kNotifyTimeoutMs,
                          &result);
}

}  // namespace asio_keys
