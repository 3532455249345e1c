/*
 * Checks the string class and the text helpers around it by comparing results for fixed inputs:
 * formatting, UTF-8 conversion, searching, editing, case-blind matching, number parsing and
 * placeholder filling. Where many inputs share one check, a local table is looped over. Order
 * matters in the editing test, where each call works on the text the previous one left, and in
 * tokenizing, where a position passed by reference carries the progress. The resource strings live
 * in ZynResources, outside the test that sets them.
 */
#include "platform/windows/CString.h"
#include "platform/windows/FormatStrings.h"
#include "platform/windows/NoCaseMatch.h"
#include "platform/windows/Resources.h"
#include "platform/windows/WideNumbers.h"

#include <gtest/gtest.h>

TEST(CStringFormat, NumbersStringsAndWidths) {
    struct Case {
        CString got;
        const char16_t* want;
    };
    CString a, b, c, d, e, f, g, h, i, j, m, n;
    a.Format(u"#%02x%02x%02x", 10, 11, 12);
    b.Format(u"+%d", 3);
    c.Format(u"%s-%s", CString(u"x"), u"y");
    d.Format(u"%5d|%-5d|%05d", 42, 42, 42);
    e.Format(u"%u %X %c", 7u, 255, u'Z');
    f.Format(u"%ld %I64d", 123456L, static_cast<long long>(9000000000LL));
    g.Format(u"%.2f%%", 12.345);
    h.Format(u"[%3s][%-3s][%.1s]", u"a", u"b", u"cd");
    i.Format(u"%dpx", -5);
    j.Format(u"%d %d", 1);  // a missing argument writes nothing
    // Numbers without flags, width or precision, at their limits and in each base.
    m.Format(u"%x|%X|%o|%d|%i|%u", -1, 0xBEEF, 8, static_cast<long long>(INT64_MIN), 2.9, UINT64_MAX);
    // The short is widened to 32 bits before it is read as unsigned: 4294967296 - 7 = 4294967289.
    n.Format(u"%d|%x|%u", 0, 0u, static_cast<short>(-7));
    for (const Case& k : {Case{a, u"#0a0b0c"}, Case{b, u"+3"}, Case{c, u"x-y"},
                          Case{d, u"   42|42   |00042"}, Case{e, u"7 FF Z"},
                          Case{f, u"123456 9000000000"}, Case{g, u"12.35%"},
                          Case{h, u"[  a][b  ][c]"}, Case{i, u"-5px"}, Case{j, u"1 "},
                          Case{m, u"ffffffff|BEEF|10|-9223372036854775808|2|18446744073709551615"},
                          Case{n, u"0|0|4294967289"}})
        EXPECT_EQ(k.got, k.want) << k.got.toUtf8();
}

TEST(CStringFormat, FormatByResourceIdUsesHostText) {
    ZynResources::setString(1694, u"リンク: %s");
    CString s;
    s.Format(1694u, CString(u"http://x/"));
    EXPECT_EQ(s, u"リンク: http://x/");
    CString unknown;
    EXPECT_FALSE(unknown.LoadString(99999));
    // An id without a string is shown as "#" and its number, although LoadString reports failure
    // for it.
    EXPECT_EQ(ZynResources::getString(99999), u"#99999");
}

TEST(CString, JapaneseSurvivesUtf8RoundTrip) {
    const std::string utf8 = "日本語テキスト ｶﾀｶﾅ 𠮷 ①";
    CString s = CString::fromUtf8(utf8);
    EXPECT_EQ(s.toUtf8(), utf8);
    EXPECT_EQ(s.GetLength(), 17);  // 𠮷 is a surrogate pair
    // Each invalid byte becomes one U+FFFD. The literals are split because "a" would otherwise be
    // read as another hex digit of the escape.
    EXPECT_EQ(CString::fromUtf8("\xff\xfe" "a").toUtf8(), "\xEF\xBF\xBD\xEF\xBF\xBD" "a");
}

TEST(CString, SearchAndExtractionClampOutOfRange) {
    CString s(u"abcabc");
    EXPECT_EQ(s.Find(u'c'), 2);
    EXPECT_EQ(s.Find(u'c', 3), 5);
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u'c', 99), -1);
    // An empty search text is never found, not even at 0.
    EXPECT_EQ(s.Find(u""), -1);
    EXPECT_EQ(s.ReverseFind(u'a'), 3);
    EXPECT_EQ(s.Mid(4), u"bc");
    // A negative start is moved to 0 and the count stays as given, so two characters come back.
    EXPECT_EQ(s.Mid(-3, 2), u"ab");
    EXPECT_EQ(s.Mid(10), u"");
    EXPECT_EQ(s.Left(100), u"abcabc");
    EXPECT_EQ(s.Right(-1), u"");
    EXPECT_EQ(s.GetAt(17), 0);
    CString empty;
    EXPECT_EQ(empty.Mid(0, 5), u"");
    EXPECT_EQ(empty.Find(u'x'), -1);
    EXPECT_EQ(empty.Trim(), u"");
}

