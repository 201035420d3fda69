#include "asio_host/core/driver_name.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// The bytes a call leaves in a guarded buffer: what the caller sees, and that nothing past
// `size` was touched.
std::string Shorten(const char* name, int size) {
    char buffer[80];
    std::memset(buffer, '#', sizeof buffer);
    asio_names::CopyShortenedName(name, buffer + 4, size);
    const int written = size > 0 ? size : 0;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[i], '#') << "before the buffer";
    for (int i = 4 + written; i < 80; ++i) EXPECT_EQ(buffer[i], '#') << "after the buffer, size " << size;
    if (size <= 0) return "(untouched)";
    const std::size_t end = std::string_view(buffer + 4, static_cast<std::size_t>(size)).find('\0');
    if (end == std::string_view::npos) return "(unterminated)";
    return std::string(buffer + 4, end);
}

TEST(asio_names, ShortensAtEverySmallSize) {
    const char* twelve = "QX-7000 ASIO";  // 12 characters
    struct Case { int size; const char* expected; };
    const Case cases[] = {
        {-1, "(untouched)"}, {0, "(untouched)"}, {1, ""}, {2, "."}, {3, ".."},
        {4, "..."}, {5, "Q..."}, {6, "QX..."}, {7, "QX-..."}, {8, "QX-7..."},
        {12, "QX-7000 ..."}, {13, "QX-7000 ASIO"}, {64, "QX-7000 ASIO"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shorten(twelve, c.size), c.expected) << "size " << c.size;
}

TEST(asio_names, SixtyFourByteBufferKeepsSixtyThreeCharacters) {
    const std::string name63(63, 'a');
    const std::string name64(64, 'b');
    EXPECT_EQ(Shorten(name63.c_str(), 64), name63);
    EXPECT_EQ(Shorten(name64.c_str(), 64), std::string(60, 'b') + "...");
    EXPECT_EQ(Shorten("", 1), "");
}

TEST(asio_names, NameFieldCutsLongTextWithoutSplittingACharacter) {
    char field[asio_names::kNameFieldSize];
    const std::string longText(200, 'x');
    asio_names::CopyToNameField(longText.c_str(), longText.size(), field);
    EXPECT_EQ(std::string(field), std::string(127, 'x'));

    asio_names::CopyToNameField("Driver", 6, field);
    EXPECT_STREQ(field, "Driver");

    // 126 single bytes, then a two-byte character that would end at byte 128: left out.
    const auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0x9F; };
    std::string mixed(126, 'y');
    mixed += "\x82\xA0tail";
    asio_names::CopyToNameField(mixed.c_str(), mixed.size(), field, lead);
    EXPECT_EQ(std::string(field), std::string(126, 'y'));
    mixed = std::string(125, 'y') + "\x82\xA0tail";
    asio_names::CopyToNameField(mixed.c_str(), mixed.size(), field, lead);
    EXPECT_EQ(std::string(field), std::string(125, 'y') + "\x82\xA0");
}

TEST(asio_names, LowerCasesAsciiOnly) {
    char text[] = "{6F1C2B7A-4E3D-ABCD}\xC4";
    asio_names::ToLowerAscii(text);
    EXPECT_STREQ(text, "{6f1c2b7a-4e3d-abcd}\xC4");
}

}  // namespace
