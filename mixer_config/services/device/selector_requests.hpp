#pragma once
// The selector requests to the mixer's audio driver, one per path kept in flight, so that the
// window never waits for an answer that has not come. Everything runs on the dialog's thread.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mixer_config/services/device/core/device_rules.hpp"
#include "win32/handles.hpp"

namespace device {

// The selector request: FILE_DEVICE_UNKNOWN, function 2, METHOD_BUFFERED, read and write access.
constexpr DWORD kSelectorIoctl = 0x0022C008;

class SelectorRequests {
public:
    // How long a fresh request may take to answer within the same call, so that a driver that
    // answers at once is seen on the same tick. All fresh requests of one pass share it.
    static constexpr DWORD kFreshAnswerGraceMs = 15;
    // A request unanswered for this long is cancelled (without waiting) and asked again.
    static constexpr DWORD kRetryAfterMs = 500;

    enum class Outcome {
        Failed,    // the path cannot be opened, or the driver refused the request
        Pending,   // no answer yet: the request stays in flight (answer left alone)
        Answered,  // answer holds the driver's 5 bytes
    };

    SelectorRequests() = default;
    ~SelectorRequests();  // cancels what is in flight
    SelectorRequests(const SelectorRequests&) = delete;
    SelectorRequests& operator=(const SelectorRequests&) = delete;

    // Takes the answer of the request in flight for `path` when it has come; otherwise starts one
    // unless one is in flight already, and waits for it no longer than until `graceUntil`
    // (a GetTickCount value). Never waits for a request started on an earlier call.
    Outcome Ask(const std::wstring& path, std::uint8_t answer[kSelectorAnswerSize], DWORD graceUntil);

    // Cancels and closes the requests of paths no longer stored.
    void Retain(const std::vector<std::wstring>& paths);
    // Cancels every request and closes its device handle (the device is going away).
    void CancelAll();

    std::size_t InFlight() const { return requests_.size(); }

private:
    // The request's buffers must stay valid until the driver has completed it.
    struct Request {
        win32::FileHandle file;
        win32::KernelHandle event;  // manual-reset: it stays signalled once the request completed
        OVERLAPPED overlapped{};
        std::uint8_t answer[kSelectorAnswerSize] = {};
        DWORD startedAt = 0;
        bool cancelled = false;

        bool Completed(DWORD waitMs) const { return ::WaitForSingleObject(event.get(), waitMs) == WAIT_OBJECT_0; }
        void Cancel() {
            if (!cancelled) ::CancelIoEx(file.get(), &overlapped);
            cancelled = true;
        }
    };
    template <class Requests>
    static void CancelAndClose(Requests& requests);

    std::map<std::wstring, std::unique_ptr<Request>> requests_;
};

}  // namespace device
