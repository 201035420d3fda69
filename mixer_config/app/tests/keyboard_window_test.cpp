// The keyboard and the screen reader in the real dialog under wine, against the simulated mixer:
// page keys and the focus, the boxes' keys open and closed through the click's path, the focus
// mark only after a key, objects disconnected on a page switch, and the process's objects over a
// thousand tree walks and focus moves with the probe attached.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/services/registry.hpp"
#include "tests/support/canvas.hpp"

#include "tests/support/dialog_pages.hpp"
#include "tests/support/object_counts.hpp"
#include "tests/support/reference_image.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"
#include "tests/support/string_tables.hpp"
#include "tests/support/wait_until.hpp"
#include "string_ids.h"
#include "win32/com.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::Once;
using testsupport::RunModalScript;
using Step = testsupport::ModalStep<CMixerConfigDlg>;

testing::Environment* const kGdiplus = testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

void PumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void RunDialog(CMixerConfigDlg& dialog, std::vector<Step> steps) {
    bool reachedEnd = false;
    steps.push_back(Once<CMixerConfigDlg>([&reachedEnd](CMixerConfigDlg&) { reachedEnd = true; }));
    EXPECT_TRUE(RunModalScript(dialog, std::move(steps)).empty());
    EXPECT_TRUE(reachedEnd) << "the dialog did not run its script";
}

enum Mods { kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

// A key as the message loop hands it to the dialog: down, then up; the modifiers held in the
// thread's key state (Alt, as the system does, in the message itself). True: the dialog took it.
bool Key(CMixerConfigDlg& d, WPARAM vk, int mods = kNone) {
    BYTE state[256] = {};
    if (mods & kCtrl) state[VK_CONTROL] = 0x80;
    if (mods & kShift) state[VK_SHIFT] = 0x80;
    ::SetKeyboardState(state);
    const bool alt = (mods & kAlt) != 0;
    MSG down{d.GetSafeHwnd(), alt ? UINT(WM_SYSKEYDOWN) : UINT(WM_KEYDOWN), vk, alt ? (1 << 29) : 0, 0, {}};
    const bool taken = d.PreTranslateMessage(&down) != FALSE;
    MSG up{d.GetSafeHwnd(), alt ? UINT(WM_SYSKEYUP) : UINT(WM_KEYUP), vk, (alt ? (1 << 29) : 0) | (1 << 30) | (1 << 31), 0, {}};
    d.PreTranslateMessage(&up);
    BYTE none[256] = {};
    ::SetKeyboardState(none);
    PumpMessages();
    return taken;
}

HWND List(CMixerConfigDlg& d) {
    auto& state = testsupport::OutputState(d);
    return state.pullDown ? state.pullDown->GetSafeHwnd() : nullptr;
}

testsupport::Picture PaintDialog(CMixerConfigDlg& d) {
    return testsupport::PaintPicture(596, 556, [&d](HDC dc) { d.PaintFrame(dc); });
}

// The smallest rectangle holding every pixel where two pictures differ; empty when none does.
RECT Difference(const testsupport::Picture& a, const testsupport::Picture& b) {
    RECT r{596, 556, 0, 0};
    for (int y = 0; y < 556; ++y)
        for (int x = 0; x < 596; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right > r.left ? r : RECT{};
}

class KeyboardTest : public testing::Test {
protected:
    // This thread asks for the frame's objects as a screen reader would, and is their window's:
    // its apartment, as the program's wWinMain enters it.
    const win32::ComApartment apartment_;
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        wchar_t folder[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        statePath_ = std::wstring(folder) + L"\\keyboard-state.txt";
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", statePath_.c_str());
        WriteState("connected=1\ncertify=1\nsend2=3\nsend3=4\n");
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ::DeleteFileW(statePath_.c_str());
    }
    // The dialog starts on `slot`, as the saved tab says.
    static void StartOn(int slot) {
        const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
        RegistryWriteDword(key.get(), L"Tab", static_cast<std::uint32_t>(slot));
    }
    void WriteState(const std::string& text) {
        std::ofstream(std::string(statePath_.begin(), statePath_.end()), std::ios::binary) << text;
    }
    std::string StateValue(const std::string& key) {
        std::ifstream in(std::string(statePath_.begin(), statePath_.end()), std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(key + "=", 0) == 0) {
                const std::string value = line.substr(key.size() + 1);  // "4  # CROSSFADER A"
                return value.substr(0, value.find(' '));
            }
        return "";
    }
    std::wstring statePath_;
};

}  // namespace

TEST_F(KeyboardTest, PageKeysSwitchAsAPressDoesAndTheFocusFollows) {
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        struct Case {
            WPARAM vk;
            int mods;
            int slot, focus;
            bool taken;
        };
        const Case cases[] = {
            {VK_LEFT, kNone, 0, 0, true},          // the first tab: Left stays
            {VK_TAB, kNone, 0, 0, true},           // MIXER INPUT: nothing beyond the strip
            {VK_RIGHT, kNone, 1, 0, true},         {VK_TAB, kNone, 1, 1, true},
            {VK_TAB, kShift, 1, 0, true},          {VK_TAB, kShift, 1, 6, true},  // wraps to the level box
            {VK_RIGHT, kNone, 1, 6, true},         // not the strip's key there: the focus stays
            {VK_TAB, kCtrl, 2, 0, true},           // from anywhere; the focus on the strip after it
            {VK_TAB, kNone, 2, 0, true},           // the driver not installed: its controls take no key
            {VK_PRIOR, kCtrl, 1, 0, true},
            {VK_TAB, kCtrl | kShift, 0, 0, true},  {VK_NEXT, kCtrl, 1, 0, true},
            {VK_NEXT, kCtrl, 2, 0, true},          {VK_NEXT, kCtrl, 3, 0, true},
            {VK_RIGHT, kNone, 3, 0, true},         // the last tab: Right stays
            {VK_TAB, kCtrl, 0, 0, true},           // Ctrl+Tab wraps
        };
        for (const Case& c : cases) {
            EXPECT_EQ(Key(d, c.vk, c.mods), c.taken) << c.vk << " " << c.mods;  // (the dialog manager takes the rest)
            EXPECT_EQ(FrameAccess::CurrentSlot(d), c.slot) << c.vk << " " << c.mods;
            EXPECT_EQ(d.FocusIndex(), c.focus) << c.vk << " " << c.mods;
        }
        // A page switch by key closes the open list, as a press on the tab does.
        Key(d, VK_RIGHT);
        Key(d, VK_TAB);
        Key(d, VK_DOWN, kAlt);
        ASSERT_NE(List(d), nullptr);
        Key(d, VK_TAB, kCtrl);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(FrameAccess::CurrentSlot(d), 2);
    })});
}

