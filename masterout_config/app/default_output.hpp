#pragma once
// Mute state of the system's default audio output (render, multimedia role). COM must be
// initialised on the calling thread.

// The mute state; false when the endpoint cannot be reached.
bool GetDefaultOutputMute();
// Sets the mute state; does nothing when the endpoint cannot be reached.
void SetDefaultOutputMute(bool mute);
