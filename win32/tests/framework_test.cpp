// The framework against the real window manager: modal run, message map, pre-translation,
// the exception barrier and the end of a window's life.
#include "win32/framework.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kProbe = WM_APP + 1;
constexpr UINT kThrow = WM_APP + 2;
constexpr UINT kFinish = WM_APP + 3;

// Records its callbacks as strings in the order they come, so that a test can compare a whole
// modal run with one expected line. Derived dialogs add their own steps.
class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(1) {}

    std::vector<std::string> events;
    bool consumeKeys = false;
    // Kept because m_hWnd is null after the run, while the tests still ask about the old handle.
    HWND windowAtInit = nullptr;

    BOOL OnInitDialog() override {
        windowAtInit = m_hWnd;
        events.push_back("init");
        // Posted, not sent: the messages wait in the queue and are handled by the modal loop once
        // initialisation is over.
        for (UINT m : script) ::PostMessageW(m_hWnd, m, 0, 0);
        return TRUE;
    }
    // Keys are recorded before anyone else sees them. TRUE ends their handling here; otherwise the
    // base class passes them on to the dialog manager.
    BOOL PreTranslateMessage(MSG* message) override {
        if (message->message == WM_KEYDOWN) {
            events.push_back("pretranslate " + std::to_string(message->wParam));
            if (consumeKeys) return TRUE;
        }
        return CDialog::PreTranslateMessage(message);
    }
    BOOL DestroyWindow() override {
        events.push_back(m_hWnd ? "destroy" : "destroy without window");
        return CDialog::DestroyWindow();
    }
    void OnCancel() override {
        events.push_back("cancel");
        CDialog::OnCancel();
    }
    // Messages to post at initialisation, in order; to be filled before DoModal.
    std::vector<UINT> script;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Tells whether the object had already let go of its window when this is called; the tests
    // expect "detached".
    void PostNcDestroy() override { events.push_back(m_hWnd ? "ncdestroy attached" : "ncdestroy detached"); }

private:
    LRESULT OnProbe(WPARAM, LPARAM) {
        events.push_back("probe");
        return 0;
    }
    LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    // 7 is what DoModal returns, which tells this end apart from IDOK and IDCANCEL.
    LRESULT OnFinish(WPARAM, LPARAM) {
        events.push_back("finish");
        EndDialog(7);
        return 0;
    }
    static const MessageHandler<TestDialog> kMap[];
};

const MessageHandler<TestDialog> TestDialog::kMap[] = {
    {kProbe, &TestDialog::OnProbe},
    {kThrow, &TestDialog::OnThrow},
    {kFinish, &TestDialog::OnFinish},
};

// A message with no entry in the map goes on to CDialog, which the dialog needs for its ordinary
// behaviour.
LRESULT TestDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchMessageMap(*this, kMap, message, wParam, lParam, result)) return result;
    return CDialog::WindowProc(message, wParam, lParam);
}

// Each event is followed by "; ", the last one too, so expected strings end with a separator.
std::string Join(const std::vector<std::string>& events) {
    std::string all;
    for (const auto& e : events) all += e + "; ";
    return all;
}

}  // namespace

TEST(Framework, ModalRunDispatchesNamedHandlersAndEndsWithDestroyWindow) {
    TestDialog dialog;
    dialog.script = {kProbe, kThrow, kProbe, kFinish};
    // The second probe proves that the run survived the exception: it was queued behind the
    // throwing message.
    EXPECT_EQ(dialog.DoModal(), 7);
    // The throwing handler is stopped at the barrier; the dialog goes on.
    EXPECT_EQ(Join(dialog.events), "init; probe; probe; finish; destroy; ncdestroy detached; ");
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(::IsWindow(dialog.windowAtInit));
    // The dead handle must no longer lead to the object, which is still alive here.
    EXPECT_EQ(CWnd::FromHandle(dialog.windowAtInit), nullptr);
}

