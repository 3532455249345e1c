// The host's own text work: finding a shown text across tags and references, and the
// before/after listing of a change.
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "support/ParsedPage.h"
#include "tools/CliText.h"
#include "tools/CliTextSearch.h"

#include <gtest/gtest.h>

using zynedit::describeChange;
using zynedit::findText;
using zynedit::TextHit;

namespace {

class FindTextTest : public zyntest::ParsedPageTest {
protected:
    std::u16string dataOf(Node* node) const { return static_cast<CharacterData*>(node)->getData(); }

    // The nth occurrence of c.text on the page is found (when there are that many), the
    // count is right, and the hit starts and ends in the texts and at the offsets of c.
    template <class Case>
    void expectFound(const Case& c) {
        TextHit hit;
        EXPECT_EQ(findText(doc, c.text, c.nth, hit), c.occurrences >= c.nth);
        EXPECT_EQ(hit.occurrences, c.occurrences);
        if (c.occurrences < c.nth) return;
        ASSERT_TRUE(hit.startNode && hit.endNode);
        EXPECT_EQ(dataOf(hit.startNode), c.startData);
        EXPECT_EQ(dataOf(hit.endNode), c.endData);
        EXPECT_EQ(hit.startOffset, c.startOffset);
        EXPECT_EQ(hit.endOffset, c.endOffset);
    }
};

}  // namespace

TEST_F(FindTextTest, TextRunsAcrossFormattingTags) {
    load(u"<html><head><title>good day</title></head><body><p>a good <b>da</b>y here</p></body></html>");
    TextHit hit;
    ASSERT_TRUE(findText(doc, u"good day", 1, hit));
    EXPECT_EQ(hit.occurrences, 1);  // the TITLE is not searched
    EXPECT_EQ(dataOf(hit.startNode), u"a good ");
    EXPECT_EQ(hit.startOffset, 2);
    EXPECT_EQ(dataOf(hit.endNode), u"y here");
    EXPECT_EQ(hit.endOffset, 1);
}

TEST_F(FindTextTest, ReferencesCountAsTheirCharacterAndNoBreakSpaceMatchesASpace) {
    load(u"<body><p>Tom&nbsp;&amp; Jerry &copy; 2024</p><script>var Tom = 1;</script></body>");
    TextHit hit;
    ASSERT_TRUE(findText(doc, u"Tom & Jerry \u00a9", 1, hit));
    EXPECT_EQ(hit.occurrences, 1);  // not in the SCRIPT
    EXPECT_EQ(hit.startOffset, 0);
    // &nbsp; and &copy; are held as ESC and the character: the end lies after the pair.
    const std::u16string data = dataOf(hit.startNode);
    EXPECT_EQ(data.substr(size_t(hit.endOffset) - 2, 2), u"\x1b\u00a9");
}

TEST_F(FindTextTest, NthOccurrenceAndMisses) {
    // Blocks end a run of text: "aa" does not run from one paragraph into the next.
    load(u"<body><p>aaa</p><p>a</p></body>");
    TextHit hit;
    ASSERT_TRUE(findText(doc, u"aa", 2, hit));
    EXPECT_EQ(hit.occurrences, 2);
    EXPECT_EQ(hit.startOffset, 1);
    ASSERT_TRUE(findText(doc, u"a", 4, hit));
    EXPECT_EQ(dataOf(hit.startNode), u"a");
    EXPECT_FALSE(findText(doc, u"a", 5, hit));
    EXPECT_EQ(hit.occurrences, 4);
    EXPECT_FALSE(findText(doc, u"b", 1, hit));
    EXPECT_EQ(hit.occurrences, 0);
    EXPECT_FALSE(findText(doc, u"", 1, hit));
    EXPECT_FALSE(findText(nullptr, u"a", 1, hit));
}

TEST_F(FindTextTest, LineBreaksImagesAndCellsEndARunLinksDoNot) {
    load(u"<body><p>ab<br>cd<img src=x.png>ef <a href=x>gh</a></p><table><tr><td>ij</td><td>kl</td></tr></table></body>");
    TextHit hit;
    EXPECT_FALSE(findText(doc, u"bc", 1, hit));
    EXPECT_FALSE(findText(doc, u"de", 1, hit));
    EXPECT_FALSE(findText(doc, u"jk", 1, hit));
    EXPECT_TRUE(findText(doc, u"ef gh", 1, hit));
}

