#pragma once
// A key message as the keyboard map sees it.
#include "mixer_config/pages/core/keyboard.hpp"

#include <windows.h>

inline keys::Key KeyOf(WPARAM vk) {
    switch (vk) {
    case VK_TAB: return keys::Key::Tab;
    case VK_LEFT: return keys::Key::Left;
    case VK_RIGHT: return keys::Key::Right;
    case VK_UP: return keys::Key::Up;
    case VK_DOWN: return keys::Key::Down;
    case VK_PRIOR: return keys::Key::PageUp;
    case VK_NEXT: return keys::Key::PageDown;
    case VK_HOME: return keys::Key::Home;
    case VK_END: return keys::Key::End;
    case VK_RETURN: return keys::Key::Enter;
    case VK_SPACE: return keys::Key::Space;
    case VK_ESCAPE: return keys::Key::Escape;
    case VK_F4: return keys::Key::F4;
    default: return keys::Key::Other;
    }
}

// WM_KEYDOWN/UP or WM_SYSKEYDOWN/UP (Alt held: bit 29 of lParam).
inline keys::Stroke StrokeOf(const MSG& message) {
    keys::Stroke stroke;
    stroke.key = KeyOf(message.wParam);
    stroke.ctrl = ::GetKeyState(VK_CONTROL) < 0;
    stroke.shift = ::GetKeyState(VK_SHIFT) < 0;
    stroke.alt = (message.lParam & (1 << 29)) != 0;
    return stroke;
}
