#include "platform/common/CharsetCodec.h"

#include "platform/common/ByteWords.h"
#include "platform/common/IcuData.h"
#include "platform/windows/LargeText.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Charset codes (those of CodeConv::Charset).
constexpr int kShiftJis = 1, kIso2022Jp = 2, kEucJp = 3, kUtf8 = 4, kGb18030 = 5,
              kUtf16Le = 8, kUtf16Be = 9, kWindows1252 = 10, kAscii = 11;

// Output is produced in pieces of this size.
constexpr std::size_t kChunk = 256 * 1024;

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(const char* name) {
    if (!zynIcuDataReady()) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
        if (c) ucnv_close(c);
        return nullptr;
    }
    return ConverterPtr(c);
}

// ---- bytes that are their own characters ----

// Which bytes below 0x80 a charset's converter reads as the character of the same code and
// writes back from it: all of them (EUC-JP, GB18030, and ISO-2022-JP in its ASCII mode), all
// but three (the Shift_JIS table swaps 0x1A, 0x1C and 0x7F round: 0x1A is U+001C, 0x1C
// U+007F, 0x7F U+001A), or none a byte at a time (UTF-16). Text made only of such bytes
// needs no converter either way.
enum class Plain { None, Ascii, AsciiButSwapped };

Plain plainOf(int charset) {
    switch (charset) {
        case kShiftJis: return Plain::AsciiButSwapped;
        case kIso2022Jp:
        case kEucJp:
        case kGb18030:
        case kWindows1252:
        case kAscii: return Plain::Ascii;
        default: return Plain::None;
    }
}

constexpr bool swappedByShiftJis(unsigned c) { return c == 0x1A || c == 0x1C || c == 0x7F; }

constexpr bool isPlain(unsigned c, Plain plain) {
    return plain != Plain::None && c < 0x80 && !(plain == Plain::AsciiButSwapped && swappedByShiftJis(c));
}

// Whether a word holds the byte b.
constexpr bool hasByte(std::uint64_t word, unsigned char b) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t x = word ^ (kOnes * b);
    return ((x - kOnes) & ~x & 0x8080808080808080ull) != 0;
}

// The number of plain bytes the bytes start with, eight at a time.
std::size_t plainBytes(const char* bytes, std::size_t length, Plain plain) {
    if (plain == Plain::None) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
        if (plain == Plain::AsciiButSwapped && (hasByte(word, 0x1A) || hasByte(word, 0x1C) || hasByte(word, 0x7F)))
            break;
    }
    while (i < length && isPlain(p[i], plain)) ++i;
    return i;
}

// The number of plain units the text starts with.
std::size_t plainUnits(const char16_t* text, std::size_t length, Plain plain) {
    if (plain == Plain::None) return 0;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        if (word & 0xFF80FF80FF80FF80ull) break;
        if (plain == Plain::AsciiButSwapped &&
            (swappedByShiftJis(text[i]) || swappedByShiftJis(text[i + 1]) || swappedByShiftJis(text[i + 2]) ||
             swappedByShiftJis(text[i + 3])))
            break;
    }
    while (i < length && isPlain(text[i], plain)) ++i;
    return i;
}

void widen(const char* bytes, std::size_t length, char16_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i) out[i] = p[i];
}

void appendNarrowed(const char16_t* text, std::size_t length, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + length);
    char* o = out.data() + at;
    for (std::size_t i = 0; i < length; ++i) o[i] = static_cast<char>(text[i]);
}

// ---- GB18030 as browsers read it ----

// Nineteen two-byte codes that ICU's GB18030 tables (those of 2005) read as private-use
// characters, where browsers read the characters the 2022 edition gives them: the
// ideographic space at A3 A0, ten vertical forms and eight ideographs. They are read as
// browsers read them, and those characters are written at the codes the table of duplicate
// codes marks as written; the private characters have no code a browser reads back as them.
struct GbReading {
    char16_t privateUnit;  // what ICU reads
    char16_t unit;         // what browsers read
};

constexpr GbReading kGbReadings[] = {
    {0xE5E5, 0x3000}, {0xE78D, 0xFE10}, {0xE78E, 0xFE12}, {0xE78F, 0xFE11}, {0xE790, 0xFE13},
    {0xE791, 0xFE14}, {0xE792, 0xFE15}, {0xE793, 0xFE16}, {0xE794, 0xFE17}, {0xE795, 0xFE18},
    {0xE796, 0xFE19}, {0xE81E, 0x9FB4}, {0xE826, 0x9FB5}, {0xE82B, 0x9FB6}, {0xE82C, 0x9FB7},
    {0xE832, 0x9FB8}, {0xE843, 0x9FB9}, {0xE854, 0x9FBA}, {0xE864, 0x9FBB},
};

// The units ICU read from GB18030 bytes, made what browsers read.
void readGbAsBrowsers(char16_t* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c < 0xE5E5 || c > 0xE864) continue;
        for (const GbReading& r : kGbReadings)
            if (r.privateUnit == c) text[i] = r.unit;
    }
}

// ---- decoding ----

struct ToUContext {
    int invalid = 0;
    bool keepBytes = false;
};

