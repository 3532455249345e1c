// The questions of the host's menus: tag-check questions by kind and element, the caret and
// its enclosing elements, the focus level, the roll-over, format, table and event
// predicates, the element-kind questions of eDom and the layout window's members.
#include "docutil_fixture.h"

#include "document/QelHTMLLayWnd.h"
#include "document/eDom.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/HostDocuments.h"
#include "platform/layout/LayLayouter.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

using docutil_test::DocUtilTest;
using docutil_test::narrow;

class CQelHTMLLayWndTestPeer {
public:
    static bool singleSelection(const CQelHTMLLayWnd& w) { return w._canLayoutForSingleSelection(); }
    static bool insertLink(const CQelHTMLLayWnd& w) { return w._canInsertLink(); }
    static CSize lastSize(const CQelHTMLLayWnd& w) { return w.getLastLayoutedSize(); }
};

namespace {

class CapabilityTest : public DocUtilTest {
protected:
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    // The caret at `offset` in the first text of the element.
    void caretIn(const char16_t* id, int offset = 1) {
        Node* text = byId(id)->getFirstChild();
        ASSERT_NE(text, nullptr);
        doc->setLayoutCursor(text, offset);
    }
    // The tag-check document type: with a name, that type; without, none (all allowed).
    void tagCheck(const char16_t* type = nullptr) {
        CDOMEngineer& dom = CDOMEngineer::install();
        if (type) dom.setTagChkDtd(DOMImpl::getDocumentType(type));
    }
};

TEST_F(CapabilityTest, TagQuestionsByKindAndElement) {
    load(u"<body><font id=f>x</font></body>");
    tagCheck(u"HTML 4.01 Strict");
    EXPECT_TRUE(util.isTagDefined(EID_P));
    EXPECT_FALSE(util.isTagDefined(EID_FONT));
    EXPECT_FALSE(util.isTagDefined(byId(u"f")));
    EXPECT_FALSE(util.isTagDefined(static_cast<const Element*>(nullptr)));
    EXPECT_TRUE(util.isAttrDefined(EID_A, u"HREF"));
    EXPECT_FALSE(util.isAttrDefined(EID_BODY, u"BGCOLOR"));
    EXPECT_FALSE(util.isAttrDefined(static_cast<const Element*>(nullptr), u"ID"));
    // Without the toolbox the kind questions allow everything; the element ones still ask.
    host.domUtil = nullptr;
    EXPECT_TRUE(util.isTagDefined(EID_FONT));
    EXPECT_TRUE(util.isAttrDefined(EID_BODY, u"BGCOLOR"));
    EXPECT_FALSE(util.isAttrDefined(doc->getBODYElement(), u"BGCOLOR"));
}

TEST_F(CapabilityTest, CaretNearestElementAndLevels) {
    load(u"<body><div id=d><p id=p><b id=b>bold</b></p></div></body>");
    int offset = -5;
    EXPECT_EQ(util.getCursorPos(offset), nullptr);  // no caret yet
    caretIn(u"b", 2);
    Node* text = byId(u"b")->getFirstChild();
    EXPECT_EQ(util.getCursorPos(offset), text);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(util.getLayoutCursor(offset), text);
    EXPECT_EQ(util.getNearestElement(nullptr), byId(u"b"));
    EXPECT_EQ(util.getNearestElement(byId(u"p")), byId(u"p"));
    EXPECT_EQ(util.getBodyLevel(), 3);

    util.setFocusLevel(-3);
    EXPECT_EQ(util.getFocusLevel(), 0);
    util.setFocusLevel(100);
    EXPECT_EQ(util.getFocusLevel(), 3);
    util.setFocusLevel(2);
    EXPECT_EQ(util.getFocusLevel(), 2);

    EXPECT_EQ(util.getNodeByLevel(0), byId(u"b"));
    EXPECT_EQ(util.getNodeByLevel(1), byId(u"p"));
    EXPECT_EQ(util.getNodeByLevel(3), doc->getBODYElement());
    EXPECT_EQ(util.getNodeByLevel(4), doc->getHTMLElement());
    EXPECT_EQ(util.getNodeByLevel(5), nullptr);
    EXPECT_EQ(util.getNodeByLevel(byId(u"p"), 1), byId(u"d"));

    // Without a document: no caret, level 0, and the focus level clamps to it.
    util.coreAdapter = nullptr;
    offset = 9;
    EXPECT_EQ(util.getCursorPos(offset), nullptr);
    EXPECT_EQ(offset, 9);
    EXPECT_EQ(util.getBodyLevel(), 0);
    util.setFocusLevel(3);
    EXPECT_EQ(util.getFocusLevel(), 0);
    EXPECT_EQ(util.getNodeByLevel(1), nullptr);
    EXPECT_FALSE(util.canLayout());
    EXPECT_FALSE(util.isMultiSelection());
}

TEST_F(CapabilityTest, EnclosingElementsAndTables) {
    load(u"<body><table id=t><caption id=c>cap</caption><tr><td id=td><i id=i>x</i></td>"
         u"<td id=td2>y</td></tr></table><p id=p>z</p></body>");
    caretIn(u"i");
    EXPECT_EQ(util.isTagExist(EID_TD, nullptr), byId(u"td"));
    EXPECT_EQ(util.isTagExist(EID_I, byId(u"i")), byId(u"i"));  // the node itself counts
    EXPECT_EQ(util.isTagExist(EID_P, nullptr), nullptr);
    int kinds[] = {EID_TABLE, EID_I};
    EXPECT_EQ(util.isTagExistEx(kinds, 2, nullptr), byId(u"i"));
    EXPECT_EQ(util.canModifyTable(), byId(u"td"));
    caretIn(u"c");
    EXPECT_EQ(util.canModifyTable(), byId(u"c"));
    caretIn(u"p");
    EXPECT_EQ(util.canModifyTable(), nullptr);

    // Two selected cells: a multiple selection, where tables are not modified.
    Node* row = byId(u"td")->getParentNode();
    doc->select(row, 0, row, 0);
    doc->select(row, 1, row, 1, true);
    EXPECT_TRUE(util.isMultiSelection());
    EXPECT_EQ(util.canModifyTable(), nullptr);
    EXPECT_TRUE(util.canLayout());

    host.domUtil = nullptr;
    EXPECT_EQ(util.isTagExist(EID_TD, byId(u"i")), nullptr);
    EXPECT_EQ(util.isTagExistEx(kinds, 2, byId(u"i")), nullptr);
}

TEST_F(CapabilityTest, SpecifiedFormatAtTheCaretOrByWrapping) {
    load(u"<body><p id=p><b id=b>bold</b> plain</p><p id=q>more</p></body>");
    caretIn(u"b");
    EXPECT_TRUE(util.isSpecifiedFormatExist(EID_B));
    EXPECT_FALSE(util.isSpecifiedFormatExist(EID_I));
    // A selection inside the B: its common parent lies in the B.
    Node* boldText = byId(u"b")->getFirstChild();
    doc->select(boldText, 0, boldText, 2);
    EXPECT_TRUE(util.isSpecifiedFormatExist(EID_B));
    // Across two paragraphs no element holds it; with the option it is enough that the
    // selection carries the kind wherever one could stand.
    load(u"<body><p id=p><i>one</i></p><p id=q><i>two</i></p></body>");
    Node* one = byId(u"p")->getFirstChild()->getFirstChild();
    Node* two = byId(u"q")->getFirstChild()->getFirstChild();
    doc->select(one, 1, two, 2);
    EXPECT_FALSE(util.isSpecifiedFormatExist(EID_I));
    COptionEngineer& options = COptionEngineer::install();
    EXPECT_EQ(options.editFlags, 0u);
    options.editFlags = 0x2;
    ASSERT_TRUE(domUtil->canInsertElementToSelection(EID_I));
    EXPECT_TRUE(util.isSpecifiedFormatExist(EID_I));
    EXPECT_FALSE(util.isSpecifiedFormatExist(EID_B));
    util.coreAdapter = nullptr;
    EXPECT_FALSE(util.isSpecifiedFormatExist(EID_I));
}

TEST_F(CapabilityTest, RollOverCommands) {
    load(u"<body><p id=p>text</p><a href=\"x.html\"><img id=src src=\"a.gif\"></a>"
         u"<img id=named name=\"n\" src=\"b.gif\"><img id=plain src=\"c.gif\"></body>");
    tagCheck();  // no document type: every attribute allowed
    caretIn(u"p");
    EXPECT_TRUE(util.canInsertRollover());
    EXPECT_FALSE(util.canReleaseRollover());
    EXPECT_FALSE(util.canEditRolloverImage());  // no IMG at the caret

    doc->setLayoutCursor(byId(u"named"), 0);
    EXPECT_FALSE(util.canInsertRollover());  // it already has a NAME
    EXPECT_TRUE(util.canEditRolloverImage());  // not a roll-over
    doc->setLayoutCursor(byId(u"plain"), 0);
    EXPECT_TRUE(util.canInsertRollover());

    // The link carries the swap calls: the IMG inside is only the image swapped.
    ASSERT_TRUE(CZynRollOverSvc(doc).SetRollOverAttributes(byId(u"src"), u"ZYN_ROLLOVER1", u"a.gif",
                                                           u"over.gif", true, false));
    doc->setLayoutCursor(byId(u"src"), 0);
    EXPECT_FALSE(util.canReleaseRollover());
    EXPECT_FALSE(util.canEditRolloverImage());
    EXPECT_FALSE(util.canInsertRollover());
    // An IMG whose own handlers swap it is a source.
    Element* self = byId(u"plain");
    self->setAttribute(u"NAME", u"self");
    self->setAttribute(u"ONMOUSEOVER", u"zynRoSwap('self', 'over.gif');");
    doc->setLayoutCursor(self, 0);
    EXPECT_TRUE(util.canReleaseRollover());
    EXPECT_TRUE(util.canEditRolloverImage());
    EXPECT_FALSE(util.canInsertRollover());

    // A document type that lacks an attribute of roll-overs refuses both.
    tagCheck(u"HTML 4.01 Strict");
    caretIn(u"p");
    bool allowed = util.isAttrDefined(u"IMG", u"NAME") && util.isAttrDefined(u"A", u"ID") &&
                   util.isAttrDefined(u"A", u"ONMOUSEOVER") && util.isAttrDefined(u"A", u"ONMOUSEOUT");
    EXPECT_EQ(util.canInsertRollover(), allowed);
    CDOMEngineer::uninstall();
    EXPECT_FALSE(util.canInsertRollover());  // without the engineer no attribute is allowed
    EXPECT_FALSE(util.canEditRolloverImage());
}

TEST_F(CapabilityTest, ReleaseFormat) {
    load(u"<body><p id=p>plain <span id=s>span</span></p>"
         u"<table><tr><td id=td>x</td><td>y</td></tr></table></body>");
    caretIn(u"p");
    EXPECT_FALSE(util.canReleaseFormat());
    caretIn(u"s");
    EXPECT_TRUE(util.canReleaseFormat());
    // A selection, even in plain text.
    Node* plain = byId(u"p")->getFirstChild();
    doc->select(plain, 0, plain, 3);
    EXPECT_TRUE(util.canReleaseFormat());
    // A whole cell selected as the element position (cell, 0).
    doc->eraseSelections();
    doc->select(byId(u"td"), 0, byId(u"td"), 0);
    EXPECT_TRUE(util.canReleaseFormat());
    // Several selected cells.
    Node* row = byId(u"td")->getParentNode();
    doc->select(row, 0, row, 0);
    doc->select(row, 1, row, 1, true);
    EXPECT_TRUE(util.canReleaseFormat());
    doc->eraseSelections();
    caretIn(u"s");
    host.domUtil = nullptr;
    EXPECT_FALSE(util.canReleaseFormat());
}

TEST_F(CapabilityTest, EventEditing) {
    load(u"<body><p id=p onclick=\"go();\">text</p><p id=q>none</p>"
         u"<a id=ro href=\"x.html\" onmouseover=\"a();\">r</a>"
         u"<script id=sc onload=\"x();\">1</script></body>");
    tagCheck();
    EXPECT_TRUE(util.canEditEvent(byId(u"p")));
    EXPECT_FALSE(util.canEditEvent(byId(u"q")));  // no event attribute present
    EXPECT_FALSE(util.canEditEvent(byId(u"sc")));
    EXPECT_FALSE(util.canEditEvent(nullptr));
    EXPECT_TRUE(util.canEditEvent(byId(u"ro")));
    byId(u"ro")->setRollOver(true);
    EXPECT_FALSE(util.canEditEvent(byId(u"ro")));

    // The element at the focus level above the caret.
    caretIn(u"p");
    util.setFocusLevel(0);
    EXPECT_TRUE(util.canEditEvent());
    util.setFocusLevel(1);  // BODY has no handler
    EXPECT_FALSE(util.canEditEvent());

    // A document type that does not define the handler on the element.
    tagCheck(u"HTML 4.01 Strict");
    byId(u"q")->setAttribute(u"ONLOAD", u"x();");
    EXPECT_FALSE(util.canEditEvent(byId(u"q")));
    util.coreAdapter = nullptr;
    EXPECT_FALSE(util.canEditEvent(byId(u"p")));
}

TEST_F(CapabilityTest, MobileWebElementNeedsTheModule) {
    load(u"<body><p id=p>x</p></body>");
    Element* mobile = doc->createDefElement(EID_ZYN_MOBILE);
    ASSERT_NE(mobile, nullptr);
    doc->getBODYElement()->appendChild(mobile);
    EXPECT_FALSE(CQelHTMLDocUtil::isMWInstalled());
    EXPECT_FALSE(util.isMobileWebTag(mobile));
    COptionEngineer& options = COptionEngineer::install();
    EXPECT_EQ(options.mwInstalled, 0);
    EXPECT_FALSE(CQelHTMLDocUtil::isMWInstalled());
    options.mwInstalled = 1;
    EXPECT_TRUE(CQelHTMLDocUtil::isMWInstalled());
    EXPECT_TRUE(util.isMobileWebTag(mobile));
    EXPECT_FALSE(util.isMobileWebTag(byId(u"p")));
    EXPECT_FALSE(util.isMobileWebTag(nullptr));
    mobile->setAttribute(u"ONCLICK", u"x();");
    tagCheck();
    EXPECT_FALSE(util.canEditEvent(mobile));
}

TEST(EDom, JspAndNativeDynamicKinds) {
    struct Case {
        int id;
        bool jsp;
        bool dyn;
    } cases[] = {{113, false, false}, {114, true, false}, {119, true, false}, {120, false, false},
                 {121, true, false},  {126, true, false}, {127, false, false}, {129, false, false},
                 {130, true, false},  {141, true, false}, {142, false, false}, {146, false, false},
                 {147, false, true},  {149, false, true}, {150, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(eDom::isJsp(c.id), c.jsp) << c.id;
        EXPECT_EQ(eDom::isNativeDyn(c.id), c.dyn) << c.id;
    }
}

TEST(EDom, DefinedColoursOfThePage) {
    Document* doc = docutil_test::parsePage(
        u"<body bgcolor=\"#ffffff\"><font color=\"red\">a</font><font color=\"red\">b</font></body>");
    std::set<std::u16string> colours;
    eDom::getDefColors(colours, doc);
    EXPECT_EQ(colours, (std::set<std::u16string>{u"#ffffff", u"red"}));
    DOMImpl::deleteDocument(doc);
}

// A host document holding the page's helper as a member.
class HostDocument : public CQelHTMLDoc {
public:
    CQelHTMLDocUtil* getQelHTMLDocUtil() override { return util; }
    CQelHTMLDocUtil* util = nullptr;
};

TEST_F(CapabilityTest, LayoutWindowMembers) {
    load(u"<body><p id=p>text <a id=a href=\"x.html\">link</a></p>"
         u"<table><tr><td id=td>1</td><td>2</td></tr></table></body>");
    tagCheck();
    CQelHTMLLayWnd window;
    // Without a document nothing is possible.
    EXPECT_EQ(window.GetQelHTMLDocUtil(), nullptr);
    EXPECT_FALSE(window._canLayout());
    EXPECT_FALSE(CQelHTMLLayWndTestPeer::singleSelection(window));
    EXPECT_FALSE(CQelHTMLLayWndTestPeer::insertLink(window));
    HostDocument hostDoc;
    window.setDocument(&hostDoc);
    EXPECT_EQ(window.GetQelHTMLDocUtil(), nullptr);
    EXPECT_FALSE(window._canLayout());
    hostDoc.util = &util;
    EXPECT_EQ(window.GetQelHTMLDocUtil(), &util);
    EXPECT_TRUE(window._canLayout());
    EXPECT_TRUE(CQelHTMLLayWndTestPeer::singleSelection(window));

    caretIn(u"p");
    EXPECT_TRUE(CQelHTMLLayWndTestPeer::insertLink(window));
    caretIn(u"a");
    EXPECT_TRUE(CQelHTMLLayWndTestPeer::insertLink(window));  // a plain link may be relinked
    byId(u"a")->setRollOver(true);
    EXPECT_FALSE(CQelHTMLLayWndTestPeer::insertLink(window));
    caretIn(u"p");
    Node* row = byId(u"td")->getParentNode();
    doc->select(row, 0, row, 0);
    doc->select(row, 1, row, 1, true);
    EXPECT_FALSE(CQelHTMLLayWndTestPeer::singleSelection(window));
    EXPECT_FALSE(CQelHTMLLayWndTestPeer::insertLink(window));

    // The page area: the width less the scroll bar and two frames, the layout's height.
    window.setLastLayoutWidth(1000);
    int frames = GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    CSize size = CQelHTMLLayWndTestPeer::lastSize(window);
    EXPECT_EQ(size.cx, 1000 - frames);
    EXPECT_EQ(size.cy, 0);
    LayLayouter layouter(doc);
    window.setLayouter(&layouter);
    size = CQelHTMLLayWndTestPeer::lastSize(window);
    EXPECT_EQ(size.cy, layouter.getHeight());
    EXPECT_GT(size.cy, 0);
    ZynPlatform::setSystemMetric(SM_CXVSCROLL, 20);
    ZynPlatform::setSystemMetric(SM_CXDLGFRAME, 5);
    EXPECT_EQ(CQelHTMLLayWndTestPeer::lastSize(window).cx, 1000 - 30);
}

}  // namespace
