// The small queries of the helper: tag-check questions, selection and roll-over tests, the
// map holder and the static forwarders (page effect and CSS layout:
// tests/layouts/docutil_layout_queries_test.cpp).
#include "docutil_fixture.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"

using docutil_test::DocUtilTest;

// Goes through the states one by one: no DOM engineer, an engineer without a document type, one
// with a type, and at last no toolbox. The order matters, because an installed engineer stays for
// the rest of the test.
TEST_F(DocUtilTest, TagCheckQuestionsAskTheToolkitsDocumentType) {
    load(u"<body></body>");
    // Without the DOM engineer: tags are refused once there is a toolbox, attributes always.
    EXPECT_FALSE(util.isTagDefined(CString(u"P")));
    EXPECT_FALSE(util.isAttrDefined(CString(u"A"), CString(u"HREF")));
    // Installing the engineer alone already changes the answer for tags from refused to allowed,
    // as there is no document type yet to check against.
    CDOMEngineer& dom = CDOMEngineer::install();
    EXPECT_TRUE(util.isTagDefined(CString(u"FONT")));  // no tag-check type: all allowed
    // HTML 4.01 Strict has P but not FONT, so FONT, allowed a moment ago, must now be refused.
    dom.setTagChkDtd(DOMImpl::getDocumentType(u"HTML 4.01 Strict"));
    ASSERT_NE(dom.getTagChkDtd(), nullptr);
    EXPECT_TRUE(util.isTagDefined(CString(u"P")));
    EXPECT_FALSE(util.isTagDefined(CString(u"FONT")));
    EXPECT_FALSE(util.isTagDefined(CString()));
    EXPECT_TRUE(util.isAttrDefined(CString(u"A"), CString(u"HREF")));
    EXPECT_FALSE(util.isAttrDefined(CString(u"A"), CString()));
    // Without a host toolbox every tag is allowed; the attribute question does not care.
    host.domUtil = nullptr;
    // The document type is still set and would refuse FONT, but the check for a toolbox comes
    // first for tags. Attributes are still judged by the document type.
    EXPECT_TRUE(util.isTagDefined(CString(u"FONT")));
    EXPECT_TRUE(util.isAttrDefined(CString(u"A"), CString(u"HREF")));
}

// Covers both forms of selection, and a caret alone, which must not count as one.
TEST_F(DocUtilTest, SelectionIsASelectedRangeOrSelectedCells) {
    load(u"<body><p>abc</p><table><tr><td>1</td><td>2</td></tr></table></body>");
    EXPECT_FALSE(util.isSelection());
    Node* text = doc->getFamilyElementsByID(EID_P).item(0)->getFirstChild();
    doc->select(text, 0, text, 2);
    EXPECT_TRUE(util.isSelection());
    // The range is erased before the caret is set, so the check that follows sees a caret and no
    // leftover selection.
    doc->eraseSelections();
    doc->setLayoutCursor(text, 1);
    EXPECT_FALSE(util.isSelection());
    NodeList cells = doc->getFamilyElementsByID(EID_TD);
    Node* row = cells.item(0)->getParentNode();
    // Each call names a cell by its child position in the row, 0 and 1, with equal start and end.
    // Neither range has any extent, yet the selected cells must count as a selection.
    doc->select(row, 0, row, 0);
    doc->select(row, 1, row, 1, true);
    EXPECT_TRUE(util.isSelection());
}

