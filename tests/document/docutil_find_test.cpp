// Find and replace through the document helper: the page that cannot be laid out, the
// refreshes after a find and a replacement, the answer of a replacement, the pattern search
// with and without the regular-expression feature, and the half-width katakana walk.
#include "docutil_fixture.h"

#include "editing/ZynUtil.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynRegExp.h"

using docutil_test::DocUtilTest;

namespace {

using FoundList = CArray<FOUND_INFO, const FOUND_INFO&>;

class FindTest : public DocUtilTest {
protected:
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    Node* textOf(const char16_t* id) { return byId(id)->getFirstChild(); }
    void caretAt(const char16_t* id, int offset) { doc->setLayoutCursor(textOf(id), offset); }
    // A page of another kind than HTML: it cannot be laid out.
    void loadUnlaidPage() {
        load(u"<p>abc</p>");
        domUtil.reset();
        DOMImpl::deleteDocument(doc);
        doc = DOMImpl::createDocument(u"XML");
        doc->parse(u"<p>abc</p>", 10);
        domUtil = std::make_unique<DomUtil>(doc);
        host.document = doc;
        host.domUtil = domUtil.get();
    }
    std::vector<int> boxIds() const {
        std::vector<int> ids;
        for (int i = 0; i < ui.boxes().GetSize(); ++i) ids.push_back(int(ui.boxes()[i].id));
        return ids;
    }
};

TEST_F(FindTest, APageThatCannotBeLaidOutIsNotSearched) {
    useScriptedUi();
    loadUnlaidPage();
    ASSERT_FALSE(util.canLayout());
    EXPECT_EQ(util.findString(nullptr, u"abc", false, false, false, false, false), nullptr);
    bool replaced = true;
    EXPECT_EQ(util.replaceStringAll(nullptr, u"abc", u"x", false, false, false, false, replaced), nullptr);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(util.replaceString(nullptr, u"abc", u"x", false, false, false, false, false), nullptr);
    FoundList found;
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, false, false), 0);
    EXPECT_EQ(boxIds(), (std::vector<int>{1843, 1843, 1843, 1843}));
    EXPECT_TRUE(host.updates.empty());
}

TEST_F(FindTest, AFindRefreshesTheContentOnlyWhenItFoundSomething) {
    useScriptedUi();
    load(u"<body><p id=a>one two</p></body>");
    EXPECT_EQ(util.findString(nullptr, u"three", false, false, false, false, false), nullptr);
    EXPECT_TRUE(host.updates.empty());
    EXPECT_EQ(util.findString(nullptr, u"two", false, false, false, false, false), textOf(u"a"));
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{VIEWHINT_CONTENT}));
    EXPECT_TRUE(ui.boxes().IsEmpty());
    // Without a page nothing is searched and nothing is said.
    util.coreAdapter = nullptr;
    EXPECT_EQ(util.findString(nullptr, u"two", false, false, false, false, false), nullptr);
    EXPECT_EQ(boxIds(), (std::vector<int>{1843}));
}

TEST_F(FindTest, AReplacementAnswersTheReplacedHitAndRefreshesAsAnEdit) {
    load(u"<body><p id=a>foo</p><p id=b>foo</p></body>");
    doc->select(textOf(u"a"), 0, textOf(u"a"), 3);
    Node* replaced = util.replaceString(nullptr, u"foo", u"bar", true, false, false, false, false);
    EXPECT_EQ(replaced, textOf(u"a"));  // not the next hit, which is in b
    EXPECT_EQ(textOf(u"a")->getNodeValue(), u"bar");
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{VIEWHINT_EDIT | VIEWHINT_CONTENT}));
}

TEST_F(FindTest, ReplaceAllRefreshesOnlyWhenItReplaced) {
    load(u"<body><p id=a>foo</p><p id=b>foo</p></body>");
    bool replaced = true;
    util.replaceStringAll(nullptr, u"zzz", u"bar", true, false, false, false, replaced);
    EXPECT_FALSE(replaced);
    EXPECT_TRUE(host.updates.empty());
    util.replaceStringAll(nullptr, u"foo", u"bar", true, false, false, false, replaced);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(textOf(u"b")->getNodeValue(), u"bar");
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{VIEWHINT_EDIT | VIEWHINT_CONTENT}));
}

TEST_F(FindTest, APatternSearchNeedsTheRegularExpressionFeature) {
    load(u"<body><p id=a>abc</p><p id=b>a.c</p></body>");
    caretAt(u"a", 0);
    // With the toolkit's features the pattern matches "abc".
    CZynDllFunctionEngineer& functions = CZynDllFunctionEngineer::install();
    EXPECT_EQ(util.findString(nullptr, u"a.c", true, false, true, false, false), textOf(u"a"));
    // Without the feature the pattern is plain text.
    functions.registerFunction(ZYN_FEATURE_REGEXP, nullptr);
    caretAt(u"a", 0);
    EXPECT_EQ(util.findString(nullptr, u"a.c", true, false, true, false, false), textOf(u"b"));
    CZynDllFunctionEngineer::uninstall();
    caretAt(u"a", 0);
    EXPECT_EQ(util.findString(nullptr, u"a.c", true, false, true, false, false), textOf(u"b"));
}

