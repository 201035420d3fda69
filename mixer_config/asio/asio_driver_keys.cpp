#include "mixer_config/asio/asio_driver_keys.hpp"

#include "asio_host/driver_worker.hpp"
#include "mixer_config/app/registry.hpp"
#include "win32/named_mutex.hpp"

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
// never return from it. It runs on the driver worker's thread, and the caller waits for it at
// most this long; while that thread is still in the driver nothing is asked again.
constexpr DWORD kDriverAnswerMs = 3000;
std::atomic<DWORD> answerBoundMs{kDriverAnswerMs};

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
    return win32::NamedMutexExists(MutexOf(driver));
}

bool DriverInstalled32() {
    using Answer = asio_host::DriverWorker::Answer;
    return asio_host::DriverWorker::Instance().Ask(kDriverName32, answerBoundMs) == Answer::Installed;
}

bool DriverStillCreating() { return asio_host::DriverWorker::Instance().Busy(); }

void SetDriverAnswerBound(DWORD ms) { answerBoundMs = ms ? ms : kDriverAnswerMs; }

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
