/*
 * Checks that CZynUrlEncode turns text into the bytes of a charset and those into percent escapes,
 * and back. The coder keeps its charset and the count of its last run between calls, so the order
 * of the lines within a test matters.
 */
#include "platform/toolkit/UrlEncode.h"

#include <gtest/gtest.h>

TEST(CZynUrlEncode, EncodesInTheChosenCharset) {
    CZynUrlEncode coder;  // UTF-8
    EXPECT_EQ(coder.encode(u"日本 a/b?c=d", true), u"%E6%97%A5%E6%9C%AC%20a%2Fb%3Fc%3Dd");
    // With false the characters / ? = stay, so a whole address keeps its shape.
    EXPECT_EQ(coder.encode(u"日本 a/b?c=d", false), u"%E6%97%A5%E6%9C%AC%20a/b?c=d");
    coder.set_encode(1);  // Shift_JIS
    EXPECT_EQ(coder.encode(u"日本①", true), u"%93%FA%96%7B%87%40");
    coder.set_encode(3);  // EUC-JP
    EXPECT_EQ(coder.encode(u"日本", true), u"%C6%FC%CB%DC");
    coder.set_encode(99);  // unknown: kept
    EXPECT_EQ(coder.get_encode(), 3);
    coder.set_encode(2);  // ISO-2022-JP: one escaped run with its shifts
    EXPECT_EQ(coder.encode(u"日本", true), u"%1B%24BF%7CK%5C%1B%28B");
}

TEST(CZynUrlEncode, CharactersTheCharsetCannotHoldGoAsReferences) {
    CZynUrlEncode coder(1);
    // The escapes spell &#54620; which is the character's decimal number.
    EXPECT_EQ(coder.encode(u"a한", true), u"a%26%2354620%3B");
    EXPECT_EQ(coder.unmappableCount(), 1);
    EXPECT_EQ(coder.encode(u"ok", true), u"ok");
    // A new call starts the count again.
    EXPECT_EQ(coder.unmappableCount(), 0);
}

TEST(CZynUrlEncode, DecodesWithACodePage) {
    EXPECT_EQ(CZynUrlEncode::decodeUrl(u"%93%FA%96%7B+x", 932), u"日本+x");
    EXPECT_EQ(CZynUrlEncode::decodeUrl(u"%E6%97%A5%E6%9C%AC", 65001), u"日本");
    EXPECT_EQ(CZynUrlEncode::decodeUrl(u"%C6%FC", 51932), u"日");
    EXPECT_EQ(CZynUrlEncode::decodeUrl(u"100%", 932), u"100%");
    EXPECT_EQ(CZynUrlEncode::decodeUrl(u"%zz%4", 932), u"%zz%4");
    CZynUrlEncode coder(4);
    EXPECT_EQ(coder.decode(u"a%FFb"), u"a\uFFFDb");
    EXPECT_EQ(coder.invalidCount(), 1);
    EXPECT_EQ(CZynUrlEncode::encodeUrl(u"件名", 932, true), u"%8C%8F%96%BC");
}
