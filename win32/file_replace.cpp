#include "win32/file_replace.hpp"

#include "win32/handles.hpp"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace win32 {
namespace {

bool WriteAll(HANDLE file, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return ::FlushFileBuffers(file) != FALSE;
}

// A file of that name made anew (never one that exists), or none.
FileHandle CreateTemporaryBeside(const std::wstring& path, std::wstring& name) {
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = TemporaryNameBeside(path, attempt);
        FileHandle file{::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (file) return file;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;  // a clash: try the next name
    }
    name.clear();
    return FileHandle{};
}

}  // namespace

std::wstring TemporaryNameBeside(const std::wstring& path, unsigned attempt) {
    wchar_t suffix[32] = {};
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L".~%lx-%u.tmp", ::GetCurrentProcessId(), attempt);
    return path + suffix;
}

ReplaceResult ReplaceFileContents(const std::wstring& path, const void* data, std::size_t size) {
    // Checked here, not left to the rename: Wine renames over a read-only file.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ReplaceResult::IsFolder;
        if (attributes & FILE_ATTRIBUTE_READONLY) return ReplaceResult::ReadOnly;
    }
    std::wstring temporary;
    bool written = false;
    {
        FileHandle file = CreateTemporaryBeside(path, temporary);
        if (!file) return ReplaceResult::Failed;
        written = WriteAll(file.get(), data, size);
    }
    // One rename over the old file: it is the old file or the new one, never a part of either.
    const bool placed =
        written && ::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!placed) ::DeleteFileW(temporary.c_str());
    return placed ? ReplaceResult::Done : ReplaceResult::Failed;
}

}  // namespace win32
