/*
 * Checks the device file's single line in both directions: EncodeDeviceFile writes it as UTF-16
 * with a mark, and DecodeDeviceFile reads it back from UTF-16, UTF-8 or ANSI bytes. The helpers
 * build the bytes of each encoding, and Decode hands them over with Latin1 in place of the
 * system's ANSI conversion. Latin1 leaves its last input in the shared ansiInput, which must be
 * read before another ANSI decode replaces it. The last test covers the file's path.
 */
#include "masterout_config/core/device_file.hpp"

#include "common/core/tests/malformed_utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using masterout::DecodeDeviceFile;
using masterout::EncodeDeviceFile;

// Writes each unit low byte first and drops whatever lies above 16 bits, so a character beyond the
// BMP has to be given as its two surrogates. Without bom the bytes serve as a piece to append, or
// as a file that lacks its mark.
std::vector<std::uint8_t> Utf16(std::wstring_view text, bool bom = true) {
    std::vector<std::uint8_t> bytes;
    if (bom) bytes = {0xFF, 0xFE};
    for (wchar_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    }
    return bytes;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::vector<std::uint8_t> Utf8(std::string_view text) { return Bytes("\xEF\xBB\xBF" + std::string(text)); }

// The ANSI code page as a test's stand-in: Latin-1, a byte a unit; it records what it was given.
std::string ansiInput;
std::wstring Latin1(std::string_view bytes) {
    ansiInput = bytes;
    std::wstring units;
    // Where char is signed, 0xE9 would widen to a negative number. Going through unsigned char
    // makes it U+00E9.
    for (char b : bytes) units.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b)));
    return units;
}

std::wstring Decode(const std::vector<std::uint8_t>& bytes) { return DecodeDeviceFile(bytes.data(), bytes.size(), Latin1); }

TEST(masterout_device_file, none_is_the_byte_order_mark_alone_and_reads_empty) {
    const auto bytes = EncodeDeviceFile(std::nullopt);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFF, 0xFE}));
    EXPECT_EQ(Decode(bytes), L"");
}

TEST(masterout_device_file, what_is_written_reads_back_unchanged) {
    const std::wstring texts[] = {L"Disable", L"Speakers - Realtek \x00E9\x4E2D", std::wstring(1023, L'x'), L"a"};
    for (const auto& text : texts) {
        const auto bytes = EncodeDeviceFile(text);
        // Two bytes of mark and two for each unit, so neither a line feed nor a terminating zero
        // is written.
        EXPECT_EQ(bytes.size(), 2 + text.size() * 2);
        EXPECT_EQ(Decode(bytes), text);
    }
}

TEST(masterout_device_file, line_breaks_are_written_as_spaces) {
    // A CR LF pair becomes two spaces, not one, so the replacement leaves the length as it was.
    EXPECT_EQ(Decode(EncodeDeviceFile(std::wstring(L"Line\r\nOut\rA\nB"))), L"Line  Out A B");
}

// The first mark is taken off and a second one is kept as text, as the last row shows.
TEST(masterout_device_file, decoding_odd_inputs_gives_defined_lines) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::wstring line;
    } cases[] = {
        {"empty file", {}, L""},
        {"odd length: the last byte is ignored", [] { auto b = Utf16(L"Disable"); b.push_back('x'); return b; }(),
         L"Disable"},
        {"only the mark twice", Utf16(L"\xFEFF"), L"\xFEFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.line) << c.what;
    // A null pointer gives the empty line even when the size claims 10 bytes.
    EXPECT_EQ(DecodeDeviceFile(nullptr, 10, Latin1), L"");
}

TEST(masterout_device_file, the_mark_decides_the_encoding) {
    using masterout::DeviceFileEncoding;
    // The literal "\xEF\xBB" is kept apart from "Disable" because a hex escape takes in each hex
    // digit after it, and D is one. Unmarked UTF-16 text "Disable" starts with the bytes 'D' and
    // 0, so read as 8-bit text it ends after "D".
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        DeviceFileEncoding encoding;
        std::wstring line;
    } cases[] = {
        {"UTF-16 LE mark", Utf16(L"Caf\x00E9 - \x4E2D"), DeviceFileEncoding::Utf16Le, L"Caf\x00E9 - \x4E2D"},
        {"UTF-8 mark", Utf8("Caf\xC3\xA9 - \xE4\xB8\xAD"), DeviceFileEncoding::Utf8, L"Caf\x00E9 - \x4E2D"},
        {"no mark: ANSI", Bytes("Caf\xE9 - Disable"), DeviceFileEncoding::Ansi, L"Caf\x00E9 - Disable"},
        {"UTF-16 without its mark is 8-bit text up to its first NUL", Utf16(L"Disable", false),
         DeviceFileEncoding::Ansi, L"D"},
        {"UTF-16 BE mark is no mark", Bytes("\xFE\xFF\0D"), DeviceFileEncoding::Ansi, L"\x00FE\x00FF"},
        {"half a UTF-8 mark is no mark", Bytes("\xEF\xBB" "Disable"), DeviceFileEncoding::Ansi,
         L"\x00EF\x00BB" L"Disable"},
        {"one byte of the UTF-16 mark", Bytes("\xFF"), DeviceFileEncoding::Ansi, L"\x00FF"},
        {"the UTF-8 mark alone", Utf8(""), DeviceFileEncoding::Utf8, L""},
    };
    for (const auto& c : cases) {
        // The encoding is checked apart from the text, since plain ASCII would decode alike as
        // UTF-8 and ANSI and hide a wrong choice.
        EXPECT_EQ(masterout::DetectDeviceFileEncoding(c.bytes.data(), c.bytes.size()), c.encoding) << c.what;
        EXPECT_EQ(Decode(c.bytes), c.line) << c.what;
    }
    // The whole file goes to the ANSI conversion, so that a character of two bytes stays whole.
    Decode(Bytes("ab\x81\ncd"));
    EXPECT_EQ(ansiInput, "ab\x81\ncd");
}

