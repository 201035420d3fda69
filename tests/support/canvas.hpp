#pragma once
// Test helpers under wine: one GDI+ runtime for the test program, and a memory DC over a
// 32-bit top-down DIB whose pixels can be read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "mixer_config/drawing/prepared.hpp"
#include "win32/handles.hpp"

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        runtime_ = std::make_unique<GdiplusRuntime>();
        ASSERT_TRUE(runtime_->started());
        runtime_->AwaitWarmUp();  // no worker makes or frees objects while a test counts them
    }
    void TearDown() override { runtime_.reset(); }

private:
    std::unique_ptr<GdiplusRuntime> runtime_;
};

struct Rgb {
    int r, g, b;
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}
inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
#define EXPECT_RGB_NEAR(actual, expected) \
    EXPECT_PRED2([](const Rgb& a, const Rgb& e) { return Near(a, e); }, actual, expected)

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), dc_(::CreateCompatibleDC(nullptr)) {
        bitmap_ = CreateDibSection32(width, height, &bits_);
        select_ = std::make_unique<win32::SelectGuard>(dc_.get(), bitmap_.get());
    }
    ~Canvas() { select_.reset(); }

    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(Rgb c) {
        ::GdiFlush();
        for (int i = 0; i < width_ * height_; ++i) bits_[i] = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b);
    }
    // The pixels, 0x00RRGGBB, row by row from the top; call GdiFlush before reading them.
    std::uint32_t* bits() const { return bits_; }
    Rgb At(int x, int y) const {
        ::GdiFlush();
        const std::uint32_t v = bits_[y * width_ + x];
        return Rgb{int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
    }
    // Pixels in [x0, x1) x [y0, y1) that are not `c` (exactly).
    int CountDifferent(int x0, int y0, int x1, int y1, Rgb c) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += !Near(At(x, y), c, 0);
        return n;
    }

private:
    int width_, height_;
    win32::MemoryDc dc_;
    win32::GdiBitmap bitmap_;
    std::uint32_t* bits_ = nullptr;
    std::unique_ptr<win32::SelectGuard> select_;
};
