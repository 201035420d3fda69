#include "masterout_config/app/start_worker.hpp"

#include "asio_host/asio_drivers.hpp"
#include "masterout_config/app/default_output.hpp"
#include "masterout_config/app/masterout_app.hpp"
#include "win32/com.hpp"
#include "win32/named_mutex.hpp"

StartWorker::StartWorker()
    : inApartment_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      answered_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      end_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_([this] { Run(); }) {
    ::WaitForSingleObject(inApartment_.get(), INFINITE);
}

StartWorker::~StartWorker() {
    ::SetEvent(end_.get());
    thread_.join();
}

StartWorker::Outcome StartWorker::Answer() {
    // Messages sent to this thread's windows (the dialog being made) are dispatched meanwhile: a
    // driver that sends to every window while it is made must not wait for this thread forever.
    const HANDLE answered = answered_.get();
    while (::MsgWaitForMultipleObjects(1, &answered, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG message;
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return outcome_;
}

void StartWorker::Run() {
    const win32::ComApartment apartment;
    ::SetEvent(inApartment_.get());
    // The order the user sees: the driver's message first, then the in-use one; the output's
    // state is read only when the library is going to start.
    if (AsioDrivers::Instance().OpenDriverByName(kDriverName) == -1) {
        outcome_ = Outcome::DriverMissing;
    } else if (win32::NamedMutexExists(kDriverInUseMutexName)) {
        outcome_ = Outcome::DriverInUse;
    } else {
        outputWasMuted_ = GetDefaultOutputMute();
        outcome_ = Outcome::Ready;
    }
    ::SetEvent(answered_.get());

    const HANDLE end = end_.get();
    while (::MsgWaitForMultipleObjects(1, &end, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    AsioDrivers::DestroyInstance();
}
