// The clean-up check: the group switches, each rule on the markup it is about and on the
// near miss beside it, the P and FONT aggregates and the end of a run at PLAINTEXT.
#include "checking/HtmlCleanCheck.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/host/HostViews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u8;

// Writes the switch string into the current user's options, where it stays after the call returns.
// The tests here call this before they construct a CHtmlCleanCheck, so the check always meets the
// value it is meant to be tested with; keep that order in new tests.
void setSwitches(const char16_t* value) {
    CRegistryBase(CVykCommon::getHKCUDedazorOptions()).SetValueString(CHtmlCleanCheck::kSwitchValue, value);
}

// What a finding is about, compactly: "CODE TAG" (the node's name), with "<TAG" for the
// extra word's node when there is one.
std::string describe(const CAccElem* f) {
    std::string s = f->m_strWarnCode.toUtf8();
    // Reads through the finding's raw node pointer, so the parsed page has to be alive while
    // findings are described.
    if (Node* n = f->m_pNode) s += " " + u8(n->getNodeName());
    // The extra word is an integer that carries a node pointer. The cast back is valid only for
    // findings whose extra word is zero or a node, which holds for the rules described in these
    // tests; a rule that stored a plain number there could not go through this function.
    if (f->m_nExtra) s += " <" + u8(reinterpret_cast<Node*>(f->m_nExtra)->getNodeName());
    return s;
}

// Keeps the page and its findings together, because the findings point into the page's nodes. The
// array holds bare pointers, so the fixture deletes the findings itself, once before each run and
// once at the end of the test.
class CleanCheck : public testing::Test {
protected:
    void TearDown() override { clear(); }
    void clear() {
        // Deleting leaves dangling pointers in the array; without the RemoveAll that follows, the
        // next clear or TearDown would delete them a second time.
        for (CAccElem* f : list) delete f;
        list.RemoveAll();
    }
    // Runs a check built with the switches over the page and answers the findings.
    std::vector<std::string> run(const char16_t* switches, const std::string& page) {
        setSwitches(switches);
        // Comes before the new page is parsed, so no finding outlives the page its node pointers
        // refer to, and the answer holds this run's findings alone.
        clear();
        doc = parseDoc(page);
        // A new check for every run, built after the switches are written, so nothing carries over
        // from an earlier row of a table.
        CHtmlCleanCheck check;
        check.Check(doc.get(), &list);
        std::vector<std::string> out;
        for (const CAccElem* f : list) out.push_back(describe(f));
        return out;
    }
    Element* body() { return doc->getBODYElement(); }

    DocPtr doc;
    CAccArray list;
};

using Findings = std::vector<std::string>;

