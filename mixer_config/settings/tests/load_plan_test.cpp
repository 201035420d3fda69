/*
 * Checks how saved choices are planned against a snapshot of the mixer, carried out and reported,
 * and how such a snapshot is read and turned back into settings. Load joins PlanLoad and RunLoad,
 * and its FakeTarget records what was sent and answers with statuses the test picks. The expected
 * outcomes rest on the lists, current items and selectors that Mixer() builds, so a change there
 * can shift indices in several tests. The formatting tests pass the resulting report through
 * English and Names, and the capture test puts FakeReader in the mixer's place.
 */
#include "mixer_config/settings/core/load_plan.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using settings::Choice;
using settings::ExitCode;
using settings::Outcome;
using settings::Text;

// A mixer offering a few items per list, like the simulated one.
settings::MixerNow Mixer() {
    settings::MixerNow m;
    m.connected = true;
    m.fxAvailable = true;
    m.port = 0;
    m.selectors = {6, 6, 3, 0};  // channels 1, 2 on USB-A
    // Pair 0 gives texts starting with "CH1", pair 3 with "CH4". Items 0 to 3 name the pair's own
    // channel, while 4 to 7 read the same in all four lists.
    for (int pair = 0; pair < 4; ++pair) {
        const std::u16string ch = u"CH" + std::u16string(1, char16_t(u'1' + pair));
        m.lists[pair].items = {ch + u" (Post Trim)", ch + u" (Post EQ)", ch + u" (Pre Fader)", ch + u" (Post Fader)",
                               u"CROSSFADER A", u"CROSSFADER B", u"MIC", u"MASTER"};
        // Item 3 is the channel's "(Post Fader)" text, so saving that text for one of these lists
        // means "already set".
        m.lists[pair].current = 3;
    }
    // The item without a text keeps its place, so "REC OUT" stays at index 3.
    m.lists[4].items = {u"MASTER", u"CH1 (Post Fader)", std::nullopt, u"REC OUT"};
    m.lists[4].current = 0;
    m.lists[5].items = {u"-6 dB", u"0 dB", u"+6 dB"};
    m.lists[5].current = 1;
    return m;
}

// Stands in for the mixer and the driver. Tests read sent and written after the load, so each run
// that is checked on its own needs a fresh target.
struct FakeTarget : settings::LoadTarget {
    std::map<int, int> answers;  // setting -> answer (default 100)
    // Kept in call order: tests compare the whole vector, so both the order and the absence of a
    // call count.
    std::vector<std::pair<int, int>> sent;
    std::vector<int> written;
    int SetChoice(int setting, int item) override {
        sent.emplace_back(setting, item);
        // A setting without an entry answers 100, which the report shows as applied; find leaves
        // the map as the test filled it.
        auto it = answers.find(setting);
        return it == answers.end() ? 100 : it->second;
    }
    void WriteBuffer(int blocks) override { written.push_back(blocks); }
};

// The plan and the run get the same snapshot, so an outcome depends on the file, that snapshot and
// the target's answers. Tests that leave out the last argument expect a saved buffer of 8 blocks
// to be written.
settings::LoadReport Load(const settings::Settings& file, const settings::MixerNow& mixer, FakeTarget& target,
                          settings::BufferNow buffer = {}) {
    return settings::RunLoad(settings::PlanLoad(file, mixer, buffer), mixer, target);
}

