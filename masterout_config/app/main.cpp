// Velmora_MIX_ASIO_Config: the master-out ASIO setting utility.
#include "masterout_config/app/masterout_app.hpp"

namespace {
CMMPASIOConfigApp theApp;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return win32::RunApplication(instance); }
