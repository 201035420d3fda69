/*
 * Pins the device rules with no hardware or Windows calls. A scripted set of paths answers
 * MergeSelectorAnswers through the reader callback and records which paths were asked, while each
 * test owns its cache and state, so successive calls act as successive polls. The event test
 * builds raw broadcast headers in byte vectors and runs them through both classifiers, so a change
 * to one of them shows up next to the other.
 */
#include "device_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace device {
namespace {

// Byte 0 is 0x01, which counts as an answer because it differs from kNoAnswerMarker.
SelectorAnswer Answer(std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, std::uint8_t c4) {
    return {0x01, c1, c2, c3, c4};
}

// Driver stand-in: per path an answer, no answer (byte 0 left alone) or a failed request.
struct FakePaths {
    enum Kind { Answers, Silent, Fails };
    struct Path {
        Kind kind;
        SelectorAnswer answer;
    };
    std::vector<Path> paths;
    // Grows over all calls on one object, so a check on it covers each Query made so far.
    std::vector<std::size_t> asked;

    // The expectation on byte 0 would catch a merge that carried one path's answer over to the
    // next instead of starting each path with the marker.
    SelectorQuery Query(SelectorCache& cache, SelectorRow& state) {
        return MergeSelectorAnswers(paths.size(), cache, state, [this](std::size_t i, SelectorAnswer& a) {
            asked.push_back(i);
            EXPECT_EQ(a[0], kNoAnswerMarker) << "byte 0 must be preset for path " << i;
            if (paths[i].kind == Fails) return false;
            if (paths[i].kind == Answers) a = paths[i].answer;
            return true;
        });
    }
};

// A fresh cache holds 0xFFFF in each channel, which no 8-bit answer can equal, so four calls are
// needed to fill the row and the fifth finds nothing new.
TEST(device_SelectorMerge, FirstAnswerFillsChannelOneAndTheNextThreeTheRest) {
    FakePaths fake{{{FakePaths::Answers, Answer(6, 1, 7, 9)}}, {}};
    SelectorCache cache;
    SelectorRow state = kUnknownRow;
    const SelectorRow expected[] = {
        {6, kUnknownPosition, kUnknownPosition, kUnknownPosition},
        {6, 1, kUnknownPosition, kUnknownPosition},
        {6, 1, 7, kUnknownPosition},
        {6, 1, 7, 9},
    };
    for (const auto& row : expected) {
        EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Changed);
        EXPECT_EQ(state, row);
    }
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Unchanged);
    EXPECT_EQ(state, (SelectorRow{6, 1, 7, 9}));
}

// Channels 2 and 4 differ, and the scan stops at the first difference, so 5 arrives on the first
// call and 8 on the second.
TEST(device_SelectorMerge, ChangedPositionAfterFullCacheIsTakenOverAlone) {
    FakePaths fake{{{FakePaths::Answers, Answer(0, 1, 2, 3)}}, {}};
    SelectorCache cache;
    cache.Row(0) = {0, 1, 2, 3};
    SelectorRow state = {0, 1, 2, 3};
    fake.paths[0].answer = Answer(0, 5, 2, 8);  // channels 2 and 4 moved
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Changed);
    EXPECT_EQ(state, (SelectorRow{0, 5, 2, 3}));
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Changed);
    EXPECT_EQ(state, (SelectorRow{0, 5, 2, 8}));
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Unchanged);
}

TEST(device_SelectorMerge, TwoMixersStateFollowsTheLastPathAfterAChange) {
    FakePaths fake{{{FakePaths::Answers, Answer(4, 4, 4, 4)}, {FakePaths::Answers, Answer(7, 7, 7, 7)}}, {}};
    SelectorCache cache;
    cache.Row(0) = {4, 4, 4, 4};
    cache.Row(1) = {7, 7, 7, 7};
    // Cache and state are separate: rows equal to the answers mean no change, even while state
    // itself is still unknown.
    SelectorRow state = kUnknownRow;
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Unchanged);
    EXPECT_EQ(state, kUnknownRow) << "nothing new: the state is left alone";

    // The first mixer changes, the second did not: the second, unchanged row is the one shown.
    fake.paths[0].answer = Answer(6, 4, 4, 4);
    // Path 0 writes {6, 4, 4, 4} to state, then path 1 compares equal and overwrites it, since the
    // result is already Changed.
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Changed);
    EXPECT_EQ(state, (SelectorRow{7, 7, 7, 7}));
    EXPECT_EQ(cache.Row(0), (SelectorRow{6, 4, 4, 4}));

    // Only the second changes.
    fake.paths[1].answer = Answer(7, 0, 7, 7);
    // Path 0 now agrees with its cached row, so the result is Unchanged until path 1 changes and
    // raises it to Changed.
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Changed);
    EXPECT_EQ(state, (SelectorRow{7, 0, 7, 7}));
}

