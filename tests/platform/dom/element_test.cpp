/*
 * Parses small pages and checks what the element tree answers and what it writes back. In most
 * tests parseDoc builds a document held by a DocPtr, first picks an element by its id, a call
 * questions or changes that element, and source gives the markup to compare. Markup is expected
 * back as typed until something changes it, so the expected strings show which parts a change
 * rewrites. The tag case option is reached through DOMImpl without naming a document, so a test
 * that sets it has to leave it as it found it.
 */
#include "DomTestUtil.h"

#include "platform/dom/ElementTable.h"

#include <gtest/gtest.h>

using namespace zyntest;

TEST(Element, AttributesByNameIgnoringCase) {
    DocPtr doc = parseDoc("<img SRC=\"a.gif\" alt='x &amp; y' border=0 ismap>");
    Element* img = first(doc.get(), EID_IMG);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getAttribute(u"src"), u"a.gif");
    EXPECT_EQ(img->getAttribute(u"ALT"), u"x & y");
    // The node keeps the value as typed, entity included, while getAttribute gives it decoded.
    EXPECT_EQ(img->getAttributeNode(u"alt")->getSource(), u"x &amp; y");
    // A missing attribute reads as an empty string, so telling it from one that is present but
    // empty takes hasAttribute.
    EXPECT_EQ(img->getAttribute(u"missing"), u"");
    EXPECT_TRUE(img->hasAttribute(u"ISMAP"));
    EXPECT_FALSE(img->getAttributeNode(u"ismap")->hasValue());
    EXPECT_EQ(img->getAttributeCount(), 4);
    // Indexes start at 0 in page order and the name keeps its typed case. With four attributes,
    // index 4 is the first past the end and gives null.
    EXPECT_EQ(img->getAttributeAt(0)->getName(), u"SRC");
    EXPECT_EQ(img->getAttributeAt(4), nullptr);
    EXPECT_EQ(img->getAttrNodes().size(), 4u);
}

TEST(Element, ChangesRewriteOnlyTheStartTag) {
    const char* page = "<p>a <A  HREF = x.html\n class=k>link</A> b</p>";
    DocPtr doc = parseDoc(page);
    EXPECT_EQ(source(doc.get()), page);  // odd spacing kept while unchanged
    Element* a = first(doc.get(), EID_A);
    EXPECT_TRUE(a->keepsSource());
    a->setAttribute(u"href", u"y.html?a=1&b=2");
    EXPECT_FALSE(a->keepsSource());
    // The first change rewrites the whole start tag: the double spaces, the spaces around the
    // equals sign and the line break each become one space or none. HREF keeps its typed case
    // although it was set as href, the new value is quoted and its ampersand escaped, and the
    // untouched class=k stays unquoted.
    EXPECT_EQ(u8(a->getStartSource()), "<A HREF=\"y.html?a=1&amp;b=2\" class=k>");
    EXPECT_EQ(a->getAttribute(u"href"), u"y.html?a=1&b=2");
    // Values are written between double quotes, so a quote inside one has to come out as an entity
    // or it would end the value early.
    a->setAttribute(u"title", u"say \"hi\"");
    a->removeAttribute(u"CLASS");
    EXPECT_EQ(source(a), "<A HREF=\"y.html?a=1&amp;b=2\" title=\"say &quot;hi&quot;\">link</A>");
    // Setting an empty name and removing an absent one both change nothing, which leaves HREF and
    // title, a count of 2.
    a->setAttribute(u"", u"ignored");
    a->removeAttribute(u"nothing");
    EXPECT_EQ(a->getAttributeCount(), 2);
    a->removeAllAttributes();
    EXPECT_FALSE(a->hasAttributes());
    EXPECT_EQ(source(a), "<A>link</A>");
}

TEST(Element, BooleanAttributesFollowTheSyntax) {
    DocPtr html = parseDoc("<td>x</td>");
    Element* td = first(html.get(), EID_TD);
    td->setAttribute(u"NOWRAP", u"");
    EXPECT_EQ(source(td), "<td NOWRAP>x</td>");
    DocPtr xhtml = parseDoc("<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body><input type=\"checkbox\" /></body></html>");
    EXPECT_TRUE(xhtml->isWellFormed());
    Element* input = first(xhtml.get(), EID_INPUT);
    // XML has no attribute without a value, so on this page the empty value is written as the
    // attribute's own name, where the HTML page above gets the bare name.
    input->setAttribute(u"checked", u"");
    EXPECT_EQ(source(input), "<input type=\"checkbox\" checked=\"checked\" />");
}

