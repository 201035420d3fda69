#pragma once
// The mixer's presence and selector rules, free of the platform: which device-change events make
// the dialog recheck the connection, which audio interface paths belong to the mixer, and how
// selector answers are taken over.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

constexpr std::size_t kMaxDevicePaths = 128;
constexpr std::size_t kSelectorChannels = 4;
constexpr std::uint16_t kUnknownPosition = 0xFFFF;
constexpr std::uint8_t kNoAnswerMarker = 0xFF;
constexpr std::size_t kSelectorAnswerSize = 5;

// Positions of mixer channels 1 to 4.
using SelectorRow = std::array<std::uint16_t, kSelectorChannels>;
// Byte 0: 0xFF until the driver answered; bytes 1 to 4: positions of channels 1 to 4.
using SelectorAnswer = std::array<std::uint8_t, kSelectorAnswerSize>;

constexpr SelectorRow kUnknownRow = {kUnknownPosition, kUnknownPosition, kUnknownPosition, kUnknownPosition};

// What QuerySelectorState answers.
enum class SelectorQuery : int {
    Failed = 0,     // a path could not be asked
    NoAnswer = 1,   // no path, or none answered
    Unchanged = 2,  // answers, nothing new
    Changed = 3,    // a change was taken over into the selector state
};

// The last answer per stored path; keeps its rows when the paths are rebuilt.
class SelectorCache {
public:
    SelectorCache() { Reset(); }
    void Reset() { rows_.fill(kUnknownRow); }
    SelectorRow& Row(std::size_t i) { return rows_.at(i); }
    const SelectorRow& Row(std::size_t i) const { return rows_.at(i); }

private:
    std::array<SelectorRow, kMaxDevicePaths> rows_;
};

// Asks path i; answers false when the request could not be made. Leaves byte 0 at 0xFF for
// "no answer".
using SelectorReader = std::function<bool(std::size_t path, SelectorAnswer& answer)>;

// One pass over pathCount stored paths: takes over at most one changed position per path.
SelectorQuery MergeSelectorAnswers(std::size_t pathCount, SelectorCache& cache, SelectorRow& state,
                                   const SelectorReader& read);

// The mixer's audio filter: both texts, case-sensitive.
bool IsMixerAudioPath(std::wstring_view path);

// Appends path unless kMaxDevicePaths are stored already; false when it was left out.
bool StoreDevicePath(std::vector<std::wstring>& paths, std::wstring_view path);

// Device-change events (WM_DEVICECHANGE wParam).
constexpr std::uint32_t kDevNodesChanged = 0x0007;
constexpr std::uint32_t kDeviceArrival = 0x8000;
constexpr std::uint32_t kDeviceQueryRemove = 0x8001;
constexpr std::uint32_t kDeviceRemovePending = 0x8003;
constexpr std::uint32_t kDeviceRemoveComplete = 0x8004;
constexpr std::uint32_t kDevTypeDeviceInterface = 5;

// GUID_DEVINTERFACE_USB_DEVICE {A5DCBF10-6530-11D2-901F-00C04FB951ED} as it lies in memory.
constexpr std::array<std::uint8_t, 16> kUsbDeviceInterfaceGuid = {
    0x10, 0xBF, 0xDC, 0xA5, 0x30, 0x65, 0xD2, 0x11, 0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED};

// True when the event should make the dialog check the connection again. data is the event's
// broadcast header (DEV_BROADCAST_HDR, then for device interfaces the class GUID at byte 12), or
// null; a header whose size field is too small for what is read counts as no match.
bool ShouldCheckConnection(std::uint32_t event, const void* data);

// True for a device interface going away: query-remove, remove-pending or remove-complete with a
// device-interface header of at least its 12-byte head.
bool IsInterfaceRemoval(std::uint32_t event, const void* data);

}  // namespace device