TEST(device_SelectorMerge, NoPathsSilentPathsAndFailures) {
    SelectorCache cache;
    SelectorRow state = {1, 2, 3, 4};
    FakePaths none;
    // A default FakePaths has no paths, so the loop never runs and the initial NoAnswer comes
    // back.
    EXPECT_EQ(none.Query(cache, state), SelectorQuery::NoAnswer);

    FakePaths silent{{{FakePaths::Silent, {}}, {FakePaths::Silent, {}}}, {}};
    EXPECT_EQ(silent.Query(cache, state), SelectorQuery::NoAnswer);
    EXPECT_EQ(silent.asked, (std::vector<std::size_t>{0, 1}));

    // A silent path is skipped; the next one still counts.
    FakePaths mixed{{{FakePaths::Silent, {}}, {FakePaths::Answers, Answer(6, 6, 6, 6)}}, {}};
    EXPECT_EQ(mixed.Query(cache, state), SelectorQuery::Changed);
    EXPECT_EQ(cache.Row(0), kUnknownRow);
    EXPECT_EQ(cache.Row(1)[0], 6);

    // A failed request stops at once and takes nothing over, even after a change on an earlier path.
    SelectorCache fresh;
    SelectorRow kept = {1, 2, 3, 4};
    FakePaths failing{{{FakePaths::Answers, Answer(9, 9, 9, 9)}, {FakePaths::Fails, {}}, {FakePaths::Answers, {}}}, {}};
    EXPECT_EQ(failing.Query(fresh, kept), SelectorQuery::Failed);
    // The failure at path 1 leaves the loop, so path 2 is absent from the list.
    EXPECT_EQ(failing.asked, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(kept, (SelectorRow{9, kUnknownPosition, kUnknownPosition, kUnknownPosition}))
        << "the change of the first path was already taken over";
}

TEST(device_SelectorMerge, PositionsAboveTheCaptionsAreStoredAsReported) {
    FakePaths fake{{{FakePaths::Answers, Answer(200, 0, 0, 0)}}, {}};
    SelectorCache cache;
    SelectorRow state = kUnknownRow;
    EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Changed);
    EXPECT_EQ(state[0], 200);
}

// 128 paths are asked; a 129th (more than can be stored) never is.
TEST(device_SelectorMerge, AsksAtMostTheStoredPaths) {
    // Tries 127, 128 and 129 paths: the last is cut to 128, and without that cap Row(128) would
    // throw from the bounds-checked array.
    for (const std::size_t count : {kMaxDevicePaths - 1, kMaxDevicePaths, kMaxDevicePaths + 1}) {
        FakePaths fake;
        fake.paths.assign(count, {FakePaths::Answers, Answer(1, 2, 3, 4)});
        SelectorCache cache;
        SelectorRow state = kUnknownRow;
        EXPECT_EQ(fake.Query(cache, state), SelectorQuery::Changed);
        EXPECT_EQ(fake.asked.size(), std::min(count, kMaxDevicePaths)) << count << " paths";
    }
}

TEST(device_PathStore, KeepsAtMost128Paths) {
    // Starts one below the limit, so that one append fits and the next is refused with the list
    // unchanged.
    std::vector<std::wstring> paths(kMaxDevicePaths - 1, L"p");
    EXPECT_TRUE(StoreDevicePath(paths, L"128th"));
    EXPECT_EQ(paths.size(), kMaxDevicePaths);
    EXPECT_EQ(paths.back(), L"128th");
    EXPECT_FALSE(StoreDevicePath(paths, L"129th"));
    EXPECT_EQ(paths.size(), kMaxDevicePaths);
    EXPECT_EQ(paths.back(), L"128th");
}

TEST(device_SelectorMerge, ResetRestoresUnknownRows) {
    SelectorCache cache;
    // 127 is the last valid row; Row(128) has to throw because at() checks the bound.
    cache.Row(127) = {1, 2, 3, 4};
    cache.Reset();
    EXPECT_EQ(cache.Row(127), kUnknownRow);
    EXPECT_THROW(cache.Row(128), std::out_of_range);
}

