#include "platform/common/CodeConv.h"
#include "platform/common/NLSUtil.h"
#include "platform/common/StringUtil.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string exported(CodeConv& conv, const char16_t* text, int charset, int newline = 0) {
    const char* bytes = conv.Export(text, -1, charset, newline);
    return bytes ? std::string(bytes, conv.GetExportLength()) : std::string("<null>");
}

}  // namespace

// Each row: bytes in a charset, the text they stand for; they must convert both ways.
TEST(CodeConv, RoundTripsEachCharset) {
    struct Row {
        int charset;
        std::string bytes;
        std::u16string text;
        bool bom;
    } rows[] = {
        // Windows code page 932, with NEC row 13 (circled one), an IBM extension kanji,
        // a half-width katakana and the full-width tilde.
        {1, "\x93\xfa\x96\x7b\x8c\xea\x87\x40\xfa\x5c\xb1\x81\x60", u"日本語①纊ｱ～", false},
        {3, "\xc6\xfc\xcb\xdc\xb8\xec\xad\xa1\x8e\xb1\xa1\xc1", u"日本語①ｱ～", false},
        {2, "abc\x1b$BF|K\\8l-!\x1b(I1\x1b(B\r\n", u"abc日本語①ｱ\r\n", false},
        {4, "\xe6\x97\xa5\xe6\x9c\xac", u"日本", false},
        {4, "\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac", u"日本", true},
        {5, "\xd6\xd0\xce\xc4", u"中文", false},
        {8, std::string("\xff\xfe\xe5\x65\x2c\x67", 6), u"日本", true},
        {9, std::string("\xfe\xff\x65\xe5\x67\x2c", 6), u"日本", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("charset " + std::to_string(r.charset) + " bom " + std::to_string(r.bom));
        CodeConv conv;
        const char16_t* text = conv.Import(r.bytes.data(), static_cast<unsigned long>(r.bytes.size()), r.charset);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text), r.text);
        EXPECT_EQ(conv.GetLength(), r.text.size());
        EXPECT_EQ(conv.GetCharset(), r.charset);
        EXPECT_EQ(conv.HasBom(), r.bom);
        EXPECT_EQ(conv.GetInvalidCount(), 0);
        EXPECT_EQ(exported(conv, text, 0), r.bytes);
    }
}

TEST(CodeConv, CharactersATargetCannotHoldAreReportedNotDropped) {
    CodeConv conv(CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(conv.Export(u"a한b①", -1, 0, 0), nullptr);
    EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{1});

    // Positions are those of the text given, also when line ends change length.
    EXPECT_EQ(conv.Export(u"x\ny\n한", -1, CodeConv::CHARSET_SHIFT_JIS, CodeConv::NEWLINE_CRLF), nullptr);
    EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{4});

    conv.SetUnmappableAsReference(true);
    EXPECT_EQ(exported(conv, u"a한b", CodeConv::CHARSET_SHIFT_JIS), "a&#54620;b");
    EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{1});
    EXPECT_EQ(exported(conv, u"a\U0002000Bz", CodeConv::CHARSET_ISO2022JP), "a&#131083;z");
    // JIS X 0212 characters have EUC-JP codes but no place in ISO-2022-JP.
    EXPECT_EQ(exported(conv, u"丂", CodeConv::CHARSET_EUC_JP), "\x8f\xb0\xa1");
    conv.SetUnmappableAsReference(false);
    EXPECT_EQ(conv.Export(u"丂", -1, CodeConv::CHARSET_ISO2022JP), nullptr);
    EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{0});

    // A lone surrogate cannot be written in any charset.
    std::u16string lone = u"ok";
    lone += char16_t(0xD800);
    EXPECT_EQ(conv.Export(lone.c_str(), -1, CodeConv::CHARSET_UTF8), nullptr);
    EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{2});
}

TEST(CodeConv, IllFormedBytesBecomeReplacementCharactersAndAreCounted) {
    struct Row {
        int charset;
        std::string bytes;
        std::u16string text;
        int invalid;
    } rows[] = {
        {1, "ab\x82", u"ab\uFFFD", 1},
        {3, "a\xff" "b", u"a\uFFFDb", 1},
        {4, "a\xc3" "b\xe6\x97", u"a\uFFFDb\uFFFD", 2},
        {2, "a\x1b$B\x30\x21\x1b(Bz\x80", u"a亜z\uFFFD", 1},
    };
    for (const Row& r : rows) {
        CodeConv conv;
        const char16_t* text = conv.Import(r.bytes.data(), static_cast<unsigned long>(r.bytes.size()), r.charset);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text), r.text) << r.charset;
        EXPECT_EQ(conv.GetInvalidCount(), r.invalid) << r.charset;
    }
}