TEST(DescribeChangeTest, ListsTheChangedLinesOnly) {
    EXPECT_TRUE(describeChange(u"a\r\nb\r\n", u"a\r\nb\r\n").empty());
    EXPECT_EQ(describeChange(u"a\r\nb\r\nc\r\n", u"a\r\nB\r\nc\r\n"),
              (std::vector<std::string>{"  - b", "  + B"}));
    EXPECT_EQ(describeChange(u"a\r\nc\r\n", u"a\r\nb1\nb2\r\nc\r\n"),
              (std::vector<std::string>{"  + b1", "  + b2"}));
    EXPECT_EQ(describeChange(u"a\r\nb\r\n", u"a\nb\n"), (std::vector<std::string>{"  (line ends only)"}));
}

TEST(DescribeChangeTest, LongLinesAndRunsAreShortened) {
    std::u16string before(300, u'x'), after(300, u'x');
    after[200] = u'Y';
    const std::vector<std::string> lines = describeChange(before, after, 8, 40);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[1].size(), 4u + 40u);
    EXPECT_NE(lines[1].find('Y'), std::string::npos);
    EXPECT_EQ(lines[1].substr(4, 3), "...");

    std::u16string many;
    for (int i = 0; i < 20; ++i) many += u"line\n";
    const std::vector<std::string> runs = describeChange(u"", many, 3, 40);
    EXPECT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs.back(), "  + ... (17 more lines)");
}

