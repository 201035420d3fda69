#pragma once
// The buffer slider's keys as a standard trackbar takes them, in blocks of 64 samples (1..30):
// one table for the mixer utility's owner-drawn slider and the master-out dialog's trackbar.
// Plain C++ (virtual-key codes as numbers), so native tests read it too.
#include <cstddef>

namespace testsupport {

struct SliderKeyCase {
    const char* key;
    unsigned vk;  // the virtual-key code
    int from, to;
};

inline constexpr SliderKeyCase kSliderKeyCases[] = {
    {"Right", 0x27, 10, 11},   {"Down", 0x28, 10, 11},   {"Left", 0x25, 10, 9},  {"Up", 0x26, 10, 9},
    {"PageDown", 0x22, 10, 14}, {"PageUp", 0x21, 10, 6}, {"Home", 0x24, 10, 1},  {"End", 0x23, 10, 30},
    {"Right", 0x27, 30, 30},   {"Down", 0x28, 30, 30},   {"Left", 0x25, 1, 1},   {"Up", 0x26, 1, 1},
    {"PageDown", 0x22, 28, 30}, {"PageUp", 0x21, 3, 1},
};

}  // namespace testsupport