void countingToU(const void* context, UConverterToUnicodeArgs* args, const char* units,
                 int32_t length, UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
    auto* ctx = static_cast<ToUContext*>(const_cast<void*>(context));
    ++ctx->invalid;
    *err = U_ZERO_ERROR;
    // A lead byte whose pair maps to nothing, followed by an ASCII byte (Shift_JIS 85 40): as
    // browsers read it, the lead alone is ill-formed and the ASCII byte is its own character.
    if (length == 2 && units && static_cast<unsigned char>(units[0]) >= 0x80 &&
        static_cast<unsigned char>(units[1]) < 0x80) {
        if (ucnv_getType(args->converter) == UCNV_MBCS) {
            const UChar read[2] = {
                ctx->keepBytes ? UChar(ZynCharsetCodec::illFormedUnit(static_cast<unsigned char>(units[0]))) : UChar(0xFFFD),
                UChar(static_cast<unsigned char>(units[1]))};
            ucnv_cbToUWriteUChars(args, read, 2, 0, err);
            return;
        }
    }
    if (ctx->keepBytes && units && length > 0) {
        UChar kept[32];
        int32_t n = 0;
        for (; n < length && n < 32; ++n) kept[n] = ZynCharsetCodec::illFormedUnit(static_cast<unsigned char>(units[n]));
        ucnv_cbToUWriteUChars(args, kept, n, 0, err);
        return;
    }
    static const UChar kReplacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

// Room for a decoded text of `units` units, its memory asked for before it is written (not a
// fault on each 4 KB page). A large text stands on large pages: it gets a large page's worth
// more room, since the allocator places a large block just past a large-page boundary and a
// text of a few MB would otherwise hold no whole large page; only the large pages the text
// fills are asked for, so the room past it is never made resident.
void reserveDecoded(std::u16string& out, std::size_t units) {
    const std::size_t bytes = units * sizeof(char16_t);
    const bool large = bytes >= kZynLargeTextBytes;
    out.reserve(large ? units + kZynLargeTextBytes / sizeof(char16_t) : units);
    if (large) zynAdviseLargePages(out.data(), bytes);
    zynPrefault(out.data(), bytes);
}

// Units of the buffer a decoded text is appended from a piece at a time: small enough to
// stay in the first-level cache from the converter's writing to the copy.
constexpr std::size_t kAppendedPieceUnits = 2048;

// Text decoded into out is appended a piece at a time from a small buffer, so that its
// room is written once and not first filled with zeros.
void appendWidened(const char* bytes, std::size_t length, std::u16string& out) {
    char16_t piece[kAppendedPieceUnits];
    for (std::size_t at = 0; at < length; at += kAppendedPieceUnits) {
        const std::size_t count = std::min(kAppendedPieceUnits, length - at);
        widen(bytes + at, count, piece);
        out.append(piece, count);
    }
}

// The converter's reading of source..sourceLimit appended to out; answers ICU's status (the
// text it wrote before a failure is appended too).
UErrorCode appendConverted(UConverter* conv, const char*& source, const char* sourceLimit, bool flush,
                           std::u16string& out) {
    UChar piece[kAppendedPieceUnits];
    for (;;) {
        UChar* target = piece;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(conv, &target, piece + std::size(piece), &source, sourceLimit, nullptr, flush, &status);
        out.append(reinterpret_cast<const char16_t*>(piece), std::size_t(target - piece));
        if (status != U_BUFFER_OVERFLOW_ERROR) return status;
    }
}

bool decodeIcu(const char* name, const char* bytes, std::size_t length, std::u16string& out,
               int* invalid, bool flush, bool keepBytes) {
    ConverterPtr conv = openConverter(name);
    if (!conv) return false;
    ToUContext ctx;
    ctx.keepBytes = keepBytes;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), countingToU, &ctx, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return false;
    // A byte gives at most one UTF-16 unit in the charsets read here, so the room asked for
    // first nearly always holds the whole text.
    reserveDecoded(out, length + 64);
    out.clear();
    const char* source = bytes;
    if (U_FAILURE(appendConverted(conv.get(), source, bytes + length, flush, out))) {
        out.clear();
        return false;
    }
    if (invalid) *invalid = ctx.invalid;
    return true;
}

// decodeIcu, without a converter when every byte is plain: such text holds no ill-formed
// sequence and leaves nothing held at its end, so it is the converter's text whatever
// flush and keepBytes say.
bool decodeTable(const char* name, Plain plain, const char* bytes, std::size_t length, std::u16string& out,
                 int* invalid, bool flush, bool keepBytes) {
    if (plainBytes(bytes, length, plain) < length) return decodeIcu(name, bytes, length, out, invalid, flush, keepBytes);
    reserveDecoded(out, length);
    out.clear();
    appendWidened(bytes, length, out);
    if (invalid) *invalid = 0;
    return true;
}

// Units of the buffer decodeIcuInPieces hands out at a time.
constexpr std::size_t kPieceUnits = 8192;

// decodeIcu handing the text out a buffer at a time (plain text without a converter, in the
// same pieces).
bool decodeIcuInPieces(const char* name, Plain plain, bool gb, const char* bytes, std::size_t length, bool flush,
                       const std::function<bool(std::u16string_view)>& take, int* invalid, std::size_t* read) {
    if (plainBytes(bytes, length, plain) == length) {
        if (invalid) *invalid = 0;
        char16_t buffer[kPieceUnits];
        for (std::size_t at = 0; at < length; at += kPieceUnits) {
            const std::size_t count = std::min(kPieceUnits, length - at);
            widen(bytes + at, count, buffer);
            if (read) *read = at + count;
            if (!take(std::u16string_view(buffer, count))) return false;
        }
        return true;
    }
    ConverterPtr conv = openConverter(name);
    if (!conv) return false;
    ToUContext ctx;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), countingToU, &ctx, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return false;
    UChar buffer[kPieceUnits];
    const char* source = bytes;
    const char* const sourceLimit = bytes + length;
    bool more = true;
    while (more) {
        UChar* target = buffer;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(conv.get(), &target, buffer + std::size(buffer), &source, sourceLimit, nullptr, flush,
                       &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
        more = status == U_BUFFER_OVERFLOW_ERROR;
        if (invalid) *invalid = ctx.invalid;
        if (read) *read = static_cast<std::size_t>(source - bytes);
        if (gb) readGbAsBrowsers(reinterpret_cast<char16_t*>(buffer), std::size_t(target - buffer));
        if (target > buffer &&
            !take(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), std::size_t(target - buffer))))
            return false;
    }
    return true;
}

// UTF-8 decoded without a converter: runs of ASCII are copied eight bytes at a time and
// every other sequence is checked against the well-formed forms of UTF-8 (no overlong
// forms, surrogates or values beyond U+10FFFF). Answers the bytes read; it stops at the
// first sequence that is not well-formed or not complete, which the converter then reads
// (with its count and its handling of ill-formed bytes), so the text is the converter's.
// Without `Write` the bytes are only checked (out may be null).
template <bool Write>
std::size_t decodeWellFormedUtf8(const char* bytes, std::size_t length, char16_t* out, std::size_t& written) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    char16_t* o = out;
    while (i < length) {
#ifdef __SSE2__
        // ASCII runs, sixteen bytes at a step, widened to units in two stores.
        while (i + 16 <= length) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(sixteen)) break;
            if constexpr (Write) {
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(sixteen, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(sixteen, zero));
                o += 16;
            }
            i += 16;
        }
