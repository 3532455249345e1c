// The piecewise export against Export on the whole text: the same bytes, the same
// unmappable positions and the same outcome, however the text is cut.
#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Outcome {
    bool ok = false;
    std::string bytes;
    std::vector<long> unmappable;
};

struct Options {
    int charset;
    int newline;
    bool bom;
    bool asReference;
};

CodeConv& configure(CodeConv& conv, const Options& o) {
    conv.SetBom(o.bom);
    conv.SetUnmappableAsReference(o.asReference);
    return conv;
}

Outcome whole(const std::u16string& text, const Options& o) {
    CodeConv conv;
    configure(conv, o);
    Outcome r;
    const char* bytes = conv.Export(text.data(), long(text.size()), o.charset, o.newline);
    r.ok = bytes != nullptr;
    if (bytes) r.bytes.assign(bytes, conv.GetExportLength());
    r.unmappable = conv.GetUnmappable();
    return r;
}

Outcome streamed(const std::u16string& text, const Options& o, std::size_t piece) {
    CodeConv conv;
    configure(conv, o);
    Outcome r;
    EXPECT_TRUE(conv.BeginExport(
        [&](const char* bytes, std::size_t length) {
            EXPECT_GT(length, 0u);
            r.bytes.append(bytes, length);
            return true;
        },
        o.charset, o.newline));
    for (std::size_t at = 0; at < text.size(); at += piece)
        EXPECT_TRUE(conv.ExportPiece(text.data() + at, std::min(piece, text.size() - at)));
    r.ok = conv.EndExport();
    r.unmappable = conv.GetUnmappable();
    return r;
}

std::u16string longText() {
    // Longer than the sink's pieces and than ISO-2022-JP's passes, with an unmappable
    // character and a CR LF near the ends of those.
    std::u16string text;
    for (int i = 0; i < 6700; ++i) text += u"日本語ｱabc\r\n①";
    text.insert(65535, u"\r\n한");
    text.insert(26000, u"😀");
    return text;
}

}  // namespace

TEST(CodeConvStream, PiecesGiveExactlyTheBytesAndPositionsOfExport) {
    struct Text {
        const char* name;
        std::u16string text;
        bool isLong;
    } texts[] = {
        {"empty", u"", false},
        {"line ends of every kind", u"a\r\nb\rc\nd\r\n\r\r\n\ne\r", false},
        {"text starts with a line end", u"\r\n\rx", false},
        {"Japanese", u"日本語①纊ｱ～abc\r\n丂漢字ｶﾅ\nend", false},
        {"surrogate pairs", u"x😀y😀\r\n😀𠮷z", false},
        {"lone surrogates", u"a\xD800" u"b\xDE00" u"c\r\xD83D", false},
        {"unmappable among line ends", u"a한b①\n한\r\n\r한", false},
        {"starts with a byte-order mark", u"\xFEFF" u"abc\r\n日本", false},
        {"only a byte-order mark", u"\xFEFF", false},
        {"long", longText(), true},
    };
    const int charsets[] = {1, 2, 3, 4, 5, 8, 9};
    const std::size_t pieces[] = {1, 2, 7, 4096, std::size_t(-1)};
    for (const Text& t : texts) {
        for (int charset : charsets) {
            for (int newline = 0; newline <= 3; ++newline) {
                for (int flags = 0; flags < 4; ++flags) {
                    // The long text for the cuts only, not for every option.
                    if (t.isLong && (newline > 1 || flags == 1)) continue;
                    const Options o{charset, newline, (flags & 1) != 0, (flags & 2) != 0};
                    const Outcome expected = whole(t.text, o);
                    for (std::size_t piece : pieces) {
                        if (t.isLong && piece < 4096) continue;
                        SCOPED_TRACE(std::string(t.name) + ", charset " + std::to_string(charset) + ", newline " +
                                     std::to_string(newline) + ", bom " + std::to_string(o.bom) + ", references " +
                                     std::to_string(o.asReference) + ", pieces of " + std::to_string(piece));
                        const Outcome got = streamed(t.text, o, piece);
                        ASSERT_EQ(got.ok, expected.ok);
                        if (expected.ok) {
                            ASSERT_TRUE(got.bytes == expected.bytes);
                        }
                        ASSERT_EQ(got.unmappable, expected.unmappable);
                    }
                }
            }
        }
    }
}

