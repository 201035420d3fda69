/*
 * Shows a pop-up list in a window of its own and reports what the user picks to a PopMenuOwner.
 * Mouse and key input go through popmenu functions that work on state_ and answer Effects, which
 * Apply turns into the owner's highlight frame, a repaint and a screen-reader event. The owner
 * supplies the pictures, labels and texts. Layout is held in 96-DPI units and converted through
 * scale_, while the capture in beneath_ and the window itself are in pixels. Releasing the button
 * ends in the owner's CloseList, which deletes the object.
 */
#include "mixer_config/drawing/pop_menu.hpp"

#include "mixer_config/drawing/image.hpp"

#include <windowsx.h>

namespace {

// Takes 0xRRGGBB, while a COLORREF keeps red in its low byte: 0x102030 becomes 0x302010.
COLORREF Colour(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The edges are device pixels, and right and bottom lie outside the filled area, as FillRect has
// it.
void Fill(HDC dc, int left, int top, int right, int bottom, unsigned rgb) {
    win32::GdiBrush brush(::CreateSolidBrush(Colour(rgb)));
    RECT r{left, top, right, bottom};
    ::FillRect(dc, &r, brush.get());
}

}  // namespace

const MessageHandler<CPopMenu> CPopMenu::kMessageMap[] = {
    {WM_PAINT, &CPopMenu::OnPaint},
    {WM_ERASEBKGND, &CPopMenu::OnEraseBkgnd},
    {WM_LBUTTONDOWN, &CPopMenu::OnLButtonDown},
    {WM_LBUTTONUP, &CPopMenu::OnLButtonUp},
    {WM_MOUSEMOVE, &CPopMenu::OnMouseMove},
    {WM_LBUTTONDBLCLK, &CPopMenu::OnLButtonDblClk},
    {WM_GETOBJECT, &CPopMenu::OnGetObject},
    {WM_DESTROY, &CPopMenu::OnDestroy},
    {WM_CLOSE, &CPopMenu::OnClose},
};

// x and y are 96-DPI units in the parent's client area. The window starts kSideBand to the left of
// x so that the body, not the shadow, lands on x: for x = 100 the window begins at unit 86.
CPopMenu::CPopMenu(PopMenuOwner& owner, int x, int y, int listKind, int currentIndex) : owner_(owner) {
    HWND parent = owner_.PopMenuParent();
    scale_ = dpi::WindowScale(parent);
    // The client point (x, y) on the screen; the body starts 14 units inside the window.
    POINT origin{scale_.Edge(x - popmenu::kSideBand), scale_.Edge(y)};
    ::ClientToScreen(parent, &origin);
    // From here on these are screen pixels, and they can be negative on a monitor left of or above
    // the primary one.
    const int left = origin.x;
    const int top = origin.y;

    const unsigned count = owner_.PopMenuItemCount(listKind);
    geometry_ = popmenu::GeometryFor(listKind, count);
    state_ = popmenu::InitialState(listKind, currentIndex, count);
    const int pixelWidth = PixelWidth(), pixelHeight = PixelHeight();

    {
        // Wine leaves a never-erased pop-up undefined; the frame is filled from this first.
        win32::WindowDc screen(nullptr);
        // The capture has to be taken before the window is created, because the window is visible
        // at once and would cover what is to be copied.
        win32::MemoryDc mem(::CreateCompatibleDC(screen.get()));
        beneath_.reset(::CreateCompatibleBitmap(screen.get(), pixelWidth, pixelHeight));
        if (mem && beneath_) {
            win32::SelectGuard select(mem.get(), beneath_.get());
            // Only what the monitors show is captured (Wine gives black beyond them); the rest
            // takes the page's colour.
            Fill(mem.get(), 0, 0, pixelWidth, pixelHeight, popmenu::kBodyColour);
            // The part on the desktop keeps its offset in the bitmap. A list 200 pixels wide at
            // left = -20, on a desktop starting at 0, has its columns 20 to 199 copied and keeps
            // the page colour in columns 0 to 19.
            const RECT list{left, top, left + pixelWidth, top + pixelHeight};
            const int screenLeft = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
            const int screenTop = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
            const RECT desktop{screenLeft, screenTop, screenLeft + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                               screenTop + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
            RECT shown{};
            if (::IntersectRect(&shown, &list, &desktop))
                ::BitBlt(mem.get(), shown.left - left, shown.top - top, shown.right - shown.left,
                         shown.bottom - shown.top, screen.get(), shown.left, shown.top, SRCCOPY);
        }
    }

    HWND window = ::CreateWindowExW(0, kClassName, L"POPMENU", WS_POPUP | WS_VISIBLE, left, top, pixelWidth,
                                    pixelHeight, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // Without a window nothing is announced, and the object lives on; Apply, RedrawItems,
    // CheckPointerLeft, AnnounceEnd and the destructor test m_hWnd for that reason.
    if (!window) return;
    Attach(window);
    ::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, window, OBJID_CLIENT, CHILDID_SELF);
    // Accessible children count from 1, since 0 (CHILDID_SELF) is the list itself, so item 0 is
    // announced as child 1. An index outside the list announces no selection.
    if (currentIndex >= 0 && currentIndex < static_cast<int>(count))
        ::NotifyWinEvent(EVENT_OBJECT_SELECTION, window, OBJID_CLIENT, currentIndex + 1);
}

// DestroyWindow sends WM_DESTROY before it returns, so OnDestroy still finds the members alive.
CPopMenu::~CPopMenu() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

LRESULT CPopMenu::OnDestroy(WPARAM, LPARAM) {
    // However the list goes: its end is announced and what a screen reader holds answers
    // disconnected from now on.
    AnnounceEnd();
    accessible_.Reset();
    return Default();
}

// The flag makes the end event a single one however often this is called. The event names the
// window, so it must be raised while the window still exists.
void CPopMenu::AnnounceEnd() {
    if (endAnnounced_ || !m_hWnd) return;
    endAnnounced_ = true;
    ::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CPopMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchMessageMap(*this, kMessageMap, message, wParam, lParam, result)) return result;
    return CWnd::WindowProc(message, wParam, lParam);
}

// Runs after state_ has been updated, since the highlight it announces is read from there. A
// negative frameItem takes the owner's frame away; otherwise the owner translates the item into
// its own frame number.
void CPopMenu::Apply(const popmenu::Effects& effects) {
    if (effects.setFrame)
        owner_.SetHighlightFrame(effects.frameItem < 0 ? -1 : owner_.PopMenuHighlightFrame(state_.listKind, effects.frameItem));
    if (effects.redraw) RedrawItems();
    const int highlighted = state_.hoverActive ? state_.hoverIndex : -1;
    // Focus is announced only on a change, so pointer moves within one row stay silent. Losing the
    // highlight is recorded without an event, which lets a return to the same row be announced
    // again: highlights 2, none, 2 announce child 3 twice.
    if (highlighted != announced_ && m_hWnd) {
        announced_ = highlighted;
        if (highlighted >= 0) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, highlighted + 1);
    }
}

