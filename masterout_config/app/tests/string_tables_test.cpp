// The master-out utility's twelve string tables as compiled into the program's resources, read
// back by language the way LoadLocalString does.
#include "masterout_config/app/local_strings.hpp"
#include "tests/support/printf_conversions.hpp"
#include "resource_ids.h"
#include "tests/support/string_tables.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const LANGID kTables[] = {1028, 1031, 1033, 1036, 1040, 1041, 1042, 1043, 1046, 1049, 2052, 3082};
const UINT kIds[] = {IDS_OK,         IDS_CANCEL,         IDS_BUFFER_SIZE,    IDS_SAMPLES_FORMAT, IDS_LATENCY,
                     IDS_TITLE,      IDS_COMMENT,        IDS_STANDARD_SETTING, IDS_DEVICE_IN_USE, IDS_LATENCY_FORMAT,
                     IDS_DRIVER_MISSING, IDS_BIT_DEPTH,  IDS_16_BIT,         IDS_24_BIT,         IDS_APPLY,
                     IDS_KERNEL_BUFFERS};

std::optional<std::wstring> Text(UINT id, LANGID language) { return testsupport::TableText(language, id); }

TEST(MasterOutStrings, EveryTableHoldsEveryTextWithEnglishConversions) {
    for (LANGID language : kTables) {
        for (UINT id : kIds) {
            const auto text = Text(id, language);
            ASSERT_TRUE(text && !text->empty()) << "table " << language << " id " << id;
            EXPECT_EQ(qx_res_test::FormatSpecifiers(*text), qx_res_test::FormatSpecifiers(*Text(id, 1033)))
                << "table " << language << " id " << id;
        }
        EXPECT_EQ(Text(IDS_BUFFER_SIZE, language)->front(), L'\n') << language;  // a heading on its second line
        const std::wstring comment = *Text(IDS_COMMENT, language);
        EXPECT_EQ(std::count(comment.begin(), comment.end(), L'\n'), 2) << language;
        EXPECT_NE(Text(IDS_TITLE, language)->find(L"RI VADEZE ZAV"), std::wstring::npos) << language;
    }
    // Portuguese is Brazil's here.
    EXPECT_FALSE(Text(IDS_OK, 2070).has_value());
}

TEST(MasterOutStrings, StandardSettingFitsItsButtonInTheDialogFont) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    LOGFONTW description{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    HFONT font = ::CreateFontIndirectW(&description);
    HGDIOBJ old = ::SelectObject(dc, font);
    for (LANGID language : kTables) {
        const std::wstring text = *Text(IDS_STANDARD_SETTING, language);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        EXPECT_LE(size.cx + 24, 170) << language;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
}

TEST(MasterOutStrings, LoadLocalStringFillsOnlyItsBuffer) {
    const std::wstring whole = LoadLocalString(IDS_STANDARD_SETTING);
    ASSERT_FALSE(whole.empty());
    for (std::size_t capacity : {1u, 4u, 64u}) {
        wchar_t buffer[80];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        LoadLocalString(IDS_STANDARD_SETTING, buffer, capacity);
        const std::size_t copied = std::min(whole.size(), capacity - 1);
        EXPECT_EQ(std::wstring(buffer, copied), whole.substr(0, copied)) << capacity;
        EXPECT_EQ(buffer[copied], L'\0') << capacity;
        EXPECT_EQ(buffer[capacity], L'#') << capacity;
    }
    EXPECT_EQ(LoadLocalString(12), L"");  // 12 is not used
}

}  // namespace
