// The binding beside a library that has only six of the entries.
#include "mixer_config/services/device/device_monitor.hpp"
#include "mixer_config/services/device/library_queries.hpp"
#include "mixer_config/device_library/device_library.hpp"

#include <gtest/gtest.h>

namespace {

int LoadedProductId() {
    EXPECT_EQ(devlib::LoadDeviceLibrary(), 0);
    int productId = 0;
    EXPECT_EQ(devlib::VLM_GetProductId(L"QX-7000", productId), vlm::kStatusDone);
    return productId;
}

TEST(devlib_PartialLibrary, BindsWhatIsThere) {
    const int productId = LoadedProductId();
    EXPECT_EQ(productId, 7);
    EXPECT_EQ(devlib::testing::BoundEntryCount(), 6);
    EXPECT_TRUE(devlib::testing::IsEntryBound("VLM_GetPortInfo"));
    EXPECT_FALSE(devlib::testing::IsEntryBound("VLM_SetUSBInputAudio2"));
    EXPECT_EQ(devlib::VLM_IsUSBConnection(productId), vlm::kStatusConnected);
    std::wstring library;
    EXPECT_EQ(devlib::VLM_GetLibraryVersionText(productId, library), vlm::kStatusDone);
    EXPECT_EQ(library, L"0.1");
}

// A missing entry answers 102 and leaves every output as it was.
TEST(devlib_PartialLibrary, MissingEntriesAnswerUnbound) {
    const int productId = LoadedProductId();
    int value = -2;
    std::wstring text = L"keep";
    EXPECT_EQ(devlib::VLM_GetMixerCertifyLevel(productId, value), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetFirmwareVersion(productId, 0, value), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetNumOfInputAudioIndex(productId, 0, value), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetCurrentUSBInputAudioIndex2(productId, 0, value, nullptr), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetCurrentBoostLevelIndex2(productId, value, nullptr), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetNumOfBoostLevelIndex(productId, value), vlm::kStatusUnbound);
    EXPECT_EQ(value, -2);
    EXPECT_EQ(devlib::VLM_GetUtilityVersionText(productId, text), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetBoostLevelText(productId, 0, 99, text), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetWarningTextForSetUSBAudioInput(productId, 0, 101, 99, text, 0), vlm::kStatusUnbound);
    EXPECT_EQ(text, L"keep");
    EXPECT_EQ(devlib::VLM_SetUSBInputAudio2(productId, 0, 1, nullptr, 1), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_SetBoostLevelIndex2(productId, 0, nullptr, 1), vlm::kStatusUnbound);

    devlib::NotificationRelay relay;
    bool called = false;
    EXPECT_EQ(relay.RegisterInputAudioChanged(productId, [&](int, int) { called = true; }), vlm::kStatusUnbound);
    EXPECT_EQ(relay.RegisterBoostLevelChanged(productId, [&](int) { called = true; }), vlm::kStatusUnbound);
    // A failed registration keeps no handler: a stray post reaches nothing.
    devlib::NotificationRelay::InputAudioThunk(0, 1, relay.window());
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    EXPECT_FALSE(called);
}

// "Done" without a text is a failure for the caller, and the text stays as it was.
TEST(devlib_PartialLibrary, NullTextIsAFailure) {
    const int productId = LoadedProductId();
    std::wstring text = L"keep";
    EXPECT_EQ(devlib::VLM_GetDriverVersionText(productId, text), devlib::kStatusNoText);
    EXPECT_EQ(devlib::VLM_GetUSBInputAudioText(productId, 0, 0, 99, text), devlib::kStatusNoText);
    EXPECT_EQ(text, L"keep");
}

// The caller's variable goes to the library as it is: a write arrives whatever the status.
TEST(devlib_PartialLibrary, FailedCallStillHandsOverWhatTheLibraryWrote) {
    const int productId = LoadedProductId();
    int port = 255;
    EXPECT_EQ(devlib::VLM_GetPortInfo(productId, port), vlm::kStatusNotConnected);
    EXPECT_EQ(port, 1);
}

// Device monitoring through the binding: at the start the port's status is not looked at; a
// later refresh counts only a done port.
TEST(devlib_PartialLibrary, DeviceStateLooksAtThePortStatusOnlyOnRefresh) {
    device::LibraryQueries library;
    device::DeviceMonitor monitor(library);
    monitor.productId = LoadedProductId();
    monitor.StartDeviceState();
    EXPECT_TRUE(monitor.connected);
    EXPECT_EQ(monitor.portInfo, 1u) << "start: the value the library wrote";
    EXPECT_EQ(monitor.certifyLevel, -2) << "certify level entry missing";
    monitor.RefreshPortInfo();
    EXPECT_EQ(monitor.portInfo, 255u) << "refresh: a failed status gives unknown";
}

}  // namespace
