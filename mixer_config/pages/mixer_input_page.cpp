// MIXER INPUT page: how the computer's channel pairs reach the mixer.
#include "mixer_config/app/mixer_config_dlg.hpp"

// The page's content is added with the page itself; the frame already calls every operation.
void CMixerConfigDlg::InitMixerInputPage() {}
void CMixerConfigDlg::PaintMixerInputPage(HDC) {}
void CMixerConfigDlg::RenderSelectorLabels() {}
