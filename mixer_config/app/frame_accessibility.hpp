#pragma once
// The dialog's client area as a screen reader sees it: the client object (named by the title)
// holding the page tab list (an object with a page tab per slot) and the shown page's elements
// as child ids, in reading order. Made on the first WM_GETOBJECT; everything handed out is
// disconnected on a page switch and at the close. After each paint (and each key) it raises the
// events for what changed.
#include "mixer_config/pages/page_elements.hpp"
#include "win32/accessible.hpp"

#include <windows.h>

#include <string>
#include <vector>

// What the frame tells its screen-reader objects.
class FrameView {
public:
    virtual std::wstring AccessibleTitle() const = 0;
    virtual std::wstring TabListName() const = 0;
    virtual std::wstring TabName(int slot) const = 0;
    virtual int ShownSlot() const = 0;
    // 0 the tab strip, n the shown page's control n.
    virtual int FocusIndex() const = 0;
    // False while the device library is missing: no tab switches the page.
    virtual bool TabsTakeInput() const = 0;
    // In reading order (pages::InReadingOrder).
    virtual pages::PageElements ShownPageElements() const = 0;

protected:
    ~FrameView() = default;
};

class FrameAccessibility {
public:
    static constexpr long kTabListChild = 1;
    static constexpr long kFirstElementChild = 2;
    // The tab list's own object id (WM_GETOBJECT, events): the tabs' events name their child id
    // (slot + 1) in the tab list, as the tree does.
    static constexpr LONG kTabListObject = 1;
    // Posted to the window by a default action: wParam the client's child id, or for a tab
    // kTabActionBase + slot. The action runs after the screen reader's call has returned, as a
    // click would.
    static constexpr UINT kDefaultActionMessage = WM_APP + 0x41;
    static constexpr long kTabActionBase = 101;

    FrameAccessibility(HWND window, FrameView& view);
    ~FrameAccessibility();
    FrameAccessibility(const FrameAccessibility&) = delete;
    FrameAccessibility& operator=(const FrameAccessibility&) = delete;

    // WM_GETOBJECT for the client area and the tab list; anything else is the default
    // processing's (`handled` false).
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);
    // A page switch or the close: every object handed out answers disconnected from now on.
    void Disconnect();
    // After a page switch: the tab list's selection (the shown tab), what the new page shows.
    void PageShown();
    // EVENT_OBJECT_FOCUS for the focused element (also when the window or the list gives the
    // focus back).
    void FocusMoved();
    // After a paint or a key: value, name, description and state changes and alerts, once a
    // screen reader has asked.
    void Refresh();

    // The element a focus index is: the client's child id, or for the tab strip the tab list's
    // child id of the shown tab (`inTabList` true). 0 when none.
    long ChildOfFocus(int focus, bool& inTabList) const;

    class Tabs;
    class Client;

private:
    struct Seen {
        long role;
        RECT bounds;
        std::wstring name, value, description;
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
    bool readerAsked_ = false;

    friend class Client;
    friend class Tabs;
};
