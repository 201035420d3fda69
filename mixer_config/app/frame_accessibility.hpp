#pragma once
// The dialog's client area as a screen reader sees it: the client object (named by the title)
// holding the page tab list (an object with a page tab per slot) and the shown page's elements
// as child ids. Made on the first WM_GETOBJECT; everything handed out is disconnected on a page
// switch and at the close. After each paint it raises the events for what changed.
#include "mixer_config/pages/page_elements.hpp"
#include "win32/accessible.hpp"

#include <windows.h>

#include <string>
#include <vector>

// What the frame tells its screen-reader objects.
class FrameView {
public:
    virtual std::wstring AccessibleTitle() const = 0;
    virtual std::wstring TabName(int slot) const = 0;
    virtual int ShownSlot() const = 0;
    // 0 the tab strip, n the shown page's control n.
    virtual int FocusIndex() const = 0;
    // False while the device library is missing: no tab switches the page.
    virtual bool TabsTakeInput() const = 0;
    virtual pages::PageElements ShownPageElements() const = 0;

protected:
    ~FrameView() = default;
};

class FrameAccessibility {
public:
    static constexpr long kTabListChild = 1;
    static constexpr long kFirstElementChild = 2;
    // Focus events name a tab by these ids of the client object (the tab list's tab slot + 1
    // is the same tab seen from the list).
    static constexpr long kTabAliasBase = 101;
    // Posted to the window by a default action: wParam the child id. The action runs after the
    // screen reader's call has returned, as a click would.
    static constexpr UINT kDefaultActionMessage = WM_APP + 0x41;

    FrameAccessibility(HWND window, FrameView& view);
    ~FrameAccessibility();
    FrameAccessibility(const FrameAccessibility&) = delete;
    FrameAccessibility& operator=(const FrameAccessibility&) = delete;

    // WM_GETOBJECT for the client area; anything else is the default processing's (`handled` false).
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);
    // A page switch or the close: every object handed out answers disconnected from now on.
    void Disconnect();
    // EVENT_OBJECT_FOCUS for the focused element.
    void FocusMoved();
    // After a paint: value, name and state changes and alerts, while a screen reader holds objects.
    void Refresh();

    // The child id a focus index is reached by (focus events), or 0.
    long ChildOfFocus(int focus) const;

    class Tabs;
    class Client;

private:
    struct Seen {
        long role;
        std::wstring name;
        std::wstring value;
        long state;
    };
    void Remember(const pages::PageElements& elements);

    HWND window_;
    FrameView& view_;
    Client* client_;
    Tabs* tabs_;
    win32::AccessibleHolder clientObject_;
    win32::AccessibleHolder tabsObject_;
    std::vector<Seen> seen_;
    int seenSlot_ = -1;

    friend class Client;
    friend class Tabs;
};
