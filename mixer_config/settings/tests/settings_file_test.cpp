/*
 * Checks the text form of settings files in both directions: Encode turns Settings into text, and
 * Decode gives back either settings or an error with a refusal, a line, a key and further details.
 * Round trips show that nothing is lost but what a line of UTF-8 cannot hold or what is too long.
 * The kMalformed table pairs bad files with the exact error expected, and a shared UTF-8 table is
 * run through both the file reader and the converters. The last test stays just inside the size
 * limits that the table oversteps.
 */
#include "mixer_config/settings/core/settings_file.hpp"

#include "common/core/tests/malformed_utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using settings::Choice;
using settings::Decode;
using settings::Encode;
using settings::Refusal;
using settings::Settings;

// Must stand above kMalformed, whose rows are built from it: objects like these are initialized in
// the order they are defined in the file.
const std::string kHeader = "QX-7000 settings file, format 1\n";

Settings FullSettings() {
    Settings s;
    s.choices[0] = Choice{3, u"CH1 (Post Fader)"};
    s.choices[1] = Choice{0, u"CH2 (Post Trim)"};
    s.choices[2] = Choice{7, u"MASTER"};
    s.choices[3] = Choice{4, u"CROSSFADER A"};
    s.choices[4] = Choice{8, u"REC OUT"};
    s.choices[5] = Choice{1, u"0 dB"};
    // The highest number of blocks a file may hold; 31 is refused as out of range.
    s.bufferBlocks = 30;
    return s;
}

TEST(SettingsFile, RoundTripsEverySetting) {
    const Settings s = FullSettings();
    const std::string text = Encode(s);
    const auto decoded = Decode(text);
    // Stops the test here on a refusal, since the next line dereferences the optional settings.
    ASSERT_EQ(decoded.error.refusal, Refusal::None) << text;
    EXPECT_EQ(*decoded.settings, s);
    // Compared without the line end: kHeader ends in a bare LF, while Encode ends its lines with
    // CR LF.
    EXPECT_EQ(text.substr(0, kHeader.size() - 1), kHeader.substr(0, kHeader.size() - 1));
    EXPECT_NE(text.find("USB1/2 = 3 \"CH1 (Post Fader)\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ASIOBufferBlocks = 30\r\n"), std::string::npos) << text;
}

// Texts in any script, quotes, backslashes, tabs and characters beyond the BMP keep every
// code unit; a part of the settings (no mixer) round-trips as that part.
TEST(SettingsFile, RoundTripsTextsCodeUnitForCodeUnit) {
    // The texts ending in a backslash or a quote are the hard ones: unless both are escaped, the
    // closing quote would be taken as part of the text or the text would end too soon.
    const std::u16string texts[] = {
        u"",
        u"say \"hi\" \\ back\\",
        u"\\\"",
        u"\u30DF\u30AD\u30B5\u30FC \u0412\u044B\u0445\u043E\u0434 \u00E9\u00DF",
        u"tab\there",
        u"\U0001F3A7 headphones",
        u"  padded  ",
    };
    for (const auto& text : texts) {
        Settings s;
        s.choices[2] = Choice{5, text};
        const auto decoded = Decode(Encode(s));
        ASSERT_EQ(decoded.error.refusal, Refusal::None) << Encode(s);
        EXPECT_EQ(decoded.settings->choices[2]->text, text);
        // What was not set before saving must come back empty, not as a default value, or a load
        // would change settings the file does not speak of.
        EXPECT_FALSE(decoded.settings->bufferBlocks);
        EXPECT_FALSE(decoded.settings->choices[0]);
    }
    Settings bufferOnly;
    bufferOnly.bufferBlocks = 1;
    EXPECT_EQ(*Decode(Encode(bufferOnly)).settings, bufferOnly);
}

// A choice whose item had no text is written with an empty one and a comment that says so.
TEST(SettingsFile, AChoiceWithoutTextIsSavedWithAComment) {
    Settings s;
    s.choices[1] = Choice{4, u""};
    const std::string text = Encode(s);
    // The comment stands right above its setting, and both lines end in CR LF.
    EXPECT_NE(text.find("# USB3/4: the mixer gave no text for item 4; a load chooses it by its index.\r\n"
                        "USB3/4 = 4 \"\"\r\n"),
              std::string::npos)
        << text;
    const auto decoded = Decode(text);
    ASSERT_EQ(decoded.error.refusal, Refusal::None) << text;
    // The comment is skipped on reading, so it does not alter the settings.
    EXPECT_EQ(*decoded.settings, s);
}

