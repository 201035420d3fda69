// qxsim-asio: test-only tool that plays an installed and running ASIO driver.
//   register NAME [--clsid {GUID}] [--description TEXT | --no-description] [--server PATH]
//            [--model none|Apartment|Both|Free|Neutral]
//       HKLM\SOFTWARE\ASIO\NAME ("CLSID", "Description") and HKCR\CLSID\{GUID}\InprocServer32,
//       in this program's own registry view; the server is the stand-in DLL beside this tool
//       unless --server names another file. Without --clsid the class id follows from NAME.
//       The threading model is "Apartment" (as ASIO drivers register) unless --model names
//       another; "none" writes no model at all.
//   unregister NAME     removes both keys again (the class key named by the registration).
//   host [--mutex NAME | --service-mutex NAME | --event NAME]... [--class NAME | --no-window]
//        [--log FILE] [--hang]
//       holds the named mutexes (--service-mutex: made as a service makes it, its DACL granting
//       Everyone SYNCHRONIZE only, so that other programs can open it for nothing more; --event:
//       an event of that name, so that no mutex of the name can be made) and a hidden top-level window of the class (default
//       "QX_7000_Asio_WndProc"), appends every message it receives to FILE as
//       "message=0x8001 wParam=0x0 lParam=0x0", prints "ready" and runs until "stop".
//       --hang: the window never returns from message 0x8001 until "stop".
//   stop                ends every running host.
//   delay MS|never|release|off  makes the stand-in server wait MS milliseconds, forever, or
//                       until "release", before it answers a creation
//                       (HKCU\Software\QxSimAsio "CreateDelayMs").
//   release             lets a creation waiting for it return (the event "QxSimAsioRelease").
//   rate 32|64 HZ       writes "sampleRate" of the 32-bit or 64-bit driver's settings key under
//                       HKEY_CURRENT_USER\SOFTWARE, as the driver does when the rate changes.
// Exit status: 0 done, 1 bad arguments, 2 the registry or a system call failed.
#include <windows.h>
#include <objbase.h>
#include <sddl.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kStopEvent[] = L"QxSimAsioHostStop";
constexpr UINT kDriverMessage = 0x8001;

int Usage() {
    std::fwprintf(stderr, L"usage: qxsim-asio register NAME [--clsid {GUID}] [--description TEXT | "
                          L"--no-description] [--server PATH] [--model none|Apartment|Both|Free|Neutral]\n"
                          L"       qxsim-asio unregister NAME\n"
                          L"       qxsim-asio host [--mutex NAME | --service-mutex NAME | --event NAME]... "
                          L"[--class NAME | --no-window] "
                          L"[--log FILE] [--hang]\n"
                          L"       qxsim-asio stop\n"
                          L"       qxsim-asio delay MS|never|release|off\n"
                          L"       qxsim-asio release\n"
                          L"       qxsim-asio rate 32|64 HZ\n");
    return 1;
}

std::wstring FolderOfThisProgram() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L"\\/") + 1);
}

// A class id of its own for every name, so that two registrations never share a class key.
std::wstring ClassIdForName(const std::wstring& name) {
    std::uint64_t a = 1469598103934665603ull, b = 0x9E3779B97F4A7C15ull;
    for (wchar_t c : name) {
        a = (a ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
        b = (b ^ static_cast<std::uint64_t>(c)) * 0x100000001B3ull + 7;
    }
    GUID id;
    id.Data1 = static_cast<unsigned long>(a >> 32);
    id.Data2 = static_cast<unsigned short>(a >> 16);
    id.Data3 = static_cast<unsigned short>(0x4000 | (a & 0x0FFF));
    for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<unsigned char>(b >> (8 * i));
    wchar_t text[40];
    StringFromGUID2(id, text, 40);
    return text;
}

bool SetText(HKEY root, const std::wstring& subkey, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

int Register(const std::vector<std::wstring>& args) {
    if (args.empty()) return Usage();
    const std::wstring& name = args[0];
    std::wstring classId = ClassIdForName(name), description = name;
    std::wstring server = FolderOfThisProgram() + L"qxsim_asio_driver.dll";
    std::wstring model = L"Apartment";
    bool withDescription = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == L"--clsid" && hasValue) classId = args[++i];
        else if (args[i] == L"--description" && hasValue) description = args[++i];
        else if (args[i] == L"--no-description") withDescription = false;
        else if (args[i] == L"--server" && hasValue) server = args[++i];
        else if (args[i] == L"--model" && hasValue) model = args[++i];
        else return Usage();
    }
    if (model != L"none" && model != L"Apartment" && model != L"Both" && model != L"Free" && model != L"Neutral")
        return Usage();
    const std::wstring classKey = L"CLSID\\" + classId;
    RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey.c_str());  // no model left from an earlier registration
    const std::wstring driverKey = L"SOFTWARE\\ASIO\\" + name;
    bool ok = SetText(HKEY_CLASSES_ROOT, classKey, nullptr, name) &&
              SetText(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", nullptr, server) &&
              (model == L"none" || SetText(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", L"ThreadingModel", model)) &&
              SetText(HKEY_LOCAL_MACHINE, driverKey, L"CLSID", classId);
    if (ok && withDescription) ok = SetText(HKEY_LOCAL_MACHINE, driverKey, L"Description", description);
    return ok ? 0 : 2;
}

int Unregister(const std::vector<std::wstring>& args) {
    if (args.size() != 1) return Usage();
    const std::wstring driverKey = L"SOFTWARE\\ASIO\\" + args[0];
    wchar_t classId[256] = {};
    DWORD bytes = sizeof classId - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, driverKey.c_str(), L"CLSID", RRF_RT_REG_SZ, nullptr, classId, &bytes) ==
            ERROR_SUCCESS &&
        classId[0])
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + classId).c_str());
    const LONG result = RegDeleteTreeW(HKEY_LOCAL_MACHINE, driverKey.c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? 0 : 2;
}

