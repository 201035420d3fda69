// Settings files under wine against the simulated mixer: a save and a load without a window
// (the library and the drivers' keys), and in the real dialog through its pages and a
// command's request (WM_COPYDATA): matching by text, then by index, the report per setting,
// nothing applied from a bad file, and the busy answer while a box is open.
#include "mixer_config/app/mixer_config_dlg.hpp"
#include "mixer_config/app/page_library.hpp"
#include "mixer_config/services/registry.hpp"
#include "mixer_config/app/settings_actions.hpp"
#include "mixer_config/app/settings_command.hpp"
#include "mixer_config/settings/core/handover.hpp"
#include "mixer_config/settings/win/settings_file_io.hpp"

#include "tests/support/gdiplus_suite.hpp"
#include "tests/support/scripted_modal.hpp"
#include "tests/support/frame_access.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using settings::ExitCode;
using testsupport::Once;
using Step = testsupport::ModalStep<CMixerConfigDlg>;

constexpr wchar_t kKey32[] = L"SOFTWARE\\QX-7000 ASIO";

std::string ReadBytes(const std::wstring& path) { return settings::ReadSettingsFile(path).bytes; }

bool Has(const std::vector<std::wstring>& lines, const std::wstring& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}
std::string Narrow(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const auto& l : lines) out += std::string(l.begin(), l.end()) + "\n";
    return out;
}

// The library of the simulated mixer, as the command alone uses it.
struct AloneMixer {
    PageLibrary library;
    routing::DeviceView view;
    AloneMixer() {
        library.loaded = devlib::LoadDeviceLibrary() == 0;
        devlib::VLM_GetProductId(L"QX-7000", library.productId);
        view.connected = devlib::VLM_IsUSBConnection(library.productId) == vlm::kStatusConnected;
        view.port = 0;
        view.certifyLevel = 1;
        view.selectors = {6, 6, 3, 0};
    }
    settings_actions::Outcome Save(const std::wstring& path) {
        return settings_actions::Save(path, settings_actions::ReadMixerNow(library, view),
                                      settings_actions::ReadBufferNow(HKEY_CURRENT_USER));
    }
    settings_actions::Outcome Load(const std::wstring& path) {
        const auto mixer = settings_actions::ReadMixerNow(library, view);
        settings_command::LibraryTarget target(library, mixer.connected);
        return settings_actions::Load(path, mixer, settings_actions::ReadBufferNow(HKEY_CURRENT_USER), target);
    }
};

class SettingsWindowTest : public testsupport::GdiplusSuite {
protected:
    void SetUp() override {
        // The report's texts are compared in English: no installed language.
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSettingsKeyPath, L"InstallLanguage");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey32);
        wchar_t folder[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        folder_ = std::wstring(folder) + L"\\";
        statePath_ = folder_ + L"settings-window-state.txt";
        ::SetEnvironmentVariableW(L"QX7000_SIM_STATE", statePath_.c_str());
        WriteState("");
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey32);
        ::DeleteFileW(statePath_.c_str());
        for (const auto& file : files_) ::DeleteFileW(file.c_str());
    }
    void WriteState(const std::string& text) {
        std::ofstream(std::string(statePath_.begin(), statePath_.end()), std::ios::binary) << text;
    }
    std::string State() { return ReadBytes(statePath_); }
    // "send1=8" as a line of the state file (the simulated mixer adds a comment after the value).
    bool StateHas(const std::string& line) {
        const std::string state = "\n" + State();
        for (const char* end : {"\n", " ", "\r"})
            if (state.find("\n" + line + end) != std::string::npos) return true;
        return false;
    }
    std::wstring File(const wchar_t* name) {
        files_.push_back(folder_ + name);
        return files_.back();
    }
    void Put(const std::wstring& path, const std::string& bytes) { ASSERT_TRUE(settings::WriteSettingsFile(path, bytes)); }

    std::wstring folder_, statePath_;
    std::vector<std::wstring> files_;
};

}  // namespace

// Saved from the standard lists, loaded into a mixer whose lists are longer and ordered
// otherwise: a text found elsewhere is chosen there, a text gone is chosen by its index.
TEST_F(SettingsWindowTest, AloneMatchesByTextThenByIndex) {
    WriteState("send1=8\nsend2=7\nsend5=3\nlevel=0\n");
    const std::wstring path = File(L"alone.qx7000");
    AloneMixer mixer;
    ASSERT_TRUE(mixer.view.connected);
    auto saved = mixer.Save(path);
    EXPECT_EQ(saved.code, ExitCode::Done) << std::string(saved.heading.begin(), saved.heading.end());
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("USB1/2 = 8 \"BOOTH\""), std::string::npos) << text;
    EXPECT_NE(text.find("USBOutputLevel = 0 \"-6 dB\""), std::string::npos) << text;
    EXPECT_NE(text.find("ASIOBufferBlocks = 4"), std::string::npos) << text;

    // "long": the levels are 0 dB, +6 dB, +12 dB; "gaps": USB3/4 reports no count.
    WriteState("lists=long\nsend1=0\nsend2=1\nsend5=0\nlevel=2\n");
    auto loaded = mixer.Load(path);
    // No driver is registered in this test: the buffer is not written, and the report says why.
    EXPECT_EQ(loaded.code, ExitCode::PartlyApplied) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"Buffer Size: not written, because the ASIO driver is not installed"))
        << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB1/2: BOOTH: applied")) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB Output Level: -6 dB: not offered by this mixer, applied by position as 0 dB"))
        << Narrow(loaded.lines);
    EXPECT_TRUE(StateHas("send1=8")) << State();
    EXPECT_TRUE(StateHas("level=0")) << State();

    WriteState("lists=gaps\nsend1=0\nsend2=1\nsend5=0\nlevel=1\n");
    loaded = mixer.Load(path);
    EXPECT_EQ(loaded.code, ExitCode::PartlyApplied) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB3/4: MASTER: not available on this mixer")) << Narrow(loaded.lines);
    EXPECT_TRUE(Has(loaded.lines, L"USB9/10: CH3 (Post Fader): applied")) << Narrow(loaded.lines);
}

