#include "mixer_config/app/frame_accessibility.hpp"

#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/pages/core/layout.hpp"

namespace {

// The elements are laid out in 96-DPI units; the screen reader is told pixels, and its points
// come back as units.
void ScaleBounds(HWND window, win32::AccessibleInfo& info) {
    const dpi::Scale scale = dpi::WindowScale(window);
    RECT& b = info.bounds;
    b = {scale.Edge(b.left), scale.Edge(b.top), scale.Edge(b.right), scale.Edge(b.bottom)};
}
POINT UnitsAt(HWND window, POINT pixels) {
    const dpi::Scale scale = dpi::WindowScale(window);
    return {scale.ToUnits(pixels.x), scale.ToUnits(pixels.y)};
}

RECT TabBounds(int slot) {
    return {layout::TabBodyX(slot), layout::kStripTop, layout::TabBodyX(slot) + layout::kTabBodyWidth, layout::kStripBottom + 1};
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

    long ChildCount() override { return layout::kSlotCount; }
    bool Describe(long child, win32::AccessibleInfo& info) override {
        if (!DescribeUnits(child, info)) return false;
        ScaleBounds(owner_.window_, info);
        return true;
    }
    bool DescribeUnits(long child, win32::AccessibleInfo& info) const {
        if (child < 0 || child > layout::kSlotCount) return false;
        if (child == 0) {
            info.role = ROLE_SYSTEM_PAGETABLIST;
            info.name = owner_.host_.TabListName();
            info.bounds = {TabBounds(0).left, layout::kStripTop, TabBounds(layout::kSlotCount - 1).right, layout::kStripBottom + 1};
            return true;
        }
        DescribeTab(static_cast<int>(child) - 1, info);
        return true;
    }
    long ChildAt(POINT pixels) override { return ChildAtUnits(UnitsAt(owner_.window_, pixels)); }
    long ChildAtUnits(POINT p) const {
        for (int slot = 0; slot < layout::kSlotCount; ++slot)
            if (Inside(TabBounds(slot), p)) return slot + 1;
        return -1;
    }
    long FocusedChild() override { return owner_.host_.FocusIndex() == 0 ? owner_.host_.ShownSlot() + 1 : -1; }
    long SelectedChild() override { return owner_.host_.ShownSlot() + 1; }
    bool DoDefaultAction(long child) override {
        win32::AccessibleInfo info;
        if (child < 1 || !Describe(child, info) || info.defaultAction.empty()) return false;
        ::PostMessageW(owner_.window_, kDefaultActionMessage, static_cast<WPARAM>(kTabActionBase + child - 1), 0);
        return true;
    }
    IDispatch* ParentObject() override;

    void DescribeTab(int slot, win32::AccessibleInfo& info) const {
        const AccessibilityHost& host = owner_.host_;
        const bool shown = slot == host.ShownSlot();
        info.role = ROLE_SYSTEM_PAGETAB;
        info.name = host.TabName(slot);
        info.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (shown) info.state |= STATE_SYSTEM_SELECTED;
        if (shown && host.FocusIndex() == 0) info.state |= STATE_SYSTEM_FOCUSED;
        if (!shown && !host.TabsTakeInput()) info.state |= STATE_SYSTEM_UNAVAILABLE;
        info.bounds = TabBounds(slot);
        if (!shown && host.TabsTakeInput()) info.defaultAction = L"Switch";
    }

private:
    FrameAccessibility& owner_;
};

// The client object: the tab list (child 1, an object) and the page's elements (2..).
class FrameAccessibility::Client final : public win32::AccessibleSource {
public:
    explicit Client(FrameAccessibility& owner) : owner_(owner) {}

    long ChildCount() override {
        return kFirstElementChild - 1 + static_cast<long>(owner_.host_.ShownPageElements().size());
    }
    bool Describe(long child, win32::AccessibleInfo& info) override {
        if (!DescribeUnits(child, info)) return false;
        ScaleBounds(owner_.window_, info);
        return true;
    }
    bool DescribeUnits(long child, win32::AccessibleInfo& info) const {
        const AccessibilityHost& host = owner_.host_;
        if (child == 0) {
            info.role = ROLE_SYSTEM_CLIENT;
            info.name = host.AccessibleTitle();
            info.state = STATE_SYSTEM_FOCUSABLE;
            info.bounds = {0, 0, layout::kClientWidth, layout::kClientHeight};
            return true;
        }
        if (child == kTabListChild) return owner_.tabs_->DescribeUnits(0, info);
        const pages::PageElements elements = host.ShownPageElements();
        const long index = child - kFirstElementChild;
        if (index < 0 || index >= static_cast<long>(elements.size())) return false;
        info = elements[static_cast<size_t>(index)].info;
        const int focus = elements[static_cast<size_t>(index)].focus;
        if (focus > 0 && focus == host.FocusIndex()) info.state |= STATE_SYSTEM_FOCUSED;
        return true;
    }
    IDispatch* ChildObject(long child) override {
        if (child != kTabListChild) return nullptr;
        win32::AccessibleObject* tabs = owner_.tabsObject_.Get(owner_.window_, *owner_.tabs_);
        tabs->AddRef();
        return tabs;
    }
    long ChildAt(POINT pixels) override {
        const POINT p = UnitsAt(owner_.window_, pixels);
        if (owner_.tabs_->ChildAtUnits(p) > 0) return kTabListChild;
        const int hit = pages::ElementAt(owner_.host_.ShownPageElements(), p);
        if (hit >= 0) return kFirstElementChild + hit;
        return p.x >= 0 && p.y >= 0 && p.x < layout::kClientWidth && p.y < layout::kClientHeight ? 0 : -1;
    }
    long FocusedChild() override {
        bool inTabList = false;
        const long child = owner_.ChildOfFocus(owner_.host_.FocusIndex(), inTabList);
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

FrameAccessibility::FrameAccessibility(HWND window, AccessibilityHost& host)
    : window_(window), host_(host), client_(new Client(*this)), tabs_(new Tabs(*this)) {}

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
        Remember(host_.ShownPageElements());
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
    Remember(host_.ShownPageElements());
    ::NotifyWinEvent(EVENT_OBJECT_SELECTION, window_, kTabListObject, host_.ShownSlot() + 1);
}

long FrameAccessibility::ChildOfFocus(int focus, bool& inTabList) const {
    inTabList = focus == 0;
    if (inTabList) return host_.ShownSlot() + 1;
    const pages::PageElements elements = host_.ShownPageElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].focus == focus) return kFirstElementChild + static_cast<long>(i);
    return 0;
}

void FrameAccessibility::FocusMoved() {
    bool inTabList = false;
    const long child = ChildOfFocus(host_.FocusIndex(), inTabList);
    if (child > 0) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, inTabList ? kTabListObject : OBJID_CLIENT, child);
}

void FrameAccessibility::Refresh() {
    if (!readerAsked_) return;  // no screen reader has asked: nothing to tell
    const pages::PageElements elements = host_.ShownPageElements();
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