// ---- The half-width katakana walk ------------------------------------------------------------

// Half-width "ｶﾅ".
const std::u16string kana = u"\uFF76\uFF85";

struct Hit {
    Node* node;
    int offset;
    int length;
    bool operator==(const Hit&) const = default;
};

std::vector<Hit> runs(const FoundList& found) {
    std::vector<Hit> out;
    for (int i = 0; i < found.GetSize(); ++i) out.push_back({found[i].node, found[i].offset, found[i].length});
    return out;
}

TEST_F(FindTest, HankakuGoesOnPastRunsBeforeTheCaret) {
    load(u"<body><p id=a>" + kana + u"xxxx</p><p id=b>yy" + kana + u"</p></body>");
    caretAt(u"a", 4);
    FoundList found;
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, false, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"b"), 2, 2}}));
    EXPECT_EQ(found[0].text, CString(kana));
    EXPECT_TRUE(host.updates.empty());
    // Backward from the start of b: a's run.
    caretAt(u"b", 0);
    EXPECT_EQ(util.findHankaku(nullptr, found, true, true, false, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 0, 2}}));
}

TEST_F(FindTest, HankakuWithNowhereElseToGoAnswersTheRunsBehindTheCaret) {
    load(u"<body><p id=a>" + kana + u"xx" + kana + u"xx</p></body>");
    caretAt(u"a", 5);
    FoundList found;
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, false, false), 2);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 0, 2}, {textOf(u"a"), 4, 2}}));
    // Backward from the start: the runs strictly after the caret (the one at it is not).
    caretAt(u"a", 0);
    EXPECT_EQ(util.findHankaku(nullptr, found, true, true, false, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 4, 2}}));
    // Within a scope the walk does not fall back.
    caretAt(u"a", 7);
    EXPECT_EQ(util.findHankaku(byId(u"a"), found, true, false, false, false), 0);
    EXPECT_TRUE(found.IsEmpty());
}

TEST_F(FindTest, HankakuAtTheStartOfARunCountsItOnlyWithIncludeCaret) {
    load(u"<body><p id=a>xx" + kana + u"yy" + kana + u"</p></body>");
    caretAt(u"a", 2);
    FoundList found;
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, false, true), 2);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 2, 2}, {textOf(u"a"), 6, 2}}));
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, false, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 6, 2}}));
    // Backward from the start of the second run: the first, and the second only when included.
    caretAt(u"a", 6);
    EXPECT_EQ(util.findHankaku(nullptr, found, true, true, false, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 2, 2}}));
    EXPECT_EQ(util.findHankaku(nullptr, found, true, true, false, true), 2);
}

TEST_F(FindTest, HankakuWrapsBackToTheStartNode) {
    load(u"<body><p id=a>" + kana + u"xxxx</p><p id=b>yy</p></body>");
    caretAt(u"a", 4);
    FoundList found;
    // Going round (the scope flag) the walk comes back to a and takes its near side.
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, true, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 0, 2}}));
    // Not from the caret: a whole text is searched, starting after the caret's node.
    EXPECT_EQ(util.findHankaku(nullptr, found, false, false, true, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"a"), 0, 2}}));
    load(u"<body><p id=a>xxxx</p><p id=b>yy</p></body>");
    caretAt(u"a", 2);
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, true, false), 0);
    EXPECT_EQ(util.findHankaku(nullptr, found, false, false, true, false), 0);
}

TEST_F(FindTest, HankakuScopeMovesTheCaretIntoIt) {
    load(u"<body><p id=a>" + kana + u"</p><div id=s><p id=b>y" + kana + u"</p><p id=c>" + kana +
         u"</p></div><p id=d>" + kana + u"</p></body>");
    caretAt(u"a", 0);
    FoundList found;
    // Forward: from the scope's first text, searched whole.
    EXPECT_EQ(util.findHankaku(byId(u"s"), found, true, false, false, true), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"b"), 1, 2}}));
    // Backward: from the end of the scope's last text.
    EXPECT_EQ(util.findHankaku(byId(u"s"), found, true, true, false, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"c"), 0, 2}}));
    // A caret inside the scope stays; past the last run the walk ends at the scope's end.
    caretAt(u"c", 2);
    EXPECT_EQ(util.findHankaku(byId(u"s"), found, true, false, false, false), 0);
}

TEST_F(FindTest, HankakuSkipsTextInsideOpaqueElements) {
    load(u"<body><p id=a>x</p><textarea id=t>" + kana + u"</textarea><p id=b>" + kana + u"</p></body>");
    caretAt(u"a", 0);
    FoundList found;
    EXPECT_EQ(util.findHankaku(nullptr, found, true, false, false, false), 1);
    EXPECT_EQ(runs(found), (std::vector<Hit>{{textOf(u"b"), 0, 2}}));
}

}  // namespace
