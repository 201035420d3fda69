// Stand-in for an ASIO driver's in-process COM server, for tests only. It serves whatever class
// its registration names (a test may register it under several names and class ids), and
// its objects answer only IUnknown and their own class id, which callers use as interface id.
#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <new>

namespace {

std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};

std::atomic<DWORD> lastCreationThread{0};

constexpr DWORD kNever = 0xFFFFFFFF;        // never returns
constexpr DWORD kUntilReleased = 0xFFFFFFFE;  // returns once the release event is set

DWORD ReadSetting(const wchar_t* name) {
    DWORD value = 0, bytes = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\QxSimAsio", name, RRF_RT_REG_DWORD, nullptr, &value, &bytes) !=
        ERROR_SUCCESS)
        return 0;
    return value;
}

// A driver slow or hung while its object is created: HKCU\Software\QxSimAsio "CreateDelayMs",
// milliseconds before CreateInstance returns; 0xFFFFFFFF never returns; 0xFFFFFFFE returns once
// the manual-reset event "QxSimAsioRelease" is set (qxsim-asio delay, release).
void WaitAsConfigured() {
    const DWORD delay = ReadSetting(L"CreateDelayMs");
    if (delay == kUntilReleased) {
        const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"QxSimAsioRelease");
        if (release) {
            WaitForSingleObject(release, INFINITE);
            CloseHandle(release);
        }
        return;
    }
    if (delay) Sleep(delay == kNever ? INFINITE : delay);
}

// A driver that makes a window in its constructor (HKCU\Software\QxSimAsio "MakesWindow" 1): a
// hidden top-level window of class "QxSimAsioDriverWindow" on the creating thread, kept for the
// thread's life. It answers only while that thread dispatches its messages.
void MakeWindowAsConfigured() {
    if (ReadSetting(L"MakesWindow") != 1) return;
    static const wchar_t kClass[] = L"QxSimAsioDriverWindow";
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&MakeWindowAsConfigured), &self);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = self;
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);  // fails harmlessly when registered already
    HWND existing = FindWindowW(kClass, nullptr);
    if (existing && GetWindowThreadProcessId(existing, nullptr) == GetCurrentThreadId()) return;
    CreateWindowExW(0, kClass, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, self, nullptr);
}

// IUnknown for `Interface`: answers IUnknown, `Interface` and `extraId`; counted while alive.
template <class Interface>
class Counted : public Interface {
public:
    Counted(const IID& ownId, const IID& extraId) : ownId_(ownId), extraId_(extraId) { ++liveObjects; }
    virtual ~Counted() { --liveObjects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, ownId_) || IsEqualIID(iid, extraId_)) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    IID ownId_, extraId_;
    std::atomic<ULONG> references_{1};
};

// The driver object: asked for with its class id as interface id.
class StandInDriver final : public Counted<IUnknown> {
public:
    explicit StandInDriver(const CLSID& classId) : Counted(IID_IUnknown, classId) {}
};

class Factory final : public Counted<IClassFactory> {
public:
    explicit Factory(const CLSID& classId) : Counted(IID_IClassFactory, IID_IClassFactory), classId_(classId) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        lastCreationThread = GetCurrentThreadId();
        MakeWindowAsConfigured();
        WaitAsConfigured();
        auto* driver = new (std::nothrow) StandInDriver(classId_);
        if (!driver) return E_OUTOFMEMORY;
        const HRESULT result = driver->QueryInterface(iid, out);
        driver->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        lock ? ++serverLocks : --serverLocks;
        return S_OK;
    }

private:
    CLSID classId_;
};

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    auto* factory = new (std::nothrow) Factory(classId);
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT result = factory->QueryInterface(iid, out);
    factory->Release();
    return result;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

// For tests in the same process: drivers and factories alive now.
extern "C" long STDAPICALLTYPE StandInLiveObjects() { return liveObjects; }

// For tests in the same process: the thread that created the latest object (COM's choice, by the
// registration's threading model).
extern "C" DWORD STDAPICALLTYPE StandInLastCreationThread() { return lastCreationThread; }
