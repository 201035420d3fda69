#pragma once
// A page of the dialog: not a window, a room of the frame. The frame (CMixerConfigDlg) holds one
// page per tab slot, hands each the PageHost it implements (page_host.hpp), and calls only what
// is declared here. A page draws into the frame's back buffer and reaches nothing of the frame
// but its host. Its keys and what a screen reader reads of it are its FocusablePage side.
#include "mixer_config/pages/focusable_page.hpp"

#include <windows.h>

// The tests' and benchmarks' way into a page's private state (tests/support/page_access.hpp);
// the programs never use it.
struct PageAccess;

namespace pages {

// What the frame learnt of the device on its tick; every page hears it, shown or not.
enum class DeviceEvent {
    Connection,     // connected or unplugged: paths, selectors, port and certify level read again
    Certification,  // the certify level changed
    Selectors,      // a selector position changed (also once at start when connected)
};

class Page : public FocusablePage {
public:
    virtual ~Page() = default;

    // Once, at the dialog's start in slot order, or (a page the frame leaves until after the
    // first paint) when the frame first needs it: pictures, first reads of the library;
    // what the page draws later (its labels) it may leave to PrepareStep. Until then the page
    // hears no device event and no Rescale: it reads both when it is initialised.
    virtual void Initialise() = 0;
    // One step of what the page prepares ahead of its first paint, a few milliseconds at most;
    // false when nothing is left. The frame runs the steps of every page in its idle time after
    // the first paint, and all that are left of the shown page before it paints it.
    virtual bool PrepareStep() { return false; }
    // The window's DPI changed: what the page prepared is prepared again at the new scale (in
    // the idle time, or by the next paint), an open pop-up closes. State, focus and choices stay.
    virtual void Rescale() {}
    // The page becomes the shown one (a tab press or the launch request), and stops being it.
    virtual void Enter() {}
    virtual void Leave() {}

    // The page's part of the frame's paint, into the back buffer (any DC in the tests).
    virtual void Paint(HDC dc) = 0;
    // A box the page draws over itself (veiled), after the frame's focus mark: the mark stays
    // under the veil with the rest of the page.
    virtual void PaintOverlay(HDC /*dc*/) {}

    // Pointer input in client coordinates, while the page is shown. Every press reaches the page,
    // also one on the tab strip; a double click counts as a press unless a page says otherwise.
    virtual void OnPointerPress(int /*x*/, int /*y*/) {}
    virtual void OnDoubleClick(int x, int y) { OnPointerPress(x, y); }
    virtual void OnPointerMove(int /*x*/, int /*y*/) {}
    virtual void OnPointerRelease(int /*x*/, int /*y*/) {}

    // A routing page: while it is shown, the frame reads the device on every tick and steps the
    // pulse (never while a message box is shown).
    virtual bool FollowsDevice() const { return false; }
    // The frame's 100 ms tick and 1 s blink, while the page is shown. The blink comes only while
    // not connected and no message box is shown; the frame has turned the caution flag already.
    virtual void OnTick() {}
    virtual void OnBlink() {}
    // Device events reach every page, shown or not.
    virtual void OnDeviceEvent(DeviceEvent /*event*/) {}

    // A press on the frame's border or caption, or the application activated or deactivated:
    // a pop-up of the page closes, a held key's gesture ends.
    virtual void OnDeactivate() {}
    // The page has a pop-up of its own open: the dialog's caption stays active meanwhile.
    virtual bool HoldsActivation() const { return false; }

    // A box of the page's own over it that stops the blink and the pulse (the output warning).
    virtual bool ShowsMessageBox() const { return false; }

    // The dialog is closing (before anything else of its close): pop-ups destroyed,
    // notifications off, saved backgrounds given back.
    virtual void Close() {}
};

}  // namespace pages
