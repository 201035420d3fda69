// The keyboard and the screen reader in the real dialog under wine, against the simulated mixer:
// page keys and the focus, the boxes' keys open and closed through the click's path, the focus
// mark only after a key, objects disconnected on a page switch, and the process's objects over a
// thousand tree walks and focus moves with the probe attached.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/app/registry.hpp"
#include "mixer_config/drawing/tests/canvas.hpp"

#include "tests/support/dialog_pages.hpp"
#include "tests/support/object_counts.hpp"
#include "tests/support/reference_image.hpp"
#include "tests/support/scripted_modal.hpp"
#include "win32/com.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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
            EXPECT_EQ(d.currentSlot, c.slot) << c.vk << " " << c.mods;
            EXPECT_EQ(d.FocusIndex(), c.focus) << c.vk << " " << c.mods;
        }
        // A page switch by key closes the open list, as a press on the tab does.
        Key(d, VK_RIGHT);
        Key(d, VK_TAB);
        Key(d, VK_DOWN, kAlt);
        ASSERT_NE(List(d), nullptr);
        Key(d, VK_TAB, kCtrl);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(d.currentSlot, 2);
    })});
}

// Counts the close requests the window gets.
class ClosingDlg : public CMixerConfigDlg {
public:
    int closes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) ++closes;
        return CMixerConfigDlg::WindowProc(message, wParam, lParam);
    }
};

TEST_F(KeyboardTest, AltF4OnABoxStillClosesTheWindow) {
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", 1);
    ClosingDlg dialog;
    int closes = -1;
    RunModalScript(static_cast<CMixerConfigDlg&>(dialog), {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
        Key(d, VK_TAB);
        Key(d, VK_F4, kAlt);  // F4 opens a box's list; with Alt it is the system's
        closes = dialog.closes;
        EXPECT_EQ(List(d), nullptr);
    })});
    EXPECT_EQ(closes, 1) << "Alt+F4 asked the window to close";
}

TEST_F(KeyboardTest, BoxKeysChooseThroughTheClicksPathOpenOrClosed) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", 1);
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
        // Tab closes without a choice, then moves the focus.
        Key(d, VK_DOWN, kAlt);
        Key(d, VK_DOWN);
        Key(d, VK_TAB);
        EXPECT_EQ(List(d), nullptr);
        EXPECT_EQ(d.FocusIndex(), 4);
        EXPECT_EQ(StateValue("send3"), "5");
    })});
}

TEST_F(KeyboardTest, WarningKeysDismissItAndWithoutTheLibraryNoKeySwitchesThePage) {
    WriteState("connected=1\ncertify=1\nsend2=3\nselector2=0\n");
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", 1);
    CMixerConfigDlg dialog;
    RunDialog(dialog, {Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
        // Connected, certified, on USB-A, channel 2's selector elsewhere: item 0 raises the box.
        // The tick would read the stand-in driver's positions instead: stopped.
        ::KillTimer(d.GetSafeHwnd(), CMixerConfigDlg::TIMER_TICK);
        d.device.connected = true;
        d.device.certifyLevel = 1;
        d.device.portInfo = 0;
        d.device.selectorState[1] = 0;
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
        d.libraryMissing = true;
        Key(d, VK_TAB, kCtrl);
        Key(d, VK_TAB, kCtrl | kShift);
        Key(d, VK_NEXT, kCtrl);
        Key(d, VK_TAB, kShift);
        Key(d, VK_TAB, kShift);
        Key(d, VK_RIGHT);
        EXPECT_EQ(d.currentSlot, 1) << "no key switches the page while the library is missing";
        d.libraryMissing = false;
    })});
}

TEST_F(KeyboardTest, TheFocusMarkComesOnlyWithAKeyAndPressesMoveTheFocus) {
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", 1);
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
        EXPECT_EQ(count, 1 + 8) << "the tab list and MIXER INPUT's eight texts";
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
    const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
    RegistryWriteDword(key.get(), L"Tab", 1);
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
                    // The tab list and its four tabs, six boxes and three texts.
                    if (WalkTree(client) == 1 + 5 + 9) ++walks;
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
