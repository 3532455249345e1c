// Text made of bytes that are their own characters is read and written without a converter:
// the text, the bytes, the counts and the unmappable positions are still exactly what ICU's
// converter gives, wherever the plain part ends and however the text is cut into pieces.
#include "IcuReference.h"
#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 6 and 7 are left out because the codec refuses them, as the test of unknown charsets shows.
constexpr int kShiftJis = 1, kIso2022Jp = 2, kEucJp = 3, kUtf8 = 4, kGb18030 = 5, kUtf16Le = 8;
// The charsets for the decoding loops. ISO-2022-JP, which switches modes by escape sequences, has
// a test of its own with the bytes spelled out.
const int kTableCharsets[] = {kShiftJis, kEucJp, kGb18030};

// ---- ICU's converter alone, with the callbacks' rules of the library ----

std::u16string converted(int charset, const std::string& bytes, bool flush, bool keepBytes, int& invalid) {
    // Returns the reference text and sets invalid to the reference count of ill-formed input.
    return zyntest::icuDecoded(ZynCharsetCodec::icuName(charset), bytes, flush, keepBytes, invalid);
}

// What the callback needs and collects during one conversion. ICU hands it back as an untyped
// context pointer, so it has to outlive the ucnv_fromUnicode call.
struct FromUReference {
    const UChar* base = nullptr;
    std::vector<long> unmappable;
    bool bytesBack = false;
};

// ICU calls this for each character it cannot write. The character is either turned back into the
// byte it stands for or dropped and its position noted.
void referenceFromU(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t length,
                    UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err) {
    // Reasons above UCNV_IRREGULAR are reset, close and clone notices, not characters; there is
    // nothing to record and the error must stay as it is.
    if (reason > UCNV_IRREGULAR) return;
    auto* ref = static_cast<FromUReference*>(const_cast<void*>(context));
    *err = U_ZERO_ERROR;
    // The range check comes before the cast: cut to 16 bits, U+1DC80 would become 0xDC80 and pass
    // for a kept byte. A negative value means the unit stands for no byte.
    const int kept = codePoint <= 0xFFFF ? ZynCharsetCodec::illFormedByte(char16_t(codePoint)) : -1;
    if (ref->bytesBack && kept >= 0 && length == 1) {
        const char byte = static_cast<char>(kept);
        // Writes the byte as it is, past the charset's table, and the early return keeps it out of
        // the unmappable list.
        ucnv_cbFromUWriteBytes(args, &byte, 1, 0, err);
        return;
    }
    // The source pointer already stands behind the character, so its length is taken off to get
    // its start. In "ab" and a surrogate pair it is at 4, the length is 2 and the position noted
    // is 2.
    ref->unmappable.push_back(static_cast<long>(args->source - ref->base) - length);
}

