#include "mixer_config/device_library/device_library.hpp"

#include "win32/module_path.hpp"

#include <cstring>

namespace devlib {
namespace {

struct Entries {
#define VLM_DECLARE_ENTRY(name) vlm::name##_fn name = nullptr;
    VLM_FOR_EACH_ENTRY(VLM_DECLARE_ENTRY)
#undef VLM_DECLARE_ENTRY
};

#define VLM_COUNT_ONE(name) +1
static_assert(0 VLM_FOR_EACH_ENTRY(VLM_COUNT_ONE) == vlm::kEntryCount, "kEntryCount must match the entry list");
#undef VLM_COUNT_ONE

// One process-wide binding on the UI thread; the library stays loaded until the process ends.
Entries g_entries;
HMODULE g_module = nullptr;

template <class Fn>
void Bind(HMODULE module, const char* name, Fn& slot) {
    // GetProcAddress answers a generic FARPROC; the entry's type comes from the interface.
    slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

std::wstring ModuleDirectory() {
    const std::wstring path = win32::ModuleFilePath();
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring SystemDirectory() {
    wchar_t buffer[MAX_PATH];
    UINT n = ::GetSystemDirectoryW(buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::wstring dir(buffer, n);
    if (dir.back() != L'\\') dir += L'\\';
    return dir;
}

// The flags exist where AddDllDirectory does; older systems reject them as a bad parameter.
bool HaveSearchFlags() {
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    return kernel && ::GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}

int CopyText(int status, const wchar_t* value, std::wstring& text) {
    if (status != vlm::kStatusDone) return status;
    if (!value) return kStatusNoText;
    text.assign(value);
    return status;
}

}  // namespace

namespace testing {

HMODULE LoadWithSearchFlags(const wchar_t* fileName) {
    return ::LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadByAbsolutePath(const wchar_t* fileName) {
    for (const std::wstring& dir : {ModuleDirectory(), SystemDirectory()}) {
        if (dir.empty()) continue;
        const std::wstring path = dir + fileName;
        // The library's own imports are then looked up from its directory first.
        if (HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return module;
    }
    return nullptr;
}

int BoundEntryCount() {
    int count = 0;
#define VLM_COUNT_ENTRY(name) count += g_entries.name != nullptr;
    VLM_FOR_EACH_ENTRY(VLM_COUNT_ENTRY)
#undef VLM_COUNT_ENTRY
    return count;
}

bool IsEntryBound(const char* name) {
#define VLM_TEST_ENTRY(entry) \
    if (std::strcmp(name, #entry) == 0) return g_entries.entry != nullptr;
    VLM_FOR_EACH_ENTRY(VLM_TEST_ENTRY)
#undef VLM_TEST_ENTRY
    return false;
}

HMODULE LoadedModule() { return g_module; }

}  // namespace testing

int LoadDeviceLibrary() {
    if (g_module) return 0;
    // Never the plain search order: a file of that name in the current directory or on
    // PATH must not be loaded into the utility.
    HMODULE module = HaveSearchFlags() ? testing::LoadWithSearchFlags(kLibraryFileName)
                                       : testing::LoadByAbsolutePath(kLibraryFileName);
    if (!module) return 2;
    g_module = module;
#define VLM_BIND_ENTRY(name) Bind(module, #name, g_entries.name);
    VLM_FOR_EACH_ENTRY(VLM_BIND_ENTRY)
#undef VLM_BIND_ENTRY
    return 0;
}

int VLM_GetProductId(const wchar_t* model, int& productId) {
    if (!g_entries.VLM_GetProductId) return vlm::kStatusUnbound;
    return g_entries.VLM_GetProductId(model, &productId);
}

int VLM_IsUSBConnection(int productId) {
    if (!g_entries.VLM_IsUSBConnection) return vlm::kStatusUnbound;
    return g_entries.VLM_IsUSBConnection(productId);
}

int VLM_GetDriverVersionText(int productId, std::wstring& text) {
    if (!g_entries.VLM_GetDriverVersionText) return vlm::kStatusUnbound;
    const wchar_t* value = nullptr;
    int status = g_entries.VLM_GetDriverVersionText(productId, &value);
    return CopyText(status, value, text);
}

int VLM_GetUtilityVersionText(int productId, std::wstring& text) {
    if (!g_entries.VLM_GetUtilityVersionText) return vlm::kStatusUnbound;
    const wchar_t* value = nullptr;
    int status = g_entries.VLM_GetUtilityVersionText(productId, &value);
    return CopyText(status, value, text);
}

int VLM_GetLibraryVersionText(int productId, std::wstring& text) {
    if (!g_entries.VLM_GetLibraryVersionText) return vlm::kStatusUnbound;
    const wchar_t* value = nullptr;
    int status = g_entries.VLM_GetLibraryVersionText(productId, &value);
    return CopyText(status, value, text);
}

namespace {
// Entries with one int out: the caller's own variable goes to the library, so whatever the
// library writes reaches the caller, whatever the status. Callers look at the status where it counts.
template <class Fn, class... Args>
int CallWithOut(Fn fn, int& out, Args... args) {
    if (!fn) return vlm::kStatusUnbound;
    return fn(args..., &out);
}
}  // namespace

int VLM_GetFirmwareVersion(int productId, int unit, int& value) {
    return CallWithOut(g_entries.VLM_GetFirmwareVersion, value, productId, unit);
}

int VLM_GetPortInfo(int productId, int& port) { return CallWithOut(g_entries.VLM_GetPortInfo, port, productId); }

int VLM_GetMixerCertifyLevel(int productId, int& level) {
    return CallWithOut(g_entries.VLM_GetMixerCertifyLevel, level, productId);
}

int VLM_GetNumOfInputAudioIndex(int productId, int pair, int& count) {
    return CallWithOut(g_entries.VLM_GetNumOfInputAudioIndex, count, productId, pair);
}

int VLM_GetUSBInputAudioText(int productId, int pair, int index, int language, std::wstring& text) {
    if (!g_entries.VLM_GetUSBInputAudioText) return vlm::kStatusUnbound;
    const wchar_t* value = nullptr;
    int status = g_entries.VLM_GetUSBInputAudioText(productId, pair, index, language, &value);
    return CopyText(status, value, text);
}

int VLM_GetCurrentUSBInputAudioIndex2(int productId, int pair, int& index, const wchar_t* userKey) {
    if (!g_entries.VLM_GetCurrentUSBInputAudioIndex2) return vlm::kStatusUnbound;
    return g_entries.VLM_GetCurrentUSBInputAudioIndex2(productId, pair, &index, userKey);
}

int VLM_SetUSBInputAudio2(int productId, int pair, int index, const wchar_t* userKey, int commit) {
    if (!g_entries.VLM_SetUSBInputAudio2) return vlm::kStatusUnbound;
    return g_entries.VLM_SetUSBInputAudio2(productId, pair, index, userKey, commit);
}

int VLM_GetWarningTextForSetUSBAudioInput(int productId, int unit, int status, int language, std::wstring& text,
                                          int variant) {
    if (!g_entries.VLM_GetWarningTextForSetUSBAudioInput) return vlm::kStatusUnbound;
    const wchar_t* value = nullptr;
    int answer = g_entries.VLM_GetWarningTextForSetUSBAudioInput(productId, unit, status, language, &value, variant);
    return CopyText(answer, value, text);
}

int VLM_GetNumOfBoostLevelIndex(int productId, int& count) {
    return CallWithOut(g_entries.VLM_GetNumOfBoostLevelIndex, count, productId);
}

int VLM_GetBoostLevelText(int productId, int index, int language, std::wstring& text) {
    if (!g_entries.VLM_GetBoostLevelText) return vlm::kStatusUnbound;
    const wchar_t* value = nullptr;
    int status = g_entries.VLM_GetBoostLevelText(productId, index, language, &value);
    return CopyText(status, value, text);
}

int VLM_GetCurrentBoostLevelIndex2(int productId, int& index, const wchar_t* userKey) {
    if (!g_entries.VLM_GetCurrentBoostLevelIndex2) return vlm::kStatusUnbound;
    return g_entries.VLM_GetCurrentBoostLevelIndex2(productId, &index, userKey);
}

int VLM_SetBoostLevelIndex2(int productId, int index, const wchar_t* userKey, int commit) {
    if (!g_entries.VLM_SetBoostLevelIndex2) return vlm::kStatusUnbound;
    return g_entries.VLM_SetBoostLevelIndex2(productId, index, userKey, commit);
}

int VLM_RegisterInputAudioChangedCallback(int productId, vlm::InputAudioChangedFn fn, void* context) {
    if (!g_entries.VLM_RegisterInputAudioChangedCallback) return vlm::kStatusUnbound;
    return g_entries.VLM_RegisterInputAudioChangedCallback(productId, fn, context);
}

int VLM_RegisterBoostLevelChangedCallback(int productId, vlm::BoostLevelChangedFn fn, void* context) {
    if (!g_entries.VLM_RegisterBoostLevelChangedCallback) return vlm::kStatusUnbound;
    return g_entries.VLM_RegisterBoostLevelChangedCallback(productId, fn, context);
}

int VLM_UnregisterInputAudioChangedCallback(int productId, vlm::InputAudioChangedFn fn) {
    if (!g_entries.VLM_UnregisterInputAudioChangedCallback) return vlm::kStatusUnbound;
    return g_entries.VLM_UnregisterInputAudioChangedCallback(productId, fn);
}

int VLM_UnregisterBoostLevelChangedCallback(int productId, vlm::BoostLevelChangedFn fn) {
    if (!g_entries.VLM_UnregisterBoostLevelChangedCallback) return vlm::kStatusUnbound;
    return g_entries.VLM_UnregisterBoostLevelChangedCallback(productId, fn);
}

// ---- NotificationRelay ----

namespace {
constexpr UINT kInputAudioMessage = WM_APP + 1;
constexpr UINT kBoostLevelMessage = WM_APP + 2;
constexpr wchar_t kRelayClass[] = L"VlmNotificationRelay";

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}
}  // namespace

NotificationRelay::NotificationRelay() {
    HINSTANCE instance = ThisModule();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &NotificationRelay::WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kRelayClass;
    // A second relay finds the class registered already; that is fine.
    ::RegisterClassExW(&wc);
    window_ = ::CreateWindowExW(0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
}

NotificationRelay::~NotificationRelay() {
    UnregisterInputAudioChanged();
    UnregisterBoostLevelChanged();
    if (window_) ::DestroyWindow(window_);
}

int NotificationRelay::RegisterInputAudioChanged(int productId, InputAudioHandler handler) {
    if (!window_) return vlm::kStatusBadArgument;
    UnregisterInputAudioChanged();
    inputHandler_ = std::move(handler);
    int status = VLM_RegisterInputAudioChangedCallback(productId, &InputAudioThunk, window_);
    if (status == vlm::kStatusDone) {
        inputRegistered_ = true;
        inputProductId_ = productId;
    } else {
        inputHandler_ = nullptr;
    }
    return status;
}

int NotificationRelay::RegisterBoostLevelChanged(int productId, BoostLevelHandler handler) {
    if (!window_) return vlm::kStatusBadArgument;
    UnregisterBoostLevelChanged();
    boostHandler_ = std::move(handler);
    int status = VLM_RegisterBoostLevelChangedCallback(productId, &BoostLevelThunk, window_);
    if (status == vlm::kStatusDone) {
        boostRegistered_ = true;
        boostProductId_ = productId;
    } else {
        boostHandler_ = nullptr;
    }
    return status;
}

int NotificationRelay::UnregisterInputAudioChanged() {
    int status = vlm::kStatusDone;
    if (inputRegistered_) {
        status = VLM_UnregisterInputAudioChangedCallback(inputProductId_, &InputAudioThunk);
        inputRegistered_ = false;
    }
    DropPosted(kInputAudioMessage);
    inputHandler_ = nullptr;
    return status;
}

int NotificationRelay::UnregisterBoostLevelChanged() {
    int status = vlm::kStatusDone;
    if (boostRegistered_) {
        status = VLM_UnregisterBoostLevelChangedCallback(boostProductId_, &BoostLevelThunk);
        boostRegistered_ = false;
    }
    DropPosted(kBoostLevelMessage);
    boostHandler_ = nullptr;
    return status;
}

void NotificationRelay::DropPosted(UINT message) {
    if (!window_) return;
    MSG msg;
    while (::PeekMessageW(&msg, window_, message, message, PM_REMOVE)) {
    }
}

void VLM_CALL NotificationRelay::InputAudioThunk(int pair, int index, void* context) {
    ::PostMessageW(static_cast<HWND>(context), kInputAudioMessage, static_cast<WPARAM>(pair),
                   static_cast<LPARAM>(index));
}

void VLM_CALL NotificationRelay::BoostLevelThunk(int index, void* context) {
    ::PostMessageW(static_cast<HWND>(context), kBoostLevelMessage, static_cast<WPARAM>(index), 0);
}

LRESULT CALLBACK NotificationRelay::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<NotificationRelay*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == kInputAudioMessage || message == kBoostLevelMessage)) {
        // Ints went out as WPARAM/LPARAM; narrowing back restores negative values too.
        const int first = static_cast<int>(static_cast<LONG_PTR>(wParam));
        const int second = static_cast<int>(lParam);
        // A copy, so that a handler may unregister itself; nothing may leave a window procedure.
        try {
            if (message == kInputAudioMessage && self->inputHandler_) {
                InputAudioHandler handler = self->inputHandler_;
                handler(first, second);
            } else if (message == kBoostLevelMessage && self->boostHandler_) {
                BoostLevelHandler handler = self->boostHandler_;
                handler(first);
            }
        } catch (...) {
        }
        return 0;
    }
    if (message == WM_NCDESTROY) ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace devlib
