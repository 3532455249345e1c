#include "platform/common/AutoCodeConv.h"
#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "IcuReference.h"

#include "support/TestData.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <random>

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string encode(const char16_t* text, int charset) {
    CodeConv conv;
    const char* bytes = conv.Export(text, -1, charset, 0);
    return bytes ? std::string(bytes, conv.GetExportLength()) : std::string();
}

int detected(const std::string& bytes) {
    CodeConv conv;
    conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_NONE);
    return conv.GetCharset();
}

// Removes every piece that starts with open (compared without case) and contains word
// before its end mark.
std::string removeTags(std::string s, const std::string& open, const std::string& close,
                       const std::string& word) {
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    std::string l = lower(s);
    size_t at = 0;
    while ((at = l.find(open, at)) != std::string::npos) {
        size_t end = l.find(close, at);
        if (end == std::string::npos) break;
        end += close.size();
        if (word.empty() || l.substr(at, end - at).find(word) != std::string::npos) {
            s.erase(at, end - at);
            l.erase(at, end - at);
        } else {
            at = end;
        }
    }
    return s;
}

// The bytes without the declarations that would give the charset away.
std::string stripDeclarations(const std::string& bytes) {
    std::string s = removeTags(bytes, "<?xml", "?>", "");
    s = removeTags(s, "<!--", "-->", "expect");
    return removeTags(s, "<meta", ">", "charset");
}

const int kJapaneseCharsets[] = {CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_ISO2022JP,
                                 CodeConv::CHARSET_EUC_JP, CodeConv::CHARSET_UTF8};

}  // namespace

TEST(CharsetDetection, ShortJapaneseTextsInEachCharset) {
    const char16_t* texts[] = {
        u"こんにちは", u"テスト", u"日本語のテキスト", u"お問い合わせ", u"東京都の天気",
        u"<p>会社概要</p>", u"ﾃｽﾄです",
    };
    for (const char16_t* text : texts) {
        for (int cs : kJapaneseCharsets) {
            std::string bytes = encode(text, cs);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(detected(bytes), cs) << CString(text).toUtf8() << " in " << cs;
        }
    }
}

// A page of several kilobytes without a declaration, mixing markup, kana, kanji,
// full-width forms and ASCII; it needs no outside material.
TEST(CharsetDetection, LongJapanesePagesInEachCharset) {
    const char16_t* paragraphs[] = {
        u"当社は一九八〇年の創業以来、地域の皆様に支えられて成長してまいりました。",
        u"新しい製品の情報は、ホームページの「お知らせ」欄でご確認いただけます。",
        u"営業時間：平日９時から１８時（土日・祝日はお休みをいただいております）",
        u"ご質問やご要望がございましたら、下記のフォームからお気軽にお問い合わせください。",
        u"会場へは駅の東口から徒歩５分です。駐車場はございませんので、公共交通機関をご利用ください。",
        u"メールマガジンの登録は無料です。毎月第２水曜日に最新のニュースをお届けします。",
    };
    std::u16string page = u"<html><head><title>会社概要</title></head><body>\r\n";
    for (int round = 0; round < 12; ++round) {
        page += u"<h2>第" + std::u16string(1, char16_t(u'１' + round % 9)) + u"章</h2>\r\n";
        for (const char16_t* p : paragraphs) page += std::u16string(u"<p class=\"text\">") + p + u"</p>\r\n";
    }
    page += u"</body></html>\r\n";
    for (int cs : kJapaneseCharsets) {
        std::string bytes = encode(page.c_str(), cs);
        ASSERT_GT(bytes.size(), 6000u) << cs;
        EXPECT_EQ(detected(bytes), cs) << cs;
        CAutoCodeConv conv;
        const char16_t* text =
            conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_NONE);
        ASSERT_NE(text, nullptr) << cs;
        EXPECT_EQ(conv.GetCharset(), cs);
        EXPECT_TRUE(std::u16string(text) == page) << cs;
    }
}

TEST(CharsetDetection, ChineseTextIsGb18030) {
    std::string bytes = encode(u"我们的网站提供最新的产品信息和服务，欢迎联系我们。", CodeConv::CHARSET_GB18030);
    EXPECT_EQ(detected(bytes), CodeConv::CHARSET_GB18030);
}