// What cannot stand on one line of UTF-8 is saved as U+FFFD: the choice then matches by its index.
TEST(SettingsFile, SavesLineBreaksAndLoneSurrogatesAsReplacementCharacters) {
    Settings s;
    // CR and LF are replaced one by one, so the two units give two U+FFFD and the length stays the
    // same.
    s.choices[0] = Choice{1, u"two\r\nlines"};
    s.choices[1] = Choice{2, std::u16string(u"x") + char16_t(0xD800) + u"y"};
    // Longer than kMaxSavedTextUnits: the text is cut to that length and the file is still
    // accepted.
    s.choices[2] = Choice{3, std::u16string(2000, u'a')};
    const auto decoded = Decode(Encode(s));
    ASSERT_EQ(decoded.error.refusal, Refusal::None);
    EXPECT_EQ(decoded.settings->choices[0]->text, u"two\uFFFD\uFFFDlines");
    EXPECT_EQ(decoded.settings->choices[1]->text, u"x\uFFFDy");
    EXPECT_EQ(decoded.settings->choices[2]->text.size(), settings::kMaxSavedTextUnits);
}

// Hand-written files: LF or CRLF, a byte-order mark, blanks, comments, any order of keys.
TEST(SettingsFile, ReadsHandWrittenFiles) {
    // Every form must give the same two settings. The last one has a blank after the header, a
    // plus sign, a leading zero read as decimal 7, and no line end at all.
    const std::string files[] = {
        kHeader + "USB3/4=1 \"B\"\nASIOBufferBlocks=7\n",
        "\xEF\xBB\xBF" + kHeader + "\n# a comment\n   # another\n\tASIOBufferBlocks = 7\nUSB3/4 =  1   \"B\"  \n",
        "QX-7000 settings file, format 1\r\nASIOBufferBlocks = 7\r\n\r\nUSB3/4 = 1 \"B\"\r\n",
        "QX-7000 settings file, format 1 \r\nUSB3/4 = +1 \"B\"\r\nASIOBufferBlocks = 07",
    };
    for (const auto& file : files) {
        const auto decoded = Decode(file);
        ASSERT_EQ(decoded.error.refusal, Refusal::None) << file;
        EXPECT_EQ(decoded.settings->bufferBlocks, 7);
        EXPECT_EQ(decoded.settings->choices[1], (Choice{1, u"B"}));
    }
}

// A file and the exact error it must give. The line is 0 when the refusal concerns the file as a
// whole, and the key is empty when none is reported.
struct Malformed {
    const char* name;
    std::string bytes;
    Refusal refusal;
    int line;
    const char* key;
};

// The length includes the leading "# ", so 4097 gives 4095 times 'x'. It must be at least 2, as
// the unsigned subtraction would wrap around.
std::string LongLine(std::size_t chars) { return "# " + std::string(chars - 2, 'x'); }
// Puts a zero byte after each character, low byte first, which is right for ASCII alone: "Q"
// becomes 0x51 0x00.
std::string Utf16Le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += c, out += '\0';
    return out;
}

