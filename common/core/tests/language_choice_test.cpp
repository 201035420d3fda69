#include "common/core/language_choice.hpp"

#include <gtest/gtest.h>

namespace {

using lang::IsChineseLanguage;
using lang::NearestChineseTable;

TEST(LanguageChoice, EveryChineseSublanguageGetsTheNearerTable) {
    struct Case {
        int languageId;
        int table;
    };
    const Case cases[] = {
        {0x0404, 1028},  // Taiwan: Traditional as it stands
        {0x0804, 2052},  // PRC: Simplified as it stands
        {0x0C04, 1028},  // Hong Kong
        {0x1004, 2052},  // Singapore
        {0x1404, 1028},  // Macau
        {0x7C04, 1028},  // Traditional script
        {0x0004, 2052},  // Simplified script (also the neutral Chinese id)
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsChineseLanguage(c.languageId)) << std::hex << c.languageId;
        EXPECT_EQ(NearestChineseTable(c.languageId), c.table) << std::hex << c.languageId;
    }
    // Every other sublanguage (none is defined today) falls to Simplified.
    for (int sub = 0; sub < 64; ++sub) {
        const int id = (sub << 10) | 4;
        const bool traditional = sub == 0x01 || sub == 0x03 || sub == 0x05 || sub == 0x1F;
        EXPECT_EQ(NearestChineseTable(id), traditional ? 1028 : 2052) << std::hex << id;
    }
}

TEST(LanguageChoice, OtherLanguagesAreReturnedUnchanged) {
    const int ids[] = {0x0409, 0x0411, 0x0412, 0x0407, 0x0000, 0x0003, 0x0005, 0x0104, 0x0204, 0x7C1A,
                       static_cast<int>(0xFFFF0000u)};
    for (const int id : ids) {
        EXPECT_FALSE(IsChineseLanguage(id)) << std::hex << id;
        EXPECT_EQ(NearestChineseTable(id), id) << std::hex << id;
    }
}

TEST(LanguageChoice, BitsAboveTheLanguageIdDoNotChangeTheTable) {
    EXPECT_EQ(NearestChineseTable(0x10C04), 1028);  // a sort id on top of Hong Kong
    EXPECT_EQ(NearestChineseTable(0x20804), 2052);
}

}  // namespace
