#pragma once
// Reading and writing a settings file on disk. The contents are checked by the portable codec;
// this only gets the bytes, and refuses what cannot be a settings file before reading it.
#include <optional>
#include <string>

namespace settings {

enum class ReadProblem {
    None,
    IsFolder,
    Locked,      // another program holds it open without sharing, or has locked a range
    CannotRead,  // missing, no access, a read error
    TooLarge,    // kMaxFileBytes or more: not read at all
};

struct ReadResult {
    ReadProblem problem = ReadProblem::None;
    std::string bytes;
};

ReadResult ReadSettingsFile(const std::wstring& path);

// Writes `bytes` into a new file beside the target, flushes it, then renames it over the target
// in one step (win32::ReplaceFileContents). A read-only target or a folder is refused; on any
// failure the new file is removed and the target is as it was.
bool WriteSettingsFile(const std::wstring& path, const std::string& bytes);

// `path` made absolute against the current folder (as the running copy needs it); nothing when
// the system cannot make it a path of a drive's root or a share.
std::optional<std::wstring> AbsolutePath(const std::wstring& path);

}  // namespace settings
