#include "mixer_config/settings/win/settings_file_io.hpp"

#include "mixer_config/settings/core/settings_file.hpp"
#include "win32/handles.hpp"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace settings {
namespace {

bool IsLockError(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// The folder part of `path`, with its last separator ("." when there is none).
std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return ::FlushFileBuffers(file) != FALSE;
}

}  // namespace

ReadResult ReadSettingsFile(const std::wstring& path) {
    ReadResult result;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.problem = ReadProblem::IsFolder;
        return result;
    }
    win32::FileHandle file{::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file) {
        result.problem = IsLockError(::GetLastError()) ? ReadProblem::Locked : ReadProblem::CannotRead;
        return result;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        result.problem = ReadProblem::CannotRead;
        return result;
    }
    if (size.QuadPart >= static_cast<LONGLONG>(kMaxFileBytes)) {
        result.problem = ReadProblem::TooLarge;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), &result.bytes[done], static_cast<DWORD>(result.bytes.size() - done), &read,
                        nullptr)) {
            result.problem = IsLockError(::GetLastError()) ? ReadProblem::Locked : ReadProblem::CannotRead;
            result.bytes.clear();
            return result;
        }
        if (read == 0) break;  // it got shorter meanwhile
        done += read;
    }
    result.bytes.resize(done);
    return result;
}

bool WriteSettingsFile(const std::wstring& path, const std::string& bytes) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;

    // In the target's folder, so that the last step is a rename on the same volume.
    wchar_t temporary[MAX_PATH + 1] = {};
    if (!::GetTempFileNameW(FolderOf(path).c_str(), L"qxs", 0, temporary)) return false;
    bool written = false;
    {
        win32::FileHandle file{::CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)};
        written = file && WriteAll(file.get(), bytes);
    }
    // One rename over the old file: it is the old file or the new one, never a part of either.
    const bool placed =
        written && ::MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!placed) ::DeleteFileW(temporary);
    return placed;
}

std::wstring AbsolutePath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size()) return path;
    return std::wstring(buffer.data(), length);
}

}  // namespace settings
