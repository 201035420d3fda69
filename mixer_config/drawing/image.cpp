#include "mixer_config/drawing/image.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mixer_config/drawing/core/png_pixels.hpp"
#include "mixer_config/drawing/definitions.hpp"
#include "mixer_config/drawing/dpi.hpp"
#include "mixer_config/drawing/scaled_pictures.hpp"
#include "mixer_config/drawing/image_preload.hpp"
#include "mixer_config/drawing/prepared.hpp"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// GDI+ takes non-const images; drawing does not change them. Every read of a picture's pixels
// goes through PictureSource: a picture loaded for another scale decodes them there.
Gdiplus::Bitmap* Mutable(const Gdiplus::Bitmap* image) { return const_cast<Gdiplus::Bitmap*>(PictureSource(image)); }

// The size needs no pixels: a picture not decoded yet has its size.
int Width(const Gdiplus::Bitmap* image) { return static_cast<int>(const_cast<Gdiplus::Bitmap*>(image)->GetWidth()); }
int Height(const Gdiplus::Bitmap* image) { return static_cast<int>(const_cast<Gdiplus::Bitmap*>(image)->GetHeight()); }

// Draws `image` pixel for pixel at (x, y), through the attributes when given.
void DrawNatural(HDC dc, const Gdiplus::Bitmap* image, int x, int y, const Gdiplus::ImageAttributes* attributes) {
    const auto w = static_cast<float>(Width(image)), h = static_cast<float>(Height(image));
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(Mutable(image), Gdiplus::RectF(float(x), float(y), w, h), 0.0f, 0.0f, w, h, Gdiplus::UnitPixel,
                       attributes);
}

// Where destination pixel d of `size` samples a source of `sourceSize` pixels, bilinearly with
// the edges clamped: between `first` and `second`, `weight` / (2 size) of the way. Exact
// integers (the position is ((2d + 1) sourceSize - size) / (2 size)), so the loop below does
// no floating-point conversions.
struct Tap {
    int first, second;
    std::uint32_t weight;
};
std::vector<Tap> Taps(int sourceSize, int size) {
    std::vector<Tap> taps(static_cast<std::size_t>(size));
    const std::int64_t scale = 2 * static_cast<std::int64_t>(size);
    const std::int64_t last = static_cast<std::int64_t>(sourceSize - 1) * scale;
    for (int d = 0; d < size; ++d) {
        const std::int64_t position =
            std::clamp<std::int64_t>((2 * static_cast<std::int64_t>(d) + 1) * sourceSize - size, 0, last);
        Tap& tap = taps[static_cast<std::size_t>(d)];
        tap.first = static_cast<int>(position / scale);
        tap.second = std::min(tap.first + 1, sourceSize - 1);
        tap.weight = static_cast<std::uint32_t>(position - tap.first * scale);
    }
    return taps;
}