#endif
        // ASCII runs, a word at a time.
        while (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull) break;
            if constexpr (Write) {
                for (int k = 0; k < 8; ++k) o[k] = p[i + k];
                o += 8;
            }
            i += 8;
        }
        if (i == length) break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            if constexpr (Write) *o++ = b;
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= length || (p[i + 1] & 0xC0) != 0x80) break;
            if constexpr (Write) *o++ = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        if (b >= 0xE0 && b <= 0xEF) {
            if (i + 2 >= length) break;
            const unsigned char b1 = p[i + 1], b2 = p[i + 2];
            const unsigned char low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
            if (b1 < low || b1 > high || (b2 & 0xC0) != 0x80) break;
            if constexpr (Write) *o++ = char16_t(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
            i += 3;
            continue;
        }
        if (b >= 0xF0 && b <= 0xF4) {
            if (i + 3 >= length) break;
            const unsigned char b1 = p[i + 1], b2 = p[i + 2], b3 = p[i + 3];
            const unsigned char low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
            if (b1 < low || b1 > high || (b2 & 0xC0) != 0x80 || (b3 & 0xC0) != 0x80) break;
            if constexpr (Write) {
                const char32_t cp = (char32_t(b & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12) |
                                    (char32_t(b2 & 0x3F) << 6) | char32_t(b3 & 0x3F);
                *o++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
                *o++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
            i += 4;
            continue;
        }
        break;
    }
    written = static_cast<std::size_t>(o - out);
    return i;
}

// The UTF-16 units that the well-formed UTF-8 among these bytes makes at most: one for each
// byte that does not continue a sequence, and a second for each lead of a four-byte one.
std::size_t utf16UnitsAtMost(const char* bytes, std::size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::size_t continuing = 0, fourByteLeads = 0, i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (!(w & kHigh)) continue;
        continuing += zynCountHighBits(w & ~(w << 1) & kHigh);                         // 10xxxxxx
        fourByteLeads += zynCountHighBits(w & (w << 1) & (w << 2) & (w << 3) & kHigh);  // 1111xxxx
    }
    for (; i < length; ++i) {
        continuing += (p[i] & 0xC0) == 0x80;
        fourByteLeads += p[i] >= 0xF0;
    }
    return length - continuing + fourByteLeads;
}

bool decodeUtf8(const char* bytes, std::size_t length, std::u16string& out, int* invalid, bool flush,
                bool keepBytes) {
    // Room for exactly what the well-formed reading makes, rather than a unit a byte: a page
    // of Japanese text would hold a third of its room unused, though written through.
    const std::size_t units = utf16UnitsAtMost(bytes, length);
    reserveDecoded(out, units);
    // Decoded a piece at a time into a small buffer and appended: the text's room is written
    // once, not first filled with zeros.
    constexpr std::size_t kPiece = 4096;
    char16_t piece[kPiece];
    std::size_t read = 0;
    while (read < length) {
        const std::size_t bytesHere = std::min(length - read, kPiece);
        const bool last = read + bytesHere == length;
        std::size_t written = 0;
        const std::size_t took = decodeWellFormedUtf8<true>(bytes + read, bytesHere, piece, written);
        out.append(piece, written);
        read += took;
        // A sequence that the piece's end cut is read again at the start of the next piece.
        if (took < bytesHere && (last || bytesHere - took >= 4)) break;
    }
    if (read == length) {
        if (invalid) *invalid = 0;
        return true;
    }
    // The rest, from the start of the sequence that stopped the fast reading (where the
    // converter holds nothing from before), through the converter.
    std::u16string rest;
    if (!decodeIcu("UTF-8", bytes + read, length - read, rest, invalid, flush, keepBytes)) {
        out.clear();
        return false;
    }
    out += rest;
    return true;
}

// ISO-2022-JP is read by turning it into the EUC-JP byte stream it stands for, which the
// EUC-JP converter then decodes: JIS X 0208 pairs get the high bit, half-width katakana the
// SS2 prefix, JIS X 0212 pairs the SS3 prefix. Bytes that ISO-2022-JP cannot hold become
// 0xFF, which the EUC-JP converter reports as ill-formed.
std::string iso2022ToEuc(const char* bytes, std::size_t length) {
    enum Mode { Ascii, Kana, Jis0208, Jis0212 } mode = Ascii;
    bool shiftedOut = false;  // SO ... SI: katakana in the 7-bit JIS7 form
    std::string euc;
    euc.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    auto at = [&](std::size_t k) -> int { return k < length ? p[k] : -1; };
    while (i < length) {
        unsigned char b = p[i];
        if (b == 0x1B) {
            int b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
            if (b1 == '(' && (b2 == 'B' || b2 == 'J' || b2 == 'H')) { mode = Ascii; i += 3; continue; }
            if (b1 == '(' && b2 == 'I') { mode = Kana; i += 3; continue; }
            if (b1 == '$' && (b2 == '@' || b2 == 'B')) { mode = Jis0208; i += 3; continue; }
            if (b1 == '$' && b2 == '(' && (b3 == 'B' || b3 == '@')) { mode = Jis0208; i += 4; continue; }
            if (b1 == '$' && b2 == '(' && b3 == 'D') { mode = Jis0212; i += 4; continue; }
            if (b1 == '&' && b2 == '@' && at(i + 3) == 0x1B) { i += 3; continue; }  // JIS X 0208-1990 prefix
            euc += '\xFF';
            ++i;
            continue;
        }
        if (b == 0x0E) { shiftedOut = true; ++i; continue; }
        if (b == 0x0F) { shiftedOut = false; ++i; continue; }
        if (b == '\r' || b == '\n') {  // line ends pass in any mode
            euc += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b >= 0x80) {
            euc += '\xFF';
            ++i;
            continue;
        }
        if (shiftedOut || mode == Kana) {
            if (b >= 0x21 && b <= 0x5F) {
                euc += '\x8E';
                euc += static_cast<char>(b | 0x80);
            } else {
                euc += static_cast<char>(b);
            }
            ++i;
            continue;
        }
        if (mode == Jis0208 || mode == Jis0212) {
            if (b < 0x21 || b > 0x7E) {  // control characters and space stay as they are
                euc += static_cast<char>(b);
                ++i;
                continue;
            }
            int b1 = at(i + 1);
            if (b1 < 0x21 || b1 > 0x7E) {
                euc += '\xFF';
                ++i;
                continue;
            }
            if (mode == Jis0212) euc += '\x8F';
            euc += static_cast<char>(b | 0x80);
            euc += static_cast<char>(b1 | 0x80);
            i += 2;
            continue;
        }
        euc += static_cast<char>(b);
        ++i;
    }
    return euc;
}

// ---- encoding ----

