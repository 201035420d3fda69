// The settings-file texts in every string table: present, with English's conversions and line
// breaks, and in the order of settings::Text (the code adds the text's number to the first id).
#include "mixer_config/settings/core/load_plan.hpp"
#include "mixer_config/res/tests/printf_conversions.hpp"
#include "tests/support/string_tables.hpp"
#include "string_ids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Both ends are ids, hence the + 1: a text added to settings::Text without its id, or the reverse,
// stops the build.
static_assert(IDS_SETTINGS_LAST - IDS_SETTINGS_FIRST + 1 == static_cast<int>(settings::Text::Count), "one id a text");
// The count alone would still match if two ids changed places, so these three pin positions inside
// the range.
static_assert(IDS_SETTINGS_FIRST + static_cast<int>(settings::Text::NotLoaded) == IDS_SETTINGS_NOT_LOADED, "order");
static_assert(IDS_SETTINGS_FIRST + static_cast<int>(settings::Text::CopyBusy) == IDS_SETTINGS_COPY_BUSY, "order");
static_assert(IDS_SETTINGS_FIRST + static_cast<int>(settings::Text::CommandBusy) == IDS_SETTINGS_COMMAND_BUSY, "order");
// Windows stores strings in blocks of 16 ids, block number id / 16 + 1; a first id such as 32
// opens block 3 and shares it with no lower id.
static_assert(IDS_SETTINGS_FIRST % 16 == 0, "blocks of their own");

TEST(SettingsStrings, EveryTableHoldsEveryTextWithEnglishsConversions) {
    const std::vector<LANGID> languages = testsupport::TableLanguages(IDS_SETTINGS_FIRST);
    EXPECT_EQ(languages.size(), 12u);
    // Asked for the last id too, as a language can hold the first block and lack a later one.
    EXPECT_EQ(testsupport::TableLanguages(IDS_SETTINGS_LAST).size(), 12u);
    for (LANGID language : languages) {
        for (int id = IDS_SETTINGS_FIRST; id <= IDS_SETTINGS_LAST; ++id) {
            const std::wstring english = testsupport::TableString(1033, id);
            const std::wstring text = testsupport::TableString(language, id);
            EXPECT_FALSE(text.empty()) << "language " << language << " id " << id;
            EXPECT_LE(text.size(), 400u) << "language " << language << " id " << id;
            // The arguments are the same in every language, so a differing conversion would
            // misread them.
            EXPECT_EQ(qx_res_test::FormatSpecifiers(text), qx_res_test::FormatSpecifiers(english))
                << "language " << language << " id " << id;
            EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), std::count(english.begin(), english.end(), L'\n'))
                << "language " << language << " id " << id;
            // ConsoleOutput::WriteLine puts a \r before each \n, so a text with its own would get
            // two.
            EXPECT_EQ(text.find_first_of(L"&\\\r"), std::wstring::npos) << "language " << language << " id " << id;
        }
    }
}

}  // namespace