// Counts the messages `kCounted` the window gets (close requests, paints).
template <UINT kCounted>
class CountingDlg : public CMixerConfigDlg {
public:
    int count = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kCounted) ++count;
        return CMixerConfigDlg::WindowProc(message, wParam, lParam);
    }
};
using ClosingDlg = CountingDlg<WM_CLOSE>;

TEST_F(KeyboardTest, AltF4OnABoxStillClosesTheWindow) {
    StartOn(1);
    ClosingDlg dialog;
    int closes = -1;
    RunModalScript(static_cast<CMixerConfigDlg&>(dialog), {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
        Key(d, VK_TAB);
        Key(d, VK_F4, kAlt);  // F4 opens a box's list; with Alt it is the system's
        closes = dialog.count;
        EXPECT_EQ(List(d), nullptr);
    })});
    EXPECT_EQ(closes, 1) << "Alt+F4 asked the window to close";
}

TEST_F(KeyboardTest, BoxKeysChooseThroughTheClicksPathOpenOrClosed) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([this](CMixerConfigDlg& d) {
        Key(d, VK_TAB);
        Key(d, VK_TAB);  // USB3/4, item 3
        Key(d, VK_DOWN);
        EXPECT_EQ(StateValue("send2"), "4");
        Key(d, VK_UP);
        Key(d, VK_UP);
        EXPECT_EQ(StateValue("send2"), "2");  // a grey item's place is a choice too
        Key(d, VK_HOME);
        EXPECT_EQ(StateValue("send2"), "0");
        Key(d, VK_UP);  // no step beyond the first
        EXPECT_EQ(testsupport::OutputState(d).sendChoice[1], 0);
        Key(d, VK_END);
        EXPECT_EQ(StateValue("send2"), "7");
        EXPECT_EQ(List(d), nullptr);

        // Open: the highlight on the current item; Down, Enter: the next one.
        Key(d, VK_TAB);  // USB5/6, item 4
        Key(d, VK_F4);
        ASSERT_NE(List(d), nullptr);
        EXPECT_TRUE(testsupport::OutputState(d).pullDown->state().hoverActive);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().hoverIndex, 4);
        Key(d, VK_DOWN);
        Key(d, VK_RETURN);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(StateValue("send3"), "5");
        // Home, End, then Alt+Up: closed without a choice.
        Key(d, VK_SPACE);
        Key(d, VK_END);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().hoverIndex, 7);
        Key(d, VK_HOME);
        EXPECT_EQ(testsupport::OutputState(d).pullDown->state().hoverIndex, 0);
        Key(d, VK_UP, kAlt);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(StateValue("send3"), "5");
        // Tab takes the highlighted item, as a drop-down list does, then moves the focus;
        // Shift+Tab likewise backwards.
        Key(d, VK_DOWN, kAlt);
        Key(d, VK_DOWN);
        Key(d, VK_TAB);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(d.FocusIndex(), 4);
        EXPECT_EQ(StateValue("send3"), "6");
        Key(d, VK_TAB, kShift);
        Key(d, VK_DOWN, kAlt);
        Key(d, VK_DOWN);
        Key(d, VK_TAB, kShift);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(d.FocusIndex(), 2);
        EXPECT_EQ(StateValue("send3"), "7");
    })});
}