TEST(CodeConv, NewlineKindsAreFoundAndConverted) {
    CodeConv conv;
    EXPECT_NE(conv.Import("a\r\nb\nc", 7, 4), nullptr);
    EXPECT_EQ(conv.GetNewline(), CodeConv::NEWLINE_CRLF);
    conv.Import("a\nb\r\n", 5, 4);
    EXPECT_EQ(conv.GetNewline(), CodeConv::NEWLINE_LF);
    conv.Import("a\rb", 3, 4);
    EXPECT_EQ(conv.GetNewline(), CodeConv::NEWLINE_CR);
    EXPECT_EQ(std::u16string(conv.Import("a\r\nb", 4, 4)), u"a\r\nb");  // line ends kept

    const char16_t* mixed = u"1\r\n2\n3\r4";
    EXPECT_EQ(exported(conv, mixed, 4, CodeConv::NEWLINE_LF), "1\n2\n3\n4");
    EXPECT_EQ(exported(conv, mixed, 4, CodeConv::NEWLINE_CRLF), "1\r\n2\r\n3\r\n4");
    EXPECT_EQ(exported(conv, u"\n1\r", 4, CodeConv::NEWLINE_CRLF), "\r\n1\r\n");  // at both ends
    conv.SetNewline(CodeConv::NEWLINE_CR);
    EXPECT_EQ(exported(conv, mixed, 4, CodeConv::NEWLINE_AS_SET), "1\r2\r3\r4");
    conv.SetNewline(CodeConv::NEWLINE_OWN);
    EXPECT_EQ(exported(conv, mixed, 4, CodeConv::NEWLINE_OWN), "1\r\n2\n3\r4");
}

// The first line end decides, wherever it lies: after a long run of text on one line, at
// either end, and never in a character one of whose bytes is a line end's (U+0A0D, U+0D0A).
TEST(CodeConv, TheFirstLineEndIsFoundPastCharactersThatHoldItsByte) {
    const std::u16string run(100000, u'x');
    const struct Case {
        const char* name;
        std::u16string text;
        int newline;
    } cases[] = {
        {"none", u"abc", CodeConv::NEWLINE_OWN},
        {"empty", u"", CodeConv::NEWLINE_OWN},
        {"LF after a long line", run + u"\n" + run + u"\r\n", CodeConv::NEWLINE_LF},
        {"CRLF after a long line", run + u"\r\n", CodeConv::NEWLINE_CRLF},
        {"CR at the very end", run + u"\r", CodeConv::NEWLINE_CR},
        {"LF first", u"\nx\r\n", CodeConv::NEWLINE_LF},
        {"CR before LF", u"x\ry\n", CodeConv::NEWLINE_CR},
        {"units holding the bytes", u"\u0A0D\u0D0A\u0A0A\u0D0D" + run + u"\u0A0Dz\r\n", CodeConv::NEWLINE_CRLF},
        {"units holding the bytes only", u"\u0A0D\u0D0A\u0A0A\u0D0D", CodeConv::NEWLINE_OWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodeConv::FindNewline(c.text.data(), c.text.size()), c.newline);
    }
}

TEST(CodeConv, ExportWithoutACharsetOfItsOwnUsesTheDefault) {
    // 6 (no bytes) and 7 (none found) are no charsets: Shift_JIS, the system code page.
    CodeConv empty(CodeConv::CHARSET_EMPTY, CodeConv::NEWLINE_CRLF);
    EXPECT_EQ(exported(empty, u"①\n", CodeConv::CHARSET_NONE, CodeConv::NEWLINE_AS_SET), "\x87\x40\r\n");
    CodeConv::SetDefaultCharset(CodeConv::CHARSET_UTF8);
    EXPECT_EQ(exported(empty, u"①", 0), "\xe2\x91\xa0");
    CodeConv::SetDefaultCharset(42);  // not a charset: ignored
    EXPECT_EQ(CodeConv::GetDefaultCharset(), CodeConv::CHARSET_UTF8);
}

TEST(CodeConv, EmptyAndUnknown) {
    CodeConv conv;
    const char16_t* text = conv.Import("", 0, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, u'\0');
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_EMPTY);
    EXPECT_NE(conv.Import(nullptr, 10, 1), nullptr);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_EMPTY);
    EXPECT_EQ(conv.Export(nullptr, 3, 1), nullptr);
    EXPECT_EQ(conv.Import("\x01\x02\x03\x04\x05", 5, 7), nullptr);  // binary: none found
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_NONE);
}

