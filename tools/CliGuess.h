// A page whose charset zynedit only guessed from a few characters (it declares none, its bytes
// tell too little, the user named none): its bytes are kept as read, and nothing the run does
// acts on the guess. No command declares the guessed charset in the page or converts the text
// read in it into another charset, and no edit takes away a character beyond ASCII of it,
// whose bytes may be other characters (or more of them) in the page's real charset. Each
// such command is refused naming the --input-charset settings that say which charset the
// page is in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zynedit {

class CharsetGuess {
public:
    CharsetGuess() = default;
    // The guess of a page read in `charset` from these bytes (the file as read), or none
    // when `guessed` is false (the charset was declared, told by the bytes, or given).
    CharsetGuess(int charset, bool guessed, const char* bytes, std::size_t length);

    bool active() const { return charset_ != 0; }
    int charset() const { return charset_; }

    // What the guess forbids, for the opening's line: " (a guess from a few characters: ...)".
    std::string openingNote() const;
    // The end of every refusal: the page's charset is a guess, and the settings that tell it.
    std::string refusal() const;
    // The refusal of an edit that took away characters beyond ASCII read in the guessed
    // charset, or empty when the text after the edit still holds every one of them (the
    // characters of the page's text before and after the edit: ASCII characters are the
    // same bytes in every reading, and are not looked at).
    std::string lostCharacters(const std::u16string& before, const std::u16string& after) const;

private:
    // The characters a charset zynedit reads gives these bytes, or empty.
    static std::u16string readingIn(int charset, const std::string& bytes);

    int charset_ = 0;
    // The other charsets the page's text may be in, likeliest first, as iconv and
    // --input-charset name them: one zynedit reads is named with --input-charset, another
    // with the iconv that converts the page.
    struct Reading {
        std::string name;
        int code = 0;  // its CodeConv code, when zynedit reads it
    };
    std::vector<Reading> others_;
    // What the guess and each other reading make of the first words they read differently, for
    // the person who knows which holds their text: ` (Shift_JIS reads "...", windows-1252 reads
    // "...")`; empty when they cannot be shown.
    std::string readings_;
};

}  // namespace zynedit