// Rows with a NUL inside need the s suffix, because a plain literal would end at the NUL when made
// into a string. The 10 MB row is filled to exactly kMaxFileBytes, the first size refused. The
// newer format has a key unknown to this one and must still be refused for its format, so the
// header is judged before the keys.
const Malformed kMalformed[] = {
    {"empty", "", Refusal::Empty, 0, ""},
    {"only a byte-order mark", "\xEF\xBB\xBF", Refusal::Empty, 0, ""},
    {"header and no setting", kHeader + "# nothing\n\n", Refusal::Empty, 0, ""},
    {"NUL byte", kHeader + "ASIOBufferBlocks = 4\0\n"s, Refusal::NotText, 2, ""},
    {"control character", kHeader + "USB1/2 = 1 \"a\x01\"\n", Refusal::NotText, 2, ""},
    {"invalid UTF-8", kHeader + "# ok\nUSB1/2 = 1 \"\xC3\x28\"\n", Refusal::NotText, 3, ""},
    {"overlong UTF-8", kHeader + "USB1/2 = 1 \"\xC0\xAF\"\n", Refusal::NotText, 2, ""},
    {"UTF-8 surrogate", kHeader + "USB1/2 = 1 \"\xED\xA0\x80\"\n", Refusal::NotText, 2, ""},
    {"cut UTF-8 at the end", kHeader + "USB1/2 = 1 \"\xE3\x81", Refusal::NotText, 2, ""},
    {"lone CR inside a line", kHeader + "ASIOBufferBlocks = 4\r# x\n", Refusal::NotText, 2, ""},
    {"UTF-16 LE with mark", "\xFF\xFE" + Utf16Le(kHeader), Refusal::Utf16, 0, ""},
    {"UTF-16 BE with mark", "\xFE\xFF\0Q"s, Refusal::Utf16, 0, ""},
    {"UTF-16 LE without mark", Utf16Le(kHeader), Refusal::Utf16, 0, ""},
    {"10 MB", kHeader + std::string(settings::kMaxFileBytes - kHeader.size(), '\n'), Refusal::TooLarge, 0, ""},
    {"line of 4097 characters", kHeader + LongLine(4097) + "\nASIOBufferBlocks = 4\n", Refusal::LineTooLong, 2, ""},
    {"another kind of file", "[settings]\nASIOBufferBlocks = 4\n", Refusal::NotSettings, 1, ""},
    {"header not first", "# x\n" + kHeader + "ASIOBufferBlocks = 4\n", Refusal::NotSettings, 1, ""},
    {"format 0", "QX-7000 settings file, format 0\nASIOBufferBlocks = 4\n", Refusal::NotSettings, 1, ""},
    {"format not a number", "QX-7000 settings file, format one\nASIOBufferBlocks = 4\n", Refusal::NotSettings, 1, ""},
    {"newer format", "QX-7000 settings file, format 2\nNewKey = whatever\n", Refusal::NewerFormat, 1, ""},
    {"no equals sign", kHeader + "ASIOBufferBlocks 4\n", Refusal::Syntax, 2, ""},
    {"blocks not a number", kHeader + "ASIOBufferBlocks = four\n", Refusal::Syntax, 2, "ASIOBufferBlocks"},
    {"choice without text", kHeader + "USB1/2 = 3\n", Refusal::Syntax, 2, "USB1/2"},
    {"choice without index", kHeader + "USB1/2 = \"MASTER\"\n", Refusal::Syntax, 2, "USB1/2"},
    {"unclosed quote", kHeader + "USB1/2 = 3 \"MASTER\n", Refusal::Syntax, 2, "USB1/2"},
    {"text after the quote", kHeader + "USB1/2 = 3 \"MASTER\" x\n", Refusal::Syntax, 2, "USB1/2"},
    {"unknown escape", kHeader + "USB1/2 = 3 \"MA\\nSTER\"\n", Refusal::Syntax, 2, "USB1/2"},
    {"escape at the end", kHeader + "USB1/2 = 3 \"MASTER\\\"\n", Refusal::Syntax, 2, "USB1/2"},
    {"unknown key", kHeader + "ASIOBufferBlocks = 4\nTab = 2\n", Refusal::UnknownKey, 3, "Tab"},
    {"key in another case", kHeader + "usb1/2 = 3 \"x\"\n", Refusal::UnknownKey, 2, "usb1/2"},
    {"duplicate key", kHeader + "USB5/6 = 1 \"a\"\n# x\nUSB5/6 = 2 \"b\"\n", Refusal::DuplicateKey, 4, "USB5/6"},
    {"blocks 0", kHeader + "ASIOBufferBlocks = 0\n", Refusal::OutOfRange, 2, "ASIOBufferBlocks"},
    {"blocks 31", kHeader + "ASIOBufferBlocks = 31\n", Refusal::OutOfRange, 2, "ASIOBufferBlocks"},
    {"blocks huge", kHeader + "ASIOBufferBlocks = 99999999999999999999\n", Refusal::OutOfRange, 2, "ASIOBufferBlocks"},
    {"negative index", kHeader + "USBOutputLevel = -1 \"x\"\n", Refusal::OutOfRange, 2, "USBOutputLevel"},
    {"index 256", kHeader + "USB9/10 = 256 \"x\"\n", Refusal::OutOfRange, 2, "USB9/10"},
    // A good first setting does not get through when a later line is bad.
    {"bad line after a good one", kHeader + "USB1/2 = 3 \"x\"\nASIOBufferBlocks = 50\n", Refusal::OutOfRange, 3,
     "ASIOBufferBlocks"},
};

