// QX-7000Setup.dll of the simulated mixer: the device control library's entries, answered
// from the state file, kept parsed until the file's stamp changes. A watcher thread notices when another process edits the file and
// calls the registered notifications from that thread.
#include "interfaces/vlm_interface.hpp"
#include "sim/mixer/core/mixer_catalogue.hpp"
#include "sim/mixer/core/mixer_state.hpp"
#include "sim/mixer/win/state_file.hpp"
#include "win32/handles.hpp"

#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using qxsim::MixerState;

// Where the state file's folder cannot be watched (it does not exist yet), the watcher looks
// this often instead.
constexpr DWORD kPollMilliseconds = 100;

struct InputRegistration {
    vlm::InputAudioChangedFn fn;
    void* context;
};
struct BoostRegistration {
    vlm::BoostLevelChangedFn fn;
    void* context;
};

// The texts of one list shape, widened once; they live as long as the library. Empty where
// the shape has no text (the entries then answer "bad argument").
struct FixedTexts {
    std::vector<std::vector<std::wstring>> items;
    std::vector<std::wstring> levels;
    std::wstring warnings[3];

    explicit FixedTexts(qxsim::ListShape shape) {
        auto widen = [](const char* text) { return text ? qxsim::Widen(text) : std::wstring(); };
        items.resize(qxsim::kSendPairCount);
        for (int pair = 0; pair < qxsim::kSendPairCount; ++pair) {
            for (int i = 0; i < qxsim::SendItemCount(pair, shape); ++i)
                items[pair].push_back(widen(qxsim::SendItemText(pair, i, shape)));
        }
        for (int i = 0; i < qxsim::BoostLevelCount(shape); ++i) levels.push_back(widen(qxsim::BoostLevelText(i, shape)));
        for (int v = 0; v < 3; ++v) warnings[v] = widen(qxsim::WarningText(v, shape));
    }
};

class Library {
public:
    // The state as the file holds it now.
    MixerState Current() {
        std::lock_guard<std::mutex> lock(stateMutex_);
        RefreshLocked();
        return current_;
    }

    // Applies a change read-modify-write against the file, so that edits made meanwhile by
    // others survive. The change is ours, so it is not announced back to the listeners.
    template <class Change>
    void Update(Change change) {
        std::lock_guard<std::mutex> lock(stateMutex_);
        RefreshLocked();
        change(current_);
        change(announced_);
        const std::string text = qxsim::SerializeState(current_);
        if (qxsim::WriteStateFile(text)) {
            fileText_ = text;
            fileExists_ = true;
        }
        stampTrusted_ = false;  // the stamp our write left is not looked up: the next call reads the file
    }

    int Register(vlm::InputAudioChangedFn fn, void* context) {
        std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
        for (auto& r : inputs_) {
            if (r.fn == fn) {
                r.context = context;
                return vlm::kStatusDone;
            }
        }
        inputs_.push_back({fn, context});
        return StartWatcherLocked() ? vlm::kStatusDone : vlm::kStatusBadArgument;
    }

    int Register(vlm::BoostLevelChangedFn fn, void* context) {
        std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
        for (auto& r : boosts_) {
            if (r.fn == fn) {
                r.context = context;
                return vlm::kStatusDone;
            }
        }
        boosts_.push_back({fn, context});
        return StartWatcherLocked() ? vlm::kStatusDone : vlm::kStatusBadArgument;
    }

    // Notifications run under callbackMutex_, so once this has the lock no call is running,
    // and none follows.
    template <class Registrations, class Fn>
    int Unregister(Registrations& list, Fn fn) {
        std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->fn == fn) {
                list.erase(it);
                if (inputs_.empty() && boosts_.empty() && wake_) ::SetEvent(wake_.get());  // the watcher ends
                return vlm::kStatusDone;
            }
        }
        return vlm::kStatusBadArgument;
    }
    int Unregister(vlm::InputAudioChangedFn fn) { return Unregister(inputs_, fn); }
    int Unregister(vlm::BoostLevelChangedFn fn) { return Unregister(boosts_, fn); }

    const FixedTexts& Texts(qxsim::ListShape shape = qxsim::ListShape::Standard) {
        using qxsim::ListShape;
        static const FixedTexts texts[] = {FixedTexts(ListShape::Standard), FixedTexts(ListShape::Long),
                                           FixedTexts(ListShape::Gaps), FixedTexts(ListShape::Oversize)};
        return texts[static_cast<int>(shape)];
    }

