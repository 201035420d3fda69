// The frame's device state against the simulated mixer and the stand-in audio driver, through
// the real library binding, WM_DEVICECHANGE, SetupAPI and device I/O control.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "tests/support/dialog_pages.hpp"
#include "mixer_config/services/registry.hpp"

#include "tests/support/run_program.hpp"
#include "tests/support/audio_driver_mode.hpp"
#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

DWORD Run(const wchar_t* program, const std::wstring& arguments) { return testsupport::RunProgram(program, arguments); }
// The simulator's exit code comes back, and the tests take 0 as success. One call can carry
// several commands, as the one in SetUp does.
DWORD Mixer(const std::wstring& arguments) { return Run(QX_SIM_TOOL, arguments); }
DWORD AudioDriver(const std::wstring& arguments) { return Run(QX_AUDIO_TOOL, arguments); }

using Step = testsupport::ModalStep<CMixerConfigDlg>;
using testsupport::Once;
// Runs the dialog through the steps in order. A step is a condition with a limit on the wait for
// it; the result holds the indices of the steps that never came true, so an empty one means the
// whole script passed.
std::vector<std::size_t> RunScript(CMixerConfigDlg& dialog, std::vector<Step> steps) {
    return testsupport::RunModalScript(dialog, std::move(steps));
}

class DeviceIntegrationTest : public testsupport::GdiplusSuite {
protected:
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);  // start on MIXER INPUT
        // Gives the starting positions 6, 1, 2, 7 on port A, which the tests wait for with
        // StateIs(d, 6, 1, 2, 7). A change here has to be made there too.
        ASSERT_EQ(Mixer(L"reset plug port A selector 1 6 selector 2 1 selector 3 2 selector 4 7"), 0u);
        ASSERT_EQ(AudioDriver(L"plug"), 0u) << "the stand-in audio driver is not installed";
    }
    // GoogleTest runs this even when an ASSERT in SetUp or in the test has failed, so a test that
    // stops with the mixer unplugged does not spoil the next one.
    void TearDown() override {
        // Undoes the mode set by the test of the driver that never answers.
        testsupport::SetAudioDriverAnswerMode(0);
        AudioDriver(L"plug");
        Mixer(L"reset");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
    }
};

// The arguments are the positions of selectors 1 to 4, held at indices 0 to 3: after "selector 2
// 6" it is s[1] that becomes 6.
bool StateIs(const CMixerConfigDlg& d, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t e) {
    const auto& s = FrameAccess::Device(d).selectorState;
    return s[0] == a && s[1] == b && s[2] == c && s[3] == e;
}

}  // namespace

// First the positions set before the start must arrive, then a change made while the dialog runs:
// selector 2 goes from 1 to 6 and the other three must keep their values.
TEST_F(DeviceIntegrationTest, SelectorPositionsOfTheMixerReachTheFrame) {
    CMixerConfigDlg dialog;
    std::size_t paths = 0;
    std::uint32_t port = 0;
    const auto timedOut = RunScript(
        dialog, {
                    {[&](CMixerConfigDlg& d) {
                         // Stored at each evaluation, so what remains is the reading from the
                         // moment the four positions matched.
                         paths = FrameAccess::Device(d).devicePaths.size();
                         port = FrameAccess::Device(d).portInfo;
                         return StateIs(d, 6, 1, 2, 7);
                     },
                     30},
                    {[](CMixerConfigDlg&) { return Mixer(L"selector 2 6") == 0; }, 1},
                    {[](CMixerConfigDlg& d) { return StateIs(d, 6, 6, 2, 7); }, 30},
                });
    EXPECT_TRUE(timedOut.empty()) << "step " << (timedOut.empty() ? 0 : timedOut.front()) << " never came true";
    EXPECT_FALSE(FrameAccess::LibraryMissing(dialog));
    EXPECT_TRUE(FrameAccess::Device(dialog).connected);
    EXPECT_EQ(paths, 1u) << "exactly the mixer's render filter";
    EXPECT_EQ(port, 0u) << "USB-A";
    EXPECT_TRUE(StateIs(dialog, 6, 6, 2, 7));
}

TEST_F(DeviceIntegrationTest, UnplugAndReplugAreSeenThroughDeviceChange) {
    CMixerConfigDlg dialog;
    // Noted while the mixer is away, because the paths are back by the time the script ends and
    // the final checks run.
    bool pathsGone = false;
    // The connection and the paths are awaited in separate steps, as they need not change on the
    // same tick. The last step asks for exactly one path, so a rebuild that added to the old list
    // would fail.
    const auto timedOut = RunScript(
        dialog,
        {
            {[](CMixerConfigDlg& d) { return FrameAccess::Device(d).connected && !FrameAccess::Device(d).devicePaths.empty(); }, 30},
            // The mixer goes away: the library says so, the driver's interfaces vanish, and the
            // system's broadcast tells the window.
            {[](CMixerConfigDlg&) { return AudioDriver(L"unplug") == 0 && Mixer(L"unplug") == 0; }, 1},
            {[](CMixerConfigDlg& d) { return !FrameAccess::Device(d).connected; }, 30},
            {[&](CMixerConfigDlg& d) { return pathsGone = FrameAccess::Device(d).devicePaths.empty(); }, 30},
            {[](CMixerConfigDlg& d) { return FrameAccess::Device(d).portInfo == 255 && FrameAccess::Device(d).certifyLevel == -2; }, 10},
            {[](CMixerConfigDlg&) { return AudioDriver(L"plug") == 0 && Mixer(L"plug") == 0; }, 1},
            {[](CMixerConfigDlg& d) { return FrameAccess::Device(d).connected && FrameAccess::Device(d).devicePaths.size() == 1; }, 30},
        });
    EXPECT_TRUE(timedOut.empty()) << "step " << (timedOut.empty() ? 0 : timedOut.front()) << " never came true";
    EXPECT_TRUE(pathsGone) << "a mixer page's tick rebuilds the paths after the change";
    EXPECT_TRUE(FrameAccess::Device(dialog).connected);
}