// Leaves out the side bands and the bottom shadow, which lets OnPaint skip the frame. UpdateWindow
// paints before returning, so the highlight does not wait for the message queue to empty.
void CPopMenu::RedrawItems() {
    if (!m_hWnd) return;
    const RECT items = dpi::PixelsOf(scale_, {popmenu::kSideBand, 0, geometry_.width - popmenu::kSideBand, geometry_.bodyHeight()});
    ::InvalidateRect(m_hWnd, &items, TRUE);
    ::UpdateWindow(m_hWnd);
}

LRESULT CPopMenu::OnMouseMove(WPARAM, LPARAM lParam) {
    // The message carries signed client pixels, but the geometry is in units, so both coordinates
    // are converted before the row is looked up.
    const int item = popmenu::ItemAt(geometry_, state_.itemCount, scale_.ToUnits(GET_X_LPARAM(lParam)),
                                     scale_.ToUnits(GET_Y_LPARAM(lParam)));
    Apply(popmenu::OnPointerMove(state_, item));
    return Default();
}

// A pointer that has left the window sends it no more WM_MOUSEMOVE, so the highlight could not end
// by messages alone. The cursor and the window rectangle are compared in screen pixels; if either
// cannot be read, the state stays as it is.
void CPopMenu::CheckPointerLeft() {
    if (!m_hWnd) return;
    POINT pointer{};
    RECT window{};
    if (!::GetCursorPos(&pointer) || !::GetWindowRect(m_hWnd, &window)) return;
    Apply(popmenu::OnPointerCheck(
        state_, popmenu::PointerOutside(window.left, window.top, window.right, window.bottom, pointer.x, pointer.y)));
}

