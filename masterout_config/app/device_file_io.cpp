#include "masterout_config/app/device_file_io.hpp"

#include "masterout_config/core/device_file.hpp"
#include "win32/file_replace.hpp"
#include "win32/handles.hpp"

#include <shlobj.h>

#include <string_view>
#include <vector>

namespace {

std::optional<std::wstring> DeviceFilePath() {
    wchar_t folder[MAX_PATH] = {};
    // Without CSIDL_FLAG_CREATE: the folder is never created here.
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::nullopt;
    return masterout::DeviceFilePath(folder);
}

}  // namespace

std::wstring AnsiToUtf16(std::string_view bytes) {
    std::wstring units;
    if (bytes.empty()) return units;
    const int length = static_cast<int>(bytes.size());
    const int count = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (count <= 0) return units;
    units.resize(static_cast<std::size_t>(count));
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, &units[0], count);
    return units;
}

void WriteMasterOutDevice(const std::optional<std::wstring>& text) {
    const auto path = DeviceFilePath();
    if (!path) return;
    // Replaced whole or not at all: a missing folder, a folder of that name or a read-only file
    // leave what is there.
    const std::vector<std::uint8_t> bytes = masterout::EncodeDeviceFile(text);
    win32::ReplaceFileContents(*path, bytes.data(), bytes.size());
}

std::optional<std::wstring> ReadMasterOutDevice() {
    const auto path = DeviceFilePath();
    if (!path) return std::nullopt;
    win32::FileHandle file(::CreateFileW(path->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    // Only the start of the file can hold the one line that counts.
    std::vector<std::uint8_t> bytes(masterout::kDeviceFileReadLimitBytes);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &got, nullptr) ||
            got == 0)
            break;
        filled += got;
    }
    return masterout::DecodeDeviceFile(bytes.data(), filled, AnsiToUtf16);
}
