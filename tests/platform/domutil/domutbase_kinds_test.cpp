// Element-type classes, containment and the document-type questions of the DOM-utility base.
#include "platform/dom/DocumentType.h"
#include "platform/dom/ElementTable.h"
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

using namespace zyntest;

// Checks the queries of DomUtBase and DomUtBaseCore that classify elements, decide what may hold
// what, read a document type, and compare or edit attributes. Some tests are plain lookups by
// element id or DocumentType pointer; the others parse a small page, keep it in a DocPtr declared
// before the DomUtBase built on it, and pick their nodes by kind. The tests share no state. The
// compile-time checks tie three class constants of DomUtBase to the global ones, so a mask from
// either side names the same class.
static_assert(DomUtBase::ELEMTYPE_BLOCK == ::ELEMTYPE_BLOCK);
static_assert(DomUtBase::ELEMTYPE_TABLE == ::ELEMTYPE_TABLE);
static_assert(DomUtBase::ELEMTYPE_EMPTY_TYPE2 == ::ELEMTYPE_EMPTY_TYPE2);

TEST(DomUtBaseKinds, ElementTypeClassesOfCommonKinds) {
    struct Case {
        int id;
        // A mask to look for within the class, not the whole class value.
        unsigned bit;
    };
    const Case cases[] = {
        {EID_P, DomUtBase::ELEMTYPE_BLOCK},       {EID_H1, DomUtBase::ELEMTYPE_BLOCK},
        {EID_H2, DomUtBase::ELEMTYPE_BLOCK},      {EID_H3, DomUtBase::ELEMTYPE_BLOCK},
        {EID_H4, DomUtBase::ELEMTYPE_BLOCK},      {EID_H5, DomUtBase::ELEMTYPE_BLOCK},
        {EID_H6, DomUtBase::ELEMTYPE_BLOCK},      {EID_B, DomUtBase::ELEMTYPE_TEXT_ATTRIBUTE},
        {EID_FONT, DomUtBase::ELEMTYPE_TEXT_ATTRIBUTE},
        {EID_IMG, DomUtBase::ELEMTYPE_EMPTY},     {EID_UL, DomUtBase::ELEMTYPE_BLOCK_LIST},
        {EID_OL, DomUtBase::ELEMTYPE_BLOCK_LIST}, {EID_TABLE, DomUtBase::ELEMTYPE_TABLE},
        {EID_TBODY, DomUtBase::ELEMTYPE_TABLE},   {EID_TR, DomUtBase::ELEMTYPE_TABLE},
        {EID_TD, DomUtBase::ELEMTYPE_TABLE},      {EID_TH, DomUtBase::ELEMTYPE_TABLE},
        {EID_CAPTION, DomUtBase::ELEMTYPE_TABLE},
    };
    // A class is a set of bits, so the loop asks for an overlap instead of equality; a kind that
    // carries further bits still passes.
    for (const Case& c : cases)
        EXPECT_NE(DomUtBase::getElementType(c.id) & c.bit, 0u) << "kind " << c.id;
    // The classes are the element table's own values.
    EXPECT_EQ(DomUtBase::getElementType(EID_TD), zynElementTypeClass(EID_TD));
    // The loop above cannot show that classes stay apart, so P is also checked to share no bit
    // with the table class.
    EXPECT_EQ(DomUtBase::getElementType(EID_P) & DomUtBase::ELEMTYPE_TABLE, 0u);
    // Zero, negative and far too large ids yield no bits, so a caller may mask the result without
    // a range check first.
    EXPECT_EQ(DomUtBase::getElementType(0), 0u);
    EXPECT_EQ(DomUtBase::getElementType(-5), 0u);
    EXPECT_EQ(DomUtBase::getElementType(100000), 0u);
}

