// UTF-8 decoding: the text, the count of ill-formed sequences and the bytes kept for them
// are what ICU's UTF-8 converter gives, wherever the well-formed runs stop.
#include "IcuReference.h"
#include "platform/common/CharsetCodec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The number by which the codec's decode and encode are asked for UTF-8.
constexpr int kUtf8 = 4;

// The bytes through ICU's converter alone.
std::u16string converted(const std::string& bytes, bool flush, bool keepBytes, int& invalid) {
    // The expected text and count come from ICU at run time, so a new case needs only its bytes.
    return zyntest::icuDecoded("UTF-8", bytes, flush, keepBytes, invalid);
}

// The bytes are a string with its own length, since one case holds NUL bytes and would end at the
// first of them as a plain literal.
struct Case {
    const char* name;
    std::string bytes;
};

// The ASCII cases have 7, 8, 16 and 9 bytes, around the ends of words of eight. Literals such as
// "a\x80" "b" are split because a hex escape takes in every hex digit that follows: "\x80b" would
// be read as one escape.
const Case kCases[] = {
    {"empty", ""},
    {"one ASCII byte", "a"},
    {"ASCII ending a word early", "abcdefg"},
    {"ASCII of one word", "abcdefgh"},
    {"ASCII of two words", "abcdefghijklmnop"},
    {"ASCII past a word", "abcdefghi"},
    {"NUL bytes", std::string("a\0b\0\0\0\0\0\0\0c", 11)},
    {"two-byte at the end", "abcdefgh\xC3\xA9"},
    {"three-byte after a word", "abcdefgh\xE6\x97\xA5\xE6\x9C\xAC"},
    {"four-byte, a pair", "x\xF0\x9F\x98\x80y"},
    {"highest scalar", "\xF4\x8F\xBF\xBF"},
    {"cut two-byte", "abc\xC3"},
    {"cut three-byte", "abc\xE6\x97"},
    {"cut four-byte", "abc\xF0\x9F\x98"},
    {"lone continuation", "a\x80" "b"},
    {"overlong two-byte", "\xC0\xAF" "a"},
    {"overlong three-byte", "\xE0\x80\xAF" "a"},
    {"overlong four-byte", "\xF0\x80\x80\xAF" "a"},
    {"surrogate", "a\xED\xA0\x80" "b"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
    {"bytes never in UTF-8", "\xF5\xFE\xFF" "a"},
    {"Shift_JIS bytes", "\x93\xfa\x96\x7b\x8c\xea"},
    {"ill-formed in the middle of well-formed text",
     "\xE6\x97\xA5\xE6\x9C\xAC abcdefgh \xE8\xAA\x9E\xFF\xE8\xAA\x9E abcdefghijklmnop \xC3\xA9"},
    {"truncated sequence before ASCII", "\xE6\x97" "abcdefghij"},
};

}  // namespace

TEST(Utf8Decode, GivesTheConvertersTextAndCount) {
    for (const Case& c : kCases) {
        // With flush the text ends here, and a sequence cut off at its end is ill-formed. Without
        // it more bytes may follow, so the same cut need not be an error.
        for (bool flush : {true, false}) {
            for (bool keepBytes : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (flush ? ", flushed" : ", cut") + (keepBytes ? ", bytes kept" : ""));
                int expectedInvalid = 0;
                const std::u16string expected = converted(c.bytes, flush, keepBytes, expectedInvalid);
                // Text and count start with wrong values, so a decoder that appends to the text or
                // leaves the count unset fails, even for the empty input.
                std::u16string text = u"left over";
                int invalid = -1;
                ASSERT_TRUE(ZynCharsetCodec::decode(kUtf8, c.bytes.data(), c.bytes.size(), text, &invalid, flush,
                                                    keepBytes));
                EXPECT_EQ(text, expected);
                EXPECT_EQ(invalid, expectedInvalid);
                // The quick test must agree with the decoder: it says yes exactly when no
                // ill-formed sequence was counted.
                EXPECT_EQ(ZynCharsetCodec::isUtf8(c.bytes.data(), c.bytes.size(), flush), expectedInvalid == 0);
            }
        }
    }
}

