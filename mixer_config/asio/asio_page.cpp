// ASIO page: buffer size of the mixer's ASIO drivers.
#include "mixer_config/app/mixer_config_dlg.hpp"

// The page's content is added with the page itself; the frame already calls every operation.
void CMixerConfigDlg::InitAsioPage() {}
void CMixerConfigDlg::EnterAsioPage() {}
void CMixerConfigDlg::PollAsioDriver32() {}
void CMixerConfigDlg::PollAsioDriver64() {}
void CMixerConfigDlg::PaintAsioPage(HDC) {}
void CMixerConfigDlg::OnAsioMouseDown(int, int) {}
void CMixerConfigDlg::OnAsioMouseMove(int, int) {}
void CMixerConfigDlg::OnAsioMouseUp() {}
