#pragma once
// The explanation text of the settings dialog (control 1008). In a CJK language it draws itself
// with the dialog font, line by line without word breaks; otherwise the static draws it.
#include "masterout_config/core/comment_layout.hpp"
#include "win32/framework.hpp"

#include <string_view>

class CComment : public CStatic {
public:
    bool standardDrawing = true;
    HFONT font = nullptr;  // the dialog's font, owned by the dialog
    int linePitch = masterout::kCommentLineHeight;  // pixels from line to line at the dialog's DPI

    // Draws `text` as the control does, into `dc` over a client area of `clientWidth` pixels.
    static void PaintText(HDC dc, std::wstring_view text, int clientWidth, HFONT font,
                          int linePitch = masterout::kCommentLineHeight);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
