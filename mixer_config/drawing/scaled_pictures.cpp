#include "mixer_config/drawing/scaled_pictures.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "mixer_config/drawing/core/area_average.hpp"
#include "mixer_config/drawing/core/png_pixels.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/prepared.hpp"

namespace picture_sets {

namespace {

struct Source {
    HMODULE module;
    std::wstring name;
    int width, height;  // of the base picture
};

struct Pixels {
    std::vector<std::uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows top down
    int width = 0, height = 0;
};

// All on the user-interface thread: pictures are loaded and drawn there.
std::map<const Gdiplus::Bitmap*, Source>& Sources() {
    static std::map<const Gdiplus::Bitmap*, Source> sources;
    return sources;
}

// A GDI+ bitmap's pixels, premultiplied.
Pixels PixelsOf(Gdiplus::Bitmap& bitmap) {
    Pixels out;
    const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
    if (w <= 0 || h <= 0) return out;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data = {};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data.Scan0) +
                                                                 static_cast<std::ptrdiff_t>(y) * data.Stride);
        std::copy_n(row, w, out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w));
    }
    bitmap.UnlockBits(&data);
    return out;
}

// The set's picture of `source`, decoded from the module's resource of that set's type.
Pixels DecodeSet(const Source& source, int set) {
    const std::wstring type = L"IMAGE" + std::to_wstring(set);
    HRSRC resource = ::FindResourceW(source.module, source.name.c_str(), type.c_str());
    const DWORD size = resource ? ::SizeofResource(source.module, resource) : 0;
    HGLOBAL loaded = size ? ::LoadResource(source.module, resource) : nullptr;
    const auto* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!bytes) return {};
    // Decoded without GDI+'s codec (as LoadImageResource does), premultiplied as before.
    png::Pixels decoded = png::DecodeBgra(bytes, size);
    if (!decoded.bgra) return {};
    Gdiplus::Bitmap bitmap(decoded.width, decoded.height, 4 * decoded.width, PixelFormat32bppARGB, decoded.bgra.get());
    return bitmap.GetLastStatus() == Gdiplus::Ok ? PixelsOf(bitmap) : Pixels{};
}

// A picture's resource, when LoadPicture loaded it and it is still the picture it was (an
// address may be reused by a later picture of another size).
const Source* SourceOf(const Gdiplus::Bitmap* image) {
    const auto found = Sources().find(image);
    if (found == Sources().end()) return nullptr;
    auto* bitmap = const_cast<Gdiplus::Bitmap*>(image);
    if (static_cast<int>(bitmap->GetWidth()) != found->second.width ||
        static_cast<int>(bitmap->GetHeight()) != found->second.height)
        return nullptr;
    return &found->second;
}

// The set's pixels of a named picture. Only the last one read is kept: they serve to prepare
// the picture's draws, which are kept (a set at 200 % holds four times the base set's pixels).
struct LastSetPicture {
    std::tuple<HMODULE, std::wstring, int> key;
    Pixels pixels;
};
LastSetPicture& Last() {
    static LastSetPicture last;
    return last;
}
const Pixels& SetPixels(const Source& source, int set) {
    LastSetPicture& last = Last();
    auto key = std::make_tuple(source.module, source.name, set);
    if (key != last.key) {
        last.pixels = {};  // freed before the next one is decoded
        last.pixels = DecodeSet(source, set);
        last.key = std::move(key);
    }
    return last.pixels;
}

struct Key {
    HMODULE module;
    std::wstring name;
    int dpi;
    Way way;
    int width, height, opacity;
    bool operator<(const Key& o) const {
        return std::tie(module, name, dpi, way, width, height, opacity) <
               std::tie(o.module, o.name, o.dpi, o.way, o.width, o.height, o.opacity);
    }
};

std::map<Key, PreparedDrawing>& Prepared() {
    static std::map<Key, PreparedDrawing> prepared;
    return prepared;
}

