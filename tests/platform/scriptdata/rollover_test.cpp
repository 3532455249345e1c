// Roll-over data of a page: which elements take part, the targets of a source, and writing
// and removing events, names and preload entries.
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/scriptdata/CZynRollOverSvc.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// A link whose image swaps, and an image elsewhere that nothing changes.
const char* kPage =
    "<html><head><title>t</title></head><body>"
    "<a href=\"x.html\" onmouseover=\"zynRoSwap('ZYN_ROLLOVER1', 'over.gif');\" "
    "onmouseout=\"zynRoSwap('ZYN_ROLLOVER1', 'a.gif');\"><img src=\"a.gif\" name=\"ZYN_ROLLOVER1\"></a>"
    "<img id=\"plain\" src=\"p.gif\">"
    "</body></html>";

Element* byId(Document* doc, const char16_t* id) { return doc->getElementByID(id); }

// Gives null when the page has no preload script, which the removal tests below use as proof that
// the element itself is gone.
Element* preload(Document* doc) { return doc->getElementByID(u"ZYN_RO_SCRIPT"); }

}  // namespace

// Checks the roles on a page where the link holds the handlers and the image inside it carries the
// name they call. Source and target are separate roles: the link is only a source, the image only
// a target, and isRollOver accepts the image as well.
TEST(RollOverStatus, TellsSourcesTargetsAndPairs) {
    DocPtr doc = parseDoc(kPage);
    Element* a = first(doc.get(), EID_A);
    Element* img = first(a, EID_IMG);
    Element* plain = byId(doc.get(), u"plain");
    CZynRollOverStatus status(doc.get());
    EXPECT_TRUE(status.isRollOverSource(a));
    EXPECT_FALSE(status.isRollOverTarget(a));
    EXPECT_TRUE(status.isRollOverTarget(img));
    EXPECT_FALSE(status.isRollOverSource(img));
    EXPECT_TRUE(status.isRollOver(img));
    EXPECT_FALSE(status.isRollOver(plain));
    // The target comes first and the source second. The plain image fails with the same link
    // because no handler there names it.
    EXPECT_TRUE(status.isRollOverSourcePair(img, a));
    EXPECT_FALSE(status.isRollOverSourcePair(plain, a));
    EXPECT_FALSE(status.isRollOver(nullptr));

    // Handlers that do something else are no roll-over.
    DocPtr other = parseDoc("<body><a onmouseover=\"show('x')\" onmouseout=\"hide()\">x</a></body>");
    // This link has both mouse handlers, but they call show and hide instead of zynRoSwap, so
    // having the attributes is not enough to make a source.
    EXPECT_FALSE(CZynRollOverStatus(other.get()).isRollOverSource(first(other.get(), EID_A)));
}

TEST(RollOverSvc, ListsTheTargetsOfASourceOrOfTheImageInIt) {
    DocPtr doc = parseDoc(kPage);
    Element* a = first(doc.get(), EID_A);
    Element* img = first(a, EID_IMG);
    CZynRollOverSvc svc(doc.get());
    // The look-up may start at the link or at the image in it; both must lead to the same single
    // target.
    for (Element* start : {a, img}) {
        CArray<CRovrTarget> targets;
        ASSERT_EQ(svc.getRollOverTargetInfoArray(start, targets), 1);
        const CRovrTarget& t = targets[0];
        EXPECT_EQ(t.element, img);
        EXPECT_EQ(t.name, CString(u"ZYN_ROLLOVER1"));
        EXPECT_EQ(t.image1, CString(u"a.gif"));
        // The over image is read from the onmouseover call. image1 and image3 are both a.gif
        // because the page uses that file in the src and in the onmouseout call alike.
        EXPECT_EQ(t.image2, CString(u"over.gif"));
        EXPECT_EQ(t.image3, CString(u"a.gif"));
        // The flag is set since the target lies inside the link that triggers it; the far image in
        // the next test is outside its link and has the flag clear.
        EXPECT_TRUE(t.flags & CRovrTarget::FLAG_IN_PLACE);
    }
    CArray<CRovrTarget> none;
    // A leftover entry is put in first to show that the array is emptied even when no target is
    // found, so callers may reuse one array.
    none.Add(CRovrTarget());
    EXPECT_EQ(svc.getRollOverTargetInfoArray(byId(doc.get(), u"plain"), none), 0);
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_EQ(svc.GetImageElement(a), img);
}

