// Velmora_MIX_ASIO_Config: the master-out ASIO setting utility.
#include "masterout_config/app/masterout_app.hpp"

namespace {
CMMPASIOConfigApp theApp;
}

// COM is entered by the application's start (its driver thread first, so that is the process's
// main apartment), which releases the driver in that apartment before it returns.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return win32::RunApplication(instance); }
