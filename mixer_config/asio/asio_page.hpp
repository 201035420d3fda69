#pragma once
// The ASIO page's state; its operations are members of CMixerConfigDlg (asio_page.cpp).
#include "mixer_config/asio/core/asio_rules.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"

#include <array>
#include <memory>

struct AsioPage {
    enum class Interaction { Idle, ButtonPressed, KnobDragged };
    enum Look { Normal, Over, On, kLookCount };  // the button's three looks
    enum Slice { Left, Centre, Right, kSliceCount };

    // What the page knows of one driver.
    struct Driver {
        int rate = asio_rules::kDefaultRate;
        bool inUse = false;  // its in-use mutex exists (the 32-bit driver's locks the page)
        std::array<LabelSlot, 3> rateLabels;  // 44100, 48000, 96000; the driver's own rate dark
    };

    int bufferBlocks = asio_rules::kStandardBlocks;  // shared by both drivers
    Driver driver32;
    Driver driver64;
    asio_rules::Driver shownDriver = asio_rules::Driver::Bits32;
    bool notInstalled = false;  // once on, stays on for the run
    Interaction interaction = Interaction::Idle;
    bool pointerOverButton = false;
    int dragStartBlocks = 0;
    POINT dragStart{};  // screen coordinates
    bool changed = false;

    // What the polls keep between ticks.
    void ResetPollState() { driver32.inUse = driver64.inUse = false; }

    std::unique_ptr<Gdiplus::Bitmap> line;
    std::unique_ptr<Gdiplus::Bitmap> sliderBase;
    std::unique_ptr<Gdiplus::Bitmap> sliderKnob;
    std::array<std::array<std::unique_ptr<Gdiplus::Bitmap>, kSliceCount>, kLookCount> button;
    std::array<LabelSlot, kLookCount> captions;  // 143 x 25, the centre piece behind the text

    LabelSlot bufferHeading;
    LabelSlot latencyHeading;
    LabelSlot rateHeading;
    LabelSlot fewestSamples;  // "64"
    LabelSlot mostSamples;    // "1920"
    LabelSlot explanation;
    LabelSlot samples;
    LabelSlot latency;
    LabelSlot message;  // the overlay's text: driver in use, or not installed
};

// Whether the thread that creates the ASIO driver's object is still inside the driver (one that
// hangs keeps it there; the process still ends at close, with that thread).
bool AsioDriverStillCreating();