// A roll-over link is known by its flag, a roll-over image by a link whose script swaps it. The
// first image is named "pic", the name given in the onmouseover call; the last image has no name.
TEST_F(DocUtilTest, RollOverLinksAndImages) {
    load(u"<body><a href=\"x.html\" onmouseover=\"zynRoSwap('pic', 'b.gif');\">"
         u"<img name=\"pic\" src=\"a.gif\"></a><a href=\"#\">plain</a><img src=\"c.gif\"></body>");
    // Message boxes are recorded in ui.boxes() from here on, so the test can count them and read
    // their text.
    useScriptedUi();
    ZynResources::setString(2650, u"roll-over image");
    NodeList links = doc->getFamilyElementsByID(EID_A);
    NodeList images = doc->getFamilyElementsByID(EID_IMG);
    auto* rollLink = static_cast<Element*>(links.item(0));
    auto* plain = static_cast<Element*>(links.item(1));
    rollLink->setRollOver(true);
    EXPECT_TRUE(util.isRollOverLink(rollLink));
    EXPECT_FALSE(util.isRollOverLink(plain));
    EXPECT_FALSE(util.isRollOverLink(static_cast<Element*>(images.item(0))));

    // With true as the second argument, a hit also tells the user with one message box. The second
    // image is no roll-over, so the count must stay at 1.
    EXPECT_TRUE(util.isRollOverImage(static_cast<Element*>(images.item(0)), true));
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].text, CString(u"roll-over image"));
    EXPECT_FALSE(util.isRollOverImage(static_cast<Element*>(images.item(1)), true));
    EXPECT_EQ(ui.boxes().GetSize(), 1);

    // A link that is no roll-over may be released; a roll-over source only with a real HREF.
    EXPECT_TRUE(util.canReleaseLink(plain));
    // Still a roll-over source, but its HREF is x.html, so a real link remains. Once HREF is "#"
    // the same element must be refused.
    EXPECT_TRUE(util.canReleaseLink(rollLink));
    rollLink->setAttribute(u"HREF", u"#");
    EXPECT_FALSE(util.canReleaseLink(rollLink));
    EXPECT_FALSE(util.canReleaseLink(nullptr));
}

// Asks the same page three times: without the option engineer, with it but the option unset, and
// with the option on. Only the last may find the holder, although the DIV is there throughout.
TEST_F(DocUtilTest, MapHolderNeedsTheProgramOption) {
    load(u"<body><div id=\"xREVAZOx\">map</div></body>");
    EXPECT_EQ(util.isHavingMap(), nullptr);
    CProgOptionEngineer& program = CProgOptionEngineer::install();
    EXPECT_EQ(util.isHavingMap(), nullptr);
    program.mapHolderEnabled = 1;
    Element* holder = util.isHavingMap();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getElementID(), EID_DIV);
    EXPECT_EQ(util.findElementbyID(EID_DIV, u"xREVAZOx"), holder);
    EXPECT_EQ(util.findElementbyID(EID_DIV, u"xrevazox"), nullptr);  // exact
}

TEST_F(DocUtilTest, StaticHelpers) {
    EXPECT_EQ(CQelHTMLDocUtil::getDocTypeString(), u"HTML");
    EXPECT_TRUE(CQelHTMLDocUtil::_destroyDocument(nullptr));
    // The parsed page is handed over and destroyed by the call, so the test keeps no pointer to
    // it.
    EXPECT_TRUE(CQelHTMLDocUtil::_destroyDocument(docutil_test::parsePage(u"<p>x</p>")));
    // The item is read from the file parameter after the question mark. Setting it swaps m.flv for
    // n.flv and leaves the player's part, p.swf, as it was.
    EXPECT_EQ(CQelHTMLDocUtil::getFLVItemPath(u"p.swf?file=m.flv", 1), CString(u"m.flv"));
    EXPECT_EQ(CQelHTMLDocUtil::setFLVItemPath(u"p.swf?file=m.flv", 1, u"n.flv", u""), CString(u"p.swf?file=n.flv"));
    load(u"<body><object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\">"
         u"<param name=\"movie\" value=\"p.swf?file=m.flv\"></object></body>");
    auto* object = static_cast<Element*>(doc->getFamilyElementsByID(EID_OBJECT).item(0));
    EXPECT_TRUE(CQelHTMLDocUtil::isShockwaveFlashObjectElement(object));
    EXPECT_NE(CQelHTMLDocUtil::getShockwaveFlvMovieElement(object, 0), nullptr);

    // deleteNodes removes from the host's document.
    util.deleteNodes(object);
    // The OBJECT is gone from the page, so the pointer object must not be used after this.
    EXPECT_TRUE(doc->getFamilyElementsByID(EID_OBJECT).empty());
    util.deleteNodes(nullptr);
    util.deleteNodes(doc);  // the page itself is refused
    Document* other = docutil_test::parsePage(u"<p>x</p>");
    Node* foreign = other->getFamilyElementsByID(EID_P).item(0);
    util.deleteNodes(foreign);  // a node of another page is refused
    // The node survived, which shows that the helper compares the node's document with the host's.
    // The second page still belongs to the test, which deletes it last.
    EXPECT_FALSE(other->getFamilyElementsByID(EID_P).empty());
    DOMImpl::deleteDocument(other);
}