TEST(CharsetDetection, ByteOrderMarksAndWideText) {
    EXPECT_EQ(detected("\xef\xbb\xbf" "abc"), CodeConv::CHARSET_UTF8);
    EXPECT_EQ(detected(std::string("\xff\xfe" "a\0b\0", 6)), CodeConv::CHARSET_UTF16LE);
    EXPECT_EQ(detected(std::string("\xfe\xff\0a\0b", 6)), CodeConv::CHARSET_UTF16BE);
    EXPECT_EQ(detected(std::string("<\0h\0t\0m\0l\0>\0", 12)), CodeConv::CHARSET_UTF16LE);
    // The mark decides even over bytes that look like another charset; they are then
    // decoded as the mark says and the bad ones counted.
    CodeConv conv;
    std::string marked = "\xef\xbb\xbf\x82\xa0";
    ASSERT_NE(conv.Import(marked.data(), 5, 0), nullptr);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_UTF8);
    EXPECT_EQ(conv.GetInvalidCount(), 2);
}

TEST(CharsetDetection, PureAsciiTakesTheDefaultCharset) {
    EXPECT_EQ(detected("<html><body>plain</body></html>"), CodeConv::CHARSET_SHIFT_JIS);
    CodeConv::SetDefaultCharset(CodeConv::CHARSET_UTF8);
    EXPECT_EQ(detected("plain"), CodeConv::CHARSET_UTF8);
}

TEST(CharsetDetection, BinaryNoiseIsNoCharset) {
    std::mt19937 rng(20240611);
    std::string any(4096, '\0'), high(4096, '\0');
    for (char& c : any) c = static_cast<char>(rng() & 0xFF);
    for (char& c : high) c = static_cast<char>(0x80 | (rng() & 0x7F));
    EXPECT_EQ(detected(any), CodeConv::CHARSET_NONE);
    EXPECT_EQ(detected(high), CodeConv::CHARSET_NONE);
    EXPECT_EQ(detected(std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13)), CodeConv::CHARSET_NONE);
    CodeConv conv;
    EXPECT_EQ(conv.Import(high.data(), 4096, 0), nullptr);
}

TEST(CharsetDetection, RealPagesInThreeCharsets) {
    const auto dir = zyntest::testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(dir);
    for (const char* chapter : {"ch01", "ch02", "ch09"}) {
        struct {
            const char* suffix;
            int charset;
        } files[] = {{"shift_jis", 1}, {"euc-jp", 3}, {"utf-8", 4}};
        for (const auto& f : files) {
            auto path = dir / (std::string("debref-") + chapter + ".ja." + f.suffix + ".html");
            ZYN_REQUIRE_TESTDATA(path);
            std::string bytes = stripDeclarations(readFile(path));
            EXPECT_EQ(detected(bytes), f.charset) << path;
        }
    }
}

TEST(CharsetDetection, SampleCorpusWithoutDeclarations) {
    const auto dir = zyntest::testdataDir() / "charset-ja";
    ZYN_REQUIRE_TESTDATA(dir);
    struct {
        const char* folder;
        int charset;
    } folders[] = {{"SHIFT_JIS", 1}, {"CP932", 1}, {"EUC-JP", 3}, {"iso-2022-jp", 2},
                   {"utf-8", 4}, {"utf-8-sig", 4}};
    int files = 0;
    for (const auto& f : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(dir / f.folder)) {
            std::string bytes = stripDeclarations(readFile(entry.path()));
            EXPECT_EQ(detected(bytes), f.charset) << entry.path();
            ++files;
        }
    }
    EXPECT_GT(files, 60);
}

// The first character beyond ASCII is found wherever it stands in a long ASCII page: at the
// start, on either side of a 32-byte boundary, at the very end.
TEST(CharsetDetection, OneCharacterBeyondAsciiAnywhere) {
    const std::string e = "\xC3\xA9";  // U+00E9 in UTF-8
    for (std::size_t at : {std::size_t(0), std::size_t(30), std::size_t(31), std::size_t(32), std::size_t(33),
                           std::size_t(63), std::size_t(1000)}) {
        std::string page(1002, 'a');
        page.replace(at, 2, e);
        EXPECT_EQ(ZynCharsetDetector::detect(page.data(), page.size(), 1), CodeConv::CHARSET_UTF8) << at;
    }
    std::string ascii(1000, 'a');
    EXPECT_EQ(ZynCharsetDetector::detect(ascii.data(), ascii.size(), 1), 1);
    // One NUL in 1,000 bytes is a stray one; two are binary data.
    ascii[999] = '\0';
    EXPECT_EQ(ZynCharsetDetector::detect(ascii.data(), ascii.size(), 1), 1);
    ascii[998] = '\0';
    EXPECT_EQ(ZynCharsetDetector::detect(ascii.data(), ascii.size(), 1), CodeConv::CHARSET_NONE);
}