TEST_F(KeyboardTest, WarningKeysDismissItAndWithoutTheLibraryNoKeySwitchesThePage) {
    WriteState("connected=1\ncertify=1\nsend2=3\nselector2=0\n");
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        // Connected, certified, on USB-A, channel 2's selector elsewhere: item 0 raises the box.
        // The tick would read the stand-in driver's positions instead: stopped.
        ::KillTimer(d.GetSafeHwnd(), CMixerConfigDlg::TIMER_TICK);
        FrameAccess::Device(d).connected = true;
        FrameAccess::Device(d).certifyLevel = 1;
        FrameAccess::Device(d).portInfo = 0;
        FrameAccess::Device(d).selectorState[1] = 0;
        Key(d, VK_TAB);
        Key(d, VK_TAB);
        for (const WPARAM dismiss : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN), WPARAM(VK_SPACE)}) {
            Key(d, VK_HOME);  // item 0 answers 101: the warning box
            ASSERT_EQ(testsupport::OutputState(d).warningRow, 2) << dismiss;
            Key(d, VK_DOWN);
            EXPECT_EQ(testsupport::OutputState(d).sendChoice[1], 0) << "the boxes wait while the box is shown";
            EXPECT_TRUE(Key(d, dismiss));
            EXPECT_EQ(testsupport::OutputState(d).warningRow, 0) << dismiss;
            EXPECT_EQ(List(d), nullptr) << "dismissing opens nothing";
            Key(d, VK_END);
        }
        FrameAccess::LibraryMissing(d) = true;
        Key(d, VK_TAB, kCtrl);
        Key(d, VK_TAB, kCtrl | kShift);
        Key(d, VK_NEXT, kCtrl);
        Key(d, VK_TAB, kShift);
        Key(d, VK_TAB, kShift);
        Key(d, VK_RIGHT);
        EXPECT_EQ(FrameAccess::CurrentSlot(d), 1) << "no key switches the page while the library is missing";
        FrameAccess::LibraryMissing(d) = false;
    })});
}

TEST_F(KeyboardTest, TheFocusMarkComesOnlyWithAKeyAndPressesMoveTheFocus) {
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        const testsupport::Picture start = PaintDialog(d);
        // A press on the level box moves the focus there; the mark stays hidden.
        ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(450, 495));
        ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(450, 495));
        EXPECT_EQ(d.FocusIndex(), 6);
        testsupport::OutputPage(d).CloseList();
        const RECT none = Difference(start, PaintDialog(d));
        EXPECT_EQ(none.right, 0) << "a mouse-only window shows no mark";
        // Ctrl alone uses no navigation key: still none.
        Key(d, VK_CONTROL);
        EXPECT_EQ(Difference(start, PaintDialog(d)).right, 0);
        // Shift+Tab: the mark on USB9/10's box, inside its value area.
        Key(d, VK_TAB, kShift);
        EXPECT_EQ(d.FocusIndex(), 5);
        const RECT mark = Difference(start, PaintDialog(d));
        EXPECT_EQ(mark.left, 408);
        EXPECT_EQ(mark.top, 410 + 2);
        EXPECT_EQ(mark.right, 557);
        EXPECT_EQ(mark.bottom, 410 + 18);
    })});
}

TEST_F(KeyboardTest, ObjectsHandedOutAnswerDisconnectedAfterAPageSwitch) {
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        EXPECT_EQ(win32::AccessibleObject::LiveCount(), 0) << "no object before the first request";
        IAccessible* client = nullptr;
        ASSERT_EQ(::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&client)), S_OK);
        VARIANT self;
        ::VariantInit(&self);
        self.vt = VT_I4;
        long count = 0;
        EXPECT_EQ(client->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 1 + 10) << "the tab list and MIXER INPUT's ten texts";
        Key(d, VK_RIGHT);
        EXPECT_EQ(client->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
        BSTR name = nullptr;
        EXPECT_EQ(client->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
        client->Release();
        EXPECT_EQ(win32::AccessibleObject::LiveCount(), 0);
    })});
}

