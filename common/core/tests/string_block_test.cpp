#include "common/core/string_block.hpp"

#include <gtest/gtest.h>

#include <vector>

using strings::StringBlockEntry;

TEST(StringBlock, WalksEntriesAndRefusesShortBlocks) {
    // entries: "ab", "", "xyz", then 13 empty ones
    std::vector<char16_t> block = {2, u'a', u'b', 0, 3, u'x', u'y', u'z'};
    block.resize(block.size() + 13, 0);
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 0), std::u16string_view(u"ab"));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 1), std::u16string_view(u""));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 2), std::u16string_view(u"xyz"));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 15), std::u16string_view(u""));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 16), std::nullopt);
    EXPECT_EQ(StringBlockEntry(block.data(), 6, 2), std::nullopt) << "count runs past the block";
    EXPECT_EQ(StringBlockEntry(block.data(), 8, 3), std::nullopt) << "block ends before the entry";
    EXPECT_EQ(StringBlockEntry(nullptr, 0, 0), std::nullopt);
}