// Asked for its verdict alone, the detector skips work whose result could not change it
// (a candidate past saving, ICU's hints behind a clear lead): the verdict is the one the
// full scores give, on real pages, the sample corpus, short texts and random bytes, judged
// whole and by short samples.
TEST(CharsetDetection, VerdictAloneIsTheVerdictOfTheFullScores) {
    std::vector<std::string> inputs;
    for (const char16_t* text : {u"こんにちは", u"ﾃｽﾄです", u"東京都の天気", u"<p>会社概要</p>", u"中文网站首页"})
        for (int cs : {1, 3, 4, 5}) inputs.push_back(encode(text, cs));
    std::mt19937 rng(7);
    for (int k = 0; k < 40; ++k) {
        std::string bytes(std::size_t(8 + rng() % 600), '\0');
        for (char& c : bytes) c = static_cast<char>(rng() % 3 ? 0xA1 + rng() % 0x5E : 0x40 + rng() % 0xC0);
        inputs.push_back(bytes);
    }
    const auto pages = zyntest::testdataDir() / "pages";
    if (std::filesystem::is_directory(pages))
        for (const auto& entry : std::filesystem::directory_iterator(pages))
            if (entry.path().filename().string().rfind("debref-", 0) == 0) inputs.push_back(stripDeclarations(readFile(entry.path())));
    const auto corpus = zyntest::testdataDir() / "charset-ja";
    if (std::filesystem::is_directory(corpus))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus))
            if (entry.is_regular_file()) inputs.push_back(readFile(entry.path()));
    for (const std::string& bytes : inputs) {
        for (std::size_t sample : {std::size_t(0), std::size_t(16), std::size_t(200), ZynCharsetDetector::kSampleBytes}) {
            std::vector<ZynCharsetScore> scores;
            const int full = ZynCharsetDetector::detect(bytes.data(), bytes.size(), 1, &scores, sample);
            EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), 1, nullptr, sample), full)
                << bytes.size() << " bytes, sample " << sample;
        }
    }
}

// Decoding the Shift_JIS and EUC-JP copies gives the text of the UTF-8 original, once
// the references that stood in for characters outside those charsets are expanded, the
// declared labels put back, and the characters that code page 932 maps to other code
// points (U+FF5E for the wave dash...) folded.
TEST(CharsetDetection, DecodedCopiesEqualTheOriginal) {
    const auto dir = zyntest::testdataDir() / "pages";
    auto original = dir / "debref-ch02.ja.utf-8.html";
    ZYN_REQUIRE_TESTDATA(original);
    CodeConv utf8;
    std::string ob = readFile(original);
    std::u16string expected(utf8.Import(ob.data(), static_cast<unsigned long>(ob.size()), 4));
    for (const char* copy : {"debref-ch02.ja.shift_jis.html", "debref-ch02.ja.euc-jp.html"}) {
        std::string bytes = readFile(dir / copy);
        CAutoCodeConv conv;
        const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), 0);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(conv.GetInvalidCount(), 0);
        std::u16string got(text);
        for (const char16_t* label : {u"Shift_JIS", u"EUC-JP"}) {
            for (size_t at; (at = got.find(label)) != std::u16string::npos;)
                got.replace(at, std::char_traits<char16_t>::length(label), u"UTF-8");
        }
        for (size_t at; (at = got.find(u"&#xA0;")) != std::u16string::npos;) got.replace(at, 6, u"\u00A0");
        for (char16_t& c : got) {
            if (c == 0xFF5E) c = 0x301C;  // WAVE DASH
            if (c == 0x2225) c = 0x2016;  // DOUBLE VERTICAL LINE
            if (c == 0xFF0D) c = 0x2212;  // MINUS SIGN
        }
        EXPECT_TRUE(got == expected) << copy;
    }
}

