#include "mixer_config/app/frame_accessibility.hpp"

#include "mixer_config/app/core/frame.hpp"

namespace {

RECT TabBounds(int slot) {
    return {frame::TabBodyX(slot), frame::kStripTop, frame::TabBodyX(slot) + frame::kTabBodyWidth, frame::kStripBottom + 1};
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The same element in two looks at the page: its role and place.
bool SameElement(long role, const RECT& a, const win32::AccessibleInfo& now) {
    return role == now.role && a.left == now.bounds.left && a.top == now.bounds.top;
}

}  // namespace

// The page tab list: a page tab per slot, the shown one selected.
class FrameAccessibility::Tabs final : public win32::AccessibleSource {
public:
    explicit Tabs(FrameAccessibility& owner) : owner_(owner) {}

    long ChildCount() override { return frame::kSlotCount; }
    bool Describe(long child, win32::AccessibleInfo& info) override {
        if (child < 0 || child > frame::kSlotCount) return false;
        if (child == 0) {
            info.role = ROLE_SYSTEM_PAGETABLIST;
            info.name = owner_.view_.TabListName();
            info.bounds = {TabBounds(0).left, frame::kStripTop, TabBounds(frame::kSlotCount - 1).right, frame::kStripBottom + 1};
            return true;
        }
        DescribeTab(static_cast<int>(child) - 1, info);
        return true;
    }
    long ChildAt(POINT p) override {
        for (int slot = 0; slot < frame::kSlotCount; ++slot)
            if (Inside(TabBounds(slot), p)) return slot + 1;
        return -1;
    }
    long FocusedChild() override { return owner_.view_.FocusIndex() == 0 ? owner_.view_.ShownSlot() + 1 : -1; }
    long SelectedChild() override { return owner_.view_.ShownSlot() + 1; }
    bool DoDefaultAction(long child) override {
        win32::AccessibleInfo info;
        if (child < 1 || !Describe(child, info) || info.defaultAction.empty()) return false;
        ::PostMessageW(owner_.window_, kDefaultActionMessage, static_cast<WPARAM>(kTabActionBase + child - 1), 0);
        return true;
    }
    IDispatch* ParentObject() override;

    void DescribeTab(int slot, win32::AccessibleInfo& info) const {
        const FrameView& view = owner_.view_;
        const bool shown = slot == view.ShownSlot();
        info.role = ROLE_SYSTEM_PAGETAB;
        info.name = view.TabName(slot);
        info.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (shown) info.state |= STATE_SYSTEM_SELECTED;
        if (shown && view.FocusIndex() == 0) info.state |= STATE_SYSTEM_FOCUSED;
        if (!shown && !view.TabsTakeInput()) info.state |= STATE_SYSTEM_UNAVAILABLE;
        info.bounds = TabBounds(slot);
        if (!shown && view.TabsTakeInput()) info.defaultAction = L"Switch";
    }

private:
    FrameAccessibility& owner_;
};

// The client object: the tab list (child 1, an object) and the page's elements (2..).
class FrameAccessibility::Client final : public win32::AccessibleSource {
public:
    explicit Client(FrameAccessibility& owner) : owner_(owner) {}