// The source's pixels onto width x height: a stretched axis takes the source less its last
// column or row, as the stretched draws do at 96 DPI; the opacity scales every channel.
PreparedDrawing Prepare(const Pixels& source, Way way, int width, int height, int opacity) {
    if (source.pixels.empty() || width <= 0 || height <= 0) return {};
    const bool acrossX = way == Way::Stretched || way == Way::StretchedX;
    const bool acrossY = way == Way::StretchedY;
    const int sw = std::max(1, source.width - (acrossX ? 1 : 0));
    const int sh = std::max(1, source.height - (acrossY ? 1 : 0));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    area::Resample({source.pixels.data(), sw, sh, source.width}, {out.data(), width, height, width});
    if (opacity < 100) {
        const std::uint32_t o = static_cast<std::uint32_t>(std::clamp(opacity, 0, 100));
        for (std::uint32_t& p : out) {
            std::uint32_t faded = 0;
            for (int shift = 0; shift < 32; shift += 8)
                faded |= (((p >> shift & 0xFF) * o + 50) / 100) << shift;
            p = faded;
        }
    }
    return PreparedDrawing::FromPremultiplied(width, height, 0, 0, out.data());
}

}  // namespace

void Draw(HDC dc, const Gdiplus::Bitmap* image, const dpi::Scale& scale, Way way, int x, int y, int width, int height,
          int opacity) {
    if (!image) return;
    auto* bitmap = const_cast<Gdiplus::Bitmap*>(image);
    const int w = way == Way::Natural || way == Way::StretchedY ? static_cast<int>(bitmap->GetWidth()) : width;
    const int h = way == Way::Natural || way == Way::StretchedX ? static_cast<int>(bitmap->GetHeight()) : height;
    DrawPixels(dc, image, scale.Dpi(), way, scale.Rect(x, y, w, h), opacity);
}

void DrawPixels(HDC dc, const Gdiplus::Bitmap* image, int setDpi, Way way, const dpi::PixelRect& target, int opacity) {
    if (!image || target.width <= 0 || target.height <= 0) return;
    const int set = dpi::PictureSetFor(setDpi);
    const Source* source = SourceOf(image);
    auto& prepared = Prepared();
    std::optional<Key> key;
    if (source && set != 100) {
        key = Key{source->module, source->name, setDpi, way, target.width, target.height, opacity};
        if (const auto found = prepared.find(*key); found != prepared.end()) {
            if (found->second.valid()) found->second.Draw(dc, target.x, target.y);
            return;
        }
    }
    const Pixels* setPixels = key ? &SetPixels(*source, set) : nullptr;
    if (!setPixels || setPixels->pixels.empty()) {
        // Not one of the program's named pictures (or no set holds it): from the picture itself.
        auto* pixels = const_cast<Gdiplus::Bitmap*>(PictureSource(image));
        const PreparedDrawing drawing = Prepare(PixelsOf(*pixels), way, target.width, target.height, opacity);
        if (drawing.valid()) drawing.Draw(dc, target.x, target.y);
        return;
    }
    const auto made = prepared.emplace(*key, Prepare(*setPixels, way, target.width, target.height, opacity)).first;
    if (made->second.valid()) made->second.Draw(dc, target.x, target.y);
}

int SetUsed(const Gdiplus::Bitmap* image, int dpiValue) {
    const Source* source = SourceOf(image);
    if (!source) return 0;
    const int set = dpi::PictureSetFor(dpiValue);
    if (set == 100) return 100;
    return SetPixels(*source, set).pixels.empty() ? 0 : set;
}

std::size_t PreparedCount() { return Prepared().size(); }

std::size_t KeptSetPixels() { return Last().pixels.pixels.size(); }

}  // namespace picture_sets

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(HMODULE module, const wchar_t* name) {
    std::unique_ptr<Gdiplus::Bitmap> picture = LoadImageResource(module, name);
    if (picture && name)
        picture_sets::Sources()[picture.get()] = {module, name, static_cast<int>(picture->GetWidth()),
                                                  static_cast<int>(picture->GetHeight())};
    return picture;
}