// The host's window records what it receives.
std::FILE* messageLog = nullptr;
bool hangOnDriverMessage = false;
HANDLE stopEvent = nullptr;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (messageLog) {
        std::fprintf(messageLog, "message=0x%X wParam=0x%llX lParam=0x%llX\n", message,
                     static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
        std::fflush(messageLog);
    }
    if (message == kDriverMessage) {
        if (hangOnDriverMessage) WaitForSingleObject(stopEvent, INFINITE);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A mutex as a service, another user or an elevated program makes it: its DACL lets everyone
// else wait on it (SYNCHRONIZE), nothing more.
HANDLE CreateServiceMutex(const std::wstring& name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    HANDLE mutex = CreateMutexW(&attributes, FALSE, name.c_str());
    LocalFree(descriptor);
    return mutex;
}

int Host(const std::vector<std::wstring>& args) {
    enum class Kind { Mutex, ServiceMutex, Event };
    std::vector<std::pair<std::wstring, Kind>> mutexNames;
    std::wstring className = L"QX_7000_Asio_WndProc", logPath;
    bool withWindow = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == L"--mutex" && hasValue) mutexNames.emplace_back(args[++i], Kind::Mutex);
        else if (args[i] == L"--service-mutex" && hasValue) mutexNames.emplace_back(args[++i], Kind::ServiceMutex);
        else if (args[i] == L"--event" && hasValue) mutexNames.emplace_back(args[++i], Kind::Event);
        else if (args[i] == L"--class" && hasValue) className = args[++i];
        else if (args[i] == L"--no-window") withWindow = false;
        else if (args[i] == L"--log" && hasValue) logPath = args[++i];
        else if (args[i] == L"--hang") hangOnDriverMessage = true;
        else return Usage();
    }
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, kStopEvent);
    if (!stopEvent) return 2;
    ResetEvent(stopEvent);
    if (!logPath.empty()) {
        messageLog = _wfopen(logPath.c_str(), L"ab");  // binary: one "\n" per line
        if (!messageLog) return 2;
    }
    std::vector<HANDLE> mutexes;
    for (const auto& [name, kind] : mutexNames) {
        HANDLE mutex = kind == Kind::ServiceMutex ? CreateServiceMutex(name)
                       : kind == Kind::Event      ? CreateEventW(nullptr, TRUE, FALSE, name.c_str())
                                                  : CreateMutexW(nullptr, FALSE, name.c_str());
        if (!mutex) return 2;
        mutexes.push_back(mutex);
    }
    HWND window = nullptr;
    if (withWindow) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = HostWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className.c_str();
        if (!RegisterClassW(&windowClass)) return 2;
        window = CreateWindowExW(0, className.c_str(), L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        if (!window) return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &stopEvent, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (window) DestroyWindow(window);
    for (HANDLE mutex : mutexes) CloseHandle(mutex);
    if (messageLog) std::fclose(messageLog);
    CloseHandle(stopEvent);
    return 0;
}

int Stop() {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, kStopEvent);
    if (!event) return 0;  // no host runs
    SetEvent(event);
    CloseHandle(event);
    return 0;
}

int Rate(const std::vector<std::wstring>& args) {
    if (args.size() != 2 || (args[0] != L"32" && args[0] != L"64")) return Usage();
    const std::wstring key = args[0] == L"32" ? L"SOFTWARE\\QX-7000 ASIO" : L"SOFTWARE\\QX-7000 ASIO 64bit";
    const DWORD rate = static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10));
    return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"sampleRate", REG_DWORD, &rate, sizeof rate) ==
                   ERROR_SUCCESS
               ? 0
               : 2;
}

int Release() {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"QxSimAsioRelease");
    if (!event) return 0;  // no creation waits
    SetEvent(event);
    CloseHandle(event);
    return 0;
}

int Delay(const std::vector<std::wstring>& args) {
    if (args.size() != 1) return Usage();
    if (args[0] == L"off") {
        const LONG result = RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\QxSimAsio", L"CreateDelayMs");
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? 0 : 2;
    }
    const DWORD delay = args[0] == L"never"     ? 0xFFFFFFFF
                        : args[0] == L"release" ? 0xFFFFFFFE
                                                : static_cast<DWORD>(std::wcstoul(args[0].c_str(), nullptr, 10));
    return RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\QxSimAsio", L"CreateDelayMs", REG_DWORD, &delay,
                           sizeof delay) == ERROR_SUCCESS
               ? 0
               : 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    const std::wstring command = argv[1];
    const std::vector<std::wstring> args(argv + 2, argv + argc);
    if (command == L"register") return Register(args);
    if (command == L"unregister") return Unregister(args);
    if (command == L"host") return Host(args);
    if (command == L"stop") return Stop();
    if (command == L"rate") return Rate(args);
    if (command == L"delay") return Delay(args);
    if (command == L"release") return Release();
    return Usage();
}