// One output row of the bilinear resampling in integers of type Wide (wide enough for
// 255 x 4 width x height).
template <class Wide>
void ResampleRow(const std::uint8_t* upper, const std::uint8_t* lower, const Tap& row, const std::vector<Tap>& columns,
                 Wide xScale, Wide yScale, std::uint8_t* out) {
    const Wide all = xScale * yScale;
    for (std::size_t dx = 0; dx < columns.size(); ++dx) {
        const Tap& c = columns[dx];
        const std::uint8_t *a = upper + 4 * c.first, *b = upper + 4 * c.second;
        const std::uint8_t *p = lower + 4 * c.first, *q = lower + 4 * c.second;
        const Wide right = c.weight, left = xScale - right, down = row.weight, up = yScale - down;
        for (int k = 0; k < 4; ++k) {
            const Wide top = a[k] * left + b[k] * right;
            const Wide bottom = p[k] * left + q[k] * right;
            out[4 * dx + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((top * up + bottom * down + all / 2) / all);
        }
    }
}

// Samples the source rectangle (0, 0, sourceWidth, sourceHeight) bilinearly onto width x height
// pixels, with the edges clamped to the source rectangle, rounding half up. GDI+ itself may
// sample beyond the source rectangle (Wine's blends in the column after it, and drops a
// destination column), and the three-slice pieces need exactly their first column or row repeated.
std::unique_ptr<Gdiplus::Bitmap> Resample(const Gdiplus::Bitmap* image, int sourceWidth, int sourceHeight, int width,
                                          int height) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return nullptr;
    Gdiplus::Rect sourceArea(0, 0, sourceWidth, sourceHeight);
    Gdiplus::BitmapData source = {};
    if (Mutable(image)->LockBits(&sourceArea, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &source) !=
        Gdiplus::Ok) {
        return nullptr;
    }
    auto result = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    Gdiplus::Rect targetArea(0, 0, width, height);
    Gdiplus::BitmapData target = {};
    if (result->GetLastStatus() != Gdiplus::Ok ||
        result->LockBits(&targetArea, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &target) != Gdiplus::Ok) {
        Mutable(image)->UnlockBits(&source);
        return nullptr;
    }
    const std::vector<Tap> columns = Taps(sourceWidth, width), rows = Taps(sourceHeight, height);
    // 32-bit arithmetic while 255 x 4 width x height fits, which covers every piece of a window.
    const bool narrow = 4 * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= (1u << 24);
    auto line = [&source](int y) {
        return static_cast<const std::uint8_t*>(source.Scan0) + static_cast<std::ptrdiff_t>(y) * source.Stride;
    };
    for (int dy = 0; dy < height; ++dy) {
        const Tap& r = rows[static_cast<std::size_t>(dy)];
        auto* out = static_cast<std::uint8_t*>(target.Scan0) + static_cast<std::ptrdiff_t>(dy) * target.Stride;
        if (narrow) {
            ResampleRow<std::uint32_t>(line(r.first), line(r.second), r, columns, 2u * static_cast<std::uint32_t>(width),
                                       2u * static_cast<std::uint32_t>(height), out);
        } else {
            ResampleRow<std::uint64_t>(line(r.first), line(r.second), r, columns, 2u * static_cast<std::uint64_t>(width),
                                       2u * static_cast<std::uint64_t>(height), out);
        }
    }
    result->UnlockBits(&target);
    Mutable(image)->UnlockBits(&source);
    return result;
}

void DrawStretched(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int sourceWidth, int sourceHeight, int width,
                   int height, const Gdiplus::ImageAttributes* attributes) {
    const auto piece = Resample(image, sourceWidth, sourceHeight, width, height);
    if (piece) DrawNatural(dc, piece.get(), x, y, attributes);
}

struct Fade {
    explicit Fade(int opacity) : matrix(OpacityMatrix(opacity)) {
        attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    }
    Gdiplus::ColorMatrix matrix;
    Gdiplus::ImageAttributes attributes;
};

// Memory in pages of its own, zeroed: freeing it gives it back to the system, where the process
// heap would keep it resident (Wine's does).
struct PageFree {
    void operator()(std::uint8_t* p) const noexcept {
        if (p) ::VirtualFree(p, 0, MEM_RELEASE);
    }
};
using PageMemory = std::unique_ptr<std::uint8_t, PageFree>;
PageMemory AllocatePages(std::size_t bytes) {
    return PageMemory(static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, bytes ? bytes : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)));
}

// The decoded pixels a picture owns; a base of PreparedImage, so that they exist before the
// bitmap that wraps them and outlive it.
struct OwnedPixels {
    PageMemory pixels;
};

// The decoder's pixels moved into pages of their own (the decoder's buffer goes back at once).
PageMemory IntoPages(const png::Pixels& decoded) {
    if (!decoded.bgra) return {};
    const std::size_t bytes = 4 * static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height);
    PageMemory pages = AllocatePages(bytes);
    if (pages) std::memcpy(pages.get(), decoded.bgra.get(), bytes);
    return pages;
}

// What a picture that nothing draws wraps (PreparedImage's 1-bit bitmap of its size): zeros
// shared by every picture that fits, and never written.
std::uint8_t g_nothing[65536];
bool g_sourcesReleased = false;  // ReleasePictureSources was called: new draws give theirs back too

class PreparedImage;
// The pictures LoadImageResource handed out that can decode their pixels again (all on the
// user-interface thread).
std::vector<const PreparedImage*>& Handed() {
    static auto* handed = new std::vector<const PreparedImage*>;  // outlives every picture
    return *handed;
}

