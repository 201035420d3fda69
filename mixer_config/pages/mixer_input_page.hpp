#pragma once
// The MIXER INPUT page: how the computer's channel pairs reach the mixer. Display only.
#include "mixer_config/drawing/back_buffer.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/core/routing.hpp"
#include "mixer_config/pages/page.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/pages/preparation.hpp"
#include "mixer_config/pages/saved_backgrounds.hpp"

#include <array>
#include <memory>

class MixerInputPage final : public pages::Page {
public:
    explicit MixerInputPage(pages::PageHost& host) : host_(host) {}

    void Initialise() override;
    bool PrepareStep() override { return preparation_.Step(); }
    void Rescale() override { preparation_.Repeat(); }
    void Paint(HDC dc) override;
    bool FollowsDevice() const override { return true; }
    void OnTick() override;   // the pulse
    void OnBlink() override;  // the caution mark
    void OnDeviceEvent(pages::DeviceEvent event) override;
    void Close() override;
    // The connection and each route line as the page shows it (a grey route unavailable).
    pages::PageElements Elements() const override;

    // Row 1..4's selector captions, from the selector positions.
    void RenderSelectorLabels();
    // Row 5 (FX RETURN): grey while the mixer does not take the computer's effect return.
    void RenderFxReturnLabels();

private:
    friend struct ::PageAccess;
    struct State {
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
        BackBuffer pulseBuffer;  // the pulse's 160 x 164 composition

        const Gdiplus::Bitmap* Image(routing::InputImage which) const { return images[routing::Index(which)].get(); }
        const Gdiplus::Bitmap* PulsePicture() const { return Image(routing::InputImage::FrameInputSelector); }
    };

    pages::PageHost& host_;
    State state_;
    pages::Preparation preparation_;
};
