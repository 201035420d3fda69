#pragma once
// A key message as the keyboard map sees it.
#include "mixer_config/app/core/keyboard.hpp"

#include <windows.h>

inline keys::Key KeyOf(WPARAM vk) { return keys::KeyOfVirtualKey(static_cast<unsigned>(vk)); }
static_assert(VK_TAB == 0x09 && VK_LEFT == 0x25 && VK_UP == 0x26 && VK_RIGHT == 0x27 && VK_DOWN == 0x28 &&
                  VK_PRIOR == 0x21 && VK_NEXT == 0x22 && VK_END == 0x23 && VK_HOME == 0x24 && VK_RETURN == 0x0D &&
                  VK_SPACE == 0x20 && VK_ESCAPE == 0x1B && VK_F4 == 0x73,
              "the keyboard map's virtual-key codes");

// WM_KEYDOWN/UP or WM_SYSKEYDOWN/UP (Alt held: bit 29 of lParam).
inline keys::Stroke StrokeOf(const MSG& message) {
    keys::Stroke stroke;
    stroke.key = KeyOf(message.wParam);
    stroke.ctrl = ::GetKeyState(VK_CONTROL) < 0;
    stroke.shift = ::GetKeyState(VK_SHIFT) < 0;
    stroke.alt = (message.lParam & (1 << 29)) != 0;
    return stroke;
}
