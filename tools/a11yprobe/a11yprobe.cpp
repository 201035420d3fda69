// a11yprobe: a screen reader's view of a window, from another process (MSAA), for the tests.
//   a11yprobe tree TITLE [--locations]   prints the window's client object and everything below it,
//                                        one element a line, indented by depth:
//                                        ROLE "NAME" [= "VALUE"] [("DESCRIPTION")] [STATE,...]
//                                        [action "ACTION"] [@X,Y WxH]
//                                        (locations in the window's client coordinates)
//   a11yprobe walk TITLE N               walks the tree N times, printing only the last walk
//   a11yprobe focus TITLE                prints the focused element (get_accFocus, followed down)
//   a11yprobe hit TITLE X Y              prints the element at client point X,Y (accHitTest)
//   a11yprobe do TITLE PATH              runs the default action of the element at PATH (child
//                                        numbers from the client object, e.g. 3 or 1.2)
//   a11yprobe hold TITLE --ready FILE --stop FILE
//                                        takes the client object and the tab list (child 1), writes
//                                        FILE --ready, waits for FILE --stop, then asks both for
//                                        their child count and prints "client HR" and "child HR"
//   a11yprobe events TITLE [--ready FILE] [--out FILE] [--stop FILE]
//                                        logs the WinEvents of TITLE's process (out of context)
//                                        until that process ends or FILE --stop exists; each line:
//                                        EVENT CLASS CHILD: ELEMENT (as a tree line), or
//                                        EVENT CLASS CHILD: gone HR. --ready is written once the
//                                        hook is installed.
// TITLE may end in '*': any title starting with the text before it. Output is UTF-8.
// Exit codes: 0 done, 1 the window or element is not there or an MSAA call failed, 2 usage.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <algorithm>
#include <utility>
#include <cwchar>
#include <string>
#include <vector>

#include "tools/title_match.hpp"

namespace {

FILE* g_out = stdout;

void Out(const std::wstring& line) {
    const std::wstring text = line + L"\n";
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), g_out);
    std::fflush(g_out);
}

std::wstring Hex(HRESULT hr) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%08lX", static_cast<unsigned long>(hr));
    return text;
}

