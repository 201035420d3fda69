#pragma once
// The MIXER INPUT page's state; its operations are members of CMixerConfigDlg (mixer_input_page.cpp).
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/saved_backgrounds.hpp"

#include <array>
#include <memory>

struct MixerInputPage {
    // Indexed by routing::InputImage.
    std::array<std::unique_ptr<Gdiplus::Bitmap>, routing::kInputImageCount> images;
    LabelSlot softwareHeading;  // 49
    LabelSlot mixerHeading;     // 50
    std::array<LabelSlot, routing::kInputRowCount> usbPairLabels;
    std::array<LabelSlot, routing::kInputRowCount> sourceLabels;
    std::array<LabelSlot, routing::kInputRowCount> mixerLabels;
    std::array<LabelSlot, routing::kChannelCount> selectorLabels;
    LabelSlot softwareExplanation;  // 153
    LabelSlot mixerExplanation;     // 154
    SavedBackgrounds saved;

    const Gdiplus::Bitmap* Image(routing::InputImage which) const { return images[routing::Index(which)].get(); }
    const Gdiplus::Bitmap* PulsePicture() const { return Image(routing::InputImage::FrameInputSelector); }
};