TEST(Element, NewElementsAndTheTagCaseOption) {
    DocPtr doc = parseDoc("<p>x</p>");
    Element* p = first(doc.get(), EID_P);
    // An element made by id is written with the upper case table name, BR, while one made by name
    // keeps the case it was given, Font.
    Element* br = doc->createDefElement(EID_BR);
    Element* font = doc->createElement(u"Font");
    Element* own = doc->createElement(u"o:p");
    ASSERT_TRUE(br && font && own);
    p->appendChild(br);
    p->appendChild(font);
    p->appendChild(own);
    font->setAttribute(u"color", u"red");
    EXPECT_EQ(source(p), "<p>x<BR><Font color=\"red\"></Font><o:p></o:p></p>");
    EXPECT_EQ(font->getTagName(), u"FONT");
    // A name the table does not know is returned as given and has id 0, while the known Font is
    // reported as FONT.
    EXPECT_EQ(own->getTagName(), u"o:p");
    EXPECT_EQ(own->getElementID(), 0);
    FormatOption* option = DOMImpl::getFormatOption();
    option->setTagNameCaseType(FormatOption::TAGCASE_UPPER);
    // The option acts when the markup is written: it covers tags read from the page, new ones and
    // unknown ones such as o:p, but leaves the attribute name color alone.
    EXPECT_EQ(source(p), "<P>x<BR><FONT color=\"red\"></FONT><O:P></O:P></P>");
    option->setTagNameCaseType(FormatOption::TAGCASE_LOWER);
    EXPECT_EQ(source(p), "<p>x<br><font color=\"red\"></font><o:p></o:p></p>");
    // A value out of range falls back to TAGCASE_AS_WRITTEN. This also puts the option back for
    // the tests that run after this one.
    option->setTagNameCaseType(99);
    EXPECT_EQ(option->getTagNameCaseType(), FormatOption::TAGCASE_AS_WRITTEN);
    // Neither an empty name nor one with a space can be a tag name, so the result is null and
    // callers have to check it.
    EXPECT_EQ(doc->createElement(u""), nullptr);
    EXPECT_EQ(doc->createElement(u"a b"), nullptr);
    EXPECT_EQ(doc->createDefElement(0), nullptr);
    EXPECT_EQ(doc->createDefElement(9999), nullptr);
}

TEST(Element, TagsCanBeOmittedAndSpecified) {
    DocPtr doc = parseDoc("<p>x");
    Element* html = doc->getHTMLElement();
    Element* body = doc->getBODYElement();
    Element* p = first(doc.get(), EID_P);
    EXPECT_FALSE(html->hasStartTag());
    EXPECT_FALSE(p->hasEndTag());
    // HTML and BODY exist in the tree although the page has no tags for them. Specifying them
    // makes the tags appear, in upper case since the page gave no spelling to keep.
    html->specifyTag();
    body->specifyTag();
    p->setEndTag(true);
    EXPECT_EQ(source(doc.get()), "<HTML><BODY><p>x</p></BODY></HTML>");
    // Omitting takes away both BODY tags in the output, while the paragraph inside is still
    // written.
    body->omitTag();
    EXPECT_EQ(source(doc.get()), "<HTML><p>x</p></HTML>");
    Element* br = doc->createDefElement(EID_BR);
    br->setEndTag(true);  // an empty kind never gets an end tag
    EXPECT_FALSE(br->hasEndTag());
}

