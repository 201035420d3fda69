/*
 * Runs the command-line tool's commands on a state in memory and prints that state for people.
 * ApplyCommands walks the arguments once, each command taking the arguments it needs, and edits a
 * copy through SetStateValue, so values obey the same rules as in the state file. Only when every
 * command has succeeded does the copy replace the caller's state. The file itself is neither read
 * nor written here: the outcome's flags tell the caller what is left to do.
 */
#include "sim/mixer/core/sim_commands.hpp"

namespace qxsim {
namespace {

const char* const kPairNames[kSendPairCount] = {"USB1/2", "USB3/4", "USB5/6", "USB7/8", "USB9/10", "USB11/12"};

// "3" -> 3 when it lies in [low, high]; -1 otherwise.
int SmallNumber(const std::string& text, int low, int high) {
    // Three digits at most keep the sum below 1000, so it cannot overflow. Signs and spaces are
    // refused, while leading zeros pass: "03" gives 3.
    if (text.empty() || text.size() > 3) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high ? value : -1;
}

}  // namespace

// Nothing ties this text to the chain of commands in ApplyCommands, so a new command needs its
// line here by hand.
std::string Usage() {
    return "usage: qx7000-sim COMMAND [COMMAND...]\n"
           "  show                   print the state\n"
           "  path                   print the state file's path\n"
           "  reset                  back to the defaults\n"
           "  plug | unplug          connect or disconnect the mixer (broadcasts a device change)\n"
           "  port A|B               the mixer's USB port the computer is on\n"
           "  certify 0|1            certify level\n"
           "  firmware N             firmware number, e.g. 0x0123 for 1.23\n"
           "  driver-version TEXT    driver version text (\"\" for none)\n"
           "  utility-version TEXT   utility version text\n"
           "  library-version TEXT   library version text\n"
           "  send ROW ITEM          row 1..6 (USB1/2..USB11/12), item 0-based (see show)\n"
           "  level N                USB output level, 0-based\n"
           "  selector CH POS        channel 1..4, position 0..255 (6 USB-A, 7 USB-B)\n";
}

CommandOutcome ApplyCommands(MixerState& state, const std::vector<std::string>& args) {
    CommandOutcome outcome;
    MixerState next = state;
    if (args.empty()) outcome.error = "no command";
    // The first error ends the loop, so the commands after it are not looked at.
    for (size_t i = 0; i < args.size() && outcome.error.empty(); ++i) {
        const std::string& command = args[i];
        const size_t remaining = args.size() - i - 1;
        // Has to be asked before args[i + 1] or args[i + 2] is read, since the command may be the
        // last argument. It sets the error itself, so callers only have to stop.
        auto need = [&](size_t n) {
            if (remaining < n) outcome.error = command + ": missing argument";
            return remaining >= n;
        };
        auto setKey = [&](const char* key, const std::string& value) {
            std::string error = SetStateValue(next, key, value);
            if (!error.empty()) outcome.error = command + ": " + error;
        };
        // Also set for an unknown command, which does no harm: an outcome with an error loses its
        // flags below.
        if (command != "show" && command != "path") outcome.edits = true;
        if (command == "show") {
            outcome.show = true;
        } else if (command == "path") {
            outcome.path = true;
        } else if (command == "reset") {
            // Drops what earlier commands on the same line did: "port B reset" ends on port A.
            next = MixerState{};
        } else if (command == "plug" || command == "unplug") {
            next.connected = command == "plug";
            // Set even when the mixer already was in that state, so "plug" can ask for a broadcast
            // while changed stays false.
            outcome.deviceChange = true;
        } else if (command == "port" || command == "certify" || command == "firmware" || command == "level") {
            if (need(1)) setKey(command.c_str(), args[++i]);
        } else if (command == "driver-version" || command == "utility-version" || command == "library-version") {
            std::string key = command;
            // The file's keys have '_' where the commands have '-': "driver-version" becomes
            // "driver_version".
            key[key.find('-')] = '_';
            if (need(1)) setKey(key.c_str(), args[++i]);
        } else if (command == "send" || command == "selector") {
            if (!need(2)) break;
            const bool send = command == "send";
            // Stays 1-based, as the file's keys are: "send 3 4" becomes key "send3" with value
            // "4", and SetStateValue turns that into send[2].
            const int slot = SmallNumber(args[i + 1], 1, send ? kSendPairCount : kSelectorCount);
            if (slot < 0) {
                outcome.error = command + ": no such " + (send ? "row" : "channel") + " \"" + args[i + 1] + "\"";
                break;
            }
            setKey(((send ? "send" : "selector") + std::to_string(slot)).c_str(), args[i + 2]);
            // Skips both arguments; the loop's own step then reaches the next command.
            i += 2;
        } else {
            outcome.error = "unknown command \"" + command + "\"";
        }
    }
    // Passes on the error alone, with all flags false and the caller's state untouched.
    if (!outcome.error.empty()) return CommandOutcome{outcome.error};
    // Compared before the assignment, and by the end result: "port B port A" on a mixer at A gives
    // edits but not changed.
    outcome.changed = next != state;
    state = next;
    return outcome;
}

std::string FormatState(const MixerState& s) {
    std::string out;
    out += std::string("connected: ") + (s.connected ? "yes" : "no") + "\n";
    out += std::string("port:      ") + (s.port == kPortB ? "USB-B" : "USB-A") + "\n";
    out += "certify:   " + std::to_string(s.certifyLevel) + "\n";
    const char* hex = "0123456789ABCDEF";
    // One hexadecimal digit for the major number and two for the minor: 0x0123 prints as 1.23.
    // Bits 12 to 15 are not shown.
    out += std::string("firmware:  ") + hex[(s.firmware >> 8) & 0xF] + "." + hex[(s.firmware >> 4) & 0xF] +
           hex[s.firmware & 0xF] + "\n";
    out += "driver:    " + s.driverVersion + "\n";
    out += "utility:   " + s.utilityVersion + "\n";
    out += "library:   " + s.libraryVersion + "\n";
    for (int pair = 0; pair < kSendPairCount; ++pair) {
        out += "row " + std::to_string(pair + 1) + " " + kPairNames[pair] + ":\n";
        // Each item counted must have a text, because SendItemText's answer is appended without a
        // null check.
        for (int item = 0; item < SendItemCount(pair); ++item) {
            out += std::string(item == s.send[pair] ? "  * " : "    ") + std::to_string(item) + " " +
                   SendItemText(pair, item) + "\n";
        }
    }
    out += "USB output level:\n";
    for (int level = 0; level < BoostLevelCount(); ++level) {
        out += std::string(level == s.level ? "  * " : "    ") + std::to_string(level) + " " + BoostLevelText(level) +
               "\n";
    }
    for (int ch = 0; ch < kSelectorCount; ++ch) {
        // Positions above 8 are valid but have no caption; they print as the bare number, such as
        // "selector 3: 42".
        const char* name = SelectorPositionName(s.selector[ch]);
        out += "selector " + std::to_string(ch + 1) + ": " + std::to_string(s.selector[ch]) +
               (name ? std::string(" ") + name : std::string()) + "\n";
    }
    return out;
}

}  // namespace qxsim