TEST(CString, FindOneOfFindsTheFirstOfAnyCharacterOfTheSet) {
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* set;
        int found;
    };
    // The earliest position in the text wins, whatever the order of the set. Case counts: in
    // "abcXYZ" only Y is in "zYx", at 4.
    const Case cases[] = {
        {"query before fragment", u"file:///a/b.html?x#y", u"?#", 16},
        {"fragment only", u"/a/b.html#top", u"?#", 9},
        {"none", u"/a/b.html", u"?#", -1},
        {"letters in the set", u"abcXYZ", u"zYx", 4},
        {"beyond ASCII", u"\u3042\u3044\u3046", u"\u3046\u3044", 1},
        {"empty set", u"abc", u"", -1},
        {"null set", u"abc", nullptr, -1},
        {"empty text", u"", u"?", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.text).FindOneOf(c.set), c.found) << c.name;
}

TEST(CString, EditsInPlace) {
    CString s(u"  Hello World \r\n");
    s.Trim();
    EXPECT_EQ(s, u"Hello World");
    EXPECT_EQ(s.Replace(u"o", u"0"), 2);
    EXPECT_EQ(s, u"Hell0 W0rld");
    // The count is cut at the end of the text. Delete and Insert return the new length, Replace
    // and Remove the number of changes.
    EXPECT_EQ(s.Delete(4, 100), 4);
    EXPECT_EQ(s.Insert(99, u"!"), 5);
    EXPECT_EQ(s, u"Hell!");
    // Positions out of range are clamped: 99 appended at the end, and -2 inserts at the front.
    EXPECT_EQ(s.Insert(-2, u'>'), 6);
    EXPECT_EQ(s, u">Hell!");
    EXPECT_EQ(s.Remove(u'l'), 2);
    CString case1(u"ÄbcÖ");
    EXPECT_EQ(CString(case1).MakeLower(), u"äbcö");
    EXPECT_EQ(CString(u"ａｂｃ").MakeUpper(), u"ＡＢＣ");
    EXPECT_EQ(CString(u"ÄBC").CompareNoCase(u"äbc"), 0);
    EXPECT_LT(CString(u"a").Compare(u"b"), 0);
    EXPECT_EQ(CString(u"xxaxx").Trim(u'x'), u"a");
}

TEST(CString, BeginsAndEndsWithoutCase) {
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* part;
        bool begins, ends;
    } cases[] = {
        {"ASCII letters", u"HTTP://a/x.JAR", u"http://", true, false},
        {"at the end", u"lib/x.JAR", u".jar", false, true},
        {"letters beyond ASCII", u"ÄBC.Ö", u"äb", true, false},
        {"the whole text", u"Abc", u"aBC", true, true},
        {"longer than the text", u"ab", u"abc", false, false},
        {"empty part", u"ab", u"", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(beginsWithNoCase(c.text, c.part), c.begins) << c.name;
        EXPECT_EQ(endsWithNoCase(c.text, c.part), c.ends) << c.name;
    }
}

TEST(CString, Tokenize) {
    CString s(u"a;;b; c");
    int pos = 0;
    std::vector<CString> parts;
    // The end is told by pos turning -1, not by an empty token. Empty fields are skipped, so
    // "a;;b; c" gives a, b and " c".
    for (CString t = s.Tokenize(u";", pos); pos != -1; t = s.Tokenize(u";", pos)) parts.push_back(t);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2], u" c");
}

TEST(WideNumbers, ReadLikeTheRuntime) {
    struct Case {
        const char16_t* text;
        int want;
    };
    // Reading skips leading blanks and stops at the first character that is no digit; too large a
    // number gives the largest int.
    for (auto c : {Case{u"3abc", 3}, Case{u"abc", 0}, Case{u"  -12", -12}, Case{u"+7", 7},
                   Case{u"", 0}, Case{u"99999999999", 2147483647}, Case{u"\t800px", 800}})
        EXPECT_EQ(_wtoi(c.text), c.want);
    EXPECT_EQ(_wtoi(nullptr), 0);
    const char16_t* end = nullptr;
    EXPECT_EQ(wcstol(u"ff;", &end, 16), 255);
    // The end pointer is left on the first character not used.
    EXPECT_EQ(*end, u';');
    EXPECT_DOUBLE_EQ(_wtof(u"1.5em"), 1.5);
}

TEST(FormatStrings, InsertsAreFilledInOnePass) {
    CString out;
    // The third insert itself contains placeholders, which must stay as text and not be filled in
    // turn.
    const char16_t* inserts[] = {u"FONT", u"COLOR", u"%1 and %2"};
    AfxFormatStrings(out, u"%1.%2 may not be \"%3\" (100%)", inserts, 3);
    EXPECT_EQ(out, u"FONT.COLOR may not be \"%1 and %2\" (100%)");
    // A placeholder with no matching insert is left as written.
    AfxFormatString2(out, u"%2 in %1, %3 stays", u"P", u"ALIGN");
    EXPECT_EQ(out, u"ALIGN in P, %3 stays");
    // A null format empties the output, which still held the previous result.
    AfxFormatString1(out, nullptr, u"x");
    EXPECT_EQ(out, u"");
}
