#include "sim/mixer/win/state_file.hpp"

#include "win32/handles.hpp"
#include "win32/module_path.hpp"

#include <winternl.h>

namespace qxsim {
namespace {

std::wstring Environment(const wchar_t* name) {
    DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    n = ::GetEnvironmentVariableW(name, &value[0], n);
    value.resize(n);
    return value;
}

void CreateParentFolders(const std::wstring& path) {
    for (size_t pos = path.find_first_of(L"\\/", 3); pos != std::wstring::npos;
         pos = path.find_first_of(L"\\/", pos + 1)) {
        ::CreateDirectoryW(path.substr(0, pos).c_str(), nullptr);
    }
}

// NtQueryFullAttributesFile: the file's size and times by name, without a handle (which would
// cost the file system an open and a close on every look).
using QueryFullAttributesFn = LONG(NTAPI*)(POBJECT_ATTRIBUTES, PFILE_NETWORK_OPEN_INFORMATION);

QueryFullAttributesFn QueryFullAttributes() {
    static const QueryFullAttributesFn query = [] {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll ? reinterpret_cast<QueryFullAttributesFn>(
                           reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQueryFullAttributesFile")))
                     : nullptr;
    }();
    return query;
}

// "\??\C:\..." for a drive path, "\??\UNC\server\..." for a share; empty for anything else.
std::wstring NtPathOf(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\??\\" + path;
    if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'?' && path[2] != L'.')
        return L"\\??\\UNC\\" + path.substr(2);
    return {};
}

unsigned long long Ticks(const LARGE_INTEGER& value) { return static_cast<unsigned long long>(value.QuadPart); }

}  // namespace

bool ReadTrustedStamp(const std::wstring& path, StateStamp& stamp) {
    stamp = {};
    const QueryFullAttributesFn query = QueryFullAttributes();
    // The name as the system would resolve it (no "..", no forward slashes): NT names are taken literally.
    std::wstring ntPath = NtPathOf(win32::FullPathName(path));
    if (!query || ntPath.empty()) return false;
    UNICODE_STRING name;
    name.Buffer = &ntPath[0];
    name.Length = static_cast<USHORT>(ntPath.size() * sizeof(wchar_t));
    name.MaximumLength = name.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    FILE_NETWORK_OPEN_INFORMATION info{};
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const LONG status = query(&attributes, &info);
    constexpr LONG kNameNotFound = static_cast<LONG>(0xC0000034), kPathNotFound = static_cast<LONG>(0xC000003A);
    if (status == kNameNotFound || status == kPathNotFound) return true;  // no file: the defaults
    if (status < 0) return false;
    stamp.exists = true;
    stamp.size = Ticks(info.EndOfFile);
    stamp.lastWrite = Ticks(info.LastWriteTime);
    stamp.change = Ticks(info.ChangeTime);
    const unsigned long long taken = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long settled = taken - static_cast<unsigned long long>(kSettleMs) * 10000;
    // A time after the moment taken (another clock, a share) cannot be trusted either.
    return stamp.lastWrite < settled && stamp.change < settled;
}

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
    return wide;
}

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                  nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], n, nullptr, nullptr);
    return utf8;
}

std::wstring StateFilePath() {
    std::wstring overridden = Environment(L"QX7000_SIM_STATE");
    if (!overridden.empty()) return overridden;
    std::wstring base = Environment(L"ProgramData");
    if (base.empty()) base = Environment(L"ALLUSERSPROFILE");
    if (base.empty()) base = L"C:\\ProgramData";
    return base + L"\\Velmora\\QX-7000 Simulator\\mixer-state.txt";
}

bool ReadStateFile(std::string& text) {
    text.clear();
    // Share everything: a writer must be able to replace the file while we read it.
    win32::FileHandle file(::CreateFileW(StateFilePath().c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            text.clear();
            return false;
        }
        if (got == 0) return true;
        text.append(buffer, got);
        if (text.size() > (1u << 20)) return true;  // not a state file; the parser reports it
    }
}

bool WriteStateFile(const std::string& text) {
    const std::wstring path = StateFilePath();
    CreateParentFolders(path);
    const std::wstring temp = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
                              std::to_wstring(::GetCurrentThreadId()) + L".tmp";
    {
        win32::FileHandle file(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        DWORD written = 0;
        if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written != text.size()) {
            file.reset();
            ::DeleteFileW(temp.c_str());
            return false;
        }
    }
    // Another process may be replacing it at the same moment: try a few times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        ::Sleep(10);
    }
    ::DeleteFileW(temp.c_str());
    return false;
}

}  // namespace qxsim
