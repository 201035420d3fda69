#pragma once
// A /save or /load handed to the running copy (WM_COPYDATA), apart from Windows: the request's
// payload and its checks, the reply text, and the answer that carries the exit code.
#include "mixer_config/settings/core/load_plan.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace settings {

// COPYDATASTRUCT::dwData of our request and of the reply to it: anything else is not ours.
constexpr std::uint32_t kRequestTag = 0x51585331;  // "QXS1"
constexpr std::uint32_t kReplyTag = 0x51585352;    // "QXSR"
// Longest path in UTF-16 units (the system's own limit for \\?\ paths), and longest reply.
constexpr std::size_t kMaxPathUnits = 32767;
constexpr std::size_t kMaxReplyUnits = 65536;

enum class RequestKind : std::uint32_t { Save = 1, Load = 2 };

struct Request {
    RequestKind kind = RequestKind::Save;
    std::u16string path;
};

// The kind as 4 bytes (little-endian), then the path's UTF-16 units and one NUL.
std::vector<std::uint8_t> EncodeRequest(RequestKind kind, std::u16string_view path);
// Nothing unless the tag is ours, the size fits the path limit, the units end in the one NUL,
// the kind is known and the path is absolute.
std::optional<Request> DecodeRequest(std::uint32_t tag, const void* data, std::size_t size);

// "X:\..." (or "X:/...") and "\\server\..." (also "\\?\..."): a path that means the same file
// in another process. "\sets\a.qx7000" (rooted on the current drive) and "C:a" (relative to
// drive C's current folder) are not.
bool IsAbsolutePath(std::u16string_view path);
// The folder a file dialog starts in next time: the file's folder, a drive's root with its
// separator ("C:\\x.qx7000" gives "C:\\", never "C:", which means drive C's current folder);
// nothing for a name without a folder.
std::optional<std::u16string> FolderOfFile(std::u16string_view path);

// The reply: the exit code as 4 bytes (little-endian), then the lines of what the running copy
// would have shown, joined by line feeds, and one NUL.
struct Reply {
    ExitCode code = ExitCode::Done;
    std::u16string text;
};
std::vector<std::uint8_t> EncodeReply(ExitCode code, std::u16string_view text);
std::optional<Reply> DecodeReply(std::uint32_t tag, const void* data, std::size_t size);

// What the running copy's window procedure answers the request itself: a marker with the exit
// code of a request it refuses at once (busy), or "accepted", after which the result comes as a
// reply. A window that does not know the request answers 0, which is neither.
constexpr std::intptr_t kAnswerMarker = 0x5100;
constexpr std::intptr_t kAnswerAccepted = kAnswerMarker | 0x80;
constexpr std::intptr_t AnswerOf(ExitCode code) { return kAnswerMarker | static_cast<std::intptr_t>(code); }
std::optional<ExitCode> ExitCodeOfAnswer(std::intptr_t answer);

}  // namespace settings
