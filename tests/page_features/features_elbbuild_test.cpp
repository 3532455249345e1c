// The e-learning service: element builders and setters, handler statements, script blocks,
// the SCORM check and the recognisers of e-learning elements.
#include "page_features/ZynElbSvc.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynScrCodeDataElKinds.h"
#include "platform/windows/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u8;

// The attribute text is pasted directly behind "<body", so it has to bring its own leading blank,
// as " onload=..." does. The default P gives the body a child, so a builder that appends can be
// told from one that puts its element first.
DocPtr page(const std::string& bodyAttrs = "", const std::string& head = "",
            const std::string& body = "<p>x</p>") {
    return parseDoc("<html><head><title>t</title>" + head + "</head><body" + bodyAttrs + ">" + body +
                    "</body></html>");
}

// The cast holds because the tests ask only for IDs of elements, such as EID_TD or EID_SCRIPT. The
// tests index the result by position, so they rely on the nodes coming in document order.
std::vector<Element*> elementsOf(const Node* root, int id) {
    std::vector<Element*> out;
    for (Node* n : root->getFamilyElementsByID(id)) out.push_back(static_cast<Element*>(n));
    return out;
}

// An absent attribute reads as empty text here, so a test that must prove an attribute is gone
// asks for the attribute node instead.
std::string attr(const Element* e, const char16_t* name) { return u8(e->getAttribute(name)); }

class ElbBuildTest : public ::testing::Test {
protected:
    // The folder is a static setting shared by the whole process, not part of a service object.
    // Setting it before each test keeps the result free of what another test left there; the
    // addresses of the inserted script files are built from it.
    void SetUp() override { CVykCommon::setProductFolder(39, u"/opt/zyn/scripts/"); }
};

TEST_F(ElbBuildTest, TableUnderTheBodyHasTbodyRowsAndCells) {
    DocPtr doc = page();
    CZynElbSvc svc(doc.get());
    // A null parent means the BODY, and the table goes behind the paragraph that is already there.
    Element* table = svc.addTableElement(nullptr, 2, 3);
    ASSERT_NE(table, nullptr);
    Element* body = doc->getBODYElement();
    EXPECT_EQ(body->getLastChild(), table);
    ASSERT_EQ(elementsOf(table, EID_TBODY).size(), 1u);
    EXPECT_EQ(elementsOf(table, EID_TR).size(), 2u);
    EXPECT_EQ(elementsOf(table, EID_TD).size(), 6u);
    for (Element* tr : elementsOf(table, EID_TR)) EXPECT_EQ(elementsOf(tr, EID_TD).size(), 3u);

    Element* cell = svc.getTableCellElement(table, 1, 2);
    ASSERT_NE(cell, nullptr);
    // Rows and columns count from zero and the cells are listed row by row, so row 1, column 2 of
    // a table three cells wide is entry 1 * 3 + 2 = 5.
    EXPECT_EQ(cell, elementsOf(table, EID_TD)[5]);
    // The first row and the first column past the end give null, because a cell that isn't there
    // is a normal answer. A negative index is a caller's error and throws.
    EXPECT_EQ(svc.getTableCellElement(table, 2, 0), nullptr);
    EXPECT_EQ(svc.getTableCellElement(table, 0, 3), nullptr);
    EXPECT_THROW(svc.getTableCellElement(table, -1, 0), CInvalidArgException);
    svc.setTableCellAlignment(table, 1, 2, u"center");
    svc.setTableCellValignment(table, 1, 2, u"top");
    svc.setTableCellAlignment(table, 5, 5, u"left");  // no such cell: nothing
    EXPECT_EQ(attr(cell, u"align"), "center");
    EXPECT_EQ(attr(cell, u"valign"), "top");

    // With no rows the TBODY is still made but stays empty. The three columns leave no trace,
    // since cells exist only inside rows.
    Element* empty = svc.addTableElement(nullptr, 0, 3);
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(elementsOf(empty, EID_TBODY).size(), 1u);
    EXPECT_EQ(elementsOf(empty, EID_TBODY)[0]->getFirstChild(), nullptr);
}

