// Undeclared pages whose few characters beyond ASCII two charsets could read: English with curly
// quotes and dashes, Dutch and Spanish words, Cyrillic, Korean, Thai, Big5 and Greek titles and
// sentences, ISO-8859-15 text and UTF-8 with a stray byte are refused naming what reads them, and
// the fix named, run, gives their text back; Japanese and Chinese headings are still read. Each
// table ends with a line that counts its verdicts.
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;
using zyntest::icuEncoded;

namespace {

std::string htmlPage(const std::string& body) {
    return "<html><head><title>t</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

std::string xhtmlPage(const std::string& body) {
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
           "<head><title>t</title></head>\n<body><p>" +
           body + "</p></body></html>\n";
}

// What the opening of a page made of it: "read CHARSET", with " (a guess)" for a guess, or
// "refused naming" the charsets its fixes name, "refused naming none" where it cannot tell (and
// names windows-1252 only for Latin-1 text).
std::string verdict(const RunResult& opened) {
    if (opened.status == 0) {
        const std::size_t at = opened.out.find("charset: ");
        if (at == std::string::npos) return "read";
        const std::size_t end = opened.out.find(' ', at + 9);
        const std::string charset = opened.out.substr(at + 9, end - at - 9);
        return "read " + charset + (opened.out.find("(a guess", at) == end + 1 ? " (a guess)" : "");
    }
    if (opened.err.find("its charset cannot be told") != std::string::npos) return "refused naming none";
    std::string named;
    for (const std::string& mark : {std::string("iconv -f "), std::string("--input-charset ")}) {
        for (std::size_t at = opened.err.find(mark); at != std::string::npos; at = opened.err.find(mark, at + 1)) {
            const std::size_t from = at + mark.size();
            const std::string name = opened.err.substr(from, opened.err.find(' ', from) - from);
            if (named.find(name) == std::string::npos) named += (named.empty() ? "" : "+") + name;
        }
    }
    return "refused naming " + (named.empty() ? std::string("none") : named);
}

// Counts the verdicts of a table and prints them when it is done.
struct Tally {
    explicit Tally(std::string name) : table(std::move(name)) {}
    std::string table;
    std::map<std::string, int> counts;
    void add(const std::string& said) { ++counts[said]; }
    ~Tally() {
        std::cout << "[tally] " << table << ":";
        for (const auto& [said, count] : counts) std::cout << " " << count << " " << said << ";";
        std::cout << std::endl;
    }
};

bool haveIconv() { return std::system("iconv --version >/dev/null 2>&1") == 0; }

// Sentences of English as word processors write it: apostrophes and dashes inside and between
// words, quotes and an ellipsis.
const char* const kEnglish[] = {
    "It’s been a long year.",
    "We’ve worked hard and we’re proud of it.",
    "We’re open Monday–Friday.",
    "Don’t worry, it’s fine, we’ll see.",
    "The children’s library isn’t closed on weekends.",
    "You can’t miss it – it’s right by the station.",
    "She’d said it wouldn’t rain, but it did.",
    "“Thank you,” said the mayor, “for all you’ve done.”",
    "I’m sure they’ll be back next spring.",
    "The London–Paris train doesn’t stop here.",
    "He couldn’t find the keys… again.",
    "There’s a new bakery downtown — it’s great.",
    "Let’s meet at the town hall at noon.",
    "It wasn’t easy, but we’ve done it.",
    "Visitors’ comments are welcome.",
    "We’d like to thank everyone who’s helped.",
    "The river’s banks were full after the storm.",
    "‘Best of’ lists aren’t what they used to be.",
    "Our team’s work wasn’t in vain.",
    "That’s all for now – see you soon!",
};

// Sentences whose every mark stands inside a word or before one, as their Shift_JIS reading needs.
const char* const kEnglishMarksInWords[] = {
    "It’s been a long year.",
    "We’ve worked hard and we’re proud of it.",
    "We’re open Monday–Friday.",
    "Don’t worry, it’s fine, we’ll see.",
    "The children’s library isn’t closed on weekends.",
    "She’d said it wouldn’t rain, but it did.",
    "I’m sure they’ll be back next spring.",
    "The London–Paris train doesn’t stop here.",
    "Let’s meet at the town hall at noon.",
    "It wasn’t easy, but we’ve done it.",
    "We’d like to thank everyone who’s helped.",
    "The river’s banks were full after the storm.",
    "“Best of” lists aren’t what they used to be.",
    "Our team’s work wasn’t in vain.",
    "That’s all for now, see you soon!",
    "You’ll find the café’s menu online.",
    "There’s no parking on weekdays.",
    "Here’s what we’ve learned this year.",
    "They’re building a new school–library.",
    "What’s next? We’ll tell you.",
};

}  // namespace

// English paragraphs of 1 to 20 sentences, with curly quotes and dashes in windows-1252, in HTML
// and in XHTML, with marks between words and with marks inside words alone: none is read as Japanese or Chinese; each is refused
// naming --input-charset windows-1252, which gives its text back.
TEST_F(CliTest, UndeclaredEnglishWithCurlyQuotesIsRefusedNamingWindows1252) {
    Tally tally("English with curly quotes, 1 to 20 sentences");
    constexpr std::size_t kSentences = std::size(kEnglish);
    static_assert(std::size(kEnglishMarksInWords) == kSentences);
    for (const char* const* sentences : {kEnglish, kEnglishMarksInWords}) {
        for (std::size_t count = 1; count <= kSentences; ++count) {
            std::string text;
            for (std::size_t i = 0; i < count; ++i) text += (i ? " " : "") + std::string(sentences[i]);
            for (bool xhtml : {false, true}) {
                SCOPED_TRACE(std::to_string(count) + " sentences" + (sentences == kEnglish ? "" : " of marks in words") +
                             (xhtml ? ", XHTML" : ""));
                const std::string page = xhtml ? xhtmlPage(text) : htmlPage(text);
                const std::string bytes = icuEncoded("windows-1252", page);
                write("in.html", bytes);
                const RunResult opened = run({"in.html"});
                const std::string said = verdict(opened);
                tally.add(said);
                EXPECT_EQ(said, "refused naming windows-1252") << opened.out << opened.err;
                EXPECT_NE(opened.err.find("its bytes are text in windows-1252"), std::string::npos) << opened.err;
                EXPECT_EQ(read("in.html"), bytes);
                const RunResult fixed =
                    run({"in.html", "--input-charset", "windows-1252", "--save-as", "out.html", "--charset", "UTF-8"});
                EXPECT_EQ(fixed.status, 0) << fixed.err;
                EXPECT_NE(read("out.html").find("<p>" + text + "</p>"), std::string::npos) << read("out.html");
            }
        }
    }
}

namespace {

// An undeclared page of a few words and what its opening says: the charset its refusal names
// (empty: none, too short to tell), or the charset it is read in.
struct WordsRow {
    const char* icuCharset;
    std::string text;
    std::string named;         // the charset whose fix gives the text back; empty: none is named
    std::string said = "";     // all the refusal names, where that is more ("A+B")
};

}  // namespace

class GuessEvidenceTest : public CliTest {
protected:
    // Runs the fix named for the page in.html holds, and checks that it gives back its text.
    void checkFix(const std::string& named, const std::string& page, const std::string& text) const {
        if (named == "windows-1252") {
            const RunResult fixed =
                run({"in.html", "--input-charset", "windows-1252", "--save-as", "out.html", "--charset", "UTF-8"});
            ASSERT_EQ(fixed.status, 0) << fixed.err;
            EXPECT_NE(read("out.html").find("<p>" + text + "</p>"), std::string::npos) << read("out.html");
            return;
        }
        const std::string convert = "iconv -f " + named + " -t UTF-8 '" + (dir / "in.html").string() + "' > '" +
                                    (dir / "out.html").string() + "'";
        ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
        EXPECT_EQ(read("out.html"), page);
        const RunResult opened = run({"out.html", "--select", text.substr(0, text.find(' '))});
        EXPECT_EQ(opened.status, 0) << opened.err;
    }
};

// Cyrillic, Korean, Thai, Big5 and Greek titles and sentences, Dutch and Spanish words: none is
// read as Japanese or Chinese; each is refused naming the charset whose fix gives back its text,
// or, too short to tell, refused naming none.
TEST_F(GuessEvidenceTest, UndeclaredTitlesOfOtherScriptsAreNeverAJapaneseOrChineseGuess) {
    if (!haveIconv()) GTEST_SKIP() << "no iconv";
    const WordsRow rows[] = {
        {"windows-1251", "Доставка по всей России", "windows-1251"},
        {"KOI8-R", "Москва является столицей России.", "KOI8-R"},
        {"windows-1251", "Москва является столицей России.", "windows-1251"},
        {"KOI8-R", "Доставка по всей России", "KOI8-R"},
        {"windows-1251", "Контакты", "windows-1251"},
        {"windows-1251", "Новости", "windows-1251"},
        {"windows-1251", "Вход", ""},
        {"KOI8-R", "Главная страница", "KOI8-R"},
        {"KOI8-R", "Карта сайта", "KOI8-R"},
        {"EUC-KR", "뉴스", "EUC-KR"},
        {"EUC-KR", "검색", "EUC-KR"},
        {"EUC-KR", "회사 소개", "EUC-KR"},
        {"EUC-KR", "서울은 한국의 수도입니다.", "EUC-KR"},
        {"TIS-620", "คำถามที่พบบ่อย", "TIS-620"},
        {"TIS-620", "ติดต่อเรา", "TIS-620"},
        {"TIS-620", "บทความ", "TIS-620"},
        {"TIS-620", "กรุงเทพมหานครเป็นเมืองหลวงของประเทศไทย", "TIS-620"},
        {"Big5", "中文網頁", "Big5"},
        {"Big5", "聯絡我們", "Big5"},
        {"Big5", "下載", ""},
        {"Big5", "台北市政府今天宣布明年的計畫。", "Big5"},
        // The two Greek charsets read these bytes alike: either gives the text back.
        {"windows-1253", "Αρχική σελίδα", "windows-1253"},
        {"windows-1253", "Η Αθήνα είναι η πρωτεύουσα της Ελλάδας.", "ISO-8859-7"},
        {"ISO-8859-7", "Η Αθήνα είναι η πρωτεύουσα της Ελλάδας.", "ISO-8859-7"},
        {"windows-1252", "Één café", "windows-1252"},
        {"windows-1252", "Één kop koffie", "windows-1252"},
        {"windows-1252", "Éénmalig aanbod", "windows-1252"},
        {"windows-1252", "Información niño próximo", "windows-1252", "ISO-8859-2+windows-1252"},
    };
    Tally tally("Cyrillic, Korean, Thai, Big5, Greek, Dutch and Spanish titles and sentences");
    for (const WordsRow& row : rows) {
        SCOPED_TRACE(std::string(row.icuCharset) + ": " + row.text);
        const std::string page = htmlPage(row.text);
        const std::string bytes = icuEncoded(row.icuCharset, page);
        write("in.html", bytes);
        const RunResult opened = run({"in.html"});
        const std::string said = verdict(opened);
        tally.add(said);
        EXPECT_EQ(opened.status, 1) << said;
        EXPECT_EQ(read("in.html"), bytes);
        if (row.named.empty()) {
            EXPECT_EQ(said, "refused naming none") << opened.err;
            continue;
        }
        EXPECT_EQ(said, "refused naming " + (row.said.empty() ? row.named : row.said)) << opened.err;
        checkFix(row.named, page, row.text);
    }
}

// The headings of Japanese and Chinese business and shop pages, alone on an undeclared page, are
// read in their charsets, and their text found.
TEST_F(CliTest, UndeclaredJapaneseAndChineseHeadingsAreStillRead) {
    const char* const japanese[] = {
        "会社概要", "代表取締役社長", "株式会社山田製作所", "事業内容", "採用情報", "お問い合わせ", "会社案内", "新着情報",
        "製品紹介", "サイトマップ", "個人情報保護方針", "アクセス", "よくある質問", "商品一覧", "企業理念", "沿革",
        "組織図", "店舗案内", "営業時間", "ご利用案内", "会員登録", "ログイン", "カートを見る", "利用規約",
        "お知らせ", "施工事例", "料金表", "診療案内", "院長挨拶", "交通案内", "教室紹介", "講師紹介",
        "入会案内", "活動報告", "東京本社", "大阪支店", "技術情報", "品質方針", "環境方針", "社長挨拶"};
    const char* const chinese[] = {"公司简介", "购物车", "产品中心", "联系我们", "新闻中心", "关于我们", "首页", "网站地图",
                                   "登录", "注册", "在线留言", "客户服务", "人才招聘", "企业文化", "荣誉资质", "解决方案",
                                   "技术支持", "下载中心", "常见问题", "售后服务", "产品展示", "工程案例", "合作伙伴", "返回顶部"};
    Tally tally("Japanese and Chinese headings");
    const auto check = [&](const char* icuCharset, const char* heading) {
        SCOPED_TRACE(std::string(icuCharset) + ": " + heading);
        write("in.html", icuEncoded(icuCharset, htmlPage(heading)));
        const RunResult opened = run({"in.html", "--select", heading});
        const std::string said = verdict(opened);
        tally.add(said);
        EXPECT_EQ(opened.status, 0) << opened.err;
        EXPECT_EQ(said.rfind(std::string("read ") + icuCharset, 0), 0u) << said;
    };
    for (const char* heading : japanese)
        for (const char* charset : {"Shift_JIS", "EUC-JP"}) check(charset, heading);
    for (const char* heading : chinese) check("GB18030", heading);
}

// ISO-8859-15 text, whose € and œ windows-1252 reads as ¤ and ½: the refusal names both, and
// the conversion from ISO-8859-15 gives the text back; text without those bytes names
// windows-1252 alone.
TEST_F(GuessEvidenceTest, UndeclaredIso885915TextNamesBothWesternCharsets) {
    if (!haveIconv()) GTEST_SKIP() << "no iconv";
    const WordsRow rows[] = {
        {"ISO-8859-15", "Le cœur de l'œuvre coûte 5 €", "ISO-8859-15", "ISO-8859-15+windows-1252"},
        // Its one byte beyond ASCII could be half-width katakana as well.
        {"ISO-8859-15", "Prix : 20 € par personne", "ISO-8859-15", "ISO-8859-15+windows-1252+Shift_JIS"},
        {"ISO-8859-15", "Œuvres complètes", "ISO-8859-15", "ISO-8859-15+windows-1252"},
        {"ISO-8859-15", "Le bœuf coûte 12 € le kilo, l'œuf 1 €.", "ISO-8859-15", "ISO-8859-15+windows-1252"},
        {"ISO-8859-15", "Le coeur de l'oeuvre coûte 5 euros", "windows-1252"},
    };
    Tally tally("ISO-8859-15 text with the euro sign and oe");
    for (const WordsRow& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string page = htmlPage(row.text);
        write("in.html", icuEncoded(row.icuCharset, page));
        const RunResult opened = run({"in.html"});
        const std::string said = verdict(opened);
        tally.add(said);
        EXPECT_EQ(said, "refused naming " + (row.said.empty() ? row.named : row.said)) << opened.err;
        checkFix(row.named, page, row.text);
        if (row.named == "ISO-8859-15") {
            // windows-1252, named beside it, reads the euro sign and œ as other characters.
            const RunResult other =
                run({"in.html", "--input-charset", "windows-1252", "--save-as", "out.html", "--charset", "UTF-8"});
            EXPECT_EQ(other.status, 0) << other.err;
            EXPECT_EQ(read("out.html").find("<p>" + row.text + "</p>"), std::string::npos) << read("out.html");
        }
    }
}

// A UTF-8 page with a stray Latin-1 byte is refused naming what reads it as UTF-8: --input-charset
// UTF-8 keeps the byte as it was, --replace-invalid makes it U+FFFD; no Latin conversion that
// would make its UTF-8 letters two characters each is offered. A page with fewer than four letters
// of UTF-8 a stray byte is no such page.
TEST_F(CliTest, AnUndeclaredUtf8PageWithAStrayByteNamesTheUtf8Fix) {
    const struct Row {
        std::string before;  // UTF-8 text before the stray byte
        bool utf8;           // refused naming the fixes of UTF-8
    } rows[] = {
        {"Voilà le café. Très bien, à bientôt! Voil", true},
        {"Übersicht der Größe — schön. Voil", true},
        {"日本語のページです。Voil", true},
        {"é à è ù Voil", true},
        {"é à è Voil", false},
    };
    Tally tally("UTF-8 with one stray byte");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        const std::string bytes = htmlPage(row.before + "\xE0 fin");
        write("in.html", bytes);
        const RunResult opened = run({"in.html"});
        const std::string said = verdict(opened);
        tally.add(said);
        EXPECT_EQ(opened.status, 1) << opened.out;
        if (!row.utf8) {
            EXPECT_EQ(opened.err.find("--input-charset UTF-8"), std::string::npos) << opened.err;
            continue;
        }
        EXPECT_EQ(said, "refused naming UTF-8") << opened.err;
        EXPECT_NE(opened.err.find("its bytes are UTF-8 but for 1 byte sequence that is not valid UTF-8; "
                                  "--input-charset UTF-8 reads it"),
                  std::string::npos)
            << opened.err;
        EXPECT_NE(opened.err.find("--replace-invalid"), std::string::npos) << opened.err;

        // Read as UTF-8, the page is saved declaring it, the stray byte as it was.
        RunResult fixed = run({"in.html", "--input-charset", "UTF-8", "--save-as", "kept.html"});
        EXPECT_EQ(fixed.status, 0) << fixed.err;
        EXPECT_NE(read("kept.html").find("<p>" + row.before + "\xE0 fin</p>"), std::string::npos) << read("kept.html");
        EXPECT_NE(read("kept.html").find("charset=UTF-8"), std::string::npos) << read("kept.html");
        fixed = run({"in.html", "--replace-invalid", "--save-as", "replaced.html"});
        EXPECT_EQ(fixed.status, 0) << fixed.err;
        EXPECT_NE(read("replaced.html").find(row.before + "\xEF\xBF\xBD fin"), std::string::npos) << read("replaced.html");
    }
}
