#include "masterout_config/core/dialog_scale.hpp"

#include <cstdint>

namespace masterout {

namespace {

// MulDiv: the product in 64 bits, rounded half away from zero.
int MulDivRound(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t divisor = denominator < 0 ? -denominator : denominator;
    const std::int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

class Reader {
public:
    Reader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    bool ok() const { return ok_; }
    std::uint16_t Word() {
        if (!Need(2)) return 0;
        const std::uint16_t v = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    std::uint32_t Dword() {
        const std::uint32_t low = Word();
        return low | (static_cast<std::uint32_t>(Word()) << 16);
    }
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    // A menu, class or title field: 0, 0xFFFF and an ordinal, or a NUL-terminated string.
    std::u16string SzOrOrdinal() {
        const std::uint16_t first = Word();
        if (first == 0xFFFF) {
            Word();
            return {};
        }
        std::u16string text;
        for (std::uint16_t c = first; ok_ && c != 0; c = Word()) text.push_back(static_cast<char16_t>(c));
        return text;
    }
    std::u16string Sz() {
        std::u16string text;
        for (std::uint16_t c = Word(); ok_ && c != 0; c = Word()) text.push_back(static_cast<char16_t>(c));
        return text;
    }
    void Skip(std::size_t count) {
        if (Need(count)) at_ += count;
    }
    void AlignDword() { Skip((4 - at_ % 4) % 4); }

private:
    bool Need(std::size_t count) {
        if (!ok_ || size_ - at_ < count) ok_ = false;
        return ok_;
    }
    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

constexpr std::uint32_t kSetFontStyle = 0x40;  // DS_SETFONT

}  // namespace

int ScaleToDpi(int pixels, int dpi) { return MulDivRound(pixels, dpi, kBaseDpi); }

DialogPixels DialogPixelsForDpi(int dpi) {
    return {ScaleToDpi(35, dpi), ScaleToDpi(2, dpi),  ScaleToDpi(7, dpi),  ScaleToDpi(29, dpi),
            ScaleToDpi(16, dpi), ScaleToDpi(24, dpi), ScaleToDpi(170, dpi)};
}

int FontHeightForDpi(int height, int fromDpi, int toDpi) { return MulDivRound(height, toDpi, fromDpi); }

std::optional<DialogTemplateInfo> ReadDialogTemplate(const unsigned char* bytes, std::size_t size) {
    if (!bytes) return std::nullopt;
    Reader in(bytes, size);
    DialogTemplateInfo info;
    if (in.Word() != 1 || in.Word() != 0xFFFF) return std::nullopt;  // dlgVer 1, signature: extended
    in.Dword();  // help id
    info.exStyle = in.Dword();
    info.style = in.Dword();
    const int count = in.Word();
    info.frame = {in.Short(), in.Short(), in.Short(), in.Short()};
    in.SzOrOrdinal();  // menu
    in.SzOrOrdinal();  // class
    in.Sz();           // title
    if (!(info.style & kSetFontStyle)) return std::nullopt;
    info.pointSize = in.Word();
    info.weight = in.Word();
    const std::uint16_t italicAndCharset = in.Word();  // a byte each
    info.italic = (italicAndCharset & 0xFF) != 0;
    info.charset = italicAndCharset >> 8;
    info.face = in.Sz();
    for (int i = 0; i < count && in.ok(); ++i) {
        in.AlignDword();
        in.Dword();  // help id
        in.Dword();  // ex style
        in.Dword();  // style
        DialogUnitsRect r;
        r.x = in.Short();
        r.y = in.Short();
        r.cx = in.Short();
        r.cy = in.Short();
        in.Dword();  // id
        in.SzOrOrdinal();  // class
        in.SzOrOrdinal();  // text
        const std::uint16_t extra = in.Word();
        in.Skip(extra);
        info.items.push_back(r);
    }
    if (!in.ok()) return std::nullopt;
    return info;
}

BaseUnits BaseUnitsOf(int alphabetWidth, int textHeight) { return {(alphabetWidth / 26 + 1) / 2, textHeight}; }
int DialogUnitsToPixelsX(int units, BaseUnits base) { return MulDivRound(units, base.x, 4); }
int DialogUnitsToPixelsY(int units, BaseUnits base) { return MulDivRound(units, base.y, 8); }

}  // namespace masterout
