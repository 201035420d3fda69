/*
 * Carries settings between a mixer and a settings file, and words the outcome for the user.
 * ReadLists takes a snapshot of the mixer's lists, and Capture turns such a snapshot into settings
 * to save. For a load, PlanLoad compares the file with the snapshot and decides each step without
 * sending anything; RunLoad then carries out the plan through a LoadTarget and records a line per
 * step. Plan and run must use the same snapshot, since steps refer to items by index. The report
 * finally yields an exit code and the lines of text.
 */
#include "mixer_config/settings/core/load_plan.hpp"

#include "common/core/text_format.hpp"
#include "mixer_config/pages/core/output_choices.hpp"

#include <algorithm>

namespace settings {
namespace {

constexpr int kAnswerDone = output::kAnswerDone;
constexpr int kAnswerNeedsSelector = output::kAnswerNeedsSelector;

// Null means either an index outside the list or an item without a text. The pointer leads into
// the list, so it holds only while the list is unchanged.
const std::u16string* ItemText(const OfferedList& list, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= list.items.size()) return nullptr;
    const auto& text = list.items[static_cast<std::size_t>(item)];
    return text ? &*text : nullptr;
}

}  // namespace

void ReadLists(MixerReader& reader, MixerNow& mixer) {
    for (int setting = 0; setting < kChoiceSettingCount; ++setting) {
        OfferedList& list = mixer.lists[static_cast<std::size_t>(setting)];
        // Starts from an empty list, so reading again replaces the old items instead of adding to
        // them.
        list = OfferedList{};
        // A count that can't be read becomes 0 and leaves the list empty; a large one is capped so
        // that no index exceeds kMaxItemIndex.
        const int count = std::min(reader.ItemCount(setting).value_or(0), kMaxItemIndex + 1);
        // An item without a text is stored too, because positions in this list must equal the
        // mixer's item numbers.
        for (int item = 0; item < count; ++item) list.items.push_back(reader.ItemText(setting, item));
        list.current = reader.CurrentItem(setting);
    }
}

// Without a connected mixer the result holds the buffer size alone.
Settings Capture(const MixerNow& mixer, int bufferBlocks) {
    Settings file;
    for (int setting = 0; mixer.connected && setting < kChoiceSettingCount; ++setting) {
        const OfferedList& list = mixer.lists[static_cast<std::size_t>(setting)];
        // The current index is stored by ReadLists as the mixer reported it, so its range is
        // checked here. A setting without a usable one is left out, and a later load does not
        // touch it.
        if (!list.current || *list.current < 0 || static_cast<std::size_t>(*list.current) >= list.items.size()) continue;
        // An item without a text is saved with an empty one: a load then chooses it by index.
        const std::u16string* text = ItemText(list, *list.current);
        file.choices[static_cast<std::size_t>(setting)] = Choice{*list.current, text ? *text : std::u16string()};
    }
    file.bufferBlocks = bufferBlocks;
    return file;
}

// Settings absent from the file get no step. The buffer part is planned on its own, whether or not
// a mixer is connected.
LoadPlan PlanLoad(const Settings& file, const MixerNow& mixer, const BufferNow& buffer) {
    LoadPlan plan;
    for (int setting = 0; setting < kChoiceSettingCount; ++setting) {
        const auto& saved = file.choices[static_cast<std::size_t>(setting)];
        if (!saved) continue;
        ChoiceStep step;
        step.setting = setting;
        step.saved = *saved;
        const OfferedList& list = mixer.lists[static_cast<std::size_t>(setting)];
        if (!mixer.connected) {
            step.outcome = Outcome::MixerNotConnected;
        } else {
            // By text first: the same source may sit at another place in this mixer's list. A
            // choice saved without a text has only its index.
            const bool byIndex = saved->text.empty();
            for (std::size_t i = 0; !byIndex && i < list.items.size(); ++i) {
                // The first match wins when several items share a text.
                if (list.items[i] && *list.items[i] == saved->text) {
                    step.item = static_cast<int>(i);
                    step.outcome = Outcome::Applied;
                    break;
                }
            }
            // Reached with item still negative when the text was not found or not saved. With
            // index 2 saved as "Aux": if "Aux" is now item 4, the step takes 4; if it is gone from
            // a list of five, the step takes 2 by position. A negative index turns into a huge
            // unsigned number and fails the test. If this fails too, the step keeps its starting
            // outcome and is not sent.
            if (step.item < 0 && static_cast<std::size_t>(saved->index) < list.items.size()) {
                step.item = saved->index;
                step.outcome = byIndex ? Outcome::Applied : Outcome::AppliedByPosition;
            }
            const bool current = step.item >= 0 && list.current && *list.current == step.item;
            // The current item by position keeps saying so: its text is not the saved one.
            if (current && step.outcome == Outcome::Applied) step.outcome = Outcome::AlreadySet;
            // An item that is already current is not sent again, even when it was found by
            // position.
            step.send = step.item >= 0 && !current;
        }
        plan.choices.push_back(std::move(step));
    }
    if (file.bufferBlocks) {
        plan.bufferBlocks = file.bufferBlocks;
        // The driver's state is judged before the size, so a driver in use is reported even if the
        // size already matches.
        if (!buffer.driverInstalled) {
            plan.bufferOutcome = Outcome::DriverNotInstalled;
        } else if (buffer.driverInUse) {
            plan.bufferOutcome = Outcome::DriverInUse;
        } else {
            plan.bufferOutcome = *file.bufferBlocks == buffer.blocks ? Outcome::AlreadySet : Outcome::Applied;
        }
    }
    return plan;
}

