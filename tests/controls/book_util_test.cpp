// The attribute books' common part (the owned target-DTD servant) and the predicates with
// which the host picks a page for a target: node kinds, element kinds and the layer family.
#include "controls/AttrBook.h"
#include "controls/BookUtil.h"
#include "controls/PvcServant.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Parses small pages and asks the BookUtil predicates what kind of target a range is. on makes an
// empty range at offset 0 of a node, which is how these tests name a target. The kind predicates
// are static and need the range alone, while the layer and roll-over-in-layer ones are members,
// reading styles through the CCSSDataManager handed to BookUtil. In the fixture, load must
// therefore run before byId or util. A separate test follows a comment page as init_pvc makes,
// replaces and drops its servant.
eAttr::HTMLRange on(Node* node, int level = 0) { return eAttr::HTMLRange(dom::Range(node, 0), dom::Range(node, 0), level); }

// The host's comment page, as far as the library sees it.
class CommentPage : public eAttr::Ai::CommentBookIF {
public:
    using CommentBookIF::CommentBookIF;
    using CommentBookIF::init_pvc;
    bool edit(CWnd*) override { return false; }
};

TEST(Book, TheServantFollowsTheHostDocument) {
    RecordingHost host;
    DocPtr doc = parseDoc("<html><body><!-- c --></body></html>");
    Node* comment = doc->getBODYElement()->getFirstChild();
    CommentPage page(host, on(comment));
    EXPECT_EQ(page.getAdapter(), &host);
    EXPECT_EQ(page.getRange().getTargetComment(), comment);
    page.init_pvc(true);
    EXPECT_EQ(page.getPvcServant(), nullptr);  // no Document: no servant

    // The page was built while the host had no document. init_pvc asks the host again at each
    // call, so setting it now is enough.
    host.document = doc.get();
    page.init_pvc(false);
    ASSERT_NE(page.getPvcServant(), nullptr);
    // With the check off even an empty attribute name counts as defined; with it on, below, the
    // tag number -5 does not.
    EXPECT_TRUE(page.getPvcServant()->isAttrDefined(EID_FONT, u""));  // check off
    page.init_pvc(true);  // replaces the servant (the sanitizer would see a leak)
    ASSERT_NE(page.getPvcServant(), nullptr);
    EXPECT_FALSE(page.getPvcServant()->isTagDefined(-5));  // check on

    // The document object still lives, but the host no longer names it, and init_pvc must then
    // drop the servant rather than keep the former one.
    host.document = nullptr;
    page.init_pvc(true);
    EXPECT_EQ(page.getPvcServant(), nullptr);
}

class BookUtilTest : public testing::Test {
protected:
    // The style manager takes a raw pointer to the document, so parsing comes first.
    void load(const char* html) {
        doc = parseDoc(html);
        css = std::make_unique<CCSSDataManager>(doc.get(), u"/site/a.html");
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    eAttr::BookUtil util() const { return eAttr::BookUtil(css.get()); }

    // Declared before css, so it is destroyed after the manager that points to it.
    DocPtr doc;
    std::unique_ptr<CCSSDataManager> css;
};

TEST_F(BookUtilTest, ANullTargetAnswersNoEverywhere) {
    // The page does hold a layer with an image, so each no below comes from the null target and
    // not from a page with nothing to find.
    load("<html><body><div id=l style='position:absolute'><img src=a.gif></div></body></html>");
    const eAttr::HTMLRange empty(dom::Range(nullptr, 0), dom::Range(nullptr, 0), 0);
    EXPECT_EQ(empty.getTargetNode(), nullptr);
    EXPECT_EQ(empty.getTargetElement(), nullptr);
    EXPECT_EQ(empty.getParentElement(), nullptr);
    using eAttr::BookUtil;
    // The static predicates share one signature and can be run through a table of pointers; the
    // four that need a style manager are called on an object further down.
    for (bool (*test)(eAttr::HTMLRange) :
         {&BookUtil::isComment, &BookUtil::isProcessingInstruction, &BookUtil::isPHPNode, &BookUtil::isActiveX,
          &BookUtil::isDTC, &BookUtil::isRollover, &BookUtil::isRolloverSource, &BookUtil::isScript,
          &BookUtil::isMobileWebTag})
        EXPECT_FALSE(test(empty));
    const BookUtil members = util();
    EXPECT_FALSE(members.isLayer(empty));
    EXPECT_FALSE(members.isComboLayer(empty));
    EXPECT_FALSE(members.isRolloverInLayer(empty));
    EXPECT_FALSE(members.isRolloverSourceInLayer(empty));
}

TEST_F(BookUtilTest, NodeAndElementKinds) {
    load("<html><head><script id=s>x=1;</script></head><body>"
         "<?php echo 1; ?><?PhP echo 2; ?><?xml version=\"1.0\"?><!-- c -->"
         "<object id=ax classid=\"clsid:D27CDB6E\"></object><object id=dtc dtc></object>"
         "<a id=ro href=x onmouseover=\"zynRoSwap('n1', 'o.gif');\" onmouseout=\"zynRoSwap('n1', 'a.gif');\">"
         "<img id=img name=n1 src=a.gif></a><server id=srv>x</server><p id=p>text</p></body></html>");
    using eAttr::BookUtil;
    Node* body = doc->getBODYElement();
    std::vector<Node*> instructions;
    Node* comment = nullptr;
    // Gathers the instructions in page order: 0 and 1 are the PHP ones, 2 is the XML declaration.
    for (Node* n = body->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) instructions.push_back(n);
        if (n->getNodeType() == Node::COMMENT_NODE) comment = n;
    }
    // The checks below index up to 2, so a wrong count has to end the test here.
    ASSERT_EQ(instructions.size(), 3u);
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(BookUtil::isPHPNode(on(instructions[0])));
    // This one is written PhP in the page: the name is compared without regard to case.
    EXPECT_TRUE(BookUtil::isPHPNode(on(instructions[1])));
    EXPECT_FALSE(BookUtil::isPHPNode(on(instructions[2])));  // the XML declaration
    EXPECT_TRUE(BookUtil::isProcessingInstruction(on(instructions[2])));
    EXPECT_FALSE(BookUtil::isPHPNode(on(body)));  // no ancestor can be an instruction
    EXPECT_TRUE(BookUtil::isComment(on(comment)));
    EXPECT_FALSE(BookUtil::isComment(on(body)));

