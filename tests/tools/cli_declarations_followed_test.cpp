// Declarations followed as browsers follow them: the first whenever its charset reads the
// page (one zynedit does not read refuses the page, whatever later declarations say), a later
// one only when the first does not, and then rewritten by a save that says so; a META naming
// UTF-16 on an ASCII-compatible page is UTF-8; what a save adds to an undeclared page, and the
// mark an unmarked UTF-16 page gets when only a META names its charset. The pages are made
// with ICU's converters alone.
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <algorithm>

using cli_test::CliTest;
using cli_test::RunResult;
using zyntest::icuEncoded;

namespace {

std::string contentTypeMeta(const std::string& charset) {
    return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">";
}

std::string charsetMeta(const std::string& charset) { return "<meta charset=\"" + charset + "\">"; }

// A page with two declarations in its HEAD and a paragraph of bytes.
std::string twoDeclarations(const std::string& first, const std::string& second, const std::string& bytes) {
    return "<html><head>" + first + "\n" + second + "\n<title>t</title></head>\n<body><p>" + bytes +
           "</p></body></html>\n";
}

const char* const kRussian = "Привет, мир. Сегодня хорошая погода, и мы идём гулять в парк.";
const char* const kKorean = "안녕하세요 한국어 페이지입니다. 오늘은 날씨가 좋습니다.";
const char* const kTraditional = "這是一個繁體中文網頁，今天天氣很好，我們去公園散步。";
const char* const kSimplified = "这是简体中文网页，欢迎访问我们的网站。";
const char* const kThai = "สวัสดีครับ ภาษาไทย วันนี้อากาศดีมาก เราไปเดินเล่นที่สวนสาธารณะ";
const char* const kJapanese = "今日は東京で会議があります。新しい製品の紹介です。";

}  // namespace

// The first declaration names the page's real charset, one zynedit does not read; a second,
// stale one names a charset zynedit reads and whose bytes the page happens to fit. Every
// browser follows the first: the page is refused naming it (never read in the second and
// saved with the right declaration rewritten), a save leaves it as it was.
TEST_F(CliTest, AFirstDeclarationThatReadsThePageIsFollowedWhateverTheLaterOnesSay) {
    const std::string xhtmlStart = "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n"
                                   "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>";
    const struct Row {
        const char* name;
        std::string page;
        const char* declared;
    } rows[] = {
        {"windows-1251, then windows-1252 (META charset, Content-Type)",
         twoDeclarations(charsetMeta("windows-1251"), contentTypeMeta("windows-1252"),
                         icuEncoded("windows-1251", kRussian)),
         "windows-1251"},
        {"KOI8-R, then Shift_JIS (Content-Type, META charset)",
         twoDeclarations(contentTypeMeta("KOI8-R"), charsetMeta("Shift_JIS"),
                         icuEncoded("KOI8-R", kRussian)),
         "KOI8-R"},
        {"EUC-KR, then EUC-JP (META charset, Content-Type)",
         twoDeclarations(charsetMeta("EUC-KR"), contentTypeMeta("EUC-JP"),
                         icuEncoded("windows-949", kKorean)),
         "EUC-KR"},
        {"EUC-KR, then GB18030 (two Content-Type METAs)",
         twoDeclarations(contentTypeMeta("EUC-KR"), contentTypeMeta("GB18030"), icuEncoded("windows-949", kKorean)),
         "EUC-KR"},
        {"Big5, then GB18030 (META charset, Content-Type)",
         twoDeclarations(charsetMeta("Big5"), contentTypeMeta("GB18030"),
                         icuEncoded("Big5-HKSCS", kTraditional)),
         "Big5"},
        {"Big5 over GB18030 bytes it reads too (browsers show them as Big5)",
         twoDeclarations(charsetMeta("Big5"), contentTypeMeta("GB18030"), icuEncoded("GB18030", "中文网页的内容，今天天气很好。")),
         "Big5"},
        {"TIS-620, then Shift_JIS (Content-Type, META charset)",
         twoDeclarations(contentTypeMeta("TIS-620"), charsetMeta("Shift_JIS"),
                         icuEncoded("windows-874", kThai)),
         "TIS-620"},
        {"a META naming EUC-KR before an XML declaration naming EUC-JP",
         xhtmlStart + contentTypeMeta("EUC-KR") + "<title>t</title></head><body><p>" +
             icuEncoded("windows-949", kKorean) + "</p></body></html>\n",
         "EUC-KR"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write("in.html", row.page);
        RunResult result = run({"in.html", "--save-as", "out.html"});
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find("it declares " + std::string(row.declared) + ", a charset zynedit does not read"),
                  std::string::npos)
            << result.err;
        EXPECT_FALSE(exists("out.html"));
        result = run({"in.html", "--save"});
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_EQ(read("in.html"), row.page);
    }
}