// A picture loaded by LoadImageResource: a bitmap over the pixels it owns (decoded once, held
// once), and what it has been drawn as so far (natural, stretched, faded), each prepared at its
// final size on its first draw. Pixels that did not decode give a bitmap of size 0 x 0.
class PreparedImage : private OwnedPixels, public Gdiplus::Bitmap {
public:
    explicit PreparedImage(const png::Pixels& decoded)
        : OwnedPixels{IntoPages(decoded)},
          Gdiplus::Bitmap(pixels ? decoded.width : 0, pixels ? decoded.height : 0, 4 * decoded.width,
                          PixelFormat32bppARGB, pixels.get()) {}

    // A picture whose pixels are decoded from `bytes` when something reads them (Source), and
    // may be given back once its draws are prepared (Release): it is a bitmap of its size at one
    // bit a pixel (over memory of its own, all zero, never drawn), its pixels a bitmap of its own.
    // Away from 96 DPI the pictures are drawn from their sets: the base picture gives its size
    // in units, and its pixels only where no set holds it.
    PreparedImage(png::Size size, const void* bytes, std::size_t byteCount)
        : OwnedPixels{PlaceholderBytes(size) > sizeof g_nothing ? AllocatePages(PlaceholderBytes(size)) : PageMemory()},
          Gdiplus::Bitmap(size.width, size.height, PlaceholderStride(size.width), PixelFormat1bppIndexed,
                          pixels ? pixels.get() : g_nothing),
          bytes_(bytes),
          byteCount_(byteCount) {}
    ~PreparedImage() override {
        auto& handed = Handed();
        handed.erase(std::remove(handed.begin(), handed.end(), this), handed.end());
    }
    PreparedImage(const PreparedImage&) = delete;
    PreparedImage& operator=(const PreparedImage&) = delete;

    // The bitmap with the picture's pixels.
    const Gdiplus::Bitmap* Source() const {
        if (!bytes_) return this;
        if (!decoded_) decoded_ = std::make_unique<PreparedImage>(png::DecodeBgra(bytes_, byteCount_));
        return decoded_.get();
    }
    bool Decoded() const noexcept { return !bytes_ || decoded_; }
    void Release() const noexcept { decoded_.reset(); }
    void Hand() const {
        if (bytes_) Handed().push_back(this);
    }

    enum class Way { Natural, Stretched, StretchedX, StretchedY, Faded, StretchedXFaded };
    struct Key {
        Way way;
        int width, height, opacity;
        bool operator==(const Key& o) const {
            return way == o.way && width == o.width && height == o.height && opacity == o.opacity;
        }
    };

    // The prepared drawing for `key`, made with `draw` on first use; null when it cannot be kept.
    const PreparedDrawing* Find(const Key& key, const std::function<void(HDC, int, int)>& draw) const {
        for (const Entry& entry : entries_) {
            if (entry.key == key) return !entry.drawing.valid() ? nullptr : &entry.drawing;
        }
        if (entries_.size() >= kMostEntries) entries_.erase(entries_.begin());
        entries_.push_back({key, PreparedDrawing::Capture(key.width + 2 * kCaptureReach,
                                                                   key.height + 2 * kCaptureReach, kCaptureReach,
                                                                   kCaptureReach, draw)});
        // Once the pages' draws are prepared, a later new way gives the pixels back when kept
        // (a draw that cannot be kept reads them on every draw).
        if (g_sourcesReleased && entries_.back().drawing.valid()) Release();
        return !entries_.back().drawing.valid() ? nullptr : &entries_.back().drawing;
    }

private:
    static int PlaceholderStride(int width) { return (width + 31) / 32 * 4; }
    static std::size_t PlaceholderBytes(png::Size size) {
        return static_cast<std::size_t>(PlaceholderStride(size.width)) * static_cast<std::size_t>(size.height);
    }

