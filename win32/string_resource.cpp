/*
 * Finds one string by locking the block of sixteen that holds it and having the entry picked out
 * by its place there.
 */
#include "win32/string_resource.hpp"

#include "common/core/string_block.hpp"

namespace win32 {

std::optional<std::u16string_view> FindStringResource(HMODULE module, unsigned id, WORD language) {
    // Blocks are numbered from 1: id 35 is entry 3 of block 3.
    HRSRC found = ::FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!found) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    const std::size_t units = ::SizeofResource(module, found) / sizeof(char16_t);
    return strings::StringBlockEntry(static_cast<const char16_t*>(data), units, id % 16);
}

}  // namespace win32
