#pragma once
// The entries of the device control library "QX-7000Setup.dll": the contract that the utility
// binds (mixer_config/device_library) and the simulated mixer implements (sim/mixer).
//
// Calling convention: every entry is extern "C" __stdcall (VLM_CALL) and exported under its
// undecorated name. On 64-bit Windows __stdcall is ignored, so the same header serves both.
//
// Every entry answers an int status. Texts come back as pointers to NUL-terminated wide
// strings owned by the library; they stay valid while the library is loaded, but a caller
// copies them at once anyway. Out arguments are written only when the entry answers done.
//
// Arguments whose meaning lies in the library:
//   language      99 = the library's own (neutral) text language
//   unit          0  = the mixer's main processor (firmware), or the warning group of
//                      "set USB input" (warning text)
//   commit        1  = apply and store the choice; 0 = only answer what applying would answer
//   userKey       the HKEY_USERS key name of the user the choice is for, or null for the caller
//
// Notifications are called on a thread of the library, never inside a call of the caller;
// after an unregister entry has returned, the function is not called again.

#if defined(_WIN32)
#define VLM_CALL __stdcall
#else
#define VLM_CALL
#endif

namespace vlm {

constexpr int kStatusDone = 100;
// Set: the source was set, but it reaches the computer only while the channel's input
// selector is at the USB position of the computer's port. Also the key of its warning text.
constexpr int kStatusNeedsUsbSelector = 101;
// The utility's own answer for an entry the library does not have.
constexpr int kStatusUnbound = 102;
constexpr int kStatusConnected = 103;
constexpr int kStatusNotConnected = 104;
constexpr int kStatusBadArgument = 105;

constexpr int kLanguageNeutral = 99;
constexpr int kMainUnit = 0;
constexpr int kCommit = 1;

// Send pairs 0..5 are USB1/2 .. USB11/12.
constexpr int kSendPairCount = 6;

using InputAudioChangedFn = void(VLM_CALL*)(int pair, int index, void* context);
using BoostLevelChangedFn = void(VLM_CALL*)(int index, void* context);

extern "C" {
using VLM_GetProductId_fn = int(VLM_CALL*)(const wchar_t* model, int* productId);
using VLM_IsUSBConnection_fn = int(VLM_CALL*)(int productId);
using VLM_GetDriverVersionText_fn = int(VLM_CALL*)(int productId, const wchar_t** text);
using VLM_GetUtilityVersionText_fn = int(VLM_CALL*)(int productId, const wchar_t** text);
using VLM_GetLibraryVersionText_fn = int(VLM_CALL*)(int productId, const wchar_t** text);
using VLM_GetFirmwareVersion_fn = int(VLM_CALL*)(int productId, int unit, int* value);
using VLM_GetPortInfo_fn = int(VLM_CALL*)(int productId, int* port);
using VLM_GetMixerCertifyLevel_fn = int(VLM_CALL*)(int productId, int* level);
using VLM_GetNumOfInputAudioIndex_fn = int(VLM_CALL*)(int productId, int pair, int* count);
using VLM_GetUSBInputAudioText_fn = int(VLM_CALL*)(int productId, int pair, int index, int language,
                                                   const wchar_t** text);
using VLM_GetCurrentUSBInputAudioIndex2_fn = int(VLM_CALL*)(int productId, int pair, int* index,
                                                            const wchar_t* userKey);
using VLM_SetUSBInputAudio2_fn = int(VLM_CALL*)(int productId, int pair, int index, const wchar_t* userKey,
                                                int commit);
using VLM_GetWarningTextForSetUSBAudioInput_fn = int(VLM_CALL*)(int productId, int unit, int status,
                                                                int language, const wchar_t** text,
                                                                int variant);
using VLM_GetNumOfBoostLevelIndex_fn = int(VLM_CALL*)(int productId, int* count);
using VLM_GetBoostLevelText_fn = int(VLM_CALL*)(int productId, int index, int language, const wchar_t** text);
using VLM_GetCurrentBoostLevelIndex2_fn = int(VLM_CALL*)(int productId, int* index, const wchar_t* userKey);
using VLM_SetBoostLevelIndex2_fn = int(VLM_CALL*)(int productId, int index, const wchar_t* userKey, int commit);
using VLM_RegisterInputAudioChangedCallback_fn = int(VLM_CALL*)(int productId, InputAudioChangedFn fn,
                                                                void* context);
using VLM_RegisterBoostLevelChangedCallback_fn = int(VLM_CALL*)(int productId, BoostLevelChangedFn fn,
                                                                void* context);
using VLM_UnregisterInputAudioChangedCallback_fn = int(VLM_CALL*)(int productId, InputAudioChangedFn fn);
using VLM_UnregisterBoostLevelChangedCallback_fn = int(VLM_CALL*)(int productId, BoostLevelChangedFn fn);
}

// Every entry, for code that must treat them all alike (binding, export checks).
#define VLM_FOR_EACH_ENTRY(X)                \
    X(VLM_GetProductId)                      \
    X(VLM_IsUSBConnection)                   \
    X(VLM_GetDriverVersionText)              \
    X(VLM_GetUtilityVersionText)             \
    X(VLM_GetLibraryVersionText)             \
    X(VLM_GetFirmwareVersion)                \
    X(VLM_GetPortInfo)                       \
    X(VLM_GetMixerCertifyLevel)              \
    X(VLM_GetNumOfInputAudioIndex)           \
    X(VLM_GetUSBInputAudioText)              \
    X(VLM_GetCurrentUSBInputAudioIndex2)     \
    X(VLM_SetUSBInputAudio2)                 \
    X(VLM_GetWarningTextForSetUSBAudioInput) \
    X(VLM_GetNumOfBoostLevelIndex)           \
    X(VLM_GetBoostLevelText)                 \
    X(VLM_GetCurrentBoostLevelIndex2)        \
    X(VLM_SetBoostLevelIndex2)               \
    X(VLM_RegisterInputAudioChangedCallback) \
    X(VLM_RegisterBoostLevelChangedCallback) \
    X(VLM_UnregisterInputAudioChangedCallback) \
    X(VLM_UnregisterBoostLevelChangedCallback)

constexpr int kEntryCount = 21;

}  // namespace vlm
