#pragma once
// What the simulated QX-7000 offers: the send sources of each USB input pair, the USB output
// levels and the texts the library hands out. Fixed tables, as in the mixer's firmware.

#include <optional>
#include <string_view>

namespace qxsim {

constexpr int kSendPairCount = 6;  // USB1/2 .. USB11/12
constexpr int kSelectorCount = 4;  // input selectors of channels 1..4
constexpr int kPortA = 0;
constexpr int kPortB = 1;
// Selector positions that mean "the computer on USB-A / USB-B".
constexpr int kSelectorUsbA = 6;
constexpr int kSelectorUsbB = 7;

// The shape of the lists the library reports. Standard is the mixer's; the others let a test
// try the utility's failure rows: "long" (USB1/2 ten items, USB3/4 nine, three levels of
// different widths), "gaps" (USB1/2 item 1 and level 2 without text, no count for USB3/4,
// USB5/6's current item unreadable, no USB-A warning text), "oversize" (twenty items per pair, USB7/8 a negative count,
// USB9/10 a count of a million, twelve levels).
enum class ListShape { Standard, Long, Gaps, Oversize };
const char* ListShapeName(ListShape shape);
std::optional<ListShape> ListShapeNamed(std::string_view name);

// What the library answers for a pair's item count: nothing when it gives none.
std::optional<int> ReportedSendCount(int pair, ListShape shape = ListShape::Standard);
// Items that can be chosen: the reported count as far as the list has texts, 0 without a count.
int SendItemCount(int pair, ListShape shape = ListShape::Standard);
// Null outside the table or where the list has no text.
const char* SendItemText(int pair, int index, ListShape shape = ListShape::Standard);
// Sources taken from the channel before its fader need the channel's input selector on the
// computer's USB port: that is what the software plays into the channel.
bool NeedsUsbSelector(int pair, int index);

std::optional<int> ReportedLevelCount(ListShape shape = ListShape::Standard);
int BoostLevelCount(ListShape shape = ListShape::Standard);
const char* BoostLevelText(int index, ListShape shape = ListShape::Standard);

// 0 general, 1 computer on USB-A, 2 computer on USB-B; null otherwise.
const char* WarningText(int variant, ListShape shape = ListShape::Standard);

// Captions of selector positions 0..8 (as the utility shows them); null otherwise.
const char* SelectorPositionName(int position);

constexpr const char* kLibraryVersion = "1.300.0.0";
constexpr const char* kModelName = "QX-7000";
constexpr int kProductId = 0x0C05;

}  // namespace qxsim
