// The common controls, in a library of their own: a program that never registers them (the
// mixer utility draws every control itself) does not import comctl32, and so never loads it.
#include "win32/framework.hpp"

#include <commctrl.h>

namespace win32 {

void InitStandardControls() {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
}

}  // namespace win32
