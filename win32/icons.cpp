#include "win32/icons.hpp"

namespace win32 {

Icon LoadIconAtSize(HINSTANCE module, int id, int size) {
    using ScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    // Not loaded for this alone: a program that does without comctl32 keeps doing so.
    static const auto scaleDown = [] {
        const HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
        return controls ? reinterpret_cast<ScaleDown>(
                              reinterpret_cast<void*>(::GetProcAddress(controls, "LoadIconWithScaleDown")))
                        : nullptr;
    }();
    if (scaleDown) {
        HICON icon = nullptr;
        if (SUCCEEDED(scaleDown(module, MAKEINTRESOURCEW(id), size, size, &icon)) && icon) return Icon(icon);
    }
    return Icon(static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
}

}  // namespace win32
