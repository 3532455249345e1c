// Slide shows of a page: the DIVs they run on, and removing and writing their calls.
#include "platform/scriptdata/CZynScrSlideShowData.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Copies the listed IDs into a plain vector, so a test can compare the whole list, order and
// duplicates included, in one expectation.
std::vector<std::u16string> ids(Document* doc) {
    CStringArray list;
    CZynScrSlideShowData(doc).getSlideShowDivIDs(list);
    std::vector<std::u16string> out;
    for (const CString& s : list) out.push_back(s.str());
    return out;
}

}  // namespace

// Layer2 is called first in the page, so it leads although Layer1 sorts lower, and its second call
// in the body script adds nothing. The calls inside a line comment and inside a string literal are
// no calls and must not show up.
TEST(SlideShowData, ListsEachDivOnceInPageOrder) {
    DocPtr doc = parseDoc(
        "<html><head><script id=\"ZYN_SLIDESHOW_SCRIPT\">function zynSlideShow(id, ms) {}\n"
        "zynSlideShow('Layer2', 3000, 'a.jpg');\nzynSlideShow(\"Layer1\", 500, 'b.jpg');</script>"
        "</head><body><script>// zynSlideShow('comment', 1)\nzynSlideShow('Layer2', 1);"
        "var s = \"zynSlideShow('string')\";</script></body></html>");
    EXPECT_EQ(ids(doc.get()), (std::vector<std::u16string>{u"Layer2", u"Layer1"}));
    EXPECT_TRUE(ids(nullptr).empty());
}

TEST(SlideShowData, DeleteRemovesTheCallsAndAnEmptiedEditorScript) {
    DocPtr doc = parseDoc(
        "<html><head><script id=\"ZYN_SLIDESHOW_SCRIPT\">function zynSlideShow(id, ms) {}\n"
        "zynSlideShow('Layer1', 3000, 'a.jpg');\n</script></head>"
        "<body><script>init();\nzynSlideShow('Layer1', 1);\n</script>"
        "<script>zynSlideShow('Layer1', 1);</script></body></html>");
    CZynScrSlideShowData data(doc.get());
    // An ID that no call uses reports false and changes nothing, so the next call still finds
    // Layer1.
    EXPECT_FALSE(data.deleteSlideShowScript(u"Layer9"));
    EXPECT_TRUE(data.deleteSlideShowScript(u"Layer1"));
    // The head script held the function and one call. With that call gone no other needs the
    // function, so the whole element goes.
    EXPECT_EQ(doc->getElementByID(u"ZYN_SLIDESHOW_SCRIPT"), nullptr);
    // The page's own script keeps the rest; one left blank goes.
    EXPECT_EQ(shape(doc->getBODYElement()), "SCRIPT(#cd)");
    EXPECT_EQ(first(doc->getBODYElement(), EID_SCRIPT)->getCDATA(), u"init();\n");
    EXPECT_TRUE(ids(doc.get()).empty());
}

TEST(SlideShowData, SetWritesOneCallPerDiv) {
    DocPtr doc = parseDoc("<html><head></head><body><div id=\"L\"></div></body></html>");
    CZynScrSlideShowData data(doc.get());
    CStringArray pictures;
    // A show without pictures is refused.
    EXPECT_FALSE(data.setSlideShowScript(u"L", 1000, pictures));
    pictures.Add(u"a.jpg");
    pictures.Add(u"b'.jpg");
    EXPECT_TRUE(data.setSlideShowScript(u"L", 10, pictures));
    // Setting the same DIV again replaces its call, so only the one with 2000 may remain.
    EXPECT_TRUE(data.setSlideShowScript(u"L", 2000, pictures));
    Element* script = doc->getElementByID(u"ZYN_SLIDESHOW_SCRIPT");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getParentNode(), doc->getHEADElement());
    std::u16string text = script->getCDATA();
    // The quote in b'.jpg would end the JavaScript string early, so it is written with a backslash
    // before it.
    EXPECT_NE(text.find(u"zynSlideShow('L', 2000, 'a.jpg', 'b\\'.jpg');"), std::u16string::npos);
    EXPECT_EQ(text.find(u"zynSlideShow('L', 100,"), std::u16string::npos);
    EXPECT_EQ(ids(doc.get()), (std::vector<std::u16string>{u"L"}));
}
