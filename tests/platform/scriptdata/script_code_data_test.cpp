// The script library's SCRIPT elements of a page (a reference to a script file, imported
// code) and the table-style catalogue's look-up of a styled table by its ID.
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynScrCodeDataEx.h"
#include "platform/scriptdata/CZynTableXmlData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Gives each test a newly parsed page with one TITLE in HEAD and one paragraph in BODY. The
// elements a test obtains belong to this document and must not be used after TearDown.
class ScriptCodeData : public testing::Test {
protected:
    void SetUp() override {
        doc = DOMImpl::createDocument(u"HTML");
        const std::u16string page = u"<html><head><title>t</title></head><body><p>x</p></body></html>";
        doc->parse(page.c_str(), int(page.size()));
    }
    // The document comes from DOMImpl and goes back through it, not through a plain delete.
    void TearDown() override { DOMImpl::deleteDocument(doc); }
    Document* doc = nullptr;
};

}  // namespace

TEST_F(ScriptCodeData, ReferenceMadeAtTheEndOfHeadOrTakenAsPlaced) {
    CZynScrCodeDataEx data(doc);
    // With no element given, a SCRIPT is created and put behind the TITLE, as the last child of
    // HEAD.
    Element* made = data.zynScdAddExtScrData(nullptr, u"js/a.js", u"Shift_JIS");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(doc->getHEADElement()->getLastChild(), made);
    EXPECT_EQ(made->getAttribute(u"SRC"), u"js/a.js");
    EXPECT_EQ(made->getAttribute(u"CHARSET"), u"Shift_JIS");
    EXPECT_EQ(made->getAttribute(u"TYPE"), u"text/javascript");

    Element* placed = doc->createDefElement(EID_SCRIPT);
    doc->getBODYElement()->appendChild(placed);
    // A SCRIPT that is passed in is filled where it stands and returned, so the caller decides its
    // place; here it stays in BODY.
    EXPECT_EQ(data.zynScdAddExtScrData(placed, u"js/b.js", u""), placed);
    EXPECT_EQ(placed->getParentNode(), doc->getBODYElement());
    // Without an address there is nothing to refer to, and without a document nowhere to put it;
    // both give null.
    EXPECT_EQ(data.zynScdAddExtScrData(nullptr, u"", u""), nullptr);
    EXPECT_EQ(CZynScrCodeDataEx(nullptr).zynScdAddExtScrData(nullptr, u"a.js", u""), nullptr);
}

TEST_F(ScriptCodeData, CodeStoredInAGivenScriptOrANewOneInHead) {
    CZynScrCodeDataEx data(doc);
    // The code contains a less-than sign on purpose: script text must be stored as it is, since an
    // escaped &lt; would break the condition.
    Element* made = data.zynScdAddScriptCode(u"if (a < b) go();", nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(doc->getHEADElement()->getLastChild(), made);
    EXPECT_EQ(made->getInnerSource(), u"if (a < b) go();");

    Element* placed = doc->createDefElement(EID_SCRIPT);
    doc->getBODYElement()->appendChild(placed);
    EXPECT_EQ(data.zynScdAddScriptCode(u"first();", placed), placed);
    EXPECT_EQ(data.zynScdAddScriptCode(u"second();", placed), placed);  // the code is replaced
    EXPECT_EQ(placed->getInnerSource(), u"second();");
    // An element that is not a SCRIPT is refused with null, rather than having its content
    // replaced by code.
    EXPECT_EQ(data.zynScdAddScriptCode(u"x();", doc->getBODYElement()), nullptr);  // no SCRIPT
}

TEST(TableXmlData, StyledTablesByTheirId) {
    // The catalogue is read from a real file, so the test writes one into the test folder and
    // removes it after the last look-up.
    const std::string path = ::testing::TempDir() + "zyn-tablestyles.xml";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::string classes;
        // Styles A and B get ten classes each, c0 to c9. Short gets a single one, which is too
        // few, and the catalogue leaves it out.
        for (int i = 0; i < 10; ++i) classes += "<class>c" + std::to_string(i) + "</class>";
        std::fputs(("<tablestyles><style name=\"A\" id=\"a\">" + classes + "</style><style name=\"B\" id=\"b\">" +
                    classes + "</style><style name=\"Short\" id=\"s\"><class>x</class></style></tablestyles>")
                       .c_str(),
                   f);
        std::fclose(f);
    }
    CZynTableXmlData catalogue(CString::fromUtf8(path));
    ASSERT_TRUE(catalogue.IsOK());
    // Positions count from 0 in file order: a is 0 and b is 1. An unknown ID gives -1.
    EXPECT_EQ(catalogue.FindIndexByID(u"b"), 1);
    EXPECT_TRUE(catalogue.IsStyledTable(u"a"));
    // A is the name of the first style, while its ID is a. Neither a name nor an ID in other case
    // is accepted.
    EXPECT_FALSE(catalogue.IsStyledTable(u"A"));
    EXPECT_FALSE(catalogue.IsStyledTable(u"s"));  // a style left out is no style
    EXPECT_FALSE(catalogue.IsStyledTable(u""));
    EXPECT_EQ(catalogue.FindIndexByID(u"none"), -1);
    std::remove(path.c_str());
}
