/*
 * Checks the form helper (radio groups, mailto splitting, listings of links, controls and
 * encodings) and the image map helper (finding, making and naming MAPs). Each helper is built over
 * one document, and a null document is allowed where the work is on strings or should come out
 * empty. Listing calls refill the caller's array and return its size. Calls that change the page
 * are checked by reading attributes and sibling positions back.
 */
#include "platform/domutil/VozAdoUtForm.h"
#include "platform/domutil/VozAdoUtImageMap.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

Element* byId(const DocPtr& doc, const char16_t* id) { return doc->getElementByID(id); }

// ---- radio buttons --------------------------------------------------------------------------

TEST(PartsForm, CheckingARadioButtonUnchecksItsGroupOnly) {
    // Only a shares form, type and name with b. Each other control differs in one point: c in
    // name, d in type, e in its form, and f stands in no form at all. The upper-case RADIO on b
    // checks that the type is compared ignoring case.
    DocPtr doc = parseDoc(
        "<form><input type=radio name=g id=a checked><input type=RADIO name=g id=b>"
        "<input type=radio name=h id=c checked><input type=checkbox name=g id=d checked></form>"
        "<form><input type=radio name=g id=e checked></form>"
        "<input type=radio name=g id=f checked>");
    CVozAdoUtForm form(doc.get());
    // An empty third argument means the element's own name, here g.
    ASSERT_TRUE(form.checkRadioButton(byId(doc, u"b"), true, u""));
    EXPECT_TRUE(byId(doc, u"b")->hasAttribute(u"CHECKED"));
    EXPECT_FALSE(byId(doc, u"a")->hasAttribute(u"CHECKED"));  // same form, same name
    EXPECT_TRUE(byId(doc, u"c")->hasAttribute(u"CHECKED"));   // other name
    EXPECT_TRUE(byId(doc, u"d")->hasAttribute(u"CHECKED"));   // a checkbox is no radio
    EXPECT_TRUE(byId(doc, u"e")->hasAttribute(u"CHECKED"));   // other form
    EXPECT_TRUE(byId(doc, u"f")->hasAttribute(u"CHECKED"));   // outside any form

    // The name given wins over the element's own (a pasted copy joins the source's group).
    ASSERT_TRUE(form.checkRadioButton(byId(doc, u"c"), true, u"g"));
    // c is named h, but the name g was passed, so b, checked earlier, loses its mark.
    EXPECT_FALSE(byId(doc, u"b")->hasAttribute(u"CHECKED"));

    // With false the mark is taken off the button itself, which may leave a group with nothing
    // checked.
    ASSERT_TRUE(form.checkRadioButton(byId(doc, u"c"), false, u""));
    EXPECT_FALSE(byId(doc, u"c")->hasAttribute(u"CHECKED"));

    // A checkbox is only checked itself.
    ASSERT_TRUE(form.checkRadioButton(byId(doc, u"d"), true, u"g"));
    EXPECT_TRUE(byId(doc, u"d")->hasAttribute(u"CHECKED"));

    EXPECT_FALSE(form.checkRadioButton(nullptr, true, u"g"));
    EXPECT_FALSE(form.checkRadioButton(doc->getBODYElement(), true, u"g"));
}

// ---- mailto ---------------------------------------------------------------------------------

TEST(PartsForm, MailtoIsSplitIntoAddressSubjectAndRest) {
    struct Case {
        const char16_t* href;
        bool ok;
        const char16_t *address, *subject, *rest;
    } cases[] = {
        {u"mailto:a@example.com?subject=Hello%20there&body=x", true, u"a@example.com", u"Hello%20there", u"body=x"},
        {u"MAILTO:a@example.com", true, u"a@example.com", u"", u""},
        {u"mailto:a@x.jp?cc=b@x.jp&Subject=S&body=y", true, u"a@x.jp", u"S", u"cc=b@x.jp&body=y"},
        {u"mailto:?subject=", true, u"", u"", u""},
        {u"http://example.com/?subject=x", false, u"", u"", u""},
        {u"", false, u"", u"", u""},
    };
    // Splitting works on the string alone, so no document is needed.
    CVozAdoUtForm form(nullptr);
    for (const Case& c : cases) {
        // The outputs start as "?" so that rows expecting empty strings prove that each one is
        // written, on failure too.
        CString address = u"?", subject = u"?", rest = u"?";
        EXPECT_EQ(form.getSubjectAddress(c.href, address, subject, rest), c.ok) << u8(c.href);
        EXPECT_EQ(address, c.address) << u8(c.href);
        EXPECT_EQ(subject, c.subject) << u8(c.href);
        EXPECT_EQ(rest, c.rest) << u8(c.href);
    }
}

// ---- listings -------------------------------------------------------------------------------

