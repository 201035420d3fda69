#pragma once
// The device control library calls that device monitoring needs. The dialog hands in an object
// that forwards to the library binding; tests hand in fakes.

namespace device {

class DeviceQueries {
public:
    virtual ~DeviceQueries() = default;
    // 103: connected.
    virtual int IsUSBConnection(int productId) = 0;
    // 100: port filled (0 or 1 = the mixer USB port the computer is on).
    virtual int GetPortInfo(int productId, int& port) = 0;
    // 100: level filled (the low bit counts).
    virtual int GetMixerCertifyLevel(int productId, int& level) = 0;
};

constexpr int kStatusDone = 100;
constexpr int kStatusConnected = 103;

}  // namespace device
