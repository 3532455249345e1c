// The HEAD, form and map questions the toolbox passes to the part helpers.
#include "editing/DomUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

// Asks the toolbox about titles, META and BASE elements, links, forms, maps and camera images, and
// reads back what its setters wrote. Answers come as a returned element, string or count, or
// through an output argument that the test reuses, so each value is checked before the next call
// overwrites it. The optional node argument is mostly null.
TEST(DomUtilHead, TitleMetaAndBaseGoThroughTheHeadHelper) {
    DocPtr doc = parseDoc("<html><head><title>Old</title></head><body><h1>Heading</h1></body></html>");
    DomUtil toolbox(doc.get());
    CString title;
    EXPECT_NE(toolbox.getDocumentTitle(title, false, nullptr), nullptr);
    EXPECT_EQ(title, CString(u"Old"));
    EXPECT_NE(toolbox.setDocumentTitle(u"New", true, nullptr), nullptr);
    toolbox.getDocumentTitle(title, false, nullptr);
    EXPECT_EQ(title, CString(u"New"));
    // The new title comes from the page's content: the H1 gives "Heading", although the TITLE
    // element says "New" by now.
    EXPECT_TRUE(toolbox.createTitleString(title, nullptr));
    EXPECT_EQ(title, CString(u"Heading"));

    EXPECT_NE(toolbox.setMeta(u"NAME", u"author", u"me", nullptr), nullptr);
    // Both the attribute name and its value are found in a different letter case from the one they
    // were set with.
    EXPECT_EQ(toolbox.getMeta(u"name", u"AUTHOR", nullptr), u"me");
    toolbox.setMetaKeyWords({u"a", u"b"});
    EXPECT_EQ(toolbox.getMetaKeyWords(), (std::vector<std::u16string>{u"a", u"b"}));
    toolbox.setMetaDescription(u"about");
    EXPECT_EQ(toolbox.getMetaDescription(), u"about");

    EXPECT_NE(toolbox.setBaseURL(u"http://example.jp/", nullptr), nullptr);
    EXPECT_NE(toolbox.setBaseTarget(u"_top", nullptr), nullptr);
    CString value;
    EXPECT_TRUE(toolbox.getBaseURL(value, nullptr));
    EXPECT_EQ(value, CString(u"http://example.jp/"));
    EXPECT_TRUE(toolbox.getBaseTarget(value, nullptr));
    EXPECT_EQ(value, CString(u"_top"));
    EXPECT_TRUE(toolbox.getBase(value, u"HREF", nullptr));
}

TEST(DomUtilHead, SetMetaExPassesTheCallersHeadChoice) {
    // A page without a HEAD: with createHead false none is made.
    DocPtr doc = newDoc();
    DomUtil toolbox(doc.get());
    // This call has to come before the one with true, which gives the page a HEAD for good.
    EXPECT_EQ(toolbox.setMetaEx(u"HTTP-EQUIV", u"Content-Type", u"text/html", true, nullptr, false), nullptr);
    EXPECT_EQ(doc->getHEADElement(), nullptr);
    Element* meta = toolbox.setMetaEx(u"HTTP-EQUIV", u"Content-Type", u"text/html", true, nullptr, true);
    ASSERT_NE(meta, nullptr);
    ASSERT_NE(doc->getHEADElement(), nullptr);
    EXPECT_EQ(meta->getParentNode(), doc->getHEADElement());
    EXPECT_EQ(toolbox.getMeta(u"HTTP-EQUIV", u"content-type", nullptr), u"text/html");
}

TEST(DomUtilHead, FormMapAndCameraQuestions) {
    DocPtr doc = parseDoc(
        "<body><a href=\"a.html\">a</a><a href=\"mailto:x@example.jp?subject=hi\">m</a>"
        "<form enctype=\"multipart/form-data\"><input id=\"r1\" type=\"radio\" name=\"g\" checked>"
        "<input id=\"r2\" type=\"radio\" name=\"g\"></form>"
        "<map name=\"m1\"><area href=\"1\"><area href=\"2\"></map>"
        "<img id=\"ZYN_WEBCAM1\" src=\"c.jpg\"></body>");
    DomUtil toolbox(doc.get());
    CStringArray out;
    // Four links: the two A elements and the two AREA elements of the map.
    EXPECT_EQ(toolbox.getLinkHref(out, true, nullptr), 4);
    EXPECT_EQ(toolbox.getInputId(out, false, nullptr), 2);
    EXPECT_EQ(toolbox.getEncType(out, false, nullptr), 1);
    // Checking r2 must clear r1, because both belong to the radio group "g".
    EXPECT_TRUE(toolbox.checkRadioButton(doc->getElementByID(u"r2"), true, CString()));
    EXPECT_FALSE(doc->getElementByID(u"r1")->hasAttribute(u"checked"));

    CString address, subject, rest;
    EXPECT_TRUE(toolbox.getSubjectAddress(u"mailto:x@example.jp?subject=hi", address, subject, rest));
    EXPECT_EQ(address, CString(u"x@example.jp"));
    EXPECT_EQ(subject, CString(u"hi"));

    // The argument has the form of a USEMAP value: the leading "#" is dropped and M1 matches m1
    // without regard to case.
    Element* map = toolbox.getMapElement(u"#M1", false, nullptr);
    ASSERT_NE(map, nullptr);
    ZynElementArray areas;
    EXPECT_EQ(toolbox.getAllAreaElement(map, areas), 2);

    Element* cam = doc->getElementByID(u"ZYN_WEBCAM1");
    EXPECT_TRUE(toolbox.isWebCameraImg(cam));
    CString id;
    EXPECT_TRUE(toolbox.getWebCameraImgId(cam, id));
    EXPECT_EQ(id, CString(u"ZYN_WEBCAM1"));
    // With a null node the question goes to the node at the caret, so the caret has to be on the
    // camera image before the next check.
    doc->setLayoutCursor(cam, 0);
    EXPECT_TRUE(toolbox.isWebCameraImg(nullptr));
}
