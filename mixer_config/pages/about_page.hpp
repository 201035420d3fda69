#pragma once
// The About page's state; its operations are members of CMixerConfigDlg (about_page.cpp).
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"

#include <memory>
#include <string>

struct AboutPage {
    std::wstring driverVersion;
    std::wstring utilityVersion;
    std::wstring libraryVersion;
    std::wstring firmwareVersion;
    bool driverProblem = false;  // text 101 shown in place of the versions

    std::unique_ptr<Gdiplus::Bitmap> toolIcon;
    LabelSlot title;
    LabelSlot utilityCaption;
    LabelSlot utilityValue;
    LabelSlot driverCaption;
    LabelSlot driverValue;  // or text 101, wrapped
    LabelSlot libraryCaption;
    LabelSlot libraryValue;
    LabelSlot firmwareCaption;
    LabelSlot firmwareValue;
    LabelSlot notice;
};