TEST(CodeConv, ImportCharsetIsProcessWideAndPutBack) {
    const std::string euc = "\xa4\xa2\xa4\xa4";  // あい
    EXPECT_EQ(CodeConv::GetImportCharset(), CodeConv::CHARSET_AUTO);
    CodeConv::SetImportCharset(CodeConv::CHARSET_SHIFT_JIS);
    CodeConv conv;
    conv.Import(euc.data(), 4, 0);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_SHIFT_JIS);  // the user's choice wins
    conv.Import(euc.data(), 4, 7);                              // 7 always detects
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_EUC_JP);
    ZynProcessState::resetAll();
    EXPECT_EQ(CodeConv::GetImportCharset(), CodeConv::CHARSET_AUTO);
}

TEST(CodeConv, CharsetNames) {
    struct Row {
        const char16_t* name;
        int code;
    } rows[] = {
        {u"Shift_JIS", 1}, {u"X-SJIS", 1}, {u"windows-31j", 1}, {u" \"shift_jis\" ", 1},
        {u"ISO-2022-JP", 2}, {u"euc-jp", 3}, {u"x-euc-jp", 3}, {u"UTF-8", 4}, {u"utf8", 4},
        {u"GB18030", 5}, {u"gb2312", 5}, {u"UTF-16LE", 8}, {u"latin1", 10}, {u"koi8-r", 0}, {u"", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(CodeConv::CharsetName(r.name), r.code) << CString(r.name).toUtf8();
    EXPECT_EQ(CodeConv::CharsetName(nullptr), 0);
    EXPECT_EQ(CodeConv::CharsetName(2), u"iso-2022-jp");
    EXPECT_EQ(CodeConv::CharsetName(6), u"");
    EXPECT_EQ(ZynNLSUtil::CodepageToCharsetName(932), u"Shift_JIS");
    EXPECT_EQ(ZynNLSUtil::CodepageToCharset(51932), 3);
    std::vector<const char16_t*> names;
    ZynNLSUtil::GetAlternateCharsets(names, 932);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(CString(names[1]), u"x-sjis");
}

TEST(CZynStringUtil, AnsiIsCodePage932AndLossIsCounted) {
    CZynStringUtil wide(u"日本a한", -1);
    EXPECT_EQ(std::string(wide.get_ansi()), "\x93\xfa\x96\x7b" "a?");
    EXPECT_EQ(wide.lossCount(), 1);
    CZynStringUtil narrow("\x93\xfa\x96\x7b", -1);
    EXPECT_EQ(std::u16string(narrow.get_wide_char()), u"日本");
    EXPECT_EQ(narrow.lossCount(), 0);
}

TEST(CodeConv, LongTextsConvertInPiecesWithoutLosingPositions) {
    std::u16string text(300000, u'あ');
    text += u"한";
    text += std::u16string(1000, u'い');
    for (int charset : {CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_ISO2022JP}) {
        CodeConv conv;
        EXPECT_EQ(conv.Export(text.c_str(), -1, charset), nullptr);
        EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{300000}) << charset;
        conv.SetUnmappableAsReference(true);
        const char* bytes = conv.Export(text.c_str(), -1, charset);
        ASSERT_NE(bytes, nullptr);
        CodeConv back;
        const char16_t* again = back.Import(bytes, conv.GetExportLength(), charset);
        ASSERT_NE(again, nullptr);
        std::u16string expected = text;
        expected.replace(300000, 1, u"&#54620;");
        EXPECT_TRUE(std::u16string(again) == expected) << charset;
    }
}

TEST(CodeConv, ATextReadOnceCanBeLetGoAsItIsRead) {
    std::string bytes;
    for (int i = 0; bytes.size() < 300000; ++i) bytes += "<p>行 " + std::to_string(i) + "</p>\n";
    CodeConv converter;
    ASSERT_NE(converter.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_UTF8), nullptr);
    const std::u16string whole(converter.GetText(), converter.GetLength());
    // Given back from the front in steps, the rest reads as it was, to its last character.
    for (unsigned long at : {0ul, 1ul, 5000ul, 70000ul, 69000ul, 150001ul}) {
        converter.DiscardTextBefore(at);
        EXPECT_TRUE(std::u16string_view(converter.GetText() + 150001, converter.GetLength() - 150001) ==
                    std::u16string_view(whole).substr(150001));
    }
    converter.DiscardTextBefore(converter.GetLength() + 10);  // past the end: the whole text
    EXPECT_EQ(converter.GetLength(), whole.size());

    // Let go: no text, but how it was read is still known; the next import reads anew.
    converter.ReleaseText();
    EXPECT_EQ(converter.GetLength(), 0u);
    EXPECT_EQ(converter.GetText()[0], u'\0');
    EXPECT_EQ(converter.GetCharset(), CodeConv::CHARSET_UTF8);
    EXPECT_EQ(converter.GetNewline(), CodeConv::NEWLINE_LF);
    ASSERT_NE(converter.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_UTF8), nullptr);
    EXPECT_TRUE(std::u16string_view(converter.GetText(), converter.GetLength()) == whole);
}