// The probe, started with `arguments` and its output in `out`; runs until it ends or is ended.
class ProbeProcess {
public:
    ProbeProcess(const std::wstring& arguments, const std::wstring& out) {
        std::wstring command = L"\"Z:" QX_A11YPROBE_W L"\" " + arguments + L" --out \"" + out + L"\"";
        for (auto& c : command)
            if (c == L'/') c = L'\\';
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_))
            info_ = {};
    }
    ~ProbeProcess() {
        if (!info_.hProcess) return;
        if (::WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) ::TerminateProcess(info_.hProcess, 1);
        ::CloseHandle(info_.hThread);
        ::CloseHandle(info_.hProcess);
    }
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;
    bool Started() const { return info_.hProcess != nullptr; }
    // Serves the window (the probe's calls arrive as messages) until the probe has ended.
    DWORD Finish() const {
        while (::MsgWaitForMultipleObjects(1, &info_.hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
            PumpMessages();
        DWORD code = ~0u;
        ::GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION info_{};
};

std::vector<std::string> Lines(const std::wstring& path) {
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One walk of the tree as an in-process client makes it: every element's role, name, value,
// state and location, every child object released. The number of elements; -1 on a failed call.
int WalkTree(IAccessible* object) {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    long count = 0;
    if (object->get_accChildCount(&count) != S_OK) return -1;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (count > 0 && (FAILED(::AccessibleChildren(object, 0, count, children.data(), &got)) || got != count)) return -1;
    int elements = 1;
    for (VARIANT& child : children) {
        IAccessible* element = object;
        VARIANT id = child;
        IAccessible* own = nullptr;
        if (child.vt == VT_DISPATCH) {
            child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&own));
            if (!own) return -1;
            element = own;
            id = self;
        }
        VARIANT role, state;
        ::VariantInit(&role);
        ::VariantInit(&state);
        BSTR name = nullptr, value = nullptr;
        long x, y, w, h;
        // An element without a value answers DISP_E_MEMBERNOTFOUND; a gone one, not connected.
        const bool ok = SUCCEEDED(element->get_accRole(id, &role)) && SUCCEEDED(element->get_accName(id, &name)) &&
                        element->get_accValue(id, &value) != CO_E_OBJNOTCONNECTED &&
                        SUCCEEDED(element->get_accState(id, &state)) && SUCCEEDED(element->accLocation(&x, &y, &w, &h, id));
        ::SysFreeString(name);
        ::SysFreeString(value);
        const int below = ok && own ? WalkTree(own) : (ok ? 1 : -1);
        if (own) own->Release();
        ::VariantClear(&child);
        if (below < 0) return -1;
        elements += own ? below : 1;
    }
    return elements;
}

// A thousand focus moves and a thousand tree walks in process while one probe client stays
// attached and walks the tree a hundred times from outside (each walk hands it objects across
// processes): the process's objects stay flat, and everything handed out is released. (A call
// from outside costs milliseconds under wine, more on a busy machine: most walks are made in
// process.)
TEST_F(KeyboardTest, ObjectsStayFlatOverAThousandTreeWalksAndFocusMoves) {
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        wchar_t folder[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        const std::wstring walked = std::wstring(folder) + L"\\keyboard-walks.txt";
        ASSERT_EQ(ProbeProcess(L"walk \"QX-7000 *\" 2", walked).Finish(), 0u);  // COM's marshalling warmed up
        for (int i = 0; i < 14; ++i) Key(d, VK_TAB);

        const testsupport::ObjectCounts before = testsupport::CountOwnObjects();
        int walks = 0;
        DWORD probeCode = ~0u;
        {
            const ProbeProcess attached(L"walk \"QX-7000 *\" 100", walked);
            ASSERT_TRUE(attached.Started());
            for (int i = 0; i < 1000; ++i) {
                IAccessible* client = nullptr;
                if (::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                 __uuidof(IAccessible), reinterpret_cast<void**>(&client)) == S_OK) {
                    // The tab list and its four tabs, six boxes and five texts.
                    if (WalkTree(client) == 1 + 5 + 11) ++walks;
                    client->Release();
                }
                Key(d, VK_TAB);  // its message round serves the probe's calls too
            }
            probeCode = attached.Finish();
        }
        EXPECT_EQ(walks, 1000);
        EXPECT_EQ(probeCode, 0u) << "the probe's walks from outside";
        const testsupport::ObjectCounts after = testsupport::CountOwnObjects();
        EXPECT_EQ(after.gdi, before.gdi);
        EXPECT_EQ(after.windows, before.windows);
        EXPECT_LE(after.handles, before.handles + 2) << "kernel handles";
        const std::vector<std::string> tree = Lines(walked);
        ASSERT_FALSE(tree.empty());
        EXPECT_EQ(tree.front().rfind("client \"QX-7000 Setting Utility\"", 0), 0u) << tree.front();
        // The probe has let go of everything: only the window's own two objects are left, and a
        // page switch disconnects and frees them.
        EXPECT_LE(win32::AccessibleObject::LiveCount(), 2);
        Key(d, VK_TAB, kCtrl);
        EXPECT_EQ(win32::AccessibleObject::LiveCount(), 0);
        ::DeleteFileW(walked.c_str());
    })});
}

// ---- Every event a scenario raises, as a screen reader resolves it at once: the whole sequence
// (event, window, object, child: role, name, value, description, states) against a table.
namespace {

std::string Utf8(const std::wstring& text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

std::string RoleText(long role) {
    switch (role) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_PAGETABLIST: return "page tab list";
    case ROLE_SYSTEM_PAGETAB: return "page tab";
    case ROLE_SYSTEM_COMBOBOX: return "combo box";
    case ROLE_SYSTEM_LIST: return "list";
    case ROLE_SYSTEM_LISTITEM: return "list item";
    case ROLE_SYSTEM_STATICTEXT: return "static text";
    case ROLE_SYSTEM_SLIDER: return "slider";
    case ROLE_SYSTEM_PUSHBUTTON: return "push button";
    case ROLE_SYSTEM_ALERT: return "alert";
    default: return "role " + std::to_string(role);
    }
}

std::string StateText(long state) {
    const std::pair<long, const char*> bits[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"}, {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_EXPANDED, "expanded"},       {STATE_SYSTEM_COLLAPSED, "collapsed"}, {STATE_SYSTEM_FOCUSABLE, "focusable"},
        {STATE_SYSTEM_SELECTABLE, "selectable"},   {STATE_SYSTEM_HASPOPUP, "haspopup"},
    };
    std::string text;
    for (const auto& b : bits)
        if (state & b.first) text += (text.empty() ? "" : ",") + std::string(b.second);
    return text.empty() ? "" : " [" + text + "]";
}

// One element as the probe prints it (without location and action).
std::string DescribeElement(IAccessible* object, VARIANT child) {
    VARIANT role, state;
    ::VariantInit(&role);
    ::VariantInit(&state);
    if (FAILED(object->get_accRole(child, &role))) return "gone";
    std::string line = RoleText(role.vt == VT_I4 ? role.lVal : -1);
    BSTR text = nullptr;
    object->get_accName(child, &text);
    line += " \"" + Utf8(text ? text : L"") + "\"";
    ::SysFreeString(text);
    text = nullptr;
    if (object->get_accValue(child, &text) == S_OK) line += " = \"" + Utf8(text ? text : L"") + "\"";
    ::SysFreeString(text);
    text = nullptr;
    if (object->get_accDescription(child, &text) == S_OK) line += " (\"" + Utf8(text ? text : L"") + "\")";
    ::SysFreeString(text);
    if (SUCCEEDED(object->get_accState(child, &state)) && state.vt == VT_I4) line += StateText(state.lVal);
    return line;
}

// Records the events this process raises, each resolved as the hook sees it (in context: at
// once, while the state that raised it holds).
class EventRecorder {
public:
    EventRecorder() {
        current_ = this;
        hook_ = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, ::GetModuleHandleW(nullptr), &OnEvent, ::GetCurrentProcessId(), 0,
                                  WINEVENT_INCONTEXT);
    }
    ~EventRecorder() {
        if (hook_) ::UnhookWinEvent(hook_);
        current_ = nullptr;
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    bool Hooked() const { return hook_ != nullptr; }
    // The events since the last call.
    std::vector<std::string> Take() {
        PumpMessages();
        std::vector<std::string> taken;
        taken.swap(lines_);
        return taken;
    }

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
        static const std::pair<DWORD, const char*> kinds[] = {
            {EVENT_SYSTEM_ALERT, "alert"},           {EVENT_SYSTEM_MENUPOPUPSTART, "popupstart"},
            {EVENT_SYSTEM_MENUPOPUPEND, "popupend"}, {EVENT_OBJECT_FOCUS, "focus"},
            {EVENT_OBJECT_SELECTION, "selection"},   {EVENT_OBJECT_STATECHANGE, "statechange"},
            {EVENT_OBJECT_NAMECHANGE, "namechange"}, {EVENT_OBJECT_VALUECHANGE, "valuechange"},
            {EVENT_OBJECT_DESCRIPTIONCHANGE, "descriptionchange"},
        };
        EventRecorder* self = current_;
        if (!self || !window || self->resolving_) return;
        const char* kind = nullptr;
        for (const auto& k : kinds)
            if (k.first == event) kind = k.second;
        if (!kind) return;
        std::string line = std::string(kind) + " " + Utf8(testsupport::ClassNameOf(window)) + " " +
                           (objectId == OBJID_CLIENT ? std::string("client") : "object " + std::to_string(objectId)) + " " +
                           std::to_string(childId) + ": ";
        self->resolving_ = true;
        IAccessible* object = nullptr;
        VARIANT child;
        ::VariantInit(&child);
        if (SUCCEEDED(::AccessibleObjectFromEvent(window, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &object,
                                                  &child)) && object) {
            line += DescribeElement(object, child);
            object->Release();
        } else {
            line += "gone";
        }
        ::VariantClear(&child);
        self->resolving_ = false;
        self->lines_.push_back(line);
    }