struct Encoded {
    std::string bytes;
    std::vector<long> unmappable;
    // Compares bytes and positions together, so one EXPECT_EQ covers both.
    bool operator==(const Encoded&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print a failed comparison; bytes outside
// printable ASCII come out as \x and two hex digits.
void PrintTo(const Encoded& e, std::ostream* os) {
    *os << '"';
    // The unsigned type matters: a negative char shifted right would index before the start of
    // kHex.
    for (unsigned char c : e.bytes) {
        static const char kHex[] = "0123456789ABCDEF";
        if (c >= 0x20 && c < 0x7F) *os << c;
        else *os << "\\x" << kHex[c >> 4] << kHex[c & 15];
    }
    *os << "\" unmappable:";
    for (long at : e.unmappable) *os << ' ' << at;
}

// Converts the whole text in one call to ICU, with referenceFromU in place of ICU's own
// substitution. The result is what the library's Encoder is measured against.
Encoded encodedByIcu(int charset, const std::u16string& text, bool bytesBack) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(ZynCharsetCodec::icuName(charset), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    FromUReference ref;
    ref.base = reinterpret_cast<const UChar*>(text.data());
    ref.bytesBack = bytesBack;
    ucnv_setFromUCallBack(conv, referenceFromU, &ref, nullptr, nullptr, &status);
    // Four bytes for each unit, the longest form GB18030 has, and some spare, so that one call is
    // enough and no overflow has to be handled.
    std::string out(text.size() * 4 + 16, '\0');
    char* target = out.data();
    const UChar* source = ref.base;
    // The flush argument is true, so a lead half at the end of the text is reported instead of
    // being held back for more input.
    ucnv_fromUnicode(conv, &target, out.data() + out.size(), &source, ref.base + text.size(), nullptr, true, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    out.resize(static_cast<std::size_t>(target - out.data()));
    ucnv_close(conv);
    return {out, ref.unmappable};
}

// The Encoder given the text in two pieces cut at `cut` (the whole text in one when cut is
// its length); unmappable positions as indexes into the whole text.
Encoded encodedInPieces(int charset, const std::u16string& text, std::size_t cut, bool bytesBack) {
    ZynCharsetCodec::Encoder encoder;
    EXPECT_TRUE(encoder.open(charset, false, bytesBack));
    Encoded e;
    std::vector<long> found;
    // Only the last piece is flushed. With the cut at the end this call is already the last one;
    // otherwise the encoder has to keep a split pair or a shift state for the next call.
    EXPECT_TRUE(encoder.encode(text.data(), cut, cut == text.size(), e.bytes, &found));
    e.unmappable = found;
    if (cut < text.size()) {
        found.clear();
        // The bytes of the second piece are appended to those of the first, so e.bytes ends up
        // holding the whole output.
        EXPECT_TRUE(encoder.encode(text.data() + cut, text.size() - cut, true, e.bytes, &found));
        // Positions are relative to the piece. They are signed because a character can start in
        // the piece before: a pair at 2 cut at 3 has to come as -1, so that 3 + -1 gives 2.
        for (long at : found) e.unmappable.push_back(long(cut) + at);
    }
    return e;
}

// Takes the sample's bytes from ICU, so that each charset's cases hold Japanese that is valid in
// it.
std::string japaneseIn(int charset) { return encodedByIcu(charset, u"日本語", false).bytes; }

// ---- the cases ----

struct ByteCase {
    const char* name;
    std::string bytes;
};

// The cases put the end of the plain run at the start, in the middle, at the end and beyond one
// piece. The last one keeps only the first byte of a character, where it matters whether more data
// may follow. Literals are split after some hex escapes because an escape would swallow the hex
// digits behind it, as in \x1C followed by cd.
std::vector<ByteCase> byteCases(int charset) {
    const std::string japanese = japaneseIn(charset);
    std::string allAscii;
    for (int c = 0; c < 0x80; ++c) allAscii += static_cast<char>(c);
    return {
        {"empty", ""},
        {"plain ASCII", "<p class=\"a\">Hello, world</p>\r\n"},
        {"plain ASCII beyond a piece", std::string(20000, 'x') + "<br>"},
        {"every byte below 0x80", allAscii},
        {"the bytes Shift_JIS swaps", "abcdefgh\x1A" "ab\x1C" "cd\x7F"},
        {"one swapped byte after long ASCII", std::string(100, 'a') + "\x7F"},
        {"ASCII then Japanese", "<title>" + japanese},
        {"Japanese then ASCII", japanese + "</title>abcdefghij"},
        {"ill-formed byte in ASCII", "abcdefgh\xFF" "ijklmnop"},
        {"sequence cut at the end", "abcdefgh" + japanese.substr(0, 1)},
    };
}

struct UnitCase {
    const char* name;
    std::u16string text;
};

// Apart from plain text and Japanese, these are the units that need care: surrogates paired, alone
// and at the end, units that stand for kept bytes, and a character that makes the unmappable lists
// differ between charsets.
const UnitCase kUnitCases[] = {
    {"empty", u""},
    {"plain ASCII", u"<p class=\"a\">Hello, world</p>\r\n"},
    {"the units Shift_JIS swaps", u"abcd\x1A" u"ab\x1C" u"c\x7F"},
    {"ASCII then Japanese", u"<title>日本語</title>"},
    {"Japanese then ASCII", u"日本語</title>abcdefgh"},
    {"a pair", u"ab\U0001F600cd"},
    {"lone lead half", u"ab\xD83D" u"cd"},
    {"lone trail half", u"ab\xDE00" u"cd"},
    {"lead half at the end", u"abc\xD83D"},
    {"units of kept bytes", u"abc\xDC80\xDCFF" u"def"},
    {"a character no Japanese charset holds", u"abc\xAC00" u"def"},
};

}  // namespace

TEST(PlainTextCodec, DecodingGivesTheConvertersTextAndCount) {
    for (int charset : kTableCharsets) {
        for (const ByteCase& c : byteCases(charset)) {
            for (bool flush : {true, false}) {
                for (bool keepBytes : {false, true}) {
                    SCOPED_TRACE(std::string(ZynCharsetCodec::icuName(charset)) + ": " + c.name +
                                 (flush ? ", flushed" : ", cut") + (keepBytes ? ", bytes kept" : ""));
                    int expectedInvalid = 0;
                    const std::u16string expected = converted(charset, c.bytes, flush, keepBytes, expectedInvalid);
                    // The old content must be gone afterwards: decode replaces the text and does
                    // not append to it.
                    std::u16string text = u"left over";
                    // Starting from -1 shows that the count is written even when it is 0.
                    int invalid = -1;
                    ASSERT_TRUE(ZynCharsetCodec::decode(charset, c.bytes.data(), c.bytes.size(), text, &invalid, flush,
                                                        keepBytes));
                    EXPECT_EQ(text, expected);
                    EXPECT_EQ(invalid, expectedInvalid);
                    // The call in pieces below is made without keeping bytes, so it is compared
                    // only with that reference.
                    if (keepBytes) continue;
                    std::u16string pieces;
                    std::vector<std::size_t> sizes;
                    invalid = -1;
                    ASSERT_TRUE(ZynCharsetCodec::decodeInPieces(
                        charset, c.bytes.data(), c.bytes.size(), flush,
                        [&](std::u16string_view piece) {
                            pieces += piece;
                            sizes.push_back(piece.size());
                            return true;
                        },
                        &invalid));
                    EXPECT_EQ(pieces, expected);
                    EXPECT_EQ(invalid, expectedInvalid);
                    // Each piece but the last is full. The 20000 x and <br> make 20004 units:
                    // 8192, 8192 and 3620. Writing k + 1 on the left keeps the loop from running
                    // when there are no pieces.
                    for (std::size_t k = 0; k + 1 < sizes.size(); ++k) EXPECT_EQ(sizes[k], 8192u);
                }
            }
        }
    }
}

TEST(PlainTextCodec, EachByteBelow0x80ReadsAsTheConverterReadsIt) {
    for (int charset : kTableCharsets) {
        for (int c = 0; c < 0x80; ++c) {
            SCOPED_TRACE(std::string(ZynCharsetCodec::icuName(charset)) + ", byte " + std::to_string(c));
            const std::string bytes(1, static_cast<char>(c));
            int expectedInvalid = 0;
            const std::u16string expected = converted(charset, bytes, true, false, expectedInvalid);
            std::u16string text;
            int invalid = -1;
            ASSERT_TRUE(ZynCharsetCodec::decode(charset, bytes.data(), 1, text, &invalid));
            EXPECT_EQ(text, expected);
            EXPECT_EQ(invalid, expectedInvalid);
            // The way back is checked too: a byte read as another character, as with the swapped
            // ones, must be written as the same byte again.
            std::string back;
            ASSERT_TRUE(ZynCharsetCodec::encode(charset, expected.data(), expected.size(), false, back, nullptr));
            EXPECT_EQ(back, bytes);
        }
    }
}

TEST(PlainTextCodec, DecodingAPieceThatStopsEndsTheReading) {
    const std::string bytes(20000, 'a');
    int pieces = 0;
    // 20000 bytes would make three pieces. The callback refuses the second, so the third is not
    // delivered and the call itself returns false.
    EXPECT_FALSE(ZynCharsetCodec::decodeInPieces(kShiftJis, bytes.data(), bytes.size(), true,
                                                 [&](std::u16string_view) { return ++pieces < 2; }, nullptr));
    EXPECT_EQ(pieces, 2);
}

// UTF-8 and UTF-16LE join the table charsets here, since the Encoder has to match ICU's bytes and
// positions for them as well.
TEST(PlainTextCodec, EncodingGivesTheConvertersBytesInOnePieceOrTwo) {
    for (int charset : {kShiftJis, kEucJp, kGb18030, kUtf8, kUtf16Le}) {
        for (const UnitCase& c : kUnitCases) {
            for (bool bytesBack : {false, true}) {
                const Encoded expected = encodedByIcu(charset, c.text, bytesBack);
                // Both ends are included: 0 gives an empty first piece and the full length a
                // single flushed call. The cuts between fall inside surrogate pairs too.
                for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
                    SCOPED_TRACE(std::string(ZynCharsetCodec::icuName(charset)) + ": " + c.name + ", cut at " +
                                 std::to_string(cut) + (bytesBack ? ", bytes back" : ""));
                    EXPECT_EQ(encodedInPieces(charset, c.text, cut, bytesBack), expected);
                }
                // The one-shot encode is called without asking for bytes back, so it is held only
                // against that reference.
                if (bytesBack) continue;
                Encoded whole;
                ASSERT_TRUE(ZynCharsetCodec::encode(charset, c.text.data(), c.text.size(), false, whole.bytes,
                                                    &whole.unmappable));
                EXPECT_EQ(whole, expected);
            }
        }
    }
}

TEST(PlainTextCodec, Iso2022JpIsWrittenAndReadTheSameWithPlainTextAroundJapanese) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string bytes;
    };
    // ESC $ B switches to two-byte Japanese and ESC ( B back to ASCII; 日 is F| and 本 is K\. Plain
    // text before the first switch gets no escape, and the text must end in ASCII mode.
    const Case cases[] = {
        {"plain ASCII", u"<p>abc</p>\r\n", "<p>abc</p>\r\n"},
        {"ASCII then Japanese", u"abc日本", "abc\x1B$BF|K\\\x1B(B"},
        {"Japanese then ASCII", u"日本abc", "\x1B$BF|K\\\x1B(Babc"},
        {"ASCII, Japanese, ASCII", u"a日b", "a\x1B$BF|\x1B(Bb"},
    };
    for (const Case& c : cases) {
        // A cut between 日 and 本 must not add a switch back and forth: the mode lasts from one call
        // to the next.
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
            const Encoded e = encodedInPieces(kIso2022Jp, c.text, cut, false);
            EXPECT_EQ(e.bytes, c.bytes);
            EXPECT_TRUE(e.unmappable.empty());
        }
        std::u16string text;
        int invalid = -1;
        ASSERT_TRUE(ZynCharsetCodec::decode(kIso2022Jp, c.bytes.data(), c.bytes.size(), text, &invalid));
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(invalid, 0) << c.name;
    }
    // A character ISO-2022-JP cannot hold, after plain text: listed where it stands.
    const Encoded e = encodedInPieces(kIso2022Jp, u"ab\xAC00" u"c", 1, false);
    EXPECT_EQ(e.bytes, "abc");
    // The character is second in its piece, index 1, and the piece starts at 1, which gives 2. It
    // is dropped from the bytes without leaving an escape sequence behind.
    EXPECT_EQ(e.unmappable, std::vector<long>{2});
}