// What the table compares with: Export's own results for the cases whose cut matters.
TEST(CodeConvStream, ExportResultsTheTableReliesOn) {
    CodeConv conv;
    // A CR LF is one line end; a CR at the very end is one too.
    const char* bytes = conv.Export(u"a\r\nb\r", -1, CodeConv::CHARSET_UTF8, CodeConv::NEWLINE_LF);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes), "a\nb\n");
    // A pair is one character, listed at its lead; a lone lead at the end is listed too.
    EXPECT_EQ(conv.Export(u"x😀\r\n\xD83D", -1, CodeConv::CHARSET_SHIFT_JIS, CodeConv::NEWLINE_CR), nullptr);
    EXPECT_EQ(conv.GetUnmappable(), (std::vector<long>{1, 5}));
    // JIS X 0212 (U+4E02) is EUC-JP's but not ISO-2022-JP's; the reference ends in ASCII.
    EXPECT_NE(conv.Export(u"丂", -1, CodeConv::CHARSET_EUC_JP), nullptr);
    conv.SetUnmappableAsReference(true);
    bytes = conv.Export(u"日丂日", -1, CodeConv::CHARSET_ISO2022JP);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes), "\x1b$BF|\x1b(B&#19970;\x1b$BF|\x1b(B");
    EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{1});
}

TEST(CodeConvStream, SinkGetsBoundedPiecesAndCanStopTheExport) {
    const std::u16string text(300000, u'あ');
    CodeConv conv;
    std::size_t calls = 0, largest = 0, total = 0;
    ASSERT_TRUE(conv.BeginExport(
        [&](const char*, std::size_t length) {
            ++calls;
            largest = std::max(largest, length);
            total += length;
            return true;
        },
        CodeConv::CHARSET_UTF8));
    ASSERT_TRUE(conv.ExportPiece(text.data(), text.size()));  // one big piece is still cut
    EXPECT_TRUE(conv.EndExport());
    EXPECT_EQ(total, text.size() * 3);
    EXPECT_GE(calls, 5u);
    EXPECT_LE(largest, 256u * 1024);

    // A sink that refuses stops the export, which then fails.
    calls = 0;
    ASSERT_TRUE(conv.BeginExport([&](const char*, std::size_t) { return ++calls < 2; }, CodeConv::CHARSET_UTF8));
    bool more = true;
    for (std::size_t at = 0; at < text.size() && more; at += 50000) more = conv.ExportPiece(text.data() + at, 50000);
    EXPECT_FALSE(more);
    EXPECT_FALSE(conv.EndExport());
    EXPECT_EQ(calls, 2u);
    EXPECT_FALSE(conv.ExportPiece(u"x", 1));  // no export is under way

    // An unmappable character fails the export but every one is still listed, and no byte
    // goes to the sink after it.
    std::string got;
    conv.SetCharset(CodeConv::CHARSET_SHIFT_JIS);
    ASSERT_TRUE(conv.BeginExport([&](const char* b, std::size_t n) {
        got.append(b, n);
        return true;
    }));
    std::u16string bad = text + u"한" + text + u"한";
    for (std::size_t at = 0; at < bad.size(); at += 4096)
        EXPECT_TRUE(conv.ExportPiece(bad.data() + at, std::min<std::size_t>(4096, bad.size() - at)));
    EXPECT_FALSE(conv.EndExport());
    EXPECT_EQ(conv.GetUnmappable(), (std::vector<long>{300000, 600001}));
    EXPECT_LE(got.size(), 300000u * 2);
}