    static EventRecorder* current_;
    HWINEVENTHOOK hook_ = nullptr;
    bool resolving_ = false;
    std::vector<std::string> lines_;
};
EventRecorder* EventRecorder::current_ = nullptr;

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// A typed character, as the message loop hands it on after TranslateMessage.
bool Char(CMixerConfigDlg& d, wchar_t typed, HWND to = nullptr) {
    MSG message{to ? to : d.GetSafeHwnd(), WM_CHAR, static_cast<WPARAM>(typed), 1, 0, {}};
    const bool taken = d.PreTranslateMessage(&message) != FALSE;
    PumpMessages();
    return taken;
}

}  // namespace

using EventLines = std::vector<std::string>;

// Open a list from the keyboard, choose by type-ahead, Tab away; a closed box's type-ahead; a page
// switch; the window deactivated and activated again: every event, in order.
TEST_F(KeyboardTest, EveryEventOfAListChosenByTypeAheadAndTabbedAwayInOrder) {
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([this](CMixerConfigDlg& d) {
        EventRecorder events;
        ASSERT_TRUE(events.Hooked());
        IAccessible* client = nullptr;  // a screen reader is there
        ASSERT_EQ(::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&client)), S_OK);
        client->Release();
        events.Take();
        const std::string box56 = "combo box \"USB5/6 :\" = \"CROSSFADER A\" (\"DJ software input: DECK 3/C\")";
        const std::string mic56 = "combo box \"USB5/6 :\" = \"MIC\" (\"DJ software input: DECK 3/C\")";
        const std::string box78 = "combo box \"USB7/8 :\" = \"CH4 (Post Fader)\" (\"DJ software input: DECK 4/D\")";
        struct Step {
            const char* what;
            std::function<void()> act;
            EventLines expected;
        };
        const Step steps[] = {
            {"Tab to USB5/6",
             [&] {
                 Key(d, VK_TAB);
                 Key(d, VK_TAB);
                 Key(d, VK_TAB);
             },
             {"focus #32770 client 5: combo box \"USB1/2 :\" = \"CH1 (Post Fader)\" (\"DJ software input: DECK 1/A\") "
              "[focused,collapsed,focusable,haspopup]",
              "focus #32770 client 6: combo box \"USB3/4 :\" = \"CH2 (Post Fader)\" (\"DJ software input: DECK 2/B\") "
              "[focused,collapsed,focusable,haspopup]",
              "focus #32770 client 7: " + box56 + " [focused,collapsed,focusable,haspopup]"}},
            {"Alt+Down opens the list on the current item", [&] { Key(d, VK_DOWN, kAlt); },
             {"statechange #32770 client 7: " + box56 + " [focused,expanded,focusable,haspopup]",
              "focus MixerPopMenu client 0: client \"POPMENU\" [focused,focusable]",  // the system's, for the new window
              "popupstart MixerPopMenu client 0: list \"USB5/6 :\" [focusable]",
              "selection MixerPopMenu client 5: list item \"CROSSFADER A\" [selected,focusable,selectable]",
              "focus MixerPopMenu client 5: list item \"CROSSFADER A\" [selected,focused,focusable,selectable]"}},
            {"m moves the highlight to the next item starting with it", [&] { Char(d, L'm', List(d)); },
             {"focus MixerPopMenu client 7: list item \"MIC\" [focused,focusable,selectable]"}},
            {"Tab takes it, closes the list and moves on",
             [&] { Key(d, VK_TAB); },
             {"valuechange #32770 client 7: " + mic56 + " [focused,expanded,focusable,haspopup]",
              "popupend MixerPopMenu client 0: list \"USB5/6 :\" [focusable]",
              "focus #32770 client 0: client \"QX-7000 Setting Utility\" [focusable]",  // the system's
              "statechange #32770 client 7: " + mic56 + " [focused,collapsed,focusable,haspopup]",
              "focus #32770 client 7: " + mic56 + " [focused,collapsed,focusable,haspopup]",
              "focus #32770 client 8: " + box78 + " [focused,collapsed,focusable,haspopup]"}},
            {"c on the closed box chooses", [&] { Char(d, L'c'); },
             {"valuechange #32770 client 8: combo box \"USB7/8 :\" = \"CROSSFADER A\" (\"DJ software input: DECK 4/D\") "
              "[focused,collapsed,focusable,haspopup]"}},
            {"Ctrl+Tab", [&] { Key(d, VK_TAB, kCtrl); },
             {"selection #32770 object 1 3: page tab \"ASIO\" [selected,focusable,selectable]",
              "focus #32770 object 1 3: page tab \"ASIO\" [selected,focused,focusable,selectable]"}},
        };
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(Joined(events.Take()), Joined(step.expected)) << step.what;
        }
        EXPECT_EQ(StateValue("send3"), "6") << "MIC, through the click's path";
        EXPECT_EQ(StateValue("send4"), "4") << "CROSSFADER A";

        // Away to another window and back: the focus comes back with the window.
        HWND other = ::CreateWindowW(L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        ::SetForegroundWindow(other);
        ::SetActiveWindow(other);
        events.Take();
        ::SetForegroundWindow(d.GetSafeHwnd());
        ::SetActiveWindow(d.GetSafeHwnd());
        EXPECT_EQ(Joined(events.Take()), Joined({"focus #32770 client 0: client \"QX-7000 Setting Utility\" [focusable]",
                                                 "focus #32770 object 1 3: page tab \"ASIO\" [selected,focused,focusable,selectable]"}));
        ::DestroyWindow(other);
    })});
}

