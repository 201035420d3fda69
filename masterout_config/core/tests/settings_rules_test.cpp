/*
 * Checks the dialog's rules one function at a time, mostly through tables whose rows sit on both
 * sides of a limit. The functions keep no state, so the tests do not depend on their order.
 * Expected texts and numbers are written out in full, while list limits and the longest device
 * text come from the constants in the headers.
 */
#include "masterout_config/core/settings_rules.hpp"

#include "masterout_config/core/device_file.hpp"

#include <gtest/gtest.h>

namespace {

using namespace masterout;

TEST(masterout_rules, stored_settings_are_validated) {
    // One stored number is tried as both settings, so a row can be good for one and not for the
    // other: 5 is kept as a block count but gives the default 3 as kernel buffers.
    struct Case { int stored, blocks, kernel; } cases[] = {
        {0, 4, 3}, {1, 1, 3}, {2, 2, 2}, {4, 4, 4}, {5, 5, 3}, {40, 40, 3}, {64, 64, 3}, {65, 4, 3}, {-1, 4, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidBlocks(c.stored), c.blocks) << c.stored;
        EXPECT_EQ(ValidKernelBuffers(c.stored), c.kernel) << c.stored;
    }
    EXPECT_FALSE(Is24BitFromBytes(2));
    for (int bytes : {3, 4, 0, -2}) EXPECT_TRUE(Is24BitFromBytes(bytes)) << bytes;
    EXPECT_EQ(BytesPerSample(true), 3);
    EXPECT_EQ(BytesPerSample(false), 2);
}

TEST(masterout_rules, apply_button_follows_values_and_dirty) {
    // No field equals the standard setting, and the copy is taken afresh before each change, so
    // each check differs from the saved values in exactly one field. A field left out of the
    // comparison would fail its own check.
    const Settings saved{8, false, 2, 48000};
    EXPECT_FALSE(ApplyEnabled(saved, saved, false));
    EXPECT_TRUE(ApplyEnabled(saved, saved, true));
    Settings changed = saved;
    changed.blocks = 9;
    EXPECT_TRUE(ApplyEnabled(changed, saved, false));
    changed = saved;
    changed.is24Bit = true;
    EXPECT_TRUE(ApplyEnabled(changed, saved, false));
    changed = saved;
    changed.kernelBuffers = 4;
    EXPECT_TRUE(ApplyEnabled(changed, saved, false));
    changed = saved;
    changed.sampleRate = 44100;
    EXPECT_TRUE(ApplyEnabled(changed, saved, false));
    EXPECT_EQ(StandardSettings(), (Settings{4, true, 3, 44100}));
}

TEST(masterout_rules, latency_in_tenths_of_a_millisecond) {
    // Results are cut, not rounded: 64 * 640000 / 22050 = 1857.6 gives 1857. A negative rate is
    // still divided, and -58.04 is cut towards zero to -58.
    struct Case { int blocks, rate, tenths; } cases[] = {
        {4, 44100, 58}, {30, 48000, 400}, {1, 192000, 3}, {64, 22050, 1857}, {40, 44100, 580}, {4, -44100, -58},
    };
    // No row expects -999, so a missing result cannot pass for a figure.
    for (const auto& c : cases) EXPECT_EQ(LatencyTenths(c.blocks, c.rate).value_or(-999), c.tenths) << c.blocks;
    EXPECT_FALSE(LatencyTenths(4, 0).has_value());
    // At a rate of 1 the result is the whole product, 40960000, which shows that it is not cut on
    // the way.
    EXPECT_EQ(LatencyTenths(64, 1).value_or(0), 64 * 640000);
}

TEST(masterout_rules, reported_counts_and_rate_lists) {
    EXPECT_EQ(UsableCount(-5, kMaxRates), 0);
    EXPECT_EQ(UsableCount(0, kMaxRates), 0);
    EXPECT_EQ(UsableCount(3, kMaxRates), 3);
    EXPECT_EQ(UsableCount(0x7FFFFFFF, kMaxDevices), kMaxDevices);

    EXPECT_EQ(RateSelection({44100, 48000, 96000}, 48000), 1);
    EXPECT_EQ(RateSelection({48000, 96000}, 44100), -1);
    EXPECT_EQ(RateSelection({44100, 48000, 44100}, 44100), 2);  // a later equal entry wins
    EXPECT_EQ(RateSelection({}, 44100), -1);

    // The number is read from the first 15 characters: of the 18 in "000000000000044100" those end
    // in 44, and of the 16 in "0000000000044100" they end in 4410. The two long numbers still have
    // 15 digits after the cut, which is beyond 32 bits and gives 0.
    struct Case { const wchar_t* text; int rate; } texts[] = {
        {L"44100", 44100}, {L"0", 0}, {L"-5", -5}, {L"", 0}, {L"abc", 0}, {L"1234567890123456789", 0},
        {L"12345678901234567", 0}, {L"000000000000044100", 44}, {L"0000000000044100", 4410},
    };
    for (const auto& c : texts) EXPECT_EQ(ParseRateText(c.text), c.rate) << std::string(c.text, c.text + wcslen(c.text));
}

TEST(masterout_rules, device_texts_are_filtered_cut_and_mended) {
    EXPECT_EQ(ListedDeviceText(L"Speakers", L"Realtek").value_or(L"?"), L"Speakers - Realtek");
    // Each line break character is replaced by itself, so CR LF leaves two spaces.
    EXPECT_EQ(ListedDeviceText(L"Line\r\nOut", L"USB\nAudio").value_or(L"?"), L"Line  Out - USB Audio");
    EXPECT_FALSE(ListedDeviceText(L"VCT-4 Master", L"Velmora").has_value());
    EXPECT_FALSE(ListedDeviceText(L"Out", L"xVCT-").has_value());
    EXPECT_TRUE(ListedDeviceText(L"vct-4", L"Velmora").has_value());  // case-sensitive
    // Two empty names still give the separator, not a missing text.
    EXPECT_EQ(ListedDeviceText(L"", L"").value_or(L"?"), L" - ");
    // 2000 + 3 + 1 = 2004 characters before the cut.
    const auto longText = ListedDeviceText(std::wstring(2000, L'n'), L"x");
    ASSERT_TRUE(longText.has_value());
    EXPECT_EQ(longText->size(), kMaxDeviceTextChars);
}

TEST(masterout_rules, saved_device_selects_its_entry) {
    // The first and last texts are equal on purpose: the saved "A - 1" selects entry 1, whereas in
    // the rate list the later equal entry wins.
    const std::vector<std::wstring> listed{L"A - 1", L"B - 2", L"A - 1"};
    EXPECT_EQ(DeviceSelectionForSaved(L"B - 2", listed), 2);
    EXPECT_EQ(DeviceSelectionForSaved(L"A - 1", listed), 1);
    // Anything but an exact match selects entry 0, including a difference in case and a line that
    // kept its line feed.
    for (const wchar_t* other : {L"", L"b - 2", L"B - 2\n", L"Disable", L"VCT-4 - Velmora"})
        EXPECT_EQ(DeviceSelectionForSaved(other, listed), 0);
}

TEST(masterout_rules, device_saved_by_apply) {
    using Kind = DeviceChoice::Kind;
    // Entries count from 1 and devices from 0, so entry 3 of 3 is device 2 and entry 4 is past the
    // list. In the first row the ticked box outweighs a valid selection.
    struct Case { bool disable; int entry; std::size_t listed; Kind kind; std::size_t device; } cases[] = {
        {true, 2, 3, Kind::Disabled, 0},   {false, 0, 3, Kind::Automatic, 0}, {false, -1, 3, Kind::Automatic, 0},
        {false, 1, 3, Kind::Device, 0},    {false, 3, 3, Kind::Device, 2},    {false, 4, 3, Kind::Automatic, 0},
        {false, 1, 0, Kind::Automatic, 0},
    };
    for (const auto& c : cases) {
        const DeviceChoice choice = DeviceToSave(c.disable, c.entry, c.listed);
        EXPECT_EQ(choice.kind, c.kind) << c.entry;
        // The index has a meaning for Kind::Device alone, so it is not compared for the other
        // kinds.
        if (c.kind == Kind::Device) {
            EXPECT_EQ(choice.device, c.device);
        }
    }
}

TEST(masterout_rules, command_line_switch) {
    EXPECT_TRUE(HasHideDisableSwitch(L"\"C:\\x\\Velmora_MIX_ASIO_Config.exe\" /i"));
    EXPECT_TRUE(HasHideDisableSwitch(L"prog.exe /install"));  // anywhere, as the drivers' installer passes it
    EXPECT_FALSE(HasHideDisableSwitch(L"prog.exe /I"));
    EXPECT_FALSE(HasHideDisableSwitch(L"prog.exe"));
}

TEST(masterout_rules, locale_chooses_the_string_table) {
    // Rows that share the low 10 bits share a table whatever the region: 0x0407 and 0x0C07 both
    // have 0x07 and give 1031. Chinese is the exception, where 0x0404 gives 1028 and 0x0804 gives
    // 2052. A language without a table of its own, such as 0x0415, gets 1033.
    struct Case { std::uint32_t locale; std::uint16_t table; bool cjk; } cases[] = {
        {0x0409, 1033, false}, {0x0809, 1033, false}, {0x0407, 1031, false}, {0x0C07, 1031, false},
        {0x0C0A, 3082, false}, {0x080A, 3082, false}, {0x040C, 1036, false}, {0x0410, 1040, false},
        {0x0411, 1041, true},  {0x0412, 1042, true},  {0x0413, 1043, false}, {0x0416, 1046, false},
        {0x0816, 1046, false}, {0x0419, 1049, false}, {0x0404, 1028, true},  {0x0804, 2052, true},
        {0x0C04, 1028, true},  {0x1404, 1028, true},  {0x1004, 2052, true},  {0x0415, 1033, false},
        {0x0000, 1033, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTableForLocale(c.locale), c.table) << std::hex << c.locale;
        EXPECT_EQ(IsCjkLocale(c.locale), c.cjk) << std::hex << c.locale;
    }
}

}  // namespace
