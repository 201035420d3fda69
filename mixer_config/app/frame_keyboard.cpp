#include "mixer_config/app/frame_keyboard.hpp"

#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/app/key_input.hpp"

int FrameKeyboard::Count() {
    pages::FocusablePage* page = host_.KeyboardPage();
    return page ? page->FocusCount() : 0;
}

void FrameKeyboard::MoveTo(int focus) {
    if (focus == focus_) return;
    if (pages::FocusablePage* page = host_.KeyboardPage()) page->OnFocusLeave(focus_);
    focus_ = focus;
    host_.KeyboardFocusMoved();
    if (!focusHidden_) host_.KeyboardRedraw();
}

bool FrameKeyboard::OnKeyMessage(const MSG& message) {
    if (message.message == WM_CHAR) {
        pages::FocusablePage* page = host_.KeyboardPage();
        if (!page || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
        KeepValid();
        return page->OnChar(static_cast<wchar_t>(message.wParam), focus_);
    }
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const keys::Stroke stroke = StrokeOf(message);
    if (stroke.key == keys::Key::Other) return false;
    pages::FocusablePage* page = host_.KeyboardPage();
    if (!down) {
        if (page) page->OnKeyUp(stroke, focus_);
        return false;
    }
    if (focusHidden_ && keys::ShowsFocusMark(stroke)) {
        // The window's own flag first: the system sends WM_UPDATEUISTATE only when its state
        // changes, and Wine may start a window with the focus cues on.
        focusHidden_ = false;
        ::SendMessageW(host_.KeyboardWindow(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        host_.KeyboardRedraw();
    }
    KeepValid();
    const bool repeat = (message.lParam & (1 << 30)) != 0;
    if (page && page->OnKeyDown(stroke, focus_, repeat)) return true;

    const keys::FrameCommand command = keys::FrameKey(stroke, focus_ == keys::kTabStrip);
    switch (command) {
    case keys::FrameCommand::None: return false;
    case keys::FrameCommand::FocusNext:
    case keys::FrameCommand::FocusPrevious:
        MoveTo(keys::MoveFocus(focus_, Count(), command == keys::FrameCommand::FocusNext ? +1 : -1));
        return true;
    default: {
        if (!host_.KeysSwitchPages()) return true;  // the About page stays while the library is missing
        const int slot = keys::SlotAfter(command, host_.KeyboardSlot(), layout::kSlotCount);
        if (slot != host_.KeyboardSlot()) host_.KeyboardShowSlot(slot);
        return true;
    }
    }
}

bool FrameKeyboard::OnUpdateUiState(WPARAM wParam) {
    const bool hidden = keys::FocusHiddenAfter(focusHidden_, LOWORD(wParam), HIWORD(wParam));
    if (hidden == focusHidden_) return false;
    focusHidden_ = hidden;
    return true;
}

void FrameKeyboard::OnPress(int x, int y, bool onTab) {
    if (onTab) {
        MoveTo(keys::kTabStrip);
        return;
    }
    pages::FocusablePage* page = host_.KeyboardPage();
    const int pressed = page ? page->FocusAt(x, y) : 0;
    if (pressed > 0) MoveTo(pressed);
}

void FrameKeyboard::PageShown() {
    focus_ = keys::kTabStrip;  // the page that had the focus has left already
    host_.KeyboardFocusMoved();
}

void FrameKeyboard::KeepValid() {
    const int kept = keys::KeepFocus(focus_, Count());
    if (kept != focus_) {
        focus_ = kept;
        host_.KeyboardFocusMoved();
    }
}

void FrameKeyboard::DrawMark(HDC dc) {
    if (focusHidden_) return;
    RECT mark{};
    if (focus_ == keys::kTabStrip) {
        const int x = layout::TabBodyX(host_.KeyboardSlot());
        // Round the caption, clear of its ink (which nearly fills the 90-pixel body), inside the
        // shown tab's light shape.
        mark = {x - 2, layout::kStripTop + 3, x + layout::kTabBodyWidth + 2, layout::kStripBottom - 3};
    } else if (pages::FocusablePage* page = host_.KeyboardPage()) {
        mark = page->FocusRect(focus_);
    }
    if (mark.right > mark.left) {
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkColor(dc, RGB(255, 255, 255));
        // Scaled, the mark keeps its place and grows to a line of max(1, scaled) pixels.
        const dpi::Scale scale = dpi::ScaleOf(dc);
        RECT pixels{scale.Edge(mark.left), scale.Edge(mark.top), scale.Edge(mark.right), scale.Edge(mark.bottom)};
        for (int line = 0; line < scale.Hairline(1) && pixels.right - pixels.left > 2 && pixels.bottom - pixels.top > 2;
             ++line) {
            ::DrawFocusRect(dc, &pixels);
            ::InflateRect(&pixels, -1, -1);
        }
    }
}