// ---- finding the window

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK Look(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t text[512];
    if (::IsWindowVisible(window) && ::GetWindowTextW(window, text, 512) > 0 && TitleMatches(search->title, text)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTitled(const wchar_t* title) {
    Search search{title};
    ::EnumWindows(&Look, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// ---- describing one element

const wchar_t* RoleName(long role) {
    switch (role) {
    case ROLE_SYSTEM_TITLEBAR: return L"title bar";
    case ROLE_SYSTEM_MENUBAR: return L"menu bar";
    case ROLE_SYSTEM_SCROLLBAR: return L"scroll bar";
    case ROLE_SYSTEM_ALERT: return L"alert";
    case ROLE_SYSTEM_WINDOW: return L"window";
    case ROLE_SYSTEM_CLIENT: return L"client";
    case ROLE_SYSTEM_MENUPOPUP: return L"menu popup";
    case ROLE_SYSTEM_MENUITEM: return L"menu item";
    case ROLE_SYSTEM_DIALOG: return L"dialog";
    case ROLE_SYSTEM_GROUPING: return L"grouping";
    case ROLE_SYSTEM_LIST: return L"list";
    case ROLE_SYSTEM_LISTITEM: return L"list item";
    case ROLE_SYSTEM_PAGETAB: return L"page tab";
    case ROLE_SYSTEM_GRAPHIC: return L"graphic";
    case ROLE_SYSTEM_STATICTEXT: return L"static text";
    case ROLE_SYSTEM_TEXT: return L"text";
    case ROLE_SYSTEM_PUSHBUTTON: return L"push button";
    case ROLE_SYSTEM_CHECKBUTTON: return L"check box";
    case ROLE_SYSTEM_RADIOBUTTON: return L"radio button";
    case ROLE_SYSTEM_COMBOBOX: return L"combo box";
    case ROLE_SYSTEM_PROGRESSBAR: return L"progress bar";
    case ROLE_SYSTEM_SLIDER: return L"slider";
    case ROLE_SYSTEM_PAGETABLIST: return L"page tab list";
    default: return nullptr;
    }
}

struct StateBit {
    long bit;
    const wchar_t* name;
};
const StateBit kStates[] = {
    {STATE_SYSTEM_UNAVAILABLE, L"unavailable"}, {STATE_SYSTEM_SELECTED, L"selected"},
    {STATE_SYSTEM_FOCUSED, L"focused"},         {STATE_SYSTEM_PRESSED, L"pressed"},
    {STATE_SYSTEM_CHECKED, L"checked"},         {STATE_SYSTEM_READONLY, L"read only"},
    {STATE_SYSTEM_EXPANDED, L"expanded"},       {STATE_SYSTEM_COLLAPSED, L"collapsed"},
    {STATE_SYSTEM_INVISIBLE, L"invisible"},     {STATE_SYSTEM_OFFSCREEN, L"offscreen"},
    {STATE_SYSTEM_FOCUSABLE, L"focusable"},     {STATE_SYSTEM_SELECTABLE, L"selectable"},
    {STATE_SYSTEM_HASPOPUP, L"haspopup"},       {STATE_SYSTEM_ALERT_HIGH, L"alert"},
};

std::wstring Quoted(BSTR text) { return L"\"" + std::wstring(text ? text : L"") + L"\""; }

struct Element {
    IAccessible* object;
    VARIANT child;
};

// One line for an element: role, name, value, states, default action, location.
std::wstring Describe(const Element& e, HWND window, bool locations, HRESULT* failure = nullptr) {
    std::wstring line;
    VARIANT role;
    ::VariantInit(&role);
    HRESULT hr = e.object->get_accRole(e.child, &role);
    if (FAILED(hr)) {
        if (failure) *failure = hr;
        return L"gone " + Hex(hr);
    }
    if (role.vt == VT_I4 && RoleName(role.lVal)) line = RoleName(role.lVal);
    else line = L"role " + std::to_wstring(role.vt == VT_I4 ? role.lVal : -1);
    ::VariantClear(&role);

    BSTR name = nullptr;
    e.object->get_accName(e.child, &name);
    line += L" " + Quoted(name);
    ::SysFreeString(name);

    BSTR value = nullptr;
    if (e.object->get_accValue(e.child, &value) == S_OK) line += L" = " + Quoted(value);
    ::SysFreeString(value);

    BSTR description = nullptr;
    if (e.object->get_accDescription(e.child, &description) == S_OK && description)
        line += L" (" + Quoted(description) + L")";
    ::SysFreeString(description);

    VARIANT state;
    ::VariantInit(&state);
    std::wstring states;
    if (SUCCEEDED(e.object->get_accState(e.child, &state)) && state.vt == VT_I4)
        for (const auto& s : kStates)
            if (state.lVal & s.bit) states += (states.empty() ? L"" : L",") + std::wstring(s.name);
    if (!states.empty()) line += L" [" + states + L"]";

    BSTR action = nullptr;
    if (e.object->get_accDefaultAction(e.child, &action) == S_OK && action) line += L" action " + Quoted(action);
    ::SysFreeString(action);

    if (locations) {
        long x = 0, y = 0, w = 0, h = 0;
        if (SUCCEEDED(e.object->accLocation(&x, &y, &w, &h, e.child))) {
            POINT p{x, y};
            ::ScreenToClient(window, &p);
            line += L" @" + std::to_wstring(p.x) + L"," + std::to_wstring(p.y) + L" " + std::to_wstring(w) + L"x" +
                    std::to_wstring(h);
        }
    }
    return line;
}

IAccessible* AsAccessible(IDispatch* dispatch) {
    IAccessible* object = nullptr;
    if (dispatch) dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
    return object;
}

// The child `index` (1-based) of an object: its own object (AddRef'd, child self) or the parent
// with the child's id. False when it cannot be had.
bool ChildOf(IAccessible* parent, long index, Element& out) {
    VARIANT id;
    ::VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = index;
    IDispatch* dispatch = nullptr;
    const HRESULT hr = parent->get_accChild(id, &dispatch);
    if (FAILED(hr)) return false;
    if (IAccessible* own = AsAccessible(dispatch)) {
        dispatch->Release();
        out.object = own;
        ::VariantInit(&out.child);
        out.child.vt = VT_I4;
        out.child.lVal = CHILDID_SELF;
        return true;
    }
    if (dispatch) dispatch->Release();
    parent->AddRef();
    out.object = parent;
    out.child = id;
    return true;
}

bool ChildrenAsGiven(IAccessible* object, long count, std::vector<Element>& out);

// A child window's object, as a screen reader shows it: its client object (a standard
// control's client object carries the control's role and name).
IAccessible* ClientOfWindowObject(IAccessible* object) {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    ::VariantInit(&role);
    HWND child = nullptr;
    IAccessible* client = nullptr;
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_WINDOW &&
        SUCCEEDED(::WindowFromAccessibleObject(object, &child)) && child)
        ::AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                     reinterpret_cast<void**>(&client));
    return client;
}

bool Answers(const Element& e) {
    VARIANT role;
    ::VariantInit(&role);
    return SUCCEEDED(e.object->get_accRole(e.child, &role));
}

void ReleaseAll(std::vector<Element>& elements) {
    for (auto& e : elements) e.object->Release();
    elements.clear();
}

// A standard client object whose children are child windows but who cannot describe them:
// each child window's own client object.
bool ChildWindows(IAccessible* object, std::vector<Element>& out) {
    HWND window = nullptr;
    if (FAILED(::WindowFromAccessibleObject(object, &window)) || !window) return false;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        Element e{};
        if (FAILED(::AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&e.object))) || !e.object)
            return false;
        ::VariantInit(&e.child);
        e.child.vt = VT_I4;
        e.child.lVal = CHILDID_SELF;
        out.push_back(e);
    }
    return true;
}

