// About page: the versions of the utility, driver, library and firmware.
#include "mixer_config/app/mixer_config_dlg.hpp"

// The page's content is added with the page itself; the frame already calls every operation.
void CMixerConfigDlg::InitAboutPage() {}
void CMixerConfigDlg::RefreshAboutPage() {}
void CMixerConfigDlg::PaintAboutPage(HDC) {}
