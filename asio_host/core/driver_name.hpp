#pragma once
// Rules of the ASIO driver registry that need no Windows: how a driver's name is handed out
// into a caller's buffer, how a registration's text is cut to the name field, and the
// case-insensitive class id comparison of the server check.
#include <cstddef>

namespace asio_names {

// The name field of a driver entry: 127 characters and the terminator.
constexpr std::size_t kNameFieldSize = 128;

// Copies `name` into `buffer` of `size` bytes. A name shorter than `size` characters comes
// back whole; a longer one as its first `size` - 4 bytes, "..." and a terminator, filling
// exactly `size` bytes. Buffers of 1 to 3 bytes get as many dots as fit before the
// terminator; a size of 0 or less writes nothing. Never writes outside the buffer.
void CopyShortenedName(const char* name, char* buffer, int size);

// Copies the first `length` bytes of `text` into `field` (kNameFieldSize bytes), cut to
// 127 bytes and terminated. `isLeadByte` tells the double-byte lead bytes of the ANSI code page,
// so that a cut never leaves half a character behind (null: single-byte code page).
void CopyToNameField(const char* text, std::size_t length, char (&field)[kNameFieldSize],
                     bool (*isLeadByte)(unsigned char) = nullptr);

// ASCII lower case in place, as the server check compares class ids byte for byte.
void ToLowerAscii(char* text);

}  // namespace asio_names
