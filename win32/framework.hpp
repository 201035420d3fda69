#pragma once
// A thin application framework over Win32, shaped like the one Windows developers know:
// CWinApp runs InitInstance, CDialog runs a modal dialog from a template, CWnd dispatches
// messages to named handlers. Only what the programs use.
#include "win32/handles.hpp"

#include <cstddef>

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const noexcept { return m_hWnd; }

    // Keyboard and mouse messages pass here before dispatch; TRUE = consumed.
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual BOOL DestroyWindow();

    // The CWnd attached to a window by this framework, or null.
    static CWnd* FromHandle(HWND window) noexcept;

    HWND m_hWnd = nullptr;

protected:
    // Every message of an attached window arrives here; the default is the window's own
    // procedure (for a dialog: the dialog manager).
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled.
    LRESULT Default();
    // After WM_NCDESTROY, when the window is gone and detached.
    virtual void PostNcDestroy() {}

    // Makes this object receive the window's messages (subclassing it).
    void Attach(HWND window);

private:
    static LRESULT CALLBACK BaseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach() noexcept;

    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    WNDPROC originalProc_ = nullptr;
    CurrentMessage current_{};
};

// A message map entry: the message and the member that handles it.
template <class T>
struct MessageHandler {
    UINT message;
    LRESULT (T::*handler)(WPARAM, LPARAM);
};

// Calls the handler of `message` in `map`; false when the map has none.
template <class T, std::size_t N>
bool DispatchMessageMap(T& window, const MessageHandler<T> (&map)[N], UINT message, WPARAM wParam,
                        LPARAM lParam, LRESULT& result) {
    for (const auto& entry : map) {
        if (entry.message == message) {
            result = (window.*entry.handler)(wParam, lParam);
            return true;
        }
    }
    return false;
}

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) noexcept;

    // Creates the dialog from its template and runs it until EndDialog; then DestroyWindow.
    INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The dialog manager's keys (Tab, Enter, Escape ...).
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DialogDefault(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static INT_PTR CALLBACK StartDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    CWnd* parent_;
    bool endModal_ = false;
    INT_PTR modalResult_ = -1;
};

class CWinApp {
public:
    CWinApp() noexcept;
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE ends the program without a message loop.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;

    static CWinApp* Current() noexcept;

    // Runs the message pre-translation of the windows a message is for, then of the main window.
    static BOOL PreTranslateForThread(MSG* message);
};

namespace win32 {
// The program's entry: the one CWinApp's InitInstance, then its message loop when it answers TRUE.
int RunApplication(HINSTANCE instance);
}  // namespace win32