// Goes through the whole plan even when a step fails; the failure is noted in that step's line.
// Choices are sent in the order of the plan, and the buffer size is written last.
LoadReport RunLoad(const LoadPlan& plan, const MixerNow& mixer, LoadTarget& target) {
    LoadReport report;
    for (const ChoiceStep& step : plan.choices) {
        ReportLine line;
        line.setting = step.setting;
        line.outcome = step.outcome;
        line.savedText = step.saved.text;
        const OfferedList& list = mixer.lists[static_cast<std::size_t>(step.setting)];
        const std::u16string* now = ItemText(list, step.item);
        // Kept for steps that are not sent as well, because FormatReport falls back to it when the
        // file held no text.
        if (now) line.appliedText = *now;
        if (step.send) {
            const int answer = target.SetChoice(step.setting, step.item);
            // Both answers count as success. The second one still matters for the warning below,
            // which gets the answer as an argument.
            if (answer != kAnswerDone && answer != kAnswerNeedsSelector) {
                line.outcome = Outcome::Failed;
                line.status = answer;
            } else if (step.setting < kSendListCount) {
                // The page's warning rule, gathered into one line of the report.
                const bool effective = now && !output::IsGreyChoice(step.setting, step.item, mixer.fxAvailable);
                // Only settings 0 to 3 have an entry in selectors; for others, -1 stands for no
                // selector.
                const int selector = step.setting <= 3 ? mixer.selectors[static_cast<std::size_t>(step.setting)] : -1;
                // A row of 0 means no warning, so the condition drops it.
                if (const int row = output::WarningRowAfterSet(step.setting, effective, answer, mixer.port, selector))
                    report.warningChannels.push_back(row);
            }
        }
        report.lines.push_back(std::move(line));
    }
    if (plan.bufferBlocks) {
        ReportLine line;
        line.setting = kBufferLine;
        line.outcome = plan.bufferOutcome;
        line.blocks = *plan.bufferBlocks;
        // Written only for an outcome of Applied: not if the size is already set, nor if the
        // driver is missing or in use.
        if (plan.bufferOutcome == Outcome::Applied) target.WriteBuffer(*plan.bufferBlocks);
        report.lines.push_back(line);
    }
    return report;
}

// One unconnected line outranks any partial failure. An item applied by position counts as done,
// and so does an empty report.
ExitCode LoadReport::Result() const {
    bool notConnected = false, partly = false;
    for (const ReportLine& line : lines) {
        switch (line.outcome) {
        case Outcome::MixerNotConnected: notConnected = true; break;
        case Outcome::NotAvailable:
        case Outcome::Failed:
        case Outcome::DriverInUse:
        case Outcome::DriverNotInstalled: partly = true; break;
        default: break;
        }
    }
    if (notConnected) return ExitCode::MixerNotConnected;
    return partly ? ExitCode::PartlyApplied : ExitCode::Done;
}

std::wstring ToWide(std::u16string_view text) {
    std::wstring out;
    // With two-byte wchar_t the units are copied as they are; with a wider one, each surrogate
    // pair must become a single character.
    if constexpr (sizeof(wchar_t) == 2) {
        out.assign(text.begin(), text.end());
    } else {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i];
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its
                // partner fails the test above and is copied alone.
                out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
            } else {
                out += static_cast<wchar_t>(unit);
            }
        }
    }
    return out;
}

