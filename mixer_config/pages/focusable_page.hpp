#pragma once
// A page's side of the keyboard and of the screen reader: which of its controls the keyboard
// reaches, where their focus mark goes, their keys, and the elements a screen reader reads.
// The frame holds the focus (0 the tab strip, 1..n the page's controls) and asks the page.
#include "mixer_config/app/core/keyboard.hpp"
#include "mixer_config/pages/page_elements.hpp"

#include <windows.h>

namespace pages {

class FocusablePage {
public:
    // The controls the keyboard reaches now, in reading order; 0 while the page takes no input.
    virtual int FocusCount() const { return 0; }
    // The control a press at client (x, y) lands on (1..FocusCount), or 0.
    virtual int FocusAt(int x, int y) const {
        (void)x;
        (void)y;
        return 0;
    }
    // Where control `focus`'s focus mark is drawn (client coordinates).
    virtual RECT FocusRect(int focus) const {
        (void)focus;
        return {};
    }
    // A key while the page is shown, the focus on `focus` (0 the tab strip); true: taken.
    virtual bool OnKeyDown(const keys::Stroke& stroke, int focus, bool repeat) {
        (void)stroke;
        (void)focus;
        (void)repeat;
        return false;
    }
    // A typed character (WM_CHAR, neither Ctrl nor Alt held): type-ahead; true: taken.
    virtual bool OnChar(wchar_t typed, int focus) {
        (void)typed;
        (void)focus;
        return false;
    }
    virtual void OnKeyUp(const keys::Stroke& stroke, int focus) {
        (void)stroke;
        (void)focus;
    }
    // The focus leaves control `focus` (Tab, a press elsewhere, a page switch).
    virtual void OnFocusLeave(int focus) { (void)focus; }

    // What a screen reader reads, in any order (the frame reads them as the screen shows them).
    virtual PageElements Elements() const { return {}; }
    // A screen reader's default action on `element` (one of Elements()), after its call returned.
    virtual void DoDefaultAction(const PageElement& element) { (void)element; }

protected:
    ~FocusablePage() = default;
};

}  // namespace pages