TEST_F(SettingsWindowTest, ABadFileAppliesNothing) {
    WriteState("send1=3\nlevel=1\n");
    const std::string before = State();
    const std::wstring path = File(L"bad.qx7000");
    Put(path, "QX-7000 settings file, format 1\r\nUSB1/2 = 7 \"MASTER\"\r\nUSBOutputLevel = 2 \"+6 dB\"\r\n"
              "USB9/10 = 300 \"x\"\r\n");
    AloneMixer mixer;
    const auto loaded = mixer.Load(path);
    EXPECT_EQ(loaded.code, ExitCode::BadFile);
    ASSERT_EQ(loaded.lines.size(), 1u);
    EXPECT_EQ(loaded.lines[0], L"Line 4: USB9/10 is out of range (0 to 255).");
    EXPECT_EQ(State(), before);

    const auto missing = mixer.Load(File(L"missing.qx7000"));
    EXPECT_EQ(missing.code, ExitCode::FileError);
    EXPECT_EQ(State(), before);
}

// In the window: the pages' own paths (the output page's value and the library), the report,
// no warning box; a command's request is answered as the menu would do it, or busy.
TEST_F(SettingsWindowTest, TheWindowLoadsThroughItsPagesAndAnswersRequests) {
    WriteState("send1=3\nsend2=3\nsend3=3\nlevel=1\n");
    const std::wstring path = File(L"window.qx7000");
    Put(path, "QX-7000 settings file, format 1\r\nUSB1/2 = 7 \"MASTER\"\r\nUSB3/4 = 3 \"CH2 (Post Fader)\"\r\n"
              "USB5/6 = 9 \"CH3 (Post Trim)\"\r\nUSBOutputLevel = 2 \"+6 dB\"\r\n");
    CMixerConfigDlg dialog;
    bool ran = false;
    const auto failed = testsupport::RunModalScript(
        dialog,
        {Once<CMixerConfigDlg>([&](CMixerConfigDlg& d) {
             ASSERT_TRUE(FrameAccess::Device(d).connected);
             FrameAccess::Device(d).portInfo = 0;
             FrameAccess::Device(d).certifyLevel = 1;
             FrameAccess::Device(d).selectorState = {6, 6, 3, 0};
             const auto outcome = d.LoadSettingsFile(path);
             EXPECT_EQ(outcome.code, ExitCode::Done) << Narrow(outcome.lines);
             EXPECT_TRUE(Has(outcome.lines, L"USB1/2: MASTER: applied")) << Narrow(outcome.lines);
             EXPECT_TRUE(Has(outcome.lines, L"USB3/4: CH2 (Post Fader): already set")) << Narrow(outcome.lines);
             // Items 0..2 answer 101: channel 3's selector is not on USB-A, said once in the report.
             EXPECT_TRUE(Has(outcome.lines,
                             L"Turn the input selector of CH3 to the USB port the computer is connected to: until "
                             L"then the chosen source does not reach the computer."))
                 << Narrow(outcome.lines);
             EXPECT_FALSE(d.PageAt(1).ShowsMessageBox());
             EXPECT_TRUE(StateHas("send1=7")) << State();
             EXPECT_TRUE(StateHas("level=2")) << State();

             // A request as a windowless command sends it, from this thread.
             WriteState("send1=0\nsend2=3\nsend3=3\nlevel=0\n");
             std::wstring lines;
             EXPECT_EQ(settings_command::HandOver(d.GetSafeHwnd(), settings::CommandKind::Load, path, lines),
                       ExitCode::Done);
             EXPECT_NE(lines.find(L"USB1/2: MASTER: applied"), std::wstring::npos);
             EXPECT_TRUE(StateHas("send1=7")) << State();

             FrameAccess::ModalBoxes(d) = 1;  // as while a file dialog or the report is open
             EXPECT_EQ(settings_command::HandOver(d.GetSafeHwnd(), settings::CommandKind::Load, path, lines),
                       ExitCode::CopyBusy);
             FrameAccess::ModalBoxes(d) = 0;

             // Not our payload: answered as by any window (0), which the command takes as no answer.
             COPYDATASTRUCT data{};
             data.dwData = settings::kRequestTag + 1;
             EXPECT_EQ(::SendMessageW(d.GetSafeHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
             ran = true;
         })});
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(ran);
}
