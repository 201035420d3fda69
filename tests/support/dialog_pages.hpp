#pragma once
// Windows tests and benchmarks: the pages of a real dialog and their private state.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/asio/asio_page.hpp"
#include "mixer_config/pages/about_page.hpp"
#include "mixer_config/pages/mixer_input_page.hpp"
#include "mixer_config/pages/mixer_output_page.hpp"
#include "tests/support/page_access.hpp"

#include <cstdlib>

namespace testsupport {

// The dialog's page of class P (there is one of each).
template <class P>
P& PageOf(CMixerConfigDlg& dialog) {
    for (int slot = 0; slot < layout::kSlotCount; ++slot)
        if (auto* page = dynamic_cast<P*>(&dialog.PageAt(slot))) return *page;
    std::abort();
}

template <class P>
auto& StateOf(CMixerConfigDlg& dialog) {
    return PageAccess::StateOf(PageOf<P>(dialog));
}

inline MixerInputPage& InputPage(CMixerConfigDlg& d) { return PageOf<MixerInputPage>(d); }
inline MixerOutputPage& OutputPage(CMixerConfigDlg& d) { return PageOf<MixerOutputPage>(d); }
inline auto& InputState(CMixerConfigDlg& d) { return StateOf<MixerInputPage>(d); }
inline auto& OutputState(CMixerConfigDlg& d) { return StateOf<MixerOutputPage>(d); }
inline auto& AsioState(CMixerConfigDlg& d) { return StateOf<AsioPage>(d); }

}  // namespace testsupport
