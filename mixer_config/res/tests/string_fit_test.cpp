// Every translation must fit the label it is rendered into: measured with the fonts the pages
// use (GDI, four times the final size) and, for wrapped texts, laid out with the wrapped
// renderer's line breaking. Under wine "Arial" is Liberation Sans, which has Arial's metrics.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_ids.h"
#include "tests/support/string_tables.hpp"

namespace {

struct Language {
    const char* name;
    LANGID lang;
};
const Language kLanguages[] = {
    {"zh_TW_1028", 1028}, {"de_1031", 1031}, {"en_1033", 1033},    {"fr_1036", 1036},
    {"it_1040", 1040},    {"ja_1041", 1041}, {"ko_1042", 1042},    {"nl_1043", 1043},
    {"ru_1049", 1049},    {"zh_CN_2052", 2052}, {"pt_PT_2070", 2070}, {"es_3082", 3082},
};
std::ostream& operator<<(std::ostream& out, const Language& l) { return out << l.name; }

std::wstring LoadTableString(UINT id, LANGID lang) { return testsupport::TableString(lang, id); }

// Replaces each conversion with the next argument, in order (the tables use %s and %d only).
std::wstring Substitute(const std::wstring& format, const std::vector<std::wstring>& args) {
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            out += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else {
            while (i < format.size() && wcschr(L"sdu", format[i]) == nullptr) ++i;
            if (next < args.size()) out += args[next++];
        }
    }
    return out;
}