    const void* bytes_ = nullptr;  // the module's PNG bytes, while the pixels are decoded on use
    std::size_t byteCount_ = 0;
    mutable std::unique_ptr<PreparedImage> decoded_;
    // The pages draw each picture in one or two ways; the pulse fades one through five opacities.
    static constexpr std::size_t kMostEntries = 8;
    struct Entry {
        Key key;
        PreparedDrawing drawing;
    };
    mutable std::vector<Entry> entries_;
};

// Draws the image prepared for `key` at (x, y), else by definition.
void DrawPreparedOr(HDC dc, const Gdiplus::Bitmap* image, int x, int y, PreparedImage::Key key,
                    const std::function<void(HDC, int, int)>& draw) {
    const auto* prepared = dynamic_cast<const PreparedImage*>(image);
    const PreparedDrawing* drawing = prepared && key.width > 0 && key.height > 0 ? prepared->Find(key, draw) : nullptr;
    if (drawing) drawing->Draw(dc, x, y);
    else draw(dc, x, y);
}

using Way = PreparedImage::Way;

// Away from 96 DPI a picture is drawn from its set at the target's scale (scaled_pictures.hpp).
bool DrawnAtScale(HDC dc, const Gdiplus::Bitmap* image, picture_sets::Way way, int x, int y, int width, int height,
                  int opacity) {
    const dpi::Scale scale = dpi::ScaleOf(dc);
    if (scale.IsBase()) return false;
    picture_sets::Draw(dc, image, scale, way, x, y, width, height, opacity);
    return true;
}

}  // namespace

Gdiplus::ColorMatrix OpacityMatrix(int opacity) {
    Gdiplus::ColorMatrix matrix = {};
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = static_cast<float>(opacity) / 100.0f;
    return matrix;
}

namespace {

// The loader's steps from a found resource on: the module's bytes decoded straight into the
// picture's own pixels (no copy of the file, no codec, no colour profile applied).
std::unique_ptr<Gdiplus::Bitmap> DecodeResource(HMODULE module, HRSRC resource, bool onUse = false) {
    const DWORD size = ::SizeofResource(module, resource);
    HGLOBAL loaded = size ? ::LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    const png::Size header = png::SizeOf(bytes, size);
    if (header.width <= 0) return std::make_unique<PreparedImage>(png::DecodeBgra(bytes, size));  // 0 x 0
    auto picture = std::make_unique<PreparedImage>(header, bytes, size);
    if (!onUse) picture->Source();
    return picture;
}

class Preload {
public:
    void Start(HMODULE module, int dpiValue) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (module_) return;
        module_ = module;
        // Away from 96 DPI nothing draws from the base pictures while their sets hold them.
        onUse_ = dpiValue != dpi::kBaseDpi;
        if (onUse_) return;
        ::EnumResourceNamesW(module, L"IMAGE", &Preload::Collect, reinterpret_cast<LONG_PTR>(this));
        // A few decoders side by side: the dialog asks for its first pictures early.
        try {
            for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            // Fewer workers, or none: a picture nobody decoded is decoded when it is asked for.
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        items_.clear();
        module_ = nullptr;
        onUse_ = false;
        next_ = 0;
        stopping_ = false;
    }

    // Whether the module's pictures are decoded when first read rather than when loaded.
    bool OnUse(HMODULE module) {
        std::lock_guard<std::mutex> lock(mutex_);
        return module_ && module == module_ && onUse_;
    }

    bool Take(HMODULE module, HRSRC resource, std::unique_ptr<Gdiplus::Bitmap>* bitmap) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (module != module_) return false;
        for (Item& item : items_) {
            if (item.resource != resource) continue;
            if (item.state == State::Pending || item.state == State::Taken) {
                item.state = State::Taken;  // the caller decodes it; the worker passes it by
                return false;
            }
            changed_.wait(lock, [&] { return item.state == State::Done; });
            item.state = State::Taken;
            *bitmap = std::move(item.bitmap);
            return true;
        }
        return false;
    }

private:
    enum class State { Pending, Decoding, Done, Taken };
    struct Item {
        HRSRC resource;
        State state;
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
    };

    static BOOL CALLBACK Collect(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR context) {
        auto* self = reinterpret_cast<Preload*>(context);
        if (HRSRC resource = ::FindResourceW(module, name, type)) self->items_.push_back({resource, State::Pending, {}});
        return TRUE;
    }

