// The frame at a DPI of its own, passed in (the system's stays as it is): the client area, a
// press at a tab's scaled place, the screen reader's locations, and a change of DPI that paints
// what a start at that DPI paints.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/services/registry.hpp"

#include "tests/support/frame_access.hpp"
#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/reference_image.hpp"
#include "tests/support/scripted_modal.hpp"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::Once;

SIZE ClientSize(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return {client.right, client.bottom};
}

void Press(HWND window, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(window, WM_LBUTTONUP, 0, at);
}

// The selector positions as the driver would report them, whatever it has reported so far (they
// come in one per tick): the pages show and name them.
void SettleSelectors(CMixerConfigDlg& d) {
    FrameAccess::Device(d).selectorState = {6, 7, 4, 8};
    FrameAccess::Broadcast(d, pages::DeviceEvent::Selectors);
}

int OpenLists() {
    int count = 0;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"MixerPopMenu", nullptr); w;
         w = ::FindWindowExW(nullptr, w, L"MixerPopMenu", nullptr))
        ++count;
    return count;
}

// The open list's first item, where the screen reader is told it is inside the list's window.
RECT FirstListItemPlace() {
    RECT place{-1, -1, -1, -1};
    HWND list = ::FindWindowExW(nullptr, nullptr, L"MixerPopMenu", nullptr);
    IAccessible* object = nullptr;
    if (!list || FAILED(::AccessibleObjectFromWindow(list, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                     reinterpret_cast<void**>(&object))) ||
        !object)
        return place;
    POINT origin{0, 0};
    ::ClientToScreen(list, &origin);
    VARIANT first;
    ::VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 1;
    long x = 0, y = 0, w = 0, h = 0;
    if (SUCCEEDED(object->accLocation(&x, &y, &w, &h, first)))
        place = {x - origin.x, y - origin.y, x - origin.x + w, y - origin.y + h};
    object->Release();
    return place;
}

// Every slot painted, as the window would show it.
std::array<testsupport::Picture, layout::kSlotCount> PaintEverySlot(CMixerConfigDlg& d) {
    std::array<testsupport::Picture, layout::kSlotCount> pictures;
    const int shown = FrameAccess::CurrentSlot(d);
    const SIZE size = ClientSize(d.GetSafeHwnd());
    SettleSelectors(d);
    FrameAccess::CautionOn(d) = true;
    FrameAccess::Pulse(d) = {};
    for (int slot = 0; slot < layout::kSlotCount; ++slot) {
        FrameAccess::CurrentSlot(d) = slot;
        pictures[static_cast<std::size_t>(slot)] =
            testsupport::PaintPicture(size.cx, size.cy, [&](HDC dc) { d.PaintFrame(dc); });
    }
    FrameAccess::CurrentSlot(d) = shown;
    return pictures;
}

// Where two pictures differ: their count and the first, or empty.
std::string Differences(const testsupport::Picture& a, const testsupport::Picture& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    int count = 0, first = -1;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if ((a.pixels[i] & 0xFFFFFF) == (b.pixels[i] & 0xFFFFFF)) continue;
        if (count++ == 0) first = static_cast<int>(i);
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels, first at (" + std::to_string(first % a.width) + ", " +
           std::to_string(first / a.width) + ")";
}

// The client object's children: their places relative to the client's corner.
std::vector<RECT> ScreenReaderPlaces(HWND window) {
    std::vector<RECT> places;
    IAccessible* client = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                            reinterpret_cast<void**>(&client))) ||
        !client)
        return places;
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    long count = 0;
    client->get_accChildCount(&count);
    for (long child = 0; child <= count; ++child) {
        VARIANT id;
        ::VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        long x = 0, y = 0, w = 0, h = 0;
        if (SUCCEEDED(client->accLocation(&x, &y, &w, &h, id)))
            places.push_back({x - origin.x, y - origin.y, x - origin.x + w, y - origin.y + h});
        else
            places.push_back({-1, -1, -1, -1});  // no place: the same at every scale
    }
    client->Release();
    return places;
}

class FrameDpiTest : public testsupport::GdiplusSuite {
protected:
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath); }
};

