#pragma once
// A window's own IAccessible for an owner-drawn window: one COM object per window or part,
// its simple elements as child ids 1..n. The owner describes; the object only answers.
// Made on the first WM_GETOBJECT (AccessibleHolder), so a user without a screen reader pays
// nothing; disconnected when its owner goes, so a client's proxy never reaches freed state.
#include <windows.h>
#include <oleacc.h>

#include <string>

namespace win32 {

// What a screen reader learns of one element (child 0 is the object itself).
struct AccessibleInfo {
    long role = 0;
    std::wstring name;
    bool hasValue = false;
    std::wstring value;
    long state = 0;
    RECT bounds{};  // client coordinates of the object's window
    std::wstring defaultAction;
    std::wstring description;  // what a screen reader adds after the name and value
};

// The owner's answers. Calls arrive on the window's thread (they come as messages).
class AccessibleSource {
public:
    virtual long ChildCount() = 0;
    // False: no such child (any more).
    virtual bool Describe(long child, AccessibleInfo& info) = 0;
    // A child that is an object of its own (AddRef'd), or null for a simple element.
    virtual IDispatch* ChildObject(long child) {
        (void)child;
        return nullptr;
    }
    // -1: the point is not on the object; 0: the object itself; n: child n.
    virtual long ChildAt(POINT client) = 0;
    // -1: the keyboard focus is not here; 0: the object itself; n: child n.
    virtual long FocusedChild() { return -1; }
    virtual long SelectedChild() { return -1; }
    virtual bool DoDefaultAction(long child) {
        (void)child;
        return false;
    }
    // The parent object (AddRef'd), or null: then the window's standard object.
    virtual IDispatch* ParentObject() { return nullptr; }

protected:
    ~AccessibleSource() = default;
};

class AccessibleObject final : public IAccessible {
public:
    // Reference count 1, owned by the caller.
    static AccessibleObject* Create(HWND window, AccessibleSource& source);
    // Live objects of this process (tests: every object handed out is released).
    static long LiveCount();

    // The owner is going: every later call answers CO_E_OBJNOTCONNECTED, and the stubs that
    // clients reach it through are cut off.
    void Disconnect();
    bool Connected() const { return source_ != nullptr; }
    // The answer to WM_GETOBJECT.
    LRESULT Answer(WPARAM wParam);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch (not offered: screen readers call IAccessible directly)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    AccessibleObject(HWND window, AccessibleSource& source);
    ~AccessibleObject();
    // S_OK with info filled, CO_E_OBJNOTCONNECTED, or E_INVALIDARG for a child that is not there.
    HRESULT Look(const VARIANT& child, AccessibleInfo& info);
    HRESULT NoText(const VARIANT& child, BSTR* text);
    // The answer for a child id as a VARIANT: VT_EMPTY (-1), VT_I4, or the child's object.
    void ChildVariant(long child, VARIANT* out);

    LONG refs_ = 1;
    HWND window_;
    AccessibleSource* source_;
};

// The owner's one object, made on the first WM_GETOBJECT and disconnected with the owner.
class AccessibleHolder {
public:
    AccessibleHolder() = default;
    ~AccessibleHolder() { Reset(); }
    AccessibleHolder(const AccessibleHolder&) = delete;
    AccessibleHolder& operator=(const AccessibleHolder&) = delete;

    AccessibleObject* Get(HWND window, AccessibleSource& source);
    AccessibleObject* Peek() const { return object_; }
    // Disconnects and releases the object (it answers CO_E_OBJNOTCONNECTED from now on).
    void Reset();

private:
    AccessibleObject* object_ = nullptr;
};

// A text with a BSTR's lifetime for an out parameter; S_FALSE for an empty text, as oleacc does.
HRESULT ReturnText(const std::wstring& text, BSTR* out);

}  // namespace win32
