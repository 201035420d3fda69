#include "masterout_config/core/comment_layout.hpp"

namespace masterout {

namespace {

// Lines of one piece (no line feed inside), appended with positions relative to `offset`.
void LayoutPiece(std::wstring_view text, std::size_t offset, int clientWidth, const CommentMeasure& measure,
                 std::vector<CommentLine>& lines) {
    if (text.empty()) {
        lines.push_back({offset, 0});
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t rest = text.size() - start;
        std::size_t fitted = 0;  // characters that fit
        bool overflow = false;
        while (fitted < rest && fitted < kCommentMaxLineChars) {
            if (measure(text.data() + start, fitted + 1) > clientWidth) {
                overflow = true;
                break;
            }
            ++fitted;
        }
        std::size_t length = fitted;
        if (overflow) length = fitted >= 2 ? fitted - 1 : 1;
        lines.push_back({offset + start, length});
        start += length;
    }
}

}  // namespace

std::vector<CommentLine> LayoutComment(std::wstring_view text, int clientWidth, const CommentMeasure& measure) {
    std::vector<CommentLine> lines;
    std::size_t pieceStart = 0;
    while (true) {
        const std::size_t feed = text.find(L'\n', pieceStart);
        const std::size_t end = feed == std::wstring_view::npos ? text.size() : feed;
        LayoutPiece(text.substr(pieceStart, end - pieceStart), pieceStart, clientWidth, measure, lines);
        if (feed == std::wstring_view::npos) break;
        pieceStart = feed + 1;
    }
    return lines;
}

}  // namespace masterout
