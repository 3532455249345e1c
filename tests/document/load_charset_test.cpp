// Page loading: conversion of the bytes, the byte-order mark, the empty-page skeleton and
// the reading in the charset a page declares.
#include "load_fixture.h"

#include "platform/common/CharsetDetector.h"

namespace load_test {
namespace {

// Hiragana whose EUC-JP bytes are also valid Shift_JIS (half-width katakana there).
const char* const kKana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ";

std::string page(const std::string& meta, const std::string& body) {
    std::string head = meta.empty() ? std::string()
                                    : "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + meta + "\">";
    return "<html><head>" + head + "<title>t</title></head><body><p>" + body + "</p></body></html>";
}

using Charsets = LoadTest;

// The charset detection finds for these bytes, without their declaration.
int detected(const std::string& bytes) {
    return ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::GetDefaultCharset());
}

TEST_F(Charsets, Utf8ByteOrderMarkIsDroppedOnlyWithTheOption) {
    // An ASCII page after the mark: the converter that sees the mark reads UTF-8; without
    // the mark the bytes are plain ASCII (the system charset).
    const std::string bytes = "\xEF\xBB\xBF" + page("", "abc");
    hostDocument();
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(host.charset, CodeConv::CHARSET_UTF8);
    EXPECT_EQ(bodyText(), u"abc");

    options->skipUtf8Bom = 1;
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(host.charset, CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(source().rfind("<html>", 0), 0u) << source();

    // Shorter data than a mark are no mark, and are judged as they are: two bytes that read
    // as one rare hanzi show nothing of any language, and no charset is guessed for them.
    EXPECT_FALSE(loadBytes("\xEF\xBB"));
}

TEST_F(Charsets, EmptyPageBecomesTheSkeletonOfTheDocumentsKindAndKeepsItsFlag) {
    CProgOptionEngineer::install().emptyPageSkeleton = 1;
    for (bool wellFormed : {true, false}) {
        SCOPED_TRACE(wellFormed);
        Document* d = hostDocument();
        d->wellFormed(wellFormed);
        ASSERT_TRUE(loadBytes(std::string()));
        EXPECT_EQ(host.document, d);
        EXPECT_EQ(source(), wellFormed ? "<html>\r\n<head></head>\r\n<body></body>\r\n</html>\r\n"
                                       : "<HTML>\r\n<HEAD></HEAD>\r\n<BODY></BODY>\r\n</HTML>\r\n");
        EXPECT_EQ(d->isWellFormed(), wellFormed);
    }
}

TEST_F(Charsets, WithoutTheSkeletonOptionTheFlagFollowsTheText) {
    Document* d = hostDocument();
    d->wellFormed(true);
    ASSERT_TRUE(loadBytes(std::string()));
    EXPECT_FALSE(d->isWellFormed());
    ASSERT_TRUE(loadBytes("<?xml version=\"1.0\"?>\n<html><body><p>x</p></body></html>"));
    EXPECT_TRUE(d->isWellFormed());
}

TEST_F(Charsets, DeclaredShiftJisReadAsShiftJisIsParsedOnce) {
    hostDocument();
    const std::string text = "日本語のページです";
    ASSERT_TRUE(loadBytes(encode(page("x-sjis", text), CodeConv::CHARSET_SHIFT_JIS)));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(host.inputCharset, CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(u8(bodyText()), text);
}

TEST_F(Charsets, DeclaredShiftJisThatDetectionTakesForEucJpIsReadOnceAsShiftJis) {
    hostDocument();
    const std::string bytes = encode(page("X-SJIS", kKana), CodeConv::CHARSET_EUC_JP);
    ASSERT_EQ(detected(bytes), CodeConv::CHARSET_EUC_JP) << "the sample must be detected as EUC-JP";
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(host.inputCharset, CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(host.outCharset, CodeConv::CHARSET_SHIFT_JIS);
    // The page now reads as its declaration says (the EUC-JP bytes as Shift_JIS).
    const std::string kanaBytes = encode(kKana, CodeConv::CHARSET_EUC_JP);
    CodeConv sjis;
    const char16_t* expected = sjis.Import(kanaBytes.data(), (unsigned long)kanaBytes.size(),
                                           CodeConv::CHARSET_SHIFT_JIS);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(bodyText(), std::u16string(expected));
}

TEST_F(Charsets, RedetectionOnlyWithTheJapaneseCodePageAndTheAutomaticCharset) {
    const std::string bytes = encode(page("X-SJIS", kKana), CodeConv::CHARSET_EUC_JP);
    hostDocument();
    options->defaultCodePage = 1252;
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.inputCharset, CodeConv::CHARSET_EUC_JP);

    // The user's own input charset is used as it is.
    options->defaultCodePage = 932;
    host.newlines.clear();
    CZynAppEngineer::install().inputCharset = CodeConv::CHARSET_EUC_JP;
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.inputCharset, CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(u8(bodyText()), kKana);
}

TEST_F(Charsets, DeclarationThatTheBytesDoNotFitIsNotFollowed) {
    // These EUC-JP bytes are no valid Shift_JIS: reading them as the page claims would
    // turn its text into replacement characters.
    hostDocument();
    const std::string text = "われわれはこれをテストする";
    const std::string bytes = encode(page("Shift_JIS", text), CodeConv::CHARSET_EUC_JP);
    CodeConv probe;
    ASSERT_TRUE(!probe.Import(bytes.data(), (unsigned long)bytes.size(), CodeConv::CHARSET_SHIFT_JIS) ||
                probe.GetInvalidCount() > 0);
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(u8(bodyText()), text);
}

TEST_F(Charsets, Html5CharsetMetaIsHonouredLikeTheContentTypeMeta) {
    hostDocument();
    const std::string bytes = encode("<html><head><meta charset=\"X-SJIS\"><title>t</title></head><body><p>" +
                                         std::string(kKana) + "</p></body></html>",
                                     CodeConv::CHARSET_EUC_JP);
    ASSERT_EQ(detected(bytes), CodeConv::CHARSET_EUC_JP) << "the sample must be detected as EUC-JP";
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(host.outCharset, CodeConv::CHARSET_SHIFT_JIS);
}

TEST_F(Charsets, AHostThatWantsTheReadTextGetsItWhole) {
    hostDocument();
    const std::string sjisPage = page("x-sjis", "日本語のページです");
    for (bool want : {false, true}) {
        SCOPED_TRACE(want);
        host.wantText = want;
        host.newlines.clear();
        ASSERT_TRUE(loadBytes(encode(sjisPage, CodeConv::CHARSET_SHIFT_JIS)));
        ASSERT_TRUE(host.readText);
        EXPECT_EQ(host.readText->GetCharset(), CodeConv::CHARSET_SHIFT_JIS);
        const std::u16string read(host.readText->GetText(), host.readText->GetLength());
        EXPECT_EQ(read, want ? u16(sjisPage) : std::u16string());
    }

    // Read in the charset declared, which detection would not find: the host gets that reading, whole.
    const std::string bytes = encode(page("X-SJIS", kKana), CodeConv::CHARSET_EUC_JP);
    host.newlines.clear();
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(parses(), 1);
    ASSERT_TRUE(host.readText);
    EXPECT_EQ(host.readText->GetCharset(), CodeConv::CHARSET_SHIFT_JIS);
    CodeConv sjis;
    const char16_t* expected = sjis.Import(bytes.data(), (unsigned long)bytes.size(), CodeConv::CHARSET_SHIFT_JIS);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(std::u16string(host.readText->GetText(), host.readText->GetLength()), std::u16string(expected));
}

// A long English page whose one non-ASCII character lies far past the detector's sample.
TEST_F(Charsets, LongAsciiPageIsReadInTheCharsetOfItsLastCharacter) {
    const std::string ascii(300 * 1024, 'x');
    struct Case {
        const char* name;
        std::string meta;
        int charset;
    };
    const Case cases[] = {
        {"nothing declared, UTF-8", "", CodeConv::CHARSET_UTF8},
        {"euc-jp declared", "<meta charset=\"euc-jp\">", CodeConv::CHARSET_EUC_JP},
        {"Shift_JIS declared", "<meta charset=\"Shift_JIS\">", CodeConv::CHARSET_SHIFT_JIS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostDocument();
        const std::string bytes = "<html><head>" + c.meta + "<title>t</title></head><body><p>" + ascii +
                                  encode(std::string("日"), c.charset) + "</p></body></html>";
        ASSERT_TRUE(loadBytes(bytes));
        EXPECT_EQ(host.charset, c.charset);
        const std::u16string text = bodyText();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), u'日');
    }
}

TEST_F(Charsets, PageWithoutDeclarationIsReadOnceInTheCharsetFound) {
    // No Content-Type META: no speculative reading in another charset.
    hostDocument();
    const std::string text = "日本語のページです";
    for (int charset : {CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_EUC_JP, CodeConv::CHARSET_UTF8,
                        CodeConv::CHARSET_ISO2022JP}) {
        SCOPED_TRACE(charset);
        host.newlines.clear();
        ASSERT_TRUE(loadBytes(encode(page("", text), charset)));
        EXPECT_EQ(parses(), 1);
        EXPECT_EQ(host.charset, charset);
        EXPECT_EQ(u8(bodyText()), text);
    }
}

TEST_F(Charsets, XmlDeclarationWithoutEncodingMeansUtf8) {
    hostDocument();
    const std::string xhtml = "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                              "<title>t</title></head><body><p>";
    // ASCII bytes, which detection reads in the system charset, are read as UTF-8.
    ASSERT_TRUE(loadBytes(xhtml + "abc</p></body></html>"));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.inputCharset, CodeConv::CHARSET_UTF8);
    EXPECT_EQ(host.outCharset, CodeConv::CHARSET_UTF8);
    // UTF-8 bytes already read as UTF-8 are not read again; "UTF-8" named in any case too.
    host.newlines.clear();
    ASSERT_TRUE(loadBytes(xhtml + "日本語</p></body></html>"));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.outCharset, CodeConv::CHARSET_UTF8);
    host.newlines.clear();
    ASSERT_TRUE(loadBytes("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html><body>a</body></html>"));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_UTF8);
}

