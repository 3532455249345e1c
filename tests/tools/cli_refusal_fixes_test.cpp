// Every fix the refusal of an undeclared page names, run as written, gives back the page's text,
// or the refusal shows what that fix reads: UTF-8 paragraphs with a few stray Latin-1 bytes;
// titles and sentences of Central European, Turkish, Greek, Cyrillic, Korean and Big5 text; short
// Japanese with a kanji after Latin letters; Greek headings whose bytes read as Cyrillic words.
// The pages are made with ICU's converters, not with the code under test. The test prints the
// tally of each group (ZYNEDIT_UNDER_TEST runs it against another build of zynedit).
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;
using zyntest::icuEncoded;

namespace {

std::string pageOf(const std::string& bytes) {
    return "<html><head><title>t</title></head>\n<body><p>" + bytes + "</p></body></html>\n";
}

// The bytes between <p> and </p> of a page; empty when it has no such paragraph.
std::string paragraphOf(const std::string& page) {
    const std::size_t at = page.find("<p>");
    const std::size_t end = page.find("</p>", at == std::string::npos ? 0 : at);
    return at == std::string::npos || end == std::string::npos ? std::string() : page.substr(at + 3, end - at - 3);
}

// The characters of UTF-8 text one at a time.
std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t size = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, size));
        i += size;
    }
    return out;
}

// A page of UTF-8 text, its first `stray` characters beyond ASCII written as windows-1252
// bytes, cut after four times as many well-formed ones (the threshold): the bytes, and the text
// --replace-invalid reads (U+FFFD for each stray byte).
struct StrayPage {
    std::string bytes, replaced;
};

StrayPage strayPage(const std::string& utf8, std::size_t stray, const std::string& padding) {
    StrayPage page;
    std::size_t high = 0;
    for (const std::string& c : characters(utf8)) {
        if (c.size() > 1 && high++ < stray) {
            page.bytes += icuEncoded("windows-1252", c);
            page.replaced += "\xEF\xBF\xBD";
        } else {
            page.bytes += c;
            page.replaced += c;
        }
        if (high == stray * 5) break;
    }
    EXPECT_EQ(high, stray * 5) << "too few characters beyond ASCII in " << utf8;
    page.bytes += padding;
    page.replaced += padding;
    return page;
}

// A fix a refusal names.
struct Fix {
    enum Kind { InputCharset, Iconv, ReplaceInvalid } kind;
    std::string charset;
    std::string label() const {
        return kind == InputCharset ? "--input-charset " + charset
               : kind == Iconv      ? "iconv -f " + charset + " -t UTF-8"
                                    : std::string("--replace-invalid");
    }
};

std::vector<Fix> fixesNamed(const std::string& refusal) {
    std::vector<Fix> fixes;
    static const std::regex input("--input-charset ([A-Za-z0-9_-]+) reads it"), iconv("iconv -f ([A-Za-z0-9_-]+) -t UTF-8");
    for (std::sregex_iterator it(refusal.begin(), refusal.end(), input), end; it != end; ++it)
        fixes.push_back({Fix::InputCharset, (*it)[1]});
    for (std::sregex_iterator it(refusal.begin(), refusal.end(), iconv), end; it != end; ++it)
        fixes.push_back({Fix::Iconv, (*it)[1]});
    if (refusal.find("--replace-invalid reads") != std::string::npos) fixes.push_back({Fix::ReplaceInvalid, ""});
    return fixes;
}

// The piece of text the refusal shows for a charset ("X reads "...""; for the general hint of
// windows-1252, "(it reads "...")"), without the "..." of a cut; empty when it shows none.
std::string pieceShown(const std::string& refusal, const Fix& fix) {
    std::size_t at = refusal.find(fix.charset + " reads \"");
    std::size_t from = at == std::string::npos ? 0 : at + fix.charset.size() + 8;
    if (at == std::string::npos) {
        const std::size_t hint = refusal.find("--input-charset " + fix.charset + " reads it if");
        at = hint == std::string::npos ? hint : refusal.find("(it reads \"", hint);
        if (at == std::string::npos || refusal.find(';', hint) < at) return std::string();
        from = at + 11;
    }
    const std::size_t end = refusal.find('"', from);
    std::string piece = refusal.substr(from, end - from);
    if (piece.size() > 3 && piece.compare(piece.size() - 3, 3, "...") == 0) piece.resize(piece.size() - 3);
    return piece;
}