struct FromUContext {
    const UChar* base = nullptr;  // the start of the piece being encoded
    std::vector<long>* unmappable = nullptr;
    bool asReference = false;
    bool bytesBack = false;  // units of ill-formed bytes are written as the bytes
};

void writeReference(UConverterFromUnicodeArgs* args, UChar32 cp, UErrorCode* err) {
    char ref[16];
    int n = std::snprintf(ref, sizeof ref, "&#%d;", static_cast<int>(cp));
    // The reference is ASCII, which every supported charset writes as the same bytes;
    // for UTF-16 it goes through the converter as characters.
    UChar wide[16];
    for (int k = 0; k < n; ++k) wide[k] = static_cast<UChar>(ref[k]);
    const UChar* src = wide;
    ucnv_cbFromUWriteUChars(args, &src, wide + n, 0, err);
}

void recordingFromU(const void* context, UConverterFromUnicodeArgs* args, const UChar* /*units*/,
                    int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                    UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    auto* ctx = static_cast<FromUContext*>(const_cast<void*>(context));
    // A place mark not followed here (another charset than the page's): nothing is written.
    if (length == 1 && codePoint <= 0xFFFF && ZynCharsetCodec::isCodePlaceMark(char16_t(codePoint))) {
        *err = U_ZERO_ERROR;
        return;
    }
    const int kept = codePoint <= 0xFFFF ? ZynCharsetCodec::illFormedByte(char16_t(codePoint)) : -1;
    if (ctx->bytesBack && kept >= 0 && length == 1) {
        const char byte = static_cast<char>(kept);
        *err = U_ZERO_ERROR;
        ucnv_cbFromUWriteBytes(args, &byte, 1, 0, err);
        return;
    }
    // A pair begun in the piece before gives -1 here: its lead was that piece's last unit.
    if (ctx->unmappable) ctx->unmappable->push_back(static_cast<long>(args->source - ctx->base) - length);
    *err = U_ZERO_ERROR;
    if (ctx->asReference) writeReference(args, codePoint, err);
}

enum class JisMode { Ascii, Kana, Jis0208 };

// ---- the codes a page uses ----

// The bytes of the multi-byte sequence starting at p (1 for a single byte, or one cut off at
// the end): Shift_JIS lead bytes take a trail byte, EUC-JP's SS3 two more, GB18030's lead
// bytes one or (before a digit) three.
std::size_t sequenceLength(int charset, const unsigned char* p, std::size_t left) {
    const unsigned b = p[0];
    std::size_t n = 1;
    if (charset == kShiftJis) n = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    else if (charset == kGb18030) n = b >= 0x81 && b <= 0xFE ? (left > 1 && p[1] >= 0x30 && p[1] <= 0x39 ? 4 : 2) : 1;
    else n = b == 0x8F ? 3 : b == 0x8E || (b >= 0xA1 && b <= 0xFE) ? 2 : 1;  // EUC-JP
    return n <= left ? n : 1;
}

// Which two-byte codes (and which last two bytes of longer ones) a table holds, a bit each:
// most multi-byte characters of a page are looked up no further.
struct CodeBits {
    std::vector<std::uint64_t> bits = std::vector<std::uint64_t>(0x10000 / 64, 0);
    explicit CodeBits(std::span<const ZynCharsetCodec::DuplicateCode> table) {
        for (const auto& d : table) bits[(d.code & 0xFFFF) >> 6] |= std::uint64_t(1) << (d.code & 63);
    }
    bool maybe(std::uint32_t code) const { return (bits[(code & 0xFFFF) >> 6] >> (code & 63)) & 1; }
};

// Each charset's bits made the first time that charset asks for them.
const CodeBits& codeBits(int charset) {
    if (charset == kShiftJis) {
        static const CodeBits shiftJis(ZynCharsetCodec::duplicateCodes(kShiftJis));
        return shiftJis;
    }
    if (charset == kGb18030) {
        static const CodeBits gb(ZynCharsetCodec::duplicateCodes(kGb18030));
        return gb;
    }
    static const CodeBits eucJp(ZynCharsetCodec::duplicateCodes(kEucJp));
    return eucJp;
}

}  // namespace

// ISO-2022-JP is written from the EUC-JP bytes of the text: runs of JIS X 0208 after
// ESC $ B, half-width katakana after ESC ( I, ASCII after ESC ( B; the text ends in ASCII.
// JIS X 0212 characters (EUC-JP SS3) have no place in ISO-2022-JP and count as unmappable.
// The converter is opened at the first unit that needs it: plain units before it are
// written byte for byte (UTF-8 writes all but lone halves of pairs itself), and from it on
// everything goes through the converter, which keeps its own shift state and held halves.
struct ZynCharsetCodec::Encoder::State {
    const char* name = nullptr;  // the converter's
    Plain plain = Plain::None;
    ConverterPtr conv;
    FromUContext ctx;
    bool iso2022 = false;
    bool utf8 = false;
    bool held = false;  // UTF-8: the converter holds the lead half of a pair from the piece before
    JisMode mode = JisMode::Ascii;
    // Characters written at codes of their own instead of the converter's: a page's choices
    // and the charset's fixes (GB18030 as browsers read it, EUC-JP's broken bar at its JIS X
    // 0212 code, which the converter reads but does not write); code 0: the charset cannot
    // hold it. Sorted by unit, with a bit for each such unit (none: no bits).
    std::vector<ZynCharsetCodec::CodeChoice> overrides;
    std::vector<std::uint64_t> marks;
    // The page's marks of places written at another code (kCodePlaceMark) are followed: its
    // table, and the rank of a mark that ended the piece before (-1: none).
    std::span<const ZynCharsetCodec::DuplicateCode> placeTable;
    int placeRank = -1;
    // The converter's output, a pass at a time, and for ISO-2022-JP the source index of each
    // EUC-JP byte; as large as the pieces need, up to kChunk (short texts are common).
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<int32_t[]> offsets;
    std::size_t bufferSize = 0;

    void reserve(std::size_t want) {
        want = std::min(want, kChunk);
        if (want <= bufferSize) return;
        buffer.reset(new char[want]);
        if (iso2022) offsets.reset(new int32_t[want]);
        bufferSize = want;
    }

