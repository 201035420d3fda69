/*
 * Reads and sets the mute of the default render endpoint through one helper, which goes from
 * enumerator to device to endpoint volume and runs its callback only if each step succeeds.
 * Nothing is cached, so each call acts on whichever device is the default at that moment.
 */
#include "masterout_config/app/default_output.hpp"

#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>

#include "win32/com.hpp"

namespace {

const CLSID kDeviceEnumeratorClass = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID kDeviceEnumeratorInterface = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID kEndpointVolumeInterface = {0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};

// Calls `use` with the default output's endpoint volume, when there is one.
template <class F>
void WithDefaultOutputVolume(F use) {
    win32::ComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(::CoCreateInstance(kDeviceEnumeratorClass, nullptr, CLSCTX_ALL, kDeviceEnumeratorInterface,
                                  enumerator.put_void())))
        return;
    win32::ComPtr<IMMDevice> device;
    if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, device.put()))) return;
    win32::ComPtr<IAudioEndpointVolume> volume;
    if (FAILED(device->Activate(kEndpointVolumeInterface, CLSCTX_INPROC_SERVER, nullptr, volume.put_void()))) return;
    // The callback must not keep this reference: the ComPtr behind it is local to this call.
    use(*volume.get());
}

}  // namespace

bool GetDefaultOutputMute() {
    BOOL mute = FALSE;
    WithDefaultOutputVolume([&](IAudioEndpointVolume& volume) {
        // An unreachable endpoint leaves the initial FALSE, and a failed GetMute sets it again, so
        // both read as not muted.
        if (FAILED(volume.GetMute(&mute))) mute = FALSE;
    });
    return mute != FALSE;
}

void SetDefaultOutputMute(bool mute) {
    WithDefaultOutputVolume([&](IAudioEndpointVolume& volume) { volume.SetMute(mute ? TRUE : FALSE, nullptr); });
}
