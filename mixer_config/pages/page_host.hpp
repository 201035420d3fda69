#pragma once
// What a page may ask of the frame that hosts it. The dialog implements it; a test hands a page
// a small fake instead (mixer_config/pages/tests/page_alone_test.cpp). Nothing here reaches
// another page: what pages share with each other goes through the frame (MessageBoxShown).
#include "mixer_config/pages/core/layout.hpp"
#include "mixer_config/services/registry.hpp"
#include "mixer_config/drawing/fonts.hpp"
#include "mixer_config/drawing/gdiplus_headers.hpp"
#include "mixer_config/drawing/labels.hpp"
#include "mixer_config/pages/core/routing.hpp"

#include <windows.h>

#include <string>

namespace pages {

// The device control library as the pages use it: the host fills in the product id and, for
// the per-user operations, the user key (null outside auto mode). Answers are the library's
// statuses (vlm::kStatus...); texts are copied.
class MixerLibrary {
public:
    virtual bool Loaded() const = 0;
    virtual int ProductId() const = 0;  // for the notification relay

    virtual int GetNumOfInputAudioIndex(int pair, int& count) = 0;
    virtual int GetUSBInputAudioText(int pair, int item, int language, std::wstring& text) = 0;
    virtual int GetCurrentUSBInputAudioIndex(int pair, int& item) = 0;  // with the user key
    virtual int SetUSBInputAudio(int pair, int item, int commit) = 0;  // with the user key
    virtual int GetNumOfBoostLevelIndex(int& count) = 0;
    virtual int GetBoostLevelText(int level, int language, std::wstring& text) = 0;
    virtual int GetCurrentBoostLevelIndex(int& level) = 0;  // with the user key
    virtual int SetBoostLevelIndex(int level, int commit) = 0;  // with the user key
    virtual int GetWarningTextForSetUSBAudioInput(int group, int status, int language, std::wstring& text,
                                                  int variant) = 0;
    virtual int GetDriverVersionText(std::wstring& text) = 0;
    virtual int GetUtilityVersionText(std::wstring& text) = 0;
    virtual int GetLibraryVersionText(std::wstring& text) = 0;
    virtual int GetFirmwareVersion(int unit, int& version) = 0;

protected:
    ~MixerLibrary() = default;
};

class PageHost {
public:
    // The dialog's window: labels are rendered for it, pop-ups are owned by it, captures go to it.
    virtual HWND Window() const = 0;
    // Invalidates the whole client area and paints it at once.
    virtual void RedrawAll() = 0;
    // Invalidates `area` (client coordinates) and paints it at once.
    virtual void RedrawArea(const RECT& area) = 0;
    // Marks the whole client area for a repaint, painted when the message queue has nothing else
    // (several merge into one paint).
    virtual void InvalidateAll() = 0;

    // The frame's pictures by name ("caution", "pc", "mixer", "INPUTSELECTOR", "CENTERLINE", ...).
    virtual const Gdiplus::Bitmap* FrameImage(const wchar_t* name) const = 0;
    virtual const LabelFonts& Fonts() const = 0;
    // The frame's "Connected" / "Not Connected" caption, 82 x 14.
    virtual const LabelSlot& ConnectionCaption(bool connected) const = 0;

    // Connection, port, certify level and selector positions as the frame last read them.
    virtual routing::DeviceView RoutingView() const = 0;
    virtual bool RunningUnderWow64() const = 0;
    // HKEY_CURRENT_USER, or in auto mode the user's key below HKEY_USERS.
    virtual UserRoot OpenUserRoot() const = 0;
    virtual MixerLibrary& Library() = 0;

    // String `id` in the interface language (empty when missing), the notice line (106 of the
    // 1036 table), the window title, and whether the language breaks lines as western ones do.
    virtual std::wstring UiString(unsigned id) const = 0;
    virtual std::wstring NoticeString() const = 0;
    virtual std::wstring Title() const = 0;
    virtual bool WesternLanguage() const = 0;

    // The frame's pulse (step and opacity) and the caution mark's blink state.
    virtual const layout::Pulse& Pulse() const = 0;
    virtual bool CautionOn() const = 0;
    // Some page shows a message box over itself (the blink and the pulse wait meanwhile).
    virtual bool MessageBoxShown() const = 0;

protected:
    ~PageHost() = default;
};

}  // namespace pages
