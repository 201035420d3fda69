#pragma once
// The master-out settings dialog (template 102): buffer size, bit depth, kernel buffers, sampling
// rate and the output device of the computer's master output, applied through the driver
// control library and the device file; the players' driver is told after a change.
#include "masterout_config/app/comment.hpp"
#include "masterout_config/core/dialog_scale.hpp"
#include "masterout_config/core/settings_rules.hpp"
#include "win32/framework.hpp"
#include "win32/icons.hpp"

#include <functional>
#include <string>
#include <vector>

// The players' ASIO driver's hidden window and the message that tells it about a change.
extern const wchar_t kPlayersDriverWindowClass[];
constexpr UINT kDriverChangedMessage = 0x8001;
// How long Apply waits for the players' driver window to take the message.
constexpr UINT kDriverNoticeTimeoutMs = 2000;

class CMMPASIOConfigDlg : public CDialog {
public:
    CMMPASIOConfigDlg();

    // From start-up, before DoModal.
    void SetStartupSettings(int blocks, bool is24Bit, int kernelBuffers);
    // Called first when the dialog is initialised, while it is still hidden: it starts the
    // library and hands over the stored settings, or answers false, and the dialog ends unshown
    // (and leaves the library alone when it ends).
    using StartGate = std::function<bool(CMMPASIOConfigDlg&)>;
    void SetStartGate(StartGate gate) { startGate_ = std::move(gate); }

    BOOL OnInitDialog() override;
    void OnOK() override;

    void ApplySettings();
    void UpdateApplyButton();

    // Lays the dialog out at `dpi` when it is made, as a start at that DPI would: for tests,
    // whose prefix has one DPI. 0: the window's own DPI.
    void SetStartDpi(int dpi) { startDpi_ = dpi; }

    // Read by the tests.
    int Dpi() const { return dpi_; }
    POINT ConnectorOrigin() const { return {connectorX_, connectorY1_}; }
    int LatencyConnectorTop() const { return connectorY2_; }
    const masterout::Settings& CurrentSettings() const { return current_; }
    bool IsDirty() const { return dirty_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetItemText(int id, unsigned stringId);
    void FillRateList();
    void FillDeviceList();
    void SelectSavedDevice();
    void FitStandardSettingButton();
    void TakeDpi(int dpi);
    void LayOutControls(POINT topLeft);
    void PlaceConnectors();
    int CaptionBottom() const;
    void RefreshBufferTexts();
    void EnableDeviceControls(bool enable);

    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    LRESULT OnHScroll(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnDpiChanged(WPARAM, LPARAM);

    void OnApply();
    void OnStandardSetting();
    void On16Bit();
    void On24Bit();
    void OnDisableBox();
    void OnKernelBuffersChange();
    void OnSampleRateChange();
    void OnOutputDeviceChange();

    masterout::Settings current_;
    masterout::Settings saved_;
    bool dirty_ = false;
    std::vector<int> offeredRates_;
    std::vector<std::wstring> deviceTexts_;  // the listed device texts, in list order
    StartGate startGate_;
    bool libraryStarted_ = true;  // without a gate, the library was started before the dialog
    int startDpi_ = 0;
    int dpi_ = masterout::kBaseDpi;
    masterout::DialogPixels pixels_ = masterout::DialogPixelsForDpi(masterout::kBaseDpi);
    win32::GdiFont dialogFont_;    // the default GUI font, made for dpi_
    win32::GdiFont templateFont_;  // the template's font for dpi_, once laid out by this dialog
    int connectorX_ = 0, connectorY1_ = 0, connectorY2_ = 0;
    win32::Icon icon_, smallIcon_;  // icon 128 at dpi_'s sizes
    CComment comment_;

    static const MessageHandler<CMMPASIOConfigDlg> kMessageMap[];
    static const CommandHandler<CMMPASIOConfigDlg> kCommandMap[];
};
