/*
 * Checks the helpers that recognise page parts by id and class name (web camera pictures, link and
 * site menus, photo galleries, diaries) and the one that strips ruby annotations. Most tests parse
 * a small page, look elements up by id and compare what a helper reports; the ruby test also
 * changes the tree and reads the text back. The three menu tests share the string kMenuPage, but
 * each parses its own document from it, so no state passes between them. List queries fill the
 * caller's ElementArray and return the count, and one array serves several queries in a row.
 */
#include "platform/domutil/VozAdoUtDiary.h"
#include "platform/domutil/VozAdoUtLinkMenu.h"
#include "platform/domutil/VozAdoUtRuby.h"
#include "platform/domutil/VozAdoUtSiteMenu.h"
#include "platform/domutil/VozAdoUtWebCamera.h"
#include "platform/domutil/VozAdoUtWebPhotoGallery.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Gives back a plain pointer, so the caller has to keep its document alive while it uses the
// element.
Element* byId(const DocPtr& doc, const char16_t* id) { return doc->getElementByID(id); }
using ElementArray = CTypedPtrArray<CPtrArray, Element*>;

// ---- web camera -----------------------------------------------------------------------------

TEST(PartsFeatures, WebCameraPictures) {
    // __zyn_webcam1 and ZYN_WEBCAMERA both match, so case and leading underscores do not matter
    // and text after the prefix is free. The x in front of xZYN_WEBCAM breaks the match, because
    // the prefix has to start the id.
    DocPtr doc = parseDoc(
        "<img id=__zyn_webcam1 src=a.jpg><img id=ZYN_WEBCAMERA src=b.jpg><img id=xZYN_WEBCAM src=c.jpg>"
        "<div id=ZYN_WEBCAM2>text</div>");
    CString id = u"stale";
    EXPECT_TRUE(CVozAdoUtWebCamera::getWebCameraImgId(byId(doc, u"__zyn_webcam1"), id));
    EXPECT_EQ(id, u"__zyn_webcam1");
    EXPECT_TRUE(CVozAdoUtWebCamera::isWebCameraImg(byId(doc, u"ZYN_WEBCAMERA")));
    EXPECT_FALSE(CVozAdoUtWebCamera::isWebCameraImg(byId(doc, u"xZYN_WEBCAM")));
    EXPECT_FALSE(CVozAdoUtWebCamera::getWebCameraImgId(byId(doc, u"ZYN_WEBCAM2"), id));  // not an IMG
    // id still held __zyn_webcam1 from the first call, so a refused element has to clear the
    // output.
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_FALSE(CVozAdoUtWebCamera::isWebCameraImg(nullptr));
}

// ---- link menus and site menus --------------------------------------------------------------

const char* kMenuPage =
    "<table id=\"ZYNSITEMENUTABLE01:Main links\" class=zyn-hmenu2><tr>"
    "<td class=zyn-hmenu2-idle1><a id=l1 class=\"x zyn-hmenu2-link1\" href=a.html>A</a></td>"
    "<td class=zyn-hmenu2-idle3><a id=l2 href=b.html>B</a></td>"
    "<td><a id=l3 href=c.html>C</a><a id=l4 name=anchor>D</a></td></tr></table>"
    "<table id=__zyn_linkmenu_x><tr><td><a id=l5 href=d.html>E</a></td></tr></table>"
    "<table id=menu02 class=\"zyn-vmenu1\"><tr><td><p id=inmenu>x</p></td></tr></table>"
    "<table id=ZYNSITEMENUTABLE><tr><td><a id=l6 href=e.html>F</a></td></tr></table>"
    "<div id=ZYNSITEMENUTABLE03></div><div id=zynsitelinkparts_top></div><div id=ZYNSITELINKPARTS></div>"
    "<p><a id=l7 href=f.html>G</a></p>";

TEST(PartsFeatures, LinkMenuTablesAndTheirLinks) {
    DocPtr doc = parseDoc(kMenuPage);
    // l1 sits in a table with a site menu id and a menu class, l5 in a table known only by its
    // __zyn_linkmenu id, and l7 in a plain paragraph.
    EXPECT_TRUE(CVozAdoUtLinkMenu::isInLinkMenuTable(byId(doc, u"l1")));
    EXPECT_TRUE(CVozAdoUtLinkMenu::isInLinkMenuTable(byId(doc, u"l5")));
    EXPECT_FALSE(CVozAdoUtLinkMenu::isInLinkMenuTable(byId(doc, u"l7")));
    EXPECT_FALSE(CVozAdoUtLinkMenu::isInLinkMenuTable(nullptr));

    // A menu link needs both an HREF and an enclosing menu table. l2 has both, l4 shares the table
    // but has only a NAME, and l7 has an HREF but no table.
    EXPECT_TRUE(CVozAdoUtSiteMenu::isLinkMenuLink(byId(doc, u"l2")));
    EXPECT_FALSE(CVozAdoUtSiteMenu::isLinkMenuLink(byId(doc, u"l4")));  // no HREF
    EXPECT_FALSE(CVozAdoUtSiteMenu::isLinkMenuLink(byId(doc, u"l7")));  // not in a menu

    // The caret's own question.
    CVozAdoUtLinkMenu menu(doc.get());
    // No cursor has been placed yet, so there is no position to ask about and the answer is false.
    EXPECT_FALSE(menu.isInLinkMenuTable());
    // The cursor goes into the text node inside l1, so the search for the table has to climb from
    // a text node, not from an element.
    ASSERT_TRUE(doc->setLayoutCursor(byId(doc, u"l1")->getFirstChild(), 0));
    EXPECT_TRUE(menu.isInLinkMenuTable());
}