TEST_F(ElbBuildTest, BuildersAppendUnderTheParentAndSettersWriteAttributes) {
    DocPtr doc = page();
    CZynElbSvc svc(doc.get());
    Element* div = svc.addRootDiv(nullptr, u"ZYN_ELQ");
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(attr(div, u"id"), "ZYN_ELQ");
    Element* object = svc.addObjectElement(div);
    Element* param = svc.addObjectParam(object, u"ZYN_MOVIE_ARRAY0", u"a.wmv");
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->getParentNode(), object);
    EXPECT_EQ(attr(param, u"name"), "ZYN_MOVIE_ARRAY0");
    EXPECT_EQ(attr(param, u"value"), "a.wmv");
    // Unlike the builders that fall back to the BODY, a parameter has no place outside an object,
    // so a null object gives null.
    EXPECT_EQ(svc.addObjectParam(nullptr, u"n", u"v"), nullptr);

    svc.setObjectWidth(object, 320);
    // Zero is a real size and is written. It marks the border to the negative sizes below, which
    // are dropped.
    svc.setObjectHeight(object, 0);
    EXPECT_EQ(attr(object, u"width"), "320");
    EXPECT_EQ(attr(object, u"height"), "0");
    // A negative size means nothing to a page: it writes nothing, the old value stands.
    svc.setObjectWidth(object, -1);
    svc.setObjectHeight(object, -240);
    EXPECT_EQ(attr(object, u"width"), "320");
    EXPECT_EQ(attr(object, u"height"), "0");
    svc.setObjectID(object, u"ZYN_eLBPlayer");
    svc.setObjectClassID(object, u"clsid:1");
    EXPECT_EQ(attr(object, u"id"), "ZYN_eLBPlayer");
    EXPECT_EQ(attr(object, u"classid"), "clsid:1");

    Element* input = svc.addInputElement(div);
    svc.setInputType(input, u"button");
    svc.setInputName(input, u"ZYN_ELT_START");
    svc.setInputValue(input, u"Start");
    EXPECT_EQ(attr(input, u"type"), "button");
    // This ties the setters to the recognisers: the button is known by the name that setInputName
    // has just written.
    EXPECT_TRUE(elb::isELTStartButton(input));
    Element* img = svc.addImgElement(div);
    svc.setImgSrc(img, u"a.png");
    EXPECT_EQ(attr(img, u"src"), "a.png");
    Element* span = svc.addSpanElement(div);
    svc.setSpanID(span, u"s1");
    EXPECT_EQ(attr(span, u"id"), "s1");
    ASSERT_NE(svc.addBrElement(div), nullptr);
    // The last child might be a text node, so isElement is asked before the cast; && stops there
    // when it is none.
    EXPECT_EQ(div->getLastChild()->isElement() &&
                  static_cast<Element*>(div->getLastChild())->getElementID() == EID_BR,
              true);
    svc.setImgSrc(nullptr, u"ignored");  // a null element is ignored

    // A null parent falls back to the BODY only when there is a document. Without one there is
    // nothing to create the element from, and both builders return null.
    EXPECT_EQ(CZynElbSvc(nullptr).addSpanElement(nullptr), nullptr);
    EXPECT_EQ(CZynElbSvc(nullptr).addTableElement(nullptr, 1, 1), nullptr);
}

TEST_F(ElbBuildTest, HandlerStatementsAreNeverDoubled) {
    DocPtr doc = page(" onunload=\"keep();\"");
    CZynElbSvc svc(doc.get());
    Element* body = doc->getBODYElement();
    ASSERT_TRUE(svc.addEltOnloadEventData(u"f();"));
    ASSERT_TRUE(svc.addEltOnloadEventData(u"g();"));
    // The repeated f(); succeeds but adds no second copy: three calls leave two statements, with
    // f(); behind g();.
    ASSERT_TRUE(svc.addEltOnloadEventData(u"f();"));
    EXPECT_EQ(attr(body, u"onload"), "g(); f();");
    ASSERT_TRUE(svc.addEltOnunloadEventData(u"bye();"));
    // The added statement goes in front of the page's own, so bye() runs before keep(). The
    // existing handler is kept, not replaced.
    EXPECT_EQ(attr(body, u"onunload"), "bye(); keep();");

    Element* input = svc.addInputElement(nullptr);
    ASSERT_TRUE(svc.addOnclickEventActionData(input, u"a();"));
    // Despite its name this setter adds to the handler: a(); from the call before is still there
    // afterwards. Both methods work on the same statement list, so a(); given again below isn't
    // doubled either.
    svc.setInputOnclickAction(input, u"b();");
    svc.setInputOnclickAction(input, u"a();");
    EXPECT_EQ(attr(input, u"onclick"), "b(); a();");
    svc.deleteOnclickEventActionData(input, u"a();");
    EXPECT_EQ(attr(input, u"onclick"), "b();");
    svc.deleteOnclickEventActionData(input, u"b();");
    // Taking out the last statement removes the attribute itself. Reading its text couldn't show
    // that, because onclick="" would read the same.
    EXPECT_EQ(input->getAttributeNode(u"onclick"), nullptr);
    EXPECT_FALSE(svc.addOnclickEventActionData(nullptr, u"a();"));
}