// By text wherever the item is now; by index when the text is gone and the index is offered;
// not available when neither; an item already chosen is not sent again.
TEST(SettingsLoadPlan, MatchesByTextThenByIndex) {
    settings::Settings file;
    file.choices[0] = Choice{0, u"MIC"};                 // text at 6
    // The saved hyphen is the whole difference: the list has "CH2 (Pre Fader)" at index 2, so the
    // text fails and the index finds it.
    file.choices[1] = Choice{2, u"CH2 (Pre-Fader)"};     // text gone, index 2 offered
    // The list has items 0 to 7, so index 9 cannot help once the text is not found.
    file.choices[2] = Choice{9, u"BOOTH"};               // neither
    file.choices[3] = Choice{3, u"CH4 (Post Fader)"};    // already chosen
    file.choices[4] = Choice{1, u"CH9"};                 // text gone, index 1 offered
    // Index 0 is offered too, as "-6 dB", but the text wins and item 2 is sent.
    file.choices[5] = Choice{0, u"+6 dB"};               // text at 2
    FakeTarget target;
    const auto report = Load(file, Mixer(), target);

    // Settings 2 and 3 are missing here: one had nothing to choose, the other was already at its
    // item.
    EXPECT_EQ(target.sent, (std::vector<std::pair<int, int>>{{0, 6}, {1, 2}, {4, 1}, {5, 2}}));
    ASSERT_EQ(report.lines.size(), 6u);
    const Outcome want[] = {Outcome::Applied,      Outcome::AppliedByPosition, Outcome::NotAvailable,
                            Outcome::AlreadySet,   Outcome::AppliedByPosition, Outcome::Applied};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(report.lines[i].outcome, want[i]) << "setting " << i;
    // The report carries the text of the item really chosen, not the saved one, so that the user
    // can see the difference.
    EXPECT_EQ(report.lines[1].appliedText, u"CH2 (Pre Fader)");
    EXPECT_EQ(report.Result(), ExitCode::PartlyApplied);
}

// Code unit for code unit: no folding of case or blanks.
TEST(SettingsLoadPlan, TextMatchIsExact) {
    settings::Settings file;
    // Index 200 lies far beyond the list, so the fallback by index cannot hide a text that failed
    // to match.
    file.choices[0] = Choice{200, u"mic"};
    file.choices[1] = Choice{200, u"MIC "};
    FakeTarget target;
    const auto report = Load(file, Mixer(), target);
    EXPECT_TRUE(target.sent.empty());
    EXPECT_EQ(report.lines[0].outcome, Outcome::NotAvailable);
    EXPECT_EQ(report.lines[1].outcome, Outcome::NotAvailable);
}

TEST(SettingsLoadPlan, ReportsTheLibrarysStatusOfAFailedChoice) {
    settings::Settings file;
    file.choices[1] = Choice{7, u"MASTER"};
    file.choices[5] = Choice{0, u"-6 dB"};
    FakeTarget target;
    // Neither 105 nor 102 counts as success, unlike 100 and the 101 used in the selector test; the
    // report hands on the number as it came.
    target.answers[1] = 105;
    target.answers[5] = 102;
    const auto report = Load(file, Mixer(), target);
    // Lines exist just for what the file holds: lines[0] is setting 1 and lines[1] is setting 5.
    EXPECT_EQ(report.lines[0].outcome, Outcome::Failed);
    EXPECT_EQ(report.lines[0].status, 105);
    EXPECT_EQ(report.lines[1].status, 102);
    EXPECT_EQ(report.Result(), ExitCode::PartlyApplied);
}

// The selector rule of the page, once: channels whose selector is not on the computer's
// port, for effective choices answered 101; never for row 5 or a grey choice.
TEST(SettingsLoadPlan, GathersTheSelectorWarningIntoOneList) {
    settings::Settings file;
    file.choices[0] = Choice{0, u"CH1 (Post Trim)"};  // selector on USB-A: no warning
    file.choices[2] = Choice{0, u"CH3 (Post Trim)"};  // selector 3: warning
    file.choices[3] = Choice{1, u"CH4 (Post EQ)"};    // selector 0: warning
    file.choices[4] = Choice{3, u"REC OUT"};          // row 5 never warns
    FakeTarget target;
    // All four choices get the answer that can lead to a warning, so a channel missing from the
    // list was left out by the selector or row rule, not by its status.
    for (int s : {0, 2, 3, 4}) target.answers[s] = 101;
    auto report = Load(file, Mixer(), target);
    // Channels count from 1 where settings count from 0: settings 2 and 3 give channels 3 and 4.
    EXPECT_EQ(report.warningChannels, (std::vector<int>{3, 4}));
    // A 101 is still a success, and a warning does not change the exit code.
    EXPECT_EQ(report.Result(), ExitCode::Done);

    auto noFx = Mixer();
    noFx.fxAvailable = false;  // items 0..2 of rows 1..4 grey: not effective
    // A new target, so that the count below covers the second run alone.
    FakeTarget again;
    for (int s : {0, 2, 3, 4}) again.answers[s] = 101;
    report = Load(file, noFx, again);
    EXPECT_TRUE(report.warningChannels.empty());
    // Grey choices are still sent, all four of them; what falls away is the warning.
    EXPECT_EQ(again.sent.size(), 4u);
}

