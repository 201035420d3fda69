// Painting the frame keeps what it prepares and nothing more: the GDI objects of the process
// stay the same over a thousand paints of every tab, and after the client size changed.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include "tests/support/object_counts.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FramePaintTest, GdiObjectsStayFlatOverAThousandPaints) {
    GdiplusRuntime gdiplus;
    gdiplus.AwaitWarmUp();  // its worker makes and frees GDI objects: counted after it ends
    ASSERT_EQ(testsupport::GdiCounterMovesBy(10), 10) << "the GDI object counter works";
    // At 96 DPI and at a scale of the window's own (its pictures from their set, its labels
    // rendered at the scaled size).
    for (int dpiValue : {96, 144}) {
        SCOPED_TRACE(testing::Message() << dpiValue << " DPI");
        CMixerConfigDlg dialog;
        FrameAccess::StartDpi(dialog) = dpiValue;
        int before = 0, after = 0, afterResize = 0;
        COLORREF band = 0, body = 0;
        testsupport::RunModalScript(dialog, {testsupport::Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
            HDC screen = ::GetDC(nullptr);
            win32::MemoryDc mem(::CreateCompatibleDC(screen));
            win32::GdiBitmap bitmap(::CreateCompatibleBitmap(screen, 1000, 1000));
            ::ReleaseDC(nullptr, screen);
            win32::SelectGuard select(mem.get(), bitmap.get());
            const int shown = FrameAccess::CurrentSlot(d);
            auto paintEveryTab = [&](int times) {
                for (int i = 0; i < times; ++i) {
                    FrameAccess::CurrentSlot(d) = i % layout::kSlotCount;
                    d.PaintFrame(mem.get());
                }
            };
            paintEveryTab(layout::kSlotCount);  // each tab's band prepared once
            before = testsupport::GdiObjectCount();
            paintEveryTab(1000);
            after = testsupport::GdiObjectCount();
            // Another client size makes another back buffer, in place of the old one.
            RECT window;
            ::GetWindowRect(d.GetSafeHwnd(), &window);
            ::SetWindowPos(d.GetSafeHwnd(), nullptr, 0, 0, window.right - window.left + 20,
                           window.bottom - window.top + 10, SWP_NOMOVE | SWP_NOZORDER);
            paintEveryTab(layout::kSlotCount);
            const dpi::Scale scale(dpiValue);
            band = ::GetPixel(mem.get(), scale.Size(layout::kClientWidth) + 5, 40);
            body = ::GetPixel(mem.get(), scale.Size(layout::kClientWidth) + 5, scale.Size(layout::kClientHeight) + 4);
            ::SetWindowPos(d.GetSafeHwnd(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                           SWP_NOMOVE | SWP_NOZORDER);
            paintEveryTab(layout::kSlotCount);
            afterResize = testsupport::GdiObjectCount();
            FrameAccess::CurrentSlot(d) = shown;
        })});
        ASSERT_GT(before, 0);
        EXPECT_EQ(after, before);
        EXPECT_EQ(afterResize, before);
        EXPECT_EQ(band, RGB(0, 0, 0)) << "the wider band was painted";
        EXPECT_EQ(body, RGB(0xE8, 0xE8, 0xE8)) << "the wider body was painted";
    }
}

}  // namespace