TEST_F(ElbBuildTest, ScormCheckNeedsAllFourMarks) {
    // The four marks are the SCORM_VERSION META, the zynelapi.js script, the start statement in
    // onload and the exit statement in onunload. A page lacking one of them doesn't count as
    // switched on.
    DocPtr doc = page();
    CZynElbSvc svc(doc.get());
    EXPECT_FALSE(svc.isSCORMEnabled());
    ASSERT_TRUE(svc.enableSCORM(true, true));
    EXPECT_TRUE(svc.isSCORMEnabled());
    ASSERT_TRUE(svc.enableSCORM(false, false));
    EXPECT_FALSE(svc.isSCORMEnabled());

    // Three marks are present and only the exit statement is missing, as onunload holds something
    // else. The script has a relative address and the start statement has no argument, so the
    // check can't depend on the exact text that enableSCORM(true, true) writes.
    DocPtr half = page(" onload=\"ZynSCOInit();\" onunload=\"other();\"",
                       "<meta name=\"SCORM_VERSION\" content=\"1.2\">"
                       "<script type=\"text/javascript\" src=\"x/zynelapi.js\"></script>");
    EXPECT_FALSE(CZynElbSvc(half.get()).isSCORMEnabled());
    // The added statement lands before other();, while enableSCORM puts it last. The check accepts
    // it in either position. Each call uses a new service on the same document, so the mode is
    // read from the page and not kept in the service.
    ASSERT_TRUE(CZynElbSvc(half.get()).addEltOnunloadEventData(u"ZynSCOExit();"));
    EXPECT_TRUE(CZynElbSvc(half.get()).isSCORMEnabled());
    EXPECT_FALSE(CZynElbSvc(nullptr).isSCORMEnabled());
}

TEST_F(ElbBuildTest, CoreScriptsAreReferencedOnceAndBlocksReplaced) {
    DocPtr doc = page();
    CZynElbSvc svc(doc.get());
    ASSERT_TRUE(svc.insertElqScriptCore());
    ASSERT_TRUE(svc.insertElqScriptCore());
    ASSERT_TRUE(svc.insertEllScriptCore());
    ASSERT_TRUE(svc.insertEltScriptCore());
    std::vector<std::string> sources;
    for (Element* s : elementsOf(doc.get(), EID_SCRIPT)) sources.push_back(attr(s, u"src"));
    // Four calls leave three references, because the second insertElqScriptCore finds its script
    // already there and still reports success.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_NE(sources[0].find("ZynQuestion80.js"), std::string::npos);
    EXPECT_NE(sources[1].find("ZynELLec80.js"), std::string::npos);
    EXPECT_NE(sources[2].find("ZynELTest80.js"), std::string::npos);

    ASSERT_TRUE(svc.insertElqScriptData(u"var q = 1;"));
    ASSERT_TRUE(svc.insertElqScriptData(u"var q = 2;"));
    ASSERT_TRUE(svc.insertEltScriptCode(u"function t() {}"));
    // An empty text is refused with false instead of leaving an empty block in the page.
    EXPECT_FALSE(svc.insertElqScriptCode(u""));
    // The count and the text are both needed: one block alone could be the old one, and the new
    // text alone could stand beside the old block. The ID is what marks a block for replacement.
    int data = 0;
    for (Element* s : elementsOf(doc.get(), EID_SCRIPT))
        if (attr(s, u"id") == "ZYN_ELQ_DATA") {
            ++data;
            EXPECT_EQ(zyntest::source(s->getFirstChild()), "var q = 2;");
        }
    EXPECT_EQ(data, 1);
    EXPECT_FALSE(CZynElbSvc(nullptr).insertElqScriptCore());
}

