// Every wrapped text of every table, laid out as the pages lay it out (the wrap rule, the
// language's fonts as the dialog makes them, the pages' label boxes), line by line: the rule
// breaks at the last plain space, so the tables hold no-break spaces and line feeds where a
// break must not fall or the rule finds no good one.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "mixer_config/services/core/startup.hpp"
#include "mixer_config/drawing/core/line_breaker.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "string_ids.h"
#include "tests/support/string_tables.hpp"

namespace {

using testsupport::TableString;

constexpr wchar_t kNoBreakSpace = 0x00A0;

// A wrapped label as its page renders it: text offset, nominal size, right margin (final pixels).
struct Box {
    int id;
    int x, y, width, height, rightMargin;
};
const Box kTranslatedBoxes[] = {
    {IDS_DRIVER_PROBLEM, 0, 0, 500, 40, 0},                // About, driver problem
    {IDS_ASIO_EXPLANATION, 0, 0, 519, 100, 0},             // ASIO page
    {IDS_ASIO_DRIVER_IN_USE, 34, 22, 388, 186, 30},        // ASIO overlay
    {IDS_ASIO_NOT_INSTALLED_FORMAT, 34, 22, 388, 186, 30}, // ASIO overlay
    {IDS_OUTPUT_EXPLANATION, 0, 0, 208, 52, 0},            // MIXER OUTPUT
    {IDS_INPUT_EXPLANATION_SOFTWARE, 0, 0, 208, 56, 0},    // MIXER INPUT
    {IDS_INPUT_EXPLANATION_MIXER, 0, 0, 208, 70, 0},       // MIXER INPUT
};
// The routing pages' headings: neutral texts of the Japanese table, in Arial in every language.
const Box kHeadingBoxes[] = {
    {IDS_HEADING_SOFTWARE_INPUT, 0, 0, 248, 14, 0},  {IDS_HEADING_MIXER_OUTPUT, 0, 0, 248, 14, 0},
    {IDS_HEADING_USB_OUTPUT_LEVEL, 0, 0, 248, 14, 0}, {IDS_HEADING_SOFTWARE_OUTPUT, 0, 0, 248, 14, 0},
    {IDS_HEADING_MIXER_INPUT, 0, 0, 248, 14, 0},
};
constexpr LANGID kNeutralTable = 1041;
constexpr int kLineStep = 56, kEmHeight = 48;  // enlarged pixels

bool In(wchar_t c, const wchar_t* set) { return c != 0 && std::wcschr(set, c) != nullptr; }

// Letters and digits of the alphabetic scripts the tables use (Latin, Cyrillic): their words
// break only at spaces.
bool IsWordLetter(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
           (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x0400 && c <= 0x04FF);
}
// Inside a word: "DJ-Software", "l’utilitaire", "DJ/production", "USB1/2".
bool IsWordJoiner(wchar_t c) { return In(c, L"-/'\u2019"); }
bool IsKatakana(wchar_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }
bool IsSpace(wchar_t c) { return c == L' ' || c == kNoBreakSpace; }

// Kinsoku and its western kin: what may not begin a line, what may not end one.
const wchar_t kClosing[] =
    L")]}.,:;!?%\u00BB\u201D\u2019\u3001\u3002\uFF0C\uFF0E\uFF09\u300D\u300F\u3011\u3015\u3009\u300B"
    L"\uFF1A\uFF1B\uFF01\uFF1F\u30FB\u30FC\u309D\u309E\u30FD\u30FE\u3005";
const wchar_t kSmallKana[] =
    L"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
    L"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
const wchar_t kOpening[] = L"([{\u00AB\u201E\uFF08\u300C\u300E\u3010\u3014\u3008\u300A";

// German quotes „…“: U+201C closes there, opens elsewhere.
bool Opens(wchar_t c, LANGID language) {
    return In(c, kOpening) || (c == 0x201C && PRIMARYLANGID(language) != LANG_GERMAN);
}
bool Closes(wchar_t c, LANGID language) {
    return In(c, kClosing) || In(c, kSmallKana) || (c == 0x201C && PRIMARYLANGID(language) == LANG_GERMAN);
}
bool IsPunctuation(wchar_t c) {
    return In(c, kClosing) || In(c, kOpening) || In(c, L"\"\u201C\u2018\u201A-/");
}

std::string Utf8(const std::wstring& s) {
    if (s.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Without leading and trailing spaces of either kind.
std::wstring Trimmed(std::wstring_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return std::wstring(s);
}

// One Latin or Cyrillic word, perhaps with punctuation around it ("DJ", "(Audio", "« USB »."):
// of the parts between spaces of either kind, exactly one holds letters, and nothing else.
bool IsOneWord(const std::wstring& line) {
    int words = 0;
    bool inWord = false;
    for (wchar_t c : line) {
        if (IsSpace(c)) {
            inWord = false;
        } else if (IsWordLetter(c)) {
            if (!inWord) ++words;
            inWord = true;
        } else if (!IsWordJoiner(c) && !IsPunctuation(c)) {
            return false;
        }
    }
    return words == 1;
}

// Characters other than spaces and punctuation.
std::size_t Letters(const std::wstring& line) {
    std::size_t n = 0;
    for (wchar_t c : line) n += !IsSpace(c) && !IsPunctuation(c);
    return n;
}

// widths: of each line; available: the box's width for text (enlarged pixels).
std::wstring LineFaults(const std::wstring& text, const std::vector<label_layout::Line>& lines,
                        const std::vector<int>& widths, int available, const Box& box, LANGID language) {
    // Chinese and Japanese words are not set apart by spaces: a break at the space beside a
    // Latin word leaves a ragged line that the next line's characters would have filled.
    const bool breaksAnywhere = PRIMARYLANGID(language) == LANG_CHINESE || PRIMARYLANGID(language) == LANG_JAPANESE;
    std::wstring faults;
    auto fault = [&](std::size_t row, const std::wstring& line, const wchar_t* what) {
        faults += L"  line " + std::to_wstring(row + 1) + L" \"" + line + L"\": " + what + L"\n";
    };
    const int bottom = 4 * box.height + 8;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const auto& l = lines[row];
        if (l.length == 0) continue;
        const std::wstring line = Trimmed(std::wstring_view(text).substr(l.start, l.length));
        const std::size_t end = l.start + l.length;
        // A paragraph that fits on its line is the author's line, whatever it holds.
        const bool wholeParagraph = (l.start == 0 || text[l.start - 1] == L'\n') &&
                                    (end == text.size() || text[end] == L'\n');
        if (4 * box.y + 10 + kLineStep * static_cast<int>(row) + kEmHeight > bottom)
            fault(row, line, L"below the box's bottom");
        if (line.empty()) continue;
        if (!wholeParagraph && IsOneWord(line)) fault(row, line, L"only one Latin word");
        bool onlyPunctuation = true;
        for (wchar_t c : line) onlyPunctuation = onlyPunctuation && (IsPunctuation(c) || IsSpace(c));
        if (onlyPunctuation) fault(row, line, L"only punctuation");
        if (row > 0 && Closes(line.front(), language)) fault(row, line, L"starts with closing punctuation or small kana");
        if (end < text.size() && text[end] != L'\n' && Opens(line.back(), language))
            fault(row, line, L"ends with opening punctuation");
        if (breaksAnywhere && end < text.size() && text[end] == L' ' && 3 * widths[row] < 2 * available)
            fault(row, line, L"broken at a space, less than two thirds full");
        const bool endsParagraph = end == text.size() || text[end] == L'\n';
        if (breaksAnywhere && endsParagraph && !wholeParagraph && Letters(line) < 2)
            fault(row, line, L"a paragraph's last line of one character");
        // A break the rule made without a space: the characters on both sides must not belong
        // to one word.
        if (end < text.size() && text[end] != L'\n' && text[end] != L' ') {
            const wchar_t before = text[end - 1], after = text[end];
            const wchar_t beforeThat = end >= 2 ? text[end - 2] : 0;
            const bool latinSplit = (IsWordLetter(before) || (IsWordJoiner(before) && IsWordLetter(beforeThat))) &&
                                    (IsWordLetter(after) || IsWordJoiner(after));
            if (latinSplit) fault(row, line, L"splits a Latin word");
            if (IsKatakana(before) && IsKatakana(after)) fault(row, line, L"splits a katakana word");
        }
    }
    return faults;
}

// The dialog's fonts for a language and the one its wrapped labels use.
struct LanguageFonts {
    explicit LanguageFonts(HDC dc, LANGID language) {
        const std::wstring face = ChooseLanguageFace(dc, TableString(language, IDS_FONT_FACE).c_str());
        fonts = CreateLabelFonts(face.c_str(), startup::UsesBoldFaceFor(language));
        western = startup::IsWesternLanguageFor(language);
    }
    HFONT Wrapped() const { return western ? fonts.labelFont.get() : fonts.textFont.get(); }
    LabelFonts fonts;
    bool western = true;
};

// The text as the page shows it: the model name in place of the one conversion.
std::wstring PageText(LANGID language, int id) {
    std::wstring text = TableString(language, id);
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, L"QX-7000");
    return text;
}

class ResStringLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dc = ::CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        languages = testsupport::TableLanguages(IDS_ASIO_EXPLANATION);
        ASSERT_EQ(languages.size(), 12u);
    }
    void TearDown() override {
        if (dc) ::DeleteDC(dc);
    }

    static int Available(const Box& box) { return 4 * (box.width - box.rightMargin) + 8 - (4 * box.x + 10); }

    std::vector<label_layout::Line> Layout(HFONT font, const std::wstring& text, int available) const {
        const HGDIOBJ old = ::SelectObject(dc, font);
        auto lines = label_layout::BreakLinesExact(text, available, [this](const wchar_t* part, std::size_t count) {
            SIZE extent = {};
            ::GetTextExtentPoint32W(dc, part, static_cast<int>(count), &extent);
            return static_cast<int>(extent.cx);
        });
        ::SelectObject(dc, old);
        return lines;
    }

    // Checks the text in the box; answers the layout's lines for the message.
    void ExpectReadableLines(LANGID language, HFONT font, const Box& box) const {
        const std::wstring text = PageText(language, box.id);
        ASSERT_FALSE(text.empty()) << "language " << language << " id " << box.id;
        const auto lines = Layout(font, text, Available(box));
        std::wstring shown;
        std::vector<int> widths;
        const HGDIOBJ old = ::SelectObject(dc, font);
        for (const auto& l : lines) {
            shown += L"  | " + text.substr(l.start, l.length) + L"\n";
            SIZE extent = {};
            ::GetTextExtentPoint32W(dc, text.c_str() + l.start, static_cast<int>(l.length), &extent);
            widths.push_back(extent.cx);
        }
        ::SelectObject(dc, old);
        const std::wstring faults = LineFaults(text, lines, widths, Available(box), box, language);
        EXPECT_TRUE(faults.empty()) << "language " << language << " id " << box.id << ":\n"
                                    << Utf8(faults) << " laid out as\n"
                                    << Utf8(shown);
    }

    HDC dc = nullptr;
    std::vector<LANGID> languages;
};

