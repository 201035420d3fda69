#pragma once
// The master-out driver control library's start and stop, each with the default output muted
// for the moment, and the stored settings read and validated at start-up.

// m = mute state; mute; VLM_Initialize; restore m.
void StartControllerLibrary();
// The same with m read already (by the start's worker).
void StartControllerLibrary(bool outputWasMuted);
// m = mute state; mute; VLM_Finalize; restore m.
void StopControllerLibrary();

struct StartupSettings {
    int blocks;
    bool is24Bit;
    int kernelBuffers;
};
// The three stored settings, in the library's order, each validated.
StartupSettings ReadStartupSettings();