TEST(DomUtBaseKinds, ContainmentOfListsAndParagraphs) {
    DocPtr doc = parseDoc("<body><ul><li>x</li></ul><p>t<img src=a.gif></p></body>");
    DomUtBase base(doc.get());
    Element* ul = first(doc.get(), EID_UL);
    Element* p = first(doc.get(), EID_P);
    Node* text = p->getFirstChild();
    Element* img = first(doc.get(), EID_IMG);
    ASSERT_TRUE(ul && p && text && img);

    // With the last argument false, the node is the container and the id is the candidate child.
    EXPECT_TRUE(base.canContainUt(ul, EID_LI, false));
    for (int other : {EID_P, EID_IMG, EID_UL, EID_DIV, EID_B})
        EXPECT_FALSE(base.canContainUt(ul, other, false)) << other;
    EXPECT_TRUE(base.canContainUt(p, EID_IMG, false));
    EXPECT_FALSE(base.canContainUt(p, EID_P, false));
    // asChild: may an element of the kind hold the node?
    EXPECT_TRUE(base.canContainUt(text, EID_P, true));
    EXPECT_TRUE(base.canContainUt(img, EID_P, true));
    EXPECT_FALSE(base.canContainUt(p, EID_P, true));
    // Loose text is refused by a UL, although the LI between them could hold it.
    EXPECT_FALSE(base.canContainUt(text, EID_UL, true));
    // A null node or id 0 counts as "cannot contain", so the result of a failed lookup may be
    // passed straight in.
    EXPECT_FALSE(base.canContainUt(nullptr, EID_P, false));
    EXPECT_FALSE(base.canContainUt(p, 0, false));

    // P is asked about its own content, which fits. UL refuses the same content, in line with the
    // single checks above, where it took neither text nor IMG.
    EXPECT_TRUE(base.canContainAll(p, p->getFirstChild(), nullptr));
    EXPECT_FALSE(base.canContainAll(ul, p->getFirstChild(), nullptr));
    // Here the first argument gives the children and the second the would-be container: the text
    // and the IMG fit a SPAN, the LI does not fit a P.
    EXPECT_TRUE(base.isAllChildCanContain(p, EID_SPAN));
    EXPECT_FALSE(base.isAllChildCanContain(ul, EID_P));
    // The cast selects the overload that takes an existing container node in place of a kind.
    EXPECT_TRUE(base.isAllChildCanContain(ul, static_cast<Node*>(ul)));
    EXPECT_FALSE(base.isAllChildCanContain(p, static_cast<Node*>(ul)));
}

TEST(DomUtBaseKinds, NeedPKeepsInlineContentOfBodyInParagraphs) {
    DocPtr doc = parseDoc("<body><table><tr><td>x</td></tr></table></body>");
    DomUtBase base(doc.get());
    Element* body = doc->getBODYElement();
    Element* td = first(doc.get(), EID_TD);
    // The last argument makes BODY strict. An IMG placed directly in a strict BODY is the one
    // combination here that calls for a P.
    EXPECT_TRUE(base.needP(body, EID_IMG, true));
    EXPECT_FALSE(base.needP(body, EID_IMG, false));  // loose BODY holds inline content
    EXPECT_FALSE(base.needP(body, EID_DIV, true));   // blocks need no paragraph
    // A cell takes inline content directly, even under the strict flag.
    EXPECT_FALSE(base.needP(td, EID_IMG, true));
    EXPECT_FALSE(base.needP(nullptr, EID_IMG, true));
}

TEST(DomUtBaseKinds, ObjectsAndLogicalKinds) {
    DocPtr doc = parseDoc("<p><img src=a><br><b>x</b><select><option>o</select></p><hr>");
    // The answer does not follow from an element being empty: IMG counts while BR and HR do not,
    // and SELECT counts although it has an OPTION inside.
    EXPECT_TRUE(DomUtBaseCore::isNoWrapType(first(doc.get(), EID_IMG), true));
    EXPECT_FALSE(DomUtBaseCore::isNoWrapType(first(doc.get(), EID_BR), true));
    EXPECT_FALSE(DomUtBaseCore::isNoWrapType(first(doc.get(), EID_HR), true));
    EXPECT_FALSE(DomUtBaseCore::isNoWrapType(first(doc.get(), EID_B), true));
    EXPECT_TRUE(DomUtBaseCore::isNoWrapType(first(doc.get(), EID_SELECT), true));
    EXPECT_FALSE(DomUtBaseCore::isNoWrapType(nullptr, true));

    for (int id : {EID_B, EID_I, EID_FONT, EID_SPAN, EID_EM, EID_STRONG})
        EXPECT_TRUE(DomUtBaseCore::isLogicalElement(id)) << id;
    // A range-for over a braced list needs one common type; the casts match the ids to the plain
    // 0.
    for (int id : {int(EID_P), int(EID_TD), int(EID_TBODY), int(EID_IMG), 0})
        EXPECT_FALSE(DomUtBaseCore::isLogicalElement(id)) << id;

    EXPECT_TRUE(DomUtBaseCore::canElementBreak(first(doc.get(), EID_B)));
    EXPECT_TRUE(DomUtBaseCore::canElementBreak(first(doc.get(), EID_P)));
    // B and P may be split in two, but BODY and SELECT have to stay whole.
    EXPECT_FALSE(DomUtBaseCore::canElementBreak(doc->getBODYElement()));
    EXPECT_FALSE(DomUtBaseCore::canElementBreak(first(doc.get(), EID_SELECT)));
}

