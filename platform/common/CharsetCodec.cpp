#include "platform/common/CharsetCodec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Charset codes (those of CodeConv::Charset).
constexpr int kShiftJis = 1, kIso2022Jp = 2, kEucJp = 3, kUtf8 = 4, kGb18030 = 5,
              kUtf16Le = 8, kUtf16Be = 9;

// Output is produced in pieces of this size.
constexpr std::size_t kChunk = 256 * 1024;

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
        if (c) ucnv_close(c);
        return nullptr;
    }
    return ConverterPtr(c);
}

// ---- decoding ----

struct ToUContext {
    int invalid = 0;
};

void countingToU(const void* context, UConverterToUnicodeArgs* args, const char* /*units*/,
                 int32_t /*length*/, UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
    auto* ctx = static_cast<ToUContext*>(const_cast<void*>(context));
    ++ctx->invalid;
    static const UChar kReplacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

bool decodeIcu(const char* name, const char* bytes, std::size_t length, std::u16string& out,
               int* invalid, bool flush) {
    ConverterPtr conv = openConverter(name);
    if (!conv) return false;
    ToUContext ctx;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), countingToU, &ctx, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return false;
    // Decoded straight into out: a byte gives at most one UTF-16 unit in the charsets read
    // here, so the first size nearly always holds the whole text; it doubles if not.
    out.assign(length + 64, u'\0');
    std::size_t written = 0;
    const char* source = bytes;
    const char* sourceLimit = bytes + length;
    for (;;) {
        UChar* begin = reinterpret_cast<UChar*>(out.data());
        UChar* target = begin + written;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(conv.get(), &target, begin + out.size(), &source, sourceLimit, nullptr, flush,
                       &status);
        written = static_cast<std::size_t>(target - begin);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            out.clear();
            return false;
        }
        break;
    }
    out.resize(written);
    if (invalid) *invalid = ctx.invalid;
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
    const UChar* base = nullptr;
    std::vector<long>* unmappable = nullptr;
    bool asReference = false;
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
    if (ctx->unmappable) ctx->unmappable->push_back(static_cast<long>(args->source - ctx->base) - length);
    *err = U_ZERO_ERROR;
    if (ctx->asReference) writeReference(args, codePoint, err);
}