// The children of an object, each AddRef'd: through AccessibleChildren (standard objects
// enumerate their child windows), or one by one through get_accChild.
bool Children(IAccessible* object, long count, std::vector<Element>& out) {
    if (!ChildrenAsGiven(object, count, out)) {
        ReleaseAll(out);
        return ChildWindows(object, out);
    }
    for (const auto& e : out)
        if (!Answers(e)) {
            ReleaseAll(out);
            return ChildWindows(object, out);
        }
    return true;
}

bool ChildrenAsGiven(IAccessible* object, long count, std::vector<Element>& out) {
    std::vector<VARIANT> found(static_cast<size_t>(count));
    long obtained = 0;
    if (count > 0 && SUCCEEDED(::AccessibleChildren(object, 0, count, found.data(), &obtained)) && obtained == count) {
        for (auto& v : found) {
            Element e{};
            ::VariantInit(&e.child);
            e.child.vt = VT_I4;
            e.child.lVal = CHILDID_SELF;
            if (v.vt == VT_DISPATCH) {
                e.object = AsAccessible(v.pdispVal);
                ::VariantClear(&v);
                if (!e.object) return false;
                out.push_back(e);
                if (IAccessible* client = ClientOfWindowObject(e.object)) {
                    out.back().object->Release();
                    out.back().object = client;
                }
                continue;
            } else if (v.vt == VT_I4) {
                object->AddRef();
                e.object = object;
                e.child = v;
            } else {
                return false;
            }
            out.push_back(e);
        }
        return true;
    }
    for (long i = 1; i <= count; ++i) {
        Element e{};
        if (!ChildOf(object, i, e)) return false;
        out.push_back(e);
    }
    return true;
}

void Walk(IAccessible* object, HWND window, int depth, bool locations, std::vector<std::wstring>& lines, bool& ok) {
    Element self{object, {}};
    ::VariantInit(&self.child);
    self.child.vt = VT_I4;
    self.child.lVal = CHILDID_SELF;
    HRESULT failure = S_OK;
    lines.push_back(std::wstring(static_cast<size_t>(depth) * 2, L' ') + Describe(self, window, locations, &failure));
    if (FAILED(failure)) {
        ok = false;
        return;
    }
    long count = 0;
    std::vector<Element> children;
    if (FAILED(object->get_accChildCount(&count)) || !Children(object, count, children)) {
        lines.push_back(std::wstring(static_cast<size_t>(depth + 1) * 2, L' ') + L"missing children");
        ok = false;
    }
    for (auto& child : children) {
        if (V_I4(&child.child) == CHILDID_SELF && depth < 8) Walk(child.object, window, depth + 1, locations, lines, ok);
        else lines.push_back(std::wstring(static_cast<size_t>(depth + 1) * 2, L' ') + Describe(child, window, locations));
        child.object->Release();
    }
}

IAccessible* ClientObject(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT hr = ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                    reinterpret_cast<void**>(&object));
    if (FAILED(hr) || !object) {
        Out(L"no client object " + Hex(hr));
        return nullptr;
    }
    return object;
}

int Tree(HWND window, int walks, bool locations) {
    std::vector<std::wstring> lines;
    bool ok = true;
    for (int i = 0; i < walks; ++i) {
        IAccessible* client = ClientObject(window);
        if (!client) return 1;
        lines.clear();
        ok = true;
        Walk(client, window, 0, locations, lines, ok);
        client->Release();
    }
    for (const auto& line : lines) Out(line);
    return ok ? 0 : 1;
}