    void setOverrides(int charset, const ZynCharsetCodec::CodeChoices* choices) {
        auto add = [&](char16_t unit, std::uint32_t code) {
            for (const ZynCharsetCodec::CodeChoice& o : overrides)
                if (o.unit == unit) return;
            overrides.push_back({unit, code});
        };
        // ISO-2022-JP has no room for the three-byte codes of JIS X 0212.
        if (choices && choices->charset == charset) {
            for (const ZynCharsetCodec::CodeChoice& c : choices->codes)
                if (!iso2022 || ZynCharsetCodec::codeLength(c.code) == 2) add(c.unit, c.code);
            if (choices->marked) {
                placeTable = ZynCharsetCodec::duplicateCodes(charset);
                // ISO-2022-JP follows them in its EUC-JP bytes (writeJis).
                if (!iso2022)
                    for (char16_t rank = 0; rank < 4; ++rank) add(char16_t(ZynCharsetCodec::kCodePlaceMark + rank), 0);
            }
        }
        if (charset == kGb18030) {
            // The converter writes the ideographic space at A1 A1 itself.
            for (const ZynCharsetCodec::DuplicateCode& d : ZynCharsetCodec::duplicateCodes(kGb18030))
                if (d.written && d.unit != 0x3000) add(d.unit, d.code);
            for (const GbReading& r : kGbReadings) add(r.privateUnit, 0);
        } else if (charset == kEucJp) {
            add(0x00A6, 0x8FA2C3);
        }
        if (overrides.empty()) return;
        std::sort(overrides.begin(), overrides.end(), [](const auto& a, const auto& b) { return a.unit < b.unit; });
        marks.assign(0x10000 / 64, 0);
        for (const ZynCharsetCodec::CodeChoice& o : overrides) marks[o.unit >> 6] |= std::uint64_t(1) << (o.unit & 63);
    }

    bool overridden(char16_t unit) const { return !marks.empty() && ((marks[unit >> 6] >> (unit & 63)) & 1) != 0; }

    std::uint32_t overrideOf(char16_t unit) const {
        const auto at = std::lower_bound(overrides.begin(), overrides.end(), unit,
                                         [](const ZynCharsetCodec::CodeChoice& o, char16_t u) { return o.unit < u; });
        return at != overrides.end() && at->unit == unit ? at->code : 0;
    }

    // The first unit from `from` on that has a code of its own; limit when none has.
    const UChar* nextOverridden(const UChar* from, const UChar* limit) const {
        if (marks.empty()) return limit;
        while (from < limit && !overridden(char16_t(*from))) ++from;
        return from;
    }

    // The code of the unit after a place mark of `rank`; 0 when it has none there (the mark
    // no longer stands before its character), and then it is written as any other.
    std::uint32_t placeCode(char16_t unit, int rank) const {
        if (rank < 0 || placeTable.empty()) return 0;
        const std::uint32_t code = ZynCharsetCodec::codeAtRank(placeTable, unit, rank);
        return iso2022 && code && ZynCharsetCodec::codeLength(code) != 2 ? 0 : code;
    }

    // The rank a place mark gives; -1 for any other unit.
    static int markRank(char16_t unit) {
        return ZynCharsetCodec::isCodePlaceMark(unit) ? unit - ZynCharsetCodec::kCodePlaceMark : -1;
    }

    static void writeCode(std::uint32_t code, std::string& out) {
        for (std::size_t k = ZynCharsetCodec::codeLength(code); k-- > 0;) out += static_cast<char>((code >> (8 * k)) & 0xFF);
    }

    // The unit at `index` of the piece, written at its own code (or, where the charset cannot
    // hold it, listed and written as a reference when asked).
    void writeOverride(char16_t unit, std::size_t index, std::string& out) {
        const std::uint32_t code = overrideOf(unit);
        if (code == 0) {
            if (ctx.unmappable) ctx.unmappable->push_back(static_cast<long>(index));
            if (ctx.asReference) {
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#%d;", static_cast<int>(unit));
                out += ref;
            }
            return;
        }
        writeCode(code, out);
    }