TEST(CAutoCodeConv, HonoursADeclarationTheBytesAgreeWith) {
    // Pure ASCII says nothing by itself; its declaration decides.
    std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\"></head></html>";
    CAutoCodeConv conv;
    conv.Import(page.data(), static_cast<unsigned long>(page.size()), 7);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_EUC_JP);
    std::string xml = "<?xml version=\"1.0\" encoding='x-sjis'?><a/>";
    conv.Import(xml.data(), static_cast<unsigned long>(xml.size()), 0);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_SHIFT_JIS);

    // Bytes that are not valid in the declared charset: the content decides.
    std::string euc = "<meta charset=\"Shift_JIS\"><p>" + encode(u"日本語のページです。こんにちは", 3) + "</p>";
    conv.Import(euc.data(), static_cast<unsigned long>(euc.size()), 0);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_EUC_JP);
    // UTF-8 beyond ASCII outweighs an old declaration.
    std::string utf8 = "<meta charset=\"EUC-JP\"><p>" + encode(u"日本語", 4) + "</p>";
    conv.Import(utf8.data(), static_cast<unsigned long>(utf8.size()), 0);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_UTF8);
    // The plain converter does not read declarations.
    CodeConv plain;
    plain.Import(page.data(), static_cast<unsigned long>(page.size()), 0);
    EXPECT_EQ(plain.GetCharset(), CodeConv::CHARSET_SHIFT_JIS);
}

TEST(CAutoCodeConv, WritesBackInTheCharsetItRead) {
    std::string euc = encode(u"見出し\r\n本文", 3);
    CAutoCodeConv conv;
    const char16_t* text = conv.Import(euc.data(), static_cast<unsigned long>(euc.size()), 0);
    ASSERT_NE(text, nullptr);
    std::u16string changed = std::u16string(text) + u"追記";
    const char* bytes = conv.Export(changed.c_str(), -1, 0, 0);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, conv.GetExportLength()), encode(u"見出し\r\n本文追記", 3));
}

TEST(CharsetDetection, DeclaredCharsetIsReadFromMetaAndXml) {
    struct Row {
        const char* text;
        int code;
    } rows[] = {
        {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?>", 3},
        {"  <?xml version='1.0' encoding='utf-8' ?>", 4},
        {"<html><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=x-sjis\">", 1},
        {"<meta charset=gb2312>", 5},
        {"<meta name=\"charset\">", 0},
        {"<p>charset=UTF-8</p>", 0},
        {"", 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZynDeclaredCharset::ofBytes(r.text, std::strlen(r.text)).charset(), r.code) << r.text;
}

// A real page read with detection and written back in the charset found gives the same
// bytes, in each of the three charsets.
TEST(CAutoCodeConv, RealPagesRoundTripByteForByte) {
    const auto dir = zyntest::testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(dir);
    for (const char* name : {"debref-ch01.ja.shift_jis.html", "debref-ch01.ja.euc-jp.html",
                             "debref-ch01.ja.utf-8.html", "debref-ch09.ja.shift_jis.html"}) {
        std::string bytes = readFile(dir / name);
        ASSERT_FALSE(bytes.empty()) << name;
        CAutoCodeConv conv;
        const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), 0);
        ASSERT_NE(text, nullptr) << name;
        const char* back = conv.Export(text, static_cast<long>(conv.GetLength()), 0, 0);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_TRUE(std::string(back, conv.GetExportLength()) == bytes) << name;
    }
}

