#pragma once
// Windows tests: the stand-in driver control library's state and call record, in a file of the
// test's own (VLMMIX_SIM_STATE), and the device file in the user's application data.
#include "win32/file_bytes.hpp"

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace testsupport {

using win32::ReadWholeFile;

inline bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    ::CloseHandle(file);
    return ok;
}

class StandinState {
public:
    explicit StandinState(const std::wstring& name) {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"masterout-" + name + L".txt";
        ::SetEnvironmentVariableW(L"VLMMIX_SIM_STATE", path_.c_str());
    }
    ~StandinState() {
        ::DeleteFileW(path_.c_str());
        ::DeleteFileW((path_ + L".calls").c_str());
    }
    void Write(const std::string& text) const { WriteWholeFile(path_, text); }
    std::string Read() const { return ReadWholeFile(path_); }
    void ClearCalls() const { ::DeleteFileW((path_ + L".calls").c_str()); }
    std::string Calls() const { return ReadWholeFile(path_ + L".calls"); }

private:
    std::wstring path_;
};

// "<AppData>\Velmora\decklane" and the device file in it.
inline std::wstring AppDataFolder() {
    wchar_t folder[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}
inline std::wstring DeviceFolder() { return AppDataFolder() + L"\\Velmora\\decklane"; }
inline std::wstring DeviceFilePath() { return DeviceFolder() + L"\\pcmasterout_device.txt"; }

}  // namespace testsupport
