/*
 * Reads one entry out of a counted string block and copies text into a fixed buffer, checking
 * every bound first.
 */
#include "common/core/string_block.hpp"

namespace strings {

std::optional<std::u16string_view> StringBlockEntry(const char16_t* block, std::size_t units, unsigned index) {
    if (!block || index > 15) return std::nullopt;
    std::size_t at = 0;
    for (unsigned entry = 0;; ++entry) {
        if (at >= units) return std::nullopt;
        const std::size_t length = block[at++];
        // `at` is at most `units` here, so the subtraction cannot wrap, as adding a large count to
        // `at` could.
        if (length > units - at) return std::nullopt;
        if (entry == index) return std::u16string_view(block + at, length);
        at += length;
    }
}

std::size_t CopyToBuffer(std::u16string_view text, wchar_t* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    // One unit stays reserved for the NUL: "abcd" into 4 units copies 3.
    const std::size_t count = text.size() < capacity ? text.size() : capacity - 1;
    for (std::size_t i = 0; i < count; ++i) buffer[i] = static_cast<wchar_t>(text[i]);
    buffer[count] = L'\0';
    return count;
}

}  // namespace strings
