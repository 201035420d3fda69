/*
 * Sits between the pages and the device library binding: each library call gets the stored product
 * id, and the user key where the operation takes one, and hands back the binding's status
 * unchanged. The owner fills the fields before the first call, as nothing here tests them. Results
 * come back through the reference parameters.
 */
#pragma once
// The pages' view of the device control library: the binding's entries with the dialog's
// product id and, for the per-user operations, its user key (null outside auto mode).
#include "mixer_config/device_library/device_library.hpp"
#include "mixer_config/pages/page_host.hpp"

class PageLibrary final : public pages::MixerLibrary {
public:
    // Stays 0 until the owner knows the id; RunAlone stores one when the library reports success.
    int productId = 0;
    // Borrowed, so the string behind it has to outlive the calls that use it.
    const wchar_t* userKey = nullptr;
    bool loaded = false;

    bool Loaded() const override { return loaded; }
    int ProductId() const override { return productId; }

    int GetNumOfInputAudioIndex(int pair, int& count) override {
        return devlib::VLM_GetNumOfInputAudioIndex(productId, pair, count);
    }
    int GetUSBInputAudioText(int pair, int item, int language, std::wstring& text) override {
        return devlib::VLM_GetUSBInputAudioText(productId, pair, item, language, text);
    }
    // Get and set pass the same `userKey`; changing the field between them would make the two
    // calls speak of different users.
    int GetCurrentUSBInputAudioIndex(int pair, int& item) override {
        return devlib::VLM_GetCurrentUSBInputAudioIndex2(productId, pair, item, userKey);
    }
    int SetUSBInputAudio(int pair, int item, int commit) override {
        return devlib::VLM_SetUSBInputAudio2(productId, pair, item, userKey, commit);
    }
    int GetNumOfBoostLevelIndex(int& count) override { return devlib::VLM_GetNumOfBoostLevelIndex(productId, count); }
    int GetBoostLevelText(int level, int language, std::wstring& text) override {
        return devlib::VLM_GetBoostLevelText(productId, level, language, text);
    }
    // The level calls take no pair, so a caller with one setting number for both kinds has to
    // choose the method itself, as LibraryReader does.
    int GetCurrentBoostLevelIndex(int& level) override {
        return devlib::VLM_GetCurrentBoostLevelIndex2(productId, level, userKey);
    }
    int SetBoostLevelIndex(int level, int commit) override {
        return devlib::VLM_SetBoostLevelIndex2(productId, level, userKey, commit);
    }
    int GetWarningTextForSetUSBAudioInput(int group, int status, int language, std::wstring& text,
                                          int variant) override {
        return devlib::VLM_GetWarningTextForSetUSBAudioInput(productId, group, status, language, text, variant);
    }
    int GetDriverVersionText(std::wstring& text) override { return devlib::VLM_GetDriverVersionText(productId, text); }
    int GetUtilityVersionText(std::wstring& text) override { return devlib::VLM_GetUtilityVersionText(productId, text); }
    int GetLibraryVersionText(std::wstring& text) override { return devlib::VLM_GetLibraryVersionText(productId, text); }
    int GetFirmwareVersion(int unit, int& version) override {
        return devlib::VLM_GetFirmwareVersion(productId, unit, version);
    }
};