// Every combination of outcomes gives one exit code: the mixer not connected outweighs a
// setting not applied; nothing else is a problem.
TEST(SettingsLoadPlan, TheExitCodeOfEachMixOfOutcomes) {
    struct Case {
        std::vector<Outcome> outcomes;
        ExitCode result;
    };
    // A report without lines is Done. The pair of MixerNotConnected and DriverInUse stands in both
    // orders, so neither the first nor the last line may decide the result.
    const Case cases[] = {
        {{}, ExitCode::Done},
        {{Outcome::Applied, Outcome::AppliedByPosition, Outcome::AlreadySet}, ExitCode::Done},
        {{Outcome::Applied, Outcome::NotAvailable}, ExitCode::PartlyApplied},
        {{Outcome::Failed}, ExitCode::PartlyApplied},
        {{Outcome::DriverInUse}, ExitCode::PartlyApplied},
        {{Outcome::DriverNotInstalled}, ExitCode::PartlyApplied},
        {{Outcome::MixerNotConnected}, ExitCode::MixerNotConnected},
        {{Outcome::MixerNotConnected, Outcome::DriverInUse}, ExitCode::MixerNotConnected},
        {{Outcome::DriverInUse, Outcome::MixerNotConnected}, ExitCode::MixerNotConnected},
        {{Outcome::MixerNotConnected, Outcome::DriverNotInstalled}, ExitCode::MixerNotConnected},
        {{Outcome::MixerNotConnected, Outcome::Applied}, ExitCode::MixerNotConnected},
    };
    for (const Case& c : cases) {
        // The report is built by hand with just the outcomes set, which tests Result() apart from
        // planning and running.
        settings::LoadReport report;
        for (Outcome outcome : c.outcomes) {
            settings::ReportLine line;
            line.outcome = outcome;
            report.lines.push_back(line);
        }
        EXPECT_EQ(report.Result(), c.result) << c.outcomes.size();
    }
}

TEST(SettingsLoadPlan, MixerNotConnectedSendsNothingButTheBuffer) {
    settings::Settings file;
    // Both choices would be sent to a connected mixer: their texts are in the lists and neither is
    // the current item.
    file.choices[0] = Choice{6, u"MIC"};
    file.choices[5] = Choice{2, u"+6 dB"};
    file.bufferBlocks = 8;
    auto mixer = Mixer();
    // The lists stay filled, so it is this flag alone that must hold the choices back.
    mixer.connected = false;
    FakeTarget target;
    const auto report = Load(file, mixer, target);
    EXPECT_TRUE(target.sent.empty());
    EXPECT_EQ(target.written, std::vector<int>{8});
    EXPECT_EQ(report.lines[0].outcome, Outcome::MixerNotConnected);
    // The buffer's line comes after those of the two choices. It is applied because the buffer
    // does not depend on the mixer, yet the exit code still tells of the missing mixer.
    EXPECT_EQ(report.lines[2].outcome, Outcome::Applied);
    EXPECT_EQ(report.Result(), ExitCode::MixerNotConnected);
}