TEST(Framework, KeysPassPreTranslateAndEscapeCancelsThroughTheDialogManager) {
    class KeyDialog : public TestDialog {
    public:
        BOOL OnInitDialog() override {
            TestDialog::OnInitDialog();
            ::PostMessageW(m_hWnd, WM_KEYDOWN, 'A', 0);
            ::PostMessageW(m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            return TRUE;
        }
    } keys;
    EXPECT_EQ(keys.DoModal(), IDCANCEL);
    // 'A' is 65 and leaves no trace beyond pre-translation; Escape is 27 and comes back from the
    // dialog manager as a cancel.
    EXPECT_EQ(Join(keys.events), "init; pretranslate 65; pretranslate 27; cancel; destroy; ncdestroy detached; ");
}

TEST(Framework, ConsumedKeysNeverReachTheDialogManager) {
    class KeyDialog : public TestDialog {
    public:
        BOOL OnInitDialog() override {
            TestDialog::OnInitDialog();
            ::PostMessageW(m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            ::PostMessageW(m_hWnd, kFinish, 0, 0);
            return TRUE;
        }
    } keys;
    // With Escape consumed nothing would close the dialog, so the finish message posted behind it
    // ends the run.
    keys.consumeKeys = true;
    EXPECT_EQ(keys.DoModal(), 7);
    EXPECT_EQ(Join(keys.events), "init; pretranslate 27; finish; destroy; ncdestroy detached; ");
}

// Idle work runs whenever no message waits, until it says it is done; a message that arrives
// meanwhile is handled first, and idle work goes on after it.
TEST(Framework, IdleWorkRunsBetweenMessagesUntilItIsDone) {
    // The probe posted during call 2 must show up between calls 2 and 3, though call 2 asked for
    // more. Call 4 returns false, so no fifth call comes before the finish message it posted.
    class IdleDialog : public TestDialog {
    public:
        bool OnIdle() override {
            ++calls;
            events.push_back("idle " + std::to_string(calls));
            if (calls == 2) ::PostMessageW(m_hWnd, kProbe, 0, 0);
            if (calls == 4) ::PostMessageW(m_hWnd, kFinish, 0, 0);
            return calls != 4;
        }
        int calls = 0;
    } idle;
    idle.script = {kProbe};
    EXPECT_EQ(idle.DoModal(), 7);
    EXPECT_EQ(Join(idle.events),
              "init; probe; idle 1; idle 2; probe; idle 3; idle 4; finish; destroy; ncdestroy detached; ");
}

// Once the dialog ends its idle work, messages keep coming but OnIdle is never called again,
// also when the queue runs empty between them: another thread posts each next message once the
// one before it has been handled, fifty times, then sends the last.
TEST(Framework, EndedIdleWorkIsNotCalledAgain) {
    class IdleDialog : public TestDialog {
    public:
        bool OnIdle() override {
            ++calls;
            events.push_back("idle " + std::to_string(calls));
            // Ends the idle work and starts the exchange with the other thread: this probe is the
            // first one to set the event.
            if (calls == 2) {
                EndIdleWork();
                ::PostMessageW(m_hWnd, kProbe, 0, 0);
            }
            return calls < 2;
        }
        int calls = 0;
        // Auto-reset: one wait takes one signal, so the other thread posts one message for each
        // one handled.
        win32::KernelHandle handled{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            const LRESULT result = TestDialog::WindowProc(message, wParam, lParam);
            // The scripted probe is handled before any idle call and must not signal, or the other
            // thread would start a round early.
            if (message == kProbe && calls >= 2) ::SetEvent(handled.get());
            return result;
        }
    } idle;
    idle.script = {kProbe};
    constexpr int kRounds = 50;
    std::thread other([&idle] {
        // The bound only ends a hang.
        int round = 0;
        while (round < kRounds && ::WaitForSingleObject(idle.handled.get(), 60000) == WAIT_OBJECT_0) {
            ::PostMessageW(idle.GetSafeHwnd(), kProbe, 0, 0);
            ++round;
        }
        // Waits for the last posted probe too: a sent message is handled ahead of posted ones, so
        // finishing at once could overtake it.
        if (round == kRounds) ::WaitForSingleObject(idle.handled.get(), 60000);
        ::SendMessageW(idle.GetSafeHwnd(), kFinish, 0, 0);  // also after a hang: the dialog ends
    });
    EXPECT_EQ(idle.DoModal(), 7);
    other.join();
    std::string probes;
    // One more than the rounds: 51 probes, the one posted by OnIdle and fifty from the other
    // thread.
    for (int i = 0; i <= kRounds; ++i) probes += "probe; ";
    EXPECT_EQ(Join(idle.events), "init; probe; idle 1; idle 2; " + probes + "finish; destroy; ncdestroy detached; ");
}

// The object of a window is found only for windows attached to one: another window of the
// thread may keep a pointer of its own in its user data.
TEST(Framework, OnlyAttachedWindowsHaveAnObject) {
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    // For a child window the menu argument is its control id, 5, by which SubclassDlgItem finds it
    // below.
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, parent, reinterpret_cast<HMENU>(5),
                                   nullptr, nullptr);
    ASSERT_TRUE(child);
    // Its address stands in the child's user data as a foreign pointer, which FromHandle must not
    // take for an object.
    int unrelated = 0;
    ::SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&unrelated));
    EXPECT_EQ(CWnd::FromHandle(child), nullptr);
    {
        // The using-declaration makes Attach callable from the test, so that an existing window
        // can be bound without creating a dialog.
        struct Owner : CWnd {
            using CWnd::Attach;
        } owner;
        owner.Attach(parent);
        CStatic bound;
        ASSERT_TRUE(bound.SubclassDlgItem(5, &owner));
        EXPECT_EQ(CWnd::FromHandle(child), &bound);
        EXPECT_EQ(CWnd::FromHandle(parent), &owner);
    }
    // The objects went away with their scope; the windows stay.
    EXPECT_EQ(CWnd::FromHandle(child), nullptr);
    EXPECT_EQ(CWnd::FromHandle(parent), nullptr);
    ::DestroyWindow(parent);
}