TEST(DomUtBaseKinds, DocumentTypeQuestions) {
    const DocumentType* imode = zynFindDocumentType(u"i-mode");
    const DocumentType* ezweb = zynFindDocumentType(u"EZweb");
    const DocumentType* html = zynFindDocumentType(u"HTML 4.01 Transitional");
    // Stops the test if a name is missing from the table, because imode is dereferenced below.
    ASSERT_TRUE(imode && ezweb && html);

    // A null document type allows everything; empty names are refused.
    EXPECT_TRUE(DomUtBase::isTagDefined(nullptr, u"ANYTHING"));
    EXPECT_TRUE(DomUtBase::isAttrValueDefined(nullptr, u"DIV", u"ALIGN", u"whatever"));
    EXPECT_FALSE(DomUtBase::isTagDefined(nullptr, u""));
    EXPECT_FALSE(DomUtBase::isAttrValueDefined(nullptr, u"", u"ALIGN", u"left"));

    // The name is given in lower case on purpose: tag names match in either case.
    EXPECT_TRUE(DomUtBase::isTagDefined(html, u"center"));
    // Compared with the type's own answer, so the check tests the forwarding and holds whatever
    // the table says about TABLE.
    EXPECT_EQ(DomUtBase::isTagDefined(imode, u"TABLE"), imode->isTagDefined(u"TABLE"));
    EXPECT_TRUE(DomUtBase::isAttrValueDefined(html, u"DIV", u"ALIGN", u"right"));
    EXPECT_FALSE(DomUtBase::isAttrValueDefined(html, u"DIV", u"ALIGN", u"sideways"));
    EXPECT_EQ(DomUtBase::isAttrDefined(html, u"IMG", u"SRC"), true);
    EXPECT_FALSE(DomUtBase::isAttrDefined(html, u"IMG", u"NOSUCH"));

    EXPECT_TRUE(DomUtBase::is_i_mode(imode));
    EXPECT_FALSE(DomUtBase::is_ezweb_mode(imode));
    EXPECT_TRUE(DomUtBase::is_ezweb_mode(ezweb));
    EXPECT_TRUE(DomUtBase::is_jsky_mode(zynFindDocumentType(u"J-Sky")));
    EXPECT_TRUE(DomUtBase::is_iPhone_mode(zynFindDocumentType(u"iPhone")));
    EXPECT_TRUE(DomUtBase::is_iPad_mode(zynFindDocumentType(u"iPad")));
    EXPECT_TRUE(DomUtBase::is_mw_mode(zynFindDocumentType(u"mobile web")));
    // A null type permits every tag, yet it is not taken for an i-mode one.
    EXPECT_FALSE(DomUtBase::is_i_mode(nullptr));
    EXPECT_FALSE(DomUtBase::is_mw_mode(html));

    CStringArray formats;
    // This leftover entry shows that the call empties the array before filling it; otherwise
    // formats[0] would still be "stale".
    formats.Add(u"stale");
    EXPECT_EQ(DomUtBase::getAvailableImageFormat(imode, formats), int(imode->getAvailableImageFormats().size()));
    ASSERT_GT(formats.GetSize(), 0);
    EXPECT_EQ(formats[0], CString(u"GIF"));
    // A null type also clears the array, which held formats a moment ago.
    EXPECT_EQ(DomUtBase::getAvailableImageFormat(nullptr, formats), 0);
    EXPECT_EQ(formats.GetSize(), 0);
    EXPECT_EQ(DomUtBase::getImageMaxWidth(imode), imode->getImageMaxWidth());
    EXPECT_EQ(DomUtBase::getImageMaxHeight(nullptr), 0);
}