// Escape and a click away close the list without a choice; the focus event names the box.
TEST_F(KeyboardTest, AListClosedByEscapeOrAClickAwayGivesTheFocusBackToItsBox) {
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([this](CMixerConfigDlg& d) {
        EventRecorder events;
        IAccessible* client = nullptr;
        ASSERT_EQ(::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&client)), S_OK);
        client->Release();
        Key(d, VK_TAB);
        Key(d, VK_TAB);  // USB3/4
        const std::string box = "combo box \"USB3/4 :\" = \"CH2 (Post Fader)\" (\"DJ software input: DECK 2/B\")";
        const EventLines closed = {"popupend MixerPopMenu client 0: list \"USB3/4 :\" [focusable]",
                              "focus #32770 client 0: client \"QX-7000 Setting Utility\" [focusable]",
                              "statechange #32770 client 6: " + box + " [focused,collapsed,focusable,haspopup]",
                              "focus #32770 client 6: " + box + " [focused,collapsed,focusable,haspopup]"};
        const std::pair<const char*, std::function<void()>> ways[] = {
            {"Escape", [&] { Key(d, VK_ESCAPE); }},
            {"a click away", [&] {
                 ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 520));
                 ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(250, 520));
                 PumpMessages();
             }},
        };
        for (const auto& way : ways) {
            Key(d, VK_F4);
            ASSERT_NE(List(d), nullptr) << way.first;
            Key(d, VK_DOWN);
            events.Take();
            way.second();
            EXPECT_EQ(List(d), nullptr) << way.first;
            EXPECT_EQ(Joined(events.Take()), Joined(closed)) << way.first;
            EXPECT_EQ(StateValue("send2"), "3") << "no choice: " << way.first;
            EXPECT_EQ(d.FocusIndex(), 2) << "a press outside every control leaves the focus: " << way.first;
        }
    })});
}

// Focus-only changes raise no state change; unplugging raises the alert and the caption's name
// change; the warning box over the page is what a point there lands on.
TEST_F(KeyboardTest, UnpluggingIsAnAlertAndTheBoxOnTopIsWhatAPointHits) {
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        ::KillTimer(d.GetSafeHwnd(), CMixerConfigDlg::TIMER_TICK);  // the device stays as set here
        EventRecorder events;
        IAccessible* client = nullptr;
        ASSERT_EQ(::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&client)), S_OK);
        Key(d, VK_TAB);
        d.RedrawAll();
        events.Take();
        FrameAccess::Device(d).connected = false;
        d.RedrawAll();
        EXPECT_EQ(Joined(events.Take()),
                  Joined({"alert #32770 client 2: alert \"The mixer is not connected. Connect it to this computer with a USB cable.\"",
                          "namechange #32770 client 3: static text \"Not Connected\"",
                          // FX goes with the mixer
                          "statechange #32770 client 11: static text \"USB11/12 :\" = \"FX SEND\" [unavailable]"}));
        d.RedrawAll();
        EXPECT_EQ(Joined(events.Take()), "") << "nothing changed, nothing told";

        // The warning box over the "Not Connected" caption: a point on both lands on the box.
        testsupport::OutputState(d).warningRow = 2;
        d.RedrawAll();
        events.Take();
        POINT p{300, 180};
        ::ClientToScreen(d.GetSafeHwnd(), &p);
        VARIANT hit;
        ::VariantInit(&hit);
        ASSERT_EQ(client->accHitTest(p.x, p.y, &hit), S_OK);
        ASSERT_EQ(hit.vt, VT_I4);
        EXPECT_EQ(DescribeElement(client, hit).rfind("alert \"", 0), 0u) << DescribeElement(client, hit);
        client->Release();
    })});
}