    // Decodes the next picture nobody has claimed, until there is none.
    void Run() {
        for (;;) {
            HRSRC resource = nullptr;
            std::size_t i = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                while (next_ < items_.size() && items_[next_].state != State::Pending) ++next_;
                if (stopping_ || next_ >= items_.size()) return;
                i = next_++;
                items_[i].state = State::Decoding;
                resource = items_[i].resource;
            }
            std::unique_ptr<Gdiplus::Bitmap> bitmap = DecodeResource(module_, resource);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                items_[i].bitmap = std::move(bitmap);
                items_[i].state = State::Done;
            }
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    HMODULE module_ = nullptr;
    static constexpr int kWorkers = 3;
    std::vector<Item> items_;  // fixed once the workers run
    std::size_t next_ = 0;     // items before it are claimed
    bool stopping_ = false;
    bool onUse_ = false;
    std::vector<std::thread> workers_;
};

Preload& ThePreload() {
    static Preload preload;
    return preload;
}

}  // namespace

void StartImagePreload(HMODULE module, int dpiValue) { ThePreload().Start(module, dpiValue); }
void StopImagePreload() { ThePreload().Stop(); }

bool image_preload::Take(HMODULE module, HRSRC resource, std::unique_ptr<Gdiplus::Bitmap>* bitmap) {
    return ThePreload().Take(module, resource, bitmap);
}

std::unique_ptr<Gdiplus::Bitmap> LoadImageResource(HMODULE module, const wchar_t* name) {
    HRSRC resource = ::FindResourceW(module, name, L"IMAGE");
    if (!resource) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    if (!image_preload::Take(module, resource, &bitmap)) bitmap = DecodeResource(module, resource, ThePreload().OnUse(module));
    if (const auto* picture = dynamic_cast<const PreparedImage*>(bitmap.get())) picture->Hand();
    return bitmap;
}

void ReleasePictureSources() {
    g_sourcesReleased = true;
    for (const PreparedImage* picture : Handed()) picture->Release();
}

const Gdiplus::Bitmap* PictureSource(const Gdiplus::Bitmap* image) {
    const auto* picture = dynamic_cast<const PreparedImage*>(image);
    return picture ? picture->Source() : image;
}

bool PictureDecoded(const Gdiplus::Bitmap* image) {
    const auto* picture = dynamic_cast<const PreparedImage*>(image);
    return !picture || picture->Decoded();
}

namespace definition {

void DrawImage(HDC dc, const Gdiplus::Bitmap* image, int x, int y) {
    if (image) DrawNatural(dc, image, x, y, nullptr);
}

void DrawImageStretched(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int height) {
    if (image) DrawStretched(dc, image, x, y, Width(image) - 1, Height(image), width, height, nullptr);
}

void DrawImageStretchedX(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width) {
    if (image) DrawStretched(dc, image, x, y, Width(image) - 1, Height(image), width, Height(image), nullptr);
}

void DrawImageStretchedY(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int height) {
    if (image) DrawStretched(dc, image, x, y, Width(image), Height(image) - 1, Width(image), height, nullptr);
}

void DrawImageFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int opacity) {
    if (!image) return;
    Fade fade(opacity);
    DrawNatural(dc, image, x, y, &fade.attributes);
}

void DrawImageStretchedXFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int opacity) {
    if (!image) return;
    Fade fade(opacity);
    DrawStretched(dc, image, x, y, Width(image) - 1, Height(image), width, Height(image), &fade.attributes);
}

void FillVeil(HDC dc, int x, int y, int width, int height) {
    Gdiplus::Graphics graphics(dc);
    Gdiplus::SolidBrush veil(Gdiplus::Color(0xCC, 0xE8, 0xE8, 0xE8));
    graphics.FillRectangle(&veil, Gdiplus::RectF(float(x), float(y), float(width), float(height)));
}

}  // namespace definition

void DrawImage(HDC dc, const Gdiplus::Bitmap* image, int x, int y) {
    if (!image) return;
    if (DrawnAtScale(dc, image, picture_sets::Way::Natural, x, y, 0, 0, 100)) return;
    DrawPreparedOr(dc, image, x, y, {Way::Natural, Width(image), Height(image), 100},
                   [image](HDC d, int px, int py) { definition::DrawImage(d, image, px, py); });
}

