#include "asio_host/driver_worker.hpp"

#include "asio_host/asio_drivers.hpp"
#include "win32/com.hpp"


namespace asio_host {
namespace {

// Dispatches what is queued for this thread (posted and sent messages, a driver's timers).
void DispatchQueued() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) continue;  // the thread ends by End only
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// An idle worker ends within this after End asks it to.
constexpr DWORD kEndWaitMs = 5000;

}  // namespace

DriverWorker& DriverWorker::Instance() {
    // Never destroyed: at the process's end the thread may still be inside a driver.
    static DriverWorker* const worker = new DriverWorker;
    return *worker;
}

DriverWorker::DriverWorker() {
    if (!wake_ || !answered_) return;
    win32::KernelHandle ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) return;
    ready_ = ready.get();
    thread_.reset(::CreateThread(nullptr, 0, &DriverWorker::Run, this, 0, &threadId_));
    // The caller goes on only once the thread is in its apartment (or has ended).
    if (thread_) {
        const HANDLE both[2] = {ready.get(), thread_.get()};
        ::WaitForMultipleObjects(2, both, FALSE, INFINITE);
    }
    ready_ = nullptr;
}

DWORD WINAPI DriverWorker::Run(void* self) {
    auto& worker = *static_cast<DriverWorker*>(self);
    const win32::ComApartment apartment;  // the thread's whole life
    ::SetEvent(worker.ready_);
    if (apartment.entered()) worker.Serve();
    return 0;
}

void DriverWorker::Serve() {
    for (;;) {
        const HANDLE wake = wake_.get();
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0 + 1) {
            DispatchQueued();
            continue;
        }
        if (woke != WAIT_OBJECT_0 || ending_) break;
        if (!busy_) continue;
        const long request = request_;
        AsioDrivers& drivers = AsioDrivers::Instance();
        const int id = drivers.OpenDriverByName(name_.c_str());
        if (id != -1) drivers.CloseDriverByIndex(id);
        if (abandoned_) return;  // the process is ending without us
        const Answer answer = id != -1 ? Answer::Installed : Answer::NotInstalled;
        answer_ = static_cast<long long>(request) * 4 + static_cast<long long>(answer);
        busy_ = false;
        ::SetEvent(answered_.get());
    }
    // The list's objects are released here, in the apartment that made them, before it ends.
    AsioDrivers::DestroyInstance();
}

DriverWorker::Answer DriverWorker::Ask(const char* name, DWORD boundMs) {
    if (!thread_ || ending_ || busy_ || !name) return Answer::NoAnswer;
    name_ = name;  // the worker reads it only once busy_ is set
    busy_ = true;
    const long request = ++request_;
    ::SetEvent(wake_.get());
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= boundMs) return Answer::NoAnswer;
        const HANDLE answered = answered_.get();
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &answered, boundMs - waited, QS_SENDMESSAGE, 0);
        if (woke == WAIT_OBJECT_0 + 1) {
            // Only what other threads send: nothing posted to this thread runs inside the wait.
            MSG message;
            ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            continue;
        }
        if (woke != WAIT_OBJECT_0) return Answer::NoAnswer;
        const long long answer = answer_;
        if (answer / 4 == request) return static_cast<Answer>(answer % 4);
        // A late answer to an earlier request: wait on for ours.
    }
}

void DriverWorker::End() {
    if (!thread_ || ending_.exchange(true)) return;
    if (busy_) {
        abandoned_ = true;
        return;
    }
    ::SetEvent(wake_.get());
    ::WaitForSingleObject(thread_.get(), kEndWaitMs);
}

}  // namespace asio_host