    // ISO-2022-JP: the EUC-JP bytes of one pass, whose source began at `from` in the piece.
    void writeJis(const char16_t* text, std::size_t length, std::size_t from, std::size_t produced,
                  std::string& out) {
        auto switchTo = [&](JisMode m) {
            if (mode == m) return;
            if (m == JisMode::Ascii) out += "\x1B(B";
            else if (m == JisMode::Kana) out += "\x1B(I";
            else out += "\x1B$B";
            mode = m;
        };
        const auto* p = reinterpret_cast<const unsigned char*>(buffer.get());
        const std::size_t n = produced;
        for (std::size_t i = 0; i < n;) {
            unsigned char b = p[i];
            if (b < 0x80) {
                switchTo(JisMode::Ascii);
                out += static_cast<char>(b);
                ++i;
            } else if (b == 0x8E && i + 1 < n) {
                switchTo(JisMode::Kana);
                out += static_cast<char>(p[i + 1] & 0x7F);
                i += 2;
            } else if (b == 0x8F && i + 2 < n) {
                // JIS X 0212 holds BMP characters only, so the character is in this piece.
                const long at = offsets[i] < 0 ? -1 : long(from) + offsets[i];
                if (at >= 0 && ctx.unmappable) ctx.unmappable->push_back(at);
                if (ctx.asReference && at >= 0) {
                    char32_t cp = text[at];
                    if (cp >= 0xD800 && cp <= 0xDBFF && static_cast<std::size_t>(at) + 1 < length)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[at + 1] - 0xDC00);
                    switchTo(JisMode::Ascii);
                    char ref[16];
                    std::snprintf(ref, sizeof ref, "&#%d;", static_cast<int>(cp));
                    out += ref;
                }
                i += 3;
            } else if (i + 1 < n) {
                switchTo(JisMode::Jis0208);
                std::uint32_t code = (std::uint32_t(b) << 8) | p[i + 1];
                const long at = offsets[i] < 0 ? -1 : long(from) + offsets[i];
                if (at >= 0 && overridden(text[at])) code = overrideOf(text[at]);
                if (at >= 0 && !placeTable.empty()) {
                    const int rank = at > 0 ? markRank(text[at - 1]) : placeRank;
                    if (const std::uint32_t placed = placeCode(text[at], rank)) code = placed;
                }
                out += static_cast<char>((code >> 8) & 0x7F);
                out += static_cast<char>(code & 0x7F);
                i += 2;
            } else {
                ++i;
            }
        }
    }

    void endJis(std::string& out) {
        if (mode != JisMode::Ascii) out += "\x1B(B";
        mode = JisMode::Ascii;
    }

    // Opens the converter if it is not open yet; false if it cannot be.
    bool converter() {
        if (conv) return true;
        ConverterPtr opened = openConverter(name);
        if (!opened) return false;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(opened.get(), recordingFromU, &ctx, nullptr, nullptr, &status);
        if (U_FAILURE(status)) return false;
        conv = std::move(opened);
        return true;
    }

    // The plain units the text starts with written directly while no converter is open;
    // answers how many.
    std::size_t writePlain(const char16_t* text, std::size_t length, std::string& out) {
        if (conv) return 0;
        const std::size_t n = plainUnits(text, length, plain);
        appendNarrowed(text, n, out);
        return n;
    }

    // One call of the converter over [*source, limit), its bytes appended to out.
    bool convert(const UChar*& source, const UChar* limit, bool flush, std::string& out) {
        char* const bufferStart = buffer.get();
        for (;;) {
            char* target = bufferStart;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_fromUnicode(conv.get(), &target, bufferStart + bufferSize, &source, limit, nullptr, flush, &status);
            out.append(bufferStart, static_cast<std::size_t>(target - bufferStart));
            if (status == U_BUFFER_OVERFLOW_ERROR) continue;
            return U_SUCCESS(status);
        }
    }

    // UTF-8 written directly, the buffer a pass at a time: runs of ASCII byte for byte, other
    // characters and whole pairs by their code. Only what needs the converter's judgement
    // goes through it, with the same callback as every charset: a lone half of a pair
    // (unmappable, or a kept byte written back) and a half ending the piece, which the
    // converter holds until the next one.
    bool writeUtf8(const char16_t* text, std::size_t length, bool last, std::string& out) {
        auto isLead = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
        auto isTrail = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
        auto isSurrogate = [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; };
        const UChar* const units = reinterpret_cast<const UChar*>(text);
        std::size_t i = 0;
        while (i < length) {
            if (!held) {
                // At most three bytes a unit, so a pass never overflows the buffer.
                const std::size_t end = std::min(length, i + bufferSize / 3);
                auto* p = reinterpret_cast<unsigned char*>(buffer.get());
                auto* const start = p;
                while (i < end) {
#ifdef __SSE2__
                    // A run of ASCII, the most of most pages, eight units at a step, narrowed
                    // to bytes in one store.
                    while (i + 8 <= end) {
                        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
                        const __m128i beyond = _mm_and_si128(eight, _mm_set1_epi16(short(0xFF80)));
                        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF) break;
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(eight, eight));
                        p += 8;
                        i += 8;
                    }
#endif
                    // A run of ASCII, four units at a step.
                    while (i + 4 <= end) {
                        std::uint64_t four;
                        std::memcpy(&four, text + i, sizeof four);
                        if (four & 0xFF80FF80FF80FF80ull) break;
                        p[0] = static_cast<unsigned char>(text[i]);
                        p[1] = static_cast<unsigned char>(text[i + 1]);
                        p[2] = static_cast<unsigned char>(text[i + 2]);
                        p[3] = static_cast<unsigned char>(text[i + 3]);
                        p += 4;
                        i += 4;
                    }
                    if (i >= end) break;
                    const char16_t c = text[i];
                    if (c < 0x80) {
                        *p++ = static_cast<unsigned char>(c);
                        ++i;
                    } else if (c < 0x800) {
                        *p++ = static_cast<unsigned char>(0xC0 | (c >> 6));
                        *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                        ++i;
                    } else if (c < 0xD800 || c > 0xDFFF) {
                        *p++ = static_cast<unsigned char>(0xE0 | (c >> 12));
                        *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                        *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                        ++i;
                    } else if (isLead(c) && i + 1 < end && isTrail(text[i + 1])) {
                        const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
                        *p++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
                        *p++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
                        *p++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
                        *p++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
                        i += 2;
                    } else if (isLead(c) && i + 1 == end && end < length) {
                        break;  // the pass ends inside a pair: the next pass takes it whole
                    } else {
                        break;
                    }
                }
                out.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
                if (i == length) break;
                if (!(isLead(text[i]) || isTrail(text[i]))) continue;
                if (isLead(text[i]) && i + 1 < length && isTrail(text[i + 1])) continue;
            }
            // The converter takes the units up to one that is no half of a pair: it holds a
            // half that ends its input (even a lone trail half) until it sees what follows.
            std::size_t j = i + 1;
            while (j < length && isSurrogate(text[j - 1])) ++j;
            const UChar* source = units + i;
            if (!converter() || !convert(source, units + j, last && j == length, out)) return false;
            held = isSurrogate(text[j - 1]) && !(last && j == length);
            i = j;
        }
        if (last && conv) {
            // What the converter still holds (a lead half that no trail half followed).
            const UChar* source = units + length;
            if (!convert(source, source, true, out)) return false;
            held = false;
        }
        return true;
    }
};

struct ZynCharsetCodec::Decoder::State {
    const char* name = nullptr;
    Plain plain = Plain::None;
    bool gb = false;  // GB18030: read as browsers read it
    ConverterPtr conv;  // opened at the first byte that is not plain
    ToUContext ctx;
};

ZynCharsetCodec::Decoder::Decoder() = default;
ZynCharsetCodec::Decoder::~Decoder() = default;

bool ZynCharsetCodec::Decoder::open(int charset) {
    state_.reset();
    const char* name = charset == kIso2022Jp ? nullptr : icuName(charset);
    if (!name) return false;
    state_ = std::make_unique<State>();
    state_->name = name;
    state_->plain = plainOf(charset);
    state_->gb = charset == kGb18030;
    return true;
}

bool ZynCharsetCodec::Decoder::decode(const char* bytes, std::size_t length, bool last, std::u16string& out) {
    if (!state_) return false;
    State& s = *state_;
    if (!bytes) length = 0;
    if (!s.conv) {
        // Plain bytes read as themselves until the first that is not: before it the converter
        // would hold nothing, so it takes over there.
        const std::size_t plain = plainBytes(bytes, length, s.plain);
        appendWidened(bytes, plain, out);
        if (plain == length) return true;
        s.conv = openConverter(s.name);
        if (!s.conv) return false;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(s.conv.get(), countingToU, &s.ctx, nullptr, nullptr, &status);
        if (U_FAILURE(status)) return false;
        bytes += plain;
        length -= plain;
    }
    const char* source = bytes;
    const std::size_t from = out.size();
    const UErrorCode status = appendConverted(s.conv.get(), source, bytes + length, last, out);
    if (s.gb) readGbAsBrowsers(out.data() + from, out.size() - from);
    return U_SUCCESS(status);
}