// ASCII decides nothing: however long the ASCII run at the start, the charset is judged from
// the first byte beyond it; and a reading that fails past the sample is judged again from
// the whole page.
TEST(CharsetDetection, LongAsciiStartIsLookedPast) {
    const std::string ascii = "<html><body>" + std::string(300 * 1024, 'a');
    EXPECT_EQ(detected(ascii + "\xC2\xAB" "</body></html>"), CodeConv::CHARSET_UTF8);  // U+00AB
    EXPECT_EQ(detected(ascii + encode(u"日本語の文章です。", CodeConv::CHARSET_EUC_JP)), CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(detected(ascii + encode(u"日本語の文章です。", CodeConv::CHARSET_SHIFT_JIS)), CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(detected(ascii), CodeConv::CHARSET_SHIFT_JIS);  // all ASCII: the default
    EXPECT_EQ(detected(ascii + "\x1B$B$\"\x1B(B"), CodeConv::CHARSET_ISO2022JP);

    // C3 A9 is UTF-8 (and Shift_JIS) at the start; the Shift_JIS text past the sample is not
    // UTF-8, so the whole page is judged again.
    const std::string mixed = "caf\xC3\xA9 " + std::string(300 * 1024, 'a') +
                              encode(u"今日は良い天気です。日本語の文章です。", CodeConv::CHARSET_SHIFT_JIS);
    CodeConv conv;
    const char16_t* text = conv.Import(mixed.data(), static_cast<unsigned long>(mixed.size()), CodeConv::CHARSET_NONE);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(conv.GetInvalidCount(), 0);
    EXPECT_NE(std::u16string(text, conv.GetLength()).find(u"良い天気"), std::u16string::npos);
}

TEST(CAutoCodeConv, DeclarationIsCheckedAgainstTheWholePage) {
    // Declared Shift_JIS, but the bytes past the sample are UTF-8: UTF-8 wins.
    const std::string page = "<meta charset=\"Shift_JIS\">" + std::string(300 * 1024, 'a') + "\xE6\x97\xA5\xE6\x9C\xAC";
    CAutoCodeConv conv;
    ASSERT_NE(conv.Import(page.data(), static_cast<unsigned long>(page.size()), CodeConv::CHARSET_NONE), nullptr);
    EXPECT_EQ(conv.GetCharset(), CodeConv::CHARSET_UTF8);
}

// The detector bounds what a reading still has to weigh by the bytes beyond ASCII it has
// not read: no reading makes more characters beyond ASCII than it takes such bytes, whether
// the bytes are well formed, ill formed or cut off at the end. Every one- and two-byte
// sequence, GB18030's four-byte forms, and random runs of bytes.
TEST(CharsetDetection, EachCharacterBeyondAsciiTakesAByteBeyondAsciiOfItsOwn) {
    auto check = [](int charset, const std::string& bytes) -> bool {
        const auto high = std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        for (bool flush : {true, false}) {
            std::u16string text;
            int invalid = 0;
            if (!ZynCharsetCodec::decode(charset, bytes.data(), bytes.size(), text, &invalid, flush)) {
                ADD_FAILURE() << "charset " << charset << " failed to decode";
                return false;
            }
            const auto beyond = std::count_if(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; });
            if (beyond > high) {
                ADD_FAILURE() << "charset " << charset << ": " << beyond << " characters beyond ASCII from " << high
                              << " bytes beyond ASCII, first byte " << int(static_cast<unsigned char>(bytes[0]));
                return false;
            }
        }
        return true;
    };
    for (int charset : {CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_EUC_JP, CodeConv::CHARSET_GB18030}) {
        for (int first = 0; first < 0x100; ++first) {
            if (!check(charset, std::string(1, static_cast<char>(first)))) return;
            for (int second = 0; second < 0x100; ++second)
                if (!check(charset, std::string{static_cast<char>(first), static_cast<char>(second)})) return;
        }
        std::mt19937 rng{static_cast<unsigned>(charset)};
        for (int k = 0; k < 3000; ++k) {
            std::string bytes(std::size_t(1 + rng() % 12), '\0');
            for (char& c : bytes) c = static_cast<char>(rng() % 2 ? 0x80 + rng() % 0x80 : rng() % 4 ? 0x30 + rng() % 10 : rng() % 0x80);
            if (!check(charset, bytes)) return;
        }
    }
    for (int b1 = 0x81; b1 <= 0xFE; b1 += 5)
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; b3 += 3)
                for (int b4 = 0x30; b4 <= 0x39; b4 += 3)
                    if (!check(CodeConv::CHARSET_GB18030, std::string{char(b1), char(b2), char(b3), char(b4)})) return;
}

// Latin-1 letters fit Shift_JIS as half-width katakana and rare kanji: a reading that finds
// nothing of the language in them is no evidence for it.
TEST(CharsetDetection, AFewLatin1BytesAreNoJapaneseText) {
    for (const char* latin : {"<p>Price: \xA3" "825</p>", "<p>\xA9 2024 \xAB\xBB</p>", "<p>Sm\xF8rrebr\xF8" "d</p>"}) {
        const std::string bytes(latin);
        EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS),
                  CodeConv::CHARSET_NONE)
            << latin;
    }
}

namespace {

using zyntest::icuEncoded;

std::u16string pageOf(const std::u16string& text) {
    return u"<html><head><title>t</title></head><body>\n<p>" + text + u"</p>\n</body></html>\n";
}

const char16_t kKoreanNews[] =
    u"서울 시내 주요 도로에서 오늘 아침 출근 시간대에 교통 정체가 이어졌습니다. "
    u"기상청은 내일 전국에 비가 내릴 것으로 예보했습니다.";

}  // namespace

