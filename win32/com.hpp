#pragma once
// COM on a thread, and COM interface pointers, owned by their types.
#include <windows.h>
#include <objbase.h>

#include <utility>

namespace win32 {

// The calling thread's single-threaded apartment, for the object's life. Made once on each
// thread that uses COM, on that thread, and ended there: CoUninitialize only balances a
// CoInitializeEx that succeeded (S_FALSE too: the thread was in an apartment of this kind already).
class ComApartment {
public:
    ComApartment() noexcept : entered_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (entered_) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // False when the thread is in the multithreaded apartment already, or COM failed.
    bool entered() const noexcept { return entered_; }

private:
    bool entered_;
};

// Holds one reference of a COM interface and releases it at the end of its life.
template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    // Takes over a reference the caller owns (as an out parameter hands it over).
    explicit ComPtr(T* owned) noexcept : p_(owned) {}
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& other) noexcept : p_(other.release()) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // For an out parameter: what was held is released first.
    T** put() noexcept {
        reset();
        return &p_;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

    T* release() noexcept { return std::exchange(p_, nullptr); }
    void reset(T* owned = nullptr) noexcept {
        T* old = std::exchange(p_, owned);
        if (old) old->Release();
    }

private:
    T* p_ = nullptr;
};

}  // namespace win32