int ZynCharsetCodec::Decoder::invalid() const { return state_ ? state_->ctx.invalid : 0; }

ZynCharsetCodec::Encoder::Encoder() = default;
ZynCharsetCodec::Encoder::~Encoder() = default;

bool ZynCharsetCodec::Encoder::open(int charset, bool asReference, bool bytesBack, const CodeChoices* choices) {
    state_.reset();
    const bool iso2022 = charset == kIso2022Jp;
    const char* name = icuName(iso2022 ? kEucJp : charset);
    if (!name) return false;
    auto state = std::make_unique<State>();
    state->name = name;
    state->plain = plainOf(charset);
    state->iso2022 = iso2022;
    state->utf8 = charset == kUtf8;
    state->ctx.asReference = asReference;
    state->ctx.bytesBack = bytesBack && !iso2022;
    state->setOverrides(charset, choices);
    state_ = std::move(state);
    return true;
}

bool ZynCharsetCodec::Encoder::encode(const char16_t* text, std::size_t length, bool last, std::string& out,
                                      std::vector<long>* unmappable) {
    if (!state_) return false;
    State& s = *state_;
    if (!text) {
        text = u"";
        length = 0;
    }
    const std::size_t listed = unmappable ? unmappable->size() : 0;
    s.ctx.base = reinterpret_cast<const UChar*>(text);
    s.ctx.unmappable = unmappable;
    const UChar* source = reinterpret_cast<const UChar*>(text);
    const UChar* const sourceLimit = source + length;
    if (s.utf8) {
        s.reserve(length * 3 + 64);
        return s.writeUtf8(text, length, last, out);
    }
    // While no converter is open it holds nothing and ISO-2022-JP is still in ASCII: plain
    // text to the end needs neither a flush nor a shift back.
    const std::size_t plain = s.writePlain(text, length, out);
    if (!s.conv && plain == length) return true;
    if (!s.converter()) return false;
    source += plain;
    if (!s.iso2022) {
        s.reserve(length * 3 + 64);  // UTF-8's most a unit; more goes in further passes
        // The runs between units with codes of their own go through the converter, each
        // ended with a flush: such a unit is never half of a pair, so a half the converter
        // would hold before it is a lone one anyway.
        for (;;) {
            // The character after a place mark, at the code the mark gives.
            if (s.placeRank >= 0 && source < sourceLimit) {
                const std::uint32_t code = s.placeCode(char16_t(*source), s.placeRank);
                s.placeRank = -1;
                if (code) {
                    State::writeCode(code, out);
                    ++source;
                    continue;
                }
            }
            const UChar* const stop = s.nextOverridden(source, sourceLimit);
            if (!s.convert(source, stop, stop == sourceLimit ? last : true, out)) return false;
            if (stop == sourceLimit) return true;
            const char16_t unit = char16_t(*stop);
            if (State::markRank(unit) >= 0) s.placeRank = State::markRank(unit);
            else s.writeOverride(unit, static_cast<std::size_t>(stop - s.ctx.base), out);
            source = stop + 1;
        }
    }
    // ISO-2022-JP: passes small enough that their EUC-JP bytes (a reference of at most 10
    // bytes a unit, and a pair held from the pass before) never overflow the buffer, so
    // every byte keeps the source index it came from.
    s.reserve((length + 32) * 10);
    char* const bufferStart = s.buffer.get();
    char* const bufferLimit = bufferStart + s.bufferSize;
    const std::size_t passUnits = s.bufferSize / 10 - 16;
    std::size_t from = plain;
    do {
        const std::size_t count = std::min(length - from, passUnits);
        const bool flush = last && from + count == length;
        char* target = bufferStart;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(s.conv.get(), &target, bufferLimit, &source, source + count, s.offsets.get(), flush,
                         &status);
        if (U_FAILURE(status)) return false;
        s.writeJis(text, length, from, static_cast<std::size_t>(target - bufferStart), out);
        from += count;
    } while (from < length);
    if (!s.placeTable.empty() && length > 0) s.placeRank = State::markRank(text[length - 1]);
    if (last) s.endJis(out);
    // References and JIS X 0212 characters were listed in two runs.
    if (unmappable) std::sort(unmappable->begin() + long(listed), unmappable->end());
    return true;
}

