/*
 * Turns drawing code into a pixel array and checks that array against a PNG on disk. PaintPicture
 * produces a Picture from a paint callback; CompareWithReference saves it through SavePng, reads
 * the expected one through LoadPng, and walks both with At. Failures come back as text or false,
 * not as exceptions thrown here. GDI+ must already be started when the PNG functions run, since
 * nothing here starts it.
 */
#pragma once
// Windows tests: paint into a memory DC and compare the picture with a reviewed reference PNG
// (at most 1 apart per channel). QX_UPDATE_REFERENCES=1 writes the references instead.
#include "mixer_config/drawing/gdiplus_headers.hpp"
#include "win32/handles.hpp"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xXXRRGGBB, top row first
    // The mask drops the top byte, which differs by source: LoadPng delivers alpha there, while
    // painted pixels hold whatever GDI left. x and y must lie inside the picture; there is no
    // range check.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF; }
};

// What `paint` draws into a width x height 32-bit memory DC.
inline Picture PaintPicture(int width, int height, const std::function<void(HDC)>& paint) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 in memory is the top row that At
    // expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win32::MemoryDc mem(::CreateCompatibleDC(nullptr));
    win32::GdiBitmap dib(::CreateDIBSection(mem.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // On failure the picture keeps the requested size with all pixels zero, which is black.
    if (!mem || !dib || !bits) return picture;
    {
        win32::SelectGuard select(mem.get(), dib.get());
        paint(mem.get());
        ::GdiFlush();
    }
    // The bits belong to the bitmap, so they are copied out before dib is destroyed. Rows of
    // 32-bit pixels need no padding, so one straight copy fits.
    const auto* source = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(source, source + picture.pixels.size());
    return picture;
}

inline bool PngEncoder(CLSID* clsid) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0) return false;
    // Sized in bytes as reported, not as count times the struct: the strings that MimeType and
    // others point to lie in the same buffer.
    std::vector<unsigned char> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

inline bool SavePng(const Picture& picture, const std::wstring& path) {
    CLSID png;
    if (!PngEncoder(&png)) return false;
    std::vector<std::uint32_t> opaque(picture.pixels);
    // GDI usually leaves the top byte 0, which ARGB reads as fully transparent; 0x00102030 becomes
    // 0xFF102030. The bitmap below uses this buffer without copying it, so the buffer must outlive
    // it.
    for (auto& p : opaque) p |= 0xFF000000u;
    Gdiplus::Bitmap bitmap(picture.width, picture.height, picture.width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(opaque.data()));
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

inline bool LoadPng(const std::wstring& path, Picture& picture) {
    Gdiplus::Bitmap bitmap(path.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
    picture.width = static_cast<int>(bitmap.GetWidth());
    picture.height = static_cast<int>(bitmap.GetHeight());
    picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
    Gdiplus::Rect all(0, 0, picture.width, picture.height);
    Gdiplus::BitmapData data{};
    // Asking for 32-bit ARGB makes GDI+ convert other PNG formats, so each pixel can be read as
    // one integer.
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
    for (int y = 0; y < picture.height; ++y) {
        // Stride counts bytes and may exceed the row's width, hence the byte pointer.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < picture.width; ++x) picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = row[x];
    }
    bitmap.UnlockBits(&data);
    return true;
}

// Saves `picture` as shotDir\name.png and compares it with referenceDir\name.png. Empty when
// they match; else what differs.
inline std::string CompareWithReference(const Picture& picture, const std::wstring& name,
                                        const std::wstring& referenceDir, const std::wstring& shotDir) {
    ::CreateDirectoryW(shotDir.c_str(), nullptr);
    // Saved before any check, so the picture is there to look at when the comparison fails.
    SavePng(picture, shotDir + L"\\" + name + L".png");
    const std::wstring reference = referenceDir + L"\\" + name + L".png";
    // Any value of the variable, even 0, selects writing, and no comparison follows.
    if (std::getenv("QX_UPDATE_REFERENCES")) return SavePng(picture, reference) ? "" : "could not write the reference";
    Picture expected;
    if (!LoadPng(reference, expected)) return "no reference image";
    if (expected.width != picture.width || expected.height != picture.height) return "size differs";
    int worst = 0, count = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t a = picture.At(x, y), b = expected.At(x, y);
            int d = 0;
            // The largest channel difference decides: 0x102030 against 0x112233 gives 3, 2 and 1,
            // so d is 3 and the pixel counts.
            for (int shift = 0; shift < 24; shift += 8) {
                const int c = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                if (c > d) d = c;
            }
            if (d > 1) {
                // Rows are scanned from the top, so this is the leftmost differing pixel of the
                // topmost differing row.
                if (count++ == 0) firstX = x, firstY = y;
                if (d > worst) worst = d;
            }
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ by up to " + std::to_string(worst) + ", first at (" +
           std::to_string(firstX) + ", " + std::to_string(firstY) + ")";
}

}  // namespace testsupport
