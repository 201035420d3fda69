#pragma once
// The About page: the versions of the utility, driver, library and firmware. Display only.
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/core/versions.hpp"
#include "mixer_config/pages/page.hpp"
#include "mixer_config/pages/page_host.hpp"
#include "mixer_config/pages/preparation.hpp"

#include <memory>
#include <string>

// The four versions read afresh from the library (the firmware only while connected); the
// About page shows them, the diagnostics report copies them.
versions::VersionTexts ReadVersions(pages::MixerLibrary& library, bool connected);

class AboutPage final : public pages::Page {
public:
    explicit AboutPage(pages::PageHost& host) : host_(host) {}

    void Initialise() override;
    bool PrepareStep() override { return preparation_.Step(); }
    void Rescale() override { preparation_.Repeat(); }
    void Enter() override { RefreshAboutPage(); }
    void Paint(HDC dc) override;
    // The title, the version lines (or the driver's problem) and the notice, as static texts.
    pages::PageElements Elements() const override;

    // Reads the versions again and renders the page's labels (those that would come out the
    // same are kept).
    void RefreshAboutPage();

private:
    friend struct ::PageAccess;
    struct State {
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

    void ReadAboutVersions();
    void RenderAboutLabel(int which);

    pages::PageHost& host_;
    State state_;
    pages::Preparation preparation_;
};