// Each position of the string is one group and only the character 1 turns it on. A short string
// leaves the remaining groups off, and characters past the seventh are ignored. In "2x1 1 1" the
// ones stand at positions 2, 4 and 6, so exactly those groups are on; the 2, the x and the spaces
// count as off.
TEST_F(CleanCheck, SwitchesTurnOnTheirGroups) {
    const struct {
        const char16_t* value;
        bool on[7];
    } cases[] = {
        {u"1111111", {1, 1, 1, 1, 1, 1, 1}},
        {u"1000000", {1, 0, 0, 0, 0, 0, 0}},
        {u"11", {1, 1, 0, 0, 0, 0, 0}},
        {u"0000001111", {0, 0, 0, 0, 0, 0, 1}},
        {u"2x1 1 1", {0, 0, 1, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        setSwitches(c.value);
        CHtmlCleanCheck check;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(check.isGroupOn(i), c.on[i]) << CString(c.value).toUtf8() << " group " << i;
    }
}

// Writes no switch string itself, so it depends on the option being absent when it starts. The
// page would give findings in several groups if they were on.
TEST_F(CleanCheck, NoSwitchValueFindsNothing) {
    CHtmlCleanCheck check;
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(check.isGroupOn(i));
    doc = parseDoc("<p></p><b></b><font></font><td style='mso-x:1'></td>");
    check.Check(doc.get(), &list);
    EXPECT_EQ(list.GetSize(), 0);
    // A null page and a null list must both be tolerated. Nothing is asserted after these two
    // calls; returning from them is the test.
    check.Check(nullptr, &list);
    check.Check(doc.get(), nullptr);
}

TEST_F(CleanCheck, EmptyElements) {
    const struct {
        const char* name;
        const char* page;
        Findings found;
    } cases[] = {
        {"empty B", "x<b></b>", {"CLEAN_EMPTY_TAG B"}},
        {"B of a space and an image", "x<b> <img src=a.png></b>", {"CLEAN_EMPTY_TAG B"}},
        {"B with a letter", "<b> a</b>", {}},
        {"B with a letter deep inside", "<b><i> </i><i>a</i></b>", {"CLEAN_EMPTY_TAG I"}},
        {"A without name", "<a href=x></a>", {"CLEAN_EMPTY_TAG A"}},
        {"A with name", "<a name=x></a>", {}},
        {"A with accesskey", "<a accesskey=x></a>", {}},
        {"empty DIV", "<div></div>", {"CLEAN_EMPTY_TAG DIV"}},
        {"DIV with an image", "<div><img src=a.png></div>", {}},
        {"empty P", "<p></p>", {"CLEAN_EMPTY_TAG P"}},
        {"empty B in PRE", "<pre>a<b></b></pre>", {}},
        {"empty B before PRE", "<b></b><pre>a<b></b></pre><p>a<b></b></p>",
         {"CLEAN_EMPTY_TAG B", "CLEAN_EMPTY_TAG B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(u"1000000", c.page), c.found) << c.name;
}

// A run of n equal neighbours gives n - 1 findings, so three B give two. Attributes must be
// present on both sides with values equal apart from case. Text between two B, even one space,
// breaks the run, whereas CENTER tolerates the space but needs a P where the two meet.
TEST_F(CleanCheck, MergeBrothers) {
    const struct {
        const char* name;
        const char* page;
        Findings found;
    } cases[] = {
        {"three B", "<p><b>a</b><b>b</b><b>c</b></p>",
         {"CLEAN_MERGE_BROTHER B <B", "CLEAN_MERGE_BROTHER B <B"}},
        {"space between the first two", "<p><b>a</b> <b>b</b><b>c</b></p>", {"CLEAN_MERGE_BROTHER B <B"}},
        {"class in other case", "<p><b class=Note>a</b><b class=nOTE>b</b></p>", {"CLEAN_MERGE_BROTHER B <B"}},
        {"class on one only", "<p><b class=note>a</b><b>b</b></p>", {}},
        {"different values", "<p><b class=a>a</b><b class=b>b</b></p>", {}},
        {"different kinds", "<p><b>a</b><i>b</i></p>", {}},
        {"CENTERs without P at the seam", "<center>a</center> <center>b</center>", {}},
        {"CENTERs with P at the seam", "<center>a</center> <center><p>b</p></center>",
         {"CLEAN_MERGE_BROTHER CENTER <CENTER"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(u"01", c.page), c.found) << c.name;

    // The extra word of every finding of a run is its first element.
    run(u"01", "<p><b>a</b><b>b</b><b>c</b></p>");
    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(list.GetSize(), 2);
    Node* first = body()->getFirstChild()->getFirstChild();
    EXPECT_EQ(list[0]->m_nExtra, reinterpret_cast<intptr_t>(first));
    EXPECT_EQ(list[1]->m_nExtra, reinterpret_cast<intptr_t>(first));
    // The finding's own node is the element that would be merged into the first, here the third B,
    // two siblings further on.
    EXPECT_EQ(static_cast<Node*>(list[1]->m_pNode), first->getNextSibling()->getNextSibling());
}

// The elements between the two B must be only children: the text y beside the inner B is enough to
// stop the finding, and so is a style on the inner B. With the first three groups on, the nested
// empty B pair shows that the empty rule takes precedence over the ancestor rule.
TEST_F(CleanCheck, MergeAncestors) {
    const struct {
        const char* name;
        const char* page;
        Findings found;
    } cases[] = {
        {"B > I > B", "<p><b><i><b>x</b></i></b></p>", {"CLEAN_MERGE_ANCESTOR B <B"}},
        {"I with a second child", "<p><b><i><b>x</b>y</i></b></p>", {}},
        {"inner B with a style", "<p><b><i><b style='color:red'>x</b></i></b></p>", {}},
        {"up to BODY only", "<b><b>x</b></b>", {"CLEAN_MERGE_ANCESTOR B <B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(u"001", c.page), c.found) << c.name;

    // An empty element reported first is not reported again by the later rules.
    EXPECT_EQ(run(u"111", "<p><b><b></b></b></p>"), (Findings{"CLEAN_EMPTY_TAG B", "CLEAN_EMPTY_TAG B"}));
}

// Height is compared with the row's first cell, width with the cell of the same column in the
// first row: 10 against 10 is reported, 31 against 30 is not. A colspan or rowspan in the rows
// involved suppresses the comparison, as does a column the first row lacks. Colour is compared
// with the row and, if that has none, with the table. A row with a background image does not make
// its cell's equal colour redundant, and a row may itself repeat the table's colour.
TEST_F(CleanCheck, TableCells) {
    const struct {
        const char* name;
        const char* page;
        Findings found;
    } cases[] = {
        {"height of the row's first cell",
         "<table><tr><td height=20>a</td><td height=20>b</td></tr></table>", {"CLEAN_TABLE_HEIGHT TD"}},
        {"width of the first row's cell",
         "<table><tr><td width=10>a</td><td width=30>b</td></tr><tr><td width=10>c</td><th width=31>d</th></tr></table>",
         {"CLEAN_TABLE_WIDTH TD"}},
        {"colspan in the own row",
         "<table><tr><td width=10 height=2>a</td></tr><tr><td width=10 height=2>c</td><td colspan=2 height=2>d</td></tr></table>",
         {}},
        {"rowspan in the first row",
         "<table><tr><td width=10 rowspan=2>a</td></tr><tr><td width=10>c</td></tr></table>", {}},
        {"first row shorter",
         "<table><tr><td width=10>a</td></tr><tr><td>c</td><td width=10>d</td></tr></table>", {}},
        {"bgcolor of the row in other case",
         "<table><tr bgcolor=#ABCDEF><td bgcolor=#abcdef>a</td></tr></table>", {"CLEAN_TABLE_BGCOLOR TD"}},
        {"row with a background",
         "<table><tr bgcolor=red background=x.png><td bgcolor=red>a</td></tr></table>", {}},
        {"bgcolor of the table",
         "<table bgcolor=red><tr><td bgcolor=RED>a</td></tr></table>", {"CLEAN_TABLE_BGCOLOR TD"}},
        {"row and table",
         "<table bgcolor=red><tr bgcolor=red><td bgcolor=blue>a</td></tr></table>", {"CLEAN_TABLE_BGCOLOR TR"}},
        {"no colour up to the table", "<table><tr><td bgcolor=red>a</td></tr></table>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(u"0001", c.page), c.found) << c.name;
}

// Pairs each office rule with a near miss. The style rule ignores case, but the generator row in
// different case is not found. Conditional markup gives two findings, one for the opening and one
// for the closing declaration. Office rules in a STYLE are reported on the text node inside it,
// not on the STYLE element.
TEST_F(CleanCheck, OfficeMarkup) {
    const struct {
        const char* name;
        const char* page;
        Findings found;
    } cases[] = {
        {"mso- in capitals", "<p><span style='MSO-X: 1'>a</span></p>", {"CLEAN_WORD_INLINE_STYLE SPAN"}},
        {"tab-stops on a cell", "<table><tr><td style='color:red;tab-stops:1cm'>a</td></tr></table>",
         {"CLEAN_WORD_INLINE_STYLE TD"}},
        {"plain style", "<div style='color: red'>a</div>", {}},
        {"generator", "<head><meta name=GENERATOR content='Microsoft Word 15'></head>", {"CLEAN_WORD_META META"}},
        {"generator in other case", "<head><meta name=generator content='MICROSOFT Word'></head>", {}},
        {"ProgId", "<head><meta name=progid content=Word.Document></head>", {"CLEAN_WORD_META META"}},
        {"office link", "<head><link rel=File-List href=x.xml></head>", {"CLEAN_WORD_LINK LINK"}},
        {"style sheet link", "<head><link rel=stylesheet href=x.css></head>", {}},
        {"xmlns", "<html xmlns:o='urn:schemas-microsoft-com:office:office'><body>a</body></html>",
         {"CLEAN_WORD_XMLNS HTML"}},
        {"office element", "<p>a<o:p></o:p></p>", {"CLEAN_WORD_XML o:p"}},
        {"conditional comment", "<!--[if gte mso 9]><xml>x</xml><![endif]-->", {"CLEAN_WORD_COMMENT_LOW #comment"}},
        {"office conditional markup", "<p><![if !supportLists]>1.<![endif]>item</p>",
         {"CLEAN_WORD_COMMENT_HIGH #comment", "CLEAN_WORD_COMMENT_HIGH #comment"}},
        {"other declaration", "<p><!ELEMENT x>a</p>", {}},
        {"plain comment", "<!-- note -->", {}},
        {"office rules in STYLE", "<head><style>p { color: red }\n@page Section1 { size: 8in }</style></head>",
         {"CLEAN_WORD_HEAD_STYLE #cdata-section"}},
        {"plain STYLE", "<head><style>p { color: red }</style></head>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(u"0000100", c.page), c.found) << c.name;
}

// All seven groups are on, so the silence about the second B and the P comes from PLAINTEXT and
// not from a switch.
TEST_F(CleanCheck, PlaintextEndsTheRun) {
    EXPECT_EQ(run(u"1111111", "<b></b><plaintext><b></b><p></p>"), (Findings{"CLEAN_EMPTY_TAG B"}));
}

TEST_F(CleanCheck, ParagraphAndFontAggregates) {
    setSwitches(u"0000011");
    doc = parseDoc("<p>a</p><font size=2>b</font><p>c</p><p>d<font>e</font></p>");
    CHtmlCleanCheck check;
    int view = 0;
    // Only the address matters: it comes back as the finding's source word. It points at an int,
    // so the check must not use it as a real view.
    check.SetView(reinterpret_cast<CQelHTMLView*>(&view));
    // The same check runs twice on purpose. The aggregates have to start afresh each time; if they
    // were carried over, the second pass would see six P instead of three.
    for (int run = 0; run < 2; ++run) {
        CAccArray own;
        check.Check(doc.get(), &own);
        ASSERT_EQ(own.GetSize(), 2) << "run " << run;
        EXPECT_EQ(describe(own[0]), "CLEAN_P_TAG P");
        EXPECT_EQ(describe(own[1]), "CLEAN_FONT_TAG FONT");
        NodeList ps = body()->getElementsByTagName(u"P");
        ASSERT_EQ(own[0]->m_pNodeArray->GetSize(), 3);
        // The aggregate lists its nodes in page order, and a FONT nested in a P is counted like
        // one outside it.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(own[0]->m_pNodeArray->GetAt(i), ps[i]);
        EXPECT_EQ(own[1]->m_pNodeArray->GetSize(), 2);
        EXPECT_EQ(own[0]->m_nSource, reinterpret_cast<intptr_t>(&view));
        // This list is local, so the fixture's clear does not reach it.
        for (CAccElem* f : own) delete f;
    }
}

}  // namespace
