#include "masterout_config/core/device_file.hpp"

#include <gtest/gtest.h>

namespace {

using masterout::DecodeDeviceFile;
using masterout::EncodeDeviceFile;

std::vector<std::uint8_t> Utf16(std::wstring_view text, bool bom = true) {
    std::vector<std::uint8_t> bytes;
    if (bom) bytes = {0xFF, 0xFE};
    for (wchar_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    }
    return bytes;
}

std::wstring Decode(const std::vector<std::uint8_t>& bytes) { return DecodeDeviceFile(bytes.data(), bytes.size()); }

TEST(masterout_device_file, none_is_the_byte_order_mark_alone_and_reads_empty) {
    const auto bytes = EncodeDeviceFile(std::nullopt);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFF, 0xFE}));
    EXPECT_EQ(Decode(bytes), L"");
}

TEST(masterout_device_file, what_is_written_reads_back_unchanged) {
    const std::wstring texts[] = {L"Disable", L"Speakers - Realtek \x00E9\x4E2D", std::wstring(1023, L'x'), L"a"};
    for (const auto& text : texts) {
        const auto bytes = EncodeDeviceFile(text);
        EXPECT_EQ(bytes.size(), 2 + text.size() * 2);
        EXPECT_EQ(Decode(bytes), text);
    }
}

TEST(masterout_device_file, line_breaks_are_written_as_spaces) {
    EXPECT_EQ(Decode(EncodeDeviceFile(std::wstring(L"Line\r\nOut\rA\nB"))), L"Line  Out A B");
}

TEST(masterout_device_file, decoding_odd_inputs_gives_defined_lines) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::wstring line;
    } cases[] = {
        {"empty file", {}, L""},
        {"no byte-order mark: read as UTF-16 LE", Utf16(L"Disable", false), L"Disable"},
        {"odd length: the last byte is ignored", [] { auto b = Utf16(L"Disable"); b.push_back('x'); return b; }(),
         L"Disable"},
        {"one byte", {0xFF}, L""},
        {"several lines: the first with its line feed", Utf16(L"Disable\r\nSpeakers"), L"Disable\n"},
        {"line feed at the end stays part of the line", Utf16(L"Disable\n"), L"Disable\n"},
        {"lone carriage return is kept", Utf16(L"Dis\rable"), L"Dis\rable"},
        {"NUL ends the text", Utf16(std::wstring(L"Dis\0able", 8)), L"Dis"},
        {"only the mark twice", Utf16(L"\xFEFF"), L"\xFEFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.line) << c.what;
    EXPECT_EQ(DecodeDeviceFile(nullptr, 10), L"");
}

TEST(masterout_device_file, a_line_ends_at_1023_characters) {
    const auto bytes = Utf16(std::wstring(5000, L'y'));
    EXPECT_EQ(Decode(bytes), std::wstring(1023, L'y'));
    // The reader's bound on what it reads covers the longest line it can give back.
    auto crlf = Utf16(L"");
    for (int i = 0; i < 1023; ++i) {
        const auto piece = Utf16(L"\r", false);
        crlf.insert(crlf.end(), piece.begin(), piece.end());
    }
    ASSERT_LE(crlf.size(), masterout::kDeviceFileReadLimitBytes);
    EXPECT_EQ(Decode(crlf), std::wstring(1023, L'\r'));
}

TEST(masterout_device_file, path_fits_its_buffer_or_fails) {
    const std::wstring folder = L"C:\\users\\me\\AppData\\Roaming";
    EXPECT_EQ(masterout::DeviceFilePath(folder).value_or(L"?"),
              folder + L"\\Velmora\\decklane\\pcmasterout_device.txt");
    const std::size_t suffix = std::wstring_view(masterout::kDeviceFileSuffix).size();
    const std::size_t longest = masterout::kDeviceFilePathUnits - 1 - suffix;
    EXPECT_TRUE(masterout::DeviceFilePath(std::wstring(longest, L'a')).has_value());
    EXPECT_FALSE(masterout::DeviceFilePath(std::wstring(longest + 1, L'a')).has_value());
}

}  // namespace
