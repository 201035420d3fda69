#pragma once
// The ASIO page's rules that need no Windows: validation of the drivers' registry values, the
// latency formula, the page's hit areas, the knob drag and whose rates the page shows.
#include <cstdint>

namespace asio_rules {

constexpr int kStandardBlocks = 4;     // "Standard Setting": 256 samples
constexpr int kSamplesPerBlock = 64;
constexpr int kSliderMinBlocks = 1;
constexpr int kSliderMaxBlocks = 30;
constexpr int kStoredMaxBlocks = 64;   // accepted from the registry
constexpr int kDefaultRate = 48000;
constexpr int kRates[3] = {44100, 48000, 96000};

// "blockNum" as read (the missing-value marker included): 1..64, else 4.
int ValidBlocks(std::uint32_t stored);
// "sampleRate" as read: exactly 44100, 48000 or 96000, else 48000.
int ValidRate(std::uint32_t stored);

// Latency in tenths of a millisecond, in integers: (blocks x 6400) / (rate / 100).
int LatencyTenths(int blocks, int rate);

// Pointer areas in client coordinates.
bool OnKnob(int x, int y, int blocks);  // 386 <= y <= 409, 312 + 6n <= x < 321 + 6n
bool OnButtonPress(int x, int y);       // 206..388 x 460..484
bool OnButtonHover(int x, int y);       // 206..406 x 460..484: 18 pixels wider than the press area

// The blocks of a knob drag: one block per 6 screen pixels from the press, truncated toward
// zero, clamped to the slider's 1..30.
int DragBlocks(int startBlocks, int startScreenX, int screenX);

enum class Driver { Bits32, Bits64 };
// Whose driver is in use now, as the mutex probe found it.
enum class InUse { None, Driver32, Driver64 };
// The driver whose rates the page shows: on a 32-bit system always the 32-bit one; otherwise
// the one in use, and the one shown before when neither is.
Driver ShownDriver(bool sixtyFourBitSystem, InUse inUse, Driver shownBefore);

}  // namespace asio_rules