private:
    // The file is read again only when its stamp says it may have changed since (or cannot say).
    void RefreshLocked() {
        std::wstring path = qxsim::StateFilePath();
        qxsim::StateStamp stamp;
        const bool trusted = qxsim::ReadTrustedStamp(path, stamp);
        if (loaded_ && stampTrusted_ && trusted && stamp == stamp_ && path == path_) return;
        stampTrusted_ = trusted;
        stamp_ = stamp;
        path_ = std::move(path);
        std::string text;
        const bool exists = qxsim::ReadStateFile(text);
        if (loaded_ && exists == fileExists_ && text == fileText_) return;
        loaded_ = true;
        fileExists_ = exists;
        fileText_ = text;
        current_ = exists ? qxsim::ParseState(text).state : MixerState{};
    }

    bool StartWatcherLocked() {
        if (watcherRunning_) return true;
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            RefreshLocked();
            announced_ = current_;
        }
        // The thread holds a reference on this library, so FreeLibrary by the host cannot pull
        // the code from under it; it gives it back as it ends.
        HMODULE self = nullptr;
        if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&WatcherMain),
                                  &self)) {
            return false;
        }
        HANDLE thread = ::CreateThread(nullptr, 0, &WatcherMain, self, 0, nullptr);
        if (!thread) {
            ::FreeLibrary(self);
            return false;
        }
        ::CloseHandle(thread);
        watcherRunning_ = true;
        return true;
    }

    static DWORD WINAPI WatcherMain(void* module);

    // Until the state file's folder changes (or the last listener goes); false when it cannot
    // be watched, and the caller polls.
    bool WaitForChange(HANDLE change) {
        if (change == INVALID_HANDLE_VALUE || !wake_) return false;
        const HANDLE waits[2] = {change, wake_.get()};
        const DWORD woke = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        return woke == WAIT_OBJECT_0 ? ::FindNextChangeNotification(change) != FALSE : woke == WAIT_OBJECT_0 + 1;
    }

    // One look at the file; false when nobody listens any more and the thread should end.
    bool WatchOnce() {
        struct InputChange {
            int pair, index;
        };
        std::vector<InputChange> inputChanges;
        int newLevel = -1;
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            RefreshLocked();
            for (int pair = 0; pair < qxsim::kSendPairCount; ++pair) {
                if (current_.send[pair] != announced_.send[pair]) inputChanges.push_back({pair, current_.send[pair]});
            }
            if (current_.level != announced_.level) newLevel = current_.level;
            announced_ = current_;
        }
        std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
        // Copies: a notification may unregister itself.
        const std::vector<InputRegistration> inputs = inputs_;
        const std::vector<BoostRegistration> boosts = boosts_;
        for (const InputChange& change : inputChanges) {
            for (const auto& r : inputs) {
                if (IsStillRegistered(inputs_, r.fn)) r.fn(change.pair, change.index, r.context);
            }
        }
        if (newLevel >= 0) {
            for (const auto& r : boosts) {
                if (IsStillRegistered(boosts_, r.fn)) r.fn(newLevel, r.context);
            }
        }
        if (inputs_.empty() && boosts_.empty()) {
            watcherRunning_ = false;
            return false;
        }
        return true;
    }

    template <class Registrations, class Fn>
    static bool IsStillRegistered(const Registrations& list, Fn fn) {
        for (const auto& r : list) {
            if (r.fn == fn) return true;
        }
        return false;
    }

    std::mutex stateMutex_;
    bool loaded_ = false;
    std::wstring path_;  // the file the state was last read from, and its stamp then
    qxsim::StateStamp stamp_;
    bool stampTrusted_ = false;
    bool fileExists_ = false;
    std::string fileText_;
    MixerState current_;
    MixerState announced_;  // what the listeners were last told

    std::recursive_mutex callbackMutex_;
    std::vector<InputRegistration> inputs_;
    std::vector<BoostRegistration> boosts_;
    bool watcherRunning_ = false;
    win32::KernelHandle wake_{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};  // set when nobody listens
};

Library& TheLibrary() {
    static Library library;
    return library;
}

