/*
 * Moves a settings file's bytes between disk and memory and turns Windows errors into the few
 * outcomes callers tell apart. Reading goes from cheap refusals (folder, open failure, size) to
 * the read itself, and a refused file yields a problem and no bytes. Writing and path completion
 * rest on the win32 helpers.
 */
#include "mixer_config/settings/win/settings_file_io.hpp"

#include "mixer_config/settings/core/handover.hpp"
#include "mixer_config/settings/core/settings_file.hpp"
#include "win32/file_replace.hpp"
#include "win32/handles.hpp"
#include "win32/module_path.hpp"

#include <windows.h>

#include <algorithm>

namespace settings {
namespace {

bool IsLockError(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

}  // namespace

ReadResult ReadSettingsFile(const std::wstring& path) {
    ReadResult result;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // A missing path gives INVALID_FILE_ATTRIBUTES, which has the directory bit set too, so it is
    // ruled out first. CreateFileW would refuse a folder as well, but as CannotRead.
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
    // Checked before the resize, so the limit also bounds the memory taken.
    if (size.QuadPart >= static_cast<LONGLONG>(kMaxFileBytes)) {
        result.problem = ReadProblem::TooLarge;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    // ReadFile may deliver less than asked. An empty file skips the loop and succeeds with no
    // bytes.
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
    // Drops the zero filler: of 100 bytes expected and 60 read, 60 stay.
    result.bytes.resize(done);
    return result;
}

bool WriteSettingsFile(const std::wstring& path, const std::string& bytes) {
    return win32::ReplaceFileContents(path, bytes.data(), bytes.size()) == win32::ReplaceResult::Done;
}

std::optional<std::wstring> AbsolutePath(const std::wstring& path) {
    std::wstring absolute = win32::FullPathName(path);
    // Tests the completed path, so a relative `path` is welcome.
    if (absolute.empty() || !IsAbsolutePath(FromWide(absolute))) return std::nullopt;
    return absolute;
}

}  // namespace settings
