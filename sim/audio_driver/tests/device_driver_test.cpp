// The utility's device monitoring against the stand-in audio driver, installed in the prefix by
// the fixture test device_audio_driver_install (sim/audio_driver/install.sh).
#include <windows.h>
#include <dbt.h>
#include <setupapi.h>

#include "tests/support/audio_driver_mode.hpp"
#include "tests/support/run_program.hpp"

#include "tests/support/device_window.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer_config/services/device/device_monitor.hpp"

namespace device {
namespace {

const GUID kAudio = {0x6994AD04, 0x93EF, 0x11D0, {0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

struct FakeQueries : DeviceQueries {
    int connectionCalls = 0;
    int IsUSBConnection(int) override {
        ++connectionCalls;
        return kStatusConnected;
    }
    int GetPortInfo(int, int& port) override {
        port = 0;
        return kStatusDone;
    }
    int GetMixerCertifyLevel(int, int& level) override {
        level = 1;
        return kStatusDone;
    }
};

// Runs the driver's tool (64-bit) with one command; its exit code.
DWORD RunTool(const wchar_t* command) { return testsupport::RunProgram(QXSIM_AUDIO_TOOL, command); }

// Every present audio interface path of the simulated mixer, whatever its filter.
std::vector<std::wstring> MixerAudioInterfaces() {
    std::vector<std::wstring> paths;
    HDEVINFO set = SetupDiGetClassDevsW(&kAudio, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kAudio, i, &data); ++i) {
        alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_W) unsigned char buf[1024];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buf);
        detail->cbSize = sizeof *detail;
        if (SetupDiGetDeviceInterfaceDetailW(set, &data, detail, sizeof buf, nullptr, nullptr) &&
            std::wstring(detail->DevicePath).find(L"vid_7a31") != std::wstring::npos)
            paths.emplace_back(detail->DevicePath);
    }
    SetupDiDestroyDeviceInfoList(set);
    return paths;
}

void SetAnswerMode(DWORD mode) { ASSERT_TRUE(testsupport::SetAudioDriverAnswerMode(mode)); }

// The simulated mixer's state file; the test's content replaces it and the old one comes back.
class device_Driver : public testing::Test {
protected:
    void SetUp() override {
        wchar_t base[MAX_PATH] = L"C:\\ProgramData";
        ::GetEnvironmentVariableW(L"ProgramData", base, MAX_PATH);
        dir_ = std::wstring(base) + L"\\Velmora";
        ::CreateDirectoryW(dir_.c_str(), nullptr);
        dir_ += L"\\QX-7000 Simulator";
        ::CreateDirectoryW(dir_.c_str(), nullptr);
        file_ = dir_ + L"\\mixer-state.txt";
        hadFile_ = Read(file_, saved_);
        SetAnswerMode(0);
        ASSERT_EQ(RunTool(L"plug"), 0u) << "the stand-in driver is not installed";
    }
    void TearDown() override {
        SetAnswerMode(0);
        RunTool(L"plug");
        if (hadFile_)
            Write(saved_);
        else
            ::DeleteFileW(file_.c_str());
    }

    void Write(const std::string& text) {
        HANDLE h = ::CreateFileW(file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n = 0;
        ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
        ::CloseHandle(h);
    }
    static bool Read(const std::wstring& path, std::string& text) {
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        char buf[4096];
        DWORD n = 0;
        while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n) text.append(buf, n);
        ::CloseHandle(h);
        return true;
    }

