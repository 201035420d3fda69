#include "masterout_config/app/controller_session.hpp"

#include "masterout_config/app/default_output.hpp"
#include "masterout_config/core/settings_rules.hpp"
#include "interfaces/controller_mix.hpp"

namespace {

// The output stays silent while the library starts or stops, then gets its former state back.
template <class F>
void WithOutputMuted(bool wasMuted, F call) {
    SetDefaultOutputMute(true);
    call();
    SetDefaultOutputMute(wasMuted);
}

}  // namespace

void StartControllerLibrary() { StartControllerLibrary(GetDefaultOutputMute()); }
void StartControllerLibrary(bool outputWasMuted) { WithOutputMuted(outputWasMuted, [] { VLM_Initialize(); }); }
void StopControllerLibrary() { WithOutputMuted(GetDefaultOutputMute(), [] { VLM_Finalize(); }); }

StartupSettings ReadStartupSettings() {
    int blocks = masterout::kDefaultBlocks;
    VLM_getRegBlockNum(&blocks);
    int bytes = 3;  // no preset in the library's contract; 3 keeps 24 bit should it write nothing
    VLM_getRegByteNum(&bytes);
    int kernel = masterout::kDefaultKernelBuffers;
    VLM_getRegToggleNum(&kernel);
    return {masterout::ValidBlocks(blocks), masterout::Is24BitFromBytes(bytes), masterout::ValidKernelBuffers(kernel)};
}
