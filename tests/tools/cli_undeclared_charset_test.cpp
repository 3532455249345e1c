// Pages that declare no charset, or one browsers do not know: text in a charset zynedit does
// not read is refused naming that charset and a conversion that works, an ASCII page is not
// given a charset nobody chose, a label browsers ignore is ignored, and every refusal of a
// save names the option that writes the page.
#include "cli_fixture.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using cli_test::CliTest;
using cli_test::RunResult;

namespace {

// UTF-8 text in a charset of ICU's, one zynedit may not read.
std::string icuEncoded(const char* charset, const std::string& utf8) {
    const CString text = CString::fromUtf8(utf8);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(charset, &status);
    std::string out(std::size_t(text.GetLength()) * 4 + 16, '\0');
    const int32_t length =
        U_SUCCESS(status) ? ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                            reinterpret_cast<const UChar*>(text.GetString()), text.GetLength(), &status)
                          : 0;
    if (conv) ucnv_close(conv);
    EXPECT_TRUE(U_SUCCESS(status)) << charset;
    out.resize(U_SUCCESS(status) ? std::size_t(length) : 0);
    return out;
}

std::string undeclaredPage(const std::string& body) {
    return "<html><head><title>t</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

// The charset named in a refusal's "iconv -f NAME -t UTF-8"; empty when there is none, or when
// the name holds anything but letters, digits and dashes.
std::string iconvCharset(const std::string& line) {
    const std::string from = "iconv -f ";
    const std::size_t at = line.find(from);
    if (at == std::string::npos) return std::string();
    const std::size_t end = line.find(" -t UTF-8", at);
    if (end == std::string::npos) return std::string();
    const std::string name = line.substr(at + from.size(), end - at - from.size());
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    return plain ? name : std::string();
}

}  // namespace