// Fonts as the dialog makes them: labelFont Arial; textFont the table's face (105) or Arial,
// bold for Chinese and Korean; largeTextFont the same at -52.
class Fonts {
public:
    explicit Fonts(LANGID lang) {
        const WORD primary = PRIMARYLANGID(lang);
        western_ = primary != LANG_CHINESE && primary != LANG_JAPANESE && primary != LANG_KOREAN;
        std::wstring face = LoadTableString(IDS_FONT_FACE, lang);
        if (face.empty()) face = L"Arial";
        const int weight = (primary == LANG_CHINESE || primary == LANG_KOREAN) ? FW_BOLD : FW_NORMAL;
        label_ = Make(L"Arial", -48, FW_NORMAL);
        text_ = Make(face, -48, weight);
        large_ = Make(face, -52, weight);
        dc_ = ::CreateCompatibleDC(nullptr);
    }
    ~Fonts() {
        ::DeleteDC(dc_);
        for (HFONT f : {label_, text_, large_}) ::DeleteObject(f);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool ok() const { return dc_ && label_ && text_ && large_; }
    HFONT text() const { return text_; }
    HFONT large() const { return large_; }
    // The wrapped renderer draws western languages in labelFont whatever the page passes.
    HFONT wrapped() const { return western_ ? label_ : text_; }

    int Width(HFONT font, const std::wstring& s) const {
        HGDIOBJ old = ::SelectObject(dc_, font);
        SIZE size{};
        ::GetTextExtentPoint32W(dc_, s.c_str(), static_cast<int>(s.size()), &size);
        ::SelectObject(dc_, old);
        return size.cx;
    }

private:
    static HFONT Make(const std::wstring& face, int height, int weight) {
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        return ::CreateFontIndirectW(&lf);
    }
    bool western_ = true;
    HFONT label_ = nullptr, text_ = nullptr, large_ = nullptr;
    HDC dc_ = nullptr;
};

// Line breaking of the wrapped label renderer. Returns the number of lines up to the last
// one that draws something, or -1 when the text cannot be broken at all.
int WrappedLines(const Fonts& fonts, const std::wstring& text, int left, int right) {
    int lines = 0, lastDrawn = 0;
    size_t p = 0;
    while (p < text.size()) {
        size_t fitted = 0;
        bool overflow = false;
        while (p + fitted < text.size() && text[p + fitted] != L'\n') {
            if (left + fonts.Width(fonts.wrapped(), text.substr(p, fitted + 1)) > right) {
                overflow = true;
                break;
            }
            ++fitted;
        }
        size_t length = fitted;
        if (overflow) {
            size_t space = 0;
            for (size_t pos = fitted; pos >= 2 && space == 0; --pos) {
                if (text[p + pos - 1] == L' ') space = pos;
            }
            length = space ? space - 1 : (fitted >= 1 ? fitted - 1 : 0);
            if (length == 0) return -1;
        }
        p += length;
        if (p < text.size() && text[p] == L'\n') ++p;
        if (p < text.size() && text[p] == L' ') ++p;
        ++lines;
        if (length > 0) lastDrawn = lines;
    }
    return lastDrawn;
}

// A label is a bitmap of 4w+16 x 4h+16 whose inner 4w x 4h (from 8, 8) is shown.
int VisibleWidth(int width, int x) { return 4 * width + 8 - (4 * x + 10); }
int VisibleLines(int height, int y) { return 1 + (4 * height + 8 - (4 * y + 10) - 48) / 56; }

class ResStringFitTest : public ::testing::TestWithParam<Language> {};

TEST_P(ResStringFitTest, SingleLineLabelsFitTheirBoxes) {
    const LANGID lang = GetParam().lang;
    Fonts fonts(lang);
    ASSERT_TRUE(fonts.ok());
    struct Line {
        UINT id;
        std::vector<std::wstring> args;  // the widest values the pages pass
        int width;
    };
    const Line lines[] = {
        {IDS_TITLE_FORMAT, {L"QX-7000"}, 460},
        {IDS_CAPTION_UTILITY_VERSION, {}, 160},
        {IDS_CAPTION_DRIVER_VERSION, {}, 160},
        {IDS_CAPTION_DLL_VERSION, {}, 160},
        {IDS_CAPTION_FIRMWARE_VERSION, {}, 160},
        {IDS_ASIO_BUFFER_SIZE, {}, 200},
        {IDS_ASIO_LATENCY, {}, 200},
        {IDS_ASIO_SAMPLING_RATE, {}, 250},
        {IDS_ASIO_SAMPLES_FORMAT, {L"4096"}, 116},      // 64 blocks from the registry
        {IDS_ASIO_LATENCY_FORMAT, {L"92", L"8"}, 116},  // 64 blocks at 44100 Hz
        // The three rate labels stand 60 pixels apart and each covers the one before.
        {IDS_ASIO_RATE_FORMAT, {L"96000"}, 56},
    };
    for (const Line& line : lines) {
        const std::wstring text = Substitute(LoadTableString(line.id, lang), line.args);
        EXPECT_LE(fonts.Width(fonts.text(), text), VisibleWidth(line.width, 0)) << "id " << line.id;
    }
    // The button caption is centred in 572 of its 588 enlarged pixels.
    const std::wstring caption = LoadTableString(IDS_ASIO_STANDARD_SETTING, lang);
    EXPECT_LE(fonts.Width(fonts.large(), caption), 572) << "id " << IDS_ASIO_STANDARD_SETTING;
}

TEST_P(ResStringFitTest, WrappedTextsFitTheirBoxes) {
    const LANGID lang = GetParam().lang;
    Fonts fonts(lang);
    ASSERT_TRUE(fonts.ok());
    struct Box {
        UINT id;
        int x, y, width, height, rightMargin;
    };
    const Box boxes[] = {
        {IDS_DRIVER_PROBLEM, 0, 0, 500, 40, 0},
        {IDS_ASIO_EXPLANATION, 0, 0, 519, 100, 0},
        {IDS_ASIO_DRIVER_IN_USE, 34, 22, 388, 186, 30},
        {IDS_ASIO_NOT_INSTALLED_FORMAT, 34, 22, 388, 186, 30},
        {IDS_OUTPUT_EXPLANATION, 0, 0, 208, 52, 0},
        {IDS_INPUT_EXPLANATION_SOFTWARE, 0, 0, 208, 56, 0},
        {IDS_INPUT_EXPLANATION_MIXER, 0, 0, 208, 70, 0},
    };
    for (const Box& box : boxes) {
        const std::wstring text = Substitute(LoadTableString(box.id, lang), {L"QX-7000"});
        const int lines = WrappedLines(fonts, text, 4 * box.x + 10, 4 * (box.width - box.rightMargin) + 8);
        EXPECT_GE(lines, 1) << "id " << box.id;
        EXPECT_LE(lines, VisibleLines(box.height, box.y)) << "id " << box.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Res, ResStringFitTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
