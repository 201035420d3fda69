/*
 * Takes polled selector answers over into a cache and a common selector state, picks out and
 * stores the mixer's audio paths, and sorts device-change events. Nothing is kept here between
 * calls: the caller owns the cache, the state and the path list. IsInterfaceRemoval also serves
 * ShouldCheckConnection as its default case, so a removal it accepts leads to a recheck too.
 */
#include "device_rules.hpp"

#include <cstring>

namespace device {

SelectorQuery MergeSelectorAnswers(std::size_t pathCount, SelectorCache& cache, SelectorRow& state,
                                   const SelectorReader& read) {
    SelectorQuery result = SelectorQuery::NoAnswer;
    if (pathCount > kMaxDevicePaths) pathCount = kMaxDevicePaths;
    for (std::size_t i = 0; i < pathCount; ++i) {
        SelectorAnswer answer{};
        // Preset for every path, because a reader that gets no answer leaves byte 0 alone.
        answer[0] = kNoAnswerMarker;
        // Changes from earlier paths in this pass stay in cache and state.
        if (!read(i, answer)) return SelectorQuery::Failed;
        if (answer[0] == kNoAnswerMarker) continue;
        SelectorRow& row = cache.Row(i);
        bool changed = false;
        for (std::size_t ch = 0; ch < kSelectorChannels; ++ch) {
            if (row[ch] != answer[1 + ch]) {
                // One position per path and call: the others follow on the next ticks.
                row[ch] = answer[1 + ch];
                changed = true;
                break;
            }
        }
        if (changed) {
            result = SelectorQuery::Changed;
            state = row;
        } else if (result == SelectorQuery::Changed) {
            // After a change on an earlier path, a later unchanged row still overwrites state, so
            // the last answering path decides what it holds.
            state = row;
        } else {
            result = SelectorQuery::Unchanged;
        }
    }
    return result;
}

bool IsMixerAudioPath(std::wstring_view path) {
    return path.find(L"usb#vid_7a31&pid_0c05&mi_00") != std::wstring_view::npos &&
           path.find(L"wave1") != std::wstring_view::npos;
}

bool StoreDevicePath(std::vector<std::wstring>& paths, std::wstring_view path) {
    if (paths.size() >= kMaxDevicePaths) return false;
    paths.emplace_back(path);
    return true;
}

namespace {

std::uint32_t ReadU32(const unsigned char* p) {
    // Little-endian, as every Windows target lays it out.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::size_t kHeaderSize = 12;       // size, device type, reserved
constexpr std::size_t kInterfaceGuidEnd = 28;  // header + class GUID

}  // namespace

bool ShouldCheckConnection(std::uint32_t event, const void* data) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    switch (event) {
    case kDevNodesChanged:
        return true;
    case kDeviceArrival:
        // The size field is tested first, so the GUID at bytes 12 to 27 is read only when the
        // header claims at least 28 bytes.
        return bytes && ReadU32(bytes) >= kInterfaceGuidEnd && ReadU32(bytes + 4) == kDevTypeDeviceInterface &&
               std::memcmp(bytes + kHeaderSize, kUsbDeviceInterfaceGuid.data(), kUsbDeviceInterfaceGuid.size()) == 0;
    default:
        return IsInterfaceRemoval(event, data);
    }
}

bool IsInterfaceRemoval(std::uint32_t event, const void* data) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const bool removal = event == kDeviceQueryRemove || event == kDeviceRemovePending || event == kDeviceRemoveComplete;
    return removal && bytes && ReadU32(bytes) >= kHeaderSize && ReadU32(bytes + 4) == kDevTypeDeviceInterface;
}

}  // namespace device
