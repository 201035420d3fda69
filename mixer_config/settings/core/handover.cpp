#include "mixer_config/settings/core/handover.hpp"

#include <cstring>

namespace settings {
namespace {

constexpr std::size_t kKindBytes = 4;

bool IsAbsolute(std::u16string_view path) {
    const bool drive = path.size() >= 3 && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
                       path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
    const bool share = path.size() >= 3 && path[0] == u'\\' && path[1] == u'\\';
    return drive || share;
}

// The UTF-16 units of `data`, which must end in exactly one NUL (none before it).
std::optional<std::u16string> TerminatedUnits(const std::uint8_t* data, std::size_t size, std::size_t maxUnits) {
    if (size < 2 || size % 2 != 0 || size / 2 > maxUnits + 1) return std::nullopt;
    std::u16string units(size / 2, u'\0');
    std::memcpy(&units[0], data, size);
    if (units.back() != u'\0') return std::nullopt;
    units.pop_back();
    if (units.find(u'\0') != std::u16string::npos) return std::nullopt;
    return units;
}

void AppendUnits(std::vector<std::uint8_t>& out, std::u16string_view units) {
    const std::size_t at = out.size();
    out.resize(at + (units.size() + 1) * 2, 0);
    if (!units.empty()) std::memcpy(&out[at], units.data(), units.size() * 2);
}

}  // namespace

std::vector<std::uint8_t> EncodeRequest(RequestKind kind, std::u16string_view path) {
    const auto value = static_cast<std::uint32_t>(kind);
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                     static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    AppendUnits(out, path);
    return out;
}

std::optional<Request> DecodeRequest(std::uint32_t tag, const void* data, std::size_t size) {
    if (tag != kRequestTag || !data || size < kKindBytes) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::uint32_t kind = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    if (kind != static_cast<std::uint32_t>(RequestKind::Save) && kind != static_cast<std::uint32_t>(RequestKind::Load))
        return std::nullopt;
    auto path = TerminatedUnits(bytes + kKindBytes, size - kKindBytes, kMaxPathUnits);
    if (!path || !IsAbsolute(*path)) return std::nullopt;
    return Request{static_cast<RequestKind>(kind), std::move(*path)};
}

std::vector<std::uint8_t> EncodeReply(std::u16string_view text) {
    std::vector<std::uint8_t> out;
    AppendUnits(out, text.substr(0, kMaxReplyUnits));
    return out;
}

std::optional<std::u16string> DecodeReply(std::uint32_t tag, const void* data, std::size_t size) {
    if (tag != kReplyTag || !data) return std::nullopt;
    return TerminatedUnits(static_cast<const std::uint8_t*>(data), size, kMaxReplyUnits);
}

std::optional<ExitCode> ExitCodeOfAnswer(std::intptr_t answer) {
    if ((answer & ~static_cast<std::intptr_t>(0xFF)) != kAnswerMarker) return std::nullopt;
    const auto code = static_cast<int>(answer & 0xFF);
    if (code > static_cast<int>(ExitCode::BadCommandLine)) return std::nullopt;
    return static_cast<ExitCode>(code);
}

}  // namespace settings
