#pragma once
// PNG decoding into memory the caller owns: 8-bit BGRA rows, top-down, straight alpha, 4 bytes a
// pixel with no padding (the layout of a 32-bit ARGB bitmap). Pictures of any PNG colour type
// come out as BGRA; RGB ones get alpha 255.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace png {

struct FreePixels {
    void operator()(std::uint8_t* pixels) const noexcept;
};
using PixelBuffer = std::unique_ptr<std::uint8_t[], FreePixels>;

struct Pixels {
    int width = 0, height = 0;
    PixelBuffer bgra;  // null when the bytes are no PNG that decodes
};

// Decodes `size` bytes of a PNG file; an empty Pixels when they do not decode.
Pixels DecodeBgra(const void* bytes, std::size_t size);

struct Size {
    int width = 0, height = 0;  // 0 x 0 when the bytes do not start as a PNG file does
};
// The picture's size from the file's header alone, without decoding it.
Size SizeOf(const void* bytes, std::size_t size);

}  // namespace png