TEST(SettingsLoadPlan, BufferFollowsTheDriversLock) {
    settings::Settings file;
    file.bufferBlocks = 8;
    struct Case {
        // In the rows below the values are: driver installed, driver in use, blocks now. A block
        // count equal to the saved 8 needs no write, and a driver in use or not installed prevents
        // it.
        settings::BufferNow buffer;
        Outcome outcome;
        bool written;
        ExitCode result;
    };
    const Case cases[] = {
        {{true, false, 4}, Outcome::Applied, true, ExitCode::Done},
        {{true, false, 8}, Outcome::AlreadySet, false, ExitCode::Done},
        {{true, true, 4}, Outcome::DriverInUse, false, ExitCode::PartlyApplied},
        {{false, false, 4}, Outcome::DriverNotInstalled, false, ExitCode::PartlyApplied},
    };
    for (const Case& c : cases) {
        FakeTarget target;
        const auto report = Load(file, Mixer(), target, c.buffer);
        // A file with nothing but the buffer gives one line, and none for the six choices it does
        // not name.
        ASSERT_EQ(report.lines.size(), 1u);
        EXPECT_EQ(report.lines[0].outcome, c.outcome);
        EXPECT_EQ(target.written.size(), c.written ? 1u : 0u);
        EXPECT_EQ(report.Result(), c.result);
    }
}

// The text lookup handed to FormatReport and FormatRefusal. Placeholders are filled in the order
// they stand: "applied by position" takes the setting's name, the saved text and the text of the
// item there now. A Text without a case comes out as "?" and so fails the comparison.
std::wstring English(Text text) {
    switch (text) {
    case Text::Applied: return L"%s: %s: applied";
    case Text::AppliedByPosition: return L"%s: %s: applied by position (now %s)";
    case Text::AlreadySet: return L"%s: %s: already set";
    case Text::NotAvailable: return L"%s: %s: not available";
    case Text::Failed: return L"%s: %s: failed (status %d)";
    case Text::DriverInUse: return L"%s: not written: in use";
    case Text::DriverNotInstalled: return L"%s: not written: not installed";
    case Text::MixerNotConnected: return L"The mixer is not connected.";
    case Text::SelectorWarning: return L"Turn the input selector of %s.";
    case Text::NotText: return L"Line %d is not text.";
    case Text::DuplicateKey: return L"Line %d: %s twice (first on line %d).";
    case Text::OutOfRange: return L"Line %d: %s is not %d to %d.";
    case Text::NewerFormat: return L"Format %d; this reads %d.";
    case Text::UnknownKey: return L"Line %d: unknown %s.";
    default: return L"?";
    }
}

settings::SettingNames Names() {
    settings::SettingNames names;
    // The order is that of the choices in Settings, so index 5 is the output level.
    names.choices = {L"USB1/2", L"USB3/4", L"USB5/6", L"USB7/8", L"USB9/10", L"USB Output Level"};
    names.buffer = L"Buffer Size";
    // Filled with samples, not blocks: the 8 blocks saved below show as "512 Sample", which is 64
    // samples to a block.
    names.samplesFormat = L"%d Sample";
    return names;
}

