/*
 * Paints the control's text itself, line by line and broken by measured width, when WM_PAINT
 * arrives with standardDrawing off; that message with it on, and every other message, goes to
 * CStatic.
 */
#include "masterout_config/app/comment.hpp"

#include <string>

void CComment::PaintText(HDC dc, std::wstring_view text, int clientWidth, HFONT font, int linePitch) {
    // Selected before the layout runs: the extent calls measure in the DC's current font, so the
    // line breaks match what TextOutW draws.
    win32::SelectGuard selectFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    const auto measure = [dc](const wchar_t* part, std::size_t count) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, part, static_cast<int>(count), &size);
        return static_cast<int>(size.cx);
    };
    int y = 0;
    for (const masterout::CommentLine& line : masterout::LayoutComment(text, clientWidth, measure)) {
        if (line.length > 0) ::TextOutW(dc, 0, y, text.data() + line.start, static_cast<int>(line.length));
        // Advances for empty lines too: at a pitch of 16, a third line starts at 32 even when the
        // second is empty.
        y += linePitch;
    }
}

LRESULT CComment::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT || standardDrawing) return CStatic::WindowProc(message, wParam, lParam);
    win32::PaintDc paint(m_hWnd);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The dialog's own background, as the static would have it, under the transparent text.
    const HWND parent = ::GetParent(m_hWnd);
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(paint.get()), reinterpret_cast<LPARAM>(m_hWnd)));
    ::FillRect(paint.get(), &client, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
    PaintText(paint.get(), GetWindowText(), client.right - client.left, font, linePitch);
    return 0;
}
