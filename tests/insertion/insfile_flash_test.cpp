// The Flash settings and the Flash OBJECT test of the media insertion, and its forwards to
// the FLV player items.
#include "insertion/QelHTMLInsFile.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

TEST(InsFileFlash, SettingsComeFromTheUserOrTheDefaults) {
    // Names are given without the "swf_" that the stored values carry. The defaults have to be
    // checked before the width is stored below, because a stored value wins over them.
    EXPECT_EQ(CQelHTMLInsFile::getSwfSetting(u"CLSID"), CString(u"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000"));
    EXPECT_EQ(CQelHTMLInsFile::getSwfSetting(u"width"), CString(u"320"));
    EXPECT_EQ(CQelHTMLInsFile::getSwfSetting(u"embed_wmode"), CString(u"transparent"));
    EXPECT_TRUE(CQelHTMLInsFile::getSwfSetting(u"embed_play").IsEmpty());
    // An unknown name gives an empty string, the same result as a known name without a value, so a
    // caller can't tell the two apart.
    EXPECT_TRUE(CQelHTMLInsFile::getSwfSetting(u"unknown").IsEmpty());
    CRegistryBase(CVykCommon::getHKCUDedazorSettings()).SetValueString(u"swf_width", u"640");
    EXPECT_EQ(CQelHTMLInsFile::getSwfSetting(u"width"), CString(u"640"));
}

TEST(InsFileFlash, FlashObjectIsAnObjectWithTheFlashClassId) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    // The first class id differs from the usual spelling in upper and lower case only and must
    // still match. The EMBED carries the right id but is refused, because the element has to be an
    // OBJECT. A length of -1 parses up to the terminating zero.
    doc->parse(u"<body><object classid=\"CLSID:d27cdb6e-ae6d-11CF-96b8-444553540000\"></object>"
               u"<object classid=\"clsid:00000000-0000-0000-0000-000000000000\"></object>"
               u"<embed classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"></body>", -1);
    NodeList objects = doc->getFamilyElementsByID(EID_OBJECT);
    ASSERT_EQ(objects.getLength(), 2);
    EXPECT_TRUE(CQelHTMLInsFile::isFlashObjectElement(static_cast<Element*>(objects.item(0))));
    EXPECT_FALSE(CQelHTMLInsFile::isFlashObjectElement(static_cast<Element*>(objects.item(1))));
    EXPECT_FALSE(CQelHTMLInsFile::isFlashObjectElement(static_cast<Element*>(doc->getFamilyElementsByID(EID_EMBED).item(0))));
    EXPECT_FALSE(CQelHTMLInsFile::isFlashObjectElement(nullptr));
    DOMImpl::deleteDocument(doc);
}

TEST(InsFileFlash, FlvItemsArePassedThrough) {
    CString value(u"player.swf?file=movie.flv&image=still.jpg");
    // Item 1 is the "file" entry of the player's value and item 2 the "image" entry.
    EXPECT_EQ(CQelHTMLInsFile::readFLVItemPath(value, 1), CString(u"movie.flv"));
    EXPECT_EQ(CQelHTMLInsFile::readFLVItemPath(value, 2), CString(u"still.jpg"));
    // Only the chosen item is replaced. The player's address and the other items keep their text
    // and order.
    EXPECT_EQ(CQelHTMLInsFile::writeFLVItemPath(value, 1, u"other.flv", u""),
              CString(u"player.swf?file=other.flv&image=still.jpg"));
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(u"<body><object><param name=\"movie\" value=\"player.swf?file=m.flv\"></object></body>", -1);
    auto* object = static_cast<Element*>(doc->getFamilyElementsByID(EID_OBJECT).item(0));
    // The element found is the PARAM holding the player's value, not the OBJECT that was passed
    // in.
    Element* movie = CQelHTMLInsFile::findFlvMovieElement(object, 0);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->getElementID(), EID_PARAM);
    DOMImpl::deleteDocument(doc);
}

TEST(InsFileFlash, ObjectKeepsTheHostInterface) {
    // An insertion object can be made without a host. Its getters then return nullptr, so code
    // using them has to check.
    CQelHTMLInsFile none(nullptr);
    EXPECT_EQ(none.getAdapter(), nullptr);
    EXPECT_EQ(none.getDomUtil(), nullptr);
    EXPECT_EQ(none.getDocUtil(), nullptr);
    zyntest::RecordingHost host;
    CQelHTMLInsFile withHost(&host);
    EXPECT_EQ(withHost.getAdapter(), &host);
    EXPECT_EQ(withHost.getDomUtil(), nullptr);  // the host has none
    EXPECT_EQ(withHost.photoBoxAfterInsert, 0);
}