TEST(SettingsLoadPlan, FormatsOneLinePerSettingAndTheWarningOnce) {
    settings::Settings file;
    file.choices[0] = Choice{6, u"MIC"};
    // Nothing is called "gone", so index 2 decides and the line names both the saved text and "CH2
    // (Pre Fader)".
    file.choices[1] = Choice{2, u"gone"};
    file.choices[2] = Choice{0, u"CH3 (Post Trim)"};
    file.choices[3] = Choice{3, u"CH4 (Post Fader)"};
    file.choices[4] = Choice{9, u"BOOTH"};
    file.choices[5] = Choice{0, u"-6 dB"};
    file.bufferBlocks = 8;
    FakeTarget target;
    // Selector 3 of the third channel is not on the port, so this 101 gives an "applied" line and
    // also the warning at the end.
    target.answers[2] = 101;
    target.answers[5] = 105;
    const auto lines = settings::FormatReport(Load(file, Mixer(), target), English, Names());
    const std::vector<std::wstring> want = {
        L"USB1/2: MIC: applied",
        L"USB3/4: gone: applied by position (now CH2 (Pre Fader))",
        L"USB5/6: CH3 (Post Trim): applied",
        L"USB7/8: CH4 (Post Fader): already set",
        L"USB9/10: BOOTH: not available",
        L"USB Output Level: -6 dB: failed (status 105)",
        L"Buffer Size: 512 Sample: applied",
        L"Turn the input selector of CH3.",
    };
    // Order is part of the check: choices by index, then the buffer, then the warning.
    EXPECT_EQ(lines, want);

    auto mixer = Mixer();
    mixer.connected = false;
    FakeTarget other;
    // Six choices that failed for the same reason shrink to one sentence without a setting's name,
    // while the buffer keeps a line of its own.
    const auto offline =
        settings::FormatReport(Load(file, mixer, other, settings::BufferNow{true, true, 4}), English, Names());
    EXPECT_EQ(offline, (std::vector<std::wstring>{L"The mixer is not connected.", L"Buffer Size: not written: in use"}));
}

// The saved text decides "already set": the current item found only by position is said to be
// applied by position, and is not sent again. A choice saved without text goes by its index.
TEST(SettingsLoadPlan, TheCurrentItemByPositionIsNotAlreadySet) {
    struct Case {
        const char* what;
        Choice saved;
        int current;
        Outcome outcome;
        // An empty vector means that the target must not be asked at all, which tells "applied by
        // position" at the current item from a real change.
        std::vector<std::pair<int, int>> sent;
    };
    const Case cases[] = {
        {"text at the current item", Choice{0, u"CH2 (Post Fader)"}, 3, Outcome::AlreadySet, {}},
        {"text gone, index is the current item", Choice{3, u"BOOTH"}, 3, Outcome::AppliedByPosition, {}},
        {"text gone, index elsewhere", Choice{2, u"BOOTH"}, 3, Outcome::AppliedByPosition, {{1, 2}}},
        {"no text, index is the current item", Choice{3, u""}, 3, Outcome::AlreadySet, {}},
        {"no text, index elsewhere", Choice{5, u""}, 3, Outcome::Applied, {{1, 5}}},
        {"no text, index beyond the list", Choice{20, u""}, 3, Outcome::NotAvailable, {}},
    };
    for (const Case& c : cases) {
        auto mixer = Mixer();
        mixer.lists[1].current = c.current;
        // It lands at index 8. If an empty saved text were matched with it, index 5 would send
        // item 8, and index 20 would be applied instead of being not available.
        mixer.lists[1].items.push_back(u"");  // an item whose text is empty: never matched by text
        settings::Settings file;
        file.choices[1] = c.saved;
        FakeTarget target;
        const auto report = Load(file, mixer, target);
        ASSERT_EQ(report.lines.size(), 1u) << c.what;
        EXPECT_EQ(report.lines[0].outcome, c.outcome) << c.what;
        EXPECT_EQ(target.sent, c.sent) << c.what;
    }
    // The report shows a choice saved without text by the item's text now.
    settings::Settings file;
    // Without a saved text there is nothing to quote, so the report takes "CROSSFADER B", the item
    // at index 5.
    file.choices[1] = Choice{5, u""};
    FakeTarget target;
    EXPECT_EQ(settings::FormatReport(Load(file, Mixer(), target), English, Names()),
              std::vector<std::wstring>{L"USB3/4: CROSSFADER B: applied"});
}