TEST_F(Charsets, XmlDeclarationWithoutEncodingDoesNotRereadOtherJapaneseBytes) {
    hostDocument();
    const std::string text = "日本語のページです";
    const std::string xhtml = "<?xml version=\"1.0\"?>\n<html><body><p>" + text + "</p></body></html>";
    for (int charset : {CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_ISO2022JP}) {
        SCOPED_TRACE(charset);
        host.newlines.clear();
        ASSERT_TRUE(loadBytes(encode(xhtml, charset)));
        EXPECT_EQ(parses(), 1);
        EXPECT_EQ(host.charset, charset);
        EXPECT_EQ(u8(bodyText()), text);
    }
}

TEST_F(Charsets, OtherEncodingInTheXmlDeclarationOrAnHtmlPageChangesNothing) {
    hostDocument();
    ASSERT_TRUE(loadBytes("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<html><body>a</body></html>"));
    EXPECT_EQ(parses(), 1);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_SHIFT_JIS);
    // Not well-formed: the declaration inside is not looked at.
    host.newlines.clear();
    ASSERT_TRUE(loadBytes("<html><body><?xml version=\"1.0\"?>a</body></html>"));
    EXPECT_EQ(parses(), 1);
}

TEST_F(Charsets, WideTextChangesTheOutputCharsetWithoutSecondParse) {
    hostDocument();
    host.charset = CodeConv::CHARSET_SHIFT_JIS;
    host.inputCharset = CodeConv::CHARSET_SHIFT_JIS;
    ASSERT_TRUE(loadWide(u16(page("EUC-JP", "日本語"))));
    EXPECT_EQ(parses(), 0);
    EXPECT_EQ(host.outCharset, CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(u8(bodyText()), "日本語");
}

TEST_F(Charsets, NamesThatGiveNoCharsetAndTheCharsetInUseChangeNothing) {
    struct Case {
        const char* name;
        int expected;
    } cases[] = {
        {"utf-8", CodeConv::CHARSET_UTF8},      {" EUC-JP ", CodeConv::CHARSET_EUC_JP},
        {"iso-2022-jp", CodeConv::CHARSET_ISO2022JP}, {"gb2312", CodeConv::CHARSET_GB18030},
        {"GB18030", CodeConv::CHARSET_GB18030}, {"x-euc-jp", CodeConv::CHARSET_EUC_JP},
        {"windows-1252", CodeConv::CHARSET_WINDOWS1252}, {"ISO-8859-1", CodeConv::CHARSET_WINDOWS1252},
        {"koi8-r", CodeConv::CHARSET_ASCII}, {"Shift_JIS", CodeConv::CHARSET_SHIFT_JIS},
    };
    hostDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.newlines.clear();
        // ASCII bytes, clean in every one of these: read once, in the charset named (as
        // ASCII, for a charset the converter does not read).
        ASSERT_TRUE(loadBytes(page(c.name, "abc")));
        EXPECT_EQ(host.charset, c.expected);
        EXPECT_EQ(parses(), 1);
        EXPECT_EQ(bodyText(), u"abc");
    }
}