    long ChildCount() override {
        return kFirstElementChild - 1 + static_cast<long>(owner_.view_.ShownPageElements().size());
    }
    bool Describe(long child, win32::AccessibleInfo& info) override {
        const FrameView& view = owner_.view_;
        if (child == 0) {
            info.role = ROLE_SYSTEM_CLIENT;
            info.name = view.AccessibleTitle();
            info.state = STATE_SYSTEM_FOCUSABLE;
            info.bounds = {0, 0, frame::kClientWidth, frame::kClientHeight};
            return true;
        }
        if (child == kTabListChild) return owner_.tabs_->Describe(0, info);
        const pages::PageElements elements = view.ShownPageElements();
        const long index = child - kFirstElementChild;
        if (index < 0 || index >= static_cast<long>(elements.size())) return false;
        info = elements[static_cast<size_t>(index)].info;
        const int focus = elements[static_cast<size_t>(index)].focus;
        if (focus > 0 && focus == view.FocusIndex()) info.state |= STATE_SYSTEM_FOCUSED;
        return true;
    }
    IDispatch* ChildObject(long child) override {
        if (child != kTabListChild) return nullptr;
        win32::AccessibleObject* tabs = owner_.tabsObject_.Get(owner_.window_, *owner_.tabs_);
        tabs->AddRef();
        return tabs;
    }
    long ChildAt(POINT p) override {
        if (owner_.tabs_->ChildAt(p) > 0) return kTabListChild;
        const int hit = pages::ElementAt(owner_.view_.ShownPageElements(), p);
        if (hit >= 0) return kFirstElementChild + hit;
        return p.x >= 0 && p.y >= 0 && p.x < frame::kClientWidth && p.y < frame::kClientHeight ? 0 : -1;
    }
    long FocusedChild() override {
        bool inTabList = false;
        const long child = owner_.ChildOfFocus(owner_.view_.FocusIndex(), inTabList);
        return inTabList ? kTabListChild : child;
    }
    bool DoDefaultAction(long child) override {
        win32::AccessibleInfo info;
        if (child < kFirstElementChild || !Describe(child, info) || info.defaultAction.empty()) return false;
        ::PostMessageW(owner_.window_, kDefaultActionMessage, static_cast<WPARAM>(child), 0);
        return true;
    }

private:
    FrameAccessibility& owner_;
};

IDispatch* FrameAccessibility::Tabs::ParentObject() {
    win32::AccessibleObject* client = owner_.clientObject_.Get(owner_.window_, *owner_.client_);
    client->AddRef();
    return client;
}

FrameAccessibility::FrameAccessibility(HWND window, FrameView& view)
    : window_(window), view_(view), client_(new Client(*this)), tabs_(new Tabs(*this)) {}

FrameAccessibility::~FrameAccessibility() {
    Disconnect();
    delete client_;
    delete tabs_;
}

LRESULT FrameAccessibility::OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled) {
    const LONG id = static_cast<LONG>(lParam);
    handled = id == OBJID_CLIENT || id == kTabListObject;
    if (!handled) return 0;
    if (!readerAsked_) {
        // The objects are marshalled to the screen reader's process, in the window thread's
        // apartment (the program's wWinMain enters it).
        readerAsked_ = true;
        Remember(view_.ShownPageElements());
    }
    if (id == kTabListObject) return tabsObject_.Get(window_, *tabs_)->Answer(wParam);
    return clientObject_.Get(window_, *client_)->Answer(wParam);
}

void FrameAccessibility::Disconnect() {
    tabsObject_.Reset();
    clientObject_.Reset();
}

void FrameAccessibility::PageShown() {
    if (!readerAsked_) return;
    Remember(view_.ShownPageElements());
    ::NotifyWinEvent(EVENT_OBJECT_SELECTION, window_, kTabListObject, view_.ShownSlot() + 1);
}

long FrameAccessibility::ChildOfFocus(int focus, bool& inTabList) const {
    inTabList = focus == 0;
    if (inTabList) return view_.ShownSlot() + 1;
    const pages::PageElements elements = view_.ShownPageElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].focus == focus) return kFirstElementChild + static_cast<long>(i);
    return 0;
}

void FrameAccessibility::FocusMoved() {
    bool inTabList = false;
    const long child = ChildOfFocus(view_.FocusIndex(), inTabList);
    if (child > 0) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, inTabList ? kTabListObject : OBJID_CLIENT, child);
}

void FrameAccessibility::Refresh() {
    if (!readerAsked_) return;  // no screen reader has asked: nothing to tell
    const pages::PageElements elements = view_.ShownPageElements();
    bool reordered = elements.size() != seen_.size();
    for (size_t i = 0; i < elements.size(); ++i) {
        const win32::AccessibleInfo& now = elements[i].info;
        const long child = kFirstElementChild + static_cast<long>(i);
        const Seen* before = nullptr;
        for (const Seen& s : seen_)
            if (SameElement(s.role, s.bounds, now)) before = &s;
        if (!before) {
            reordered = true;
            if (now.role == ROLE_SYSTEM_ALERT) ::NotifyWinEvent(EVENT_SYSTEM_ALERT, window_, OBJID_CLIENT, child);
            continue;
        }
        if (i >= seen_.size() || before != &seen_[i]) reordered = true;
        if (before->name != now.name) ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, child);
        if (before->value != now.value) ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, child);
        if (before->description != now.description)
            ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window_, OBJID_CLIENT, child);
        if (before->state != now.state) ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window_, OBJID_CLIENT, child);
    }
    if (reordered) ::NotifyWinEvent(EVENT_OBJECT_REORDER, window_, OBJID_CLIENT, CHILDID_SELF);
    Remember(elements);
}

void FrameAccessibility::Remember(const pages::PageElements& elements) {
    seen_.clear();
    for (const auto& e : elements)
        seen_.push_back({e.info.role, e.info.bounds, e.info.name, e.info.value, e.info.description, e.info.state});
}
