/*
 * Formats a firmware number by picking hex digits: 0x1234 gives "2.34", since bits above the low
 * twelve are masked off.
 */
#include "mixer_config/pages/core/versions.hpp"

namespace versions {

std::wstring FirmwareText(std::optional<int> number) {
    if (!number) return L"*.**";
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    const unsigned major = (static_cast<unsigned>(*number) >> 8) & 0xFu;
    const unsigned minor = static_cast<unsigned>(*number) & 0xFFu;
    return {kHex[major], L'.', kHex[minor >> 4], kHex[minor & 0xFu]};
}

}  // namespace versions
