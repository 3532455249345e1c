// Deleting a node with what the toolbox itself keeps for it: roll-over images and
// slide-show scripts (what the subsystems keep: tests/page_features).
#include "delete_fixture.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/scriptdata/CZynRollOverSvc.h"

using namespace deltest;

namespace {

// Deletes a block with deleteVfxRO and checks that the scripts kept for its content go too. The
// scripts stand outside the deleted block, so the tests count elements by id over the whole
// document, not just in the BODY.
int countById(Document* doc, const char16_t* id) {
    int n = 0;
    for (Node* k = doc->getFirstChild(); k; k = k->nextInTree(doc))
        if (k->isElement() && static_cast<Element*>(k)->getAttribute(u"id") == id) ++n;
    return n;
}

}  // namespace

TEST(DeleteDependents, ARollOverImageLeavesNoPreloadBehind) {
    for (bool clean : {true, false}) {
        DocPtr doc = page("<p><a href=\"x.html\"><img src=\"a.gif\"></a></p><p>rest</p>");
        Element* img = nth(doc.get(), EID_IMG);
        ASSERT_TRUE(CZynRollOverSvc(doc.get()).SetRollOverAttributes(img, u"ZYN_ROLLOVER1", u"a.gif",
                                                                    u"over.gif", true, false));
        // Makes sure the script is there first, since a count of 0 at the end would otherwise
        // prove nothing.
        ASSERT_EQ(countById(doc.get(), u"ZYN_RO_SCRIPT"), 1);
        DomUtil du(doc.get());
        // With this off, the image still goes but its preload script stays, hence 1 instead of 0
        // below.
        du.cleanRollOvers = clean;
        // The paragraph is deleted, not the image, so the roll-over has to be found further down
        // in its content.
        du.deleteVfxRO(nth(doc.get(), EID_P));
        EXPECT_EQ(body(doc.get()), "P(\"rest\")");
        EXPECT_EQ(countById(doc.get(), u"ZYN_RO_SCRIPT"), clean ? 0 : 1) << clean;
    }
}

TEST(DeleteDependents, ASlideShowDivTakesItsScriptAlong) {
    DocPtr doc = page("<div id=\"Layer2\" style=\"position:absolute\"><img src=\"a.jpg\"></div>",
                      "<script id=\"ZYN_SLIDESHOW_SCRIPT\">zynSlideShow('Layer2', 3000, 'a.jpg', 'b.jpg');</script>");
    CCSSDataManager css(doc.get(), u"/site/a.html");
    DomUtil du(doc.get(), &css);
    // The script's call names "Layer2", the id of the DIV being deleted.
    du.deleteVfxRO(nth(doc.get(), EID_DIV));
    EXPECT_EQ(countById(doc.get(), u"ZYN_SLIDESHOW_SCRIPT"), 0);
}
