// qx7000-sim: shows and edits the simulated mixer's state file (usage: qx7000-sim show).
#include "sim/mixer/core/sim_commands.hpp"
#include "sim/mixer/win/state_file.hpp"

#include <windows.h>
#include <dbt.h>

#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(qxsim::Narrow(argv[i]));

    std::string text;
    const bool exists = qxsim::ReadStateFile(text);
    qxsim::ParseResult parsed = qxsim::ParseState(text);
    for (const auto& problem : parsed.problems) {
        std::fprintf(stderr, "mixer-state.txt:%d: %s (default used)\n", problem.line, problem.message.c_str());
    }

    qxsim::MixerState state = parsed.state;
    const qxsim::CommandOutcome outcome = qxsim::ApplyCommands(state, args);
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "qx7000-sim: %s\n\n%s", outcome.error.c_str(), qxsim::Usage().c_str());
        return 1;
    }
    // A first edit creates the file even when it leaves the defaults, so there is one to edit.
    if ((outcome.changed || (!exists && outcome.edits)) && !qxsim::WriteStateFile(qxsim::SerializeState(state))) {
        std::fprintf(stderr, "qx7000-sim: cannot write %s\n", qxsim::Narrow(qxsim::StateFilePath()).c_str());
        return 2;
    }
    if (outcome.deviceChange) {
        // What Windows sends to top-level windows when a device comes or goes.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, SMTO_ABORTIFHUNG, 2000,
                              &ignored);
    }
    if (outcome.path) std::printf("%s\n", qxsim::Narrow(qxsim::StateFilePath()).c_str());
    if (outcome.show) std::printf("%s", qxsim::FormatState(state).c_str());
    return 0;
}
