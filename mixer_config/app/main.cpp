#include "asio_host/driver_worker.hpp"
#include "mixer_config/app/mixer_config_app.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"
#include "win32/com.hpp"

namespace {

// The ASIO driver worker starts before anything else of the process uses COM (GDI+ below starts
// threads of its own), so that its apartment is the process's main one: a driver registered
// without a threading model is made there as any other. It ends last, in order.
struct DriverWorkerFirst {
    DriverWorkerFirst() { asio_host::DriverWorker::Instance(); }
    ~DriverWorkerFirst() { asio_host::DriverWorker::Instance().End(); }
    DriverWorkerFirst(const DriverWorkerFirst&) = delete;
    DriverWorkerFirst& operator=(const DriverWorkerFirst&) = delete;
};

}  // namespace

// Defined in this order on purpose: the driver worker first; GDI+ starts before the application
// object exists and shuts down after it is gone. The pictures are decoded ahead while the dialog
// is built.
static DriverWorkerFirst driverWorker;
static GdiplusRuntime gdiplusRuntime(GdiplusRuntime::Preload::ModuleImages);
static CMixerConfigApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The window thread's apartment, after the worker's: screen readers' objects, the pull-down
    // list's and the frame's, are served in it.
    const win32::ComApartment apartment;
    return win32::RunApplication(instance);
}
