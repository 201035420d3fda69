#pragma once
// Line layout of the explanation text the dialog's comment control draws itself: pieces split at
// line feeds, each cut into lines by width alone (no word breaks), one line every 16 pixels.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace masterout {

constexpr int kCommentLineHeight = 16;
constexpr std::size_t kCommentMaxLineChars = 255;

struct CommentLine {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const CommentLine& o) const { return start == o.start && length == o.length; }
};

// Width in pixels of the first `count` characters at `text`.
using CommentMeasure = std::function<int(const wchar_t* text, std::size_t count)>;

// A line grows one character at a time while it fits `clientWidth`; when the next character
// would not fit, the line ends one character before the last one that fitted and the next line
// starts there. A line always takes at least one character, so a client area narrower than two
// characters still ends its layout (one character a line), and no line exceeds 255 characters.
std::vector<CommentLine> LayoutComment(std::wstring_view text, int clientWidth, const CommentMeasure& measure);

}  // namespace masterout