struct Row {
    std::string group, what;
    std::string bytes;     // the paragraph's bytes
    std::string text;      // what its own charset reads (UTF-8); U+FFFD for stray bytes
    std::size_t stray = 0; // UTF-8 but for this many stray bytes
};

enum class Outcome { GivesBack, Shown, Wrong };

struct Tally {
    int pages = 0, read = 0, refused = 0, fixes = 0, givesBack = 0, shown = 0, wrong = 0, noFixGivesBack = 0;
    int utf8ToldLatin = 0, greekAsCyrillic = 0;
};

class RefusalFixes : public CliTest {
protected:
    // Runs a fix on in.html: the paragraph it reads, as UTF-8 (the kept bytes of an ill-formed
    // sequence as they are); *ran false when the fix fails.
    std::string runFix(const Fix& fix, bool* ran) {
        std::filesystem::remove(dir / "out.html");
        *ran = false;
        if (fix.kind == Fix::Iconv) {
            const std::string command = "iconv -f " + fix.charset + " -t UTF-8 '" + (dir / "in.html").string() + "' > '" +
                                        (dir / "out.html").string() + "' 2>/dev/null";
            *ran = std::system(command.c_str()) == 0;
            return *ran ? paragraphOf(read("out.html")) : std::string();
        }
        const RunResult result =
            fix.kind == Fix::InputCharset
                ? run({"in.html", "--input-charset", fix.charset, "--save-as", "out.html", "--charset", "UTF-8"})
                : run({"in.html", "--replace-invalid", "--save-as", "out.html", "--charset", "UTF-8"});
        *ran = result.status == 0;
        return *ran ? paragraphOf(read("out.html")) : std::string();
    }

    // Opens the row's page, runs every fix its refusal names, and tallies what they give.
    void check(const Row& row, Tally& tally) {
        SCOPED_TRACE(row.group + ": " + row.what);
        const std::string page = pageOf(row.bytes);
        write("in.html", page);
        ++tally.pages;
        const RunResult opened = run({"in.html"});
        if (opened.status == 0) {
            ++tally.read;
            return;
        }
        ++tally.refused;
        const std::string& refusal = opened.err;
        EXPECT_EQ(read("in.html"), page);
        if (row.stray) {
            EXPECT_NE(refusal.find("UTF-8 but for " + std::to_string(row.stray) + " byte sequence"), std::string::npos)
                << refusal;
            if (refusal.find("windows-1252") != std::string::npos) ++tally.utf8ToldLatin;
        }
        if (row.group.find("Greek") != std::string::npos) {
            const bool cyrillic = refusal.find("windows-1251") != std::string::npos ||
                                  refusal.find("KOI8-R") != std::string::npos ||
                                  refusal.find("ISO-8859-5") != std::string::npos;
            EXPECT_FALSE(cyrillic) << refusal;
            tally.greekAsCyrillic += cyrillic;
        }
        const std::vector<Fix> fixes = fixesNamed(refusal);
        EXPECT_FALSE(fixes.empty()) << refusal;
        bool anyGivesBack = false;
        for (const Fix& fix : fixes) {
            SCOPED_TRACE(fix.label());
            ++tally.fixes;
            bool ran = false;
            const std::string reading = runFix(fix, &ran);
            // Kept bytes of --input-charset UTF-8 are written back as they were read.
            const std::string& expected = fix.kind == Fix::InputCharset && fix.charset == "UTF-8" ? row.bytes : row.text;
            const std::string piece = pieceShown(refusal, fix);
            const Outcome outcome = ran && reading == expected                                     ? Outcome::GivesBack
                                    : ran && !piece.empty() && reading.find(piece) != std::string::npos ? Outcome::Shown
                                                                                                     : Outcome::Wrong;
            ++(outcome == Outcome::GivesBack ? tally.givesBack : outcome == Outcome::Shown ? tally.shown : tally.wrong);
            anyGivesBack |= outcome == Outcome::GivesBack;
            EXPECT_NE(outcome, Outcome::Wrong) << refusal << "\nread: " << reading << "\nexpected: " << expected;
        }
        if (!anyGivesBack) ++tally.noFixGivesBack;
        EXPECT_TRUE(anyGivesBack) << refusal;
    }