TEST(RollOverSvc, WritesARollOverInPlaceAndOneTriggeredElsewhere) {
    DocPtr doc = parseDoc("<html><head></head><body><a href=\"x\"><img src=\"n.gif\"></a>"
                          "<a href=\"y\">text</a><img id=\"far\" src=\"f.gif\"></body></html>");
    Element* a = first(doc.get(), EID_A);
    Element* img = first(a, EID_IMG);
    Element* far = byId(doc.get(), u"far");
    // The cast holds because the markup has no blank between the two links; a text node there
    // would be the next sibling instead.
    Element* link2 = static_cast<Element*>(a->getNextSibling());
    CZynRollOverSvc svc(doc.get());

    // The image for leaving is passed empty, so the current src, n.gif, is taken and appears in
    // the onmouseout call below. The name is written to both name and id.
    EXPECT_TRUE(svc.SetRollOverAttributes(img, u"ZYN_ROLLOVER7", CString(), u"o.gif", true, true));
    EXPECT_EQ(img->getAttribute(u"name"), u"ZYN_ROLLOVER7");
    EXPECT_EQ(img->getAttribute(u"id"), u"ZYN_ROLLOVER7");
    // The calls go on the link around the image, not on the image that was passed in.
    EXPECT_EQ(a->getAttribute(u"onmouseover"), u"zynRoSwap('ZYN_ROLLOVER7', 'o.gif');");
    EXPECT_EQ(a->getAttribute(u"onmouseout"), u"zynRoSwap('ZYN_ROLLOVER7', 'n.gif');");
    ASSERT_NE(preload(doc.get()), nullptr);
    // The first roll-over written to a page also creates the preload script, and it is placed in
    // HEAD.
    EXPECT_EQ(preload(doc.get())->getParentNode(), doc->getHEADElement());
    EXPECT_NE(preload(doc.get())->getCDATA().find(u"zynRoPreload('ZYN_ROLLOVER7', 'o.gif', '');"),
              std::u16string::npos);
    EXPECT_TRUE(a->isRollOver());

    // Writing again replaces the calls of that name instead of adding a second pair.
    svc.SetRollOverAttributes(img, u"ZYN_ROLLOVER7", CString(), u"o2.gif", true, true);
    // Calls are matched by their first argument, the name. With o.gif already written under
    // ZYN_ROLLOVER7, the second write leaves one call with o2.gif.
    EXPECT_EQ(a->getAttribute(u"onmouseover"), u"zynRoSwap('ZYN_ROLLOVER7', 'o2.gif');");
    std::u16string script = preload(doc.get())->getCDATA();
    // The preload entry follows the same rule, so the page stops loading an image that no handler
    // shows any more.
    EXPECT_EQ(script.find(u"'o.gif'"), std::u16string::npos);

    // A second link changes the far image.
    EXPECT_TRUE(svc.AddRollOverExAttributes(link2, nullptr, far, u"remote", u"f.gif", u"g.gif", false, false));
    CArray<CRovrTarget> targets;
    ASSERT_EQ(svc.getRollOverTargetInfoArray(link2, targets), 1);
    EXPECT_EQ(targets[0].element, far);
    EXPECT_FALSE(targets[0].flags & CRovrTarget::FLAG_IN_PLACE);
    EXPECT_TRUE(CZynRollOverStatus(doc.get()).isRollOverTarget(far));

    // A null image or an empty name is refused with false, as there would be nothing to change or
    // nothing to call it by.
    EXPECT_FALSE(svc.SetRollOverAttributes(nullptr, u"n", u"a", u"b", true, false));
    EXPECT_FALSE(svc.SetRollOverAttributes(img, CString(), u"a", u"b", true, false));
}

TEST(RollOverSvc, RemovesPreloadEntriesAndEvents) {
    DocPtr doc = parseDoc("<html><head></head><body><a href=\"x\"><img src=\"n.gif\"></a>"
                          "<a href=\"y\"><img src=\"m.gif\"></a></body></html>");
    Element* a1 = first(doc.get(), EID_A);
    Element* a2 = static_cast<Element*>(a1->getNextSibling());
    CZynRollOverSvc svc(doc.get());
    // Two roll-overs share one preload script, so the removals below can show that entries go
    // singly and the element goes last.
    svc.SetRollOverAttributes(first(a1, EID_IMG), u"one", u"n.gif", u"n2.gif", true, false);
    svc.SetRollOverAttributes(first(a2, EID_IMG), u"two", u"m.gif", u"m2.gif", true, false);

    // An image that is given must match the entry, while an empty one matches whatever is stored.
    // Entry 'one' holds n2.gif, so other.gif finds nothing; for 'two' the name alone is enough.
    EXPECT_FALSE(svc.removePreloadData(u"one", CString(), u"other.gif"));
    EXPECT_TRUE(svc.removePreloadData(u"one", u"n.gif", u"n2.gif"));
    // The script element has to survive here because the entry for 'two' is still in it.
    ASSERT_NE(preload(doc.get()), nullptr);
    EXPECT_EQ(preload(doc.get())->getCDATA().find(u"'one'"), std::u16string::npos);
    EXPECT_TRUE(svc.removePreloadData(u"two", CString(), CString()));
    EXPECT_EQ(preload(doc.get()), nullptr);  // the script goes with its last entry
    EXPECT_FALSE(svc.removePreloadData(u"two", CString(), CString()));

    // The handlers are still present although the preload entry is gone: the two removals are
    // independent. Once the call is cut out nothing is left in either attribute, so both are
    // dropped, and a second attempt returns false.
    EXPECT_TRUE(svc.removeEvent(a1, u"one"));
    EXPECT_FALSE(a1->hasAttribute(u"onmouseover"));
    EXPECT_FALSE(a1->hasAttribute(u"onmouseout"));
    EXPECT_FALSE(svc.removeEvent(a1, u"one"));
}