TEST(SettingsFile, RefusesMalformedFilesNamingLineAndCause) {
    for (const Malformed& m : kMalformed) {
        const auto decoded = Decode(m.bytes);
        EXPECT_EQ(decoded.error.refusal, m.refusal) << m.name;
        EXPECT_EQ(decoded.error.line, m.line) << m.name;
        EXPECT_EQ(decoded.error.key, m.key) << m.name;
        // A refused file yields no settings at all, not even those read before the bad line.
        EXPECT_FALSE(decoded.settings.has_value()) << m.name;
    }
}

// The shared table: every malformed row is refused wherever it stands, in a text or a comment,
// and in the converter; every boundary row is read exactly.
TEST(SettingsFile, RefusesEveryMalformedUtf8RowAndReadsEveryBoundary) {
    for (const auto& row : utf8_cases::kMalformed) {
        // The bytes stand between letters, in a comment, and right before the closing quote, where
        // a cut sequence might swallow the quote.
        for (const std::string& line : {"USB1/2 = 1 \"a" + row.bytes + "b\"", "# " + row.bytes, "USB1/2 = 1 \"" + row.bytes + "\""}) {
            const auto decoded = Decode(kHeader + "ASIOBufferBlocks = 4\n" + line + "\n");
            EXPECT_EQ(decoded.error.refusal, Refusal::NotText) << row.what;
            EXPECT_EQ(decoded.error.line, 3) << row.what;
        }
        // Here the file ends inside the quoted text. Bad bytes must outrank the missing quote,
        // which alone would be a Syntax refusal.
        EXPECT_EQ(Decode(kHeader + "USB1/2 = 1 \"" + row.bytes).error.refusal, Refusal::NotText) << row.what;
        EXPECT_FALSE(settings::Utf8ToUtf16(row.bytes).has_value()) << row.what;
        EXPECT_FALSE(settings::Utf8ToUtf16("x" + row.bytes + "y").has_value()) << row.what;
    }
    for (const auto& row : utf8_cases::kValid) {
        // A failed conversion turns into "?" and shows up as a mismatch instead of an access to an
        // empty optional.
        EXPECT_EQ(settings::Utf8ToUtf16(row.bytes).value_or(u"?"), row.units) << row.what;
        EXPECT_EQ(settings::Utf16ToUtf8(row.units), row.bytes) << row.what;
        if (row.units == u"\u007F") continue;  // valid UTF-8, but a control character in a file
        const auto decoded = Decode(kHeader + "USB1/2 = 1 \"" + row.bytes + "\"\n");
        ASSERT_EQ(decoded.error.refusal, Refusal::None) << row.what;
        EXPECT_EQ(decoded.settings->choices[0]->text, row.units) << row.what;
    }
}

TEST(SettingsFile, RefusalsCarryTheirDetails) {
    const auto duplicate = Decode(kHeader + "USB5/6 = 1 \"a\"\n# x\nUSB5/6 = 2 \"b\"\n");
    EXPECT_EQ(duplicate.error.firstLine, 2);
    const auto range = Decode(kHeader + "ASIOBufferBlocks = 31\n");
    EXPECT_EQ(range.error.low, 1);
    EXPECT_EQ(range.error.high, 30);
    const auto newer = Decode("QX-7000 settings file, format 12\n");
    // Both digits are read, so the message can name the real format and not just its first digit.
    EXPECT_EQ(newer.error.version, 12);
}

// The limits are where they are said to be: one byte and one character less passes.
TEST(SettingsFile, AcceptsFilesJustInsideTheLimits) {
    // One character less than the refused row, counting the "# " but not the line end.
    const std::string body = kHeader + LongLine(4096) + "\nASIOBufferBlocks = 4\n";
    EXPECT_EQ(Decode(body).error.refusal, Refusal::None);
    // 4096 characters of three bytes each.
    std::string wide = kHeader + "# ";
    // With the "# " this makes 4096 characters but 12284 bytes, so it passes only if the limit
    // counts characters and not bytes.
    for (int i = 0; i < 4094; ++i) wide += "\xE3\x81\x82";
    EXPECT_EQ(Decode(wide + "\nASIOBufferBlocks = 4\n").error.refusal, Refusal::None);
    std::string big = kHeader + "ASIOBufferBlocks = 4\n";
    // Blank lines fill the file to one byte below kMaxFileBytes, the largest size accepted.
    big += std::string(settings::kMaxFileBytes - 1 - big.size(), '\n');
    EXPECT_EQ(Decode(big).error.refusal, Refusal::None);
}

}  // namespace