void DrawImageStretched(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int height) {
    if (!image) return;
    if (DrawnAtScale(dc, image, picture_sets::Way::Stretched, x, y, width, height, 100)) return;
    DrawPreparedOr(dc, image, x, y, {Way::Stretched, width, height, 100}, [=](HDC d, int px, int py) {
        definition::DrawImageStretched(d, image, px, py, width, height);
    });
}

void DrawImageStretchedX(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width) {
    if (!image) return;
    if (DrawnAtScale(dc, image, picture_sets::Way::StretchedX, x, y, width, 0, 100)) return;
    DrawPreparedOr(dc, image, x, y, {Way::StretchedX, width, Height(image), 100},
                   [=](HDC d, int px, int py) { definition::DrawImageStretchedX(d, image, px, py, width); });
}

void DrawImageStretchedY(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int height) {
    if (!image) return;
    if (DrawnAtScale(dc, image, picture_sets::Way::StretchedY, x, y, 0, height, 100)) return;
    DrawPreparedOr(dc, image, x, y, {Way::StretchedY, Width(image), height, 100},
                   [=](HDC d, int px, int py) { definition::DrawImageStretchedY(d, image, px, py, height); });
}

void DrawImageFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int opacity) {
    if (!image) return;
    if (DrawnAtScale(dc, image, picture_sets::Way::Natural, x, y, 0, 0, opacity)) return;
    DrawPreparedOr(dc, image, x, y, {Way::Faded, Width(image), Height(image), opacity},
                   [=](HDC d, int px, int py) { definition::DrawImageFaded(d, image, px, py, opacity); });
}

void DrawImageStretchedXFaded(HDC dc, const Gdiplus::Bitmap* image, int x, int y, int width, int opacity) {
    if (!image) return;
    if (DrawnAtScale(dc, image, picture_sets::Way::StretchedX, x, y, width, 0, opacity)) return;
    DrawPreparedOr(dc, image, x, y, {Way::StretchedXFaded, width, Height(image), opacity}, [=](HDC d, int px, int py) {
        definition::DrawImageStretchedXFaded(d, image, px, py, width, opacity);
    });
}