TEST_F(FrameDpiTest, ClientPressesAndScreenReaderFollowTheWindowsScale) {
    std::vector<RECT> placesAt96;
    for (int dpiValue : {96, 120, 144, 192}) {
        SCOPED_TRACE(testing::Message() << dpiValue << " DPI");
        const dpi::Scale scale(dpiValue);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);  // each start on MIXER INPUT
        CMixerConfigDlg dialog;
        FrameAccess::StartDpi(dialog) = dpiValue;
        SIZE client{};
        std::vector<int> reached, lists;
        RECT itemPlace{};
        std::vector<RECT> places;
        testsupport::RunModalScript(dialog, {{[](CMixerConfigDlg& d) { return d.PreparedAhead(); }, 600},
                                             Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
            client = ClientSize(d.GetSafeHwnd());
            SettleSelectors(d);
            places = ScreenReaderPlaces(d.GetSafeHwnd());
            // The middle of each tab's caption, and its last pixel row and column.
            for (int slot : {3, 1, 2, 0}) {
                Press(d.GetSafeHwnd(), scale.Edge(layout::TabBodyX(slot) + 45), scale.Edge(72));
                reached.push_back(FrameAccess::CurrentSlot(d));
            }
            Press(d.GetSafeHwnd(), scale.Edge(layout::TabBodyX(2) + layout::kTabBodyWidth) - 1,
                  scale.Edge(layout::kStripBottom + 1) - 1);
            reached.push_back(FrameAccess::CurrentSlot(d));
            // MIXER OUTPUT: row 2's box (402..568 x 314..333) opens a list at its first and last scaled pixel.
            Press(d.GetSafeHwnd(), scale.Edge(74 + 112), scale.Edge(72));
            const POINT corners[] = {{scale.Edge(402), scale.Edge(314)}, {scale.Edge(569) - 1, scale.Edge(334) - 1}};
            for (const POINT at : corners) {
                Press(d.GetSafeHwnd(), at.x, at.y);
                lists.push_back(OpenLists());
                itemPlace = FirstListItemPlace();
                ::SendMessageW(d.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
            }
        })});
        EXPECT_EQ(client.cx, scale.Size(layout::kClientWidth));
        EXPECT_EQ(client.cy, scale.Size(layout::kClientHeight));
        EXPECT_EQ(reached, (std::vector<int>{3, 1, 2, 0, 2}));
        EXPECT_EQ(lists, (std::vector<int>{1, 1})) << "row 2's box, pressed at its scaled corners";
        // The list's first item (14..201 x 6..24 at 96 DPI), scaled.
        const RECT item{scale.Edge(14), scale.Edge(6), scale.Edge(201), scale.Edge(24)};
        EXPECT_TRUE(::EqualRect(&itemPlace, &item)) << "the list's first item at (" << itemPlace.left << ", "
                                                     << itemPlace.top << ", " << itemPlace.right << ", "
                                                     << itemPlace.bottom << ")";
        ASSERT_GT(places.size(), 2u) << "the screen reader sees the client, the tabs and the page";
        if (dpiValue == 96) {
            placesAt96 = places;
            continue;
        }
        ASSERT_EQ(places.size(), placesAt96.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            const RECT& u = placesAt96[i];
            const RECT expected{scale.Edge(u.left), scale.Edge(u.top), scale.Edge(u.right), scale.Edge(u.bottom)};
            EXPECT_TRUE(::EqualRect(&places[i], &expected))
                << "child " << i << ": (" << places[i].left << ", " << places[i].top << ", " << places[i].right << ", "
                << places[i].bottom << ")";
        }
    }
}

