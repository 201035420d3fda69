#pragma once
// A thin application framework over Win32, shaped like the one Windows developers know:
// CWinApp runs InitInstance, CDialog runs a modal dialog from a template, CWnd dispatches
// messages to named handlers. Only what the programs use.
#include "win32/handles.hpp"

#include <cstddef>
#include <string>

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

    // Makes this object receive the messages of the parent's control `id` (an existing child
    // window, e.g. one made from a dialog template). FALSE when there is no such control.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    void SetWindowText(const wchar_t* text) const;
    std::wstring GetWindowText() const;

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

// A command map entry: WM_COMMAND from control `id` with notification `code` (kAnyCode: any).
template <class T>
struct CommandHandler {
    static constexpr UINT kAnyCode = 0xFFFFFFFFu;
    UINT id;
    UINT code;
    void (T::*handler)();
};

// Calls the handler of the command (control id and notification code of a WM_COMMAND's
// wParam); false when the map has none.
template <class T, std::size_t N>
bool DispatchCommandMap(T& window, const CommandHandler<T> (&map)[N], WPARAM wParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    for (const auto& entry : map) {
        if (entry.id == id && (entry.code == CommandHandler<T>::kAnyCode || entry.code == code)) {
            (window.*entry.handler)();
            return true;
        }
    }
    return false;
}

// A notification map entry: WM_NOTIFY from control `id` with code `code`.
template <class T>
struct NotifyHandler {
    UINT id;
    UINT code;
    LRESULT (T::*handler)(NMHDR*);
};

template <class T, std::size_t N>
bool DispatchNotifyMap(T& window, const NotifyHandler<T> (&map)[N], LPARAM lParam, LRESULT& result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return false;
    for (const auto& entry : map) {
        if (entry.id == header->idFrom && entry.code == header->code) {
            result = (window.*entry.handler)(header);
            return true;
        }
    }
    return false;
}

// A static control bound to an object (through SubclassDlgItem); a derived class may paint it.
class CStatic : public CWnd {
public:
    CStatic() = default;
};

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

    // Called by the modal loop whenever no message is waiting, until it answers false; the
    // loop then waits for the next message, after which it calls it again. A call should take
    // a few milliseconds at most: input waits meanwhile. Once the dialog calls EndIdleWork
    // the loop only waits for messages (no look at the queue, no yield between them).
    virtual bool OnIdle() { return false; }

protected:
    // No more OnIdle until ResumeIdleWork: the idle work is done.
    void EndIdleWork() noexcept { idleEnded_ = true; }
    // There is idle work again (something made earlier must be made anew): OnIdle is called
    // again from the next time no message waits.
    void ResumeIdleWork() noexcept { idleEnded_ = false; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DialogDefault(UINT message, WPARAM wParam, LPARAM lParam);
    // Every WM_COMMAND, from a menu, an accelerator, the dialog manager or a control; TRUE when
    // handled. The default: IDOK and IDCANCEL from the keyboard, from the dialog manager (Enter,
    // Escape, the close box) or a click on those buttons call OnOK and OnCancel.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Every WM_NOTIFY from a control; TRUE when handled, with the answer in `result`.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    static INT_PTR CALLBACK StartDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    CWnd* parent_;
    bool endModal_ = false;
    bool idleEnded_ = false;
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
// Registers the common controls a dialog template may hold (trackbars ...); call before the
// first such dialog is created.
void InitStandardControls();

// The program's entry: the one CWinApp's InitInstance, then its message loop when it answers TRUE.
int RunApplication(HINSTANCE instance);
}  // namespace win32