// A long PRE of spans is searched as its text comes, span by span: a text is found across
// the spans' edges, at them and across references, every occurrence counted once, overlapping
// ones too, and at the place a search of the whole text finds it.
TEST_F(FindTextTest, ALongPreOfSpansIsSearchedAcrossItsSpans) {
    constexpr int kLines = 5000;
    std::u16string markup = u"<body><pre>";
    for (int i = 0; i < kLines; ++i) markup += u"<span>ab</span>c&copy;d<b>e</b>\n";
    load(markup + u"</pre><p>aaa<i>a</i>a</p></body>");
    struct Case {
        const char* name;
        std::u16string text;
        int nth;
        int occurrences;
        std::u16string startData, endData;  // the texts it begins and ends in
        int startOffset, endOffset;
    } cases[] = {
        {"within a span", u"ab", 7, kLines, u"ab", u"ab", 0, 2},
        {"from a span's end into the text after it", u"bc", kLines / 2, kLines, u"ab", u"c\x1b\u00a9d", 1, 1},
        {"ending on a reference", u"c\u00a9", 3, kLines, u"c\x1b\u00a9d", u"c\x1b\u00a9d", 0, 3},
        {"across three nodes and a line end", u"d" u"e\nab", kLines - 1, kLines - 1, u"c\x1b\u00a9d", u"ab", 3, 2},
        {"from the last line to the end", u"e\n", kLines, kLines, u"e", u"\n", 0, 1},
        {"overlapping, across an italic", u"aa", 4, 4, u"a", u"a", 0, 1},
        {"beginning again inside itself, across an italic", u"aaaa", 2, 2, u"aaa", u"a", 1, 1},
        {"a text the page lacks", u"ba", 1, 0, u"", u"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFound(c);
    }
    // A range from a text to one after it, across the spans.
    TextHit range;
    int missing = 0;
    ASSERT_TRUE(zynedit::findRange(doc, u"d" u"e\nab", u"bc", range, missing));
    EXPECT_EQ(dataOf(range.startNode), u"c\x1b\u00a9d");
    EXPECT_EQ(range.startOffset, 3);
    EXPECT_EQ(dataOf(range.endNode), u"c\x1b\u00a9d");
    EXPECT_EQ(range.endOffset, 1);
    EXPECT_NE(range.startNode, range.endNode);
    EXPECT_FALSE(zynedit::findRange(doc, u"bc", u"ba", range, missing));
    EXPECT_EQ(missing, 2);
}

// A text node is passed over whole when nothing before it can run on into it and it holds no
// reference and no place the text begins or may begin: a text is still found wherever the
// nodes of a line end around it (its first letter a node's last, starts that come to nothing
// before a whole occurrence, a reference or a no-break space at a node's edge or inside).
TEST_F(FindTextTest, ATextIsFoundWhereverTheNodesAroundItEnd) {
    struct Case {
        const char* name;
        std::u16string body;  // the content of BODY
        std::u16string text;
        int nth;
        int occurrences;
        std::u16string startData, endData;
        int startOffset, endOffset;
    } cases[] = {
        {"its first letter a node's last", u"<pre>the n<span>eedle</span>!</pre>", u"needle", 1, 1, u"the n",
         u"eedle", 4, 5},
        {"a first letter that begins nothing, then the text whole", u"<pre>an<span>needle</span></pre>",
         u"needle", 1, 1, u"needle", u"needle", 0, 6},
        {"half of it twice", u"<pre>xnee<span>nee</span>dle</pre>", u"needle", 1, 1, u"nee", u"dle", 0, 3},
        {"half of it, then a node without its next letter", u"<pre>nee<i>x</i>dle</pre>", u"needle", 1, 0, u"",
         u"", 0, 0},
        {"its first letter before a reference", u"<pre>n<span>&#101;edle</span></pre>", u"needle", 1, 1, u"n",
         u"\x1b" u"eedle", 0, 6},
        {"its first letter as a reference", u"<pre>x&#110;<span>eedle</span></pre>", u"needle", 1, 1,
         u"x\x1bn", u"eedle", 1, 5},
        {"a no-break space ending a node", u"<pre>x&nbsp;<b>y</b></pre>", u"x y", 1, 1, u"x\x1b\u00a0", u"y", 0,
         1},
        {"beginning with a space a no-break space stands for", u"<pre>x\u00a0<b>y</b></pre>", u" y", 1, 1,
         u"x\u00a0", u"y", 1, 1},
        {"a start that breaks off, then one that runs on into a span", u"<pre>a nex nee<span>dle</span></pre>",
         u"needle", 1, 1, u"a nex nee", u"dle", 6, 3},
        {"its first letter twice in a row", u"<pre><b>x</b>nneedle</pre>", u"needle", 1, 1, u"nneedle", u"nneedle", 1,
         7},
        {"a reference inside it", u"<pre>ne&#101;<span>dle</span></pre>", u"needle", 1, 1, u"ne\x1b" u"e", u"dle", 0,
         3},
        {"a no-break space inside it", u"<pre>xa\u00a0b</pre>", u"a b", 1, 1, u"xa\u00a0b", u"xa\u00a0b", 1, 4},
        {"its first letter a block's last", u"<pre>the n</pre><p>eedle</p>", u"needle", 1, 0, u"", u"", 0, 0},
        {"overlapping across a span", u"<pre>aba<span>bab</span></pre>", u"abab", 2, 2, u"aba", u"bab", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(u"<body>" + c.body + u"</body>");
        expectFound(c);
    }
}

// Only the ends of a long first and last line at hand, the listing is the one the whole
// texts give, or it says it cannot tell (never a different one).
TEST(DescribeChangeTest, TheEndsOfLongLinesListAsTheWholeLines) {
    const std::u16string lead = std::u16string(5000, u'l') + u"<p>";
    const std::u16string trail = u"</p>" + std::u16string(5000, u't');
    struct Case {
        const char* name;
        std::u16string before, after;  // the changed part, between lead and trail
        bool told;                     // whether its ends tell the listing
    } cases[] = {
        {"a word made bold", u"one two", u"one <b>two</b>", true},
        {"a text typed at the start", u"x", u"!x", true},
        {"the part taken away", u"gone", u"", true},
        {"a line end typed: its next line is placed by the whole first", u"one two", u"one\r\ntwo", false},
        {"a long line end typed", u"one two", u"one\r\n" + std::u16string(400, u'n') + u"two", false},
        {"a change of the line ends only", u"a\r\nb", u"a\nb", true},
        {"lines added after short ones", u"a\nb", u"a\nb\nc\n" + std::u16string(300, u'c'), true},
    };
    constexpr std::size_t kept = 320;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string before = lead + c.before + trail, after = lead + c.after + trail;
        const std::u16string keptLead = lead.substr(lead.size() - kept), keptTrail = trail.substr(0, kept);
        bool exact = false;
        const std::vector<std::string> listed =
            describeChange(keptLead + c.before + keptTrail, keptLead + c.after + keptTrail, true, true, exact);
        EXPECT_EQ(exact, c.told);
        if (exact) EXPECT_EQ(listed, describeChange(before, after));
        else EXPECT_TRUE(listed.empty());
    }
}