// No dialog template has the id 999, so creation fails: DoModal gives -1 and the object is left
// without a handle.
TEST(Framework, MissingTemplateFailsWithoutAWindow) {
    class Missing : public CDialog {
    public:
        Missing() : CDialog(999) {}
    } missing;
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
}

TEST(Handles, OwnersCloseExactlyOnceAndMove) {
    HKEY raw = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &raw), ERROR_SUCCESS);
    win32::RegKey first(raw);
    win32::RegKey second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), raw);
    // The query works only on an open key, so it shows that the move did not close the key. The
    // same query fails after reset.
    EXPECT_EQ(::RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
              ERROR_SUCCESS);
    second.reset();
    EXPECT_NE(::RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
              ERROR_SUCCESS);

    // An empty file handle holds INVALID_HANDLE_VALUE rather than null, as CreateFile reports
    // failure, and must still test as false.
    win32::FileHandle none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), INVALID_HANDLE_VALUE);
    win32::KernelHandle event(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    HANDLE rawEvent = event.get();
    win32::KernelHandle moved;
    moved = std::move(event);
    EXPECT_EQ(moved.get(), rawEvent);
    // WAIT_TIMEOUT means the event is still open and merely unsignalled; WAIT_FAILED below means
    // the handle is closed.
    EXPECT_EQ(::WaitForSingleObject(rawEvent, 0), WAIT_TIMEOUT);
    moved.reset();
    EXPECT_EQ(::WaitForSingleObject(rawEvent, 0), WAIT_FAILED);
}

namespace {

constexpr UINT kOther = 101;
constexpr UINT kStaticText = 100;

// A static control that counts its paints and lets the system paint it.
class CountingStatic : public CStatic {
public:
    int paints = 0;
    bool detached = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return CStatic::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { detached = m_hWnd == nullptr; }
};

// Runs a test's own steps inside OnInitDialog through atInit, with the static control already
// bound, and records what reaches its handlers.
class ControlsDialog : public CDialog {
public:
    ControlsDialog() : CDialog(2) {}
    std::vector<std::string> events;
    std::function<void(ControlsDialog&)> atInit;
    CountingStatic text;
    bool bound = false;

    BOOL OnInitDialog() override {
        // Bound before atInit runs, since the steps there use the text object.
        bound = text.SubclassDlgItem(kStaticText, this);
        if (atInit) atInit(*this);
        return TRUE;
    }
    void OnOK() override {
        // The template has no WS_VISIBLE: the modal run shows the dialog once initialised.
        events.push_back(::IsWindowVisible(m_hWnd) ? "ok" : "ok while hidden");
        CDialog::OnOK();
    }
    void OnCancel() override {
        events.push_back("cancel");
        CDialog::OnCancel();
    }
    void OnOther() { events.push_back("other clicked"); }
    void OnOtherAny() { events.push_back("other any"); }
    LRESULT OnCustomNotify(NMHDR* header) {
        events.push_back("notify " + std::to_string(header->code));
        return 42;
    }
    LRESULT notifyAnswer = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static const CommandHandler<ControlsDialog> kCommands[];
    static const NotifyHandler<ControlsDialog> kNotifications[];
};

// The entry for one code stands before the entry for any code. A click is recorded as "other
// clicked" alone, so the first match ends the search and the order matters.
const CommandHandler<ControlsDialog> ControlsDialog::kCommands[] = {
    {kOther, BN_CLICKED, &ControlsDialog::OnOther},
    {kOther, CommandHandler<ControlsDialog>::kAnyCode, &ControlsDialog::OnOtherAny},
};
const NotifyHandler<ControlsDialog> ControlsDialog::kNotifications[] = {
    {kOther, 7, &ControlsDialog::OnCustomNotify},
};

BOOL ControlsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (DispatchCommandMap(*this, kCommands, wParam)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}
// A notification without an entry is reported as not handled and is not passed to the base class.
BOOL ControlsDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    return DispatchNotifyMap(*this, kNotifications, lParam, *result);
}

