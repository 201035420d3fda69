#include "mixer_config/asio/core/asio_rules.hpp"

namespace asio_rules {

int ValidBlocks(std::uint32_t stored) {
    return stored >= 1 && stored <= static_cast<std::uint32_t>(kStoredMaxBlocks) ? static_cast<int>(stored)
                                                                                 : kStandardBlocks;
}

int ValidRate(std::uint32_t stored) {
    for (int rate : kRates) {
        if (stored == static_cast<std::uint32_t>(rate)) return rate;
    }
    return kDefaultRate;
}

int LatencyTenths(int blocks, int rate) {
    const int hundreds = rate / 100;
    return hundreds > 0 ? blocks * 6400 / hundreds : 0;
}

bool OnKnob(int x, int y, int blocks) {
    return y >= 386 && y <= 409 && x >= 312 + 6 * blocks && x < 321 + 6 * blocks;
}

bool OnButtonPress(int x, int y) { return x >= 206 && x <= 388 && y >= 460 && y <= 484; }

bool OnButtonHover(int x, int y) { return x >= 206 && x <= 406 && y >= 460 && y <= 484; }

int DragBlocks(int startBlocks, int startScreenX, int screenX) {
    // Widened so that no pair of screen coordinates can overflow; '/' truncates toward zero.
    const long long moved = (static_cast<long long>(screenX) - startScreenX) / 6;
    long long blocks = startBlocks + moved;
    if (blocks < kSliderMinBlocks) blocks = kSliderMinBlocks;
    if (blocks > kSliderMaxBlocks) blocks = kSliderMaxBlocks;
    return static_cast<int>(blocks);
}

Driver ShownDriver(bool sixtyFourBitSystem, InUse inUse, Driver shownBefore) {
    if (!sixtyFourBitSystem) return Driver::Bits32;
    if (inUse == InUse::Driver32) return Driver::Bits32;
    if (inUse == InUse::Driver64) return Driver::Bits64;
    return shownBefore;
}

}  // namespace asio_rules
