#pragma once
// The start's slow first steps on a thread of their own, while the dialog is being made: the ASIO
// driver's opening (then the check that it is not in use) and the first read of the default
// output's mute state (the first one loads the audio stack). The thread enters its apartment
// before any other does, so it is the process's main apartment, and stays the driver's until the
// dialog has ended: it dispatches the driver's messages meanwhile and releases the driver in it.
#include "win32/handles.hpp"

#include <thread>

class StartWorker {
public:
    enum class Outcome { Ready, DriverMissing, DriverInUse };

    // Returns once the thread is in its apartment; the steps go on there.
    StartWorker();
    // The driver released in the thread's apartment, the thread ended.
    ~StartWorker();
    StartWorker(const StartWorker&) = delete;
    StartWorker& operator=(const StartWorker&) = delete;

    // Blocks until the steps are done; messages sent to the thread's windows are dispatched.
    Outcome Answer();
    // The output's mute state before anything changed it (Ready only).
    bool OutputWasMuted() const { return outputWasMuted_; }

private:
    void Run();

    win32::KernelHandle inApartment_, answered_, end_;
    Outcome outcome_ = Outcome::DriverMissing;
    bool outputWasMuted_ = false;
    std::thread thread_;
};
