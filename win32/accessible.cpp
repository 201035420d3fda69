#include "win32/accessible.hpp"

namespace win32 {

namespace {

LONG g_liveObjects = 0;

bool ChildId(const VARIANT& child, long& id) {
    if (child.vt != VT_I4) return false;
    id = child.lVal;
    return id >= 0;
}

}  // namespace

HRESULT ReturnText(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

AccessibleObject* AccessibleObject::Create(HWND window, AccessibleSource& source) {
    return new AccessibleObject(window, source);
}

long AccessibleObject::LiveCount() { return g_liveObjects; }

AccessibleObject::AccessibleObject(HWND window, AccessibleSource& source) : window_(window), source_(&source) {
    ::InterlockedIncrement(&g_liveObjects);
}

AccessibleObject::~AccessibleObject() { ::InterlockedDecrement(&g_liveObjects); }

void AccessibleObject::Disconnect() {
    if (!source_) return;
    source_ = nullptr;
    // Keeps this object alive across the call: the stubs hold references that it releases.
    AddRef();
    ::CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    Release();
}

LRESULT AccessibleObject::Answer(WPARAM wParam) {
    return ::LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(this));
}

HRESULT AccessibleObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleObject::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }

ULONG AccessibleObject::Release() {
    const LONG left = ::InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}
HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::Look(const VARIANT& child, AccessibleInfo& info) {
    if (!source_) return CO_E_OBJNOTCONNECTED;
    long id = 0;
    if (!ChildId(child, id) || !source_->Describe(id, info)) return E_INVALIDARG;
    return S_OK;
}

void AccessibleObject::ChildVariant(long child, VARIANT* out) {
    ::VariantInit(out);
    if (child < 0) return;
    if (child > 0 && source_) {
        if (IDispatch* object = source_->ChildObject(child)) {
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return;
        }
    }
    out->vt = VT_I4;
    out->lVal = child;
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!source_) return CO_E_OBJNOTCONNECTED;
    if ((*parent = source_->ParentObject()) != nullptr) return S_OK;
    return ::AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                        reinterpret_cast<void**>(parent));
}

HRESULT AccessibleObject::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    *count = 0;
    if (!source_) return CO_E_OBJNOTCONNECTED;
    *count = source_->ChildCount();
    return S_OK;
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!source_) return CO_E_OBJNOTCONNECTED;
    long id = 0;
    AccessibleInfo info;
    if (!ChildId(child, id) || id == 0 || !source_->Describe(id, info)) return E_INVALIDARG;
    *object = source_->ChildObject(id);
    return *object ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    return FAILED(hr) ? hr : ReturnText(info.name, name);
}

HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    if (FAILED(hr)) return hr;
    if (!info.hasValue) return DISP_E_MEMBERNOTFOUND;
    *value = ::SysAllocStringLen(info.value.data(), static_cast<UINT>(info.value.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT AccessibleObject::get_accDescription(VARIANT child, BSTR* text) {
    if (!text) return E_POINTER;
    *text = nullptr;
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    return FAILED(hr) ? hr : ReturnText(info.description, text);
}

// Neither help nor shortcuts: only whether the child is there.
HRESULT AccessibleObject::NoText(const VARIANT& child, BSTR* text) {
    if (text) *text = nullptr;
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    ::VariantInit(role);
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    if (FAILED(hr)) return hr;
    role->vt = VT_I4;
    role->lVal = info.role;
    return S_OK;
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    ::VariantInit(state);
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    if (FAILED(hr)) return hr;
    state->vt = VT_I4;
    state->lVal = info.state;
    return S_OK;
}

HRESULT AccessibleObject::get_accHelp(VARIANT child, BSTR* text) { return NoText(child, text); }

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = -1;
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* text) { return NoText(child, text); }

HRESULT AccessibleObject::get_accFocus(VARIANT* child) {
    if (!child) return E_POINTER;
    ::VariantInit(child);
    if (!source_) return CO_E_OBJNOTCONNECTED;
    const long focused = source_->FocusedChild();
    ChildVariant(focused, child);
    return focused < 0 ? S_FALSE : S_OK;
}

HRESULT AccessibleObject::get_accSelection(VARIANT* children) {
    if (!children) return E_POINTER;
    ::VariantInit(children);
    if (!source_) return CO_E_OBJNOTCONNECTED;
    const long selected = source_->SelectedChild();
    ChildVariant(selected, children);
    return selected < 0 ? S_FALSE : S_OK;
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_POINTER;
    *action = nullptr;
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    return FAILED(hr) ? hr : ReturnText(info.defaultAction, action);
}

HRESULT AccessibleObject::accSelect(long, VARIANT child) {
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::accLocation(long* x, long* y, long* w, long* h, VARIANT child) {
    if (!x || !y || !w || !h) return E_POINTER;
    *x = *y = *w = *h = 0;
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    if (FAILED(hr)) return hr;
    POINT origin{info.bounds.left, info.bounds.top};
    ::ClientToScreen(window_, &origin);
    *x = origin.x;
    *y = origin.y;
    *w = info.bounds.right - info.bounds.left;
    *h = info.bounds.bottom - info.bounds.top;
    return S_OK;
}

HRESULT AccessibleObject::accNavigate(long, VARIANT start, VARIANT* end) {
    if (end) ::VariantInit(end);
    AccessibleInfo info;
    const HRESULT hr = Look(start, info);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    ::VariantInit(child);
    if (!source_) return CO_E_OBJNOTCONNECTED;
    POINT point{x, y};
    ::ScreenToClient(window_, &point);
    const long hit = source_->ChildAt(point);
    ChildVariant(hit, child);
    return hit < 0 ? S_FALSE : S_OK;
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    AccessibleInfo info;
    const HRESULT hr = Look(child, info);
    if (FAILED(hr)) return hr;
    long id = 0;
    ChildId(child, id);
    return source_->DoDefaultAction(id) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT AccessibleObject::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

AccessibleObject* AccessibleHolder::Get(HWND window, AccessibleSource& source) {
    if (!object_) object_ = AccessibleObject::Create(window, source);
    return object_;
}

void AccessibleHolder::Reset() {
    if (!object_) return;
    object_->Disconnect();
    object_->Release();
    object_ = nullptr;
}

}  // namespace win32
