/* The four input selector positions from the simulated mixer's state file, for readers that
 * cannot use the C++ parser (a kernel-mode driver): plain C, no library calls, no allocation.
 * Same rules as ParseState: "selectorN=value" lines (N 1..4), spaces around key and value
 * allowed, '#' starts a comment, decimal or 0x hex, 0..255. A missing or bad line leaves
 * positions[N-1] as the caller preset it. Answers how many positions were taken. */
#ifndef QXSIM_SELECTOR_SCAN_H
#define QXSIM_SELECTOR_SCAN_H

#include <stddef.h>

static inline int qxsim_is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

static inline int qxsim_scan_selectors(const char* text, size_t length, unsigned char positions[4]) {
    int taken = 0;
    size_t i = 0;
    /* a UTF-8 byte-order mark is not part of the first line's key */
    if (length >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') i = 3;
    while (i < length) {
        size_t end = i;
        while (end < length && text[end] != '\n') ++end;
        size_t stop = i;
        while (stop < end && text[stop] != '#') ++stop;
        size_t p = i;
        while (p < stop && qxsim_is_space(text[p])) ++p;
        static const char key[] = "selector";
        size_t k = 0;
        while (k < 8 && p + k < stop && text[p + k] == key[k]) ++k;
        if (k == 8 && p + 9 < stop + 1 && text[p + 8] >= '1' && text[p + 8] <= '4') {
            int channel = text[p + 8] - '1';
            size_t q = p + 9;
            while (q < stop && qxsim_is_space(text[q])) ++q;
            if (q < stop && text[q] == '=') {
                ++q;
                while (q < stop && qxsim_is_space(text[q])) ++q;
                size_t last = stop;
                while (last > q && qxsim_is_space(text[last - 1])) --last;
                unsigned base = 10;
                if (last - q > 2 && text[q] == '0' && (text[q + 1] == 'x' || text[q + 1] == 'X')) {
                    base = 16;
                    q += 2;
                }
                unsigned long value = 0;
                int ok = q < last && last - q <= 10;
                for (size_t d = q; ok && d < last; ++d) {
                    char c = text[d];
                    unsigned digit;
                    if (c >= '0' && c <= '9') digit = (unsigned)(c - '0');
                    else if (base == 16 && c >= 'a' && c <= 'f') digit = (unsigned)(c - 'a' + 10);
                    else if (base == 16 && c >= 'A' && c <= 'F') digit = (unsigned)(c - 'A' + 10);
                    else { ok = 0; break; }
                    if (digit >= base) { ok = 0; break; }
                    value = value * base + digit;
                    if (value > 255) { ok = 0; break; } /* refused before it can wrap around */
                }
                if (ok && value <= 255) {
                    positions[channel] = (unsigned char)value;
                    ++taken;
                }
            }
        }
        i = end + 1;
    }
    return taken;
}

#endif
