// A layout part's element text written as the insertion writes text: blanks, line breaks,
// escaped markup characters, and preformatted text as it stands.
#include "editing/DomUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

std::string text(Element* e) { return e ? u8(e->getText()) : "<none>"; }

class LayoutParts : public testing::Test {
protected:
    void SetUp() override {
        ZynPlatform::setNow(1715000000);
        CDOMEngineer::install();
        CProgOptionEngineer::install().layoutPartIdsEnabled = 1;
    }
};

}  // namespace

TEST_F(LayoutParts, SetTextWritesBlanksLinesAndPreformattedText) {
    DocPtr doc = page("<p id=\"p\">old <b>x</b></p><pre id=\"pre\"><span id=\"in\">old</span></pre>");
    DomUtil toolbox(doc.get());
    Element* p = doc->getElementByID(u"p");

    EXPECT_TRUE(toolbox._setText(p, u" "));
    EXPECT_EQ(u8(p->getInnerSource()), "&nbsp;");

    EXPECT_TRUE(toolbox._setText(p, u"a\r\nb"));
    ASSERT_NE(first(p, EID_BR), nullptr);
    EXPECT_EQ(u8(static_cast<Text*>(p->getFirstChild())->data()), "a");
    EXPECT_EQ(p->getFirstChild()->getNextSibling(), first(p, EID_BR));
    EXPECT_NE(textWith(p, "b"), nullptr);

    EXPECT_TRUE(toolbox._setText(p, u"1 < 2"));
    EXPECT_EQ(text(p), "1 < 2");

    // Inside PRE (the element itself or an ancestor) the text is one node, CR LF kept.
    Element* in = doc->getElementByID(u"in");
    EXPECT_TRUE(toolbox._setText(in, u"a\r\nb"));
    EXPECT_EQ(shape(in), "\"a\r\nb\"");
    EXPECT_FALSE(toolbox._setText(nullptr, u"x"));
}