// MIXER OUTPUT with row 2's list opened by a press (the focus on its box), then closed as a
// deactivation closes it: what both runs below go through before they paint.
void OpenAndCloseRow2List(CMixerConfigDlg& d) {
    const dpi::Scale scale = dpi::WindowScale(d.GetSafeHwnd());
    Press(d.GetSafeHwnd(), scale.Edge(74 + 112), scale.Edge(72));
    Press(d.GetSafeHwnd(), scale.Edge(450), scale.Edge(322));
    ::SendMessageW(d.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
}

void ChangeDpi(CMixerConfigDlg& d, int dpiValue) {
    RECT window{};
    ::GetWindowRect(d.GetSafeHwnd(), &window);
    const dpi::Scale scale(dpiValue);
    const SIZE size = dpi::WindowSizeFor(d.GetSafeHwnd(), scale.Size(layout::kClientWidth),
                                         scale.Size(layout::kClientHeight), dpiValue);
    RECT suggested{window.left, window.top, window.left + size.cx, window.top + size.cy};
    ::SendMessageW(d.GetSafeHwnd(), WM_DPICHANGED, MAKEWPARAM(dpiValue, dpiValue),
                   reinterpret_cast<LPARAM>(&suggested));
}

// Everything prepared: the pictures below do not depend on how far the idle time got.
testsupport::ModalStep<CMixerConfigDlg> AllPrepared() {
    return {[](CMixerConfigDlg& d) { return d.PreparedAhead(); }, 600};
}

TEST_F(FrameDpiTest, AChangeOfDpiPaintsWhatAStartAtThatDpiPaints) {
    std::array<testsupport::Picture, layout::kSlotCount> startedAt144, startedAt96, changedTo144, changedBack;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    {
        CMixerConfigDlg dialog;
        FrameAccess::StartDpi(dialog) = 144;
        const auto failed = testsupport::RunModalScript(
            dialog, {AllPrepared(), Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                         OpenAndCloseRow2List(d);
                         startedAt144 = PaintEverySlot(d);
                     })});
        EXPECT_TRUE(failed.empty());
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    CMixerConfigDlg dialog;
    FrameAccess::StartDpi(dialog) = 96;
    int slotAfter = -1, listsBefore = -1, listsAfter = -1, focusBefore = -1, focusAfter = -1;
    HRESULT heldAnswers = E_FAIL;
    long heldWidth = 0;
    const auto failed = testsupport::RunModalScript(
        dialog, {AllPrepared(), Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                     OpenAndCloseRow2List(d);
                     startedAt96 = PaintEverySlot(d);
                     // The list open again when the scale changes.
                     Press(d.GetSafeHwnd(), 450, 322);
                     listsBefore = OpenLists();
                     focusBefore = d.FocusIndex();
                     // What a screen reader holds from before the change.
                     IAccessible* held = nullptr;
                     ::AccessibleObjectFromWindow(d.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                  reinterpret_cast<void**>(&held));
                     ChangeDpi(d, 144);
                     slotAfter = FrameAccess::CurrentSlot(d);
                     listsAfter = OpenLists();
                     focusAfter = d.FocusIndex();
                     if (held) {
                         VARIANT self;
                         ::VariantInit(&self);
                         self.vt = VT_I4;
                         self.lVal = CHILDID_SELF;
                         long x = 0, y = 0, h = 0;
                         heldAnswers = held->accLocation(&x, &y, &heldWidth, &h, self);
                         held->Release();
                     }
                 }),
                 AllPrepared(), Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                     changedTo144 = PaintEverySlot(d);
                     ChangeDpi(d, 96);
                 }),
                 AllPrepared(), Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { changedBack = PaintEverySlot(d); })});
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(slotAfter, 1) << "the page stays";
    EXPECT_EQ(listsBefore, 1) << "row 2's list was open";
    EXPECT_EQ(listsAfter, 0) << "the open list closed";
    EXPECT_EQ(focusAfter, focusBefore) << "the keyboard focus stays on row 2's box";
    EXPECT_EQ(heldAnswers, S_OK) << "the screen reader's object stays connected";
    EXPECT_EQ(heldWidth, dpi::Scale(144).Size(layout::kClientWidth)) << "and tells the new place";
    for (int slot = 0; slot < layout::kSlotCount; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        const std::size_t s = static_cast<std::size_t>(slot);
        EXPECT_EQ(Differences(changedTo144[s], startedAt144[s]), "") << "96 -> 144 paints as a start at 144";
        EXPECT_EQ(Differences(changedBack[s], startedAt96[s]), "") << "144 -> 96 paints as a start at 96";
    }
}

// MIXER OUTPUT, when it is not the start page, is initialised after the first paint: a change of
// scale before that (and before any preparation) leaves it to initialise at the new scale, and
// the pages initialised at the start prepare again.
TEST_F(FrameDpiTest, AChangeOfDpiBeforeTheRestOfTheStartPaintsWhatAStartAtThatDpiPaints) {
    std::array<testsupport::Picture, layout::kSlotCount> startedAt144, changedTo144;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    {
        CMixerConfigDlg dialog;
        FrameAccess::StartDpi(dialog) = 144;
        const auto failed = testsupport::RunModalScript(
            dialog, {AllPrepared(), Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { startedAt144 = PaintEverySlot(d); })});
        EXPECT_TRUE(failed.empty());
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    CMixerConfigDlg dialog;
    FrameAccess::StartDpi(dialog) = 96;
    FrameAccess::IdleStepsAllowed(dialog) = 0;  // the idle time does nothing until the change
    bool pendingAtChange = false;
    const auto failed = testsupport::RunModalScript(
        dialog, {{[](CMixerConfigDlg& d) { return FrameAccess::FirstPaintDone(d); }, 300},
                 Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                     pendingAtChange = FrameAccess::StartPending(d);
                     FrameAccess::IdleStepsAllowed(d) = -1;
                     ChangeDpi(d, 144);
                 }),
                 AllPrepared(), Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) { changedTo144 = PaintEverySlot(d); })});
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(pendingAtChange) << "the change came before the rest of the start";
    for (int slot = 0; slot < layout::kSlotCount; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        const std::size_t s = static_cast<std::size_t>(slot);
        EXPECT_EQ(Differences(changedTo144[s], startedAt144[s]), "") << "96 -> 144 paints as a start at 144";
    }
}

}  // namespace
