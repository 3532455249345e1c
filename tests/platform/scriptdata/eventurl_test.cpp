// The file URLs inside event handlers, unique script names, and renaming a roll-over and
// writing a list of roll-over targets.
#include "platform/scriptdata/CZynEnumObj.h"
#include "platform/scriptdata/CZynEventUrl.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/scriptdata/CZynUnqObj.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zyntest;

// Finds the file arguments in calls of the script library, replaces them, picks unused names, and
// renames or rewrites roll-overs in whole documents. The parser tests work on handler text alone,
// while the roll-over tests check that link handlers, the image and the preload script agree
// afterwards. A roll-over is tied together by the image's name, which each handler repeats as the
// first argument of its zynRoSwap calls.
TEST(EventUrl, FindsTheFileArgumentsOfLibraryCallsInOrder) {
    // A file is recognised by the function and the argument's place, so 'ro' is passed over as a
    // name. The function's name has to match from its start: myzynX contains zyn but is not a
    // library call.
    struct Case {
        const char* name;
        const char* handler;
        std::vector<std::string> urls;
    } cases[] = {
        {"two files, one call", "zynOpen('a.html', \"b.gif\")", {"a.html", "b.gif"}},
        {"names are no files", "zynRoSwap('ro', 'over.gif'); zynRoSwap('ro', 'out.gif');", {"over.gif", "out.gif"}},
        {"other functions are not the library's", "open('a.html'); myzynX('b.gif')", {}},
        {"escapes are read", "zyniptitle('d\\'x.xml', this)", {"d'x.xml"}},
        {"a call without its end", "zynOpen('a.html'", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZynEventUrl parser;
        parser.setEventString(CString::fromUtf8(c.handler));
        std::vector<std::string> found;
        CString url;
        // The index runs on across the calls in the handler, and getUrl returns false after the
        // last file, which ends the loop.
        for (int i = 0; parser.getUrl(i, url); ++i) found.push_back(url.toUtf8());
        EXPECT_EQ(found, c.urls);
    }
}

TEST(EventUrl, SetUrlReplacesInPlaceEscapedForItsQuote) {
    CZynEventUrl parser;
    parser.setEventString(u"zynOpen('a.html', \"b.gif\"); return false;");
    // The first replacement is longer than the old text, yet index 1 must still find the second
    // file afterwards. Only the quote that encloses the argument needs a backslash: the apostrophe
    // here, the double quote in the next call.
    EXPECT_TRUE(parser.setUrl(0, u"dir/it's.html"));
    EXPECT_TRUE(parser.setUrl(1, u"c\"d.gif"));
    // The handler has two files, so index 2 is refused and the text stays unchanged.
    EXPECT_FALSE(parser.setUrl(2, u"x.gif"));
    EXPECT_EQ(parser.getEventString().toUtf8(), "zynOpen('dir/it\\'s.html', \"c\\\"d.gif\"); return false;");
    CString url;
    ASSERT_TRUE(parser.getUrl(1, url));
    // Reading gives the plain name again, without the backslash that was written.
    EXPECT_EQ(url.toUtf8(), "c\"d.gif");
}

TEST(UnqObj, NumberNotInTheNamesNorThePage) {
    DocPtr doc = parseDoc("<body><img name=\"P2\"><p id=\"P3\"></p></body>");
    CZynUnqObj unique(doc.get());
    CStringArray names;
    names.Add(u"P1");
    // P1 is taken in the list, P2 by an image's name and P3 by a paragraph's id, so 4 is the first
    // free number.
    EXPECT_EQ(unique.zynUnqAssignUniqueName(u"P", names).toUtf8(), "P4");
    // Without a prefix no name is made.
    EXPECT_EQ(unique.zynUnqAssignUniqueName(u"", names).toUtf8(), "");
}

TEST(RollOverNames, ChangeNameRenamesEverywhereWithoutDoublingCalls) {
    DocPtr doc = parseDoc(
        "<html><head></head><body>"
        "<a href=\"x.html\" onmouseover=\"zynRoSwap('old', 'o.gif');\" onmouseout=\"zynRoSwap('old', 'n.gif');\">"
        "<img src=\"n.gif\" name=\"old\"></a>"
        "<a href=\"y.html\" onmouseover=\"zynRoSwap('old', 'o.gif'); zynRoSwap('new', 'o.gif');\">y</a>"
        "</body></html>");
    CZynRollOverSvc svc(doc.get());
    Element* img = first(doc.get(), EID_IMG);
    // This sets the roll-over up under the old name first, so the rename below has an image and a
    // script to work on.
    ASSERT_TRUE(svc.SetRollOverAttributes(img, u"old", u"n.gif", u"o.gif", true, true));
    CZynEnumObj enumerator(doc.get());
    EXPECT_TRUE(svc.changeName(img, u"old", u"new", &enumerator));
    EXPECT_EQ(img->getAttribute(u"name"), u"new");
    Element* a1 = first(doc.get(), EID_A);
    EXPECT_EQ(a1->getAttribute(u"onmouseover"), u"zynRoSwap('new', 'o.gif');");
    EXPECT_EQ(a1->getAttribute(u"onmouseout"), u"zynRoSwap('new', 'n.gif');");
    // The list holds nodes, so the type is checked before the cast; the assertion below catches a
    // null.
    Element* a2 = doc->getElementsByTagName(u"A")[1]->isElement()
                      ? static_cast<Element*>(doc->getElementsByTagName(u"A")[1])
                      : nullptr;
    ASSERT_NE(a2, nullptr);
    // This link called both 'old' and 'new' with the same image. After the rename the two calls
    // would be equal, and only one is kept.
    EXPECT_EQ(a2->getAttribute(u"onmouseover"), u"zynRoSwap('new', 'o.gif');");
    const std::u16string script = doc->getElementByID(u"ZYN_RO_SCRIPT")->getSource();
    // The preload script must follow the rename too: the old name is gone from it and the new one
    // is registered.
    EXPECT_EQ(script.find(u"'old'"), std::u16string::npos);
    EXPECT_NE(script.find(u"zynRoPreload('new'"), std::u16string::npos);
    CTypedPtrArray<CPtrArray, Element*> sources;
    // The two sources match the two links whose handlers now name 'new'.
    EXPECT_EQ(enumerator.getRovrSourceInfo(u"new", sources), 2);
}

TEST(RollOverNames, TargetListWritesNewImagesOnEachCaller) {
    DocPtr doc = parseDoc(
        "<html><head></head><body><img src=\"n.gif\" name=\"far\">"
        "<a href=\"x.html\" onmouseover=\"zynRoSwap('far', 'o.gif');\" onmouseout=\"zynRoSwap('far', 'n.gif');\">t</a>"
        "</body></html>");
    CZynRollOverSvc svc(doc.get());
    CArray<CRovrTarget> targets;
    // The link swaps one image, so it has one target, whose fields are then filled in by the test.
    ASSERT_EQ(svc.getRollOverTargetInfoArray(first(doc.get(), EID_A), targets), 1);
    // The file in new2 ends up in onmouseover. The other two fields hold the same file, which goes
    // to the image's src and to onmouseout.
    targets[0].new1 = u"img/n.gif";
    targets[0].new2 = u"img/o.gif";
    targets[0].new3 = u"img/n.gif";
    EXPECT_TRUE(svc.setRollOverAttributes(targets));
    Element* a = first(doc.get(), EID_A);
    EXPECT_EQ(a->getAttribute(u"onmouseover"), u"zynRoSwap('far', 'img/o.gif');");
    EXPECT_EQ(a->getAttribute(u"onmouseout"), u"zynRoSwap('far', 'img/n.gif');");
    EXPECT_EQ(first(doc.get(), EID_IMG)->getAttribute(u"src"), u"img/n.gif");
    // The IMG carries no event of its own: its roll-over is triggered from the link.
    EXPECT_FALSE(first(doc.get(), EID_IMG)->hasAttribute(u"onmouseover"));
}