// Follows get_accFocus (or accHitTest) down through objects to the element it names.
int FollowDown(HWND window, bool focus, POINT screen) {
    IAccessible* client = ClientObject(window);
    if (!client) return 1;
    Element cur{client, {}};
    ::VariantInit(&cur.child);
    cur.child.vt = VT_I4;
    cur.child.lVal = CHILDID_SELF;
    for (int depth = 0; depth < 8; ++depth) {
        VARIANT found;
        ::VariantInit(&found);
        const HRESULT hr = focus ? cur.object->get_accFocus(&found) : cur.object->accHitTest(screen.x, screen.y, &found);
        Element next{};
        if (found.vt == VT_DISPATCH && (next.object = AsAccessible(found.pdispVal)) != nullptr) {
            ::VariantClear(&found);
            ::VariantInit(&next.child);
            next.child.vt = VT_I4;
            next.child.lVal = CHILDID_SELF;
        } else if (SUCCEEDED(hr) && found.vt == VT_I4 && found.lVal != CHILDID_SELF) {
            if (!ChildOf(cur.object, found.lVal, next)) break;
        } else {
            const bool none = depth == 0 && (FAILED(hr) || found.vt != VT_I4);
            ::VariantClear(&found);
            Out(none ? L"none" : Describe(cur, window, true));
            cur.object->Release();
            return none ? 1 : 0;
        }
        cur.object->Release();
        cur = next;
        if (V_I4(&cur.child) != CHILDID_SELF) {  // a simple element: nothing below it
            Out(Describe(cur, window, true));
            cur.object->Release();
            return 0;
        }
    }
    Out(L"none");
    cur.object->Release();
    return 1;
}

int DoAction(HWND window, const std::wstring& path) {
    IAccessible* object = ClientObject(window);
    if (!object) return 1;
    Element e{object, {}};
    ::VariantInit(&e.child);
    e.child.vt = VT_I4;
    e.child.lVal = CHILDID_SELF;
    size_t start = 0;
    while (start < path.size()) {
        const size_t dot = path.find(L'.', start);
        const long index = std::wcstol(path.substr(start, dot - start).c_str(), nullptr, 10);
        if (V_I4(&e.child) != CHILDID_SELF) {  // a simple element has no children
            e.object->Release();
            return 1;
        }
        Element next{};
        if (!ChildOf(e.object, index, next)) {
            e.object->Release();
            Out(L"no child " + std::to_wstring(index));
            return 1;
        }
        e.object->Release();
        e = next;
        start = dot == std::wstring::npos ? path.size() : dot + 1;
    }
    const HRESULT hr = e.object->accDoDefaultAction(e.child);
    Out(L"action " + Hex(hr));
    e.object->Release();
    return SUCCEEDED(hr) ? 0 : 1;
}

// ---- events

struct EventName {
    DWORD event;
    const wchar_t* name;
};
const EventName kEvents[] = {
    {EVENT_SYSTEM_ALERT, L"alert"},
    {EVENT_SYSTEM_MENUPOPUPSTART, L"popupstart"},
    {EVENT_SYSTEM_MENUPOPUPEND, L"popupend"},
    {EVENT_OBJECT_FOCUS, L"focus"},
    {EVENT_OBJECT_SELECTION, L"selection"},
    {EVENT_OBJECT_STATECHANGE, L"statechange"},
    {EVENT_OBJECT_NAMECHANGE, L"namechange"},
    {EVENT_OBJECT_VALUECHANGE, L"valuechange"},
    {EVENT_OBJECT_DESCRIPTIONCHANGE, L"descriptionchange"},
};

struct Received {
    const wchar_t* name;
    HWND window;
    LONG objectId;
    LONG childId;
};
DWORD g_process = 0;
std::vector<Received> g_received;
// Class names of the windows events came from: a window may be gone by the time its last event
// (a pop-up's end) is resolved.
std::vector<std::pair<HWND, std::wstring>> g_classes;

std::wstring ClassOf(HWND window) {
    wchar_t cls[128] = L"";
    if (::GetClassNameW(window, cls, 128) > 0) {
        for (auto& known : g_classes)
            if (known.first == window) {
                known.second = cls;
                return cls;
            }
        g_classes.emplace_back(window, cls);
        return cls;
    }
    for (const auto& known : g_classes)
        if (known.first == window) return known.second;
    return L"?";
}

// The process that raised an event: its window's, or, for a window already gone, its thread's.
DWORD ProcessOf(HWND window, DWORD thread) {
    DWORD pid = 0;
    if (::GetWindowThreadProcessId(window, &pid) && pid) return pid;
    HANDLE t = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread);
    if (!t) return 0;
    pid = ::GetProcessIdOfThread(t);
    ::CloseHandle(t);
    return pid;
}

