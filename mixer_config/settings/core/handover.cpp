/*
 * Packs a save or load request and its reply into bytes for another process, and unpacks them with
 * checks. Both payloads are a four-byte word followed by NUL-terminated UTF-16 text, so they share
 * the word and text helpers. The decoders return nothing on the first rule that fails, never a
 * half-filled result. A separate small answer value carries an exit code without any payload.
 */
#include "mixer_config/settings/core/handover.hpp"

#include <cstring>

namespace settings {
namespace {

constexpr std::size_t kKindBytes = 4;

void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The top byte is widened before the shift, because 0x80 or more shifted by 24 does not fit a
// signed int.
std::uint32_t WordAt(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// BadCommandLine serves as the upper bound, so an exit code numbered above it would be refused
// here.
std::optional<ExitCode> ExitCodeOf(std::uint32_t value) {
    if (value > static_cast<std::uint32_t>(ExitCode::BadCommandLine)) return std::nullopt;
    return static_cast<ExitCode>(value);
}

// The UTF-16 units of `data`, which must end in exactly one NUL (none before it).
std::optional<std::u16string> TerminatedUnits(const std::uint8_t* data, std::size_t size, std::size_t maxUnits) {
    // The limit excludes the NUL, hence the extra unit. A size of 2 is just the NUL and gives an
    // empty text.
    if (size < 2 || size % 2 != 0 || size / 2 > maxUnits + 1) return std::nullopt;
    std::u16string units(size / 2, u'\0');
    // Copied rather than cast, since the bytes need not be aligned for char16_t.
    std::memcpy(&units[0], data, size);
    if (units.back() != u'\0') return std::nullopt;
    units.pop_back();
    if (units.find(u'\0') != std::u16string::npos) return std::nullopt;
    return units;
}

void AppendUnits(std::vector<std::uint8_t>& out, std::u16string_view units) {
    const std::size_t at = out.size();
    // The resize fills with zeros, and the copy leaves the last two bytes alone: they are the NUL.
    // Four units take 10 bytes.
    out.resize(at + (units.size() + 1) * 2, 0);
    if (!units.empty()) std::memcpy(&out[at], units.data(), units.size() * 2);
}

}  // namespace

bool IsAbsolutePath(std::u16string_view path) {
    const auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
    const bool drive = path.size() >= 3 && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
                       path[1] == u':' && separator(path[2]);
    const bool share = path.size() >= 3 && path[0] == u'\\' && path[1] == u'\\' && !separator(path[2]);
    return drive || share;
}

std::optional<std::u16string> FolderOfFile(std::u16string_view path) {
    const auto slash = path.find_last_of(u"\\/");
    if (slash == std::u16string_view::npos) return std::nullopt;
    // "C:\x" has its separator at 2 and keeps three characters, "C:\"; "C:\sets\x" is cut at 7 and
    // gives "C:\sets".
    const bool driveRoot = slash == 2 && path[1] == u':';
    return std::u16string(path.substr(0, driveRoot ? 3 : slash));
}

std::vector<std::uint8_t> EncodeRequest(RequestKind kind, std::u16string_view path) {
    std::vector<std::uint8_t> out;
    AppendWord(out, static_cast<std::uint32_t>(kind));
    AppendUnits(out, path);
    return out;
}

std::optional<Request> DecodeRequest(std::uint32_t tag, const void* data, std::size_t size) {
    // The size check must come before the subtraction below, which would otherwise wrap around to
    // a huge length.
    if (tag != kRequestTag || !data || size < kKindBytes) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::uint32_t kind = WordAt(bytes);
    if (kind != static_cast<std::uint32_t>(RequestKind::Save) && kind != static_cast<std::uint32_t>(RequestKind::Load))
        return std::nullopt;
    auto path = TerminatedUnits(bytes + kKindBytes, size - kKindBytes, kMaxPathUnits);
    if (!path || !IsAbsolutePath(*path)) return std::nullopt;
    return Request{static_cast<RequestKind>(kind), std::move(*path)};
}

std::vector<std::uint8_t> EncodeReply(ExitCode code, std::u16string_view text) {
    std::vector<std::uint8_t> out;
    AppendWord(out, static_cast<std::uint32_t>(code));
    // Cut to the limit that DecodeReply enforces; a longer text would make it refuse the whole
    // reply, exit code included.
    AppendUnits(out, text.substr(0, kMaxReplyUnits));
    return out;
}

std::optional<Reply> DecodeReply(std::uint32_t tag, const void* data, std::size_t size) {
    if (tag != kReplyTag || !data || size < kKindBytes) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const auto code = ExitCodeOf(WordAt(bytes));
    auto text = TerminatedUnits(bytes + kKindBytes, size - kKindBytes, kMaxReplyUnits);
    if (!code || !text) return std::nullopt;
    return Reply{*code, std::move(*text)};
}

std::optional<ExitCode> ExitCodeOfAnswer(std::intptr_t answer) {
    // Everything above the low byte must equal the marker: 0x5101 yields code 1, while 0 yields
    // nothing. The accepted answer, 0x5180, passes this test but gives no code as long as exit
    // codes stay below 0x80.
    if ((answer & ~static_cast<std::intptr_t>(0xFF)) != kAnswerMarker) return std::nullopt;
    return ExitCodeOf(static_cast<std::uint32_t>(answer & 0xFF));
}

}  // namespace settings
