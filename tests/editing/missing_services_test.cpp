// The toolbox in a program that installed no subsystem: each call into a subsystem does
// nothing and answers its neutral result, and a layout part's text still goes in as text.
#include "editing/DomUtil.h"
#include "editing/EditingServices.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

TEST(MissingServices, NoneIsInstalledInTheToolboxsOwnProgram) {
    EXPECT_EQ(zynService<CZynImageTitlesIF>(), nullptr);
    EXPECT_EQ(zynService<CZynElearningIF>(), nullptr);
    EXPECT_EQ(zynService<CZynLayerEffectsIF>(), nullptr);
    EXPECT_EQ(zynService<CZynIdKindQuestionIF>(), nullptr);
    EXPECT_EQ(zynService<CZynInsertionIF>(), nullptr);
}

TEST(MissingServices, APartsTextGoesInAsTextNeverAsMarkup) {
    DocPtr doc = page("<p id=\"p\">old <b>x</b></p>");
    DomUtil toolbox(doc.get());
    Element* p = doc->getElementByID(u"p");
    EXPECT_TRUE(toolbox._setText(p, u"<b>1</b> & 2"));
    EXPECT_EQ(shape(p), "\"<b>1</b> & 2\"");
    EXPECT_TRUE(toolbox._setText(p, u""));
    EXPECT_EQ(p->getFirstChild(), nullptr);
}

TEST(MissingServices, ALayoutDivIsDeletedAndNotCopied) {
    DocPtr doc = page("<div id=\"Layer1\" style=\"position:absolute\"><p>a</p></div><p>b</p>");
    CCSSDataManager css(doc.get(), u"file:///site/page.html");
    DomUtil toolbox(doc.get(), &css);
    Element* div = doc->getElementByID(u"Layer1");
    EXPECT_EQ(toolbox.copyLayoutDiv(div), nullptr);
    EXPECT_EQ(nth(doc.get(), EID_DIV, 1), nullptr) << "no copy is left behind";
    toolbox.deleteVfxRO(div);
    EXPECT_EQ(doc->getElementByID(u"Layer1"), nullptr);
}

}  // namespace
