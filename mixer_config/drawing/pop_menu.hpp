#pragma once
// CPopMenu: the owner-drawn pull-down list under a list box of the MIXER OUTPUT page. A
// top-level pop-up of class "MixerPopMenu" owned by the dialog; it draws only material the
// dialog owns and hands every decision back to it through PopMenuOwner.
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/core/pop_menu_rules.hpp"
#include "mixer_config/drawing/gdiplus_headers.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "win32/accessible.hpp"
#include "win32/framework.hpp"

#include <string>

enum class PopMenuPicture { ShadowLU, ShadowRU, ShadowLC, ShadowRC, ShadowLD, ShadowCD, ShadowRD, CheckNormal, CheckFocus };

// What the list needs from the dialog that opens it.
class PopMenuOwner {
public:
    virtual HWND PopMenuParent() const = 0;
    virtual const Gdiplus::Bitmap* PopMenuImage(PopMenuPicture picture) const = 0;
    // The label of `item` in `variant` (0..3 send lists, 0..1 level list); null or empty: a blank row.
    virtual const LabelSlot* PopMenuLabel(int listKind, int item, int variant) const = 0;
    virtual bool PopMenuFxAvailable() const = 0;
    // Items the list shows: the library's count, as far as there are labels for them.
    virtual unsigned PopMenuItemCount(int listKind) = 0;
    // The mixer outline item `item` stands for, or -1.
    virtual int PopMenuHighlightFrame(int listKind, int item) const = 0;

    virtual void ApplyListChoice(int list, int item) = 0;
    // Destroys the list window and deletes the CPopMenu: the list touches nothing after it.
    virtual void CloseList() = 0;
    virtual void SetHighlightFrame(int index) = 0;
    // What a screen reader reads: item `item`'s text, or for -1 the list's own name (its box's).
    virtual std::wstring PopMenuText(int listKind, int item) const {
        (void)listKind;
        (void)item;
        return {};
    }

protected:
    ~PopMenuOwner() = default;
};

// A screen reader sees a list of list items (the checked one selected, the highlighted one
// focused); the window raises the pop-up's start and end and the highlight's focus events.
class CPopMenu : public CWnd, private win32::AccessibleSource {
public:
    static constexpr wchar_t kClassName[] = L"MixerPopMenu";

    // Creates and shows the list at once; x, y: the owner's client point where the items start.
    // m_hWnd stays null when the window could not be created.
    CPopMenu(PopMenuOwner& owner, int x, int y, int listKind, int currentIndex);
    ~CPopMenu() override;

    // +1 Down, -1 Up, 0 Enter (the owner closes the list right after Enter).
    void MoveHighlight(int step);
    // Highlights `item` (Home, End, a list opened from the keyboard).
    void HighlightItem(int item);
    // From the owner's 100 ms tick: notices a pointer that has left the window.
    void CheckPointerLeft();
    // Repaints the item area at once.
    void RedrawItems();
    // The pop-up's end for a screen reader, once: raised by the owner before it destroys the
    // window (the focus returns to the dialog only after it), else by the window's destruction.
    void AnnounceEnd();

    // The whole window as it paints itself, into any DC (tests paint into memory); without
    // `fillBeneath` the shadow blends over what the DC holds instead of the saved screen.
    void Paint(HDC dc, bool fillBeneath = true);
    const popmenu::HoverState& state() const noexcept { return state_; }
    const popmenu::Geometry& geometry() const noexcept { return geometry_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnLButtonDblClk(WPARAM, LPARAM);
    LRESULT OnGetObject(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnClose(WPARAM, LPARAM);
    static const MessageHandler<CPopMenu> kMessageMap[];

    // The outline and the repaint an event asks for (a choice is the caller's).
    void Apply(const popmenu::Effects& effects);
    void PaintFrame(HDC dc, bool fillBeneath);
    void PaintBody(HDC dc);

    long ChildCount() override;
    bool Describe(long child, win32::AccessibleInfo& info) override;
    long ChildAt(POINT client) override;
    long FocusedChild() override;
    long SelectedChild() override;

    PopMenuOwner& owner_;
    popmenu::HoverState state_;
    popmenu::Geometry geometry_{};  // in 96-DPI units
    dpi::Scale scale_;               // the owner's
    int PixelWidth() const { return scale_.Edge(geometry_.width); }
    int PixelHeight() const { return scale_.Edge(geometry_.height); }
    // What the screen showed where the window opens: the shadow blends over it.
    win32::GdiBitmap beneath_;
    win32::AccessibleHolder accessible_;
    int announced_ = -1;  // the highlighted item the last focus event named
    bool endAnnounced_ = false;
};
