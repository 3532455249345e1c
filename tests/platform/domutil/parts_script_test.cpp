/*
 * Checks how script elements are built and put into a page, and how the static helpers judge
 * parents, ids and text. The script tests parse a small document, hand its raw pointer to a
 * DomUtScr and then look at the resulting tree or its written source. An element from
 * createScriptElement starts outside the tree and the caller has to place it, while
 * addScriptToHeadLast creates and places in one call. The static helpers need no such object and
 * are also tried with null.
 */
#include "platform/domutil/DomUtScr.h"
#include "platform/domutil/DomUtStatic.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

TEST(PartsScript, ScriptElementsByKind) {
    DocPtr doc = parseDoc("<html><head></head><body></body></html>");
    DomUtScr scr(doc.get());
    Element* script = scr.createScriptElement(u"if (a < b) go();", EID_SCRIPT);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getParentNode(), nullptr);
    EXPECT_EQ(script->getAttribute(u"TYPE"), u"text/javascript");
    EXPECT_EQ(DomUtScr::getScriptText(script), u"if (a < b) go();");
    doc->getBODYElement()->appendChild(script);
    // The raw content is written as it stands.
    EXPECT_NE(source(doc.get()).find(">if (a < b) go();</"), std::string::npos) << source(doc.get());

    // The server kind is still a SCRIPT element, told apart here by having no TYPE. Empty text
    // adds no child node.
    Element* server = scr.createScriptElement(u"", EID_SRV_SERVER);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->getElementID(), EID_SCRIPT);
    EXPECT_FALSE(server->hasAttribute(u"TYPE"));
    EXPECT_FALSE(server->hasChildNodes());

    Element* noscript = scr.createScriptElement(u"", EID_NOSCRIPT);
    ASSERT_NE(noscript, nullptr);
    EXPECT_EQ(noscript->getElementID(), EID_NOSCRIPT);

    EXPECT_EQ(scr.createScriptElement(u"x", EID_P), nullptr);
    EXPECT_EQ(scr.createScriptElement(u"x", -7), nullptr);
    EXPECT_EQ(DomUtScr(nullptr).createScriptElement(u"x", EID_SCRIPT), nullptr);
    // These two were never put into the tree, so the test deletes them itself; the first script
    // hangs under BODY and is left to the document.
    for (Element* e : {server, noscript}) scr.deleteNodes(e);
}

TEST(PartsScript, ScriptsAddedToTheEndOfTheHead) {
    DocPtr doc = parseDoc("<html><head><title>t</title></head><body></body></html>");
    DomUtScr scr(doc.get());
    Element* first = scr.addScriptToHeadLast(u"a();");
    Element* second = scr.addScriptToHeadLast(u"b();", u"text/javascript");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Element* head = doc->getHEADElement();
    EXPECT_EQ(head->getLastChild(), second);
    EXPECT_EQ(second->getPreviousSibling(), first);
    // Without a type argument no TYPE is set, unlike createScriptElement with EID_SCRIPT.
    EXPECT_FALSE(first->hasAttribute(u"TYPE"));
    EXPECT_EQ(second->getAttribute(u"type"), u"text/javascript");

    // deleteNodes is the base's: the script goes.
    scr.deleteNodes(first);
    EXPECT_EQ(head->getElementsByTagName(u"SCRIPT").getLength(), 1);

    // A page without HEAD gets one.
    DocPtr bare = newDoc();
    ASSERT_NE(DomUtScr(bare.get()).addScriptToHeadLast(u"c();"), nullptr);
    EXPECT_NE(bare->getHEADElement(), nullptr);
}

TEST(PartsStatic, NoWrapParents) {
    DocPtr doc = parseDoc(
        "<p id=p>text<b id=b>bold</b></p><script id=s>var x;</script><textarea id=t>typed</textarea>");
    // The text inside B, so the parent asked about is an ordinary inline element.
    Node* plain = doc->getElementByID(u"b")->getFirstChild();
    EXPECT_FALSE(DomUtStatic::isParentNoWrap(plain));
    EXPECT_TRUE(DomUtStatic::isParentNoWrap(doc->getElementByID(u"s")->getFirstChild()));
    EXPECT_TRUE(DomUtStatic::isParentNoWrap(doc->getElementByID(u"t")->getFirstChild()));
    EXPECT_FALSE(DomUtStatic::isParentNoWrap(nullptr));
}

TEST(PartsStatic, IdsOfTheEditorsParts) {
    DocPtr doc = parseDoc("<div id=__zyn_Part>x</div><div id=___>y</div>");
    Element* part = doc->getElementByID(u"__zyn_Part");
    // Leading underscores go and letters are raised, but the inner underscore stays: __zyn_Part
    // gives ZYN_PART, and ___ leaves nothing.
    EXPECT_EQ(DomUtStatic::normalizedId(part), u"ZYN_PART");
    EXPECT_TRUE(DomUtStatic::hasIdPrefix(part, u"ZYN_"));
    // An empty prefix counts as no match, not as a match for every id.
    EXPECT_FALSE(DomUtStatic::hasIdPrefix(part, u""));
    EXPECT_EQ(DomUtStatic::normalizedId(doc->getElementByID(u"___")), u"");
    EXPECT_EQ(DomUtStatic::normalizedId(nullptr), u"");
    // U+3000, the ideographic space, is trimmed like a space or tab; the blank between a and b
    // stays.
    EXPECT_EQ(DomUtStatic::trimBlanks(u"\u3000 a b \t"), u"a b");
    EXPECT_TRUE(DomUtStatic::equalsNoCase(u"Content-Type", u"CONTENT-TYPE"));
    EXPECT_FALSE(DomUtStatic::startsWithNoCase(u"ab", u"abc"));
}

}  // namespace
