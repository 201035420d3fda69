#pragma once
// The ASIO page: buffer size of the mixer's ASIO drivers, their latency and sampling rates, and
// the notice to a running driver.
#include "mixer_config/asio/core/asio_rules.hpp"
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/page.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/pages/preparation.hpp"
#include "mixer_config/pages/shadow_pieces.hpp"

#include <array>
#include <memory>
#include <string>

class AsioPage final : public pages::Page {
public:
    enum class Interaction { Idle, ButtonPressed, KnobDragged };
    enum Look { Normal, Over, On, kLookCount };  // the button's three looks
    enum Slice { Left, Centre, Right, kSliceCount };

    explicit AsioPage(pages::PageHost& host) : host_(host) {}

    void Initialise() override;
    bool PrepareStep() override { return preparation_.Step() || laterPreparation_.Step(); }
    void Rescale() override {
        preparation_.Repeat();
        laterPreparation_.Repeat();
    }
    void Enter() override { EnterAsioPage(); }
    void Paint(HDC dc) override;
    void PaintOverlay(HDC dc) override;
    void OnPointerPress(int x, int y) override { OnAsioMouseDown(x, y); }
    void OnPointerMove(int x, int y) override { OnAsioMouseMove(x, y); }
    void OnPointerRelease(int, int) override { OnAsioMouseUp(); }
    void OnTick() override;  // both drivers polled
    void OnDeactivate() override { EndSliderHold(); }
    // Keyboard: the slider, then "Standard Setting", while the page takes input.
    int FocusCount() const override { return TakesInput() ? keys::kAsioControls : 0; }
    int FocusAt(int x, int y) const override;
    RECT FocusRect(int focus) const override;
    bool OnKeyDown(const keys::Stroke& stroke, int focus, bool repeat) override;
    void OnKeyUp(const keys::Stroke& stroke, int focus) override;
    void OnFocusLeave(int) override { EndSliderHold(); }
    pages::PageElements Elements() const override;
    void DoDefaultAction(const pages::PageElement& element) override;

    // Reads both drivers' keys again (also at start): buffer size, rates, the overlay's text.
    void EnterAsioPage();
    void PollAsioDriver32();
    void PollAsioDriver64();
    void OnAsioMouseDown(int x, int y);
    void OnAsioMouseMove(int x, int y);
    void OnAsioMouseUp();
    // The buffer size shown (and with `write` stored in the driver's key).
    // A buffer size loaded from a settings file: written as a drag writes it (both drivers' keys
    // on a 64-bit system), the driver told once while the mixer is connected. The caller has
    // checked the lock (the driver installed and not in use).
    void WriteBufferFromFile(int blocks);
    void SetAsioBuffer32(int blocks, bool write);
    void SetAsioBuffer64(int blocks, bool write);

private:
    friend struct ::PageAccess;
    struct State {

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

        ShadowPieces shadowPieces;  // the overlay's frame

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
        // What the labels read, for the screen reader (set before the labels are rendered);
        // the message as the last entry found the driver.
        std::wstring samplesText, latencyText, messageText;
        keys::SliderHold hold;  // a slider key held down
    };

    void SetAsioBuffer(asio_rules::Driver driver, int blocks, bool write);
    // The labels of what SetAsioBuffer set: samples, latency and the driver's rates.
    void RenderValueLabels(asio_rules::Driver driver);
    void RenderMessage();
    void RenderCaption(int look);
    // Neither locked (the driver in use) nor without the driver.
    bool TakesInput() const { return !state_.notInstalled && !state_.driver32.inUse; }
    // "Standard Setting" as a release over the button does (4 blocks), and the notice after it.
    void PressStandardSetting();
    void SetStandardBlocks();
    // A slider key's hold ends: the driver hears of it once, when it changed the blocks.
    void EndSliderHold();
    asio_rules::InUse ProbeAsioInUse() const;
    void PollAsioDriver(asio_rules::Driver driver);
    void NotifyAsioDriver();
    void RepaintAsioArea(int left, int top, int right, int bottom);

    pages::PageHost& host_;
    State state_;
    pages::Preparation preparation_;       // what the page's paint needs
    pages::Preparation laterPreparation_;  // the rest, in the idle time only
    bool deferRenders_ = false;  // during the first look: its labels are prepared later
};

// Whether the thread that creates the ASIO driver's object is still inside the driver (one that
// hangs keeps it there; the process still ends at close, with that thread).
bool AsioDriverStillCreating();
