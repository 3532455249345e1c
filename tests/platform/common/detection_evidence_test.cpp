// The evidence a reading of a few characters beyond ASCII needs: Japanese and Chinese characters
// that stand together, not one between Latin letters; and what other text the bytes are, told
// by its structure (Latin text with windows-1252's marks, Cyrillic and Greek words, a Korean
// word, Big5's common hanzi), ISO-8859-15 beside windows-1252, UTF-8 with a stray byte.
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "IcuReference.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using zyntest::icuEncoded;

std::string pageOf(const char* icuCharset, const std::u16string& text) {
    return icuEncoded(icuCharset, u"<html><head><title>t</title></head>\n<body><p>" + text + u"</p></body></html>\n");
}

int detected(const std::string& bytes, bool* guessed = nullptr) {
    return ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS, nullptr,
                                      ZynCharsetDetector::kSampleBytes, guessed);
}

std::vector<std::string> named(const std::string& bytes) {
    std::vector<std::string> names;
    for (const ZynTextCharset& charset : ZynCharsetDetector::textCharsets(bytes.data(), bytes.size()))
        names.push_back(charset.name);
    return names;
}

}  // namespace

// Each row stands on one side of a threshold of the evidence, its neighbour on the other.
TEST(CharsetEvidence, AReadingOfAFewCharactersNeedsTheEvidenceOfItsLanguage) {
    const std::vector<std::string> western{"windows-1252"}, none;
    const struct Row {
        const char* what;
        const char* icuCharset;
        std::u16string text;
        int found;                   // CHARSET_NONE: refused
        std::vector<std::string> names;  // what the refusal names
    } rows[] = {
        // A kanji between Latin letters is an apostrophe or a dash read with the letter after it;
        // one beside kana is Japanese.
        {"an apostrophe", "windows-1252", u"It’s", CodeConv::CHARSET_NONE, western},
        {"apostrophes", "windows-1252", u"Don’t worry, it’s fine, we’ll see.", CodeConv::CHARSET_NONE, western},
        {"a dash", "windows-1252", u"We’re open Monday–Friday", CodeConv::CHARSET_NONE, western},
        {"a kanji beside kana after Latin letters", "Shift_JIS", u"Windows版のご案内", CodeConv::CHARSET_SHIFT_JIS, none},
        // Latin text's marks stand three together at most ("…”’"), not four.
        {"three marks together", "windows-1252", u"He said “wait…”’ and left", CodeConv::CHARSET_NONE, western},
        // An ASCII letter alone between bytes beyond ASCII is the second byte of a Big5 pair, in
        // half of the runs of those bytes or more; fewer are Latin text's.
        {"a letter between two apostrophes", "windows-1252", u"The children’s’ toys, we’re told", CodeConv::CHARSET_NONE,
         western},
        {"Big5 pairs ending in ASCII letters", "Big5", u"下載", CodeConv::CHARSET_NONE, none},
        // An accented letter alone is a word ("à"); two without an ASCII letter are none.
        {"Één", "windows-1252", u"Één café", CodeConv::CHARSET_NONE, western},
        {"a word of one accented letter", "windows-1252", u"Voilà, à bientôt", CodeConv::CHARSET_NONE, western},
        {"a word of two accented letters alone", "windows-1252", u"Voilà éé bientôt", CodeConv::CHARSET_NONE, none},
        // A Korean word of common syllables (two: too short for statistics, named by its
        // structure), hanzi that fall on rarer ones.
        {"a Korean word", "EUC-KR", u"뉴스", CodeConv::CHARSET_NONE, {"EUC-KR"}},
        {"a Korean word of two syllables", "EUC-KR", u"검색", CodeConv::CHARSET_NONE, {"EUC-KR"}},
        {"hanzi on Hangul rows", "GB18030", u"登录", CodeConv::CHARSET_GB18030, none},
        {"common hanzi on common Hangul", "GB18030", u"价格", CodeConv::CHARSET_GB18030, none},
        // Kanji that stand together are no Latin text whose bytes they are ("‘åŠw").
        {"kanji whose bytes are Latin letters", "Shift_JIS", u"大学", CodeConv::CHARSET_SHIFT_JIS, none},
        // A Thai word of five letters or more; four Thai letters are hanzi as well.
        {"a Thai word", "TIS-620", u"บทความ", CodeConv::CHARSET_NONE, {"TIS-620"}},
        {"hanzi read as four Thai letters", "GB18030", u"首页", CodeConv::CHARSET_GB18030, none},
        // Cyrillic words that ICU's statistics say nothing of are named from eight letters on.
        {"Cyrillic of eight letters", "windows-1251", u"Контакты", CodeConv::CHARSET_NONE, {"windows-1251"}},
        {"Cyrillic of seven letters", "windows-1251", u"Продажа", CodeConv::CHARSET_NONE, none},
        {"Cyrillic in KOI8-R", "KOI8-R", u"Главная страница", CodeConv::CHARSET_NONE, {"KOI8-R"}},
        // A heading of a few Cyrillic letters starts with a capital; capitals alone are hanzi
        // ("НЁПЕ" in ISO-8859-5), and so are a few small letters ("пбне" in KOI8-R).
        {"a short Cyrillic word", "windows-1251", u"Вход", CodeConv::CHARSET_NONE, none},
        {"hanzi read as Cyrillic capitals", "GB18030", u"健康", CodeConv::CHARSET_GB18030, none},
        {"hanzi read as small Cyrillic letters", "GB18030", u"新闻", CodeConv::CHARSET_GB18030, none},
        // Big5's common hanzi fall on the rows of kana in GB2312 and EUC-JP.
        {"a Big5 title", "Big5", u"中文網頁", CodeConv::CHARSET_NONE, {"Big5"}},
        {"a Chinese title", "GB18030", u"中文网页", CodeConv::CHARSET_GB18030, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string bytes = pageOf(row.icuCharset, row.text);
        EXPECT_EQ(detected(bytes), row.found);
        // The full scores give the same verdict.
        std::vector<ZynCharsetScore> scores;
        EXPECT_EQ(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS, &scores), row.found);
        if (row.found == CodeConv::CHARSET_NONE) {
            EXPECT_EQ(named(bytes), row.names);
        }
    }
}