// Waits for changes of the state file's folder (a writer replaces the file through a new one
// beside it); where that folder cannot be watched, looks every kPollMilliseconds.
DWORD WINAPI Library::WatcherMain(void* module) {
    Library& library = TheLibrary();
    std::wstring folder = qxsim::StateFilePath();
    folder.resize(folder.find_last_of(L"\\/") == std::wstring::npos ? 0 : folder.find_last_of(L"\\/"));
    const HANDLE change =
        folder.empty() ? INVALID_HANDLE_VALUE
                       : ::FindFirstChangeNotificationW(folder.c_str(), FALSE,
                                                        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                                            FILE_NOTIFY_CHANGE_SIZE);
    while (library.WatchOnce()) {
        if (!library.WaitForChange(change)) ::Sleep(kPollMilliseconds);
    }
    if (change != INVALID_HANDLE_VALUE) ::FindCloseChangeNotification(change);
    ::FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

// Texts that follow the state: kept per thread until that thread asks for the same text again.
thread_local std::wstring t_driverVersion;
thread_local std::wstring t_utilityVersion;
thread_local std::wstring t_libraryVersion;

bool Ours(int productId) { return productId == qxsim::kProductId; }

}  // namespace

extern "C" {

int VLM_CALL VLM_GetProductId(const wchar_t* model, int* productId) {
    if (!model || !productId || qxsim::Widen(qxsim::kModelName) != model) return vlm::kStatusBadArgument;
    *productId = qxsim::kProductId;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_IsUSBConnection(int productId) {
    if (!Ours(productId)) return vlm::kStatusBadArgument;
    return TheLibrary().Current().connected ? vlm::kStatusConnected : vlm::kStatusNotConnected;
}

int VLM_CALL VLM_GetDriverVersionText(int productId, const wchar_t** text) {
    if (!Ours(productId) || !text) return vlm::kStatusBadArgument;
    t_driverVersion = qxsim::Widen(TheLibrary().Current().driverVersion);
    *text = t_driverVersion.c_str();
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetUtilityVersionText(int productId, const wchar_t** text) {
    if (!Ours(productId) || !text) return vlm::kStatusBadArgument;
    t_utilityVersion = qxsim::Widen(TheLibrary().Current().utilityVersion);
    *text = t_utilityVersion.c_str();
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetLibraryVersionText(int productId, const wchar_t** text) {
    if (!Ours(productId) || !text) return vlm::kStatusBadArgument;
    t_libraryVersion = qxsim::Widen(TheLibrary().Current().libraryVersion);
    *text = t_libraryVersion.c_str();
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetFirmwareVersion(int productId, int unit, int* value) {
    if (!Ours(productId) || unit != vlm::kMainUnit || !value) return vlm::kStatusBadArgument;
    const MixerState state = TheLibrary().Current();
    if (!state.connected) return vlm::kStatusNotConnected;
    *value = state.firmware;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetPortInfo(int productId, int* port) {
    if (!Ours(productId) || !port) return vlm::kStatusBadArgument;
    const MixerState state = TheLibrary().Current();
    if (!state.connected) return vlm::kStatusNotConnected;
    *port = state.port;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetMixerCertifyLevel(int productId, int* level) {
    if (!Ours(productId) || !level) return vlm::kStatusBadArgument;
    const MixerState state = TheLibrary().Current();
    if (!state.connected) return vlm::kStatusNotConnected;
    *level = state.certifyLevel;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetNumOfInputAudioIndex(int productId, int pair, int* count) {
    if (!Ours(productId) || !count || pair < 0 || pair >= qxsim::kSendPairCount) return vlm::kStatusBadArgument;
    const std::optional<int> reported = qxsim::ReportedSendCount(pair, TheLibrary().Current().lists);
    if (!reported) return vlm::kStatusBadArgument;
    *count = *reported;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetUSBInputAudioText(int productId, int pair, int index, int language, const wchar_t** text) {
    const qxsim::ListShape shape = TheLibrary().Current().lists;
    if (!Ours(productId) || !text || language != vlm::kLanguageNeutral || index < 0 ||
        index >= qxsim::SendItemCount(pair, shape) || !qxsim::SendItemText(pair, index, shape)) {
        return vlm::kStatusBadArgument;
    }
    *text = TheLibrary().Texts(shape).items[pair][index].c_str();
    return vlm::kStatusDone;
}

// The routing is the mixer's, not the user's: every userKey sees the same choice.
int VLM_CALL VLM_GetCurrentUSBInputAudioIndex2(int productId, int pair, int* index, const wchar_t* /*userKey*/) {
    if (!Ours(productId) || !index || pair < 0 || pair >= qxsim::kSendPairCount) return vlm::kStatusBadArgument;
    const MixerState state = TheLibrary().Current();
    // "gaps": USB5/6's current item cannot be read, and the failing call leaves junk behind.
    if (state.lists == qxsim::ListShape::Gaps && pair == 2) {
        *index = 77;
        return vlm::kStatusNotConnected;
    }
    *index = state.send[pair];
    return vlm::kStatusDone;
}

// Sources before the channel's fader answer 101 whatever the selector stands at: telling
// whether it is turned right is the utility's part.
int VLM_CALL VLM_SetUSBInputAudio2(int productId, int pair, int index, const wchar_t* /*userKey*/, int commit) {
    if (!Ours(productId) || index < 0 || index >= qxsim::SendItemCount(pair, TheLibrary().Current().lists) ||
        (commit != 0 && commit != 1)) {
        return vlm::kStatusBadArgument;
    }
    if (commit) TheLibrary().Update([&](MixerState& s) { s.send[pair] = index; });
    return qxsim::NeedsUsbSelector(pair, index) ? vlm::kStatusNeedsUsbSelector : vlm::kStatusDone;
}

int VLM_CALL VLM_GetWarningTextForSetUSBAudioInput(int productId, int unit, int status, int language,
                                                   const wchar_t** text, int variant) {
    const qxsim::ListShape shape = TheLibrary().Current().lists;
    if (!Ours(productId) || !text || unit != vlm::kMainUnit || status != vlm::kStatusNeedsUsbSelector ||
        language != vlm::kLanguageNeutral || !qxsim::WarningText(variant, shape)) {
        return vlm::kStatusBadArgument;
    }
    *text = TheLibrary().Texts(shape).warnings[variant].c_str();
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetNumOfBoostLevelIndex(int productId, int* count) {
    if (!Ours(productId) || !count) return vlm::kStatusBadArgument;
    const std::optional<int> reported = qxsim::ReportedLevelCount(TheLibrary().Current().lists);
    if (!reported) return vlm::kStatusBadArgument;
    *count = *reported;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetBoostLevelText(int productId, int index, int language, const wchar_t** text) {
    const qxsim::ListShape shape = TheLibrary().Current().lists;
    if (!Ours(productId) || !text || language != vlm::kLanguageNeutral || !qxsim::BoostLevelText(index, shape)) {
        return vlm::kStatusBadArgument;
    }
    *text = TheLibrary().Texts(shape).levels[index].c_str();
    return vlm::kStatusDone;
}

int VLM_CALL VLM_GetCurrentBoostLevelIndex2(int productId, int* index, const wchar_t* /*userKey*/) {
    if (!Ours(productId) || !index) return vlm::kStatusBadArgument;
    *index = TheLibrary().Current().level;
    return vlm::kStatusDone;
}

int VLM_CALL VLM_SetBoostLevelIndex2(int productId, int index, const wchar_t* /*userKey*/, int commit) {
    if (!Ours(productId) || index < 0 || index >= qxsim::BoostLevelCount(TheLibrary().Current().lists) ||
        (commit != 0 && commit != 1)) {
        return vlm::kStatusBadArgument;
    }
    if (commit) TheLibrary().Update([&](MixerState& s) { s.level = index; });
    return vlm::kStatusDone;
}

int VLM_CALL VLM_RegisterInputAudioChangedCallback(int productId, vlm::InputAudioChangedFn fn, void* context) {
    if (!Ours(productId) || !fn) return vlm::kStatusBadArgument;
    return TheLibrary().Register(fn, context);
}

int VLM_CALL VLM_RegisterBoostLevelChangedCallback(int productId, vlm::BoostLevelChangedFn fn, void* context) {
    if (!Ours(productId) || !fn) return vlm::kStatusBadArgument;
    return TheLibrary().Register(fn, context);
}

int VLM_CALL VLM_UnregisterInputAudioChangedCallback(int productId, vlm::InputAudioChangedFn fn) {
    if (!Ours(productId) || !fn) return vlm::kStatusBadArgument;
    return TheLibrary().Unregister(fn);
}

int VLM_CALL VLM_UnregisterBoostLevelChangedCallback(int productId, vlm::BoostLevelChangedFn fn) {
    if (!Ours(productId) || !fn) return vlm::kStatusBadArgument;
    return TheLibrary().Unregister(fn);
}

}  // extern "C"

// Every export has exactly the type the utility binds it as.
#define QXSIM_CHECK_ENTRY(name) \
    static_assert(std::is_same<decltype(&::name), vlm::name##_fn>::value, #name " differs from the interface");
VLM_FOR_EACH_ENTRY(QXSIM_CHECK_ENTRY)
#undef QXSIM_CHECK_ENTRY