TEST(Element, KindsAndContentTests) {
    DocPtr doc = parseDoc(
        "<ul><li>a</li></ul><map name=m><area href=x><b>no</b></map>"
        "<a href=# onmouseover=\"on()\" onmouseout=\"off()\"><img name=r src=r.gif></a>"
        "<object classid=\"clsid:D27CDB6E\"></object><div id=\"ZYN_LPT01\">part</div>"
        "<input type=hidden name=h><table><tr><td>c</td></tr></table>");
    Element* ul = first(doc.get(), EID_UL);
    Element* li = first(doc.get(), EID_LI);
    // Containment can be asked with an element or with a bare id. UL takes LI but neither text nor
    // P, and LI in turn takes a nested UL.
    EXPECT_TRUE(ul->canContain(li));
    EXPECT_FALSE(ul->canContainText());
    EXPECT_FALSE(ul->canContainId(EID_P));
    EXPECT_TRUE(li->canContainId(EID_UL));
    EXPECT_TRUE(first(doc.get(), EID_MAP)->hasUnexpectedChild());
    // Both sides of the pair count as a rollover: the link with the two mouse handlers and the
    // named image inside it.
    EXPECT_TRUE(first(doc.get(), EID_A)->isRollOver());
    EXPECT_TRUE(first(doc.get(), EID_IMG)->isRollOver());
    EXPECT_TRUE(first(doc.get(), EID_OBJECT)->isActiveX());
    // This DIV has no attribute but its id, so the id alone decides the answer.
    EXPECT_TRUE(first(doc.get(), EID_DIV)->isLayoutMaterial());
    EXPECT_FALSE(first(doc.get(), EID_INPUT)->isViewable());
    EXPECT_FALSE(first(doc.get(), EID_MAP)->isViewable());
    EXPECT_TRUE(first(doc.get(), EID_TD)->isViewable());
    EXPECT_TRUE(first(doc.get(), EID_TABLE)->isSolidElement());
    EXPECT_FALSE(first(doc.get(), EID_TD)->isSolidElement());
    EXPECT_TRUE(first(doc.get(), EID_IMG)->isEmptyElement());
    // The group is a set of bits, so it is masked before the comparison; other bits may be set as
    // well.
    EXPECT_EQ(first(doc.get(), EID_DIV)->getElementGroup() & ELEMGROUP_BLOCK, unsigned(ELEMGROUP_BLOCK));
    EXPECT_TRUE(first(doc.get(), EID_B)->isInvalidContent());  // MAP holds blocks and AREA only
    EXPECT_FALSE(li->isInvalidContent());
}

TEST(Element, TextAndSearches) {
    DocPtr doc = parseDoc(
        "<div id=top class=\"Box wide\"><p>a&nbsp;b<script>var x;</script></p>"
        "<p id=two lang=en>c</p><span lang=ja>d</span></div>");
    Element* div = first(doc.get(), EID_DIV);
    // The text of all descendants is joined in page order with nothing between: the entity becomes
    // U+00A0, and the script's code is left out.
    EXPECT_EQ(div->getText(), u"a\u00A0bcd");
    EXPECT_EQ(first(div, EID_SCRIPT)->getCDATA(), u"var x;");
    // Class names match as whole words, ignoring case: box finds Box, but bo does not match a part
    // of it.
    EXPECT_TRUE(div->isClassDefined(u"box"));
    EXPECT_FALSE(div->isClassDefined(u"bo"));
    EXPECT_EQ(div->getElementsByTagName(u"p").getLength(), 2);
    // The seven are HTML, BODY, DIV, two P, SCRIPT and SPAN; no HEAD is counted.
    EXPECT_EQ(doc->getElementsByTagName(u"*").getLength(), 7);  // with the implied HTML and BODY
    EXPECT_EQ(doc->getElementByID(u"two"), div->getChildNode(1));
    // Id values are compared with case, unlike tag names and class names.
    EXPECT_EQ(doc->getElementByID(u"TWO"), nullptr);
    // An empty value matches any value of the attribute, so both en and ja are found; a given
    // value narrows it to one.
    EXPECT_EQ(div->getElementsByAttr(u"lang", u"").getLength(), 2);
    EXPECT_EQ(div->getElementsByAttr(u"lang", u"ja").getLength(), 1);
    EXPECT_EQ(div->getFamilyElementsByID(EID_P).getLength(), 2);
    EXPECT_EQ(div->getFamilyElementsByIDs({EID_P, EID_SPAN}).getLength(), 3);
    EXPECT_EQ(div->getChildElementsByID(EID_SPAN).getLength(), 1);
    EXPECT_EQ(div->getChildElementsByName(u"P").getLength(), 2);
    // This search counts matches from 1, while getChildNode counts from 0, so the second P is
    // child 1. Asking for a third gives null.
    EXPECT_EQ(div->getChildNodeByTagName(u"p", 2), div->getChildNode(1));
    EXPECT_EQ(div->getChildNodeByTagName(u"p", 3), nullptr);
    EXPECT_EQ(first(div, EID_P)->getTextNodes().getLength(), 1);
}