namespace {

// What the veil makes of each colour byte: it blends every channel on its own, so one table
// of 256 entries, read from the veil itself once, says it all.
const std::array<std::uint8_t, 256>* VeilTable() {
    static const auto table = [] {
        std::array<std::uint8_t, 256> values = {};
        std::uint32_t* bits = nullptr;
        win32::GdiBitmap strip = CreateDibSection32(16, 16, &bits);
        win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
        if (!strip || !dc) return std::pair{values, false};
        for (std::uint32_t v = 0; v < 256; ++v) bits[v] = v << 16 | v << 8 | v;
        {
            win32::SelectGuard select(dc.get(), strip.get());
            definition::FillVeil(dc.get(), 0, 0, 16, 16);
        }
        ::GdiFlush();
        for (std::uint32_t v = 0; v < 256; ++v) {
            const std::uint32_t out = bits[v];
            const auto blue = static_cast<std::uint8_t>(out & 0xFF);
            if ((out >> 8 & 0xFF) != blue || (out >> 16 & 0xFF) != blue) return std::pair{values, false};
            values[v] = blue;
        }
        return std::pair{values, true};
    }();
    return table.second ? &table.first : nullptr;
}

// The pixels of the 32-bit DIB section selected into `dc` and the part of (x, y, width, height)
// that a plain fill would reach; false when the context is anything else (a window, another
// format, a mapping mode, a clip region that is not one rectangle).
struct DirectArea {
    std::uint8_t* bits;
    std::ptrdiff_t stride;
    RECT area;
};
bool FindDirectArea(HDC dc, int x, int y, int width, int height, DirectArea* out) {
    if (::GetObjectType(dc) != OBJ_MEMDC || ::GetMapMode(dc) != MM_TEXT || ::GetGraphicsMode(dc) != GM_COMPATIBLE)
        return false;
    POINT viewport = {}, window = {};
    ::GetViewportOrgEx(dc, &viewport);
    ::GetWindowOrgEx(dc, &window);
    if (viewport.x || viewport.y || window.x || window.y) return false;
    DIBSECTION dib = {};
    const HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
    if (!bitmap || ::GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits ||
        dib.dsBm.bmBitsPixel != 32 || dib.dsBmih.biCompression != BI_RGB)
        return false;
    RECT clip = {};
    const int kind = ::GetClipBox(dc, &clip);
    if (kind != SIMPLEREGION && kind != NULLREGION) return false;
    RECT wanted = {x, y, x + width, y + height}, bounds = {0, 0, dib.dsBm.bmWidth, dib.dsBm.bmHeight};
    out->area = {};
    if (kind == SIMPLEREGION && ::IntersectRect(&wanted, &wanted, &clip)) ::IntersectRect(&out->area, &wanted, &bounds);
    out->stride = dib.dsBm.bmWidthBytes;
    out->bits = static_cast<std::uint8_t*>(dib.dsBm.bmBits);
    // The section does not tell which way its rows run: one pixel set through GDI does.
    const RECT& a = out->area;
    const LONG rows = dib.dsBm.bmHeight;
    if (::IsRectEmpty(&a) || rows < 2) return true;
    const LONG probeRow = a.top == (rows - 1) - a.top ? a.bottom - 1 : a.top;
    if (probeRow == (rows - 1) - probeRow) return true;  // a single middle row: either way
    auto* topDown = reinterpret_cast<std::uint32_t*>(out->bits + probeRow * out->stride) + a.left;
    auto* bottomUp = reinterpret_cast<std::uint32_t*>(out->bits + (rows - 1 - probeRow) * out->stride) + a.left;
    ::GdiFlush();
    const std::uint32_t keptTop = *topDown, keptBottom = *bottomUp;
    const std::uint32_t probe = (keptTop ^ 0x010101) & 0xFFFFFF;
    ::SetPixelV(dc, a.left, probeRow, RGB(probe >> 16 & 0xFF, probe >> 8 & 0xFF, probe & 0xFF));
    ::GdiFlush();
    const bool changedTop = *topDown != keptTop, changedBottom = *bottomUp != keptBottom;
    *topDown = keptTop;
    *bottomUp = keptBottom;
    if (changedTop == changedBottom) return false;
    const bool bottomUpRows = changedBottom;
    if (bottomUpRows) {  // row 0 is the last one in memory
        out->bits += static_cast<std::ptrdiff_t>(rows - 1) * out->stride;
        out->stride = -out->stride;
    }
    return true;
}

}  // namespace

void FillVeil(HDC dc, int x, int y, int width, int height) {
    if (const dpi::Scale scale = dpi::ScaleOf(dc); !scale.IsBase()) {
        const dpi::PixelRect r = scale.Rect(x, y, width, height);
        x = r.x, y = r.y, width = r.width, height = r.height;
    }
    const auto* table = VeilTable();
    DirectArea direct = {};
    if (!table || !FindDirectArea(dc, x, y, width, height, &direct)) {
        definition::FillVeil(dc, x, y, width, height);
        return;
    }
    ::GdiFlush();
    const std::uint8_t* lut = table->data();
    auto veiled = [lut](std::uint32_t pixel) {
        return (pixel & 0xFF000000u) | std::uint32_t{lut[pixel >> 16 & 0xFF]} << 16 |
               std::uint32_t{lut[pixel >> 8 & 0xFF]} << 8 | lut[pixel & 0xFF];
    };
    // Most of what a veil covers is runs of one colour: the last pixel's result serves its run.
    std::uint32_t last = 0, lastVeiled = veiled(0);
    for (LONG row = direct.area.top; row < direct.area.bottom; ++row) {
        auto* p = reinterpret_cast<std::uint32_t*>(direct.bits + row * direct.stride) + direct.area.left;
        for (LONG column = direct.area.left; column < direct.area.right; ++column, ++p) {
            if (*p != last) {
                last = *p;
                lastVeiled = veiled(last);
            }
            *p = lastVeiled;
        }
    }
}