// Kept ill-formed bytes: each becomes a unit of its own, written back as the byte in the
// charset it was read in and refused in any other; a character whose low half falls in the
// same range (U+10080) stays a character.
TEST(CodeConv, IllFormedBytesKeptAndWrittenBack) {
    struct Case {
        const char* name;
        int charset;
        std::string bytes;
        int invalid;
        std::u16string text;
    } cases[] = {
        {"a stray byte in UTF-8", CodeConv::CHARSET_UTF8, "a\xFF" "b", 1, u"a\xDCFF" u"b"},
        {"UTF-8 cut inside its last character", CodeConv::CHARSET_UTF8, "a\xE5\xA4", 1, u"a\xDCE5\xDCA4"},
        {"a pair beside a kept byte", CodeConv::CHARSET_UTF8, "\xF0\x90\x82\x80\x80", 1, u"\xD800\xDC80\xDC80"},
        {"a lead byte alone in Shift_JIS", CodeConv::CHARSET_SHIFT_JIS, "ab\x93", 1, u"ab\xDC93"},
        {"half a unit in UTF-16LE", CodeConv::CHARSET_UTF16LE, std::string("a\0b", 3), 1, u"a\xDC62"},
    };
    CodeConv::SetKeepIllFormedBytes(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeConv reader;
        const char16_t* text = reader.Import(c.bytes.data(), static_cast<unsigned long>(c.bytes.size()), c.charset, false);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text, reader.GetLength()), c.text);
        EXPECT_EQ(reader.GetInvalidCount(), c.invalid);

        CodeConv writer;
        writer.SetIllFormedBytesBack(true);
        const char* back = writer.Export(c.text.c_str(), long(c.text.size()), c.charset, CodeConv::NEWLINE_OWN);
        ASSERT_NE(back, nullptr);
        // (UTF-16 is always written with its byte-order mark.)
        const std::string mark = c.charset == CodeConv::CHARSET_UTF16LE ? "\xFF\xFE" : "";
        EXPECT_EQ(std::string(back, writer.GetExportLength()), mark + c.bytes);

        // Without the flag the kept units are characters no charset holds.
        CodeConv refusing;
        EXPECT_EQ(refusing.Export(c.text.c_str(), long(c.text.size()), c.charset, CodeConv::NEWLINE_OWN), nullptr);
        EXPECT_FALSE(refusing.GetUnmappable().empty());
    }
    CodeConv::SetKeepIllFormedBytes(false);
    CodeConv plain;
    const char16_t* replaced = plain.Import("a\xFF", 2, CodeConv::CHARSET_UTF8, false);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(std::u16string(replaced), u"a\xFFFD");
}

// A text that starts with U+FEFF holds that character: written in a charset whose readers
// take a leading U+FEFF for the byte-order mark, it gets a mark before it, so that reading
// the bytes back gives the same text.
TEST(CodeConv, LeadingFeffOfTheTextSurvivesAWriteAndARead) {
    const std::u16string text = u"\uFEFFp{}";
    struct Case {
        int charset;
        bool bom;
        std::string bytes;
    } cases[] = {
        {CodeConv::CHARSET_UTF8, false, "\xEF\xBB\xBF\xEF\xBB\xBFp{}"},
        {CodeConv::CHARSET_UTF8, true, "\xEF\xBB\xBF\xEF\xBB\xBFp{}"},
        {CodeConv::CHARSET_UTF16LE, false, std::string("\xFF\xFE\xFF\xFEp\0{\0}\0", 10)},
        {CodeConv::CHARSET_UTF16BE, false, std::string("\xFE\xFF\xFE\xFF\0p\0{\0}", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("charset " + std::to_string(c.charset) + (c.bom ? " with a mark" : ""));
        CodeConv out(c.charset);
        out.SetBom(c.bom);
        const char* bytes = out.Export(text.c_str(), long(text.size()), c.charset);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, out.GetExportLength()), c.bytes);
        CodeConv in;
        const char16_t* back = in.Import(bytes, out.GetExportLength(), c.charset, false);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::u16string(back, in.GetLength()), text);
    }
}
