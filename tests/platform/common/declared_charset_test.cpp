// What a page declares against what its content says: a declared windows-1252 (ISO-8859-1,
// US-ASCII...), which every byte fits, holds unless the content is plainly in another
// charset; a NUL or two leave a long page text; a refusal can name what the page declares.
#include "platform/common/AutoCodeConv.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "IcuReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string encode(const char16_t* text, int charset) {
    CodeConv conv;
    const char* bytes = conv.Export(text, -1, charset, 0);
    return bytes ? std::string(bytes, conv.GetExportLength()) : std::string();
}

std::string latin1Page(const std::string& charset, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\">\n<title>About</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

// A Japanese paragraph of everyday text, as a mislabelled page holds it.
const char16_t* const kJapanese =
    u"今日は東京で会議があります。新しい製品の紹介と、来年の計画について話し合う予定です。"
    u"詳しい情報はホームページをご覧ください。";

}  // namespace

TEST(DeclaredCharset, Latin1NamesAreWindows1252WhichReadsEveryByteBack) {
    for (const char16_t* name : {u"ISO-8859-1", u"iso8859-1", u"latin1", u"windows-1252", u"US-ASCII", u"cp1252"})
        EXPECT_EQ(CodeConv::CharsetName(name), CodeConv::CHARSET_WINDOWS1252) << CString(name).toUtf8();
    EXPECT_EQ(CodeConv::CharsetName(CodeConv::CHARSET_WINDOWS1252), CString(u"windows-1252"));

    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    CodeConv conv;
    const char16_t* text = conv.Import(all.data(), static_cast<unsigned long>(all.size()), CodeConv::CHARSET_WINDOWS1252);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(conv.GetInvalidCount(), 0);
    EXPECT_EQ(text[0xE9], u'\u00E9');
    EXPECT_EQ(text[0x80], u'\u20AC');  // as browsers read it
    EXPECT_EQ(text[0x81], u'\u0081');
    conv.SetNewline(CodeConv::NEWLINE_OWN);  // the lone CR and LF among the bytes stay as they are
    const char* back = conv.Export(text, static_cast<long>(conv.GetLength()), CodeConv::CHARSET_WINDOWS1252, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(std::string(back, conv.GetExportLength()) == all);
}

// The declaration holds for Latin-1 letters and pure ASCII; a Japanese page mislabelled
// ISO-8859-1, and UTF-8 beyond ASCII, are read as what they plainly are.
TEST(DeclaredCharset, DeclaredLatin1HoldsUnlessTheContentIsPlainlyAnother) {
    std::string japanese = encode(kJapanese, CodeConv::CHARSET_SHIFT_JIS);
    std::string japaneseTwice = japanese + japanese;
    const struct Case {
        const char* name;
        std::string bytes;
        int charset;
    } cases[] = {
        {"a few Latin-1 letters", latin1Page("ISO-8859-1", "St\xE9phane \xA9 2024"), CodeConv::CHARSET_WINDOWS1252},
        {"a French paragraph",
         latin1Page("windows-1252", "\x93L'\xE9t\xE9 \xE0 la for\xEAt\x94 \x96 un r\xE9sum\xE9 na\xEFve, "
                                    "d\xE9j\xE0 \xE9" "crit \xE0 No\xEB" "l, o\xF9 l'on c\xE9l\xE8" "bre f\xEAtes et g\xE2teaux."),
         CodeConv::CHARSET_WINDOWS1252},
        {"pure ASCII", latin1Page("ISO-8859-1", "plain text"), CodeConv::CHARSET_WINDOWS1252},
        {"Shift_JIS mislabelled", latin1Page("ISO-8859-1", japaneseTwice), CodeConv::CHARSET_SHIFT_JIS},
        {"EUC-JP mislabelled", latin1Page("ISO-8859-1", encode(kJapanese, CodeConv::CHARSET_EUC_JP)),
         CodeConv::CHARSET_EUC_JP},
        {"UTF-8 mislabelled", latin1Page("ISO-8859-1", "Caf\xC3\xA9"), CodeConv::CHARSET_UTF8},
        {"a few Japanese words", latin1Page("ISO-8859-1", encode(u"日本語", CodeConv::CHARSET_SHIFT_JIS)),
         CodeConv::CHARSET_WINDOWS1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAutoCodeConv conv;
        ASSERT_NE(conv.Import(c.bytes.data(), static_cast<unsigned long>(c.bytes.size()), 0), nullptr);
        EXPECT_EQ(conv.GetCharset(), c.charset);
        EXPECT_EQ(conv.GetInvalidCount(), 0);
        // Read in the charset it settled on, the page comes back byte for byte.
        const char* back = conv.Export(conv.GetText(), static_cast<long>(conv.GetLength()), 0, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(std::string(back, conv.GetExportLength()) == c.bytes);
    }
    CAutoCodeConv conv;
    const std::string latin = latin1Page("ISO-8859-1", "St\xE9phane \xA9 2024");
    conv.Import(latin.data(), static_cast<unsigned long>(latin.size()), 0);
    EXPECT_NE(std::u16string(conv.GetText()).find(u"St\u00E9phane \u00A9 2024"), std::u16string::npos);
}

TEST(DeclaredCharset, PlainEvidenceNeedsManyTellingCharacters) {
    const std::string japanese = encode(kJapanese, CodeConv::CHARSET_SHIFT_JIS);
    const std::string few = encode(u"日本語です", CodeConv::CHARSET_SHIFT_JIS);
    const std::string latin = "St\xE9phane \xA9 2024, d\xE9j\xE0 vu, \xE9t\xE9, f\xEAte, r\xE9sum\xE9";
    const struct Row {
        const char* name;
        std::string bytes;
        int charset;
        bool plain;
    } rows[] = {
        {"Japanese text", japanese, CodeConv::CHARSET_SHIFT_JIS, true},
        {"five characters", few, CodeConv::CHARSET_SHIFT_JIS, false},
        {"Latin-1 letters read as Shift_JIS", latin, CodeConv::CHARSET_SHIFT_JIS, false},
        {"pure ASCII", "<p>text</p>", CodeConv::CHARSET_SHIFT_JIS, false},
        {"UTF-8 beyond ASCII", "caf\xC3\xA9", CodeConv::CHARSET_UTF8, true},
        {"bytes that are not UTF-8", latin, CodeConv::CHARSET_UTF8, false},
        {"ISO-2022-JP escapes", encode(kJapanese, CodeConv::CHARSET_ISO2022JP), CodeConv::CHARSET_ISO2022JP, true},
        {"a byte-order mark", std::string("\xFF\xFE<\0p\0", 6), CodeConv::CHARSET_UTF16LE, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZynCharsetDetector::plainlyIn(r.bytes.data(), r.bytes.size(), r.charset), r.plain) << r.name;
}

// One NUL in 1,000 bytes (one in any page) is a stray byte of a text page; more are binary.
TEST(DeclaredCharset, AFewNulBytesLeaveAPageText) {
    std::string page(2000, 'a');
    page[500] = '\0';
    EXPECT_FALSE(ZynCharsetDetector::looksBinary(page.data(), page.size()));
    page[1500] = '\0';
    EXPECT_FALSE(ZynCharsetDetector::looksBinary(page.data(), page.size()));
    page[1000] = '\0';
    EXPECT_TRUE(ZynCharsetDetector::looksBinary(page.data(), page.size()));
    EXPECT_EQ(ZynCharsetDetector::detect(page.data(), page.size(), 1), CodeConv::CHARSET_NONE);
    page[1000] = 'a';
    EXPECT_EQ(ZynCharsetDetector::detect(page.data(), page.size(), 1), 1);

    // A long Japanese chapter with one NUL is still detected as what it is.
    std::string chapter;
    for (int i = 0; i < 40; ++i) chapter += encode(kJapanese, CodeConv::CHARSET_EUC_JP) + "\n";
    chapter.insert(chapter.size() / 2, 1, '\0');
    EXPECT_EQ(ZynCharsetDetector::detect(chapter.data(), chapter.size(), 1), CodeConv::CHARSET_EUC_JP);
    CodeConv conv;
    ASSERT_NE(conv.Import(chapter.data(), static_cast<unsigned long>(chapter.size()), 0), nullptr);
    EXPECT_EQ(conv.GetLength(), std::u16string(kJapanese).size() * 40 + 40 + 1) << "the NUL is a character of the text";
}

TEST(DeclaredCharset, TheDeclaredNameAsWritten) {
    const struct Row {
        const char* text;
        const char* name;
    } rows[] = {
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">", "ISO-8859-1"},
        {"<meta charset=\"koi8-r\">", "koi8-r"},
        {"<?xml version=\"1.0\" encoding='EUC-JP'?><meta charset=\"UTF-8\">", "UTF-8"},
        {"<?xml version=\"1.0\" encoding='EUC-JP'?><p>", "EUC-JP"},
        {"<?xml version=\"1.0\"?><p>", "UTF-8"},
        {"<p>no declaration</p>", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CString(ZynDeclaredCharset::ofBytes(r.text, std::strlen(r.text)).name()).toUtf8(), r.name) << r.text;
    // Of two METAs the first in the page counts, as in a browser.
    const char* both = "<meta charset=\"koi8-r\"><meta http-equiv=\"Content-Type\" content=\"text/html; charset=latin1\">";
    const ZynDeclaredCharset first = ZynDeclaredCharset::ofBytes(both, std::strlen(both));
    EXPECT_EQ(CString(first.name()).toUtf8(), "koi8-r");
    EXPECT_TRUE(first.unread());
    EXPECT_EQ(first.codes(), std::vector<int>{CodeConv::CHARSET_WINDOWS1252});
}

// The value after "charset=" or "encoding=", in a META's bytes as in an attribute's value:
// one reading, one set of rules for where it ends.
TEST(DeclaredCharset, TheValueOfADeclarationEndsWhereItsQuoteOrItsWordDoes) {
    const struct Row {
        const char* text;
        const char* key;
        const char* value;  // null: none
    } rows[] = {
        {"text/html; charset=UTF-8", "charset", "UTF-8"},
        {"text/html;charset = 'EUC-JP' ", "charset", "EUC-JP"},
        {"text/html; CHARSET=\"Shift_JIS\"", "charset", "Shift_JIS"},
        {"charset=\"utf-8\">", "charset", "utf-8"},
        {"charset=utf-8>", "charset", "utf-8"},
        {"charset=windows-1252\" />", "charset", "windows-1252"},
        {"charset=iso-8859-1; foo", "charset", "iso-8859-1"},
        {"version=\"1.0\" encoding='EUC-JP'?>", "encoding", "EUC-JP"},
        {"version=\"1.0\" encoding=UTF-8?>", "encoding", "UTF-8"},
        {"x-charset-info charset=big5", "charset", "big5"},
        {"text/html", "charset", nullptr},
    };
    for (const Row& r : rows) {
        const std::u16string text = CString::fromUtf8(r.text).str();
        const std::u16string key = CString::fromUtf8(r.key).str();
        std::size_t at = 0, length = 0;
        const bool found = ZynDeclaredCharset::findValue(text, key, at, length);
        EXPECT_EQ(found, r.value != nullptr) << r.text;
        if (found && r.value) {
            EXPECT_EQ(CString(text.substr(at, length)).toUtf8(), r.value) << r.text;
        }
    }
    // The bytes of a META tag are read the same way.
    for (const char* tag : {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">",
                            "<meta http-equiv=Content-Type content='text/html;charset = EUC-JP'>"}) {
        EXPECT_EQ(CString(ZynDeclaredCharset::ofBytes(tag, std::strlen(tag)).contentType).toUtf8(), "EUC-JP") << tag;
    }
}

// A declared charset without a code: content beyond doubt in another, US-ASCII for ASCII
// bytes, and else no charset at all, whatever legacy charset the bytes happen to fit.
TEST(DeclaredCharset, ACharsetWithoutACodeIsNeverExchangedForOneTheBytesFit) {
    const auto find = [] { return CodeConv::CHARSET_EUC_JP; };
    const std::string korean = "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4 \xC7\xD1\xB1\xB9\xBE\xEE";
    const std::string ascii = "<meta charset=\"EUC-KR\"><p>Hello</p>";
    const std::string utf8 = "<meta charset=\"EUC-KR\"><p>\xEC\x95\x88\xEB\x85\x95</p>";
    EXPECT_EQ(ZynDeclaredCharset::settleUnread(korean.data(), korean.size(), find), CodeConv::CHARSET_NONE);
    EXPECT_EQ(ZynDeclaredCharset::settleUnread(ascii.data(), ascii.size(), find), CodeConv::CHARSET_ASCII);
    EXPECT_EQ(ZynDeclaredCharset::settleUnread(utf8.data(), utf8.size(), [] { return CodeConv::CHARSET_UTF8; }),
              CodeConv::CHARSET_UTF8);
    CAutoCodeConv conv;
    const std::string page = "<meta charset=\"EUC-KR\"><p>" + korean + "</p>";
    EXPECT_EQ(conv.Import(page.data(), static_cast<unsigned long>(page.size()), CodeConv::CHARSET_AUTO), nullptr);
    ASSERT_NE(conv.Import(ascii.data(), static_cast<unsigned long>(ascii.size()), CodeConv::CHARSET_AUTO), nullptr);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_ASCII);
    // US-ASCII holds nothing beyond U+007F.
    EXPECT_EQ(conv.Export(u"caf\u00e9", -1, CodeConv::CHARSET_ASCII), nullptr);
    EXPECT_EQ(conv.GetUnmappable(), std::vector<long>{3});
}

// Every kind of declaration alone and together, agreeing and not: which one counts, and
// whether they agree.
TEST(DeclaredCharset, EachKindAloneAndTogether) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    const std::string contentType = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">";
    const std::string charsetMeta = "<meta charset=\"Shift_JIS\">";
    const std::string sameMeta = "<meta charset=\"latin1\">";
    const struct Row {
        const char* name;
        std::string bytes;
        ZynDeclaredCharset::Source source;
        int charset;
        int agreed;
    } rows[] = {
        {"nothing", "<p>a</p>", ZynDeclaredCharset::NONE, 0, 0},
        {"a byte-order mark", bom + "<p>a</p>", ZynDeclaredCharset::BYTE_ORDER_MARK, CodeConv::CHARSET_UTF8, CodeConv::CHARSET_UTF8},
        {"an XML declaration", xml + "<p>a</p>", ZynDeclaredCharset::XML_DECLARATION, CodeConv::CHARSET_WINDOWS1252,
         CodeConv::CHARSET_WINDOWS1252},
        {"a Content-Type META", contentType, ZynDeclaredCharset::CONTENT_TYPE_META, CodeConv::CHARSET_EUC_JP,
         CodeConv::CHARSET_EUC_JP},
        {"a META CHARSET", charsetMeta, ZynDeclaredCharset::CHARSET_META, CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_SHIFT_JIS},
        {"XML declaration and META agreeing", xml + sameMeta, ZynDeclaredCharset::CHARSET_META,
         CodeConv::CHARSET_WINDOWS1252, CodeConv::CHARSET_WINDOWS1252},
        {"XML declaration and META not agreeing", xml + charsetMeta, ZynDeclaredCharset::CHARSET_META,
         CodeConv::CHARSET_SHIFT_JIS, -1},
        {"both METAs, the META CHARSET first", charsetMeta + contentType, ZynDeclaredCharset::CHARSET_META,
         CodeConv::CHARSET_SHIFT_JIS, -1},
        {"both METAs, the Content-Type first", contentType + charsetMeta, ZynDeclaredCharset::CONTENT_TYPE_META,
         CodeConv::CHARSET_EUC_JP, -1},
        {"the mark before every META", bom + contentType, ZynDeclaredCharset::BYTE_ORDER_MARK, CodeConv::CHARSET_UTF8, -1},
        {"a name without a code", "<meta charset=\"koi8-r\">", ZynDeclaredCharset::CHARSET_META, 0, -1},
    };
    for (const Row& r : rows) {
        const ZynDeclaredCharset declared = ZynDeclaredCharset::ofBytes(r.bytes.data(), r.bytes.size());
        EXPECT_EQ(declared.source(), r.source) << r.name;
        EXPECT_EQ(declared.charset(), r.charset) << r.name;
        EXPECT_EQ(declared.agreed(), r.agreed) << r.name;
    }
}

// The one rule of a declared charset, for each charset the library reads: the declaration
// holds when the bytes read in it, and gives way only to a content plainly in another.
TEST(DeclaredCharset, TheDeclaredCharsetHoldsUnlessTheContentPlainlySaysOtherwise) {
    constexpr int kFound = -1;
    const std::string japaneseSjis = encode(kJapanese, CodeConv::CHARSET_SHIFT_JIS);
    const std::string latin = "St\xE9phane \xA9 2024";
    const struct Row {
        const char* name;
        std::string bytes;
        int declared;
        int expected;  // kFound: the charset detection found
    } rows[] = {
        {"Latin-1 declared, read as windows-1252", latin, CodeConv::CHARSET_WINDOWS1252, CodeConv::CHARSET_WINDOWS1252},
        {"Japanese declared windows-1252", japaneseSjis, CodeConv::CHARSET_WINDOWS1252, CodeConv::CHARSET_SHIFT_JIS},
        {"Shift_JIS declared", japaneseSjis, CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_SHIFT_JIS},
        {"EUC-JP declared", encode(kJapanese, CodeConv::CHARSET_EUC_JP), CodeConv::CHARSET_EUC_JP, CodeConv::CHARSET_EUC_JP},
        {"GB18030 declared", encode(u"中文网页的内容", CodeConv::CHARSET_GB18030), CodeConv::CHARSET_GB18030,
         CodeConv::CHARSET_GB18030},
        {"ISO-2022-JP declared", encode(kJapanese, CodeConv::CHARSET_ISO2022JP), CodeConv::CHARSET_ISO2022JP,
         CodeConv::CHARSET_ISO2022JP},
        {"UTF-8 declared", encode(kJapanese, CodeConv::CHARSET_UTF8), CodeConv::CHARSET_UTF8, CodeConv::CHARSET_UTF8},
        {"UTF-8 content declared Shift_JIS", encode(kJapanese, CodeConv::CHARSET_UTF8), CodeConv::CHARSET_SHIFT_JIS,
         CodeConv::CHARSET_UTF8},
        {"Latin-1 bytes declared UTF-8 do not read in it", latin, CodeConv::CHARSET_UTF8, kFound},
        {"ASCII bytes declared UTF-16 are UTF-8, as browsers read them", "<p>plain</p>", CodeConv::CHARSET_UTF16LE,
         CodeConv::CHARSET_UTF8},
        {"pure ASCII declared windows-1252", "<p>plain</p>", CodeConv::CHARSET_WINDOWS1252, CodeConv::CHARSET_WINDOWS1252},
    };
    for (const Row& r : rows) {
        const int found = ZynCharsetDetector::detect(r.bytes.data(), r.bytes.size(), CodeConv::CHARSET_SHIFT_JIS);
        EXPECT_EQ(ZynDeclaredCharset::settle(r.bytes.data(), r.bytes.size(), r.declared, found),
                  r.expected == kFound ? found : r.expected)
            << r.name;
    }
}

// Asked to, a page that no charset reads cleanly is read in the charset with the fewest
// ill-formed sequences; binary data in none.
TEST(DeclaredCharset, FewestIllFormedReadsAPageNoCharsetReadsCleanly) {
    std::string broken;
    for (int i = 0; i < 50; ++i) broken += "caf\xC3\xA9 \xFF ";
    EXPECT_EQ(ZynCharsetDetector::detect(broken.data(), broken.size(), 1), CodeConv::CHARSET_NONE);
    EXPECT_EQ(ZynCharsetDetector::fewestIllFormed(broken.data(), broken.size()), CodeConv::CHARSET_UTF8);
    const std::string binary(64, '\0');
    EXPECT_EQ(ZynCharsetDetector::fewestIllFormed(binary.data(), binary.size()), 0);
}

// A label browsers do not know declares nothing: the META is passed over for the next one that
// names a charset, and the page is as undeclared as it is for them. A label they know whose
// charset zynedit does not read is a declaration (of a charset it does not read); the ucs-2
// labels name UTF-16, as for browsers.
TEST(DeclaredCharset, ALabelBrowsersDoNotKnowDeclaresNothing) {
    for (const char16_t* unknown : {u"ISO8859_1", u"latin-1", u"euc_jp", u"foo", u"utf-7", u""})
        EXPECT_FALSE(ZynDeclaredCharset::knownLabel(unknown)) << CString(unknown).toUtf8();
    for (const char16_t* known : {u"latin1", u"EUC-JP", u" Shift_JIS ", u"koi8-r", u"ks_c_5601-1987", u"x-user-defined", u"tis-620"})
        EXPECT_TRUE(ZynDeclaredCharset::knownLabel(known)) << CString(known).toUtf8();
    for (const char16_t* wide : {u"ucs-2", u"iso-10646-ucs-2", u"csunicode"}) {
        EXPECT_EQ(CodeConv::CharsetName(wide), CodeConv::CHARSET_UTF16LE);
        EXPECT_TRUE(CodeConv::NamesCharset(wide, CodeConv::CHARSET_UTF16BE));
    }

    const struct Row {
        const char* text;
        const char* name;
        bool unread;
    } rows[] = {
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=latin-1\">", "", false},
        {"<meta charset=\"ISO8859_1\"><p>caf\xE9</p>", "", false},
        {"<?xml version=\"1.0\" encoding=\"euc_jp\"?><p>", "", false},
        {"<meta charset=\"foo\"><meta charset=\"utf-8\">", "utf-8", false},
        {"<meta charset=\"foo\"><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-KR\">", "EUC-KR", true},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html\">", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const ZynDeclaredCharset found = ZynDeclaredCharset::ofBytes(r.text, std::strlen(r.text));
        EXPECT_EQ(CString(found.name()).toUtf8(), r.name);
        EXPECT_EQ(found.unread(), r.unread);
        EXPECT_EQ(found.any(), *r.name != '\0');
    }
    // The tree's record holds what the page wrote; it declares no more than the bytes' record.
    ZynDeclaredCharset written;
    written.contentType = u"latin-1";
    written.xmlDeclaration = true;
    written.xmlEncoding = u"foo";
    EXPECT_EQ(written.source(), ZynDeclaredCharset::NONE);
    EXPECT_EQ(written.agreed(), 0);
    EXPECT_TRUE(written.codes().empty());
}

namespace {

// The survey's answers as their definitions give them, a byte at a time.
ZynCharsetDetector::ByteSurvey surveyByDefinition(const std::string& bytes) {
    const std::size_t n = bytes.size(), sample = std::min(n, ZynCharsetDetector::kSampleBytes);
    std::size_t zeros = 0, controls = 0;
    for (std::size_t i = 0; i < sample; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        zeros += c == 0;
        controls += c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B && c != 0x0E && c != 0x0F;
    }
    ZynCharsetDetector::ByteSurvey s;
    s.binary = (zeros > 1 && zeros * 1000 > sample) || controls * 100 > sample;
    s.firstNonAscii = n;
    for (std::size_t i = 0; i < n && s.firstNonAscii == n; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) s.firstNonAscii = i;
    s.firstEscape = std::min(bytes.find('\x1B'), n);
    if (s.firstEscape > s.firstNonAscii) s.firstEscape = n;
    for (const char* escape : {"\x1B$B", "\x1B$@", "\x1B$(", "\x1B(J", "\x1B(I"})
        s.iso2022Escapes = s.iso2022Escapes || (s.firstNonAscii == n && bytes.find(escape) != std::string::npos);
    return s;
}

}  // namespace

// The one pass that weighs a declared charset finds a binary byte, a byte beyond ASCII and an
// escape wherever they stand: the first or last byte, inside a block of sixteen or 32, on
// either side of a block's edge, in the short rest after the blocks, past the sample that
// binary bytes are counted in; line ends, tabs and the other controls text holds count for
// nothing.
TEST(DeclaredCharset, OneSurveyFindsEachKindOfByteAnywhere) {
    const std::string text = "<p>A line\tof text</p>\r\n";
    auto textOf = [&](std::size_t n) {
        std::string s;
        while (s.size() < n) s += text;
        s.resize(n);
        return s;
    };
    const std::string marks[] = {"\x80", "\xFF", "\xE3\x81\x82", std::string(1, '\0'), std::string(2, '\0'),
                                 "\x01", "\x0B", "\x1F", "\x7F", "\x1B$B", "\x1B(X", "\x1B", "\xC3\xA9\x1B$B",
                                 "\x0E\x0F\x0C"};
    const std::size_t sample = ZynCharsetDetector::kSampleBytes;
    for (std::size_t length : {std::size_t(1), std::size_t(3), std::size_t(15), std::size_t(16), std::size_t(17),
                               std::size_t(31), std::size_t(32), std::size_t(33), std::size_t(47), std::size_t(100),
                               std::size_t(1000), sample + 37}) {
        for (std::size_t at : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(14), std::size_t(15),
                               std::size_t(16), std::size_t(20), std::size_t(31), std::size_t(32), std::size_t(45),
                               std::size_t(99), length - 1, length - 2, length - 3, sample - 1, sample, sample + 2}) {
            for (const std::string& mark : marks) {
                if (at >= length) continue;
                std::string bytes = textOf(length);
                bytes.replace(at, std::min(mark.size(), length - at), mark.substr(0, length - at));
                // A second mark further on: the first one found must be the first one there.
                if (at + 20 < length) bytes[at + 20] = mark[0];
                SCOPED_TRACE("length " + std::to_string(length) + ", mark at " + std::to_string(at) + ": byte " +
                             std::to_string(static_cast<unsigned char>(mark[0])));
                const ZynCharsetDetector::ByteSurvey want = surveyByDefinition(bytes);
                const ZynCharsetDetector::ByteSurvey got = ZynCharsetDetector::survey(bytes.data(), bytes.size());
                EXPECT_EQ(got.binary, want.binary);
                EXPECT_EQ(ZynCharsetDetector::looksBinary(bytes.data(), bytes.size()), want.binary);
                EXPECT_EQ(got.firstNonAscii, want.firstNonAscii);
                EXPECT_EQ(got.firstEscape, want.firstEscape);
                EXPECT_EQ(got.iso2022Escapes, want.iso2022Escapes);
                for (int charset : {CodeConv::CHARSET_UTF8, CodeConv::CHARSET_ISO2022JP})
                    EXPECT_EQ(ZynCharsetDetector::plainlyIn(bytes.data(), bytes.size(), charset, &got),
                              ZynCharsetDetector::plainlyIn(bytes.data(), bytes.size(), charset));
            }
        }
    }
}