TEST(PartsFeatures, LinkLevelsComeFromTheMenuClasses) {
    DocPtr doc = parseDoc(kMenuPage);
    CVozAdoUtSiteMenu menu(doc.get());
    // The level is the number that ends the link or cell class: zyn-hmenu2-link1 gives 1, although
    // another class stands before it. The 2 in hmenu2 plays no part.
    EXPECT_EQ(menu.getLinkLevel(byId(doc, u"l1")), 1);  // its own link class
    EXPECT_EQ(menu.getLinkLevel(byId(doc, u"l2")), 3);  // its cell's class
    // 0 and -1 mean different things: 0 is a menu link without a level class, -1 is a link outside
    // a menu or a null element.
    EXPECT_EQ(menu.getLinkLevel(byId(doc, u"l3")), 0);  // neither
    EXPECT_EQ(menu.getLinkLevel(byId(doc, u"l7")), -1);
    EXPECT_EQ(menu.getLinkLevel(nullptr), -1);
}

TEST(PartsFeatures, SiteBlocksAndTheirFiles) {
    DocPtr doc = parseDoc(kMenuPage);
    CVozAdoUtSiteMenu menu(doc.get());
    ElementArray list;
    // The page has four tables but only two blocks. __zyn_linkmenu_x is a link menu, not a site
    // block, and the bare id ZYNSITEMENUTABLE has nothing after the prefix. The count is asserted
    // because the entries are indexed next.
    ASSERT_EQ(CVozAdoUtSiteMenu::getSiteMenuBlock(list, doc.get()), 2);
    EXPECT_EQ(list[0]->getAttribute(u"ID"), u"ZYNSITEMENUTABLE01:Main links");
    EXPECT_EQ(list[1]->getAttribute(u"ID"), u"menu02");  // recognised by its menu class
    // The DIV shares its id prefix with the tables, so the tag decides which query reports it. A
    // count of 1 in the reused list shows that the earlier entries were dropped.
    ASSERT_EQ(menu.getSiteMenuDiv(list), 1);
    EXPECT_EQ(list[0]->getAttribute(u"ID"), u"ZYNSITEMENUTABLE03");
    // Case is ignored here as well, and the bare ZYNSITELINKPARTS is left out for having nothing
    // after the prefix.
    ASSERT_EQ(menu.getSiteLinkPartsDiv(list), 1);
    EXPECT_EQ(list[0]->getAttribute(u"ID"), u"zynsitelinkparts_top");

    CString name;
    // The file name is the id up to the colon plus .html, so the title "Main links" is dropped.
    // menu02 has no colon and is used whole.
    EXPECT_TRUE(CVozAdoUtSiteMenu::getSiteMenuFilename(name, byId(doc, u"ZYNSITEMENUTABLE01:Main links")));
    EXPECT_EQ(name, u"ZYNSITEMENUTABLE01.html");
    EXPECT_TRUE(CVozAdoUtSiteMenu::getSiteMenuFilename(name, byId(doc, u"menu02")));
    EXPECT_EQ(name, u"menu02.html");
}

TEST(PartsFeatures, BlockIdsThatWouldLeaveTheMenuFolderGiveNoFile) {
    // Each id fails for its own reason: backslash or slash paths, an empty id, nothing before the
    // colon, a character Windows file names cannot hold, the parent folder, and a control
    // character. In the last one the hex escape ends before y, which is no hex digit.
    for (const char* id : {"..\\..\\boot", "../x", "a/b", "", ":title", "a*b", "..", "x\x01y"}) {
        DocPtr doc = newDoc();
        Element* div = doc->createDefElement(EID_DIV);
        div->setAttribute(u"ID", u16(id));
        CString name = u"stale";
        EXPECT_FALSE(CVozAdoUtSiteMenu::getSiteMenuFilename(name, div)) << id;
        EXPECT_TRUE(name.IsEmpty()) << id;
        // The DIV was never put into the tree, so it is handed to deleteNodes explicitly.
        doc->deleteNodes(div);
    }
    CString name;
    EXPECT_FALSE(CVozAdoUtSiteMenu::getSiteMenuFilename(name, nullptr));
}

