#pragma once
// Line breaking of the word-wrapped label, apart from GDI: the caller supplies the width of a
// text prefix (the selected font's text extent) and gets the lines back.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace label_layout {

// The renderer copies each candidate into a line buffer of this many characters (with the
// terminator), so no line is ever longer than kMaxLineChars.
constexpr std::size_t kLineBufferChars = 256;
constexpr std::size_t kMaxLineChars = kLineBufferChars - 1;

// One row of the label. A row of length 0 is drawn as nothing but still takes its height.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const Line& other) const { return start == other.start && length == other.length; }
    bool operator!=(const Line& other) const { return !(*this == other); }
};

// Width in enlarged pixels of the first `count` characters at `text`.
using MeasureFn = std::function<int(const wchar_t* text, std::size_t count)>;

// The reference rule: grows each line one character at a time and measures every prefix.
// `available` is right - left of the text rectangle; a prefix overflows when wider than it.
std::vector<Line> BreakLinesExact(std::wstring_view text, int available, const MeasureFn& measure);

// Same lines as BreakLinesExact with far fewer measurements: prefix widths only grow with
// the prefix (GDI sums advance widths), so the first overflowing prefix is found by a search
// that starts at the previous line's length (or the average character width) and halves.
// Should a measurement seen ever shrink as the prefix grows, that line is laid out again by
// the reference rule.
std::vector<Line> BreakLinesFast(std::wstring_view text, int available, const MeasureFn& measure);

}  // namespace label_layout
