#pragma once
// Loading a settings file into the mixer and the ASIO drivers' keys, apart from Windows: what
// the file asks for is matched against what the mixer offers now, sent through a target (the
// window's pages, or the library and the registry without a window), and reported per setting.
#include "mixer_config/settings/core/settings_file.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace settings {

// One list as the library offers it now.
struct OfferedList {
    std::vector<std::optional<std::u16string>> items;  // by index; nothing: no text for that item
    std::optional<int> current;                          // nothing: the library did not say
};

struct MixerNow {
    bool connected = false;
    std::array<OfferedList, kChoiceSettingCount> lists;  // sends 0..4, level 5
    bool fxAvailable = false;
    int port = -1;  // 0 USB-A, 1 USB-B, anything else unknown
    std::array<int, 4> selectors{};
};

// The library's answers, as a save and a load read them (nothing: the call failed).
class MixerReader {
public:
    virtual ~MixerReader() = default;
    virtual std::optional<int> ItemCount(int setting) = 0;
    virtual std::optional<std::u16string> ItemText(int setting, int item) = 0;
    virtual std::optional<int> CurrentItem(int setting) = 0;
};
// Every list as offered now; at most kMaxItemIndex + 1 items of a list are read. The fields
// beyond the lists (connection, FX, port, selectors) are the caller's.
void ReadLists(MixerReader& reader, MixerNow& mixer);

// What a save writes: each choice whose current item the library gave (all of them only while
// connected), with the item's text, or an empty text when the library gave none; and the buffer.
Settings Capture(const MixerNow& mixer, int bufferBlocks);

struct BufferNow {
    bool driverInstalled = true;
    bool driverInUse = false;  // the 32-bit driver's in-use mutex exists: the page is locked
    int blocks = 4;            // the blocks the page holds now
};

enum class Outcome {
    Applied,
    AppliedByPosition,   // the saved text is not offered; the saved index is in range
    AlreadySet,          // the saved text (or, saved without text, the index) is the current item
    NotAvailable,        // neither the text nor the index is offered
    Failed,              // the library answered `status`
    MixerNotConnected,
    DriverInUse,         // buffer not written
    DriverNotInstalled,  // buffer not written
};

struct ChoiceStep {
    int setting = 0;  // 0..4 sends, 5 level
    Choice saved;
    int item = -1;    // the item to choose (matched), -1 none
    Outcome outcome = Outcome::NotAvailable;
    bool send = false;  // Applied or AppliedByPosition to an item that is not the current one
};

struct LoadPlan {
    std::vector<ChoiceStep> choices;
    std::optional<int> bufferBlocks;
    Outcome bufferOutcome = Outcome::AlreadySet;  // Applied: still to be written
};

LoadPlan PlanLoad(const Settings& file, const MixerNow& mixer, const BufferNow& buffer);

// Where a plan is carried out: the same paths as a user's choice and a drag.
class LoadTarget {
public:
    virtual ~LoadTarget() = default;
    // The library's answer to the choice (100 done, 101 set but the selector blocks it).
    virtual int SetChoice(int setting, int item) = 0;
    // Writes the blocks as a drag does, then tells the driver once (when the mixer is connected).
    virtual void WriteBuffer(int blocks) = 0;
};

struct ReportLine {
    int setting = 0;  // 0..5 a choice, kBufferLine the buffer
    Outcome outcome = Outcome::Applied;
    std::u16string savedText;
    std::u16string appliedText;  // the item text now, for AppliedByPosition
    int status = 0;              // Failed
    int blocks = 0;              // the buffer line
};
constexpr int kBufferLine = -1;

enum class ExitCode : int {
    Done = 0,
    BadFile = 1,            // refused: nothing applied
    MixerNotConnected = 2,  // the mixer's settings left out (the buffer may be written)
    PartlyApplied = 3,      // a setting not available or failed, or the buffer not written
    FileError = 4,          // cannot read or write the file
    CopyBusy = 5,           // the running copy has a box open
    CopyNotAnswering = 6,   // the running copy does not answer
    BadCommandLine = 7,
};

struct LoadReport {
    std::vector<ReportLine> lines;
    std::vector<int> warningChannels;  // channels 1..4 whose selector blocks the chosen source
    ExitCode Result() const;
};

// Sends what the plan still has to send, in the file's order, and reports every setting.
LoadReport RunLoad(const LoadPlan& plan, const MixerNow& mixer, LoadTarget& target);

// The texts a report and a refusal are made of, in the order of their string ids.
enum class Text {
    MenuSave,
    MenuLoad,
    FileType,
    Saved,             // %s file
    SaveFailed,        // %s file
    ReportHeading,     // %s file
    Applied,           // %s setting, %s text
    AppliedByPosition, // %s setting, %s saved text, %s text now
    AlreadySet,        // %s setting, %s text
    NotAvailable,      // %s setting, %s text
    Failed,            // %s setting, %s text, %d status
    DriverInUse,       // %s setting
    DriverNotInstalled,// %s setting
    MixerNotConnected,
    SelectorWarning,   // %s channels
    NotLoaded,         // %s file
    Empty,
    NotText,           // %d line
    Utf16,
    TooLarge,
    LineTooLong,       // %d line, %d limit
    NotSettings,
    NewerFormat,       // %d version, %d ours
    Syntax,            // %d line
    UnknownKey,        // %d line, %s key
    DuplicateKey,      // %d line, %s key, %d first line
    OutOfRange,        // %d line, %s key, %d low, %d high
    IsFolder,
    Locked,
    CannotRead,
    Usage,             // %s program
    CopyBusy,
    CopyNoResult,      // %d seconds
    CommandBusy,
    Count
};
using TextSource = std::function<std::wstring(Text)>;
// The names of the settings in the report: the pages' own labels.
struct SettingNames {
    std::array<std::wstring, kChoiceSettingCount> choices;
    std::wstring buffer;
    std::wstring samplesFormat;  // "%d Sample"
};

std::vector<std::wstring> FormatReport(const LoadReport& report, const TextSource& texts, const SettingNames& names);
std::wstring FormatRefusal(const DecodeError& error, const TextSource& texts);

std::wstring ToWide(std::u16string_view text);
std::u16string FromWide(std::wstring_view text);

}  // namespace settings
