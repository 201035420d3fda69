#pragma once
// What the simulated QX-7000 offers: the send sources of each USB input pair, the USB output
// levels and the texts the library hands out. Fixed tables, as in the mixer's firmware.

namespace qxsim {

constexpr int kSendPairCount = 6;  // USB1/2 .. USB11/12
constexpr int kSelectorCount = 4;  // input selectors of channels 1..4
constexpr int kPortA = 0;
constexpr int kPortB = 1;
// Selector positions that mean "the computer on USB-A / USB-B".
constexpr int kSelectorUsbA = 6;
constexpr int kSelectorUsbB = 7;

int SendItemCount(int pair);
// Null outside the table.
const char* SendItemText(int pair, int index);
// Sources taken from the channel before its fader need the channel's input selector on the
// computer's USB port: that is what the software plays into the channel.
bool NeedsUsbSelector(int pair, int index);

int BoostLevelCount();
const char* BoostLevelText(int index);

// 0 general, 1 computer on USB-A, 2 computer on USB-B; null otherwise.
const char* WarningText(int variant);

// Captions of selector positions 0..8 (as the utility shows them); null otherwise.
const char* SelectorPositionName(int position);

constexpr const char* kLibraryVersion = "1.300.0.0";
constexpr const char* kModelName = "QX-7000";
constexpr int kProductId = 0x0C05;

}  // namespace qxsim
