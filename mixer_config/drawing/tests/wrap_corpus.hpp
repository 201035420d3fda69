/*
 * Holds nine fixed texts that feed the line breakers when no string table supplies any.
 * CorpusTexts runs through the array once per language and numbers the entries from 1, so the id
 * in a failure message is an entry's place in this list, and reordering the entries changes what
 * an id refers to.
 */
#pragma once
// Texts for the line-breaker checks while no string tables are linked: the longest English
// texts of the program, and CJK-like runs without spaces.
#include <array>

namespace wrap_corpus {

// Entries begin with no, one or two line feeds, and some have spaces to break at while the
// Japanese one has none and can only be cut by width. The size must match the list: a surplus
// entry does not compile, and a missing one leaves a null pointer that CorpusTexts would turn into
// a std::wstring.
inline constexpr std::array<const wchar_t*, 9> kTexts = {
    L"Sets the size of the buffer when using ASIO.\nIf you make the buffer smaller or select a high "
    L"sampling rate with the DJ software, then latency (Audio output delay) will be shorter.\nIf the audio "
    L"gets cut off, increase the size of the buffer or reduce the sampling rate with the DJ software so "
    L"that the sound does not get cut off.",
    L"\nThe buffer size cannot be changed because the DJ software is using the mixer as an audio device."
    L"\n\nEither select another audio device in the DJ software, or quit the DJ software so that the "
    L"buffer size can be changed.",
    L"\n\nThe QX-7000 ASIO drivers have not been installed.",
    L"Configure the audio output settings for your DJ/production software.",
    L"To input a USB audio signal to the mixer, select \"USB\" for the desired channel input selector "
    L"switch(es) on the mixer.",
    L"Buffer Size",
    L"\u30df\u30ad\u30b5\u30fc\u306e\u5165\u529b\u30bb\u30ec\u30af\u30bf\u30fc\u3092USB\u306b\u5408\u308f"
    L"\u305b\u3066\u304f\u3060\u3055\u3044\u3002\u30c9\u30e9\u30a4\u30d0\u30fc\u304c\u30a4\u30f3\u30b9"
    L"\u30c8\u30fc\u30eb\u3055\u308c\u3066\u3044\u307e\u305b\u3093\u3002",
    L"\u7f13\u51b2\u533a\u5927\u5c0f\u8bbe\u7f6e\uff0cASIO\u9a71\u52a8\u7a0b\u5e8f\u3002\n\u8bf7\u9009\u62e9"
    L"\u5176\u4ed6\u97f3\u9891\u8bbe\u5907\u6216\u9000\u51fa DJ \u8f6f\u4ef6\u3002",
    L"\ubc84\ud37c \ud06c\uae30\ub97c \ubcc0\uacbd\ud560 \uc218 \uc5c6\uc2b5\ub2c8\ub2e4. DJ \uc18c\ud504"
    L"\ud2b8\uc6e8\uc5b4\uac00 \ubbf9\uc11c\ub97c \uc0ac\uc6a9\ud558\uace0 \uc788\uc2b5\ub2c8\ub2e4.",
};

}  // namespace wrap_corpus