TEST(RollOverSvc, ResetTakesAnElementOutOfItsRollOvers) {
    // A target: no source calls it any more, its name goes, and the unused preload entry.
    DocPtr doc = parseDoc("<html><head></head><body><a href=\"x\" onclick=\"go()\"><img src=\"n.gif\"></a>"
                          "<a href=\"y\"><img src=\"m.gif\"></a></body></html>");
    Element* a1 = first(doc.get(), EID_A);
    Element* a2 = static_cast<Element*>(a1->getNextSibling());
    Element* img1 = first(a1, EID_IMG);
    CZynRollOverSvc svc(doc.get());
    svc.SetRollOverAttributes(img1, u"one", u"n.gif", u"n2.gif", true, false);
    svc.SetRollOverAttributes(first(a2, EID_IMG), u"two", u"m.gif", u"m2.gif", true, false);
    // Adds foreign script behind the generated call, so that the reset must edit the attribute and
    // not just delete it. The call, its semicolon and the blank after it go, which leaves
    // status='x';.
    a1->setAttribute(u"onmouseover", a1->getAttribute(u"onmouseover") + u" status='x';");

    // Started from the target, the reset has to find the link that calls it and clean that link's
    // handlers too.
    EXPECT_TRUE(svc.ResetRollOverAttribute(img1, true, true));
    EXPECT_FALSE(img1->hasAttribute(u"name"));
    EXPECT_FALSE(img1->hasAttribute(u"id"));
    EXPECT_EQ(a1->getAttribute(u"onmouseover"), u"status='x';");  // other script stays
    EXPECT_FALSE(a1->hasAttribute(u"onmouseout"));
    EXPECT_EQ(a1->getAttribute(u"onclick"), u"go()");
    std::u16string script = preload(doc.get())->getCDATA();
    EXPECT_EQ(script.find(u"'one'"), std::u16string::npos);
    // The entry for 'two' stays, since the second link still swaps that image.
    EXPECT_NE(script.find(u"'two'"), std::u16string::npos);

    // A source: its calls go; the image keeps its name.
    Element* img2 = first(a2, EID_IMG);
    // Started from the source. The entry for 'one' went with the first reset, so dropping 'two'
    // empties the preload script and removes it from the page.
    EXPECT_TRUE(svc.ResetRollOverAttribute(a2, true, false));
    EXPECT_FALSE(a2->hasAttribute(u"onmouseover"));
    EXPECT_EQ(img2->getAttribute(u"name"), u"two");
    EXPECT_EQ(preload(doc.get()), nullptr);
    // With no calls left there is nothing to reset, and the result says so.
    EXPECT_FALSE(svc.ResetRollOverAttribute(a2, true, false));
}

TEST(RollOverSvc, ChangedImageSourceIsShownAgainAfterThePointerLeaves) {
    DocPtr doc = parseDoc(kPage);
    Element* a = first(doc.get(), EID_A);
    Element* img = first(a, EID_IMG);
    CZynRollOverSvc svc(doc.get());
    // Only the onmouseout call takes the new file, since it restores the normal picture; the
    // onmouseover call keeps over.gif. Without this the old a.gif would come back when the pointer
    // leaves.
    EXPECT_TRUE(svc.changeImageSrc(img, u"b.png"));
    EXPECT_EQ(a->getAttribute(u"onmouseout"), u"zynRoSwap('ZYN_ROLLOVER1', 'b.png');");
    EXPECT_EQ(a->getAttribute(u"onmouseover"), u"zynRoSwap('ZYN_ROLLOVER1', 'over.gif');");
    // An image no roll-over changes, the same source and a null image change nothing.
    EXPECT_FALSE(svc.changeImageSrc(byId(doc.get(), u"plain"), u"q.gif"));
    // Passes the src the image has at this moment, so the case holds whatever the earlier call did
    // to that attribute.
    EXPECT_FALSE(svc.changeImageSrc(img, CString(img->getAttribute(u"src"))));
    EXPECT_FALSE(svc.changeImageSrc(nullptr, u"x.gif"));
}
