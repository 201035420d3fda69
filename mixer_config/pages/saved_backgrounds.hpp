#pragma once
// What a routing page copies from the back buffer on its first paint, so that the 1 s blink and
// the 100 ms pulse redraw only their small areas.
#include "win32/handles.hpp"

struct SavedBackgrounds {
    win32::GdiBitmap caution;  // 24 x 24 at (238, 169)
    win32::GdiBitmap pulse;    // 160 x 164 at (383, 92)
};