// Undeclared text in a charset zynedit does not read is not taken for Japanese or Chinese:
// Hangul falls on the kanji rows of EUC-JP and the hanzi rows of GB18030, Thai letters and
// Big5 pairs read as GB18030, and each is named by what its bytes are. Japanese and Chinese
// text, short or long, is still found, and names no other charset.
TEST(CharsetDetection, UndeclaredTextIsReadInItsOwnLanguageOrNamed) {
    const struct Row {
        const char* what;
        const char* icuCharset;
        std::u16string text;
        int found;          // CHARSET_NONE: refused
        const char* named;  // what foreignCharset names
    } rows[] = {
        {"Korean news", "EUC-KR", kKoreanNews, CodeConv::CHARSET_NONE, "EUC-KR"},
        {"Korean news, long", "EUC-KR", std::u16string(kKoreanNews) + kKoreanNews + kKoreanNews + kKoreanNews,
         CodeConv::CHARSET_NONE, "EUC-KR"},
        {"a Korean title", "EUC-KR", u"한국어 뉴스", CodeConv::CHARSET_NONE, "EUC-KR"},
        {"Korean with CP949's syllables", "windows-949", u"똠방각하의 햏자 뷁 이야기는 인터넷에서 유명합니다.",
         CodeConv::CHARSET_NONE, "CP949"},
        {"Thai", "TIS-620", u"ประเทศไทยมีประชากรประมาณหกสิบหกล้านคน กรุงเทพมหานครเป็นเมืองหลวง",
         CodeConv::CHARSET_NONE, "TIS-620"},
        {"Thai, short", "TIS-620", u"สวัสดีครับ ภาษาไทย", CodeConv::CHARSET_NONE, "TIS-620"},
        {"Big5", "Big5", u"台北市政府今天宣布，明年將擴大推動公共運輸系統的建設計畫，以改善市區交通問題。",
         CodeConv::CHARSET_NONE, "Big5"},
        {"Cyrillic", "windows-1251", u"Правительство объявило о новых мерах поддержки малого бизнеса в этом году.",
         CodeConv::CHARSET_NONE, "windows-1251"},
        {"Cyrillic in KOI8-R", "KOI8-R", u"Правительство объявило о новых мерах поддержки малого бизнеса в этом году.",
         CodeConv::CHARSET_NONE, "KOI8-R"},
        {"Japanese", "Shift_JIS", u"東京都の天気は晴れのち曇りです。", CodeConv::CHARSET_SHIFT_JIS, ""},
        {"Japanese in EUC-JP", "EUC-JP", u"新しい製品の情報は、ホームページでご確認いただけます。",
         CodeConv::CHARSET_EUC_JP, ""},
        {"a Japanese title", "EUC-JP", u"会社概要", CodeConv::CHARSET_EUC_JP, ""},
        {"Japanese half-width katakana and kana", "Shift_JIS", u"ﾃｽﾄです", CodeConv::CHARSET_SHIFT_JIS, ""},
        {"Chinese", "GB18030", u"我们的网站提供最新的产品信息和服务，欢迎联系我们。", CodeConv::CHARSET_GB18030, ""},
        {"Chinese, short", "GB18030", u"北京市政府今天发布了新的交通管理办法。", CodeConv::CHARSET_GB18030, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string bytes = icuEncoded(row.icuCharset, pageOf(row.text));
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(detected(bytes), row.found);
        EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS), row.found);
        EXPECT_EQ(ZynCharsetDetector::foreignCharset(bytes.data(), bytes.size()), row.named);
    }
}