// Only takes the event: resolving it calls into the window's process, which lets further events
// in; the main loop resolves them in the order they came.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD thread, DWORD) {
    const wchar_t* name = nullptr;
    for (const auto& e : kEvents)
        if (e.event == event) name = e.name;
    if (!name || !window || ProcessOf(window, thread) != g_process) return;
    ClassOf(window);  // remembered while the window is there
    g_received.push_back({name, window, objectId, childId});
}

void Resolve(const Received& r) {
    std::wstring line = std::wstring(r.name) + L" " + ClassOf(r.window) + L" " +
                        (r.objectId == OBJID_CLIENT ? std::wstring(L"client") : L"object " + std::to_wstring(r.objectId)) +
                        L" " + std::to_wstring(r.childId) + L": ";
    IAccessible* object = nullptr;
    VARIANT child;
    ::VariantInit(&child);
    const HRESULT hr = ::AccessibleObjectFromEvent(r.window, static_cast<DWORD>(r.objectId),
                                                   static_cast<DWORD>(r.childId), &object, &child);
    if (FAILED(hr) || !object) {
        Out(line + L"gone " + Hex(hr));
        return;
    }
    Out(line + Describe({object, child}, r.window, false));
    ::VariantClear(&child);
    object->Release();
}

void WriteReady(const wchar_t* ready) {
    if (!ready) return;
    FILE* f = _wfopen(ready, L"w");
    if (!f) return;
    std::fputs("ready\n", f);
    std::fclose(f);
}

int Events(HWND window, const wchar_t* ready, const wchar_t* stop) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    // Wine 8 delivers out-of-context events only to a hook on every process: filtered in OnEvent.
    g_process = pid;
    HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook || !process) {
        Out(L"no hook");
        return 1;
    }
    WriteReady(ready);
    for (;;) {
        const DWORD got = ::MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT);
        if (got == WAIT_OBJECT_0) break;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        for (size_t i = 0; i < g_received.size(); ++i) Resolve(Received(g_received[i]));
        g_received.clear();
        if (stop && ::GetFileAttributesW(stop) != INVALID_FILE_ATTRIBUTES) break;
    }
    ::UnhookWinEvent(hook);
    ::CloseHandle(process);
    return 0;
}

// An outside client that keeps its references while the window's owner goes on.
int Hold(HWND window, const wchar_t* ready, const wchar_t* stop) {
    IAccessible* client = ClientObject(window);
    if (!client || !stop) return 1;
    Element tabs{};
    if (!ChildOf(client, 1, tabs)) {
        client->Release();
        return 1;
    }
    WriteReady(ready);
    while (::GetFileAttributesW(stop) == INVALID_FILE_ATTRIBUTES) ::Sleep(20);
    long count = 0;
    Out(L"client " + Hex(client->get_accChildCount(&count)));
    Out(L"child " + Hex(tabs.object->get_accChildCount(&count)));
    tabs.object->Release();
    client->Release();
    return 0;
}

int Usage() {
    Out(L"usage: a11yprobe tree|walk|focus|hit|do|hold|events TITLE ...");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return Usage();
    const std::wstring command = argv[1];
    const wchar_t* ready = nullptr;
    const wchar_t* stop = nullptr;
    bool locations = false;
    std::vector<std::wstring> rest;
    for (int i = 3; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--ready" && i + 1 < argc) ready = argv[++i];
        else if (a == L"--stop" && i + 1 < argc) stop = argv[++i];
        else if (a == L"--out" && i + 1 < argc) {
            g_out = _wfopen(argv[++i], L"wb");
            if (!g_out) return 1;
        } else if (a == L"--locations") locations = true;
        else rest.push_back(a);
    }
    ::CoInitialize(nullptr);
    const HWND window = FindTitled(argv[2]);
    if (!window) {
        Out(L"no window");
        return 1;
    }
    if (command == L"tree") return Tree(window, 1, locations);
    if (command == L"walk" && rest.size() == 1) return Tree(window, std::max(1, _wtoi(rest[0].c_str())), locations);
    if (command == L"focus") return FollowDown(window, true, {});
    if (command == L"hit" && rest.size() == 2) {
        POINT p{_wtoi(rest[0].c_str()), _wtoi(rest[1].c_str())};
        ::ClientToScreen(window, &p);
        return FollowDown(window, false, p);
    }
    if (command == L"do" && rest.size() == 1) return DoAction(window, rest[0]);
    if (command == L"events") return Events(window, ready, stop);
    if (command == L"hold") return Hold(window, ready, stop);
    return Usage();
}