TEST(CodeConvStream, EncoderKeepsOneConverterAcrossPieces) {
    // ISO-2022-JP's shift state carries on: the second piece starts without an escape.
    ZynCharsetCodec::Encoder encoder;
    ASSERT_TRUE(encoder.open(CodeConv::CHARSET_ISO2022JP, false));
    std::string out;
    std::vector<long> unmappable;
    ASSERT_TRUE(encoder.encode(u"日", 1, false, out, &unmappable));
    ASSERT_TRUE(encoder.encode(u"本", 1, false, out, &unmappable));
    ASSERT_TRUE(encoder.encode(nullptr, 0, true, out, &unmappable));
    EXPECT_EQ(out, "\x1b$BF|K\\\x1b(B");
    EXPECT_TRUE(unmappable.empty());
    // A pair split between pieces that the charset cannot hold is listed at -1 of the
    // second piece: the last unit of the first.
    ASSERT_TRUE(encoder.open(CodeConv::CHARSET_SHIFT_JIS, false));
    out.clear();
    ASSERT_TRUE(encoder.encode(u"a\xD83D", 2, false, out, &unmappable));
    ASSERT_TRUE(encoder.encode(u"\xDE00" u"b", 2, true, out, &unmappable));
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(unmappable, std::vector<long>{-1});
    EXPECT_FALSE(encoder.open(77, false));
    EXPECT_FALSE(encoder.encode(u"a", 1, true, out, nullptr));
}

// UTF-8 is written directly, and what needs the converter's judgement goes through it: the
// bytes and the positions listed are the converter's own, however the text is cut.
TEST(CodeConvStream, Utf8IsWrittenAsTheConverterWritesIt) {
    struct Case {
        const char* name;
        std::vector<std::u16string> pieces;
        bool asReference;
        bool bytesBack;
        std::vector<long> unmappable;
        std::string bytes;
    } cases[] = {
        {"every length of character", {u"a\u00E9\u65E5\U0001F600\u07FF\u0800\uFFFF"}, false, false, {},
         "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {"lone trail half", {u"a\xDCFF\u0080"}, false, false, {1}, "a\xC2\x80"},
        {"lone trail half as a reference", {u"a\xDCFF\u0080"}, true, false, {1}, "a&#56575;\xC2\x80"},
        {"lone trail half of a kept byte", {u"a\xDCFF\u0080"}, false, true, {}, "a\xFF\xC2\x80"},
        {"lone lead half", {u"\xD800\u65E5"}, false, false, {0}, "\xE6\x97\xA5"},
        {"pair split between pieces", {u"x\xD83D", u"\xDE00y"}, false, false, {}, "x\xF0\x9F\x98\x80y"},
        {"lead half ending a piece alone", {u"x\xD83D", u"y"}, false, false, {-1}, "xy"},
        {"trail half ending a piece", {u"x\xDE00", u"y"}, false, false, {-1}, "xy"},
        {"lead half ending the text", {u"x\xD83D"}, true, false, {1}, "x&#55357;"},
        // ASCII is taken four units at a step: every place of a wider character in a step.
        {"ASCII around wider characters", {u"abc\u00E9defg\u65E5hijkl\U0001F600mnop\xDCFFq"}, false, false, {20},
         "abc\xC3\xA9" "defg\xE6\x97\xA5" "hijkl\xF0\x9F\x98\x80" "mnopq"},
        {"pair split after a run of ASCII", {u"abcdefgh\xD83D", u"\xDE00ijklmnop"}, false, false, {},
         "abcdefgh\xF0\x9F\x98\x80ijklmnop"},
    };
    // A long text, written in passes of the encoder's buffer: the pairs fall at every place
    // of a pass's end.
    Case longText{"a long text of ASCII and pairs", {u""}, false, false, {}, ""};
    for (int i = 0; i < 20000; ++i) {
        longText.pieces[0] += std::u16string(std::size_t(i % 7), u'a') + u"\U0001F600";
        longText.bytes += std::string(std::size_t(i % 7), 'a') + "\xF0\x9F\x98\x80";
    }
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(longText);
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        ZynCharsetCodec::Encoder encoder;
        ASSERT_TRUE(encoder.open(CodeConv::CHARSET_UTF8, c.asReference, c.bytesBack));
        std::string out;
        std::vector<long> unmappable;
        for (std::size_t k = 0; k < c.pieces.size(); ++k)
            ASSERT_TRUE(encoder.encode(c.pieces[k].data(), c.pieces[k].size(), k + 1 == c.pieces.size(), out,
                                       &unmappable));
        EXPECT_EQ(unmappable, c.unmappable);
        EXPECT_EQ(out, c.bytes);
    }
}
