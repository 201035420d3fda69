#pragma once
// The explanation text of the settings dialog (control 1008). In a CJK language it draws itself
// with the dialog font, line by line without word breaks; otherwise the static draws it.
#include "win32/framework.hpp"

#include <string_view>

class CComment : public CStatic {
public:
    bool standardDrawing = true;
    HFONT font = nullptr;  // the dialog's font, owned by the dialog

    // Draws `text` as the control does, into `dc` over a client area of `clientWidth` pixels.
    static void PaintText(HDC dc, std::wstring_view text, int clientWidth, HFONT font);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