// The client object's tab list (child 1, an object of its own), or null.
IAccessible* TabListOf(IAccessible* client) {
    VARIANT list;
    ::VariantInit(&list);
    list.vt = VT_I4;
    list.lVal = FrameAccessibility::kTabListChild;
    IDispatch* dispatch = nullptr;
    if (client->get_accChild(list, &dispatch) != S_OK || !dispatch) return nullptr;
    IAccessible* tabs = nullptr;
    dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&tabs));
    dispatch->Release();
    return tabs;
}

// Every default action a screen reader finds on MIXER OUTPUT, run through MSAA, does what its
// element's press does: each box opens its own list, each other tab shows its page.
TEST_F(KeyboardTest, EachDefaultActionThroughMsaaActsOnItsOwnElement) {
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        auto clientObject = [&d] {
            IAccessible* client = nullptr;
            ::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&client));
            return client;
        };
        IAccessible* client = clientObject();
        ASSERT_NE(client, nullptr);
        long count = 0;
        client->get_accChildCount(&count);
        int boxes = 0;
        for (long id = FrameAccessibility::kFirstElementChild; id <= count; ++id) {
            VARIANT child;
            ::VariantInit(&child);
            child.vt = VT_I4;
            child.lVal = id;
            BSTR action = nullptr, name = nullptr;
            const bool has = client->get_accDefaultAction(child, &action) == S_OK;
            ::SysFreeString(action);
            if (!has) continue;
            client->get_accName(child, &name);
            const std::wstring boxName = name ? name : L"";
            ::SysFreeString(name);
            EXPECT_EQ(client->accDoDefaultAction(child), S_OK);
            PumpMessages();
            ASSERT_NE(List(d), nullptr) << Utf8(boxName);
            const int kind = testsupport::OutputState(d).openList;
            // The list that opened is named as the box whose action ran.
            IAccessible* list = nullptr;
            ASSERT_EQ(::AccessibleObjectFromWindow(List(d), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&list)), S_OK);
            VARIANT self;
            ::VariantInit(&self);
            self.vt = VT_I4;
            BSTR listName = nullptr;
            list->get_accName(self, &listName);
            EXPECT_EQ(std::wstring(listName ? listName : L""), boxName) << "list kind " << kind;
            ::SysFreeString(listName);
            list->Release();
            testsupport::OutputPage(d).CloseList();
            ++boxes;
        }
        EXPECT_EQ(boxes, 6);
        // The tabs: each one's action shows its page.
        for (long tab = 1; tab <= 4; ++tab) {
            IAccessible* current = clientObject();
            IAccessible* tabs = TabListOf(current);
            ASSERT_NE(tabs, nullptr);
            VARIANT child;
            ::VariantInit(&child);
            child.vt = VT_I4;
            child.lVal = tab;
            const HRESULT hr = tabs->accDoDefaultAction(child);
            PumpMessages();
            if (tab - 1 == 1) EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND) << "the shown tab has none";
            else EXPECT_EQ(FrameAccess::CurrentSlot(d), tab - 1) << "tab " << tab;
            tabs->Release();
            current->Release();
            while (FrameAccess::CurrentSlot(d) != 1) Key(d, VK_TAB, kCtrl);  // back to MIXER OUTPUT for the next one
        }
        client->Release();
        // Without the library no tab switches the page: the others are unavailable, the shown one
        // is not, and no action is offered.
        FrameAccess::LibraryMissing(d) = true;
        IAccessible* current = clientObject();
        IAccessible* tabs = TabListOf(current);
        ASSERT_NE(tabs, nullptr);
        for (long tab = 1; tab <= 4; ++tab) {
            VARIANT child;
            ::VariantInit(&child);
            child.vt = VT_I4;
            child.lVal = tab;
            const bool shown = tab - 1 == FrameAccess::CurrentSlot(d);
            EXPECT_EQ(DescribeElement(tabs, child).find("unavailable") != std::string::npos, !shown) << "tab " << tab;
            EXPECT_EQ(tabs->accDoDefaultAction(child), DISP_E_MEMBERNOTFOUND) << "tab " << tab;
        }
        PumpMessages();
        EXPECT_EQ(FrameAccess::CurrentSlot(d), 1);
        tabs->Release();
        current->Release();
        FrameAccess::LibraryMissing(d) = false;
    })});
}

// With the mark shown, each focus move repaints the window (the mark moves on the screen too).

