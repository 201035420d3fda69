#pragma once
// Binding of the device control library "QX-7000Setup.dll" and the relay that brings its
// notifications to the user-interface thread.
#include "interfaces/vlm_interface.hpp"

#include <windows.h>

#include <functional>
#include <string>

namespace devlib {

constexpr wchar_t kLibraryFileName[] = L"QX-7000Setup.dll";

// Answered by a text wrapper when the library said done but gave no text.
constexpr int kStatusNoText = 110;

// Loads the library once, from the application's directory or the system directory only
// (never the current directory or PATH), and binds every entry by name.
// 0: loaded (now or before); 2: not found, nothing bound. Never unloaded.
int LoadDeviceLibrary();

// The wrappers: the library's answer, or vlm::kStatusUnbound (102) when the entry is not bound.
// An int output is the caller's own variable, handed to the library as it is: what the library
// writes arrives whatever the status, and the caller decides whether the status lets it count.
// A text result is copied at once, and only on done (100) with a text.
int VLM_GetProductId(const wchar_t* model, int& productId);
int VLM_IsUSBConnection(int productId);
int VLM_GetDriverVersionText(int productId, std::wstring& text);
int VLM_GetUtilityVersionText(int productId, std::wstring& text);
int VLM_GetLibraryVersionText(int productId, std::wstring& text);
int VLM_GetFirmwareVersion(int productId, int unit, int& value);
int VLM_GetPortInfo(int productId, int& port);
int VLM_GetMixerCertifyLevel(int productId, int& level);
int VLM_GetNumOfInputAudioIndex(int productId, int pair, int& count);
int VLM_GetUSBInputAudioText(int productId, int pair, int index, int language, std::wstring& text);
int VLM_GetCurrentUSBInputAudioIndex2(int productId, int pair, int& index, const wchar_t* userKey);
int VLM_SetUSBInputAudio2(int productId, int pair, int index, const wchar_t* userKey, int commit);
int VLM_GetWarningTextForSetUSBAudioInput(int productId, int unit, int status, int language, std::wstring& text,
                                          int variant);
int VLM_GetNumOfBoostLevelIndex(int productId, int& count);
int VLM_GetBoostLevelText(int productId, int index, int language, std::wstring& text);
int VLM_GetCurrentBoostLevelIndex2(int productId, int& index, const wchar_t* userKey);
int VLM_SetBoostLevelIndex2(int productId, int index, const wchar_t* userKey, int commit);
// Raw registration: fn runs on the library's thread. The dialog uses NotificationRelay.
int VLM_RegisterInputAudioChangedCallback(int productId, vlm::InputAudioChangedFn fn, void* context);
int VLM_RegisterBoostLevelChangedCallback(int productId, vlm::BoostLevelChangedFn fn, void* context);
int VLM_UnregisterInputAudioChangedCallback(int productId, vlm::InputAudioChangedFn fn);
int VLM_UnregisterBoostLevelChangedCallback(int productId, vlm::BoostLevelChangedFn fn);

// The library's notifications on the thread that created the relay. The function handed to
// the library only posts (pair, index) or (level) to the relay's message-only window; its
// context is that window's handle, so it touches no C++ object from the library's thread.
// The handlers then run from that thread's message loop. Create and destroy on the UI thread.
class NotificationRelay {
public:
    using InputAudioHandler = std::function<void(int pair, int index)>;
    using BoostLevelHandler = std::function<void(int level)>;

    NotificationRelay();
    ~NotificationRelay();  // unregisters what is still registered
    NotificationRelay(const NotificationRelay&) = delete;
    NotificationRelay& operator=(const NotificationRelay&) = delete;

    bool valid() const noexcept { return window_ != nullptr; }
    HWND window() const noexcept { return window_; }

    // The library's status (102 unbound); a failed registration keeps no handler.
    int RegisterInputAudioChanged(int productId, InputAudioHandler handler);
    int RegisterBoostLevelChanged(int productId, BoostLevelHandler handler);
    // After these return, the handler is not called again, even for notifications the
    // library had already posted.
    int UnregisterInputAudioChanged();
    int UnregisterBoostLevelChanged();

    // The functions the library is given (for tests that check what was registered).
    static void VLM_CALL InputAudioThunk(int pair, int index, void* context);
    static void VLM_CALL BoostLevelThunk(int index, void* context);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DropPosted(UINT message);

    HWND window_ = nullptr;
    int inputProductId_ = 0;
    int boostProductId_ = 0;
    bool inputRegistered_ = false;
    bool boostRegistered_ = false;
    InputAudioHandler inputHandler_;
    BoostLevelHandler boostHandler_;
};

// Test support only: which entries the loaded library provides, and the two ways of
// finding the file that LoadDeviceLibrary chooses between.
namespace testing {
int BoundEntryCount();
bool IsEntryBound(const char* name);
HMODULE LoadedModule();
// With the search-directory flags (Windows 7 with KB2533623 and later).
HMODULE LoadWithSearchFlags(const wchar_t* fileName);
// Without them: absolute paths in the application's directory, then the system directory.
HMODULE LoadByAbsolutePath(const wchar_t* fileName);
}  // namespace testing

}  // namespace devlib
