#pragma once
// The dialog's keyboard focus: one focused element (0 the tab strip, 1..n the shown page's
// controls), the frame's keys, and the focus mark, drawn only once the keyboard has been used
// (the window's UI state, WM_CHANGEUISTATE / UISF_HIDEFOCUS).
#include "mixer_config/app/core/keyboard.hpp"
#include "mixer_config/pages/focusable_page.hpp"

#include <windows.h>

// What the keyboard needs of the frame.
class KeyboardFrame {
public:
    virtual HWND KeyboardWindow() const = 0;
    virtual int KeyboardSlot() const = 0;
    // The shown page, or null.
    virtual pages::FocusablePage* KeyboardPage() = 0;
    // False while the device library is missing: the About page stays.
    virtual bool KeysSwitchPages() const = 0;
    // Shows `slot` exactly as a press on its tab does (the frame then calls PageShown).
    virtual void KeyboardShowSlot(int slot) = 0;
    virtual void KeyboardRedraw() = 0;
    // The focus moved (the screen reader's focus event).
    virtual void KeyboardFocusMoved() = 0;

protected:
    ~KeyboardFrame() = default;
};

class FrameKeyboard {
public:
    explicit FrameKeyboard(KeyboardFrame& frame) : frame_(frame) {}

    int Focus() const { return focus_; }
    bool MarkShown() const { return !focusHidden_; }

    // WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP and WM_CHAR from the message loop; true:
    // taken.
    bool OnKeyMessage(const MSG& message);
    // WM_UPDATEUISTATE; true when the mark's visibility changed.
    bool OnUpdateUiState(WPARAM wParam);
    // A press: on a tab (`onTab`), or on the page at (x, y). The focus goes to what was pressed;
    // the mark stays as it is.
    void OnPress(int x, int y, bool onTab);
    // After a page switch, by key or by press: the focus is on the tab strip.
    void PageShown();
    // A control that became unavailable passes the focus to the tab strip (run before a paint).
    void KeepValid();
    // The focus mark over the painted frame, when the keyboard has been used.
    void DrawMark(HDC dc);

private:
    void MoveTo(int focus);
    int Count();

    KeyboardFrame& frame_;
    int focus_ = keys::kTabStrip;
    bool focusHidden_ = true;
};