TEST(DomUtBaseKinds, ModesOfThePagesOwnDoctype) {
    DocPtr mobile = parseDoc(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD Compact HTML 1.0 Draft//EN\"><html><body>x</body></html>");
    DocPtr plain = parseDoc("<html><body>x</body></html>");
    // The forms without an argument take the type from the page. The two pages differ in their
    // doctype alone, so the Compact HTML identifier is what makes the first one i-mode.
    EXPECT_TRUE(DomUtBase(mobile.get()).is_i_mode());
    EXPECT_FALSE(DomUtBase(mobile.get()).is_ezweb_mode());
    EXPECT_FALSE(DomUtBase(plain.get()).is_i_mode());
    // A base without a document may be asked too and answers false.
    EXPECT_FALSE(DomUtBase(nullptr).is_i_mode());
}

TEST(DomUtBaseKinds, AttributeHelpers) {
    // The first two FONTs carry equal attributes in a different order and letter case; the third
    // has another size and no color.
    DocPtr doc = parseDoc("<p><font size=2 color=red>a</font><font COLOR=red size=2>b</font>"
                          "<font size=3>c</font><input type=checkbox checked></p>");
    ZynElementArray fonts;
    DomUtBase base(doc.get());
    // The array is indexed from here on, and the edits below build on one another, so their order
    // matters.
    ASSERT_EQ(base.getElementByTagId(fonts, EID_FONT, false, nullptr), 3);
    EXPECT_TRUE(DomUtBaseCore::isSameAttribute(fonts[0], fonts[1]));
    EXPECT_FALSE(DomUtBaseCore::isSameAttribute(fonts[0], fonts[2]));
    EXPECT_FALSE(DomUtBaseCore::isSameAttribute(fonts[0], nullptr));

    // copyAttribute: without clearing, with and without overwriting.
    EXPECT_FALSE(DomUtBaseCore::copyAttribute(fonts[2], fonts[0], false, false));
    // SIZE was already there, so it keeps its 2 and the call reports false.
    EXPECT_EQ(fonts[0]->getAttribute(u"SIZE"), u"2");
    EXPECT_TRUE(DomUtBaseCore::copyAttribute(fonts[2], fonts[0], false, true));
    EXPECT_EQ(fonts[0]->getAttribute(u"SIZE"), u"3");
    // Overwriting touches what the source has; COLOR is absent there and survives.
    EXPECT_EQ(fonts[0]->getAttribute(u"COLOR"), u"red");
    EXPECT_TRUE(DomUtBaseCore::copyAttribute(fonts[2], fonts[1], true, false));
    // Clearing drops the target's own attributes, so COLOR is gone although the source never
    // mentioned it.
    EXPECT_FALSE(fonts[1]->hasAttribute(u"COLOR"));

    // The first element supplies the names to remove from the second. It has just SIZE, so COLOR
    // stays.
    EXPECT_TRUE(DomUtBaseCore::removeAttribute(fonts[2], fonts[0]));
    EXPECT_FALSE(fonts[0]->hasAttribute(u"SIZE"));
    EXPECT_TRUE(fonts[0]->hasAttribute(u"COLOR"));

    EXPECT_TRUE(DomUtBaseCore::setOrRemoveAttr(fonts[0], u"FACE", u"Arial"));
    EXPECT_EQ(fonts[0]->getAttribute(u"FACE"), u"Arial");
    // An empty value means removal, and the lower-case name still finds FACE.
    EXPECT_TRUE(DomUtBaseCore::setOrRemoveAttr(fonts[0], u"face", u""));
    EXPECT_FALSE(fonts[0]->hasAttribute(u"FACE"));
    EXPECT_FALSE(DomUtBaseCore::setOrRemoveAttr(nullptr, u"X", u"1"));
    EXPECT_FALSE(DomUtBaseCore::setOrRemoveAttr(fonts[0], u"", u"1"));

    Element* input = first(doc.get(), EID_INPUT);
    // A bare attribute counts as empty whether its value is given as its own name or as an empty
    // string. TYPE holds "checkbox", so passing its name does not make it empty.
    EXPECT_TRUE(DomUtBaseCore::isEmptyAttrValue(input, u"CHECKED", u"CHECKED"));
    EXPECT_TRUE(DomUtBaseCore::isEmptyAttrValue(input, u"checked", u""));
    EXPECT_FALSE(DomUtBaseCore::isEmptyAttrValue(input, u"TYPE", u"TYPE"));
    // This asks what the element kind may have, not what is written: the INPUT has no NAME, yet
    // the answer is true.
    EXPECT_TRUE(DomUtBaseCore::isAttributeDefined(input, u"NAME"));
    EXPECT_FALSE(DomUtBaseCore::isAttributeDefined(input, u"NOSUCHATTR"));

    auto names = DomUtBaseCore::getAllAttributeName(input, true);
    ASSERT_EQ(names.size(), 2u);
    // Names come back in source order and in upper case, though the page writes "type".
    EXPECT_EQ(names[0], u"TYPE");
    // The cast selects the overload on a document type. With a null one it still lists declared
    // attributes, more than the two written on the tag.
    auto declared = DomUtBaseCore::getAllAttributeName(static_cast<const DocumentType*>(nullptr), input);
    EXPECT_GT(declared.size(), names.size());
}
