#pragma once
// The one table of malformed and of boundary UTF-8 that every decoder's test runs: each
// decoder refuses, or replaces, every row of the first table and decodes the second exactly.
#include <string>

namespace utf8_cases {

// Every byte of each row starts no valid sequence (a decoder that replaces gives one U+FFFD a byte).
struct Malformed {
    const char* what;
    std::string bytes;
};
inline const Malformed kMalformed[] = {
    {"overlong 2 bytes (/)", "\xC0\xAF"},
    {"overlong 2 bytes (U+007F)", "\xC1\xBF"},
    {"overlong 3 bytes (/)", "\xE0\x80\xAF"},
    {"overlong 3 bytes (U+07FF)", "\xE0\x9F\xBF"},
    {"overlong 4 bytes (/)", "\xF0\x80\x80\xAF"},
    {"overlong 4 bytes (U+FFFF)", "\xF0\x8F\xBF\xBF"},
    {"first surrogate", "\xED\xA0\x80"},
    {"last surrogate", "\xED\xBF\xBF"},
    {"a surrogate pair written as two sequences", "\xED\xA0\xBD\xED\xB2\xA9"},
    {"U+110000", "\xF4\x90\x80\x80"},
    {"lead F5", "\xF5\x80\x80\x80"},
    {"a five-byte form", "\xF8\x88\x80\x80\x80"},
    {"FE", "\xFE"},
    {"FF", "\xFF"},
    {"a stray continuation byte", "\x80"},
    {"two bytes cut after the lead", "\xC3"},
    {"three bytes cut after two", "\xE2\x82"},
    {"four bytes cut after three", "\xF0\x9F\x8E"},
};

// The first and last code point of each length, and either side of the surrogates.
struct Valid {
    const char* what;
    std::string bytes;
    std::u16string units;
};
inline const Valid kValid[] = {
    {"U+007F", "\x7F", u"\u007F"},
    {"U+0080", "\xC2\x80", u"\u0080"},
    {"U+07FF", "\xDF\xBF", u"\u07FF"},
    {"U+0800", "\xE0\xA0\x80", u"\u0800"},
    {"U+D7FF", "\xED\x9F\xBF", u"\uD7FF"},
    {"U+E000", "\xEE\x80\x80", u"\uE000"},
    {"U+FFFD", "\xEF\xBF\xBD", u"\uFFFD"},
    {"U+FFFF", "\xEF\xBF\xBF", u"\uFFFF"},
    {"U+10000", "\xF0\x90\x80\x80", u"\U00010000"},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
};

}  // namespace utf8_cases
