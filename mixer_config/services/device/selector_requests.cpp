#include "mixer_config/services/device/selector_requests.hpp"

#include <algorithm>
#include <cstring>

namespace device {

namespace {
// How long, in all, the driver gets to let go of cancelled requests when their device goes away.
constexpr DWORD kCancelWaitMs = 500;

DWORD Remaining(DWORD until) {
    const LONG left = static_cast<LONG>(until - ::GetTickCount());
    return left > 0 ? static_cast<DWORD>(left) : 0;
}
}  // namespace

// Cancels the requests and closes their devices. A request the driver does not let go of in time
// keeps its buffers (they are never freed under the driver); its device handle is closed all the same.
template <class Requests>
void SelectorRequests::CancelAndClose(Requests& requests) {
    for (auto& request : requests) request->Cancel();
    const DWORD until = ::GetTickCount() + kCancelWaitMs;
    for (auto& request : requests) {
        if (!request->Completed(Remaining(until))) {
            request->file.reset();
            (void)request->event.release();
            (void)request.release();
        }
    }
    requests.clear();
}

SelectorRequests::~SelectorRequests() { CancelAll(); }

SelectorRequests::Outcome SelectorRequests::Ask(const std::wstring& path, std::uint8_t answer[kSelectorAnswerSize],
                                                DWORD graceUntil) {
    if (auto found = requests_.find(path); found != requests_.end()) {
        Request& request = *found->second;
        if (!request.Completed(0)) {
            // A request the driver sits on is given up without waiting, and asked again once it has let go.
            if (::GetTickCount() - request.startedAt >= kRetryAfterMs) request.Cancel();
            return Outcome::Pending;
        }
        const std::unique_ptr<Request> done = std::move(found->second);
        requests_.erase(found);
        if (!done->cancelled) {
            // Completed, whatever its status: the answer's marker byte tells whether it counts.
            std::memcpy(answer, done->answer, kSelectorAnswerSize);
            return Outcome::Answered;
        }
    }

    auto request = std::make_unique<Request>();
    request->file.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr));
    if (!request->file) return Outcome::Failed;
    request->event.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!request->event) return Outcome::Pending;  // counts as no answer
    std::memcpy(request->answer, answer, kSelectorAnswerSize);
    // The low bit keeps the completion away from any completion port of the handle.
    request->overlapped.hEvent = reinterpret_cast<HANDLE>(reinterpret_cast<ULONG_PTR>(request->event.get()) | 1);
    request->startedAt = ::GetTickCount();
    DWORD bytes = 0;
    if (::DeviceIoControl(request->file.get(), kSelectorIoctl, nullptr, 0, request->answer, kSelectorAnswerSize,
                          &bytes, &request->overlapped)) {
        std::memcpy(answer, request->answer, kSelectorAnswerSize);
        return Outcome::Answered;
    }
    if (::GetLastError() != ERROR_IO_PENDING) return Outcome::Failed;
    if (request->Completed(Remaining(graceUntil))) {
        std::memcpy(answer, request->answer, kSelectorAnswerSize);
        return Outcome::Answered;
    }
    requests_[path] = std::move(request);
    return Outcome::Pending;
}

void SelectorRequests::Retain(const std::vector<std::wstring>& paths) {
    std::vector<std::unique_ptr<Request>> gone;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (std::find(paths.begin(), paths.end(), it->first) == paths.end()) {
            gone.push_back(std::move(it->second));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    CancelAndClose(gone);
}

void SelectorRequests::CancelAll() {
    std::vector<std::unique_ptr<Request>> all;
    for (auto& entry : requests_) all.push_back(std::move(entry.second));
    requests_.clear();
    CancelAndClose(all);
}

}  // namespace device