// A site run that only rewrites a link leaves such a page as it was, naming the charset its
// first declaration gives.
TEST_F(CliTest, ASiteRunLeavesAPageWhoseFirstDeclarationReadsItAsItWas) {
    const std::string page = twoDeclarations(charsetMeta("EUC-KR"), contentTypeMeta("windows-1252"),
                                             icuEncoded("windows-949", kKorean) + " <a href=\"a.html\">a</a>");
    write("site/index.html", page);
    write("site/a.html", "<html><body><p>a</p></body></html>\n");
    const RunResult result = run({"--site", "site", "--move", "a.html", "--to", "b.html"});
    EXPECT_EQ(result.status, 3) << result.out << result.err;
    EXPECT_NE(result.out.find("unreadable: index.html: it declares EUC-KR, a charset zynedit does not read"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(read("site/index.html"), page);
    EXPECT_TRUE(exists("site/b.html"));
}

// Only when the first declaration's charset does not read the page is a later one that reads
// it followed (of the same kind or another): the opening says so, and a save rewrites the
// first to name the charset written, saying so too. A later one naming a charset zynedit does
// not read refuses the page naming it.
TEST_F(CliTest, ALaterDeclarationIsFollowedOnlyWhenTheFirstDoesNotReadThePage) {
    const struct Row {
        const char* name;
        std::string first, second;
        std::string bytes;
        const char* text;      // UTF-8, found in the page read
        const char* opened;    // the opening's charset line, or the refusal
        const char* rewritten; // the save's line, and the first declaration as it is saved
        std::string firstSaved;
    } rows[] = {
        {"Big5 over Shift_JIS bytes, then Shift_JIS (META charset, Content-Type)", charsetMeta("Big5"),
         contentTypeMeta("Shift_JIS"), icuEncoded("Shift_JIS", kJapanese), "東京で会議",
         "charset: Shift_JIS (declared; it also declares Big5, which does not read it)",
         "META charset: \"Shift_JIS\" (was \"Big5\")", charsetMeta("Shift_JIS")},
        {"ISO-8859-7 over GB18030 bytes, then GB18030 (two Content-Type METAs)", contentTypeMeta("ISO-8859-7"),
         contentTypeMeta("GB18030"), icuEncoded("GB18030", kSimplified), "欢迎访问",
         "charset: GB18030 (declared; it also declares ISO-8859-7, which does not read it)",
         "Content-Type META: \"text/html; charset=GB18030\" (was \"text/html; charset=ISO-8859-7\")",
         contentTypeMeta("GB18030")},
        {"Shift_JIS over EUC-JP bytes, then EUC-JP (Content-Type, META charset)", contentTypeMeta("Shift_JIS"),
         charsetMeta("EUC-JP"), icuEncoded("EUC-JP", kJapanese), "東京で会議",
         "charset: EUC-JP (declared; it also declares Shift_JIS, which does not read it)",
         "Content-Type META: \"text/html; charset=EUC-JP\" (was \"text/html; charset=Shift_JIS\")",
         contentTypeMeta("EUC-JP")},
        {"UTF-8 over Korean bytes, then EUC-KR (META charset, Content-Type)", charsetMeta("UTF-8"),
         contentTypeMeta("EUC-KR"), icuEncoded("windows-949", kKorean), nullptr,
         "it declares EUC-KR, a charset zynedit does not read", nullptr, std::string()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string page = twoDeclarations(row.first, row.second, row.bytes);
        write("in.html", page);
        if (!row.text) {
            const RunResult result = run({"in.html", "--save-as", "refused.html"});
            EXPECT_EQ(result.status, 1) << result.out;
            EXPECT_NE(result.err.find(row.opened), std::string::npos) << result.err;
            EXPECT_FALSE(exists("refused.html"));
            continue;
        }
        const RunResult result = run({"in.html", "--select", row.text, "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(row.opened), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(row.rewritten), std::string::npos) << result.out;
        EXPECT_EQ(read("out.html"), twoDeclarations(row.firstSaved, row.second, row.bytes));
    }
}

// A META naming UTF-16 on a page whose bytes are ASCII-compatible is read as UTF-8, as
// browsers read it; a save writes UTF-8 (never the default Shift_JIS), and a refusal over
// other bytes says why in UTF-8's terms.
TEST_F(CliTest, AUtf16MetaOnAnAsciiCompatiblePageIsUtf8) {
    for (const char* label : {"UTF-16", "utf-16le", "ucs-2"}) {
        for (const std::string& meta : {contentTypeMeta(label), charsetMeta(label)}) {
            SCOPED_TRACE(meta);
            const std::string page =
                "<html><head>" + meta + "<title>t</title></head><body><p>hello</p></body></html>\n";
            write("in.html", page);
            RunResult result = run({"in.html", "--save-as", "same.html"});
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_NE(result.out.find("charset: UTF-8 (it declares " + std::string(label) + ", read as UTF-8"),
                      std::string::npos)
                << result.out;
            EXPECT_EQ(result.out.find("Shift_JIS"), std::string::npos) << result.out;
            EXPECT_EQ(read("same.html").find("Shift_JIS"), std::string::npos) << read("same.html");

            result = run({"in.html", "--caret-after", "hello", "--type", "\xC3\xA9", "--save-as", "typed.html"});
            ASSERT_EQ(result.status, 0) << result.err;
            const std::string typed = read("typed.html");
            EXPECT_NE(typed.find("<p>hello\xC3\xA9</p>"), std::string::npos) << typed;
            EXPECT_EQ(typed.find("Shift_JIS"), std::string::npos) << typed;
            result = run({"typed.html", "--select", "hello\xC3\xA9"});
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_NE(result.out.find("charset: UTF-8"), std::string::npos) << result.out;
        }
    }

    const std::string latin = "<html><head>" + contentTypeMeta("utf-16le") +
                              "<title>t</title></head><body><p>caf\xE9 na\xEFve, d\xE9j\xE0 vu</p></body></html>\n";
    write("latin.html", latin);
    RunResult result = run({"latin.html"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("not valid UTF-8"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("UTF-16LE"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(" 0 byte sequences"), std::string::npos) << result.err;
    // The fix it names reads the page.
    EXPECT_NE(result.err.find("--input-charset windows-1252"), std::string::npos) << result.err;
    result = run({"latin.html", "--input-charset", "windows-1252", "--select", "caf\xC3\xA9"});
    EXPECT_EQ(result.status, 0) << result.err;
}

// Text beyond ASCII typed into an undeclared ASCII page, HTML or XHTML (whose opening gives it
// an XML declaration without an encoding, which names no charset to a browser), is written in
// UTF-8 with a Content-Type META declaring it, and opens again as it was typed.
TEST_F(CliTest, TextTypedIntoAnUndeclaredAsciiPageGoesIntoUtf8DeclaredAlike) {
    const std::string html = "<html><head><title>t</title></head>\n<body><p>hello</p></body></html>\n";
    const std::string xhtml = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                              "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>t</title>\n</head>\n"
                              "<body>\n<p>hello</p>\n</body>\n</html>\n";
    for (const std::string& page : {html, xhtml}) {
        SCOPED_TRACE(page);
        write("in.html", page);
        RunResult result = run({"in.html", "--caret-after", "hello", "--type", "\xC3\xA9", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(
            result.out.find("Content-Type META: \"text/html; charset=UTF-8\" (added: the page declared no charset"),
            std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("written in UTF-8: the page declared no charset"), std::string::npos) << result.out;
        const std::string saved = read("out.html");
        EXPECT_NE(saved.find("<p>hello\xC3\xA9</p>"), std::string::npos) << saved;
        EXPECT_NE(saved.find("content=\"text/html; charset=UTF-8\""), std::string::npos) << saved;
        EXPECT_EQ(saved.find("Shift_JIS"), std::string::npos) << saved;

        result = run({"out.html", "--select", "hello\xC3\xA9"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: UTF-8 (declared)"), std::string::npos) << result.out;
    }
}

// A META that names no charset is replaced by one that does, and the save says "replaced",
// not "added"; a page without one gets one "added".
TEST_F(CliTest, ASaveSaysWhetherItAddedOrReplacedTheMeta) {
    write("typed.html", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\"><title>t</title></head>"
                        "<body><p>hello</p></body></html>\n");
    const RunResult result =
        run({"typed.html", "--caret-after", "hello", "--type", "\xC3\xA9", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Content-Type META: \"text/html; charset=UTF-8\" (replaced \"text/html\": the page "
                              "declared no charset and now holds non-ASCII text)"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("(added"), std::string::npos) << result.out;
    EXPECT_EQ(read("out.html"), "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                                "<title>t</title></head><body><p>hello\xC3\xA9</p></body></html>\n");
}

// A UTF-16 page without a byte-order mark whose only declaration is a META is read by no
// browser (none finds the META among UTF-16 bytes): a save gives it a mark and says so, and
// the page opens again as it was.
TEST_F(CliTest, AnUnmarkedUtf16PageDeclaredOnlyByAMetaGetsAMark) {
    for (const std::string& meta : {contentTypeMeta("UTF-16"), charsetMeta("utf-16le")}) {
        SCOPED_TRACE(meta);
        const std::string page = icuEncoded("UTF-16LE", "<html><head>" + meta + "<title>t</title></head>\n"
                                                        "<body><p>St\xC3\xA9phane 日本語</p></body></html>\n");
        ASSERT_EQ(page.substr(0, 2), std::string("<\0", 2));
        write("in.html", page);
        RunResult result = run({"in.html", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("byte-order mark: written, since no browser reads UTF-16 without one"),
                  std::string::npos)
            << result.out;
        EXPECT_EQ(read("out.html"), "\xFF\xFE" + page);

        result = run({"out.html", "--select", "St\xC3\xA9phane 日本語"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: UTF-16LE"), std::string::npos) << result.out;
    }
}
