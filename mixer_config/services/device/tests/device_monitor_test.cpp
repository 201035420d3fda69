// DeviceMonitor against a fake of the library, with real windows, notifications and SetupAPI.
#include "mixer_config/services/device/device_monitor.hpp"
#include "mixer_config/services/device/library_queries.hpp"

#include <dbt.h>
#include "tests/support/device_window.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace device {
namespace {

constexpr int kStatusUnbound = 102;

struct FakeQueries : DeviceQueries {
    int connection = kStatusConnected;
    int portStatus = kStatusDone, port = 1;
    int certifyStatus = kStatusDone, level = 3;
    int connectionCalls = 0;
    std::vector<int> productIds;
    int certifyInput = 0;

    int IsUSBConnection(int productId) override {
        ++connectionCalls;
        productIds.push_back(productId);
        return connection;
    }
    int GetPortInfo(int productId, int& value) override {
        productIds.push_back(productId);
        // As through the binding: a bound entry may write whatever its status; unbound writes nothing.
        if (portStatus != kStatusUnbound) value = port;
        return portStatus;
    }
    int GetMixerCertifyLevel(int productId, int& value) override {
        productIds.push_back(productId);
        certifyInput = value;
        if (certifyStatus != kStatusUnbound) value = level;
        return certifyStatus;
    }
};

TEST(device_Monitor, StartStateFromTheLibrary) {
    struct Case {
        int connection, portStatus, port, certifyStatus, level;
        bool connected;
        std::uint32_t portInfo;
        std::int32_t certifyLevel;
    };
    const Case cases[] = {
        {103, 100, 0, 100, 2, true, 0, 0},
        {103, 100, 1, 100, 3, true, 1, 1},
        {103, 100, 2, 100, 1, true, 255, 1},    // a port above 1 is unknown
        {103, 100, -1, 100, 1, true, 255, 1},
        {103, 101, 1, 100, 1, true, 1, 1},      // at the start the port's status is not looked at
        {103, 104, 0, 104, 1, true, 0, -2},     // a written port counts, a failed certify level does not
        {103, 102, 1, 102, 1, true, 255, -2},   // unbound entries write nothing
        {100, 100, 1, 100, 1, false, 255, -2},  // only 103 means connected
        {102, 100, 1, 100, 1, false, 255, -2},
    };
    for (const auto& c : cases) {
        FakeQueries fake;
        fake.connection = c.connection;
        fake.portStatus = c.portStatus;
        fake.port = c.port;
        fake.certifyStatus = c.certifyStatus;
        fake.level = c.level;
        DeviceMonitor monitor(fake);
        monitor.productId = 0x1234;
        monitor.selectorCache.Row(5) = {1, 2, 3, 4};
        monitor.StartDeviceState();
        SCOPED_TRACE(testing::Message() << "connection " << c.connection << " port " << c.portStatus << "/" << c.port);
        EXPECT_EQ(monitor.connected, c.connected);
        EXPECT_EQ(monitor.portInfo, c.portInfo);
        EXPECT_EQ(monitor.certifyLevel, c.certifyLevel);
        EXPECT_EQ(monitor.selectorCache.Row(5), kUnknownRow);
        for (int id : fake.productIds) EXPECT_EQ(id, 0x1234);
        if (c.connected) {
            EXPECT_EQ(fake.certifyInput, -2) << "the certify level's output starts at -2";
        }
    }
}

// Through the real binding with the library not loaded: every entry answers 102.
TEST(device_Monitor, UnboundLibraryMeansNotConnected) {
    LibraryQueries library;
    DeviceMonitor monitor(library);
    monitor.connected = true;
    monitor.StartDeviceState();
    EXPECT_FALSE(monitor.connected);
    EXPECT_EQ(monitor.portInfo, 255u);
    EXPECT_EQ(monitor.certifyLevel, -2);
    monitor.connected = true;  // as if a change had been seen: the refreshes still fail safe
    monitor.RefreshPortInfo();
    monitor.RefreshCertifyLevel();
    EXPECT_EQ(monitor.portInfo, 255u);
    EXPECT_EQ(monitor.certifyLevel, -2);
}

TEST(device_Monitor, RefreshPortAndCertifyLevel) {
    struct Case {
        bool connected;
        int portStatus, port, certifyStatus, level;
        std::uint32_t portInfo;
        std::int32_t certifyLevel;
    };
    const Case cases[] = {
        {true, 100, 0, 100, 0, 0, 0},
        {true, 100, 1, 100, 0x7FFFFFFF, 1, 1},
        {true, 101, 1, 101, 1, 255, -2},  // any status but 100 fails, whatever was written
        {true, 104, 0, 104, 0, 255, -2},
        {true, 100, 7, 100, -1, 255, 1},
        {false, 100, 1, 100, 1, 255, -2},
    };
    for (const auto& c : cases) {
        FakeQueries fake;
        fake.portStatus = c.portStatus;
        fake.port = c.port;
        fake.certifyStatus = c.certifyStatus;
        fake.level = c.level;
        DeviceMonitor monitor(fake);
        monitor.connected = c.connected;
        monitor.portInfo = 0;
        monitor.certifyLevel = 0;
        monitor.RefreshPortInfo();
        monitor.RefreshCertifyLevel();
        SCOPED_TRACE(testing::Message() << "connected " << c.connected << " port " << c.portStatus << "/" << c.port);
        EXPECT_EQ(monitor.portInfo, c.portInfo);
        EXPECT_EQ(monitor.certifyLevel, c.certifyLevel);
        if (!c.connected) {
            EXPECT_TRUE(fake.productIds.empty()) << "not connected: the library is not asked";
        }
    }
}

// Device-change messages as Windows sends them: the connection is checked only when due.
TEST(device_Monitor, DeviceChangeChecksTheConnection) {
    FakeQueries fake;
    DeviceMonitor monitor(fake);

    DEV_BROADCAST_DEVICEINTERFACE_W usb{};
    usb.dbcc_size = sizeof usb;
    usb.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    usb.dbcc_classguid = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
    DEV_BROADCAST_DEVICEINTERFACE_W hid = usb;
    hid.dbcc_classguid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
    DEV_BROADCAST_HDR port{};
    port.dbch_size = sizeof port;
    port.dbch_devicetype = DBT_DEVTYP_PORT;

    struct Case {
        WPARAM event;
        const void* data;
        bool checks;
    };
    const Case cases[] = {
        {DBT_DEVNODES_CHANGED, nullptr, true},
        {DBT_DEVICEARRIVAL, &hid, false},
        {DBT_DEVICEARRIVAL, &usb, true},
        {DBT_DEVICEARRIVAL, &port, false},
        {DBT_DEVICEREMOVECOMPLETE, &hid, true},
        {DBT_DEVICEQUERYREMOVE, &hid, true},
        {DBT_DEVICEREMOVEPENDING, &usb, true},
        {DBT_DEVICEREMOVECOMPLETE, &port, false},
        {DBT_CONFIGCHANGED, nullptr, false},
    };
    for (const auto& c : cases) {
        fake.connection = monitor.connected ? 0 : kStatusConnected;  // flips on every check
        const bool before = monitor.connected;
        const int calls = fake.connectionCalls;
        monitor.OnDeviceChange(c.event, reinterpret_cast<LPARAM>(c.data));
        EXPECT_EQ(fake.connectionCalls - calls, c.checks ? 1 : 0) << "event 0x" << std::hex << c.event;
        EXPECT_EQ(monitor.connected != before, c.checks) << "event 0x" << std::hex << c.event;
    }
}


TEST(device_Monitor, BroadcastDeviceChangeReachesTheWindow) {
    FakeQueries fake;
    fake.connection = kStatusConnected;
    DeviceMonitor monitor(fake);
    DeviceWindow window(monitor);
    ASSERT_TRUE(window.get()) << "no window: wine's desktop needs an X display (DISPLAY)";
    ASSERT_TRUE(monitor.RegisterDeviceArrival(window.get()));
    EXPECT_TRUE(monitor.IsRegisteredForArrival());

    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, SMTO_ABORTIFHUNG, 2000, &result);
    ASSERT_EQ(window.events.size(), 1u);
    EXPECT_EQ(window.events[0].event, static_cast<WPARAM>(DBT_DEVNODES_CHANGED));
    EXPECT_TRUE(monitor.connected);

    monitor.WithdrawDeviceArrival();
    EXPECT_FALSE(monitor.IsRegisteredForArrival());
}

TEST(device_Monitor, UnopenablePathIsAFailedRequest) {
    FakeQueries fake;
    DeviceMonitor monitor(fake);
    monitor.devicePaths = {L"\\\\?\\usb#vid_7a31&pid_0c05&mi_00#gone#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\wave1"};
    monitor.selectorState = {1, 2, 3, 4};
    EXPECT_EQ(monitor.QuerySelectorState(), 0);
    EXPECT_EQ(monitor.selectorState, (SelectorRow{1, 2, 3, 4}));
    monitor.devicePaths.clear();
    EXPECT_EQ(monitor.QuerySelectorState(), 1);
}

}  // namespace
}  // namespace device