    FakeQueries fake_;
    DeviceMonitor monitor_{fake_};

private:
    std::wstring dir_, file_;
    std::string saved_;
    bool hadFile_ = false;
};

TEST_F(device_Driver, RefreshDevicePathsFindsOnlyTheRenderFilter) {
    // The mixer also exposes a capture filter (no render alias) and a topology filter.
    const auto all = MixerAudioInterfaces();
    ASSERT_EQ(all.size(), 3u);
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    const std::wstring& path = monitor_.devicePaths[0];
    EXPECT_EQ(path.rfind(L"\\\\?\\usb#vid_7a31&pid_0c05&mi_00#", 0), 0u) << path.c_str();
    EXPECT_EQ(path.substr(path.size() - 6), L"\\wave1") << path.c_str();
}

TEST_F(device_Driver, QuerySelectorStateReadsTheStateFile) {
    Write("# simulated mixer\nconnected=1\nselector1=6\nselector2 = 7\nselector3=1\nselector4=9  # no caption\n");
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    const SelectorRow steps[] = {
        {6, kUnknownPosition, kUnknownPosition, kUnknownPosition},
        {6, 7, kUnknownPosition, kUnknownPosition},
        {6, 7, 1, kUnknownPosition},
        {6, 7, 1, 9},
    };
    for (const auto& row : steps) {
        EXPECT_EQ(monitor_.QuerySelectorState(), 3);
        EXPECT_EQ(monitor_.selectorState, row);
    }
    EXPECT_EQ(monitor_.QuerySelectorState(), 2);

    Write("selector1=6\nselector2=7\nselector3=7\nselector4=9\n");
    EXPECT_EQ(monitor_.QuerySelectorState(), 3);
    EXPECT_EQ(monitor_.selectorState, (SelectorRow{6, 7, 7, 9}));
}

TEST_F(device_Driver, AnswerWithoutTheValidMarkerCountsAsNone) {
    Write("selector1=6\n");
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    SetAnswerMode(2);
    EXPECT_EQ(monitor_.QuerySelectorState(), 1);
    EXPECT_EQ(monitor_.selectorState, kUnknownRow);
}

TEST_F(device_Driver, UnpluggedMixerPathFailsThenDisappearsAndComesBack) {
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    const std::wstring before = monitor_.devicePaths[0];

    ASSERT_EQ(RunTool(L"unplug"), 0u);
    EXPECT_EQ(monitor_.QuerySelectorState(), 0) << "the stored path can no longer be opened";
    monitor_.RefreshDevicePaths();
    EXPECT_TRUE(monitor_.devicePaths.empty());
    EXPECT_EQ(monitor_.QuerySelectorState(), 1);

    ASSERT_EQ(RunTool(L"plug"), 0u);
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    EXPECT_NE(monitor_.devicePaths[0], before) << "a re-plugged device is a new instance";
    EXPECT_EQ(monitor_.QuerySelectorState(), 3);

    // The instances take turns between two ids, so that wine's plug-and-play code (which keeps
    // handles on the keys of every instance it has seen) does not slow down with each cycle.
    ASSERT_EQ(RunTool(L"unplug"), 0u);
    ASSERT_EQ(RunTool(L"plug"), 0u);
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    EXPECT_EQ(monitor_.devicePaths[0], before) << "the second re-plug is the first instance again";
}

// A driver that sits on the request never holds the caller: one request per path stays in
// flight and is looked at again on later calls without waiting; the positions stay unknown.
TEST_F(device_Driver, DriverThatNeverAnswersDoesNotHoldTheCaller) {
    Write("selector1=4\n");
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    SetAnswerMode(1);

    constexpr DWORD kCalls = 20;
    const DWORD start = ::GetTickCount();
    for (DWORD i = 0; i < kCalls; ++i) EXPECT_EQ(monitor_.QuerySelectorState(), 1);
    const DWORD took = ::GetTickCount() - start;
    // Each call stands for one 100 ms tick of the window; a user notices a window that takes
    // 20 ms or more to answer.
    EXPECT_LT(took, kCalls * 20) << "average " << took / kCalls << " ms per call";
    EXPECT_EQ(monitor_.SelectorRequestsInFlight(), 1u) << "one request, not one per call";
    EXPECT_EQ(monitor_.selectorState, kUnknownRow);

    // Its device going away cancels the request and closes the device.
    DEV_BROADCAST_DEVICEINTERFACE_W removal{};
    removal.dbcc_size = sizeof removal;
    removal.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    monitor_.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&removal));
    EXPECT_EQ(monitor_.SelectorRequestsInFlight(), 0u);

    // The driver still answers afterwards.
    SetAnswerMode(0);
    EXPECT_EQ(monitor_.QuerySelectorState(), 3);
    EXPECT_EQ(monitor_.selectorState[0], 4);
}

// A request the driver sat on for half a second is cancelled without waiting and asked again.
TEST_F(device_Driver, RequestLeftUnansweredIsAskedAgain) {
    Write("selector1=5\n");
    monitor_.RefreshDevicePaths();
    ASSERT_EQ(monitor_.devicePaths.size(), 1u);
    SetAnswerMode(1);
    const DWORD asked = ::GetTickCount();
    EXPECT_EQ(monitor_.QuerySelectorState(), 1);
    SetAnswerMode(0);
    ::Sleep(200);
    const int early = monitor_.QuerySelectorState();
    // A busy machine may have slept past the bound: only a look before it must find the first request.
    if (::GetTickCount() - asked < SelectorRequests::kRetryAfterMs) {
        EXPECT_EQ(early, 1) << "still the first request, not asked again yet";
    }
    ::Sleep(SelectorRequests::kRetryAfterMs);
    // Asked again once the driver has let go of the cancelled request: ticks until then (the
    // driver is another process, slower on a busy machine).
    int result = 1;
    for (int tick = 0; tick < 100 && result == 1; ++tick, ::Sleep(100)) result = monitor_.QuerySelectorState();
    EXPECT_EQ(result, 3) << "asked again";
    EXPECT_EQ(monitor_.selectorState[0], 5);

    // Paths that are gone take their requests with them.
    SetAnswerMode(1);
    EXPECT_EQ(monitor_.QuerySelectorState(), 1) << "no answer yet";
    EXPECT_EQ(monitor_.selectorState[0], 5) << "what was taken over stays";
    EXPECT_EQ(monitor_.SelectorRequestsInFlight(), 1u);
    ASSERT_EQ(RunTool(L"unplug"), 0u);
    monitor_.RefreshDevicePaths();
    EXPECT_EQ(monitor_.SelectorRequestsInFlight(), 0u);
}


TEST_F(device_Driver, ArrivalRegistrationHearsUnplugAndPlug) {
    DeviceWindow window(monitor_);
    ASSERT_TRUE(window.get()) << "no window: wine's desktop needs an X display (DISPLAY)";
    ASSERT_TRUE(monitor_.RegisterDeviceArrival(window.get()));

    ASSERT_EQ(RunTool(L"unplug"), 0u);
    EXPECT_TRUE(window.WaitForInterfaceEvent(DBT_DEVICEREMOVECOMPLETE, 5000));
    ASSERT_EQ(RunTool(L"plug"), 0u);
    EXPECT_TRUE(window.WaitForInterfaceEvent(DBT_DEVICEARRIVAL, 5000));
    EXPECT_GE(fake_.connectionCalls, 2) << "both events checked the connection";

    // Withdrawn: the window hears nothing more of the mixer.
    monitor_.WithdrawDeviceArrival();
    window.events.clear();
    ASSERT_EQ(RunTool(L"unplug"), 0u);
    EXPECT_FALSE(window.WaitForInterfaceEvent(DBT_DEVICEREMOVECOMPLETE, 1000));
}

}  // namespace
}  // namespace device
