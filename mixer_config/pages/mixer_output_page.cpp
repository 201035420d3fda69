// MIXER OUTPUT page: the sources sent to the computer and the USB output level.
#include "mixer_config/app/mixer_config_dlg.hpp"

// The page's content is added with the page itself; the frame already calls every operation.
void CMixerConfigDlg::InitMixerOutputPage() {}
void CMixerConfigDlg::PaintMixerOutputPage(HDC) {}
void CMixerConfigDlg::OnMixerOutputMouseDown(int, int) {}
void CMixerConfigDlg::UnregisterMixerCallbacks() {}