// windows-1252 (ISO-8859-1...) fits every byte: the declaration is followed unless the
// content is plainly in the charset detection found.
TEST_F(Charsets, DeclaredLatin1IsKeptUnlessTheContentIsPlainlyAnother) {
    const std::string japanese = encode("今日は東京で会議があります。新しい製品の紹介と、来年の計画について話し合う予定です。",
                                        CodeConv::CHARSET_SHIFT_JIS);
    const struct Case {
        const char* name;
        std::string bytes;
        int charset;
        const char16_t* text;
    } cases[] = {
        {"Latin-1 letters", page("ISO-8859-1", "St\xE9phane \xA9 2024"), CodeConv::CHARSET_WINDOWS1252,
         u"St\u00E9phane \u00A9 2024"},
        {"pure ASCII", page("ISO-8859-1", "plain"), CodeConv::CHARSET_WINDOWS1252, u"plain"},
        {"a mislabelled Japanese page", page("ISO-8859-1", japanese), CodeConv::CHARSET_SHIFT_JIS,
         u"今日は東京で会議があります。新しい製品の紹介と、来年の計画について話し合う予定です。"},
    };
    hostDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.newlines.clear();
        ASSERT_TRUE(loadBytes(c.bytes));
        EXPECT_EQ(host.charset, c.charset);
        EXPECT_EQ(bodyText(), c.text);
    }
}