HWND Item(CDialog& d, UINT id) { return ::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id)); }

}  // namespace

TEST(FrameworkControls, CommandsNotificationsAndButtonsRouteToTheirHandlers) {
    ControlsDialog dialog;
    // What is sent here is handled before OnInitDialog returns. The click on OK is posted, so it
    // runs in the modal loop, after the dialog has been shown.
    dialog.atInit = [](ControlsDialog& d) {
        ::SendMessageW(Item(d, kOther), BM_CLICK, 0, 0);
        // Another notification code of the same control reaches the entry for any code.
        ::SendMessageW(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kOther, BN_SETFOCUS), (LPARAM)Item(d, kOther));
        NMHDR header{Item(d, kOther), kOther, 7};
        d.notifyAnswer = ::SendMessageW(d.GetSafeHwnd(), WM_NOTIFY, kOther, (LPARAM)&header);
        // Code 8 has no entry, so the expected events hold no trace of it.
        NMHDR unknown{Item(d, kOther), kOther, 8};
        ::SendMessageW(d.GetSafeHwnd(), WM_NOTIFY, kOther, (LPARAM)&unknown);
        // A button's other notifications are not clicks.
        ::SendMessageW(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_SETFOCUS), (LPARAM)Item(d, IDCANCEL));
        ::PostMessageW(Item(d, IDOK), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Join(dialog.events), "other clicked; other any; notify 7; ok; ");
    EXPECT_EQ(dialog.notifyAnswer, 42);
}

TEST(FrameworkControls, TheDialogManagersEscapeAndCloseBoxCancel) {
    // Three ways out: 0 is the Escape key, 1 the close command of the system menu, 2 a click on
    // Cancel. Each must reach OnCancel exactly once.
    for (UINT how : {0u, 1u, 2u}) {
        ControlsDialog dialog;
        dialog.atInit = [how](ControlsDialog& d) {
            if (how == 0) ::PostMessageW(d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
            if (how == 1) ::PostMessageW(d.GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
            if (how == 2) ::PostMessageW(Item(d, IDCANCEL), BM_CLICK, 0, 0);
        };
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << how;
        EXPECT_EQ(Join(dialog.events), "cancel; ") << how;
    }
}

TEST(FrameworkControls, AStaticBoundToAnObjectPaintsAndIsDetachedWithItsWindow) {
    ControlsDialog dialog;
    HWND control = nullptr;
    std::wstring before, after;
    // They start as true so that the checks for false fail if the steps in atInit never ran.
    bool secondBind = true, missingBind = true;
    dialog.atInit = [&](ControlsDialog& d) {
        control = d.text.GetSafeHwnd();
        before = d.text.GetWindowText();
        d.text.SetWindowText(L"changed");
        after = d.text.GetWindowText();
        // A control takes one object only, so the second bind is refused, as is one to an id that
        // the dialog lacks.
        CountingStatic again, missing;
        secondBind = again.SubclassDlgItem(kStaticText, &d);
        missingBind = missing.SubclassDlgItem(999, &d);
        ::ShowWindow(d.GetSafeHwnd(), SW_SHOWNORMAL);
        ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ::PostMessageW(d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    dialog.DoModal();
    EXPECT_TRUE(dialog.bound);
    EXPECT_FALSE(secondBind);
    EXPECT_FALSE(missingBind);
    EXPECT_EQ(before, L"static text");
    EXPECT_EQ(after, L"changed");
    // At least one: the system may ask for more paints than the forced one.
    EXPECT_GE(dialog.text.paints, 1);
    EXPECT_TRUE(dialog.text.detached);
    EXPECT_EQ(dialog.text.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(::IsWindow(control));
}
