// The accessible object of an owner-drawn window, read by the screen-reader probe from another
// process as a screen reader would, and the probe read against a standard window.
#include "win32/accessible.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Turns a slash path into one on the Z: drive, where Wine shows the host's root: "/a/b" becomes
// "Z:\a\b". Each byte is widened by itself, so the path must be ASCII.
std::wstring HostPath(std::string path) {
    for (auto& c : path)
        if (c == '/') c = '\\';
    return L"Z:" + std::wstring(path.begin(), path.end());
}

// Names a file in the temporary directory without creating it. A leftover of an earlier run is
// deleted, since the tests take a file's presence or content as a sign from the current probe.
std::wstring TempFile(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    // GetTempPathW ends the directory with a backslash, so the name follows directly.
    const std::wstring path = std::wstring(dir) + name;
    ::DeleteFileW(path.c_str());
    return path;
}

// A file that can't be opened reads as an empty string, so this may be polled before the probe has
// written anything. Binary mode keeps line ends as written for the exact comparisons.
std::string ReadAll(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Dispatches this thread's messages (the probe's calls arrive as messages) until `done`.
bool PumpUntil(const std::function<bool()>& done, HANDLE process = nullptr, DWORD timeoutMs = 30000) {
    const DWORD start = ::GetTickCount();
    // The condition is tested before each wait, and a wait lasts at most 50 ms, so a condition
    // that wakes nothing here, such as a file appearing, is still noticed.
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps to 0.
        if (::GetTickCount() - start > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(process ? 1 : 0, &process, FALSE, 50, QS_ALLINPUT);
        // The queue is emptied each time: the wait above reports new input only, and a message
        // left behind would not wake it again.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    return true;
}

// One run of the probe. The output file has a fixed name and is deleted when a Probe is made, so
// two must not be alive at once.
struct Probe {
    PROCESS_INFORMATION pi{};
    std::wstring out = TempFile(L"qx-a11yprobe-out.txt");

    explicit Probe(const std::wstring& arguments) {
        std::wstring command = L"\"" + HostPath(QX_A11YPROBE) + L"\" " + arguments + L" --out \"" + out + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        // CreateProcessW may write into its command line, hence the string's own buffer. A failed
        // start leaves hProcess null, which Finish and the destructor test for.
        if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            pi.hProcess = nullptr;
    }
    ~Probe() {
        if (!pi.hProcess) return;
        // Still running here means a failed ASSERT left the test early or Finish timed out; the
        // process must not outlive the test.
        if (::WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    // Waits for the probe to end; its exit code (~0u when it did not) and its output.
    DWORD Finish(std::string& text) {
        if (!pi.hProcess) return ~0u;
        // A plain wait would hang: the probe's calls into the window are answered by this thread,
        // so it has to keep dispatching until the process ends.
        const bool ended = PumpUntil([&] { return ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, pi.hProcess);
        DWORD code = ~0u;
        if (ended) ::GetExitCodeProcess(pi.hProcess, &code);
        // Read after the wait, so a probe that ended has written everything; after a timeout this
        // is whatever it had written so far.
        text = ReadAll(out);
        return code;
    }
};

std::string RunProbe(const std::wstring& arguments, DWORD* code = nullptr) {
    Probe probe(arguments);
    std::string text;
    const DWORD c = probe.Finish(text);
    if (code) *code = c;
    return text;
}

// A window drawn by its owner: a tab list object with two tabs, a combo box, a slider and a button.
class Owner;

// The source behind child 1 of Owner, with the two tabs as its own children 1 and 2. Which tab is
// selected is read from the owner, so it keeps no state.
class TabList final : public win32::AccessibleSource {
public:
    explicit TabList(Owner& owner) : owner_(owner) {}
    long ChildCount() override { return 2; }
    bool Describe(long child, win32::AccessibleInfo& info) override;
    // 0 would mean the list itself, but the tabs cover it fully, so a point gives a tab or -1 for
    // outside. x = 49 is tab 1 and x = 50 is tab 2.
    long ChildAt(POINT p) override {
        if (p.y < 0 || p.y >= 20 || p.x < 0 || p.x >= 100) return -1;
        return p.x < 50 ? 1 : 2;
    }
    IDispatch* ParentObject() override;

private:
    Owner& owner_;
};

// The source for the window itself. Children 2 to 4 are plain elements described here; child 1 is
// a full object with children of its own, handed out by ChildObject.
class Owner final : public win32::AccessibleSource {
public:
    HWND window = nullptr;
    win32::AccessibleHolder client;
    win32::AccessibleHolder tabs;
    TabList tabSource{*this};
    int shownTab = 1;
    int pressed = 0;

    long ChildCount() override { return 4; }
    // Child 0 is the window itself. Bounds are left, top, right, bottom, while the probe prints
    // position and size: {120, 60, 190, 80} reads as @120,60 70x20.
    bool Describe(long child, win32::AccessibleInfo& info) override {
        switch (child) {
        case 0: info = {ROLE_SYSTEM_CLIENT, L"Owner drawn", false, L"", STATE_SYSTEM_FOCUSABLE, {0, 0, 200, 100}, L"", L""}; return true;
        case 1: info = {ROLE_SYSTEM_PAGETABLIST, L"", false, L"", 0, {0, 0, 100, 20}, L"", L""}; return true;
        case 2: info = {ROLE_SYSTEM_COMBOBOX, L"USB3/4 :", true, L"DECK 2", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_COLLAPSED,
                        {10, 30, 110, 50}, L"Open", L""}; return true;
        case 3: info = {ROLE_SYSTEM_SLIDER, L"Buffer Size", true, L"256 Sample", STATE_SYSTEM_FOCUSABLE,
                        {10, 60, 110, 70}, L"", L"Latency 5.3msec"}; return true;
        case 4: info = {ROLE_SYSTEM_PUSHBUTTON, L"Standard Setting", false, L"", STATE_SYSTEM_FOCUSABLE,
                        {120, 60, 190, 80}, L"Press", L""}; return true;
        default: return false;
        }
    }
    // The caller receives a reference of its own, hence the AddRef; the holder keeps the object
    // for later requests.
    IDispatch* ChildObject(long child) override {
        if (child != 1) return nullptr;
        win32::AccessibleObject* object = tabs.Get(window, tabSource);
        object->AddRef();
        return object;
    }
    // Children are tried before the window's own area, which answers 0. (150, 70) lies in the
    // button and gives 4; (150, 90) is below it and gives 0. PtInRect leaves out the right and
    // bottom edges.
    long ChildAt(POINT p) override {
        for (long i = 1; i <= 4; ++i) {
            win32::AccessibleInfo info;
            Describe(i, info);
            if (::PtInRect(&info.bounds, p)) return i;
        }
        return p.x >= 0 && p.y >= 0 && p.x < 200 && p.y < 100 ? 0 : -1;
    }
    long FocusedChild() override { return 2; }
    // Refuses every child but the button, so asking the slider for its action fails and posts
    // nothing.
    bool DoDefaultAction(long child) override {
        if (child != 4) return false;
        ::PostMessageW(window, WM_APP, 0, 0);  // a press runs after the call, as a click would
        return true;
    }
    IDispatch* Self() {
        win32::AccessibleObject* object = client.Get(window, *this);
        object->AddRef();
        return object;
    }
};

bool TabList::Describe(long child, win32::AccessibleInfo& info) {
    if (child == 0) {
        info = {ROLE_SYSTEM_PAGETABLIST, L"", false, L"", 0, {0, 0, 100, 20}, L"", L""};
        return true;
    }
    if (child > 2) return false;
    // Computed at each request, so a change of shownTab shows in the next answer without touching
    // the object.
    const long selected = owner_.shownTab == child ? STATE_SYSTEM_SELECTED : 0;
    // Each tab is 50 wide: child 2 spans x from 50 to 100.
    info = {ROLE_SYSTEM_PAGETAB, child == 1 ? L"MIXER INPUT" : L"ASIO", false, L"",
            STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | selected, {(child - 1) * 50, 0, child * 50, 20}, L"Switch", L""};
    return true;
}

// Defined after Owner because it needs the complete class. Self adds the reference that the caller
// releases.
IDispatch* TabList::ParentObject() { return owner_.Self(); }

Owner* g_owner = nullptr;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object id is negative and is compared as 32 bits, so it matches whether or not the
    // 64-bit lParam carries the sign in its upper half.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT && g_owner)
        return g_owner->client.Get(window, *g_owner)->Answer(wParam);
    if (message == WM_APP && g_owner) ++g_owner->pressed;
    // The child ids are the ones Describe answers, so a listener can turn each event back into its
    // element: 3 is the slider. The test expects them logged in this order.
    if (message == WM_APP + 1 && g_owner) {
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, 3);
        g_owner->shownTab = 2;
        ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, 2);
        ::NotifyWinEvent(EVENT_SYSTEM_ALERT, window, OBJID_CLIENT, 4);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

class AccessibleTest : public ::testing::Test {
protected:
    // CoInitialize makes this thread a single-threaded apartment, which is why calls from the
    // probe come in as window messages. The class is registered once for the suite.
    static void SetUpTestSuite() {
        ::CoInitialize(nullptr);
        WNDCLASSW c{};
        c.lpfnWndProc = OwnerProc;
        c.hInstance = ::GetModuleHandleW(nullptr);
        c.lpszClassName = L"QxAccessibleTest";
        ::RegisterClassW(&c);
    }
    void SetUp() override {
        // Set before the window exists, so that a request arriving as soon as it is created finds
        // its owner.
        g_owner = &owner;
        owner.window = ::CreateWindowW(L"QxAccessibleTest", L"QX accessible test", WS_OVERLAPPED | WS_VISIBLE, 40, 40,
                                       240, 160, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner.window, nullptr);
    }
    // The objects are let go while the window and their sources still exist. The final drain keeps
    // messages of this test out of the next one.
    void TearDown() override {
        owner.client.Reset();
        owner.tabs.Reset();
        ::DestroyWindow(owner.window);
        g_owner = nullptr;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    Owner owner;
};

TEST_F(AccessibleTest, NoObjectIsMadeBeforeTheFirstRequestAndTheProbeReadsTheWholeTree) {
    EXPECT_EQ(win32::AccessibleObject::LiveCount(), 0);
    DWORD code = 0;
    const std::string tree = RunProbe(L"tree \"QX accessible test\" --locations", &code);
    EXPECT_EQ(code, 0u);
    // The third and fourth lines come from the tab list's own object, which the probe reaches
    // through ChildObject; the other lines come from Owner::Describe.
    EXPECT_EQ(tree,
              "client \"Owner drawn\" [focusable] @0,0 200x100\n"
              "  page tab list \"\" @0,0 100x20\n"
              "    page tab \"MIXER INPUT\" [selected,focusable,selectable] action \"Switch\" @0,0 50x20\n"
              "    page tab \"ASIO\" [focusable,selectable] action \"Switch\" @50,0 50x20\n"
              "  combo box \"USB3/4 :\" = \"DECK 2\" [collapsed,focusable] action \"Open\" @10,30 100x20\n"
              "  slider \"Buffer Size\" = \"256 Sample\" (\"Latency 5.3msec\") [focusable] @10,60 100x10\n"
              "  push button \"Standard Setting\" [focusable] action \"Press\" @120,60 70x20\n");
    // Two objects, each made once; the probe has released what it held.
    EXPECT_TRUE(PumpUntil([] { return win32::AccessibleObject::LiveCount() == 2; }));
}

TEST_F(AccessibleTest, FocusHitTestAndDefaultActionReachTheOwner) {
    EXPECT_EQ(RunProbe(L"focus \"QX accessible test\""), "combo box \"USB3/4 :\" = \"DECK 2\" [collapsed,focusable] action \"Open\" @10,30 100x20\n");
    // Two steps: Owner::ChildAt gives 1, the tab list, and TabList::ChildAt then gives 2 for x =
    // 60.
    EXPECT_EQ(RunProbe(L"hit \"QX accessible test\" 60 5"), "page tab \"ASIO\" [focusable,selectable] action \"Switch\" @50,0 50x20\n");
    EXPECT_EQ(RunProbe(L"hit \"QX accessible test\" 150 70"), "push button \"Standard Setting\" [focusable] action \"Press\" @120,60 70x20\n");
    EXPECT_EQ(RunProbe(L"hit \"QX accessible test\" 150 90"), "client \"Owner drawn\" [focusable] @0,0 200x100\n");
    DWORD code = 0;
    EXPECT_EQ(RunProbe(L"do \"QX accessible test\" 4", &code), "action 00000000\n");
    EXPECT_EQ(code, 0u);
    // The action only posts the press, so it may not have been counted yet when the probe has
    // ended.
    EXPECT_TRUE(PumpUntil([&] { return owner.pressed == 1; }));
    EXPECT_EQ(RunProbe(L"do \"QX accessible test\" 3", &code), "action 80020003\n");  // no default action
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(owner.pressed, 1);
}

TEST_F(AccessibleTest, TheProbeLogsEventsWithTheElementTheyName) {
    const std::wstring ready = TempFile(L"qx-a11yprobe-ready.txt");
    const std::wstring stop = TempFile(L"qx-a11yprobe-stop.txt");
    Probe probe(L"events \"QX accessible test\" --ready \"" + ready + L"\" --stop \"" + stop + L"\"");
    // Window events are not kept for later listeners, so nothing is raised before the probe
    // reports that it is ready.
    ASSERT_TRUE(PumpUntil([&] { return ::GetFileAttributesW(ready.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    // The window raises its events while it handles a message, as a window does.
    ::PostMessageW(owner.window, WM_APP + 1, 0, 0);
    const std::string expected =
        "focus QxAccessibleTest client 3: slider \"Buffer Size\" = \"256 Sample\" (\"Latency 5.3msec\") [focusable]\n"
        "valuechange QxAccessibleTest client 2: combo box \"USB3/4 :\" = \"DECK 2\" [collapsed,focusable] action \"Open\"\n"
        "alert QxAccessibleTest client 4: push button \"Standard Setting\" [focusable] action \"Press\"\n";
    // The alert is raised last, so once it is in the log the two events before it have had their
    // turn. Only then is the probe told to stop.
    EXPECT_TRUE(PumpUntil([&] { return ReadAll(probe.out).find("alert") != std::string::npos; })) << ReadAll(probe.out);
    std::ofstream(stop.c_str()) << "stop";
    std::string text;
    EXPECT_EQ(probe.Finish(text), 0u);
    EXPECT_EQ(text, expected);
}

TEST_F(AccessibleTest, ObjectsOfAGoneOwnerAnswerDisconnectedAndAreFreedWhenReleased) {
    IAccessible* object = nullptr;
    // Asked from the window's own thread, so the object is called directly and its exact error
    // codes can be checked.
    ASSERT_EQ(::AccessibleObjectFromWindow(owner.window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&object)), S_OK);
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(self, &name), S_OK);
    ::SysFreeString(name);
    // Only the window's object exists: nothing has asked for the tab list, which would have made
    // the second.
    EXPECT_EQ(win32::AccessibleObject::LiveCount(), 1);

    owner.client.Reset();  // the owner goes while a client still holds the object
    name = nullptr;
    EXPECT_EQ(object->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
    long count = -1;
    EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    VARIANT hit;
    EXPECT_EQ(object->accHitTest(0, 0, &hit), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->accDoDefaultAction(self), CO_E_OBJNOTCONNECTED);
    // Disconnected but not freed: the reference held here keeps the object alive until the Release
    // below.
    EXPECT_EQ(win32::AccessibleObject::LiveCount(), 1);
    object->Release();
    EXPECT_EQ(win32::AccessibleObject::LiveCount(), 0);

    // A new request after the reset gets a new, connected object.
    DWORD code = 0;
    EXPECT_NE(RunProbe(L"tree \"QX accessible test\"", &code).find("Owner drawn"), std::string::npos);
    EXPECT_EQ(code, 0u);
}

TEST_F(AccessibleTest, TheProbeReadsAStandardDialogsControls) {
    // The system's dialog class is created bare, so no object of this program answers for it and
    // the probe sees the standard ones.
    HWND dialog = ::CreateWindowW(L"#32770", L"QX standard dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 40, 260, 140,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(dialog, nullptr);
    ::CreateWindowW(L"BUTTON", L"Apply", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, dialog, nullptr, nullptr, nullptr);
    ::CreateWindowW(L"BUTTON", L"disable", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 40, 80, 24, dialog, nullptr, nullptr, nullptr);
    DWORD code = 0;
    const std::string tree = RunProbe(L"tree \"QX standard dialog\"", &code);
    EXPECT_EQ(code, 0u) << tree;
    // Wine 8's standard objects give every control the client role; the name is the control's text.
    EXPECT_EQ(tree,
              "client \"QX standard dialog\" [focused,focusable]\n"
              "  client \"Apply\" [focusable]\n"
              "  client \"disable\" [focusable]\n");
    ::DestroyWindow(dialog);
}

}  // namespace
