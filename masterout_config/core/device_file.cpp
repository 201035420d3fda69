#include "masterout_config/core/device_file.hpp"

#include "common/core/utf8.hpp"

#include <iterator>

namespace masterout {

namespace {
constexpr std::uint8_t kUtf16Mark[] = {0xFF, 0xFE};
constexpr std::uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
}  // namespace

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
    std::vector<std::uint8_t> bytes(std::begin(kUtf16Mark), std::end(kUtf16Mark));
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

namespace {

template <std::size_t N>
bool StartsWith(const std::uint8_t* bytes, std::size_t size, const std::uint8_t (&mark)[N]) {
    if (size < N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (bytes[i] != mark[i]) return false;
    }
    return true;
}

std::wstring Utf16LeUnits(const std::uint8_t* bytes, std::size_t size) {
    std::wstring units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<wchar_t>(bytes[i] | (static_cast<unsigned>(bytes[i + 1]) << 8)));
    }
    return units;
}

// Each byte that starts no valid sequence (overlong, surrogate, beyond U+10FFFF, cut short)
// becomes one U+FFFD.
std::wstring Utf8Units(const std::uint8_t* bytes, std::size_t size) {
    std::wstring units;
    units.reserve(size);
    std::size_t i = 0;
    while (i < size) {
        const auto decoded = utf8::Next(bytes, size, i);
        if (!decoded) {
            units.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        char32_t code = *decoded;
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<wchar_t>(code));
        }
    }
    return units;
}

// Text mode's line over UTF-16 units.
std::wstring FirstLine(const std::wstring& units) {
    std::wstring line;
    std::size_t i = 0;
    while (i < units.size() && line.size() < kMaxDeviceTextChars) {
        wchar_t c = units[i++];
        if (c == L'\r' && i < units.size() && units[i] == L'\n') c = units[i++];
        if (c == L'\0') break;
        line.push_back(c);
        if (c == L'\n') break;
    }
    return line;
}

}  // namespace

DeviceFileEncoding DetectDeviceFileEncoding(const std::uint8_t* bytes, std::size_t size) {
    if (bytes && StartsWith(bytes, size, kUtf16Mark)) return DeviceFileEncoding::Utf16Le;
    if (bytes && StartsWith(bytes, size, kUtf8Mark)) return DeviceFileEncoding::Utf8;
    return DeviceFileEncoding::Ansi;
}

std::wstring DecodeDeviceFile(const std::uint8_t* bytes, std::size_t size, const AnsiToUtf16& ansi) {
    if (!bytes || size == 0) return {};
    switch (DetectDeviceFileEncoding(bytes, size)) {
    case DeviceFileEncoding::Utf16Le:
        return FirstLine(Utf16LeUnits(bytes + sizeof kUtf16Mark, size - sizeof kUtf16Mark));
    case DeviceFileEncoding::Utf8:
        return FirstLine(Utf8Units(bytes + sizeof kUtf8Mark, size - sizeof kUtf8Mark));
    case DeviceFileEncoding::Ansi:
        break;
    }
    return FirstLine(ansi(std::string_view(reinterpret_cast<const char*>(bytes), size)));
}

}  // namespace masterout