TEST(Utf8Decode, LongTextWithAStrayByteNearItsEnd) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += "abc \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ";
    // The text is 280000 bytes long and the stray byte lands before the last byte of a character:
    // E6 9C AC becomes E6 9C 80 AC. The first three now form another valid character, U+6700, and
    // AC is left over as the one ill-formed byte.
    bytes.insert(bytes.size() - 5, "\x80");
    int expectedInvalid = 0;
    const std::u16string expected = converted(bytes, true, true, expectedInvalid);
    std::u16string text;
    int invalid = 0;
    ASSERT_TRUE(ZynCharsetCodec::decode(kUtf8, bytes.data(), bytes.size(), text, &invalid, true, true));
    EXPECT_EQ(invalid, 1);
    // ICU's count is pinned as well, so that the input is known to hold the single error it was
    // built for.
    EXPECT_EQ(expectedInvalid, 1);
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(ZynCharsetCodec::isUtf8(bytes.data(), bytes.size()));
}

// Long texts are decoded a few thousand bytes at a time: a sequence, well-formed or not,
// that straddles the end of such a run reads as it does anywhere else.
TEST(Utf8Decode, SequencesAcrossEveryPlaceNearTheEndOfARun) {
    // Well-formed sequences of two, three and four bytes, a three-byte one cut short before an
    // ASCII letter, a byte that never occurs in UTF-8, and a four-byte one cut short by the "t" of
    // "tail".
    const char* const sequences[] = {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xE6\x97" "a", "\xFF", "\xF0\x9F\x98"};
    for (const std::size_t run : {std::size_t(4096), std::size_t(8192)}) {
        // For a run of 4096 the sequence starts at 4091 up to 4097. Four bytes from 4092 just fit,
        // from 4093 the last one falls into the next run, and from 4096 all of them do. If the
        // decoder's run length changes, these places may no longer meet its end.
        for (std::size_t at = run - 5; at <= run + 1; ++at) {
            for (const char* sequence : sequences) {
                // The three-byte character at the end shows that decoding is in step again after
                // the border.
                const std::string bytes = std::string(at, 'a') + sequence + "tail \xE8\xAA\x9E";
                SCOPED_TRACE("at " + std::to_string(at) + ", " + std::to_string(std::string(sequence).size()) + " bytes");
                int expectedInvalid = 0;
                const std::u16string expected = converted(bytes, true, true, expectedInvalid);
                std::u16string text;
                int invalid = -1;
                ASSERT_TRUE(ZynCharsetCodec::decode(kUtf8, bytes.data(), bytes.size(), text, &invalid, true, true));
                EXPECT_EQ(text, expected);
                EXPECT_EQ(invalid, expectedInvalid);
            }
        }
    }
}

// Writing UTF-8 takes runs of ASCII several units at a step: a character beyond ASCII at
// any place of such a step is written by its code, and the text reads back as it was.
TEST(Utf8Decode, WrittenTextReadsBackWhereverItsCharactersStand) {
    // Forty places in turn, with ASCII filling up the rest on both sides, so the character meets
    // every offset within a step and the ASCII after it has to be picked up again.
    for (std::size_t at = 0; at < 40; ++at) {
        for (const std::u16string_view beyond : {u"\u00E9", u"\u65E5", u"\U0001F600"}) {
            const std::u16string text = std::u16string(at, u'a') + std::u16string(beyond) + std::u16string(40 - at, u'b');
            SCOPED_TRACE("at " + std::to_string(at));
            std::string bytes;
            ASSERT_TRUE(ZynCharsetCodec::encode(kUtf8, text.data(), text.size(), false, bytes, nullptr));
            std::string expected = std::string(at, 'a');
            // The three characters take two, three and four bytes. The last is two units in
            // UTF-16, so a step that ends between them must not write them apart.
            expected += beyond == u"\u00E9" ? "\xC3\xA9" : beyond == u"\u65E5" ? "\xE6\x97\xA5" : "\xF0\x9F\x98\x80";
            expected += std::string(40 - at, 'b');
            EXPECT_EQ(bytes, expected);
            std::u16string back;
            // The count of ill-formed sequences may be left out by passing null.
            ASSERT_TRUE(ZynCharsetCodec::decode(kUtf8, bytes.data(), bytes.size(), back, nullptr, true, false));
            EXPECT_EQ(back, text);
        }
    }
}
