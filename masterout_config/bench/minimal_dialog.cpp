// The floor of the start benchmark: template 102 of the utility (same resources, manifest and
// common controls), shown modally with a dialog procedure that does nothing but set its title.
#include <windows.h>
#include <commctrl.h>

#include "resource_ids.h"

namespace {

INT_PTR CALLBACK MinimalProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: ::SetWindowTextW(window, L"minimal master-out dialog"); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) ::EndDialog(window, 0);
        return TRUE;
    case WM_CLOSE: ::EndDialog(window, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    return static_cast<int>(::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MASTEROUT_CONFIG), nullptr, &MinimalProc, 0));
}