namespace ZynCharsetCodec {

namespace {

// Calls `use` with each code of the duplicate table the bytes hold, in order (ISO-2022-JP
// looked at in the EUC-JP bytes it stands for, where its JIS X 0208 pairs are EUC-JP's
// two-byte codes, and only those).
template <typename Use>
void forEachDuplicateCode(int charset, const char* bytes, std::size_t length, Use use) {
    const std::span<const DuplicateCode> table = duplicateCodes(charset);
    if (table.empty() || !bytes) return;
    std::string euc;
    const int grammar = charset == kIso2022Jp ? kEucJp : charset;
    if (charset == kIso2022Jp) {
        euc = iso2022ToEuc(bytes, length);
        bytes = euc.data();
        length = euc.size();
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    // Every code held at two places is of two bytes or more beyond ASCII: text of ASCII
    // alone (a small English page read in the default charset) has none.
    if (plainBytes(bytes, length, Plain::Ascii) == length) return;
    const CodeBits& bits = codeBits(grammar);
    std::size_t i = 0;
    while (i < length) {
        if (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (!(word & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const std::size_t n = sequenceLength(grammar, p + i, length - i);
        if (n > 1) {
            std::uint32_t code = 0;
            for (std::size_t k = 0; k < n; ++k) code = (code << 8) | p[i + k];
            const DuplicateCode* d = bits.maybe(code) ? findDuplicateCode(table, code) : nullptr;
            if (d && (charset != kIso2022Jp || n == 2)) use(d, i);
        }
        i += n;
    }
}

// The code a choice gives a character: the one chosen, else the one written by itself.
std::uint32_t chosenCode(const CodeChoices& choices, std::span<const DuplicateCode> table, char16_t unit) {
    for (const CodeChoice& c : choices.codes)
        if (c.unit == unit) return c.code;
    for (const DuplicateCode& d : table)
        if (d.unit == unit && d.written) return d.code;
    return 0;
}

}  // namespace

CodeChoices codeChoices(int charset, const char* bytes, std::size_t length) {
    CodeChoices choices;
    choices.charset = charset;
    struct Use {
        const DuplicateCode* code;
        std::size_t count;
        std::size_t first;
    };
    std::vector<Use> uses;
    forEachDuplicateCode(charset, bytes, length, [&](const DuplicateCode* d, std::size_t at) {
        auto found = std::find_if(uses.begin(), uses.end(), [&](const Use& u) { return u.code == d; });
        if (found == uses.end()) uses.push_back({d, 1, at});
        else ++found->count;
    });
    // Each character's code: the one used most, the first met of equals.
    std::stable_sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
        if (a.code->unit != b.code->unit) return a.code->unit < b.code->unit;
        return a.count != b.count ? a.count > b.count : a.first < b.first;
    });
    for (std::size_t k = 0; k < uses.size(); ++k) {
        if (k > 0 && uses[k - 1].code->unit == uses[k].code->unit) {
            choices.mixed = true;
            continue;
        }
        if (!uses[k].code->written) choices.codes.push_back({uses[k].code->unit, uses[k].code->code});
    }
    return choices;
}

bool markCodePlaces(const char* bytes, std::size_t length, CodeChoices& choices, std::u16string& text) {
    if (!choices.mixed || choices.marked) return false;
    const std::span<const DuplicateCode> table = duplicateCodes(choices.charset);
    // The places of the characters written at two codes, in the order of the bytes: the rank
    // of the code of each, -1 where it is the character's choice.
    struct Place {
        char16_t unit;
        int rank;
    };
    std::vector<Place> places;
    std::vector<std::pair<char16_t, std::uint32_t>> chosen;  // of each character met
    forEachDuplicateCode(choices.charset, bytes, length, [&](const DuplicateCode* d, std::size_t) {
        auto known = std::find_if(chosen.begin(), chosen.end(), [&](const auto& c) { return c.first == d->unit; });
        if (known == chosen.end()) known = chosen.insert(chosen.end(), {d->unit, chosenCode(choices, table, d->unit)});
        places.push_back({d->unit, known->second == d->code ? -1 : rankOf(table, d)});
    });
    // Only characters with a place at another code need their places followed in the text.
    std::vector<std::uint64_t> followed(0x10000 / 64, 0);
    for (const Place& p : places)
        if (p.rank >= 0) followed[p.unit >> 6] |= std::uint64_t(1) << (p.unit & 63);
    std::erase_if(places, [&](const Place& p) { return !((followed[p.unit >> 6] >> (p.unit & 63)) & 1); });
    if (places.empty()) return false;
    std::u16string marked;
    marked.reserve(text.size() + places.size());
    std::size_t next = 0;
    for (const char16_t unit : text) {
        if ((followed[unit >> 6] >> (unit & 63)) & 1) {
            // The text holds the characters in the order of their codes.
            if (next == places.size() || places[next].unit != unit) return false;
            if (places[next].rank >= 0) marked += char16_t(kCodePlaceMark + places[next].rank);
            ++next;
        }
        marked += unit;
    }
    if (next != places.size()) return false;
    text.swap(marked);
    choices.marked = true;
    return true;
}

const char* icuName(int charset) {
    switch (charset) {
        case kShiftJis: return "ibm-943_P15A-2003";  // Windows-31J
        case kEucJp: return "euc-jp-2007";
        case kUtf8: return "UTF-8";
        case kGb18030: return "gb18030";
        case kUtf16Le: return "UTF-16LE";
        case kUtf16Be: return "UTF-16BE";
        // Every byte is a character of its own and comes back as it was (0x81, 0x8D, 0x8F,
        // 0x90 and 0x9D as the C1 controls of the same code), as browsers read it.
        case kWindows1252: return "windows-1252";
        // Bytes beyond 0x7F are ill-formed, and characters beyond U+007F have no form.
        case kAscii: return "US-ASCII";
        default: return nullptr;
    }
}

bool decode(int charset, const char* bytes, std::size_t length, std::u16string& out, int* invalid,
            bool flush, bool keepBytes) {
    if (invalid) *invalid = 0;
    out.clear();
    if (!bytes) length = 0;
    if (charset == kIso2022Jp) {
        // The EUC-JP stream no longer holds the page's own bytes: none can be kept.
        std::string euc = iso2022ToEuc(bytes, length);
        return decodeTable(icuName(kEucJp), plainOf(kEucJp), euc.data(), euc.size(), out, invalid, flush, false);
    }
    if (charset == kUtf8) return decodeUtf8(bytes ? bytes : "", length, out, invalid, flush, keepBytes);
    const char* name = icuName(charset);
    if (!name) return false;
    if (!decodeTable(name, plainOf(charset), bytes ? bytes : "", length, out, invalid, flush, keepBytes)) return false;
    if (charset == kGb18030) readGbAsBrowsers(out.data(), out.size());
    return true;
}

bool decodeInPieces(int charset, const char* bytes, std::size_t length, bool flush,
                    const std::function<bool(std::u16string_view)>& take, int* invalid, std::size_t* read) {
    if (invalid) *invalid = 0;
    if (read) *read = 0;
    if (!bytes) length = 0;
    const char* name = icuName(charset);
    if (name && charset != kUtf8)
        return decodeIcuInPieces(name, plainOf(charset), charset == kGb18030, bytes ? bytes : "", length, flush, take,
                                 invalid, read);
    // UTF-8 and ISO-2022-JP have readers of their own: their text is made whole.
    std::u16string text;
    if (!decode(charset, bytes, length, text, invalid, flush)) return false;
    if (read) *read = length;
    return text.empty() || take(text);
}

bool isUtf8(const char* bytes, std::size_t length, bool flush) {
    if (!bytes) return true;
    std::size_t written = 0;
    const std::size_t read = decodeWellFormedUtf8<false>(bytes, length, nullptr, written);
    if (read == length) return true;
    // Cut data may end inside a sequence: the converter judges the last few bytes.
    if (flush || length - read >= 4) return false;
    std::u16string rest;
    int invalid = 0;
    return decodeIcu("UTF-8", bytes + read, length - read, rest, &invalid, false, false) && invalid == 0;
}

bool encode(int charset, const char16_t* text, std::size_t length, bool asReference,
            std::string& out, std::vector<long>* unmappable) {
    if (unmappable) unmappable->clear();
    out.clear();
    Encoder encoder;
    if (!encoder.open(charset, asReference)) return false;
    out.reserve(length + 64);  // at least a byte a unit in every charset written here
    return encoder.encode(text, text ? length : 0, true, out, unmappable);
}

}  // namespace ZynCharsetCodec