TEST_F(ResStringLinesTest, EveryWrappedTextReadsWellInItsBox) {
    for (LANGID language : languages) {
        const LanguageFonts fonts(dc, language);
        for (const Box& box : kTranslatedBoxes) ExpectReadableLines(language, fonts.Wrapped(), box);
    }
    const LanguageFonts neutral(dc, kNeutralTable);
    for (const Box& box : kHeadingBoxes) ExpectReadableLines(kNeutralTable, neutral.fonts.labelFont.get(), box);
}

// The rule never breaks at a no-break space, and each font draws it exactly as a space.
TEST_F(ResStringLinesTest, NoBreakSpaceHoldsAndDrawsAsASpace) {
    for (LANGID language : languages) {
        const LanguageFonts fonts(dc, language);
        const HFONT font = fonts.Wrapped();
        const HGDIOBJ old = ::SelectObject(dc, font);
        WORD glyph = 0;
        const wchar_t nbsp[] = {kNoBreakSpace, 0};
        ::GetGlyphIndicesW(dc, nbsp, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
        EXPECT_NE(glyph, 0xFFFF) << "language " << language << ": the font has no no-break space";
        ::SelectObject(dc, old);

        // Drawn: "USB X" and "USB<nbsp>X" give the same pixels.
        auto draw = [&](const std::wstring& s) {
            BITMAPINFO info = {};
            info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -80, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
            const HGDIOBJ oldFont = ::SelectObject(dc, font);
            RECT all = {0, 0, 400, 80};
            ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            ::DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &all, 0);
            ::GdiFlush();
            std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + 400 * 80);
            ::SelectObject(dc, oldFont);
            ::SelectObject(dc, oldBitmap);
            ::DeleteObject(bitmap);
            return pixels;
        };
        const auto plain = draw(L"USB X"), drawnHeld = draw(std::wstring(L"USB") + kNoBreakSpace + L"X");
        EXPECT_NE(plain, draw(L"USBX")) << "language " << language;  // the picture shows the space
        EXPECT_EQ(plain, drawnHeld) << "language " << language;

        // Laid out where "x AB CD" does not fit but "x AB C" does: the rule breaks at the plain
        // space before "AB", not at the no-break space after it.
        const std::wstring held = std::wstring(L"x AB") + kNoBreakSpace + L"CD";
        ::SelectObject(dc, font);
        SIZE fits = {};
        ::GetTextExtentPoint32W(dc, L"x AB C", 6, &fits);
        ::SelectObject(dc, old);
        const auto plainLines = Layout(font, L"x AB CD", fits.cx);
        ASSERT_EQ(plainLines.size(), 2u) << "language " << language;
        EXPECT_EQ(plainLines[0].length, 4u) << "language " << language;
        const auto heldLines = Layout(font, held, fits.cx);
        ASSERT_EQ(heldLines.size(), 2u) << "language " << language;
        EXPECT_EQ(heldLines[0].length, 1u) << "language " << language << ": broke at the no-break space";
    }
}

}  // namespace