    // The two OBJECTs differ by attribute: classid makes ax an ActiveX, dtc makes the other a DTC,
    // and neither is both. SERVER counts as a script just as SCRIPT does. The anchor with the swap
    // handlers around its named image is a roll-over and also a roll-over source.
    struct Case {
        const char16_t* id;
        bool activeX, dtc, rollover, source, script;
    } cases[] = {
        {u"ax", true, false, false, false, false},  {u"dtc", false, true, false, false, false},
        {u"ro", false, false, true, true, false},    {u"s", false, false, false, false, true},
        {u"srv", false, false, false, false, true},  {u"p", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(byId(c.id), nullptr) << CString(c.id).toUtf8();
        const eAttr::HTMLRange range = on(byId(c.id));
        EXPECT_EQ(BookUtil::isActiveX(range), c.activeX) << CString(c.id).toUtf8();
        EXPECT_EQ(BookUtil::isDTC(range), c.dtc) << CString(c.id).toUtf8();
        EXPECT_EQ(BookUtil::isRollover(range), c.rollover) << CString(c.id).toUtf8();
        EXPECT_EQ(BookUtil::isRolloverSource(range), c.source) << CString(c.id).toUtf8();
        EXPECT_EQ(BookUtil::isScript(range), c.script) << CString(c.id).toUtf8();
    }
    // The text inside P tests P; the Document tests its HEAD.
    EXPECT_FALSE(BookUtil::isScript(on(byId(u"p")->getFirstChild())));
    // The HEAD contains the SCRIPT s and still answers no: the tested element itself counts, not
    // what it holds.
    EXPECT_FALSE(BookUtil::isScript(on(doc.get())));
    EXPECT_FALSE(util().isLayer(on(doc.get())));
}

TEST_F(BookUtilTest, MobileTagNeedsTheInstalledModule) {
    load("<html><body><zyn:mobile id=m>x</zyn:mobile></body></html>");
    Element* mobile = byId(u"m");
    ASSERT_NE(mobile, nullptr);
    ASSERT_EQ(mobile->getElementID(), EID_ZYN_MOBILE);
    // Removes an engineer that an earlier test may have left, so the first two answers are those
    // without one.
    COptionEngineer::uninstall();
    EXPECT_FALSE(eAttr::BookUtil::isMWInstalled());
    EXPECT_FALSE(eAttr::BookUtil::isMobileWebTag(on(mobile)));
    COptionEngineer& options = COptionEngineer::install();
    // An installed engineer is not enough; mwInstalled has to be set as well.
    EXPECT_FALSE(eAttr::BookUtil::isMobileWebTag(on(mobile)));
    options.mwInstalled = 1;
    EXPECT_TRUE(eAttr::BookUtil::isMobileWebTag(on(mobile)));
    EXPECT_FALSE(eAttr::BookUtil::isMobileWebTag(on(doc->getBODYElement())));
    // The engineer is shared by the whole process, so the setting is not left for the tests that
    // follow.
    COptionEngineer::uninstall();
}

TEST_F(BookUtilTest, LayersAreAbsoluteDivs) {
    load("<html><body><div id=caps style='position: ABSOLUTE'>a</div><div id=fixed style='position:fixed'>b</div>"
         "<div id=none>c</div><span id=span style='position:absolute'>d</span></body></html>");
    // Both conditions are needed: caps passes because the position value is compared without
    // regard to case, fixed has another position, none has no style, and span is absolute but no
    // DIV.
    struct Case {
        const char16_t* id;
        bool layer;
    } cases[] = {{u"caps", true}, {u"fixed", false}, {u"none", false}, {u"span", false}};
    for (const Case& c : cases) EXPECT_EQ(util().isLayer(on(byId(c.id))), c.layer) << CString(c.id).toUtf8();
    // The text inside the layer tests the layer; without a CSS manager no style is read.
    EXPECT_TRUE(util().isLayer(on(byId(u"caps")->getFirstChild())));
    EXPECT_FALSE(eAttr::BookUtil(nullptr).isLayer(on(byId(u"caps"))));
}

TEST_F(BookUtilTest, CombinedLayers) {
    load("<html><body>"
         "<div id=one style='position:absolute'> <span id=img-holder><img id=img src=a.gif></span> </div>"
         "<div id=united style='position:absolute'> <img id=pic src=a.gif> </div>"
         "<div id=tbl style='position:absolute'><table id=t><tr><td id=cell>x<textarea id=ta>t</textarea></td></tr>"
         "</table></div>"
         "<div id=free style='position:absolute'>text <b id=b>bold</b></div>"
         "<p id=out>out</p></body></html>");
    const eAttr::BookUtil u = util();
    // State 1: the layer itself and everything inside it.
    EXPECT_TRUE(u.isComboLayer(on(byId(u"united"))));
    // The spaces around the image do not count as content of the layer, so pic is its one child
    // and the layer counts as combined with it, whichever of the two is the target.
    EXPECT_TRUE(u.isComboLayer(on(byId(u"pic"))));
    // State 2: the table through its rows and cells, not a control inside a cell.
    EXPECT_TRUE(u.isComboLayer(on(byId(u"t"))));
    // The target is the text x, two steps or more below the table, and still answers for it.
    EXPECT_TRUE(u.isComboLayer(on(byId(u"cell")->getFirstChild())));
    EXPECT_FALSE(u.isComboLayer(on(byId(u"ta"))));
    EXPECT_FALSE(u.isComboLayer(on(byId(u"tbl"))));  // the layer DIV itself is no table part
    // Free layers, a SPAN that cannot be combined, and targets outside any layer.
    EXPECT_FALSE(u.isComboLayer(on(byId(u"b"))));
    // img lies in an absolute DIV as pic does; the SPAN between the two is what turns the answer.
    EXPECT_FALSE(u.isComboLayer(on(byId(u"img"))));
    EXPECT_FALSE(u.isComboLayer(on(byId(u"out"))));
}

TEST_F(BookUtilTest, RollOversInLayers) {
    load("<html><body>"
         "<div id=ro style='position:absolute'><a id=a href=x onmouseover=\"zynRoSwap('n1', 'o.gif');\" "
         "onmouseout=\"zynRoSwap('n1', 'a.gif');\"><img id=img name=n1 src=a.gif></a></div>"
         "<div id=commented style='position:absolute'><!-- c --><a id=a2 href=x "
         "onmouseover=\"zynRoSwap('n2', 'o.gif');\" onmouseout=\"zynRoSwap('n2', 'a.gif');\">"
         "<img id=img2 name=n2 src=a.gif></a></div>"
         "<div id=plain style='position:absolute'><img id=img3 src=a.gif></div></body></html>");
    // The three layers differ in one point each: ro holds nothing but the roll-over, commented
    // puts a comment beside the same markup, and plain has an image without an anchor.
    const eAttr::BookUtil u = util();
    EXPECT_TRUE(u.isRolloverInLayer(on(byId(u"img"))));
    EXPECT_TRUE(u.isRolloverSourceInLayer(on(byId(u"img"))));
    // The layer DIV as target looks down to the roll-over, where img above looks up from inside
    // it.
    EXPECT_TRUE(u.isRolloverInLayer(on(byId(u"ro"))));
    // The comment beside the roll-over hides the united child.
    EXPECT_FALSE(u.isRolloverInLayer(on(byId(u"img2"))));
    EXPECT_FALSE(u.isRolloverSourceInLayer(on(byId(u"img2"))));
    EXPECT_FALSE(u.isRolloverInLayer(on(byId(u"img3"))));
    EXPECT_FALSE(u.isRolloverSourceInLayer(on(byId(u"img3"))));
}

}  // namespace
