#pragma once
// A program's icon at the size the shell asks for (16 to 256 pixels), drawn from the icon file's
// own picture of that size or a larger one scaled down.
#include "win32/handles.hpp"

#include <windows.h>

namespace win32 {

using Icon = UniqueHandle<IconTraits>;

// Icon resource `id` of `module`, `size` pixels square: through comctl32's LoadIconWithScaleDown
// when comctl32 is loaded already and has it (a larger picture scaled down, never a smaller one
// scaled up); otherwise LoadImage at that size (the closest picture, scaled). The caller owns it.
Icon LoadIconAtSize(HINSTANCE module, int id, int size);

}  // namespace win32