    static void print(const std::map<std::string, Tally>& tallies) {
        std::cout << "group | pages | read | refused | fixes named | give the text back | reading shown | wrong | "
                     "refusals no fix of which gives it back | UTF-8 told windows-1252 | Greek named Cyrillic\n";
        for (const auto& [group, t] : tallies)
            std::cout << group << " | " << t.pages << " | " << t.read << " | " << t.refused << " | " << t.fixes << " | "
                      << t.givesBack << " | " << t.shown << " | " << t.wrong << " | " << t.noFixGivesBack << " | "
                      << t.utf8ToldLatin << " | " << t.greekAsCyrillic << "\n";
    }
};

// Rows of text in a charset, each as a title and as a sentence where given.
void addRows(std::vector<Row>& rows, const std::string& group, const std::vector<const char*>& charsets,
             const std::vector<std::string>& texts) {
    for (const char* charset : charsets)
        for (const std::string& text : texts)
            rows.push_back({group, std::string(charset) + " \"" + text + "\"", icuEncoded(charset, text), text});
}

}  // namespace

// UTF-8 paragraphs in four languages with one to six stray Latin-1 bytes, four well-formed
// characters a stray byte (the threshold), short and long: each is refused as UTF-8 but for
// that many, never named windows-1252, and --replace-invalid reads it as UTF-8 with U+FFFD for
// each stray byte (the issue's page among them).
TEST_F(RefusalFixes, UtfEightWithStrayBytesIsReadAsTheRefusalSays) {
    if (std::system("iconv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
    const std::vector<std::pair<std::string, std::string>> paragraphs = {
        {"French", "Les élèves très motivés préparent leur exposé sur la forêt française et ses châteaux; l’été "
                   "dernier, nous avons visité une région où la cuisine régionale est réputée, près de la fenêtre."},
        {"German", "Die Größe der Häuser überrascht viele Besucher aus südlichen Ländern; für weitere Informationen "
                   "über Öffnungszeiten wenden Sie sich bitte an die Geschäftsstelle in München, Düsseldorf und Köln; "
                   "schöne Grüße, über die Brücke fährt täglich ein Zug nach Nürnberg."},
        {"Spanish", "El niño pequeño comió una manzana en el jardín de la señora García; la información sobre la "
                    "región está en la página; también hay una sección de catálogo español en Cádiz, León y Málaga."},
        {"Portuguese", "A educação é fundamental para o desenvolvimento da nação e das populações; as informações "
                       "sobre a região estão disponíveis na página, também há uma seção de catálogo e ações públicas."},
    };
    std::string padding = " ";
    while (padding.size() < 12000) padding += "The rest of the page is plain ASCII text. ";
    std::vector<Row> rows;
    for (const auto& [language, text] : paragraphs)
        for (std::size_t stray = 1; stray <= 6; ++stray)
            for (bool longPage : {false, true}) {
                const StrayPage page = strayPage(text + " " + text, stray, longPage ? padding : std::string());
                rows.push_back({"UTF-8 with stray bytes", language + " " + std::to_string(stray) +
                                    (longPage ? " long" : " short"),
                                page.bytes, page.replaced, stray});
            }
    rows.push_back({"UTF-8 with stray bytes", "the issue's page",
                    "Nous sommes tr\xE8s heureux de vous accueillir \xC3\xA0 Paris. L\xE2\x80\x99\xC3\xA9t\xC3\xA9 dernier.",
                    "Nous sommes tr\xEF\xBF\xBDs heureux de vous accueillir \xC3\xA0 Paris. L\xE2\x80\x99\xC3\xA9t\xC3\xA9 dernier.",
                    1});
    std::map<std::string, Tally> tallies;
    for (const Row& row : rows) check(row, tallies[row.group]);
    print(tallies);
    EXPECT_EQ(tallies["UTF-8 with stray bytes"].utf8ToldLatin, 0);
}

// Titles and sentences of Polish, Czech, Turkish, Greek (both its charsets), Russian, Korean and
// Big5 text; short Japanese with a kanji after Latin letters; Greek headings whose bytes read as
// Cyrillic words. Every fix named gives the text back or is shown with what it reads, one of
// them gives it back, and Greek is never named by a Cyrillic charset.
TEST_F(RefusalFixes, EveryFixNamedGivesTheTextBackOrIsShown) {
    if (std::system("iconv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
    std::vector<Row> rows;
    addRows(rows, "Polish", {"windows-1250", "ISO-8859-2"},
            {"Strona główna", "Aktualności", "Zażółć gęślą jaźń",
             "Polska jest państwem w Europie Środkowej, nad Morzem Bałtyckim; stolicą jest Warszawa."});
    addRows(rows, "Czech", {"windows-1250", "ISO-8859-2"},
            {"Úvodní stránka", "Příliš žluťoučký kůň", "Kontaktní údaje",
             "Česká republika je stát ve střední Evropě; šťastné dítě si hraje se žlutým míčem."});
    addRows(rows, "Turkish", {"windows-1254", "ISO-8859-9"},
            {"İstanbul", "Hakkımızda", "Ürünlerimiz ve hizmetlerimiz",
             "Türkiye'nin en büyük şehri İstanbul, iki kıtada yer alır ve çok güzeldir."});
    addRows(rows, "Greek", {"windows-1253", "ISO-8859-7"},
            {"Αρχική σελίδα", "Επικοινωνία", "Νέα και ανακοινώσεις",
             "Η Ελλάδα είναι χώρα της νοτιοανατολικής Ευρώπης με πρωτεύουσα την Αθήνα."});
    addRows(rows, "Greek headings read as Cyrillic", {"ISO-8859-7", "windows-1253"},
            {"Ανακοινώσεις", "Σύνδεσμοι", "Καλώς ήρθατε", "Εκδηλώσεις"});
    addRows(rows, "Russian", {"windows-1251", "KOI8-R"},
            {"Главная страница", "О компании", "Контакты",
             "Правительство объявило о новых мерах поддержки малого бизнеса в этом году."});
    addRows(rows, "Korean", {"EUC-KR"}, {"뉴스", "회사 소개", "서울 시내 주요 도로에서 오늘 아침 교통 정체가 이어졌습니다."});
    addRows(rows, "Big5", {"Big5"}, {"首頁", "新聞", "台北市政府今天宣布，明年將擴大推動公共運輸系統的建設計畫。"});
    addRows(rows, "Japanese, a kanji after Latin letters", {"Shift_JIS", "EUC-JP"},
            {"Windows版", "iPhone用", "USB接続", "PDF形式", "Mac版"});
    std::map<std::string, Tally> tallies;
    for (const Row& row : rows) check(row, tallies[row.group]);
    print(tallies);
}

// A Korean or Big5 title is never stated as windows-1252 text, and a Japanese one with a kanji
// after Latin letters names its Japanese charset, never windows-1252 alone.
TEST_F(RefusalFixes, ShortCjkTitlesAreNotStatedAsWindows1252) {
    const struct Case {
        const char* charset;
        const char* text;
        const char* named;  // the charset the refusal must name; null: read, not refused
    } cases[] = {
        {"EUC-KR", "뉴스", "EUC-KR"},          {"Big5", "首頁", "Big5"},          {"Big5", "新聞", "Big5"},
        {"Shift_JIS", "Windows版", "Shift_JIS"}, {"EUC-JP", "Windows版", "EUC-JP"}, {"Shift_JIS", "USB接続", "Shift_JIS"},
        {"EUC-JP", "iPhone用", "EUC-JP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.text);
        write("in.html", pageOf(icuEncoded(c.charset, std::string(c.text))));
        const RunResult opened = run({"in.html"});
        if (opened.status == 0) continue;
        EXPECT_EQ(opened.err.find("text in windows-1252 (Western European), which zynedit reads only when told"),
                  std::string::npos)
            << opened.err;
        EXPECT_NE(opened.err.find(c.named), std::string::npos) << opened.err;
    }
}

// The few letters that tell a Cyrillic or Greek charset (eight) and a Thai word (five): a heading
// of that many is named by its charset, one letter fewer is not (its charset cannot be told from
// a heading that short).
TEST_F(RefusalFixes, AlphabetHeadingsAreNamedFromEightLettersAndThaiWordsFromFive) {
    const struct Case {
        const char* charset;
        const char* heading;
        bool named;
    } cases[] = {
        {"windows-1251", "Каталог", false}, {"windows-1251", "Компания", true}, {"KOI8-R", "Главная", false},
        {"KOI8-R", "Контакты", true},       {"ISO-8859-7", "Ιστορία", false},  {"ISO-8859-7", "Συνέδριο", true},
        {"windows-1253", "Ιστορία", false}, {"windows-1253", "Ειδήσεις", true}, {"TIS-620", "ราคา", false},
        {"TIS-620", "ดนตรี", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.heading);
        write("in.html", pageOf(icuEncoded(c.charset, std::string(c.heading))));
        const RunResult opened = run({"in.html"});
        const std::string said = opened.out + opened.err;
        const bool named = said.find(std::string("text in ") + c.charset) != std::string::npos ||
                           said.find(std::string("text in windows-1253 or ISO-8859-7")) != std::string::npos;
        EXPECT_EQ(named, c.named) << said;
    }
}

// An XML declaration without an encoding tells browsers nothing: over KOI8-R text the page is
// refused naming KOI8-R, as the same page without the declaration is, and the conversion named
// gives its text back.
TEST_F(RefusalFixes, AnXmlDeclarationWithoutAnEncodingIsWeighedAsUndeclared) {
    if (std::system("iconv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
    const std::string text = "Правительство объявило о новых мерах поддержки малого бизнеса.";
    const std::string body = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body><p>" +
                             icuEncoded("KOI8-R", text) + "</p></body></html>\n";
    std::string reasons[2];
    for (int declared = 0; declared < 2; ++declared) {
        write("in.html", (declared ? "<?xml version=\"1.0\"?>\n" : "") + body);
        const RunResult opened = run({"in.html"});
        EXPECT_EQ(opened.status, 1) << opened.out;
        reasons[declared] = opened.err;
        EXPECT_NE(opened.err.find("its bytes are text in KOI8-R"), std::string::npos) << opened.err;
    }
    EXPECT_EQ(reasons[0], reasons[1]);
    bool ran = false;
    const std::string reading = runFix({Fix::Iconv, "KOI8-R"}, &ran);
    ASSERT_TRUE(ran);
    EXPECT_EQ(reading, text);
}

// A command refused because the page's charset is only a guess shows what the guess and each
// other reading it names make of the words they read differently, so that the person who knows
// the text sees which --input-charset to give.
TEST_F(RefusalFixes, AGuessRefusalShowsEachReadingItNames) {
    const std::string bytes = icuEncoded("Shift_JIS", std::string("USB接続"));
    write("in.html", pageOf(bytes));
    const RunResult opened = run({"in.html", "--save", "--charset", "UTF-8"});
    ASSERT_EQ(opened.status, 1) << opened.out;
    ASSERT_NE(opened.err.find("is only a guess"), std::string::npos) << opened.err;
    int invalid = 0;
    std::u16string western = zyntest::icuDecoded("windows-1252", bytes, true, false, invalid);
    // A byte windows-1252 gives no character (0x90 here) is shown as U+FFFD.
    for (char16_t& c : western)
        if (c >= 0x80 && c <= 0x9F) c = 0xFFFD;
    EXPECT_NE(opened.err.find("Shift_JIS reads \"USB接続\""), std::string::npos) << opened.err;
    EXPECT_NE(opened.err.find("windows-1252 reads \"" + zynUtf16ToUtf8(western) + "\""), std::string::npos)
        << opened.err;
}
