#include "common/core/string_block.hpp"

namespace strings {

std::optional<std::u16string_view> StringBlockEntry(const char16_t* block, std::size_t units, unsigned index) {
    if (!block || index > 15) return std::nullopt;
    std::size_t at = 0;
    for (unsigned entry = 0;; ++entry) {
        if (at >= units) return std::nullopt;
        const std::size_t length = block[at++];
        if (length > units - at) return std::nullopt;
        if (entry == index) return std::u16string_view(block + at, length);
        at += length;
    }
}

}  // namespace strings
