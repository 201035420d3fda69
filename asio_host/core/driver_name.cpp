#include "asio_host/core/driver_name.hpp"

#include <cstring>

namespace asio_names {

void CopyShortenedName(const char* name, char* buffer, int size) {
    if (size <= 0) return;
    const std::size_t capacity = static_cast<std::size_t>(size);
    const std::size_t length = std::strlen(name);
    if (length < capacity) {
        std::memcpy(buffer, name, length + 1);
        return;
    }
    // The name does not fit: as much of it as leaves room for "..." and the terminator.
    const std::size_t kept = capacity > 4 ? capacity - 4 : 0;
    std::memcpy(buffer, name, kept);
    const std::size_t dots = capacity - 1 - kept;  // 3, or fewer in a buffer of 1 to 3 bytes
    std::memset(buffer + kept, '.', dots);
    buffer[capacity - 1] = '\0';
}

void CopyToNameField(const char* text, std::size_t length, char (&field)[kNameFieldSize],
                     bool (*isLeadByte)(unsigned char)) {
    std::size_t kept = 0;
    while (kept < length && kept < kNameFieldSize - 1 && text[kept] != '\0') {
        const bool lead = isLeadByte && isLeadByte(static_cast<unsigned char>(text[kept]));
        const std::size_t step = lead ? 2 : 1;
        if (kept + step > length || kept + step > kNameFieldSize - 1) break;
        if (lead && text[kept + 1] == '\0') break;
        kept += step;
    }
    std::memcpy(field, text, kept);
    field[kept] = '\0';
}

void ToLowerAscii(char* text) {
    for (; *text; ++text) {
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
    }
}

}  // namespace asio_names
