/*
 * Checks the block walk and the bounded copy on hand-built data. The walk is run on a whole block
 * and on the same block declared shorter, so that each refusal comes from the size passed in. The
 * copy is run on a buffer filled with '#', where a surviving mark shows that nothing was written
 * beyond the stated capacity.
 */
#include "common/core/string_block.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

using strings::CopyToBuffer;
using strings::StringBlockEntry;

TEST(StringBlock, WalksEntriesAndRefusesShortBlocks) {
    // entries: "ab", "", "xyz", then 13 empty ones
    std::vector<char16_t> block = {2, u'a', u'b', 0, 3, u'x', u'y', u'z'};
    // An empty entry is a lone zero count, so the block is 8 + 13 = 21 units and entry 15 is its
    // last unit.
    block.resize(block.size() + 13, 0);
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 0), std::u16string_view(u"ab"));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 1), std::u16string_view(u""));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 2), std::u16string_view(u"xyz"));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 15), std::u16string_view(u""));
    EXPECT_EQ(StringBlockEntry(block.data(), block.size(), 16), std::nullopt);
    // The count 3 is read at unit 4, but only one unit is left after it.
    EXPECT_EQ(StringBlockEntry(block.data(), 6, 2), std::nullopt) << "count runs past the block";
    EXPECT_EQ(StringBlockEntry(block.data(), 8, 3), std::nullopt) << "block ends before the entry";
    EXPECT_EQ(StringBlockEntry(nullptr, 0, 0), std::nullopt);
}

TEST(StartupStringBlock, CopyNeverWritesPastTheBuffer) {
    wchar_t buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(CopyToBuffer(u"abcdefgh", buffer, 4), 3u);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(buffer[4], L'#');
    EXPECT_EQ(CopyToBuffer(u"ab", buffer, 6), 2u);
    EXPECT_EQ(std::wstring(buffer), L"ab");
    EXPECT_EQ(CopyToBuffer(u"ab", buffer, 0), 0u);
    // On the edge: a text exactly as long as the buffer holds with its NUL, and one unit longer.
    struct Case {
        std::u16string_view text;
        std::size_t capacity, copied;
        const wchar_t* result;
    };
    const Case cases[] = {
        {u"abc", 4, 3, L"abc"}, {u"abcd", 4, 3, L"abc"}, {u"ab", 4, 2, L"ab"}, {u"a", 1, 0, L""}, {u"", 1, 0, L""},
    };
    for (const auto& c : cases) {
        // Refilled for each case, since an earlier one may have overwritten the mark checked
        // below. Capacities stay under 6 to keep that index inside the buffer.
        std::wmemset(buffer, L'#', 6);
        EXPECT_EQ(CopyToBuffer(c.text, buffer, c.capacity), c.copied) << c.text.size() << " in " << c.capacity;
        EXPECT_STREQ(buffer, c.result);
        EXPECT_EQ(buffer[c.capacity], L'#') << "nothing past the buffer";
    }
}