// A Shift_JIS reading of English whose characters stand alone counts none of them as kanji.
TEST(CharsetEvidence, CharactersStandingAloneBetweenLatinLettersAreNotCounted) {
    const std::string bytes = pageOf("windows-1252", u"It’s, we’ll, don’t");
    std::vector<ZynCharsetScore> scores;
    ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS, &scores);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.front().charset, CodeConv::CHARSET_SHIFT_JIS);
    EXPECT_EQ(scores.front().han, 0u);
    EXPECT_EQ(scores.front().lone, 3u);
    EXPECT_TRUE(scores.front().excluded);
}

// Where windows-1252 and ISO-8859-15 read the bytes differently both are named, the one whose
// reading puts a letter in a word or the euro sign first; Western European text that Central
// European charsets read otherwise is never named by one of them alone.
TEST(CharsetEvidence, WesternTextNamesTheWesternCharsets) {
    const struct Row {
        const char* icuCharset;
        std::u16string text;
        std::vector<std::string> names;
    } rows[] = {
        {"ISO-8859-15", u"Le cœur de l'œuvre coûte 5 €", {"ISO-8859-15", "windows-1252"}},
        {"ISO-8859-15", u"Prix : 20 €", {"ISO-8859-15", "windows-1252"}},
        {"windows-1252", u"Add 1½ cups of flour", {"windows-1252", "ISO-8859-15"}},
        {"windows-1252", u"Le coeur de l'oeuvre coûte 5 euros", {"windows-1252"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.icuCharset));
        const std::string bytes = pageOf(row.icuCharset, row.text);
        EXPECT_EQ(detected(bytes), CodeConv::CHARSET_NONE);
        EXPECT_EQ(named(bytes), row.names);
    }
    for (const std::u16string& spanish : {std::u16string(u"Información niño próximo"), std::u16string(u"Año nuevo en España")}) {
        const std::vector<std::string> names = named(pageOf("windows-1252", spanish));
        EXPECT_NE(std::find(names.begin(), names.end(), "windows-1252"), names.end());
    }
}

// UTF-8 but for a few stray bytes, with at least four times as many characters of UTF-8 beyond
// ASCII, however short the page: Shift_JIS's half-width katakana before kana make three.
TEST(CharsetEvidence, Utf8WithAStrayByteIsToldApart) {
    const std::string e = "\xC3\xA9";
    const struct Row {
        std::string text;
        std::size_t length;  // padded with spaces to this many bytes
        bool nearly;
        std::size_t stray;
    } rows[] = {
        {"caf" + e + " " + e + e + e + " Voil\xE0", 0, true, 1},
        {"caf" + e + " " + e + e + " Voil\xE0", 0, false, 0},
        {e + e + e + e + e + e + e + e + " \xE0 \xE0", 2000, true, 2},
        {e + e + e + e + e + e + e + e + " \xE0 \xE0", 0, true, 2},
        {e + e + e + e + e + e + e + " \xE0 \xE0", 2000, false, 0},
        {"caf" + e + " " + e, 0, false, 0},
        {"\xC3\xBD\xC4\x82\xC5\x82\xB7", 0, false, 0},  // ﾃｽﾄです in Shift_JIS
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + " in " + std::to_string(row.length));
        std::string bytes = "<p>" + row.text + "</p>";
        if (bytes.size() < row.length) bytes.append(row.length - bytes.size(), ' ');
        std::size_t stray = 99;
        EXPECT_EQ(ZynCharsetDetector::nearlyUtf8(bytes.data(), bytes.size(), &stray), row.nearly);
        if (!row.nearly) continue;
        EXPECT_EQ(stray, row.stray);
        EXPECT_EQ(detected(bytes), CodeConv::CHARSET_NONE);
        EXPECT_TRUE(named(bytes).empty());
    }
}
