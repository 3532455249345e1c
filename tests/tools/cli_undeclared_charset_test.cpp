// Pages that declare no charset, or one browsers do not know: text in a charset zynedit does
// not read is refused naming that charset and a conversion that works, an ASCII page is not
// given a charset nobody chose, a label browsers ignore is ignored, and every refusal of a
// save names the option that writes the page.
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;
using zyntest::icuEncoded;

namespace {

constexpr const char* kFrenchParagraph =
    "Les élèves très motivés préparent leur exposé sur la forêt française et ses châteaux.";
constexpr const char* kSpanishParagraph = "El niño pequeño comió una manzana en el jardín de la señora García.";
constexpr const char* kPortugueseParagraph =
    "A educação é fundamental para o desenvolvimento da nação e das populações.";
constexpr const char* kGermanParagraph = "Die Größe der Häuser überrascht viele Besucher aus südlichen Ländern.";
constexpr const char* kDutchParagraph =
    "Het café is geopend op zaterdag en zondag; ook één drankje ’s avonds is mogelijk.";
constexpr const char* kRussian = "Правительство объявило о новых мерах поддержки малого бизнеса в этом году.";
constexpr const char* kGreek = "Άνοιξη στην Αθήνα. Η Ελλάδα είναι χώρα της νοτιοανατολικής Ευρώπης. "
                               "Άλλες πόλεις είναι η Θεσσαλονίκη και η Πάτρα.";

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
        {"EUC-JP", "株式会社山田製作所", "charset: EUC-JP (a guess from a few characters", "山田"},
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
    // Western European text is named for what it is, not for the binary data it is not.
    const std::string french = icuEncoded("windows-1252", undeclaredPage(kFrenchParagraph));
    write("site/fr.html", french);
    const RunResult alone = run({"site/ko.html"});
    const std::string opening = "zynedit: cannot open 'site/ko.html': ";
    ASSERT_EQ(alone.err.rfind(opening, 0), 0u) << alone.err;
    const std::string reason = alone.err.substr(opening.size(), alone.err.size() - opening.size() - 1);
    EXPECT_NE(reason.find("its bytes are text in EUC-KR, a charset zynedit does not read"), std::string::npos) << reason;
    const RunResult result = run({"--site", "site", "--copy-site", "copy"});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.out.find("unreadable: ko.html: " + reason + "\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("unreadable: fr.html: it declares no charset, and its bytes are text in windows-1252"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(read("copy/ko.html"), korean);
    EXPECT_EQ(read("copy/fr.html"), french);
}


namespace {

// An undeclared page, the charsets its refusal names (none: the refusal that cannot tell, and
// names --input-charset windows-1252 only for Latin-1 text) or the charset it is read in.
struct NamedRow {
    std::string what;
    const char* icuCharset;
    std::string text;
    std::vector<std::string> named;  // the page's own charset first
    const char* reads = nullptr;     // read, not refused: the charset the opening says
};

std::vector<NamedRow> namedRows() {
    const std::string french = std::string(kFrenchParagraph) +
                               " L'été dernier, nous avons visité une région où la cuisine régionale est réputée. Le café "
                               "du marché propose des spécialités à déguster près de la fenêtre; c'est déjà une tradition.";
    const std::string spanish = std::string(kSpanishParagraph) +
                                " La información sobre la región está disponible en la página principal. También hay una "
                                "sección de preguntas frecuentes y un catálogo de productos españoles.";
    const std::string portuguese = std::string(kPortugueseParagraph) +
                                   " As informações sobre a região estão disponíveis na página principal. Também há uma "
                                   "seção de perguntas frequentes e um catálogo de produtos.";
    const std::string german = std::string(kGermanParagraph) +
                               " Für weitere Informationen über unsere Öffnungszeiten wenden Sie sich bitte an die "
                               "Geschäftsstelle. Wir freuen uns über Ihren Besuch in München.";
    const std::string dutch = std::string(kDutchParagraph) +
                              " Voor meer informatie over de geschiedenis van het gebouw en de ruïnes kunt u terecht bij "
                              "het bezoekerscentrum. Onze medewerkers beantwoorden graag uw vragen.";
    const std::vector<std::string> latin{"windows-1252"};
    return {
        {"a French heading", "windows-1252", "À propos de nous", latin},
        {"a French paragraph", "windows-1252", kFrenchParagraph, latin},
        {"a French page", "windows-1252", french, latin},
        {"a Spanish heading", "windows-1252", "Información útil", latin},
        {"a Spanish paragraph", "windows-1252", kSpanishParagraph, latin},
        {"a Spanish page", "windows-1252", spanish, latin},
        {"a Spanish heading that ISO-8859-2 reads alike", "windows-1252", "Página principal", latin},
        {"a Portuguese heading", "windows-1252", "Educação e Formação", latin},
        {"a Portuguese paragraph", "windows-1252", kPortugueseParagraph, latin},
        {"a Portuguese page", "windows-1252", portuguese, latin},
        {"a German heading", "windows-1252", "Über uns", latin},
        {"a German paragraph", "windows-1252", kGermanParagraph, latin},
        {"a German page", "windows-1252", german, latin},
        {"a Dutch heading", "windows-1252", "Één café", latin},
        {"a Dutch paragraph", "windows-1252", kDutchParagraph, latin},
        {"a Dutch page", "windows-1252", dutch, latin},
        {"an Italian paragraph", "windows-1252", "La città è bella e più grande di quanto pensassi, perché è antica.",
         latin},
        {"a Swedish paragraph", "windows-1252", "Företaget har sina kontor i Göteborg och Malmö, nära havet.", latin},
        {"Czech in windows-1250", "windows-1250",
         "Příliš žluťoučký kůň úpěl ďábelské ódy. Česká republika je stát ve střední Evropě. Šťastné dítě si hraje "
         "se žlutým míčem a všichni se smějí.",
         {"windows-1250"}},
        {"Polish in ISO-8859-2", "ISO-8859-2",
         "Zażółć gęślą jaźń. Polska jest państwem w Europie Środkowej, nad Morzem Bałtyckim. Stolicą i największym "
         "miastem jest Warszawa.",
         {"ISO-8859-2"}},
        {"Greek in windows-1253", "windows-1253", kGreek, {"windows-1253"}},
        {"Greek in ISO-8859-7", "ISO-8859-7", kGreek, {"ISO-8859-7"}},
        {"Russian in windows-1251", "windows-1251", kRussian, {"windows-1251"}},
        {"Russian in KOI8-R", "KOI8-R", kRussian, {"KOI8-R"}},
        {"Russian in ISO-8859-5", "ISO-8859-5", kRussian, {"ISO-8859-5"}},
        {"a Russian heading", "windows-1251", "О компании", {"windows-1251"}},
        {"Thai in windows-874 with curly quotes", "windows-874",
         "“ประเทศไทย” มีประชากรประมาณหกสิบหกล้านคน กรุงเทพมหานครเป็นเมืองหลวง", {"windows-874"}},
        {"a Korean heading", "EUC-KR", "회사 소개", {"EUC-KR"}},
        {"a Thai heading", "TIS-620", "หน้าแรก", {"TIS-620"}},
        {"a Greek heading, which its two charsets read alike", "windows-1253", "Αρχική σελίδα", {"windows-1253"}},
        {"a Big5 heading", "Big5", "公司簡介", {"Big5"}},
        {"a Chinese heading", "GB18030", "公司简介", {}, "GB18030"},
        {"a Chinese heading of a shop", "GB18030", "购物车", {}, "GB18030"},
        {"a Chinese heading of a site", "GB18030", "返回顶部", {}, "GB18030"},
    };
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// Undeclared pages in the charsets of European, Cyrillic, Greek and Thai text, a heading, a
// paragraph or a page of it, and short Chinese, Thai and Korean headings: each is read in its
// charset or refused naming what reads it, windows-1252 (which zynedit reads when told) and the
// charsets it does not read weighed alike, so that Western European text is never sent through
// a Central European or Turkish conversion. The fix of the page's own charset, run, gives back
// its text.
TEST_F(CliTest, AnUndeclaredPageIsRefusedNamingTheFixThatGivesBackItsText) {
    if (std::system("iconv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
    for (const NamedRow& row : namedRows()) {
        SCOPED_TRACE(row.what);
        const std::string page = undeclaredPage(row.text);
        const std::string bytes = icuEncoded(row.icuCharset, page);
        write("in.html", bytes);
        const RunResult opened = run({"in.html"});
        if (row.reads) {
            EXPECT_EQ(opened.status, 0) << opened.err;
            EXPECT_NE(opened.out.find(std::string("charset: ") + row.reads + " (a guess from a few characters"),
                      std::string::npos)
                << opened.out;
            continue;
        }
        EXPECT_EQ(opened.status, 1) << opened.out;
        EXPECT_EQ(read("in.html"), bytes) << "the page is left as it was";
        if (!row.named.empty()) {
            EXPECT_NE(opened.err.find("its bytes are text in " + row.named.front()), std::string::npos) << opened.err;
        }
        std::size_t conversions = 0;
        for (const std::string& charset : row.named) {
            if (charset == "windows-1252") {
                EXPECT_NE(opened.err.find("--input-charset windows-1252 reads it"), std::string::npos) << opened.err;
            } else {
                EXPECT_NE(opened.err.find("iconv -f " + charset + " -t UTF-8"), std::string::npos) << opened.err;
                ++conversions;
            }
        }
        // No other conversion is offered, and none at all where nothing is named.
        EXPECT_EQ(occurrences(opened.err, "iconv -f "), conversions) << opened.err;
        if (row.named.empty()) {
            EXPECT_NE(opened.err.find("its charset cannot be told from its bytes"), std::string::npos) << opened.err;
            if (std::string(row.icuCharset) != "windows-1252") continue;
        }

        const std::string own = row.named.empty() ? "windows-1252" : row.named.front();
        if (own == "windows-1252") {
            const RunResult fixed =
                run({"in.html", "--input-charset", "windows-1252", "--save-as", "out.html", "--charset", "UTF-8"});
            ASSERT_EQ(fixed.status, 0) << fixed.err;
            EXPECT_NE(read("out.html").find("<p>" + row.text + "</p>"), std::string::npos) << read("out.html");
        } else {
            const std::string convert = "iconv -f " + own + " -t UTF-8 '" + (dir / "in.html").string() + "' > '" +
                                        (dir / "out.html").string() + "'";
            ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
            EXPECT_EQ(read("out.html"), page);
            const RunResult fixed = run({"out.html"});
            EXPECT_EQ(fixed.status, 0) << fixed.err;
        }
    }
}

// --input-charset and --charset with a charset zynedit knows of but does not read say so, as
// the opening of a page declaring it does, with the conversion to use; a name no browser knows
// is unknown.
TEST_F(CliTest, ACharsetZyneditDoesNotReadIsNamedSoOnTheCommandLine) {
    write("page.html", undeclaredPage("text"));
    const struct Case {
        const char* given;
        const char* iconvName;
    } cases[] = {{"Big5", "Big5"}, {"EUC-KR", "EUC-KR"}, {"koi8-r", "KOI8-R"}, {"TIS-620", "windows-874"},
                 {"ISO-8859-15", "ISO-8859-15"}, {"latin2", "ISO-8859-2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        RunResult result = run({"page.html", "--input-charset", c.given});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("a charset zynedit does not read"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(std::string("iconv -f ") + c.iconvName + " -t UTF-8"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("unknown charset"), std::string::npos) << result.err;

        result = run({"page.html", "--save", "--charset", c.given});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("a charset zynedit does not read"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(std::string("iconv -f UTF-8 -t ") + c.iconvName), std::string::npos) << result.err;
        EXPECT_EQ(read("page.html"), undeclaredPage("text"));
    }
    const RunResult unknown = run({"page.html", "--input-charset", "latin-1"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown charset 'latin-1'"), std::string::npos) << unknown.err;
}

// A charset guessed from a heading's few characters is declared nowhere: the opening says it is
// a guess, and neither the HEAD dressing nor a plain save nor a site run that rewrites the page's
// links writes a META or an XML declaration naming it (an XML declaration without an encoding
// would name UTF-8), so that the page is read as it was by every browser.
TEST_F(CliTest, ACharsetGuessedFromAFewCharactersIsDeclaredNowhere) {
    const std::string xhtml =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<head><title>t</title></head>\n<body><h1>";
    const struct Case {
        const char* what;
        std::string page;
        const char* charset;
        const char* heading;
    } cases[] = {
        {"a Chinese heading in XHTML", xhtml + icuEncoded("GB18030", "公司简介") + "</h1><a href=\"a.html\">a</a></body></html>\n",
         "GB18030", "公司简介"},
        {"a Japanese heading of kanji in XHTML",
         xhtml + icuEncoded("EUC-JP", "会社概要") + "</h1><a href=\"a.html\">a</a></body></html>\n", "EUC-JP", "会社概要"},
        {"a Chinese heading in HTML",
         "<html><head><title>t</title></head>\n<body><h1>" + icuEncoded("GB18030", "购物车") +
             "</h1><a href=\"a.html\">a</a></body></html>\n",
         "GB18030", "购物车"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("in.html", c.page);
        RunResult result = run({"in.html", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(std::string("charset: ") + c.charset + " (a guess from a few characters"),
                  std::string::npos)
            << result.out;
        std::string saved = read("in.html");
        EXPECT_EQ(saved.find("<?xml"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("charset"), std::string::npos) << saved;
        EXPECT_NE(saved.find(icuEncoded(c.charset, c.heading)), std::string::npos) << saved;

        std::filesystem::remove_all(dir / "site");
        write("site/index.html", c.page);
        write("site/a.html", "<html><body>a</body></html>\n");
        result = run({"--site", "site", "--move", "a.html", "--to", "b.html"});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        saved = read("site/index.html");
        EXPECT_NE(saved.find("href=\"b.html\""), std::string::npos) << saved;
        EXPECT_EQ(saved.find("<?xml"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("charset"), std::string::npos) << saved;
    }
}

// --replace-invalid reads a page that no charset reads cleanly in the one that reads the most
// of it, but not text that detection names: Western European text is not made Shift_JIS's
// katakana and kanji, and the refusal names what reads it.
TEST_F(CliTest, ReplacingInvalidBytesDoesNotReadNamedTextInAnotherCharset) {
    const std::string page = icuEncoded("windows-1252", undeclaredPage(kFrenchParagraph));
    write("fr.html", page);
    const RunResult result = run({"fr.html", "--replace-invalid", "--save"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("--input-charset windows-1252 reads it"), std::string::npos) << result.err;
    EXPECT_EQ(read("fr.html"), page);
}
