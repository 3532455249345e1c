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
