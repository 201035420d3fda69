/*
 * Turns PNG bytes in memory into pixels, or into just their size, through a private copy of
 * stb_image built into this unit. Both calls turn down null, empty and oversized input before the
 * library sees it, and report failure as a 0 x 0 result.
 */
#include "mixer_config/drawing/core/png_pixels.hpp"

#include <climits>
#include <utility>

// stb_image, PNG only, from memory; no SIMD (the 32-bit build assumes no SSE2) and no files.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_SIMD
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace png {

// The buffer comes from stb_image's own allocator, so it has to go back through stbi_image_free,
// not delete[].
void FreePixels::operator()(std::uint8_t* pixels) const noexcept { stbi_image_free(pixels); }

Pixels DecodeBgra(const void* bytes, std::size_t size) {
    Pixels out;
    // The library takes the length as an int; a larger size would turn negative in the cast below.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return out;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, which the swap loop's step
    // relies on; `channels` only receives the file's own count.
    PixelBuffer pixels(stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &width,
                                             &height, &channels, 4));
    if (!pixels || width <= 0 || height <= 0) return out;
    // RGBA to BGRA in place: the bitmap wraps these bytes as they are.
    std::uint8_t* p = pixels.get();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i, p += 4) std::swap(p[0], p[2]);
    // The size is set only once decoding has succeeded, so a null buffer goes with 0 x 0.
    out.width = width;
    out.height = height;
    out.bgra = std::move(pixels);
    return out;
}

Size SizeOf(const void* bytes, std::size_t size) {
    Size out;
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return out;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &width, &height, &channels) ||
        width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    return out;
}

}  // namespace png
