#pragma once
// Windows tests: a default audio output whose mute state is the whole process's, as on Windows.
// Wine 8 keeps the mute state in each endpoint-volume object, so a state set through one object
// and read through another (the program's and the library's, or two calls of the program) is
// never seen. Registered as this process's class object for the system's device enumerator,
// it answers every CoCreateInstance of that class in the process, the stand-in library's too,
// and records the mute reads and writes.
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>

#include <string>

namespace testsupport {

class FakeAudioEndpoint {
public:
    FakeAudioEndpoint() {
        ::CoRegisterClassObject(__uuidof(MMDeviceEnumerator), &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                &cookie_);
    }
    ~FakeAudioEndpoint() {
        if (cookie_) ::CoRevokeClassObject(cookie_);
    }
    FakeAudioEndpoint(const FakeAudioEndpoint&) = delete;
    FakeAudioEndpoint& operator=(const FakeAudioEndpoint&) = delete;

    bool Registered() const { return cookie_ != 0; }
    static BOOL& Muted() {
        static BOOL muted = FALSE;
        return muted;
    }
    // "get 0; set 1; ..." in call order.
    static std::string& Log() {
        static std::string log;
        return log;
    }

private:
    // Objects of the process's life: reference counts are not kept.
    template <class I>
    struct Static : I {
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
            if (iid == __uuidof(IUnknown) || iid == __uuidof(I)) {
                *out = static_cast<I*>(this);
                return S_OK;
            }
            *out = nullptr;
            return E_NOINTERFACE;
        }
    };

    struct Volume : Static<IAudioEndpointVolume> {
        HRESULT STDMETHODCALLTYPE RegisterControlChangeNotify(IAudioEndpointVolumeCallback*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE UnregisterControlChangeNotify(IAudioEndpointVolumeCallback*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetChannelCount(UINT*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetMasterVolumeLevel(float, LPCGUID) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetMasterVolumeLevelScalar(float, LPCGUID) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetMasterVolumeLevel(float*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetMasterVolumeLevelScalar(float*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetChannelVolumeLevel(UINT, float, LPCGUID) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetChannelVolumeLevelScalar(UINT, float, LPCGUID) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetChannelVolumeLevel(UINT, float*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetChannelVolumeLevelScalar(UINT, float*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetMute(BOOL mute, LPCGUID) override {
            Muted() = mute;
            Log() += std::string("set ") + (mute ? "1" : "0") + "; ";
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE GetMute(BOOL* mute) override {
            *mute = Muted();
            Log() += std::string("get ") + (Muted() ? "1" : "0") + "; ";
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE GetVolumeStepInfo(UINT*, UINT*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE VolumeStepUp(LPCGUID) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE VolumeStepDown(LPCGUID) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetVolumeRange(float*, float*, float*) override { return E_NOTIMPL; }
    };

    struct Device : Static<IMMDevice> {
        Volume volume;
        HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT*, void** out) override {
            return volume.QueryInterface(iid, out);
        }
        HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetState(DWORD*) override { return E_NOTIMPL; }
    };

    struct Enumerator : Static<IMMDeviceEnumerator> {
        Device device;
        HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** out) override {
            if (flow != eRender || role != eMultimedia) return E_INVALIDARG;  // the program asks for these only
            *out = &device;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient*) override { return E_NOTIMPL; }
    };

    struct Factory : Static<IClassFactory> {
        Enumerator enumerator;
        HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
            if (outer) return CLASS_E_NOAGGREGATION;
            return enumerator.QueryInterface(iid, out);
        }
        HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    };

    Factory factory_;
    DWORD cookie_ = 0;
};

}  // namespace testsupport