namespace {
// Sends WM_NULL to the window from another thread every 37 ms (out of step with the 100 ms tick)
// and keeps the longest and the total round trip.
struct RoundTrips {
    // The window and the number of samples must be set before the thread starts, since Run reads
    // them without a lock.
    HWND window = nullptr;
    int samples = 0;
    DWORD total = 0, longest = 0;
    static DWORD WINAPI Run(void* self) {
        auto& r = *static_cast<RoundTrips*>(self);
        for (int i = 0; i < r.samples; ++i) {
            // Unsigned subtraction keeps the difference right even when the tick count wraps
            // between the two readings.
            const DWORD start = ::GetTickCount();
            DWORD_PTR result = 0;
            ::SendMessageTimeoutW(r.window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            // A message that runs into the 5000 ms limit counts with its full wait. Over 40
            // samples a single one adds 125 ms to the average, well past the 20 ms the test
            // allows.
            const DWORD took = ::GetTickCount() - start;
            r.total += took;
            if (took > r.longest) r.longest = took;
            ::Sleep(37);
        }
        return 0;
    }
};
}  // namespace

// A driver that never answers: the window still answers at once, and the positions stay unknown.
TEST_F(DeviceIntegrationTest, DriverThatNeverAnswersKeepsTheWindowResponsive) {
    // Set before the dialog exists, so that its very first queries already meet the silent driver.
    ASSERT_TRUE(testsupport::SetAudioDriverAnswerMode(1));
    CMixerConfigDlg dialog;
    RoundTrips trips;
    trips.samples = 40;
    HANDLE thread = nullptr;
    std::size_t paths = 0;
    // Starting the thread is wrapped in Once because a plain condition may be evaluated again and
    // would start another. The second step only polls with a zero wait: blocking here would hold
    // up the very window being measured.
    const auto timedOut = RunScript(
        dialog, {
                    Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
                        paths = FrameAccess::Device(d).devicePaths.size();
                        trips.window = d.GetSafeHwnd();
                        thread = ::CreateThread(nullptr, 0, &RoundTrips::Run, &trips, 0, nullptr);
                    }),
                    {[&](CMixerConfigDlg&) { return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 100},
                });
    if (thread) ::CloseHandle(thread);
    EXPECT_TRUE(timedOut.empty()) << "the measuring thread did not end";
    // The mixer's path is still found, so the positions are unknown for want of an answer and not
    // for want of a device.
    EXPECT_EQ(paths, 1u);
    ASSERT_EQ(trips.samples, 40);
    std::printf("round trips with a driver that never answers: average %lu ms, longest %lu ms\n",
                static_cast<unsigned long>(trips.total / static_cast<DWORD>(trips.samples)),
                static_cast<unsigned long>(trips.longest));
    // A user notices a window that takes 20 ms or more to answer.
    EXPECT_LT(trips.total / static_cast<DWORD>(trips.samples), 20u)
        << "average round trip " << trips.total / static_cast<DWORD>(trips.samples) << " ms, longest " << trips.longest;
    EXPECT_EQ(FrameAccess::Device(dialog).selectorState, device::kUnknownRow) << "no answer: the positions stay unknown";
}

// On the MIXER OUTPUT page a warning closes by itself once its channel's selector reaches this
// computer's USB position (USB-A on port A); another position keeps it.
TEST_F(DeviceIntegrationTest, WarningClosesWhenTheSelectorReachesThisComputer) {
    {
        // Makes the dialog start on slot 1, MIXER OUTPUT. It has to be written here, after SetUp
        // has deleted the key and before the dialog is created.
        const SettingsKey key = OpenOrCreateSettingsKey(HKEY_CURRENT_USER);
        RegistryWriteDword(key.get(), L"Tab", 1);
    }
    CMixerConfigDlg dialog;
    // Starts at -1, which is neither a row nor the 0 of a closed warning, so a step that never ran
    // shows up in the check.
    int warningAtUsbB = -1;
    const auto timedOut = RunScript(
        dialog, {
                    {[](CMixerConfigDlg& d) { return FrameAccess::CurrentSlot(d) == 1 && StateIs(d, 6, 1, 2, 7); }, 30},
                    Once<CMixerConfigDlg>([](CMixerConfigDlg& d) {
                        // The warning is put up directly, without a press on the page. Row 2
                        // belongs to selector 2, which then moves from 1 to 7, the USB-B position.
                        testsupport::OutputState(d).warningRow = 2;
                        Mixer(L"selector 2 7");
                    }),
                    {[&](CMixerConfigDlg& d) {
                         // Read before the state is compared, so the last value kept is the one
                         // seen once position 7 had reached the frame. Only after that does the
                         // script move the selector to 6 and wait for the warning to close.
                         warningAtUsbB = testsupport::OutputState(d).warningRow;
                         return StateIs(d, 6, 7, 2, 7);
                     },
                     30},
                    Once<CMixerConfigDlg>([](CMixerConfigDlg&) { Mixer(L"selector 2 6"); }),
                    {[](CMixerConfigDlg& d) { return testsupport::OutputState(d).warningRow == 0; }, 30},
                });
    EXPECT_TRUE(timedOut.empty()) << "step " << (timedOut.empty() ? 0 : timedOut.front()) << " never came true";
    EXPECT_EQ(warningAtUsbB, 2) << "USB-B is the other computer's port: the warning stays";
    EXPECT_TRUE(StateIs(dialog, 6, 6, 2, 7));
}
