// The program of this build carries the project's version in its VERSIONINFO and the manifest
// the release needs (asInvoker, the supported systems, the DPI choice, common controls).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadVersionInfo() {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(QX_PROGRAM_PATH, &ignored);
    std::vector<unsigned char> data(size);
    if (size == 0 || !::GetFileVersionInfoW(QX_PROGRAM_PATH, 0, size, data.data())) data.clear();
    return data;
}

std::wstring VersionString(std::vector<unsigned char>& data, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0) return L"(missing)";
    return static_cast<const wchar_t*>(value);
}

std::string Manifest() {
    HMODULE module = ::LoadLibraryExW(QX_PROGRAM_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return {};
    std::string text;
    if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
        if (bytes) text.assign(bytes, ::SizeofResource(module, found));
    }
    ::FreeLibrary(module);
    return text;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(ReleaseResources, VersionInfoCarriesTheProjectVersion) {
    std::vector<unsigned char> data = ReadVersionInfo();
    ASSERT_FALSE(data.empty()) << "no VERSIONINFO in " << QX_PROGRAM_FILE;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(QX_VERSION_MINOR, QX_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, QX_VERSION_PATCH)));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(VersionString(data, L"FileVersion"), QX_VERSION_TEXT);
    EXPECT_EQ(VersionString(data, L"ProductVersion"), QX_VERSION_TEXT);
    EXPECT_EQ(VersionString(data, L"CompanyName"), L"Velmora");
    EXPECT_EQ(VersionString(data, L"ProductName"), L"QX-7000 setting software");
    EXPECT_EQ(VersionString(data, L"OriginalFilename"), QX_PROGRAM_FILE);
    EXPECT_NE(VersionString(data, L"FileDescription"), L"(missing)");
    EXPECT_NE(VersionString(data, L"LegalCopyright").find(L"Velmora"), std::wstring::npos);
}

// Both programs lay themselves out at their window's DPI and say so (per monitor v2, the older
// forms as fallbacks), so that the system does not stretch them as bitmaps.
TEST(ReleaseResources, ManifestRunsAsInvokerAndDeclaresItsDpiAwareness) {
    const std::string manifest = Manifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest (RT_MANIFEST 1) in " << QX_PROGRAM_FILE;
    EXPECT_TRUE(Contains(manifest, "level=\"asInvoker\""));
    EXPECT_TRUE(Contains(manifest, "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")) << "Windows 10 not listed";
    EXPECT_TRUE(Contains(manifest, "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}")) << "Windows 7 not listed";
    EXPECT_TRUE(Contains(manifest, ">true/pm</dpiAware>"));
    EXPECT_TRUE(Contains(manifest, ">PerMonitorV2, PerMonitor</dpiAwareness>"));
    const std::string version = "version=\"" + std::to_string(QX_VERSION_MAJOR) + "." +
                                std::to_string(QX_VERSION_MINOR) + "." + std::to_string(QX_VERSION_PATCH) + ".0\"";
    EXPECT_TRUE(Contains(manifest, version.c_str())) << "assembly version is not " << version;
    EXPECT_EQ(Contains(manifest, "Microsoft.Windows.Common-Controls"), QX_COMMON_CONTROLS == 1);
}

// The program's icon (group 128) holds a picture of every size the shell asks for, from the
// small icon at 100% to the large views: none of them is another size scaled.
TEST(ReleaseResources, IconHoldsEverySizeTheShellAsksFor) {
    HMODULE module = ::LoadLibraryExW(QX_PROGRAM_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    std::vector<int> sizes;
    if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14))) {  // RT_GROUP_ICON
        const auto* bytes = static_cast<const unsigned char*>(::LockResource(::LoadResource(module, found)));
        const DWORD size = ::SizeofResource(module, found);
        // A 6-byte header (its count at 4), then 14 bytes an entry, the width first (0 for 256).
        const int count = bytes && size >= 6 ? bytes[4] | (bytes[5] << 8) : 0;
        for (int i = 0; i < count && 6u + 14u * (i + 1) <= size; ++i) sizes.push_back(bytes[6 + 14 * i] ? bytes[6 + 14 * i] : 256);
    }
    ::FreeLibrary(module);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256})) << QX_PROGRAM_FILE;
}

}  // namespace