// Korean, Thai, Big5 and Cyrillic pages that declare nothing are not read as Japanese or
// Chinese: they are refused in one line naming their charset and the conversion, and the
// conversion named, run, gives a page zynedit reads, its words found.
TEST_F(CliTest, AnUndeclaredPageInACharsetZyneditDoesNotReadIsRefusedNamingIt) {
    if (std::system("iconv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
    const struct Case {
        const char* what;
        const char* icuCharset;
        std::string text;
        const char* named;
        const char* word;
    } cases[] = {
        {"Korean EUC-KR", "EUC-KR",
         "서울 시내 주요 도로에서 오늘 아침 출근 시간대에 교통 정체가 이어졌습니다. 기상청은 내일 전국에 비가 "
         "내릴 것으로 예보했습니다.",
         "EUC-KR", "기상청은"},
        {"a Korean title", "EUC-KR", "한국어 뉴스", "EUC-KR", "뉴스"},
        {"Korean CP949", "windows-949", "똠방각하의 햏자 뷁 이야기는 인터넷에서 유명합니다.", "CP949", "햏자"},
        {"Thai TIS-620", "TIS-620", "ประเทศไทยมีประชากรประมาณหกสิบหกล้านคน กรุงเทพมหานครเป็นเมืองหลวง", "TIS-620",
         "กรุงเทพมหานคร"},
        {"Big5", "Big5", "台北市政府今天宣布，明年將擴大推動公共運輸系統的建設計畫，以改善市區交通問題。", "Big5", "台北市"},
        {"Cyrillic windows-1251", "windows-1251",
         "Правительство объявило о новых мерах поддержки малого бизнеса в этом году.", "windows-1251", "бизнеса"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("in.html", icuEncoded(c.icuCharset, undeclaredPage(c.text)));
        RunResult result = run({"in.html", "--select", c.word, "--save"});
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find(std::string("its bytes are text in ") + c.named +
                                  ", a charset zynedit does not read"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out.find("(detected)"), std::string::npos) << result.out;
        EXPECT_EQ(read("in.html"), icuEncoded(c.icuCharset, undeclaredPage(c.text))) << "the page is left as it was";

        const std::string charset = iconvCharset(result.err);
        ASSERT_EQ(charset, c.named) << result.err;
        const std::string convert = "iconv -f " + charset + " -t UTF-8 '" + (dir / "in.html").string() + "' > '" +
                                    (dir / "fixed.html").string() + "'";
        ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
        result = run({"fixed.html", "--select", c.word, "--bold", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: UTF-8 (detected)"), std::string::npos) << result.out;
        EXPECT_NE(read("fixed.html").find(std::string("<b>") + c.word + "</b>"), std::string::npos) << read("fixed.html");
    }
}

// Japanese and Chinese pages that declare nothing are still read in their charsets.
TEST_F(CliTest, UndeclaredJapaneseAndChinesePagesAreStillDetected) {
    const struct Case {
        const char* icuCharset;
        std::string text;
        const char* said;
        const char* word;
    } cases[] = {
        {"Shift_JIS", "東京都の天気は晴れのち曇りです。", "charset: Shift_JIS (detected)", "天気"},
        {"EUC-JP", "新しい製品の情報は、ホームページでご確認いただけます。", "charset: EUC-JP (detected)", "製品"},
        {"EUC-JP", "株式会社山田製作所", "charset: EUC-JP (detected)", "山田"},
        {"GB18030", "我们的网站提供最新的产品信息和服务，欢迎联系我们。", "charset: GB18030 (detected)", "产品"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("in.html", icuEncoded(c.icuCharset, undeclaredPage(c.text)));
        const RunResult result = run({"in.html", "--select", c.word});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
    }
}

// A page of half-width katakana alone could be Latin-1 as well: the refusal names the option
// that reads it as Japanese, and that option reads it.
TEST_F(CliTest, AHalfWidthKatakanaPageIsRefusedNamingShiftJis) {
    const std::string page = undeclaredPage(cli_test::encode("ｶﾀｶﾅ ﾃｽﾄ ﾍﾟｰｼﾞ", CodeConv::CHARSET_SHIFT_JIS));
    write("kana.html", page);
    RunResult result = run({"kana.html"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("--input-charset Shift_JIS reads it if it is Japanese (half-width katakana)"),
              std::string::npos)
        << result.err;
    result = run({"kana.html", "--input-charset", "Shift_JIS", "--select", "ﾃｽﾄ", "--bold", "--save"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(read("kana.html").find("<b>" + cli_test::encode("ﾃｽﾄ", CodeConv::CHARSET_SHIFT_JIS) + "</b>"),
              std::string::npos);
}

// An ASCII page whose charset nobody chose is not given one by a save that writes no
// non-ASCII text, even through a Content-Type META that names only the media type; text the
// default charset cannot hold typed into it is written in UTF-8, which the page then declares.
TEST_F(CliTest, AnAsciiPageIsGivenNoCharsetNobodyChose) {
    const std::string typeOnly = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\">"
                                 "<title>t</title></head><body><p>cafe</p></body></html>\n";
    const std::string bare = "<html><head><title>t</title></head><body><p>cafe</p></body></html>\n";
    for (const std::string& page : {typeOnly, bare}) {
        SCOPED_TRACE(page);
        write("in.html", page);
        RunResult result = run({"in.html", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(read("in.html"), page);
        EXPECT_EQ(result.out.find("Shift_JIS\""), std::string::npos) << result.out;

        result = run({"in.html", "--caret-after", "caf", "--type", "é", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("written in UTF-8: the page declared no charset and Shift_JIS cannot hold its text"),
                  std::string::npos)
            << result.out;
        const std::string saved = read("in.html");
        EXPECT_NE(saved.find("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"), std::string::npos)
            << saved;
        EXPECT_NE(saved.find("caf\xC3\xA9" "e"), std::string::npos) << saved;
        // Read again, it is the UTF-8 page it declares.
        result = run({"in.html", "--select", "café"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: UTF-8 (declared)"), std::string::npos) << result.out;
        write("in.html", page);
    }
}

// Text a chosen charset cannot hold is refused naming --charset UTF-8, which writes it.
TEST_F(CliTest, TextACharsetCannotHoldIsRefusedNamingCharsetUtf8) {
    const std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                             "<title>t</title></head><body><p>" +
                             cli_test::encode("日本語", 1) + " cafe</p></body></html>\n";
    write("sjis.html", page);
    RunResult result = run({"sjis.html", "--caret-after", "caf", "--type", "é", "--save"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("no Shift_JIS form"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--charset UTF-8 writes the page in UTF-8"), std::string::npos) << result.err;
    EXPECT_EQ(read("sjis.html"), page);
    result = run({"sjis.html", "--caret-after", "caf", "--type", "é", "--save", "--charset", "UTF-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string saved = read("sjis.html");
    EXPECT_NE(saved.find("charset=UTF-8"), std::string::npos) << saved;
    EXPECT_NE(saved.find("日本語 caf\xC3\xA9" "e"), std::string::npos) << saved;
}

// A label browsers do not know declares nothing, as for them: the page is read as undeclared,
// not refused, and its declaration is kept as written until text beyond ASCII needs one.
// ucs-2 names UTF-16 for browsers, and for zynedit.
TEST_F(CliTest, ALabelBrowsersDoNotKnowIsIgnoredAsTheyIgnoreIt) {
    for (const char* label : {"ISO8859_1", "latin-1", "euc_jp", "foo"}) {
        SCOPED_TRACE(label);
        const std::string ascii = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                                  std::string(label) + "\"><title>t</title></head><body><p>cafe</p></body></html>\n";
        write("in.html", ascii);
        RunResult result = run({"in.html", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(read("in.html"), ascii);
        EXPECT_EQ(result.out.find("does not read"), std::string::npos) << result.out;

        // Japanese in it is detected as in any undeclared page, the label kept.
        std::string japanese = ascii;
        japanese.replace(japanese.find("cafe"), 4, cli_test::encode("今日は良い天気ですね。", 1));
        write("ja.html", japanese);
        result = run({"ja.html", "--select", "天気", "--bold", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: Shift_JIS (detected)"), std::string::npos) << result.out;
        EXPECT_NE(read("ja.html").find("charset=" + std::string(label) + "\""), std::string::npos) << read("ja.html");

        // Text typed into the ASCII page makes it declare the charset written.
        result = run({"in.html", "--caret-after", "caf", "--type", "é", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(read("in.html").find("content=\"text/html; charset=UTF-8\""), std::string::npos) << read("in.html");
    }

    for (const char* label : {"ucs-2", "iso-10646-ucs-2"}) {
        SCOPED_TRACE(label);
        // The converter writes UTF-16 with its byte-order mark.
        const std::string page = cli_test::encode("<html><head><meta http-equiv=\"Content-Type\" "
                                                               "content=\"text/html; charset=" + std::string(label) +
                                                               "\"><title>t</title></head><body><p>日本</p></body></html>\n",
                                                               CodeConv::CHARSET_UTF16LE);
        ASSERT_EQ(page.rfind("\xFF\xFE<\0", 0), 0u);
        write("wide.html", page);
        const RunResult result = run({"wide.html", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.find("(detected)"), std::string::npos) << result.out;
        EXPECT_EQ(read("wide.html"), page);
    }
}

// A site run copies such a page byte for byte and names its charset among the pages it could
// not read, in the words its opening alone gives.
TEST_F(CliTest, ASiteRunNamesTheCharsetOfAPageItCannotRead) {
    const std::string korean = icuEncoded("EUC-KR", undeclaredPage("기상청은 내일 전국에 비가 내릴 것으로 예보했습니다."));
    write("site/ko.html", korean);
    write("site/index.html", "<html><body><a href=\"ko.html\">k</a></body></html>\n");
    const RunResult alone = run({"site/ko.html"});
    const std::string opening = "zynedit: cannot open 'site/ko.html': ";
    ASSERT_EQ(alone.err.rfind(opening, 0), 0u) << alone.err;
    const std::string reason = alone.err.substr(opening.size(), alone.err.size() - opening.size() - 1);
    EXPECT_NE(reason.find("its bytes are text in EUC-KR, a charset zynedit does not read"), std::string::npos) << reason;
    const RunResult result = run({"--site", "site", "--copy-site", "copy"});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.out.find("unreadable: ko.html: " + reason + "\n"), std::string::npos) << result.out;
    EXPECT_EQ(read("copy/ko.html"), korean);
}