namespace {

// A page of one paragraph as the command line's tests write it (ICU's detector weighs the bytes
// from the first beyond ASCII on, and the rows below stand at its thresholds with this end).
std::string paragraphPage(const char* icuCharset, const std::u16string& text) {
    return icuEncoded(icuCharset, u"<html><head><title>t</title></head>\n<body><p>" + text + u"</p></body></html>\n");
}

std::vector<std::string> namedCharsets(const std::string& bytes) {
    std::vector<std::string> names;
    for (const ZynTextCharset& charset : ZynCharsetDetector::textCharsets(bytes.data(), bytes.size()))
        names.push_back(charset.name + (charset.read ? " (read)" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The charsets a refusal names are weighed alike, windows-1252 among them: a charset is named
// from ICU's confidence 30 on (the Czech words at 30 name windows-1250 and windows-1252 alike;
// those at 29, named nothing by ICU, are Latin text whose ů and ň windows-1252 reads as ù and ò,
// and both are named by its structure), and a second one with the first when its confidence is
// within 10 of it (40 and 30 name both, 44 and 33 the first, windows-1250, which reads these
// letters as windows-1252 does: windows-1252, which zynedit reads, is named in its place). Greek is told by the bytes its two charsets read
// differently; Thai from three vowels and tone marks in place on (two are no word's
// evidence), with windows-874's curly quotes named windows-874.
TEST(CharsetDetection, TextCharsetsAreNamedByTheSameEvidence) {
    const std::string read = " (read)";
    const struct Row {
        const char* what;
        const char* icuCharset;
        std::u16string text;
        std::vector<std::string> named;  // sorted
    } rows[] = {
        {"ICU's confidence 30", "windows-1250", u"muž město", {"windows-1250", "windows-1252" + read}},
        {"ICU's confidence 29", "windows-1250", u"kůň škola republika", {"windows-1250", "windows-1252" + read}},
        {"confidences 10 apart", "windows-1250", u"Evropě muž ceník práce", {"windows-1250", "windows-1252" + read}},
        {"confidences 11 apart", "windows-1250", u"muž služby práce", {"windows-1252" + read}},
        {"French", "windows-1252", u"Les élèves très motivés préparent leur exposé sur la forêt française.",
         {"windows-1252" + read}},
        {"Greek with capital alpha with tonos in windows-1253", "windows-1253",
         u"Άνοιξη στην Αθήνα. Η Ελλάδα είναι χώρα της νοτιοανατολικής Ευρώπης.", {"windows-1253"}},
        {"the same in ISO-8859-7", "ISO-8859-7", u"Άνοιξη στην Αθήνα. Η Ελλάδα είναι χώρα της νοτιοανατολικής Ευρώπης.",
         {"ISO-8859-7"}},
        {"Thai of three marks in place", "TIS-620", u"สินค้า", {"TIS-620"}},
        {"Thai of two", "TIS-620", u"ข่าว", {}},
        {"Thai with curly quotes", "windows-874", u"“ประเทศไทย” มีประชากรประมาณหกสิบหกล้านคน กรุงเทพมหานครเป็นเมืองหลวง",
         {"windows-874"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string bytes = paragraphPage(row.icuCharset, row.text);
        EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS),
                  CodeConv::CHARSET_NONE);
        EXPECT_EQ(namedCharsets(bytes), row.named);
        // windows-1252 is no charset zynedit does not read.
        EXPECT_NE(ZynCharsetDetector::foreignCharset(bytes.data(), bytes.size()), "windows-1252");
    }
}

// Few characters beyond ASCII are read by each language's own statistics, and what they tell is
// a guess: a GB18030 reading is no guess from 8 characters on (7 common hanzi are one) and with
// 6 in 10 of them common hanzi (5 in 10 are one); one without any common hanzi shows nothing of
// Chinese, nor does one of fewer than 8 hanzi with fewer than half of them common (3 in 6 are
// enough, 2 in 5 not), nor a Japanese one without kana or a common kanji (Greek, Cyrillic).
// The structure of Korean text outweighs a guess from 3 syllables on (4 common hanzi in GB18030),
// and a word of common syllables from 1. A reading that shows little of its language gives way
// to a charset ICU's detector is 50 sure of (Big5); a guess, to Big5 text of more common hanzi. Simplified Chinese headings whose EUC-JP
// reading is of rarer kanji are Chinese; Japanese ones, kanji alone too, stay Japanese.
TEST(CharsetDetection, FewCharactersAreReadByTheirLanguageAndAreAGuess) {
    const struct Row {
        const char* icuCharset;
        std::u16string text;
        int found;
        bool guessed;
    } rows[] = {
        {"GB18030", u"我们的网站提供产", CodeConv::CHARSET_GB18030, false},
        {"GB18030", u"我们的网站提供", CodeConv::CHARSET_GB18030, true},
        {"GB18030", u"我们的网站提碍隘鞍氨", CodeConv::CHARSET_GB18030, false},
        {"GB18030", u"的网站提供鞍氨敖熬翱", CodeConv::CHARSET_GB18030, true},
        {"GB18030", u"公司简介", CodeConv::CHARSET_GB18030, true},
        {"GB18030", u"购物车", CodeConv::CHARSET_GB18030, true},
        {"GB18030", u"返回顶部", CodeConv::CHARSET_GB18030, true},
        {"GB18030", u"碍隘鞍氨", CodeConv::CHARSET_NONE, false},
        {"Big5", u"問題臺灣網頁學校文化議會的醫療運輸藝術", CodeConv::CHARSET_NONE, false},
        {"Big5", u"學校關係市區我們議會登錄購買運輸系統選舉", CodeConv::CHARSET_NONE, false},
        {"Big5", u"公司簡介", CodeConv::CHARSET_NONE, false},
        {"windows-1253", u"Αρχική σελίδα", CodeConv::CHARSET_NONE, false},
        {"windows-1252", u"Educação e Formação", CodeConv::CHARSET_NONE, false},
        {"GB18030", u"网站提鞍氨敖", CodeConv::CHARSET_GB18030, true},
        {"GB18030", u"网站鞍氨敖", CodeConv::CHARSET_EUC_JP, true},
        {"EUC-KR", u"로그인", CodeConv::CHARSET_NONE, false},
        {"EUC-KR", u"뉴스", CodeConv::CHARSET_NONE, false},
        {"EUC-KR", u"제품안내", CodeConv::CHARSET_NONE, false},
        {"windows-1253", u"Καλάθι", CodeConv::CHARSET_NONE, false},
        {"windows-1251", u"Услуги", CodeConv::CHARSET_NONE, false},
        {"EUC-JP", u"会社概要", CodeConv::CHARSET_EUC_JP, true},
        {"EUC-JP", u"見積依頼", CodeConv::CHARSET_EUC_JP, true},
        {"EUC-JP", u"代表取締役社長", CodeConv::CHARSET_EUC_JP, true},
        {"EUC-JP", u"会社概要のご案内", CodeConv::CHARSET_EUC_JP, false},
        {"Shift_JIS", u"会社概要", CodeConv::CHARSET_SHIFT_JIS, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.text).toUtf8());
        const std::string bytes = paragraphPage(row.icuCharset, row.text);
        bool guessed = !row.guessed;
        EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS, nullptr,
                                             ZynCharsetDetector::kSampleBytes, &guessed),
                  row.found);
        EXPECT_EQ(guessed, row.guessed);
        std::vector<ZynCharsetScore> scores;
        guessed = !row.guessed;
        EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS, &scores,
                                             ZynCharsetDetector::kSampleBytes, &guessed),
                  row.found);
        EXPECT_EQ(guessed, row.guessed);
    }
}

