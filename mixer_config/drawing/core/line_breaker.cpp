#include "mixer_config/drawing/core/line_breaker.hpp"

#include <algorithm>
#include <utility>

namespace label_layout {
namespace {

constexpr wchar_t kLineFeed = L'\n';
constexpr wchar_t kSpace = L' ';

// Characters from `start` up to the next line feed or the end of the text.
std::size_t SegmentLength(std::wstring_view text, std::size_t start) {
    const std::size_t end = text.find(kLineFeed, start);
    return (end == std::wstring_view::npos ? text.size() : end) - start;
}

// The candidate of n characters overflowed (its n-th character made it too wide).
std::size_t LineLengthAfterOverflow(std::wstring_view text, std::size_t start, std::size_t n) {
    // Back from the last character that fitted to the second one: a space at the very
    // start of the line is no break.
    for (std::size_t i = n >= 2 ? n - 2 : 0; i >= 1; --i) {
        if (text[start + i] == kSpace) return i;
    }
    // Two characters short of the candidate; at least one, so that layout always advances
    // even when not even two characters fit.
    return n > 2 ? n - 2 : 1;
}

// Lays out the line at `start` given the overflowing candidate length, or 0 when the line
// reaches its line feed or the end of the text without overflowing.
std::size_t LineLength(std::wstring_view text, std::size_t start, std::size_t overflowAt) {
    if (overflowAt == 0) return SegmentLength(text, start);
    return LineLengthAfterOverflow(text, start, overflowAt);
}

// First candidate length that overflows, or 0 when none does. A segment longer than the
// line buffer overflows with its first character that no longer fits into the buffer.
std::size_t FirstOverflowExact(std::wstring_view text, std::size_t start, int available,
                               const MeasureFn& measure) {
    const std::size_t segment = SegmentLength(text, start);
    const std::size_t limit = std::min(segment, kMaxLineChars);
    for (std::size_t n = 1; n <= limit; ++n) {
        if (measure(text.data() + start, n) > available) return n;
    }
    return segment > kMaxLineChars ? kMaxLineChars + 1 : 0;
}

// `hint`: the overflowing length of the previous line, 0 for none. Lines of one text tend to
// hold alike many characters, so the search starts there; without a hint it starts from the
// whole segment's average character width.
std::size_t FirstOverflowFast(std::wstring_view text, std::size_t start, int available, const MeasureFn& measure,
                              std::size_t hint) {
    const std::size_t segment = SegmentLength(text, start);
    const std::size_t limit = std::min(segment, kMaxLineChars);
    const std::size_t noOverflow = segment > kMaxLineChars ? kMaxLineChars + 1 : 0;
    if (limit == 0) return noOverflow;

    std::vector<std::pair<std::size_t, int>> seen;  // every measurement, to check monotony
    auto overflows = [&](std::size_t n) {
        const int w = measure(text.data() + start, n);
        seen.emplace_back(n, w);
        return w > available;
    };

    // Invariant: lo fits (0 is the empty prefix); hi overflows, limit + 1 standing for "none
    // within the segment".
    std::size_t lo = 0;
    std::size_t hi = limit + 1;
    std::size_t guess = 0;
    if (hint > 0) {
        guess = std::min(hint, limit);
    } else {
        const int whole = measure(text.data() + start, limit);
        seen.emplace_back(limit, whole);
        if (whole <= available) {
            lo = limit;
        } else {
            hi = limit;
            if (limit >= 2) {
                long long g = available > 0 && whole > 0 ? static_cast<long long>(limit) * available / whole : 1;
                guess = static_cast<std::size_t>(std::clamp<long long>(g, 1, static_cast<long long>(limit) - 1));
            }
        }
    }
    if (guess > lo && guess < hi) {
        if (overflows(guess)) {
            hi = guess;
            for (std::size_t step = 1; hi - lo > 1; step *= 2) {
                const std::size_t probe = hi - lo > step ? hi - step : lo + 1;
                if (!overflows(probe)) {
                    lo = probe;
                    break;
                }
                hi = probe;
            }
        } else {
            lo = guess;
            for (std::size_t step = 1; hi - lo > 1; step *= 2) {
                const std::size_t probe = std::min(lo + step, hi - 1);
                if (overflows(probe)) {
                    hi = probe;
                    break;
                }
                lo = probe;
            }
        }
    }
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (overflows(mid)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    const std::size_t answer = hi > limit ? noOverflow : hi;

    // The search is exact only for widths that never shrink as the prefix grows.
    std::sort(seen.begin(), seen.end());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i].second < seen[i - 1].second) return FirstOverflowExact(text, start, available, measure);
    }
    return answer;
}

template <class FirstOverflow>
std::vector<Line> BreakLines(std::wstring_view text, FirstOverflow firstOverflow) {
    std::vector<Line> lines;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t length = LineLength(text, p, firstOverflow(p));
        lines.push_back(Line{p, length});
        p += length;
        if (p < text.size() && text[p] == kLineFeed) ++p;
        if (p < text.size() && text[p] == kSpace) ++p;
    }
    return lines;
}

}  // namespace

std::vector<Line> BreakLinesExact(std::wstring_view text, int available, const MeasureFn& measure) {
    return BreakLines(text,
                      [&](std::size_t p) { return FirstOverflowExact(text, p, available, measure); });
}

std::vector<Line> BreakLinesFast(std::wstring_view text, int available, const MeasureFn& measure) {
    std::size_t hint = 0;
    return BreakLines(text, [&](std::size_t p) {
        const std::size_t n = FirstOverflowFast(text, p, available, measure, hint);
        if (n > 0 && n <= kMaxLineChars) hint = n;
        return n;
    });
}

}  // namespace label_layout