TEST_F(KeyboardTest, AFocusMoveRepaintsAndTheMarkKeepsClearOfTheCaptionAndUnderTheVeil) {
    StartOn(1);
    CountingDlg<WM_PAINT> dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([&dialog](CMixerConfigDlg& d) {
        const testsupport::Picture hidden = PaintDialog(d);
        Key(d, VK_TAB);
        Key(d, VK_TAB, kShift);  // the mark on the tab strip
        for (int i = 0; i < 3; ++i) {
            const int before = dialog.count;
            Key(d, VK_TAB);
            EXPECT_GT(dialog.count, before) << "the focus moved to box " << i + 1 << " without a repaint";
        }
        Key(d, VK_TAB, kShift);
        Key(d, VK_TAB, kShift);
        Key(d, VK_TAB, kShift);
        ASSERT_EQ(d.FocusIndex(), 0);
        // Clear of the caption's ink: no dot of the mark touches a dark pixel of the caption.
        const testsupport::Picture marked = PaintDialog(d);
        const int x0 = layout::TabBodyX(1) - 10, x1 = layout::TabBodyX(1) + layout::kTabBodyWidth + 10;
        int dots = 0;
        for (int y = layout::kStripTop; y <= layout::kStripBottom; ++y)
            for (int x = x0; x < x1; ++x) {
                if (marked.At(x, y) == hidden.At(x, y)) continue;
                ++dots;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const COLORREF ink = hidden.At(x + dx, y + dy);
                        EXPECT_FALSE(GetRValue(ink) < 96 && GetGValue(ink) < 96 && GetBValue(ink) < 96 && y + dy > layout::kStripTop + 2)
                            << "the mark's dot at " << x << "," << y << " touches the caption";
                    }
            }
        EXPECT_GT(dots, 100) << "the mark is drawn";
        // Under the veil: with the warning box up, the box's mark is veiled (light) like the page.
        Key(d, VK_TAB);
        Key(d, VK_TAB);  // USB3/4
        testsupport::OutputState(d).warningRow = 2;
        const testsupport::Picture veiled = PaintDialog(d);
        const RECT mark = testsupport::OutputPage(d).FocusRect(2);
        for (int y = mark.top; y < mark.bottom; ++y)
            for (int x = mark.left; x < mark.right; ++x) {
                const COLORREF c = veiled.At(x, y);
                ASSERT_GE(GetRValue(c), 180) << "a dark dot over the veil at " << x << "," << y;
            }
        testsupport::OutputState(d).warningRow = 0;
    })});
}

// An outside client keeps its references while the page switches: the owner cuts the stubs off
// (nothing of it lives on for that client), and the client's later calls answer disconnected.
TEST_F(KeyboardTest, AnOutsideClientsReferencesAreCutOffWhenTheOwnerGoes) {
    StartOn(1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        const std::wstring folder = testsupport::CurrentFolder();
        const std::wstring ready = folder + L"\\hold-ready.txt", stop = folder + L"\\hold-stop.txt";
        const std::wstring out = folder + L"\\hold-out.txt";
        ::DeleteFileW(ready.c_str());
        ::DeleteFileW(stop.c_str());
        {
            const ProbeProcess holder(L"hold \"QX-7000 *\" --ready \"" + ready + L"\" --stop \"" + stop + L"\"", out);
            ASSERT_TRUE(holder.Started());
            while (::GetFileAttributesW(ready.c_str()) == INVALID_FILE_ATTRIBUTES) {  // its calls are messages here
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
                PumpMessages();
            }
            EXPECT_EQ(win32::AccessibleObject::LiveCount(), 2) << "the client object and the tab list, held from outside";
            Key(d, VK_TAB, kCtrl);  // the page switch disconnects them
            EXPECT_EQ(win32::AccessibleObject::LiveCount(), 0) << "the owner is gone: the outside references keep nothing alive";
            std::ofstream(std::string(stop.begin(), stop.end())) << "stop\n";
            EXPECT_EQ(holder.Finish(), 0u);
        }
        const std::vector<std::string> lines = Lines(out);
        ASSERT_EQ(lines.size(), 2u);
        for (const std::string& line : lines)
            // CO_E_OBJNOTCONNECTED or RPC_E_DISCONNECTED on Windows; Wine 8's proxy answers
            // RPC_S_UNKNOWN_IF for a stub cut off.
            EXPECT_TRUE(line.find("800401FD") != std::string::npos || line.find("80010108") != std::string::npos ||
                        line.find("800706B5") != std::string::npos)
                << "a call after the owner went answers disconnected: " << line;
        EXPECT_EQ(win32::AccessibleObject::LiveCount(), 0);
        for (const std::wstring* f : {&ready, &stop, &out}) ::DeleteFileW(f->c_str());
    })});
}

// The screen reader's texts are in every table, each in its own words, with the same places.
TEST(ScreenReaderStrings, EveryTableHoldsTheScreenReadersTexts) {
    static_assert(IDS_A11Y_FIRST % 16 == 0, "a block of their own");
    const std::vector<LANGID> languages = testsupport::TableLanguages(IDS_A11Y_FIRST);
    EXPECT_EQ(languages.size(), 12u);
    for (LANGID language : languages)
        for (int id = IDS_A11Y_FIRST; id <= IDS_A11Y_LAST; ++id) {
            const std::wstring text = testsupport::TableString(language, static_cast<unsigned>(id));
            EXPECT_FALSE(text.empty()) << "language " << language << " id " << id;
            const bool format = id == IDS_A11Y_BOX_DECK_FORMAT;
            EXPECT_EQ(text.find(L"%s") != std::wstring::npos, format) << "language " << language << " id " << id;
            EXPECT_EQ(text.find_first_of(L"\n&\\"), std::wstring::npos) << "language " << language << " id " << id;
        }
    EXPECT_EQ(testsupport::TableString(0x0411, IDS_A11Y_TAB_LIST), L"\u30DA\u30FC\u30B8");  // "ページ"
}