TEST(PartsForm, ListingsOfLinksControlsAndEncodings) {
    DocPtr doc = parseDoc(
        "<p id=p><a href=a.html>1</a><a name=top>2</a><a href=b.html>3</a><a href=a.html>4</a></p>"
        "<map name=m><area href=c.html></map>"
        "<form enctype=multipart/form-data><input id=i1><select id=s1></select><textarea id=t1></textarea>"
        "<input></form><form enctype=text/plain></form><form></form>");
    CVozAdoUtForm form(doc.get());
    CStringArray out;
    // Left in the array so that a.html at index 0 below proves the listing starts afresh.
    out.Add(u"stale");
    // Three A elements with an HREF and the AREA make four: a.html, b.html, a.html, c.html. The A
    // that has only a NAME is skipped.
    EXPECT_EQ(form.getLinkHref(out, false, nullptr), 4);
    EXPECT_EQ(out[0], u"a.html");
    EXPECT_EQ(out[3], u"c.html");
    // true drops repeats, so the second a.html is not listed.
    EXPECT_EQ(form.getLinkHref(out, true, nullptr), 3);
    // Also 3, but for another reason: inside the paragraph a.html counts twice and the AREA is out
    // of scope.
    EXPECT_EQ(form.getLinkHref(out, false, byId(doc, u"p")), 3);

    // INPUT, SELECT and TEXTAREA are listed in document order; the INPUT without an id is left
    // out.
    EXPECT_EQ(form.getInputId(out, false, nullptr), 3);
    EXPECT_EQ(out[1], u"s1");
    // The FORM without ENCTYPE adds nothing, not even the default encoding.
    EXPECT_EQ(form.getEncType(out, false, nullptr), 2);
    EXPECT_EQ(out[1], u"text/plain");

    CVozAdoUtForm none(nullptr);
    // out still holds two encodings here, so a null document must empty the array and not just
    // return 0.
    EXPECT_EQ(none.getLinkHref(out, false, nullptr), 0);
    EXPECT_EQ(out.GetSize(), 0);
}

// ---- image maps -----------------------------------------------------------------------------

TEST(PartsImageMap, MapsAreFoundByNameIgnoringCaseAndHash) {
    DocPtr doc = parseDoc(
        "<p><img src=a.gif usemap=#nav><map name=Nav><area shape=rect coords=0,0,1,1>"
        "<area shape=circle coords=5,5,2></map><map id=byid></map></p>");
    CVozAdoUtImageMap maps(doc.get());
    // false means look only. The # of a USEMAP value is dropped and nav matches Nav.
    Element* nav = maps.getMapElement(u"#nav", false, nullptr);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(maps.getMapElement(u"NAV", false, nullptr), nav);
    // This MAP has no NAME and is found by its ID.
    EXPECT_NE(maps.getMapElement(u"byid", false, nullptr), nullptr);
    EXPECT_EQ(maps.getMapElement(u"other", false, nullptr), nullptr);
    // Creation is allowed here, yet an empty name gives null, so no nameless MAP is made.
    EXPECT_EQ(maps.getMapElement(u"", true, nullptr), nullptr);
    EXPECT_TRUE(maps.FindMapname(u"nav"));
    EXPECT_FALSE(maps.FindMapname(u"photo"));

    CTypedPtrArray<CPtrArray, Element*> areas;
    EXPECT_EQ(maps.getAllAreaElement(nav, areas), 2);
    EXPECT_EQ(areas[1]->getAttribute(u"SHAPE"), u"circle");
    // BODY contains the AREAs but is not a MAP, so nothing is listed.
    EXPECT_EQ(maps.getAllAreaElement(doc->getBODYElement(), areas), 0);
    EXPECT_EQ(maps.getAllAreaElement(nullptr, areas), 0);
}

TEST(PartsImageMap, MissingMapIsMadeBesideThePicture) {
    DocPtr doc = parseDoc("<p><a href=x><img src=photo.gif id=img></a> text</p>");
    CVozAdoUtImageMap maps(doc.get());
    Element* img = byId(doc, u"img");
    Element* map = maps.getMapElement(u"photo", true, img);
    ASSERT_NE(map, nullptr);
    // The new MAP is the next sibling of the picture, which puts it inside the surrounding A.
    EXPECT_EQ(map->getPreviousSibling(), img);
    EXPECT_EQ(map->getAttribute(u"NAME"), u"photo");
    EXPECT_EQ(maps.getMapElement(u"photo", true, img), map);  // found, not made twice

    // Without a picture the map goes to the end of the BODY.
    Element* other = maps.getMapElement(u"other", true, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(doc->getBODYElement()->getLastChild(), other);

    // A picture of another page is searched, never written to.
    DocPtr foreign = parseDoc("<p><img src=b.gif id=img><map name=there></map></p>");
    // The search follows the picture's own document: "there" exists only in the foreign page and
    // not in the one maps was built over.
    EXPECT_NE(maps.getMapElement(u"there", false, foreign->getElementByID(u"img")), nullptr);
    EXPECT_EQ(maps.getMapElement(u"new", true, foreign->getElementByID(u"img")), nullptr);
    EXPECT_EQ(foreign->getElementsByTagName(u"MAP").getLength(), 1);
}

TEST(PartsImageMap, NewMapNamesAreFree) {
    DocPtr doc = parseDoc("<map name=photo></map><map name=photo_1></map><map name=map></map>");
    CVozAdoUtImageMap maps(doc.get());
    // photo and photo_1 are taken, so 2 is the first free number.
    EXPECT_EQ(maps.CheckMapname(u"photo"), u"photo_2");
    // Names are compared ignoring case but returned in the caller's spelling: PHOTO_1 collides
    // with photo_1.
    EXPECT_EQ(maps.CheckMapname(u"PHOTO"), u"PHOTO_2");
    EXPECT_EQ(maps.CheckMapname(u"logo"), u"logo");
    // Without the # nothing is left, so the name falls back to map; that is taken, which gives
    // map_1.
    EXPECT_EQ(maps.CheckMapname(u"#"), u"map_1");
    EXPECT_EQ(maps.CheckMapname(u""), u"map_1");
}

}  // namespace
