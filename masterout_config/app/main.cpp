// Velmora_MIX_ASIO_Config: the master-out ASIO setting utility.
#include "asio_host/asio_drivers.hpp"
#include "masterout_config/app/masterout_app.hpp"
#include "win32/com.hpp"

namespace {
CMMPASIOConfigApp theApp;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The one thread's apartment, before anything uses COM (the driver, the audio endpoint), so it
    // is also the process's main one; the driver object is released in it before it ends.
    const win32::ComApartment apartment;
    const int code = win32::RunApplication(instance);
    AsioDrivers::DestroyInstance();
    return code;
}
