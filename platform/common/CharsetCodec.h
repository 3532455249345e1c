// Byte <-> UTF-16 conversion for each charset code of CodeConv, over ICU. Shift_JIS is the
// Windows code page 932 (vendor characters included) and EUC-JP its EUC counterpart, so a
// page moves between the two without losing characters; ISO-2022-JP is built on the same
// tables (JIS X 0208 with the vendor rows, half-width katakana after ESC ( I).
#pragma once

#include "platform/common/DuplicateCodes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZynCharsetCodec {

// Decodes bytes of a charset (1-5, 8-11). Ill-formed or unmapped sequences become U+FFFD
// and are counted in *invalid; with keepBytes each of their bytes becomes instead the
// unit that stands for it (illFormedUnit), so that it can be written back as it was
// (ISO-2022-JP, read through EUC-JP, keeps U+FFFD). flush false: an incomplete sequence at
// the end is not an error (for samples cut out of longer data). False for an unknown
// charset.
bool decode(int charset, const char* bytes, std::size_t length, std::u16string& out,
            int* invalid, bool flush = true, bool keepBytes = false);

// decode() handing the text out in pieces of a few thousand units instead of holding it
// whole (for a look at long text: its memory stays the same small block). `take` gets each
// piece in order and answers false to stop the reading there; *invalid counts what was
// read. The pieces together are the text decode() makes. False for an unknown charset, a
// failure of the converter, or when take stopped. *read, when asked for, is set before each
// piece to the number of bytes taken so far; the converter may still hold a few of them (an
// unfinished sequence) and a few units made of them (past the end of the piece).
bool decodeInPieces(int charset, const char* bytes, std::size_t length, bool flush,
                    const std::function<bool(std::u16string_view)>& take, int* invalid,
                    std::size_t* read = nullptr);

// Whether the bytes are UTF-8 without a single ill-formed sequence (what decode of charset 4
// would count as none), found without decoding them; it stops at the first byte that is
// not. flush false: an incomplete sequence at the end is no error.
bool isUtf8(const char* bytes, std::size_t length, bool flush = true);

// The unit that stands for an ill-formed byte kept by decode: a lone low surrogate
// (U+DC00 + the byte), which no well-formed text holds; and the byte a unit stands for,
// -1 for any other unit.
inline char16_t illFormedUnit(unsigned char byte) { return char16_t(0xDC00 + byte); }
inline int illFormedByte(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDCFF ? int(unit - 0xDC00) : -1; }

// Encodes text into a charset (1-5, 8-11; no byte-order mark). Characters the charset
// cannot hold are listed in *unmappable (indexes into text, in UTF-16 units); they are
// written as decimal character references ("&#9312;") when asReference is set, and left
// out otherwise. False for an unknown charset or a failure of the converter.
bool encode(int charset, const char16_t* text, std::size_t length, bool asReference,
            std::string& out, std::vector<long>* unmappable);

// The codes the bytes of a charset use for characters with more than one (DuplicateCodes.h):
// for each, the code met most often (of equals the first met), where that is not the one
// written by itself. A page writing one character both ways keeps the way it mostly uses.
// Empty for a charset whose characters have one code each.
CodeChoices codeChoices(int charset, const char* bytes, std::size_t length);

// For choices that are mixed: puts a mark (kCodePlaceMark) before each character of `text`,
// the decoding of the bytes, that they write at another code than its choice, so that each
// place comes back as written, and sets choices.marked. False, with text as it was, when the
// text does not hold those characters one for one with the bytes' codes.
bool markCodePlaces(const char* bytes, std::size_t length, CodeChoices& choices, std::u16string& text);

// The ICU converter name used for a charset; null for codes without one.
const char* icuName(int charset);

// decode() for bytes given in pieces: one converter is kept from the first piece to the
// last, so that a sequence split between two pieces is one character and the pieces' texts
// together are the text decode() makes of the whole (ISO-2022-JP, read whole, is not taken).
class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Starts bytes in a charset (1, 3-5, 8-11); false for one it cannot take.
    bool open(int charset);
    // Appends the text of the next piece to out (last: the bytes end with it, and a
    // sequence left incomplete is ill-formed). False when the converter fails.
    bool decode(const char* bytes, std::size_t length, bool last, std::u16string& out);
    // The ill-formed or unmapped sequences met so far (each read as U+FFFD).
    int invalid() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// encode() for text given in pieces: one converter is kept from the first piece to the
// last (a surrogate pair split between two pieces is one character, and ISO-2022-JP's
// shift state carries on), so the pieces' bytes together are those of the whole text.
class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Starts a text in a charset (1-5, 8-11); false for an unknown charset. bytesBack: the
    // units of ill-formed bytes kept by decode are written as those bytes (the text is
    // being written in the charset it was read in; not ISO-2022-JP); otherwise they are
    // characters the charset cannot hold. choices: the codes a page read in this charset
    // used for characters with more than one, written instead of the charset's own (ignored
    // for another charset; ISO-2022-JP takes its two-byte ones).
    bool open(int charset, bool asReference, bool bytesBack = false, const CodeChoices* choices = nullptr);
    // Appends the bytes of the next piece to out (last: the text ends with it, and what
    // the converter still holds is written). Characters the charset cannot hold are
    // appended to *unmappable as indexes into this piece; -1 is the last unit of the
    // piece before (a pair split between them). False when the converter fails or cannot
    // be opened (it is opened at the first unit that is not written byte for byte).
    bool encode(const char16_t* text, std::size_t length, bool last, std::string& out,
                std::vector<long>* unmappable);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ZynCharsetCodec