TEST(SettingsLoadPlan, FormatsRefusalsWithTheirDetails) {
    auto refusal = [](const std::string& bytes) {
        return settings::FormatRefusal(settings::Decode(bytes).error, English);
    };
    const std::string header = "QX-7000 settings file, format 1\n";
    EXPECT_EQ(refusal(header + "USB1/2 = 1 \"a\"\nUSB1/2 = 1 \"a\"\n"), L"Line 3: USB1/2 twice (first on line 2).");
    EXPECT_EQ(refusal(header + "ASIOBufferBlocks = 0\n"), L"Line 2: ASIOBufferBlocks is not 1 to 30.");
    EXPECT_EQ(refusal("QX-7000 settings file, format 3\n"), L"Format 3; this reads 1.");
    // 0xC3 opens a two-byte sequence, and a line feed cannot be its second byte.
    EXPECT_EQ(refusal(header + "\xC3\n"), L"Line 2 is not text.");
    // The three bytes are the UTF-8 form of U+30DF: the key is valid text but unknown, and the
    // message must show it as a character, not as bytes.
    EXPECT_EQ(refusal(header + "\xE3\x83\x9F = 1\n"), L"Line 2: unknown \u30DF.");
}

TEST(SettingsLoadPlan, WideTextsKeepCharactersBeyondTheBasicPlane) {
    // The first character takes two UTF-16 units. Where wchar_t has 32 bits the pair has to be
    // joined on the way out and split again on the way back.
    const std::u16string text = u"\U0001F3A7 \u00E9";
    EXPECT_EQ(settings::FromWide(settings::ToWide(text)), text);
}

}  // namespace

namespace {

// The simulated mixer's shapes: a list without a count, an item without text, a huge count.
struct FakeReader : settings::MixerReader {
    std::optional<int> ItemCount(int setting) override {
        if (setting == 1) return std::nullopt;
        // Settings 0, 2, 3 and 5 claim three items, and setting 4 claims far more than a reader
        // should fetch.
        return setting == 4 ? 1000000 : 3;
    }
    std::optional<std::u16string> ItemText(int setting, int item) override {
        ++textReads;
        if (setting == 0 && item == 1) return std::nullopt;
        // The last digit of the index keeps this to one character, so texts repeat in a long list:
        // items 3 and 13 of setting 4 are both "S4I3".
        return u"S" + std::u16string(1, char16_t(u'0' + setting)) + u"I" + std::u16string(1, char16_t(u'0' + item % 10));
    }
    std::optional<int> CurrentItem(int setting) override {
        if (setting == 2) return std::nullopt;
        return 1;
    }
    int textReads = 0;
};

TEST(SettingsCapture, SavesWhatTheLibraryGaveAndReadsBoundedLists) {
    FakeReader reader;
    settings::MixerNow mixer;
    mixer.connected = true;
    settings::ReadLists(reader, mixer);
    // The claimed million is cut to 256 items, which matches the highest index of 255 that a
    // settings file accepts.
    EXPECT_EQ(mixer.lists[4].items.size(), 256u);
    EXPECT_TRUE(mixer.lists[1].items.empty());
    // Four lists of three items plus the 256 of the capped one; the list without a count adds
    // none. More reads would mean that the cap came after the fetching.
    EXPECT_LE(reader.textReads, 3 * 4 + 256);

    const settings::Settings file = settings::Capture(mixer, 12);
    EXPECT_EQ(file.choices[0], (Choice{1, u""}));  // current item 1 has no text: by its index
    EXPECT_FALSE(file.choices[1]);  // no list
    EXPECT_FALSE(file.choices[2]);  // no current item
    EXPECT_EQ(file.choices[3], (Choice{1, u"S3I1"}));
    EXPECT_EQ(file.choices[5], (Choice{1, u"S5I1"}));
    EXPECT_EQ(file.bufferBlocks, 12);

    // The lists are left as they were read, so the flag alone must keep their choices out; the
    // buffer comes in as an argument and is saved all the same.
    mixer.connected = false;
    const settings::Settings offline = settings::Capture(mixer, 4);
    for (const auto& choice : offline.choices) EXPECT_FALSE(choice);
    EXPECT_EQ(offline.bufferBlocks, 4);
}

}  // namespace
