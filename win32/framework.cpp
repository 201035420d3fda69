#include "win32/framework.hpp"

#include "win32/window_table.hpp"

namespace {

CWinApp* g_application = nullptr;

// The windows attached to objects: every message asks for its window's object. (Not the window's
// GWLP_USERDATA: the thread's other windows keep their own pointers there, and the message loop
// asks about every window a message is for.)
win32::WindowTable<CWnd*>& Attached() {
    static win32::WindowTable<CWnd*> windows;
    return windows;
}

HINSTANCE ModuleInstance() {
    CWinApp* app = CWinApp::Current();
    return (app && app->m_hInstance) ? app->m_hInstance : ::GetModuleHandleW(nullptr);
}

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

// ---- CWnd ----

CWnd::~CWnd() {
    // A window that outlives its object must not call into freed memory.
    Detach();
}

CWnd* CWnd::FromHandle(HWND window) noexcept {
    return window ? Attached().Find(window) : nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND control = parent ? ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id)) : nullptr;
    if (!control || m_hWnd || FromHandle(control)) return FALSE;
    Attach(control);
    return TRUE;
}

void CWnd::SetWindowText(const wchar_t* text) const {
    if (m_hWnd) ::SetWindowTextW(m_hWnd, text);
}

std::wstring CWnd::GetWindowText() const {
    if (!m_hWnd) return {};
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, L'\0');
    const int copied = ::GetWindowTextW(m_hWnd, &text[0], static_cast<int>(text.size()));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

void CWnd::Attach(HWND window) {
    m_hWnd = window;
    Attached().Set(window, this);
    originalProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::BaseWindowProc)));
}

void CWnd::Detach() noexcept {
    if (!m_hWnd) return;
    if (originalProc_) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
    Attached().Forget(m_hWnd);
    m_hWnd = nullptr;
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return Default(); }

LRESULT CWnd::Default() {
    return ::CallWindowProcW(originalProc_, m_hWnd, current_.message, current_.wParam, current_.lParam);
}

LRESULT CALLBACK CWnd::BaseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandle(window);
    if (!wnd) return ::DefWindowProcW(window, message, wParam, lParam);

    const CurrentMessage outer = wnd->current_;
    const WNDPROC original = wnd->originalProc_;
    wnd->current_ = {message, wParam, lParam};
    LRESULT result = 0;
    // The one exception barrier: nothing may unwind through the system's window code.
    // A failing handler leaves the message to the default processing.
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        result = ::CallWindowProcW(original, window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The window is gone: free what belongs to it and let the object know.
        wnd->Detach();
        wnd->originalProc_ = nullptr;
        wnd->current_ = {};
        wnd->PostNcDestroy();
    } else if (FromHandle(window) == wnd) {
        wnd->current_ = outer;
    }
    // Otherwise a handler destroyed the window and may have deleted its object (a pull-down
    // list that closes itself): nothing of it is touched any more.
    return result;
}

// ---- CDialog ----

CDialog::CDialog(UINT templateId, CWnd* parent) noexcept : templateId_(templateId), parent_(parent) {}

INT_PTR CALLBACK CDialog::StartDialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->Attach(window);
    BOOL focusDefault = TRUE;
    try {
        focusDefault = dialog->OnInitDialog();
    } catch (...) {
        focusDefault = TRUE;
    }
    return focusDefault;
}

INT_PTR CDialog::DoModal() {
    endModal_ = false;
    idleEnded_ = false;
    modalResult_ = -1;
    HWND owner = parent_ ? parent_->GetSafeHwnd() : nullptr;
    HWND window = ::CreateDialogParamW(ModuleInstance(), MAKEINTRESOURCEW(templateId_), owner,
                                       &CDialog::StartDialogProc, reinterpret_cast<LPARAM>(this));
    if (!window) return -1;
    // As the system's modal dialogs do: a template without WS_VISIBLE is shown once initialised.
    if (!endModal_ && m_hWnd && !::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOWNORMAL);
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);

    MSG message;
    while (!endModal_ && m_hWnd) {
        bool idle = !idleEnded_;
        while (idle && !idleEnded_ && !endModal_ && m_hWnd && !::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            try {
                idle = OnIdle();
            } catch (...) {
                idle = false;  // the barrier of the loop: idle work never ends the dialog
            }
        }
        if (endModal_ || !m_hWnd) break;
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!CWinApp::PreTranslateForThread(&message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (m_hWnd) DestroyWindow();
    return modalResult_;
}

void CDialog::EndDialog(int result) {
    modalResult_ = result;
    endModal_ = true;
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the modal loop
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* message) {
    if (!m_hWnd || !IsInputMessage(message->message)) return FALSE;
    if (message->hwnd != m_hWnd && !::IsChild(m_hWnd, message->hwnd)) return FALSE;
    return ::IsDialogMessageW(m_hWnd, message);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) return result;
    }
    return DialogDefault(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // From a control only its click counts (a button's other notifications are not commands).
    if (lParam != 0 && HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

BOOL CDialog::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CDialog::DialogDefault(UINT, WPARAM, LPARAM) { return Default(); }

// ---- CWinApp ----

CWinApp::CWinApp() noexcept {
    if (!g_application) g_application = this;
}

CWinApp::~CWinApp() {
    if (g_application == this) g_application = nullptr;
}

CWinApp* CWinApp::Current() noexcept { return g_application; }

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::PreTranslateForThread(MSG* message) {
    CWinApp* app = Current();
    CWnd* mainWindow = app ? app->m_pMainWnd : nullptr;
    bool mainSeen = false;
    for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
        CWnd* wnd = CWnd::FromHandle(window);
        if (!wnd) continue;
        if (wnd->PreTranslateMessage(message)) return TRUE;
        if (wnd == mainWindow) mainSeen = true;
    }
    // The main window sees the keys of every window of the thread (its pop-ups too).
    if (mainWindow && !mainSeen && mainWindow->GetSafeHwnd()) return mainWindow->PreTranslateMessage(message);
    return FALSE;
}

namespace win32 {

int RunApplication(HINSTANCE instance) {
    CWinApp* app = CWinApp::Current();
    if (!app) return 1;
    app->m_hInstance = instance;
    if (!app->InitInstance()) return app->ExitInstance();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!CWinApp::PreTranslateForThread(&message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return app->ExitInstance();
}

}  // namespace win32