// The headings of Japanese and Chinese business and shop pages, alone on an undeclared page:
// each is read in its own charset, Japanese kanji-only ones too.
TEST(CharsetDetection, ShortHeadingsAreReadInTheirOwnLanguage) {
    const std::u16string japanese[] = {
        u"会社概要", u"代表取締役社長", u"株式会社山田製作所", u"事業内容", u"採用情報", u"お問い合わせ", u"会社案内",
        u"新着情報", u"製品紹介", u"サイトマップ", u"個人情報保護方針", u"アクセス", u"よくある質問", u"商品一覧",
        u"企業理念", u"沿革", u"組織図", u"店舗案内", u"営業時間", u"ご利用案内", u"会員登録", u"ログイン",
        u"カートを見る", u"特定商取引法に基づく表記", u"利用規約", u"お知らせ", u"施工事例", u"料金表", u"診療案内",
        u"院長挨拶", u"交通案内", u"教室紹介", u"講師紹介", u"入会案内", u"活動報告", u"東京本社", u"大阪支店",
        u"技術情報", u"品質方針", u"環境方針", u"社長挨拶", u"経営理念", u"求人情報", u"資料請求", u"見積依頼",
        u"日本語", u"写真館", u"業務案内"};
    const std::u16string chinese[] = {
        u"公司简介", u"购物车", u"产品中心", u"联系我们", u"新闻中心", u"关于我们", u"首页", u"网站地图", u"登录",
        u"注册", u"在线留言", u"客户服务", u"人才招聘", u"企业文化", u"荣誉资质", u"解决方案", u"技术支持",
        u"下载中心", u"常见问题", u"售后服务", u"产品展示", u"工程案例", u"合作伙伴", u"公司新闻", u"行业动态",
        u"会员中心", u"我的订单", u"帮助中心", u"隐私政策", u"返回顶部"};
    for (const std::u16string& heading : japanese) {
        SCOPED_TRACE(CString(heading).toUtf8());
        for (const auto& [icuCharset, code] : {std::pair{"EUC-JP", int(CodeConv::CHARSET_EUC_JP)},
                                               std::pair{"Shift_JIS", int(CodeConv::CHARSET_SHIFT_JIS)}}) {
            const std::string bytes = paragraphPage(icuCharset, heading);
            EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS), code)
                << icuCharset;
        }
    }
    for (const std::u16string& heading : chinese) {
        SCOPED_TRACE(CString(heading).toUtf8());
        const std::string bytes = paragraphPage("GB18030", heading);
        EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS),
                  CodeConv::CHARSET_GB18030);
    }
}
