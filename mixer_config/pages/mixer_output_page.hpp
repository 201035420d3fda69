#pragma once
// The MIXER OUTPUT page's state; its operations are members of CMixerConfigDlg (mixer_output_page.cpp).
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/saved_backgrounds.hpp"

struct MixerOutputPage {
    SavedBackgrounds saved;

    // The outline that pulses over the mixer picture: highlight frame `highlightFrame`, or none.
    const Gdiplus::Bitmap* PulsePicture(int /*highlightFrame*/) const { return nullptr; }
};
