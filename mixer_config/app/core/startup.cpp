/*
 * Helpers for reading what the program starts from: the command line, the install language, string
 * resource blocks and stored DWORD values. They work on memory the caller has already fetched and
 * check lengths before reading. The string views they return point into the caller's memory, which
 * must outlive them.
 */
#include "mixer_config/app/core/startup.hpp"

#include "common/core/text_format.hpp"

#include <cstring>

#include "common/core/language_choice.hpp"

namespace startup {

std::optional<std::wstring_view> FindAutoSwitch(std::wstring_view commandLine) {
    constexpr std::wstring_view kSwitch = L"-Auto";
    const auto at = commandLine.find(kSwitch);
    // No switch gives nullopt, while a switch at the very end gives an empty view. "-Auto 2"
    // yields " 2", with the space kept.
    if (at == std::wstring_view::npos) return std::nullopt;
    return commandLine.substr(at + kSwitch.size());
}

std::uint16_t StringTableFor(std::uint32_t installLanguage, unsigned id) {
    // Ids below 100 come from the Japanese table (1041) whatever the install language is.
    const std::uint32_t lang = id < 100 ? 17u : installLanguage;
    // The low 10 bits are the primary language, so 3084 (Canadian French) becomes 12 and takes
    // table 1036.
    switch (lang & 0x3FF) {
    // 2052 and 1028 as stored; another Chinese sublanguage has no table and takes the nearer one.
    case 4: return static_cast<std::uint16_t>(lang::NearestChineseTable(static_cast<std::uint16_t>(lang)));
    case 7: return 1031;
    case 10: return 3082;
    case 12: return 1036;
    case 16: return 1040;
    case 17: return 1041;
    case 18: return 1042;
    case 19: return 1043;
    case 22: return 2070;
    case 25: return 1049;
    default: return 1033;
    }
}

bool UsesBoldFaceFor(std::uint32_t installLanguage) {
    const std::uint32_t primary = installLanguage & 0x3FF;
    return primary == 4 || primary == 18;
}

bool IsWesternLanguageFor(std::uint32_t installLanguage) {
    const std::uint32_t primary = installLanguage & 0x3FF;
    // Japanese (17) is excluded here but does not get the bold face above, so the two tests are
    // not opposites.
    return primary != 4 && primary != 17 && primary != 18;
}

std::optional<std::u16string_view> StringBlockEntry(const char16_t* block, std::size_t units, unsigned index) {
    if (!block || index > 15) return std::nullopt;
    std::size_t at = 0;
    for (unsigned entry = 0;; ++entry) {
        if (at >= units) return std::nullopt;
        const std::size_t length = block[at++];
        // Comparing with what remains avoids an overflow in at + length. In the block 2, 'h', 'i',
        // 0, 1, 'x', index 1 is a valid empty string and index 2 is "x".
        if (length > units - at) return std::nullopt;
        if (entry == index) return std::u16string_view(block + at, length);
        at += length;
    }
}

std::size_t CopyToBuffer(std::u16string_view text, wchar_t* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    // One unit is kept for the terminator: 5 characters into a capacity of 4 copies 3. The
    // returned count excludes it.
    const std::size_t count = text.size() < capacity ? text.size() : capacity - 1;
    for (std::size_t i = 0; i < count; ++i) buffer[i] = static_cast<wchar_t>(text[i]);
    buffer[count] = L'\0';
    return count;
}

std::uint32_t DecodeDword(bool ok, const unsigned char* data, std::size_t size, std::uint32_t initial) {
    if (!ok || size > 4) return kMissingValue;
    unsigned char bytes[4];
    std::memcpy(bytes, &initial, 4);
    // Bytes the data does not cover keep those of initial: on a little-endian machine, 0x11223344
    // overlaid with the single byte 0x05 gives 0x11223305.
    if (size) std::memcpy(bytes, data, size);
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

std::wstring FormatWithText(std::wstring_view format, std::wstring_view argument) {
    return textfmt::Format(format, {argument});
}

}  // namespace startup