// The new highlight is shown first, then a choice is passed on. Unlike OnLButtonUp, this does not
// close the list.
void CPopMenu::MoveHighlight(int step) {
    const popmenu::Effects effects = popmenu::OnKeyStep(state_, step);
    Apply(effects);
    if (effects.choose) owner_.ApplyListChoice(state_.listKind, effects.chosenItem);
}

// Moves the highlight only; a choice in the effects is not passed to the owner here.
void CPopMenu::HighlightItem(int item) { Apply(popmenu::OnKeyHighlight(state_, item)); }

// The list closes whether or not a row was chosen. The owner and the list kind are copied to
// locals first, and the result is a plain 0, because Default() would use the deleted object.
LRESULT CPopMenu::OnLButtonUp(WPARAM, LPARAM) {
    const popmenu::Effects effects = popmenu::OnButtonUp(state_);
    PopMenuOwner& owner = owner_;
    const int listKind = state_.listKind;
    if (effects.choose) owner.ApplyListChoice(listKind, effects.chosenItem);
    owner.CloseList();  // deletes this object: nothing of it may be touched from here on
    return 0;
}

LRESULT CPopMenu::OnLButtonDown(WPARAM, LPARAM) { return 0; }
LRESULT CPopMenu::OnLButtonDblClk(WPARAM, LPARAM) { return Default(); }
// Nothing is erased, as OnPaint covers the area itself; a background fill would show as flicker.
LRESULT CPopMenu::OnEraseBkgnd(WPARAM, LPARAM) { return 0; }