bool encodeIcu(const char* name, const char16_t* text, std::size_t length, bool asReference,
               std::string& out, std::vector<long>* unmappable, std::vector<int32_t>* offsets) {
    ConverterPtr conv = openConverter(name);
    if (!conv) return false;
    FromUContext ctx;
    ctx.base = reinterpret_cast<const UChar*>(text);
    ctx.unmappable = unmappable;
    ctx.asReference = asReference;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(conv.get(), recordingFromU, &ctx, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return false;
    out.clear();
    out.reserve(length + 64);  // at least a byte a unit in every charset written here
    if (offsets) offsets->clear();
    // With offsets the whole text goes in one pass (bytes carried over between passes
    // lose their offsets): room for the worst case, a reference of 10 bytes per unit.
    std::string buffer(offsets ? length * 10 + 64 : std::min<std::size_t>(length * 3 + 64, kChunk), '\0');
    std::vector<int32_t> offsetBuffer(offsets ? buffer.size() : 0);
    const UChar* source = reinterpret_cast<const UChar*>(text);
    const UChar* sourceLimit = source + length;
    for (;;) {
        char* target = buffer.data();
        const UChar* chunkStart = source;
        status = U_ZERO_ERROR;
        ucnv_fromUnicode(conv.get(), &target, buffer.data() + buffer.size(), &source, sourceLimit,
                         offsets ? offsetBuffer.data() : nullptr, true, &status);
        std::size_t produced = static_cast<std::size_t>(target - buffer.data());
        out.append(buffer.data(), produced);
        if (offsets) {
            // Offsets count from the source position where this pass started.
            int32_t shift = static_cast<int32_t>(chunkStart - reinterpret_cast<const UChar*>(text));
            for (std::size_t k = 0; k < produced; ++k)
                offsets->push_back(offsetBuffer[k] < 0 ? -1 : offsetBuffer[k] + shift);
        }
        if (status == U_BUFFER_OVERFLOW_ERROR) continue;
        if (U_FAILURE(status)) return false;
        break;
    }
    return true;
}

// ISO-2022-JP from the EUC-JP bytes of the text: runs of JIS X 0208 after ESC $ B,
// half-width katakana after ESC ( I, ASCII after ESC ( B; ends in ASCII. JIS X 0212
// characters (EUC-JP SS3) have no place in ISO-2022-JP and count as unmappable.
bool encodeIso2022(const char16_t* text, std::size_t length, bool asReference, std::string& out,
                   std::vector<long>* unmappable) {
    std::string euc;
    std::vector<int32_t> offsets;
    if (!encodeIcu("euc-jp-2007", text, length, asReference, euc, unmappable, &offsets))
        return false;
    enum Mode { Ascii, Kana, Jis0208 } mode = Ascii;
    auto switchTo = [&](Mode m) {
        if (mode == m) return;
        if (m == Ascii) out += "\x1B(B";
        else if (m == Kana) out += "\x1B(I";
        else out += "\x1B$B";
        mode = m;
    };
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(euc.data());
    std::size_t n = euc.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char b = p[i];
        if (b < 0x80) {
            switchTo(Ascii);
            out += static_cast<char>(b);
            ++i;
        } else if (b == 0x8E && i + 1 < n) {
            switchTo(Kana);
            out += static_cast<char>(p[i + 1] & 0x7F);
            i += 2;
        } else if (b == 0x8F && i + 2 < n) {
            long at = offsets[i];
            if (at >= 0 && unmappable) unmappable->push_back(at);
            if (asReference && at >= 0) {
                char32_t cp = text[at];
                if (cp >= 0xD800 && cp <= 0xDBFF && static_cast<std::size_t>(at) + 1 < length)
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (text[at + 1] - 0xDC00);
                switchTo(Ascii);
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#%d;", static_cast<int>(cp));
                out += ref;
            }
            i += 3;
        } else if (i + 1 < n) {
            switchTo(Jis0208);
            out += static_cast<char>(b & 0x7F);
            out += static_cast<char>(p[i + 1] & 0x7F);
            i += 2;
        } else {
            ++i;
        }
    }
    switchTo(Ascii);
    if (unmappable) std::sort(unmappable->begin(), unmappable->end());
    return true;
}

}  // namespace

namespace ZynCharsetCodec {

const char* icuName(int charset) {
    switch (charset) {
        case kShiftJis: return "ibm-943_P15A-2003";  // Windows-31J
        case kEucJp: return "euc-jp-2007";
        case kUtf8: return "UTF-8";
        case kGb18030: return "gb18030";
        case kUtf16Le: return "UTF-16LE";
        case kUtf16Be: return "UTF-16BE";
        default: return nullptr;
    }
}

bool decode(int charset, const char* bytes, std::size_t length, std::u16string& out, int* invalid,
            bool flush) {
    if (invalid) *invalid = 0;
    out.clear();
    if (!bytes) length = 0;
    if (charset == kIso2022Jp) {
        std::string euc = iso2022ToEuc(bytes, length);
        return decodeIcu("euc-jp-2007", euc.data(), euc.size(), out, invalid, flush);
    }
    const char* name = icuName(charset);
    if (!name) return false;
    return decodeIcu(name, bytes ? bytes : "", length, out, invalid, flush);
}

bool encode(int charset, const char16_t* text, std::size_t length, bool asReference,
            std::string& out, std::vector<long>* unmappable) {
    if (unmappable) unmappable->clear();
    out.clear();
    if (!text) length = 0;
    if (charset == kIso2022Jp)
        return encodeIso2022(text ? text : u"", length, asReference, out, unmappable);
    const char* name = icuName(charset);
    if (!name) return false;
    return encodeIcu(name, text ? text : u"", length, asReference, out, unmappable, nullptr);
}

}  // namespace ZynCharsetCodec