// Of declarations that disagree, browsers follow the first whenever its charset reads the
// bytes (one zynedit does not read, as ICU reads it in the charset browsers take the label
// for), a later one only when the first does not, and the first again when none reads them.
TEST(DeclaredCharset, TheFirstDeclarationIsFollowedWheneverItReadsTheBytes) {
    const auto page = [](const std::string& first, const std::string& second, const std::string& body) {
        return "<html><head>" + first + second + "<title>t</title></head><body><p>" + body + "</p></body></html>\n";
    };
    const auto meta = [](const std::string& name) { return "<meta charset=\"" + name + "\">"; };
    const auto contentType = [](const std::string& name) {
        return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + "\">";
    };
    const std::string korean = zyntest::icuEncoded("windows-949", "안녕하세요 한국어 페이지입니다. 오늘은 날씨가 좋습니다.");
    const std::string japanese = zyntest::icuEncoded("Shift_JIS", "今日は東京で会議があります。新しい製品の紹介です。");
    const std::string chinese = zyntest::icuEncoded("GB18030", "这是简体中文网页，欢迎访问我们的网站。");
    const struct Row {
        const char* name;
        std::string bytes;
        const char* followed;
    } rows[] = {
        {"EUC-KR reads Korean: EUC-JP after it is not followed", page(meta("EUC-KR"), contentType("EUC-JP"), korean),
         "EUC-KR"},
        {"Big5 does not read Shift_JIS: the Shift_JIS after it is",
         page(meta("Big5"), contentType("Shift_JIS"), japanese), "Shift_JIS"},
        {"two Content-Type METAs, ISO-8859-7 not reading GB18030",
         page(contentType("ISO-8859-7"), contentType("GB18030"), chinese), "GB18030"},
        {"UTF-8 does not read Korean: the EUC-KR after it is", page(meta("UTF-8"), contentType("EUC-KR"), korean),
         "EUC-KR"},
        {"neither reads: the first", page(meta("UTF-8"), contentType("Big5"), japanese), "UTF-8"},
        {"windows-1251 reads every byte", page(meta("windows-1251"), contentType("Shift_JIS"), japanese),
         "windows-1251"},
        {"a label browsers do not know is passed over", page(meta("latin-1"), contentType("GB18030"), chinese),
         "GB18030"},
    };
    for (const Row& r : rows) {
        const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(r.bytes.data(), r.bytes.size());
        EXPECT_EQ(CString(declarations.followed(r.bytes.data(), r.bytes.size())).toUtf8(), r.followed) << r.name;
    }
    // A stray ill-formed sequence does not make a charset's bytes another's.
    const std::string stray = korean + "\xFF";
    EXPECT_TRUE(ZynDeclaredCharset::otherCharsetReads(u"EUC-KR", stray.data(), stray.size()));
    EXPECT_FALSE(ZynDeclaredCharset::otherCharsetReads(u"Big5", japanese.data(), japanese.size()));
    EXPECT_FALSE(ZynDeclaredCharset::otherCharsetReads(u"Shift_JIS", japanese.data(), japanese.size()))
        << "a charset zynedit reads is none of these";
}
