#pragma once
// Putting a whole small file in place without ever leaving half of it: the bytes go into a new
// file beside the target, are flushed, and one rename replaces the target. On any failure the
// new file is removed and the target is as it was. Used by both programs for their own files.
#include <cstddef>
#include <string>

namespace win32 {

enum class ReplaceResult {
    Done,
    IsFolder,  // the target is a folder
    ReadOnly,  // the target has the read-only attribute: kept, on every platform alike
    Failed,    // the folder or the path cannot be used, a write failed, the target is held open
};

ReplaceResult ReplaceFileContents(const std::wstring& path, const void* data, std::size_t size);

// The name of the `attempt`th new file tried for `path`: the target's own name with a suffix of
// this process, so it lies in the same folder and is told apart from another process's.
std::wstring TemporaryNameBeside(const std::wstring& path, unsigned attempt);
constexpr unsigned kTemporaryNameAttempts = 64;

}  // namespace win32