TEST(device_PathFilter, BothTextsCaseSensitive) {
    struct Case {
        const wchar_t* path;
        bool mixer;
    };
    // The false rows break the filter in different ways: another wave number, upper case in the
    // id, upper case in the wave text, interface mi_01, another bus, and no text.
    const Case cases[] = {
        {L"\\\\?\\usb#vid_7a31&pid_0c05&mi_00#7&1&0&0000#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\wave1", true},
        {L"\\\\?\\usb#vid_7a31&pid_0c05&mi_00#7&1&0&0000#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\wave2", false},
        {L"\\\\?\\USB#VID_7A31&PID_0C05&MI_00#7&1&0&0000#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\wave1", false},
        {L"\\\\?\\usb#vid_7a31&pid_0c05&mi_00#7&1&0&0000#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\WAVE1", false},
        {L"\\\\?\\usb#vid_7a31&pid_0c05&mi_01#7&1&0&0000#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\wave1", false},
        {L"\\\\?\\hdaudio#func_01&ven_10ec#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\wave1", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsMixerAudioPath(c.path), c.mixer) << std::wstring(c.path).size();
}

// A broadcast header as Windows lays it out: size, device type, reserved, then the class GUID.
std::vector<unsigned char> Broadcast(std::uint32_t size, std::uint32_t type, const std::uint8_t* guid) {
    // The buffer has 32 bytes whatever size claims, so the short-header cases exercise the size
    // field without reading past the data.
    std::vector<unsigned char> b(32, 0);
    std::memcpy(b.data(), &size, 4);
    std::memcpy(b.data() + 4, &type, 4);
    if (guid) std::memcpy(b.data() + 12, guid, 16);
    return b;
}

TEST(device_Change, EveryEventClassified) {
    const std::uint8_t* usb = kUsbDeviceInterfaceGuid.data();
    const std::uint8_t hid[16] = {0xB2, 0x55, 0x1E, 0x4D, 0x6F, 0xF1, 0xCF, 0x11,
                                  0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30};
    std::uint8_t usbOneByteOff[16];
    std::memcpy(usbOneByteOff, usb, 16);
    // Turns the last byte from 0xED into 0xEC, so a comparison that stopped after 15 bytes would
    // match and fail the test.
    usbOneByteOff[15] ^= 1;
    const auto usbIface = Broadcast(32, 5, usb);
    const auto hidIface = Broadcast(32, 5, hid);
    const auto nearUsb = Broadcast(32, 5, usbOneByteOff);
    // The GUID is the right one here, so only the type field 2 can turn the event down.
    const auto volume = Broadcast(32, 2, usb);  // DBT_DEVTYP_VOLUME, GUID bytes by chance
    const auto truncated = Broadcast(12, 5, usb);
    // On the edges: arrival reads the class GUID (28 bytes in all), removal only the head (12).
    const auto guidEnd = Broadcast(28, 5, usb);
    // 27 and 11 lie one below the two limits; the GUID bytes are intact, so only the size field
    // rejects these headers.
    const auto guidShort = Broadcast(27, 5, usb);
    const auto headShort = Broadcast(11, 5, usb);

    struct Case {
        std::uint32_t event;
        const std::vector<unsigned char>* data;
        bool check;
        bool removal;  // cancels the selector requests in flight
    };
    // The hid rows show the split: an arrival is ignored, yet a removal counts, because the GUID
    // is compared for arrivals only. The truncated header passes for a removal with exactly 12
    // bytes.
    const Case cases[] = {
        {kDevNodesChanged, nullptr, true, false},
        {kDeviceArrival, &usbIface, true, false},
        {kDeviceArrival, &hidIface, false, false},
        {kDeviceArrival, &nearUsb, false, false},
        {kDeviceArrival, &volume, false, false},
        {kDeviceArrival, &truncated, false, false},
        {kDeviceArrival, &guidEnd, true, false},
        {kDeviceArrival, &guidShort, false, false},
        {kDeviceArrival, nullptr, false, false},
        {kDeviceQueryRemove, &hidIface, true, true},
        {kDeviceRemovePending, &hidIface, true, true},
        {kDeviceRemoveComplete, &hidIface, true, true},
        {kDeviceRemoveComplete, &usbIface, true, true},
        {kDeviceRemoveComplete, &truncated, true, true},
        {kDeviceRemoveComplete, &headShort, false, false},
        {kDeviceQueryRemove, &headShort, false, false},
        {kDeviceRemoveComplete, &volume, false, false},
        {kDeviceRemoveComplete, nullptr, false, false},
        {0x8002, &usbIface, false, false},  // DBT_DEVICEQUERYREMOVEFAILED
        {0x8005, &usbIface, false, false},  // DBT_DEVICETYPESPECIFIC
        {0x0018, nullptr, false, false},    // DBT_CONFIGCHANGED
        {0x8006, &usbIface, false, false},  // DBT_CUSTOMEVENT
    };
    for (const auto& c : cases) {
        const void* data = c.data ? c.data->data() : nullptr;
        EXPECT_EQ(ShouldCheckConnection(c.event, data), c.check)
            << "event 0x" << std::hex << c.event << " size " << std::dec << (c.data ? int((*c.data)[0]) : 0);
        EXPECT_EQ(IsInterfaceRemoval(c.event, data), c.removal) << "event 0x" << std::hex << c.event;
    }
}

}  // namespace
}  // namespace device