TEST_F(Charsets, BytesThatNoCharsetReadsAreRefused) {
    Document* d = hostDocument("<p>kept</p>");
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = char((i * 37) & 0xFF);
    EXPECT_FALSE(loadBytes(binary));
    EXPECT_EQ(host.document, d);
    EXPECT_EQ(u8(bodyText()), "kept");
    EXPECT_EQ(host.beginLoads, 1);
    EXPECT_EQ(host.endLoads, 1);
}

TEST_F(Charsets, NulCharacterDoesNotEndThePage) {
    // Bytes with more NULs than a few stray ones look binary to the detection; read in the
    // user's charset, the page goes on after them.
    hostDocument();
    CZynAppEngineer::install().inputCharset = CodeConv::CHARSET_SHIFT_JIS;
    const std::string bytes = std::string("<html><body><p>a") + '\0' + "b</p><p>c" + '\0' + "</p><p>d</p></body></html>";
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(bodyText().back(), u'd') << source();
    CZynAppEngineer::uninstall();
    EXPECT_FALSE(loadBytes(bytes));
    // A single NUL is a stray byte of a text page (longer than a hundred bytes, where it is
    // not one control character in 100): detected, read and kept.
    const std::string one = std::string("<html><body><p>a") + '\0' + "b</p><p>" + std::string(100, 'c') + "</p></body></html>";
    ASSERT_TRUE(loadBytes(one));
    EXPECT_NE(source().find(std::string("a") + '\0' + "b</p>"), std::string::npos) << source();
}

TEST_F(Charsets, ConverterAloneAnswersTheHostsCharsetAndReplacesTheContent) {
    Document* d = hostDocument("<table><p>old<td>x</b></table>");
    ASSERT_FALSE(d->getErrorList().empty());
    EXPECT_EQ(CQelHTMLDocUtilLoadPeer::convert(util, d, encode(page("", "新しい"), CodeConv::CHARSET_EUC_JP), 0),
              CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(u8(bodyText()), "新しい");
    EXPECT_TRUE(d->getErrorList().empty()) << "the errors of the old page are gone with it";
}

}  // namespace
}  // namespace load_test
