#pragma once
// Shared by the benchmark and the demo sheet: the program's pictures when linked (else
// stand-ins of the same size), and its English texts.
#include <memory>
#include <string>
#include <vector>

#include "mixer_config/drawing/image.hpp"
#include "win32/string_resource.hpp"
#include "image_catalog.hpp"

struct NamedImage {
    std::wstring name;
    int width = 0, height = 0;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    bool real = false;
};

// A stand-in: a vertical gradient, so stretches and fades show.
inline std::unique_ptr<Gdiplus::Bitmap> StandIn(int width, int height) {
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->SetPixel(x, y, Gdiplus::Color(255, BYTE(40 + 180 * y / (height > 1 ? height - 1 : 1)), 90, 160));
    return bitmap;
}

inline NamedImage LoadNamed(const wchar_t* name, int width, int height) {
    NamedImage image;
    image.name = name;
    image.bitmap = LoadImageResource(::GetModuleHandleW(nullptr), name);
    image.real = image.bitmap && image.bitmap->GetWidth() > 0;
    if (!image.real) image.bitmap = StandIn(width, height);
    image.width = static_cast<int>(image.bitmap->GetWidth());
    image.height = static_cast<int>(image.bitmap->GetHeight());
    return image;
}

// Every picture of the catalog (a stand-in of its size where one fails to load).
inline std::vector<NamedImage> CatalogImages() {
    std::vector<NamedImage> images;
    for (const ImageEntry& entry : kImageCatalog) images.push_back(LoadNamed(entry.name, entry.width, entry.height));
    return images;
}

// String `id` of the English table when linked, else empty.
inline std::wstring EnglishString(int id) {
    const auto text = win32::FindStringResource(::GetModuleHandleW(nullptr), static_cast<unsigned>(id),
                                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    return text ? std::wstring(text->begin(), text->end()) : std::wstring();
}

inline std::wstring ExplanationText() {
    std::wstring text = EnglishString(114);
    if (text.empty()) {
        text = L"Sets the size of the buffer when using ASIO.\nIf you make the buffer smaller or select a high sampling "
               L"rate with the DJ software, then latency (Audio output delay) will be shorter.\nIf the audio gets cut "
               L"off, increase the size of the buffer or reduce the sampling rate with the DJ software so that the "
               L"sound does not get cut off.";
    }
    return text;
}
