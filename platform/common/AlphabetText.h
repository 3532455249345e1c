// Cyrillic and Greek text in the charsets of one byte a letter (windows-1251, KOI8-R,
// ISO-8859-5; windows-1253, ISO-8859-7): whether bytes read as words of either alphabet, which
// alphabet where both do, and which of its charsets read them so. The charset detector weighs a
// page's bytes with it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Greek text reads alike in windows-1253 and ISO-8859-7 but for a few bytes: capital alpha
// with tonos (Ά) is A2 in the one and B6 in the other, where A2 is a closing quote; windows-1253
// puts its curly quotes and dashes at 80-9F, which ISO-8859-7 leaves to control codes. What the
// bytes hold of each, counted; a capital with tonos stands before a letter, a quote does not.
struct ZynGreekSignsCount {
    std::size_t windows1253 = 0, iso8859_7 = 0;
};
ZynGreekSignsCount zynGreekSigns(const unsigned char* p, std::size_t n);

// The letters of Cyrillic or Greek text that tell its charset; fewer are a heading's.
inline constexpr std::size_t kZynFewestAlphabetLetters = 8;

// What the bytes are as Cyrillic or Greek text. `text`: a charset of either alphabet reads them as
// words of it. `charsets`: those that read them as words of the alphabet they are in, for text
// long enough to tell (kZynFewestAlphabetLetters letters), else none: one charset, or Greek's two
// where no byte tells them apart (they read the bytes alike). Where both alphabets read the bytes
// as words, the one whose reading has its language's letters as often as its text holds them is
// the alphabet they are in: a Greek reading with a letter of the other's in a place Greek never
// writes it (final sigma inside a word, sigma at a word's end, two accents in a word), or without
// an accent or final sigma at all, is none.
struct ZynAlphabetReading {
    bool text = false;
    bool greek = false;  // the alphabet they are in is Greek (else Cyrillic, where `text`)
    std::vector<std::string> charsets;
};
ZynAlphabetReading zynAlphabetReading(const unsigned char* p, std::size_t n);