// Alt+F4 while the list has the focus (or any WM_CLOSE) closes the dialog, through its own
// close sequence; the default would destroy the list behind its owner's back.
LRESULT CPopMenu::OnClose(WPARAM, LPARAM) {
    ::PostMessageW(owner_.PopMenuParent(), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

LRESULT CPopMenu::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // A repaint of the items alone leaves the frame as it is.
    const RECT items = dpi::PixelsOf(scale_, {popmenu::kSideBand, 0, geometry_.width - popmenu::kSideBand, geometry_.bodyHeight()});
    // The top needs no test because the items' rectangle starts at 0.
    const bool itemsOnly = ps.rcPaint.left >= items.left && ps.rcPaint.right <= items.right &&
                           ps.rcPaint.bottom <= items.bottom;
    // The frame starts from the captured background again, so the shadow is not drawn over an
    // earlier copy of itself.
    if (!itemsOnly) PaintFrame(dc, true);
    PaintBody(dc);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

void CPopMenu::Paint(HDC dc, bool fillBeneath) {
    PaintFrame(dc, fillBeneath);
    PaintBody(dc);
}

void CPopMenu::PaintFrame(HDC dc, bool fillBeneath) {
    const int w = geometry_.width, h = geometry_.height;
    // The capture is already in window pixels and is copied unscaled; the picture positions below
    // are in units.
    if (fillBeneath && beneath_) {
        win32::MemoryDc mem(::CreateCompatibleDC(dc));
        win32::SelectGuard select(mem.get(), beneath_.get());
        ::BitBlt(dc, 0, 0, PixelWidth(), PixelHeight(), mem.get(), 0, 0, SRCCOPY);
    }
    const dpi::TargetScale scaled(dc, scale_);
    auto image = [this](PopMenuPicture p) { return owner_.PopMenuImage(p); };
    DrawImage(dc, image(PopMenuPicture::ShadowLU), 0, -8);
    DrawImage(dc, image(PopMenuPicture::ShadowRU), w - 28, -8);
    // The side strips fill the gap between the corners: with h = 200 they start at 17 and run 155
    // units to 172, which is h - 28, where the bottom corners begin. Likewise the bottom strip for
    // w = 180 runs from 28 to 152.
    DrawImageStretchedY(dc, image(PopMenuPicture::ShadowLC), 0, 17, h - 45);
    DrawImageStretchedY(dc, image(PopMenuPicture::ShadowRC), w - 28, 17, h - 45);
    DrawImage(dc, image(PopMenuPicture::ShadowLD), 0, h - 28);
    DrawImageStretchedX(dc, image(PopMenuPicture::ShadowCD), 28, h - 28, w - 56);
    DrawImage(dc, image(PopMenuPicture::ShadowRD), w - 28, h - 28);
}

// The body is drawn where it lies in the window (14 units in), on a surface of the window's
// size, so that its scaled edges are the window's.
void CPopMenu::PaintBody(HDC dc) {
    using namespace popmenu;
    const int b = geometry_.bodyWidth, bodyHeight = geometry_.bodyHeight();
    const int ox = kSideBand;
    // Everything is composed off screen and copied in one step, so no half-drawn row is seen. If
    // the surface cannot be made, the body is left undrawn.
    win32::MemoryDc mem(::CreateCompatibleDC(dc));
    win32::GdiBitmap body(::CreateCompatibleBitmap(dc, PixelWidth(), PixelHeight()));
    if (!mem || !body) return;
    win32::SelectGuard select(mem.get(), body.get());
    const dpi::TargetScale scaled(mem.get(), scale_);
    const dpi::Scale& s = scale_;
    dpi::FillUnits(mem.get(), {ox, 0, ox + b, bodyHeight}, Colour(kBodyColour));
    dpi::OutlineUnits(mem.get(), {ox, 0, ox + b, bodyHeight}, Colour(kOutlineColour));
    if (state_.hoverActive) {
        // The highlight's bottom is scaled from its own unit position, not from the scaled top
        // plus a scaled height, so neighbouring rows share an edge after rounding.
        const int top = kRowHeight * state_.hoverIndex + kFirstRowTop;
        // Inside the outline, whatever its scaled width.
        Fill(mem.get(), s.Edge(ox) + s.Hairline(1), s.Edge(top), s.Edge(ox + b) - s.Hairline(1), s.Edge(top + kRowHeight),
             kHighlightColour);
    }
    const bool fx = owner_.PopMenuFxAvailable();
    const int labelWidth = state_.listKind == kLevelListKind ? kLevelLabelWidth : kSendLabelWidth;
    for (int i = 0; i < static_cast<int>(state_.itemCount); ++i) {
        const bool highlighted = state_.hoverActive && i == state_.hoverIndex;
        const int variant = LabelVariant(state_.listKind, i, highlighted, fx);
        // A row without a label slot is left without text. The box size has to be one the slot
        // prepared for plain drawing, unless the slot keeps its source.
        if (const LabelSlot* label = owner_.PopMenuLabel(state_.listKind, i, variant))
            DrawLabel(mem.get(), *label, ox + kLabelX, kRowHeight * i + kFirstRowTop + kLabelYOffset, labelWidth, kLabelHeight);
    }
    const CheckMark check = CheckMarkFor(state_, fx);
    // The mark belongs to the current item's row, not the highlighted one. Its position uses
    // currentIndex unchecked and so relies on CheckMarkFor answering None when no row is current.
    if (check != CheckMark::None) {
        DrawImage(mem.get(),
                  owner_.PopMenuImage(check == CheckMark::Focus ? PopMenuPicture::CheckFocus : PopMenuPicture::CheckNormal),
                  ox + kCheckX, kRowHeight * state_.currentIndex + kFirstRowTop);
    }
    // Only the body's columns are copied: the side bands of this surface were never painted, and
    // copying them would overwrite the shadow.
    const RECT area = dpi::PixelsOf(s, {ox, 0, ox + b, bodyHeight});
    ::BitBlt(dc, area.left, 0, area.right - area.left, area.bottom, mem.get(), area.left, 0, SRCCOPY);
}

// ---- the screen reader's view

LRESULT CPopMenu::OnGetObject(WPARAM wParam, LPARAM lParam) {
    // OBJID_CLIENT is negative (-4), and a 64-bit lParam may arrive without sign extension, so
    // only its low 32 bits are compared.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return Default();
    return accessible_.Get(m_hWnd, *this)->Answer(wParam);
}

long CPopMenu::ChildCount() { return static_cast<long>(state_.itemCount); }

// Child 0 is the list and 1 to itemCount are its rows; other numbers answer false with info
// untouched. Bounds are client pixels.
bool CPopMenu::Describe(long child, win32::AccessibleInfo& info) {
    using namespace popmenu;
    if (child < 0 || child > static_cast<long>(state_.itemCount)) return false;
    if (child == 0) {
        info.role = ROLE_SYSTEM_LIST;
        info.name = owner_.PopMenuText(state_.listKind, -1);
        info.state = STATE_SYSTEM_FOCUSABLE;
        info.bounds = dpi::PixelsOf(scale_, {kSideBand, 0, geometry_.width - kSideBand, geometry_.bodyHeight()});
        return true;
    }
    const int item = static_cast<int>(child) - 1;
    info.role = ROLE_SYSTEM_LISTITEM;
    info.name = owner_.PopMenuText(state_.listKind, item);
    info.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    // Selected marks the current item and focused the highlighted one, so the two can sit on
    // different rows.
    if (item == state_.currentIndex) info.state |= STATE_SYSTEM_SELECTED;
    if (state_.hoverActive && item == state_.hoverIndex) info.state |= STATE_SYSTEM_FOCUSED;
    if (IsUnavailable(state_.listKind, item, owner_.PopMenuFxAvailable())) info.state |= STATE_SYSTEM_UNAVAILABLE;
    const int top = kRowHeight * item + kFirstRowTop;
    info.bounds = dpi::PixelsOf(scale_, {kSideBand, top, geometry_.width - kSideBand, top + kRowHeight});
    return true;
}

// Answers a row's child number, 0 for a point in the window that hits no row, and -1 outside the
// window.
long CPopMenu::ChildAt(POINT pixels) {
    const POINT client{scale_.ToUnits(pixels.x), scale_.ToUnits(pixels.y)};
    const int item = popmenu::ItemAt(geometry_, state_.itemCount, client.x, client.y);
    if (item >= 0) return item + 1;
    return client.x >= 0 && client.y >= 0 && client.x < geometry_.width && client.y < geometry_.height ? 0 : -1;
}

// Without a highlight the focus is on the list itself, child 0.
long CPopMenu::FocusedChild() { return state_.hoverActive ? state_.hoverIndex + 1 : 0; }

// With five items, current index 3 answers 4, while -1 or 5 answers -1 for no selection.
long CPopMenu::SelectedChild() {
    return state_.currentIndex >= 0 && state_.currentIndex < static_cast<int>(state_.itemCount) ? state_.currentIndex + 1
                                                                                               : -1;
}