std::u16string FromWide(std::wstring_view text) {
    std::u16string out;
    for (wchar_t c : text) {
        const auto value = static_cast<char32_t>(c);
        // The reverse of ToWide: 0x1F600 less 0x10000 is 0xF600, which splits into 0x3D and 0x200
        // and gives D83D DE00.
        if (sizeof(wchar_t) > 2 && value >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
    }
    return out;
}

// Keeps the order of the report, with the channel warning last. There can be fewer lines than
// report entries, as an unconnected mixer is mentioned once.
std::vector<std::wstring> FormatReport(const LoadReport& report, const TextSource& texts, const SettingNames& names) {
    std::vector<std::wstring> out;
    bool notConnectedSaid = false;
    for (const ReportLine& line : report.lines) {
        // Handled apart and first, because kBufferLine is a marker and not an index into
        // names.choices.
        if (line.setting == kBufferLine) {
            // The report counts blocks of 64 samples, so 4 blocks are shown as 256.
            const std::wstring valueText = textfmt::Format(names.samplesFormat, {line.blocks * 64});
            const std::wstring_view buffer = names.buffer, value = valueText;
            switch (line.outcome) {
            case Outcome::DriverInUse: out.push_back(textfmt::Format(texts(Text::DriverInUse), {buffer})); break;
            case Outcome::DriverNotInstalled:
                out.push_back(textfmt::Format(texts(Text::DriverNotInstalled), {buffer}));
                break;
            case Outcome::AlreadySet:
                out.push_back(textfmt::Format(texts(Text::AlreadySet), {buffer, value}));
                break;
            default: out.push_back(textfmt::Format(texts(Text::Applied), {buffer, value})); break;
            }
            continue;
        }
        const std::wstring_view name = names.choices[static_cast<std::size_t>(line.setting)];
        // A choice saved without a text is shown by the text its item has now.
        const std::wstring savedText = ToWide(line.savedText.empty() ? line.appliedText : line.savedText);
        const std::wstring appliedText = ToWide(line.appliedText);
        // These views point into the two strings above, which must outlive the Format calls.
        const std::wstring_view saved = savedText, applied = appliedText;
        switch (line.outcome) {
        case Outcome::MixerNotConnected:
            // One line for the whole mixer: none of its settings could be sent.
            if (!notConnectedSaid) out.push_back(texts(Text::MixerNotConnected));
            notConnectedSaid = true;
            break;
        case Outcome::Applied: out.push_back(textfmt::Format(texts(Text::Applied), {name, saved})); break;
        case Outcome::AppliedByPosition:
            out.push_back(textfmt::Format(texts(Text::AppliedByPosition), {name, saved, applied}));
            break;
        case Outcome::AlreadySet: out.push_back(textfmt::Format(texts(Text::AlreadySet), {name, saved})); break;
        case Outcome::NotAvailable: out.push_back(textfmt::Format(texts(Text::NotAvailable), {name, saved})); break;
        case Outcome::Failed: out.push_back(textfmt::Format(texts(Text::Failed), {name, saved, line.status})); break;
        default: break;
        }
    }
    if (!report.warningChannels.empty()) {
        std::wstring channels;
        // Rows 1 and 3 become "CH1, CH3".
        for (int channel : report.warningChannels) {
            if (!channels.empty()) channels += L", ";
            channels += L"CH" + std::to_wstring(channel);
        }
        out.push_back(textfmt::Format(texts(Text::SelectorWarning), {std::wstring_view(channels)}));
    }
    return out;
}

// Gives one text for the reason a file was refused, or an empty one for None. The error's numbers
// go in as they stand, so the decoder must have filled those its refusal uses.
std::wstring FormatRefusal(const DecodeError& error, const TextSource& texts) {
    // A key that can't be converted from UTF-8 is shown as "?", so the message still appears with
    // its line number.
    const std::wstring keyText = ToWide(Utf8ToUtf16(error.key).value_or(u"?"));
    const std::wstring_view key = keyText;
    switch (error.refusal) {
    case Refusal::None: return {};
    case Refusal::Empty: return texts(Text::Empty);
    case Refusal::NotText: return textfmt::Format(texts(Text::NotText), {error.line});
    case Refusal::Utf16: return texts(Text::Utf16);
    case Refusal::TooLarge: return texts(Text::TooLarge);
    case Refusal::LineTooLong:
        return textfmt::Format(texts(Text::LineTooLong), {error.line, static_cast<int>(kMaxLineChars)});
    case Refusal::NotSettings: return texts(Text::NotSettings);
    case Refusal::NewerFormat: return textfmt::Format(texts(Text::NewerFormat), {error.version, kFormatVersion});
    case Refusal::Syntax: return textfmt::Format(texts(Text::Syntax), {error.line});
    case Refusal::UnknownKey: return textfmt::Format(texts(Text::UnknownKey), {error.line, key});
    case Refusal::DuplicateKey: return textfmt::Format(texts(Text::DuplicateKey), {error.line, key, error.firstLine});
    case Refusal::OutOfRange:
        return textfmt::Format(texts(Text::OutOfRange), {error.line, key, error.low, error.high});
    }
    return {};
}

}  // namespace settings