TEST(PlainTextCodec, UnknownCharsetsAreStillRefused) {
    ZynCharsetCodec::Encoder encoder;
    EXPECT_FALSE(encoder.open(6, false));
    EXPECT_FALSE(encoder.open(7, false));
    std::string out;
    // After a failed open the encoder refuses text as well.
    EXPECT_FALSE(encoder.encode(u"abc", 3, true, out, nullptr));
    EXPECT_FALSE(ZynCharsetCodec::encode(0, u"abc", 3, false, out, nullptr));
    std::u16string text;
    EXPECT_FALSE(ZynCharsetCodec::decode(6, "abc", 3, text, nullptr));
    EXPECT_FALSE(ZynCharsetCodec::decodeInPieces(7, "abc", 3, true, [](std::u16string_view) { return true; }, nullptr));
}

// ICU keeps the table of every converter opened in its cache, and flushing the cache answers
// how many tables it let go: reading and writing plain text must load none.
TEST(PlainTextCodec, PlainTextLoadsNoConverterTable) {
    // Empties the cache first, so that tables left by earlier tests are not counted below.
    ucnv_flushCache();
    const std::string page = "<html><head><title>Plain</title></head><body><p>Hello</p></body></html>\n";
    for (int charset : {kShiftJis, kIso2022Jp, kEucJp, kGb18030}) {
        SCOPED_TRACE(charset);
        std::u16string text;
        ASSERT_TRUE(ZynCharsetCodec::decode(charset, page.data(), page.size(), text, nullptr));
        ASSERT_TRUE(ZynCharsetCodec::decodeInPieces(charset, page.data(), page.size(), true,
                                                    [](std::u16string_view) { return true; }, nullptr));
        std::string bytes;
        ASSERT_TRUE(ZynCharsetCodec::encode(charset, text.data(), text.size(), false, bytes, nullptr));
        EXPECT_EQ(bytes, page);
        EXPECT_EQ(ucnv_flushCache(), 0);
    }
    // A page opened with detection and saved in the charset found (the default one).
    CodeConv conv;
    // Detection runs on the page too, and must settle on a charset without opening a converter.
    ASSERT_NE(conv.Import(page.data(), static_cast<unsigned long>(page.size()), CodeConv::CHARSET_AUTO), nullptr);
    const char* saved = conv.Export(conv.GetText(), long(conv.GetLength()));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::string(saved, conv.GetExportLength()), page);
    EXPECT_EQ(ucnv_flushCache(), 0);
    // The count does tell: a Japanese character loads the table.
    std::string bytes;
    ASSERT_TRUE(ZynCharsetCodec::encode(kEucJp, u"日本", 2, false, bytes, nullptr));
    EXPECT_GT(ucnv_flushCache(), 0);
}
