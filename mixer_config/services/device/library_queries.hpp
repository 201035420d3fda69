#pragma once
// DeviceQueries answered by the device control library binding.
#include "mixer_config/services/device/device_queries.hpp"
#include "mixer_config/device_library/device_library.hpp"

namespace device {

class LibraryQueries final : public DeviceQueries {
public:
    int IsUSBConnection(int productId) override { return devlib::VLM_IsUSBConnection(productId); }
    int GetPortInfo(int productId, int& port) override { return devlib::VLM_GetPortInfo(productId, port); }
    int GetMixerCertifyLevel(int productId, int& level) override {
        return devlib::VLM_GetMixerCertifyLevel(productId, level);
    }
};

}  // namespace device
