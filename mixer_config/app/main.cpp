#include "mixer_config/app/mixer_config_app.hpp"
#include "mixer_config/drawing/gdiplus_runtime.hpp"

// Defined in this order on purpose: GDI+ starts before the application object exists and
// shuts down after it is gone. The pictures are decoded ahead while the dialog is built.
static GdiplusRuntime gdiplusRuntime(GdiplusRuntime::Preload::ModuleImages);
static CMixerConfigApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return win32::RunApplication(instance); }
