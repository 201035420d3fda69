#pragma once
// A whole file's bytes, however long; empty when it cannot be opened. Others may read, write or
// delete it meanwhile (a state file another process rewrites).
#include "win32/handles.hpp"

#include <string>

namespace win32 {

inline std::string ReadWholeFile(const std::wstring& path) {
    std::string bytes;
    const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    if (!file) return bytes;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    return bytes;
}

}  // namespace win32
