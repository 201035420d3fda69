// No library beside this program. A real one lies in planted\ (made the current directory and
// put first on PATH): the binding must not load it, while the plain search order would.
#include "mixer_config/device_library/device_library.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring PlantedDirectory() {
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L'\\') + 1) + L"planted";
}

TEST(devlib_MissingLibrary, PlantedFileIsNotLoaded) {
    const std::wstring planted = PlantedDirectory();
    ASSERT_NE(::GetFileAttributesW((planted + L"\\QX-7000Setup.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(::SetCurrentDirectoryW(planted.c_str()));
    wchar_t oldPath[32768];
    DWORD n = ::GetEnvironmentVariableW(L"PATH", oldPath, 32768);
    ::SetEnvironmentVariableW(L"PATH", (planted + L";" + std::wstring(oldPath, n)).c_str());

    EXPECT_EQ(devlib::LoadDeviceLibrary(), 2);
    EXPECT_EQ(devlib::LoadDeviceLibrary(), 2) << "a second try finds nothing either";
    EXPECT_EQ(devlib::testing::LoadedModule(), nullptr);
    EXPECT_EQ(devlib::testing::BoundEntryCount(), 0);
    EXPECT_EQ(devlib::testing::LoadWithSearchFlags(devlib::kLibraryFileName), nullptr);
    EXPECT_EQ(devlib::testing::LoadByAbsolutePath(devlib::kLibraryFileName), nullptr);
    EXPECT_EQ(::GetModuleHandleW(devlib::kLibraryFileName), nullptr);

    // Without the library every entry answers 102 and nothing is written.
    int value = -2;
    std::wstring text = L"keep";
    EXPECT_EQ(devlib::VLM_GetProductId(L"QX-7000", value), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_IsUSBConnection(0), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetPortInfo(0, value), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetDriverVersionText(0, text), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetLibraryVersionText(0, text), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_GetUSBInputAudioText(0, 0, 0, 99, text), vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_RegisterInputAudioChangedCallback(0, &devlib::NotificationRelay::InputAudioThunk, nullptr),
              vlm::kStatusUnbound);
    EXPECT_EQ(devlib::VLM_UnregisterBoostLevelChangedCallback(0, &devlib::NotificationRelay::BoostLevelThunk),
              vlm::kStatusUnbound);
    EXPECT_EQ(value, -2);
    EXPECT_EQ(text, L"keep");

    // The control: the unsafe search order does find the planted file.
    HMODULE unsafe = ::LoadLibraryW(devlib::kLibraryFileName);
    EXPECT_NE(unsafe, nullptr);
    if (unsafe) ::FreeLibrary(unsafe);
}

}  // namespace
