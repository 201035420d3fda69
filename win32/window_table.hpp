#pragma once
// A value kept per window in the process, for what is asked for on every message or paint: a
// window property would cost a server round trip each time. A handful of windows: a flat list.
// Any thread may ask; a value of `Value{}` means none.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace win32 {

template <class Value>
class WindowTable {
public:
    void Set(HWND window, Value value) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& entry : entries_) {
            if (entry.first == window) {
                entry.second = value;
                return;
            }
        }
        entries_.emplace_back(window, value);
    }
    void Forget(HWND window) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [window](const std::pair<HWND, Value>& e) { return e.first == window; }),
                       entries_.end());
    }
    Value Find(HWND window) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : entries_)
            if (entry.first == window) return entry.second;
        return Value{};
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<HWND, Value>> entries_;
};

}  // namespace win32
