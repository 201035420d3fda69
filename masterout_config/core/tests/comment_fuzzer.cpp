// libFuzzer target over the comment layout and the device file decoder: whatever the text and
// width, the layout covers every character once, in order, in lines of 1 ... 255 characters
// (empty only for an empty piece), and the decoder stays within its bounds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "masterout_config/core/comment_layout.hpp"
#include "masterout_config/core/device_file.hpp"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "masterout fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // 8-bit text as Latin-1, a byte a unit.
    auto latin1 = [](std::string_view bytes) {
        std::wstring units;
        for (char b : bytes) units.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b)));
        return units;
    };
    const std::wstring line = masterout::DecodeDeviceFile(data, size, latin1);
    if (line.size() > masterout::kMaxDeviceTextChars) Fail("decoded line too long");
    if (size < 2) return 0;

    // The first two bytes pick the width (-8 ... 247); the rest is the text, a byte a character.
    const int width = static_cast<int>(data[0]) - 8;
    const bool varying = data[1] & 1;
    std::wstring text(data + 2, data + size);
    for (wchar_t& c : text) c = (c % 7 == 0) ? L'\n' : c;
    auto measure = [&](const wchar_t* t, std::size_t count) {
        int w = 0;
        for (std::size_t i = 0; i < count; ++i) w += varying ? (t[i] % 13) + 1 : 6;
        return w;
    };
    const auto lines = masterout::LayoutComment(text, width, measure);
    std::size_t next = 0;
    for (const auto& l : lines) {
        if (l.start < next) Fail("lines overlap");
        for (std::size_t i = next; i < l.start; ++i)
            if (text[i] != L'\n') Fail("a character other than a line feed was skipped");
        if (l.length > masterout::kCommentMaxLineChars) Fail("line too long");
        if (l.start + l.length > text.size()) Fail("line beyond the text");
        for (std::size_t i = l.start; i < l.start + l.length; ++i)
            if (text[i] == L'\n') Fail("line feed inside a line");
        if (l.length == 0 && l.start < text.size() && text[l.start] != L'\n') Fail("empty line inside a piece");
        next = l.start + l.length;
    }
    for (std::size_t i = next; i < text.size(); ++i)
        if (text[i] != L'\n') Fail("text left over");
    return 0;
}
