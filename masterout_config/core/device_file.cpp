#include "masterout_config/core/device_file.hpp"

namespace masterout {

std::optional<std::wstring> DeviceFilePath(std::wstring_view appDataFolder) {
    std::wstring path(appDataFolder);
    path += kDeviceFileSuffix;
    if (path.size() + 1 > kDeviceFilePathUnits) return std::nullopt;
    return path;
}

void ReplaceLineBreaks(std::wstring& text) {
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
}

std::vector<std::uint8_t> EncodeDeviceFile(const std::optional<std::wstring>& text) {
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    if (!text) return bytes;
    std::wstring line = *text;
    ReplaceLineBreaks(line);
    bytes.reserve(2 + line.size() * 2);
    for (wchar_t c : line) {
        const auto unit = static_cast<std::uint16_t>(c);
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::wstring DecodeDeviceFile(const std::uint8_t* bytes, std::size_t size) {
    std::wstring line;
    if (!bytes) return line;
    const std::size_t units = size / 2;
    auto unitAt = [bytes](std::size_t i) {
        return static_cast<wchar_t>(bytes[2 * i] | (static_cast<unsigned>(bytes[2 * i + 1]) << 8));
    };
    std::size_t i = (units > 0 && unitAt(0) == 0xFEFF) ? 1 : 0;
    while (i < units && line.size() < kMaxDeviceTextChars) {
        wchar_t c = unitAt(i++);
        if (c == L'\r' && i < units && unitAt(i) == L'\n') c = unitAt(i++);
        if (c == L'\0') break;
        line.push_back(c);
        if (c == L'\n') break;
    }
    return line;
}

}  // namespace masterout