// ---- gallery and diary ----------------------------------------------------------------------

TEST(PartsFeatures, GalleryAndDiaryParts) {
    DocPtr doc = parseDoc(
        "<div id=ZYN_WPG_SLIDE1><p id=inslide>x</p></div>"
        "<table id=_zyn_wpg_thumb><tr><td id=thumbcell>t</td></tr></table>"
        "<div id=ZYN_WPG_THUMB_DIV></div>"
        "<table id=ZYN_WPG_ALBUM2><tr><td>a</td></tr></table>"
        "<table id=ZYN_DIARY_2024><tr><td id=diarycell>d</td></tr></table><div id=ZYN_DIARY_ITEM></div>");
    CVozAdoUtWebPhotoGallery gallery(doc.get());
    ElementArray list;
    // A null scope searches the whole document.
    EXPECT_EQ(gallery.getWPGSlide(list, nullptr), 1);
    EXPECT_EQ(gallery.getWPGThumbTable(list, nullptr), 1);  // the DIV is no thumbnail table
    EXPECT_EQ(gallery.getWPGAlbumTable(list, nullptr), 1);
    // The album table exists but lies outside the slide DIV given as scope.
    EXPECT_EQ(gallery.getWPGAlbumTable(list, byId(doc, u"ZYN_WPG_SLIDE1")), 0);
    // Despite its name this returns the enclosing part itself, or null, and not a yes or no.
    EXPECT_EQ(CVozAdoUtWebPhotoGallery::isWPGSlideExist(byId(doc, u"inslide")), byId(doc, u"ZYN_WPG_SLIDE1"));
    EXPECT_EQ(CVozAdoUtWebPhotoGallery::isWPGThumbTableExist(byId(doc, u"thumbcell")), byId(doc, u"_zyn_wpg_thumb"));
    // thumbcell does sit in a table, but that table's id marks thumbnails and not an album.
    EXPECT_EQ(CVozAdoUtWebPhotoGallery::isWPGAlbumTableExist(byId(doc, u"thumbcell")), nullptr);
    EXPECT_FALSE(CVozAdoUtWebPhotoGallery::isWPGThumbTable(nullptr));

    CVozAdoUtDiary diary(doc.get());
    EXPECT_EQ(diary.getDiaryTable(list, nullptr), 1);
    EXPECT_TRUE(CVozAdoUtDiary::isDiaryTable(list[0]));
    EXPECT_EQ(CVozAdoUtDiary::isDiaryTableExist(byId(doc, u"diarycell")), list[0]);
    EXPECT_FALSE(CVozAdoUtDiary::isDiaryTable(byId(doc, u"ZYN_DIARY_ITEM")));
    EXPECT_EQ(CVozAdoUtDiary(nullptr).getDiaryTable(list, nullptr), 0);
}

// ---- ruby -----------------------------------------------------------------------------------

TEST(PartsFeatures, DeleteRubyKeepsTheBaseText) {
    // r1 marks its base with RB and has RP brackets; r2 has bare base text with an RT after each
    // character. Removing RT and RP and unwrapping the rest leaves 漢字 and 東京.
    DocPtr doc = parseDoc(
        u8(u"<p id=p>前<ruby id=r1><rb>漢字</rb><rp>(</rp><rt>かんじ</rt><rp>)</rp></ruby>後"
           u"<ruby id=r2>東<rt>とう</rt>京<rt>きょう</rt></ruby></p>"));
    CVozAdoUtRuby ruby(doc.get());
    ASSERT_TRUE(ruby.deleteRuby(byId(doc, u"r1")));
    ASSERT_TRUE(ruby.deleteRuby(byId(doc, u"r2")));
    Element* p = byId(doc, u"p");
    EXPECT_EQ(p->getText(), u"前漢字後東京");
    EXPECT_EQ(p->getElementsByTagName(u"RUBY").getLength(), 0);
    EXPECT_EQ(p->getElementsByTagName(u"RT").getLength(), 0);

    // Refusals leave the page alone.
    DocPtr other = parseDoc("<p><ruby id=r>a<rt>b</rt></ruby></p>");
    // ruby is bound to doc, so an element of another document is turned down even though it is a
    // RUBY.
    EXPECT_FALSE(ruby.deleteRuby(byId(other, u"r")));  // another page's
    EXPECT_FALSE(ruby.deleteRuby(p));                   // no RUBY
    EXPECT_FALSE(ruby.deleteRuby(nullptr));
    EXPECT_EQ(other->getElementsByTagName(u"RT").getLength(), 1);
}

}  // namespace