// The line rules hold in every encoding: each row is one text, written in each.
TEST(masterout_device_file, line_rules_hold_in_each_encoding) {
    // The line keeps its line feed, and CR LF is folded into that one character. In the CR LF row
    // the 1023 letters already fill the line, so the line feed no longer fits. The NUL row gives
    // its length of 8, because a string made from the literal alone would stop at the zero.
    struct Case {
        const char* what;
        std::string text;  // ASCII: the same bytes in UTF-8 and ANSI
        std::wstring line;
    } cases[] = {
        {"several lines: the first with its line feed", "Disable\r\nSpeakers", L"Disable\n"},
        {"line feed at the end", "Disable\n", L"Disable\n"},
        {"lone carriage return is kept", "Dis\rable", L"Dis\rable"},
        {"NUL ends the text", std::string("Dis\0able", 8), L"Dis"},
        {"1023 characters at most", std::string(1500, 'y'), std::wstring(1023, L'y')},
        {"CR LF counts once", std::string(1023, 'y') + "\r\n", std::wstring(1023, L'y')},
        {"empty", "", L""},
    };
    for (const auto& c : cases) {
        // Copying char by char is a correct widening here because the rows are ASCII.
        const std::wstring wide(c.text.begin(), c.text.end());
        EXPECT_EQ(Decode(Utf16(wide)), c.line) << "UTF-16: " << c.what;
        EXPECT_EQ(Decode(Utf8(c.text)), c.line) << "UTF-8: " << c.what;
        EXPECT_EQ(Decode(Bytes(c.text)), c.line) << "ANSI: " << c.what;
    }
}

TEST(masterout_device_file, utf8_decodes_as_the_system_does) {
    // Bytes that form no valid sequence give one U+FFFD each, not one for the whole sequence: the
    // three bytes ED A0 80 give three. A valid four-byte sequence gives two units, so F0 9F 8E B5
    // (U+1F3B5) becomes D83C DFB5. In the last row the line feed after the broken sequence is
    // still read as a line feed.
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring line;
    } cases[] = {
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5", L"\x00E9\x20AC\xD83C\xDFB5"},
        {"the last of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", L"\x007F\x07FF\xFFFF\xDBFF\xDFFF"},
        {"a stray continuation byte", "a\x80" "b", L"a\xFFFD" L"b"},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"a surrogate written as UTF-8", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"cut short at the end", "ab\xE2\x82", L"ab\xFFFD\xFFFD"},
        {"cut short by a line feed", "\xE2\n", L"\xFFFD\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(Utf8(c.bytes)), c.line) << c.what;
}

// The shared table: one U+FFFD for each byte of a malformed row, and the reading goes on after
// it; every boundary row exactly.
TEST(masterout_device_file, utf8_shared_table) {
    for (const auto& row : utf8_cases::kMalformed)
        EXPECT_EQ(Decode(Utf8("a" + row.bytes + "b")), L"a" + std::wstring(row.bytes.size(), L'\xFFFD') + L"b") << row.what;
    for (const auto& row : utf8_cases::kValid)
        EXPECT_EQ(Decode(Utf8(row.bytes)), std::wstring(row.units.begin(), row.units.end())) << row.what;
}

TEST(masterout_device_file, a_line_ends_at_1023_characters) {
    // 5000 characters without a line feed, so the length limit alone ends the line.
    const auto bytes = Utf16(std::wstring(5000, L'y'));
    EXPECT_EQ(Decode(bytes), std::wstring(1023, L'y'));
    // The reader's bound on what it reads covers the longest line it can give back.
    auto crlf = Utf16(L"");
    // A carriage return without a line feed after it counts as a character of its own, so 1023 of
    // them fill a line. With the mark that makes 2 + 2 * 1023 = 2048 bytes.
    for (int i = 0; i < 1023; ++i) {
        const auto piece = Utf16(L"\r", false);
        crlf.insert(crlf.end(), piece.begin(), piece.end());
    }
    ASSERT_LE(crlf.size(), masterout::kDeviceFileReadLimitBytes);
    EXPECT_EQ(Decode(crlf), std::wstring(1023, L'\r'));
    // As UTF-8, the widest characters of the BMP take three bytes each.
    std::string wide;
    // With the mark of three bytes, this comes to 3 + 3 * 1023 = 3072 bytes, more than the same
    // number of units takes in UTF-16.
    for (int i = 0; i < 1023; ++i) wide += "\xEF\xBF\xBD";
    ASSERT_LE(Utf8(wide).size(), masterout::kDeviceFileReadLimitBytes);
}

TEST(masterout_device_file, path_fits_its_buffer_or_fails) {
    const std::wstring folder = L"C:\\users\\me\\AppData\\Roaming";
    // The "?" stands for a missing path, so a failure shows up as a readable mismatch instead of
    // an access to an empty optional.
    EXPECT_EQ(masterout::DeviceFilePath(folder).value_or(L"?"),
              folder + L"\\Velmora\\decklane\\pcmasterout_device.txt");
    const std::size_t suffix = std::wstring_view(masterout::kDeviceFileSuffix).size();
    // Folder and suffix together may fill all but one unit of the buffer. The two checks below sit
    // on either side of that limit.
    const std::size_t longest = masterout::kDeviceFilePathUnits - 1 - suffix;
    EXPECT_TRUE(masterout::DeviceFilePath(std::wstring(longest, L'a')).has_value());
    EXPECT_FALSE(masterout::DeviceFilePath(std::wstring(longest + 1, L'a')).has_value());
}

}  // namespace
