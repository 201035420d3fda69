#pragma once
// The one thread of a process that creates ASIO driver objects, in a single-threaded apartment
// of its own. Started before any other thread of the process uses COM, its apartment is the
// process's main one, where COM makes a driver registered without a threading model, so such a
// driver is made on this thread as an "Apartment" one is. The thread dispatches messages
// whenever it waits (a driver may make a window or a timer). Creating a driver's object runs the
// driver's code, which may never return: callers wait at most a bound for the answer, and
// nothing is asked while the thread is still inside a driver.
#include "win32/handles.hpp"

#include <windows.h>

#include <atomic>
#include <string>

namespace asio_host {

class DriverWorker {
public:
    enum class Answer { Installed, NotInstalled, NoAnswer };

    // The process's worker: the first call starts the thread and returns once it is in its
    // apartment. It lives as long as the process (End stops its thread).
    static DriverWorker& Instance();

    // Opens the driver of that name through the process's driver list and closes it again at
    // once, waiting at most `boundMs`; messages sent to the calling thread are dispatched
    // meanwhile, so its windows answer. NoAnswer when the driver did not answer in time, or the
    // thread is still inside a driver since an earlier request. An answer counts only for the
    // request it answers: a late one is never taken for a later request.
    Answer Ask(const char* name, DWORD boundMs);
    // The thread is inside a driver (or about to enter one).
    bool Busy() const noexcept { return busy_; }
    DWORD ThreadId() const noexcept { return threadId_; }
    // At the process's end, on the thread that asks: an idle worker destroys the driver list on
    // its own thread, leaves its apartment and ends, and is waited for; one still inside a driver
    // is left to the end of the process and touches nothing when it returns. Later requests get
    // NoAnswer.
    void End();

    DriverWorker(const DriverWorker&) = delete;
    DriverWorker& operator=(const DriverWorker&) = delete;

private:
    DriverWorker();
    static DWORD WINAPI Run(void* self);
    void Serve();

    win32::KernelHandle wake_{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    win32::KernelHandle answered_{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    win32::KernelHandle thread_;
    DWORD threadId_ = 0;
    HANDLE ready_ = nullptr;               // set once the thread is in its apartment; start only
    std::string name_;                     // the request's driver name, written only while not busy
    std::atomic<long> request_{0};         // the latest request's number
    std::atomic<long long> answer_{0};     // request number * 4 + Answer of the latest answer
    std::atomic<bool> busy_{false};
    std::atomic<bool> ending_{false};
    std::atomic<bool> abandoned_{false};   // ended while inside a driver
};

}  // namespace asio_host
