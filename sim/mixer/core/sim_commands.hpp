#pragma once
// The commands of the simulator's tool, applied to a state in memory:
//   show | path | reset | plug | unplug | port A|B | certify 0|1 | firmware N
//   driver-version TEXT | utility-version TEXT | library-version TEXT | send ROW ITEM | level N | selector CH POS
// Several may follow one another on one command line.
#include "sim/mixer/core/mixer_state.hpp"

#include <string>
#include <vector>

namespace qxsim {

struct CommandOutcome {
    std::string error;          // empty when every command was understood and valid
    bool changed = false;       // the state differs from before
    bool edits = false;         // a command other than show and path was given
    bool deviceChange = false;  // plug or unplug: Windows would broadcast a device change
    bool show = false;          // print the state
    bool path = false;          // print the state file's path
};

// Applies all commands in order; on an error the state is left as it was.
CommandOutcome ApplyCommands(MixerState& state, const std::vector<std::string>& args);

// The state for people: every row with its items, the current one marked.
std::string FormatState(const MixerState& state);

std::string Usage();

}  // namespace qxsim