TEST(ElbRecognisers, ButtonsByExactName) {
    DocPtr doc = page("", "",
                      "<input name=\"ZYN_SCO_DONE\"><button name=\"ZYN_SCO_SUSPEND\">s</button>"
                      "<input name=\"ZYN_ELT_CHECK\"><input name=\"ZYN_eLBButtonPause\">"
                      "<input name=\"zyn_sco_done\">");
    // INPUT and BUTTON elements are listed separately, so the indices 0 to 3 skip the SUSPEND
    // button that stands second in the markup.
    const std::vector<Element*> inputs = elementsOf(doc.get(), EID_INPUT);
    Element* suspend = elementsOf(doc.get(), EID_BUTTON)[0];
    EXPECT_TRUE(elb::isSCODoneButton(inputs[0]));
    // The recognisers are nested: a Done button is also a SCO button and an ELB button. The Check
    // button below goes through the ELT group to the same outer one.
    EXPECT_TRUE(elb::isSCOButton(inputs[0]) && elb::isELBButton(inputs[0]));
    EXPECT_TRUE(elb::isSCOSuspendButton(suspend) && elb::isELBButton(suspend));
    EXPECT_TRUE(elb::isELTCheckButton(inputs[1]) && elb::isELTButton(inputs[1]));
    EXPECT_TRUE(elb::isELBButton(inputs[1]));
    EXPECT_TRUE(elb::isELLPlayerButton(inputs[2]));
    // The player's buttons are a group of their own. Although the name contains "eLB", isELBButton
    // says no.
    EXPECT_FALSE(elb::isELBButton(inputs[2]));
    EXPECT_FALSE(elb::isSCOButton(inputs[3]));  // names compare exactly
    EXPECT_FALSE(elb::isELBButton(nullptr) || elb::isELLPlayerButton(nullptr) ||
                 elb::isELLPlayerObject(nullptr));
}

TEST(ElbRecognisers, PlayerFileParameters) {
    DocPtr doc = page("", "",
                      "<object id=\"ZYN_eLBPlayer\">"
                      "<param name=\"zyn_tag_array3.IMAGE\" value=\"a.png\">"
                      "<param name=\"ZYN_TAG_ARRAY3.text\" value=\"t\">"
                      "<param name=\"ZYN_MOVIE_ARRAY1\" value=\"m.wmv\">"
                      "<param name=\"ZYN_TAG_ARRAY4.url\" value=\"\">"
                      "<param name=\"ZYN_TAG_ARRAY5.Movie\" value=\"b.wmv\">"
                      "</object>"
                      "<object id=\"zyn_eLBPlayer\"><param name=\"ZYN_MOVIE_ARRAY1\" value=\"m\"></object>");
    const std::vector<Element*> objects = elementsOf(doc.get(), EID_OBJECT);
    ASSERT_EQ(objects.size(), 2u);
    // Only the object's ID is compared exactly. Parameter names match in any case, as
    // zyn_tag_array3.IMAGE and ZYN_TAG_ARRAY5.Movie do.
    EXPECT_TRUE(elb::isELLPlayerObject(objects[0]));
    CStringArray values;
    values.Add(u"stale");
    // Three of the five parameters count: the IMAGE, the ZYN_MOVIE_ARRAY1 and the Movie entry. The
    // text entry and the url entry with its empty value are left out. The stale entry must be
    // gone, as the array is emptied first.
    ASSERT_EQ(elb::getXferSubjectValueArray(objects[0], values), 3);
    EXPECT_EQ(u8(values[0].str()), "a.png");
    EXPECT_EQ(u8(values[1].str()), "m.wmv");
    EXPECT_EQ(u8(values[2].str()), "b.wmv");
    CTypedPtrArray<CPtrArray, Element*> params;
    ASSERT_EQ(elb::getFixupSubjectParamArray(objects[0], params), 3);
    EXPECT_EQ(attr(params[0], u"name"), "zyn_tag_array3.IMAGE");

    // An ID that differs in case is no player: nothing is listed.
    EXPECT_FALSE(elb::isELLPlayerObject(objects[1]));
    // The array still holds the three parameters of the first object, so this also shows that it
    // is emptied when the object is rejected. A caller can't be left with elements of another
    // player.
    EXPECT_EQ(elb::getFixupSubjectParamArray(objects[1], params), 0);
    EXPECT_EQ(params.GetSize(), 0);
    EXPECT_EQ(elb::getXferSubjectValueArray(objects[1], values), 0);
    EXPECT_EQ(values.GetSize(), 0);
}

}  // namespace
