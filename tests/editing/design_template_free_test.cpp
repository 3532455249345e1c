// Design templates in free-layout form: the header made as tall as the page's, the page's
// free elements carried along with the contents area, the template put under them, and
// removal keeping the contents and the free DIVs.
#include "editing/DomUtil.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"
#include "platform/toolkit/Engineers.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zyntest;

namespace {

// A test calls load() to set the page and its CSS data, apply() to put a template on it, and then
// reads the outcome through style() and ids(). Applying changes the loaded page, so each further
// case loads it again.
class FreeTemplate : public testing::Test {
protected:
    void SetUp() override {
        CDOMEngineer::install();
        // Works together with the meta tag that load() writes: the tag marks the page as free
        // layout and this option turns input modes on.
        CProgOptionEngineer::install().inputModeEnabled = 1;
    }
    // A free-layout page with the BODY given, and its CSS data.
    void load(const std::string& body) {
        doc = parseDoc("<html><head><meta name=\"zezurerar:ZYN_InputMode\" content=\"FLM\"></head><body>" + body +
                       "</body></html>");
        // The CSS data belongs to one document, so it is built anew with each page.
        css = std::make_unique<CCSSDataManager>(doc.get(), u"/site/a.html");
    }
    bool apply(const std::string& templateBody) {
        CZynTmplWzLayoutXmlData::CLayoutItem record;
        record.id = u"free";
        // Only the free-layout path is filled in, the opposite of the table form, and the call
        // below allows free layout with its second argument.
        record.divTemplatePath = dir.write("tmpl/free.html", "<html><body>" + templateBody + "</body></html>");
        DomUtil toolbox(doc.get(), css.get());
        return toolbox.setDesignTemplate(&record, true, false, false);
    }
    // The property of the element of that id ("<none>" without the element).
    std::string style(const char16_t* id, const char16_t* name) {
        // An element without the property gives an empty string, so a missing element and a
        // missing property can be told apart.
        Element* element = doc->getElementByID(id);
        if (!element) return "<none>";
        CCSSStyleAttribute attr(css.get(), element);
        CString value;
        attr.GetStyle(name, value);
        return value.toUtf8();
    }
    // Lists the IDs of BODY's element children in order, each followed by a space. An element
    // without ID adds just its space, which is why some expected strings have a double or a
    // leading one; text nodes are skipped.
    std::string ids() {
        std::string out;
        for (Node* n = doc->getBODYElement()->getFirstChild(); n; n = n->getNextSibling())
            if (n->getNodeType() == Node::ELEMENT_NODE) out += u8(static_cast<Element*>(n)->getAttribute(u"ID")) + " ";
        return out;
    }

    TempFolder dir;
    DocPtr doc;
    // Declared after the document it refers to, so it is destroyed before it.
    std::unique_ptr<CCSSDataManager> css;
};

// The height of 500px is what the new frame is expected to take over in the test of moving
// elements.
const char* kPageFrame = "<div id=\"ZYN_LAYOUTTABLE_Old\" style=\"top:0px;left:0px;height:500px\"></div>";

}  // namespace

TEST_F(FreeTemplate, TheNewHeaderIsMadeAsTallAsThePages) {
    // Three heights compete: the header's own 120px and pictures of 150 and 950. The result below
    // is 150px, so the first picture counts and the second does not.
    const std::string page = std::string(kPageFrame) +
                             "<div id=\"ZYN_LAYOUT_H\" style=\"height:120px\"><img height=\"150\"><img height=\"950\"></div>"
                             "<div id=\"ZYN_LAYOUT_CONTENTS\" style=\"top:100px;left:150px\">mine</div><div id=\"ZYN_LAYOUT_END\"></div>";
    // Builds the template with a chosen header height, and with elements before and after the
    // header to show which of them shift.
    const auto templateBody = [](int headerHeight) {
        return "<div id=\"before\" style=\"top:10px\"></div><div id=\"ZYN_LAYOUT_H\" style=\"height:" +
               std::to_string(headerHeight) +
               "px\">new</div><div id=\"ZYN_LAYOUTTABLE_New\" style=\"top:0px\"></div>"
               "<div id=\"ZYN_LAYOUT_CONTENTS\" style=\"top:100px;left:150px\">x</div>"
               "<div id=\"later\" style=\"top:200px\"></div><div id=\"ZYN_LAYOUT_END\"></div>";
    };
    load(page);
    ASSERT_TRUE(apply(templateBody(100)));
    EXPECT_EQ(style(u"ZYN_LAYOUT_H", u"height"), "150px");  // the old header's pictures count
    // The header grows from 100 to 150, so what follows it moves down by 50: "later" from 200 to
    // 250 and the contents from 100 to 150. The frame also follows the header but stays at 0.
    EXPECT_EQ(style(u"later", u"top"), "250px");
    EXPECT_EQ(style(u"ZYN_LAYOUT_CONTENTS", u"top"), "150px");
    EXPECT_EQ(style(u"before", u"top"), "10px");  // before the header: stays
    EXPECT_EQ(style(u"ZYN_LAYOUTTABLE_New", u"top"), "0px");
    // The page header's pictures went into the template's header.
    ZynElementArray pictures;
    // Both pictures are moved, including the one that did not count for the height.
    EXPECT_EQ(DomUtil(doc.get()).getElementByTagId(pictures, EID_IMG, false, doc->getElementByID(u"ZYN_LAYOUT_H")), 2);

    load(page);
    ASSERT_TRUE(apply(templateBody(200)));  // taller already: kept
    EXPECT_EQ(style(u"ZYN_LAYOUT_H", u"height"), "200px");
    // 200 is more than the needed 150, so the header does not grow and nothing below it shifts.
    EXPECT_EQ(style(u"later", u"top"), "200px");
}

TEST_F(FreeTemplate, FreeElementsMoveWithTheContentsArea) {
    // Free elements stand in four places: before the contents area, after it, between its end
    // marker and the page's end marker, and behind the end marker.
    load(std::string(kPageFrame) +
         "<div id=\"early\" style=\"top:300px;left:200px\">e</div>"
         "<div id=\"ZYN_LAYOUT_CONTENTS\" style=\"top:100px;left:150px;height:300px\">mine</div>"
         "<div id=\"free1\" style=\"top:300px;left:200px\">f1</div><div id=\"ZYN_LAYOUT_CONTENTS_END\"></div>"
         "<div id=\"free2\" style=\"top:300px;left:200px\">f2</div><div id=\"ZYN_LAYOUT_END\"></div>"
         "<div id=\"after\" style=\"top:50px;left:60px\">a</div>");
    // The contents area goes from (top 100, left 150) to (120, 180), so elements carried with it
    // move by 20 down and 30 to the right.
    ASSERT_TRUE(apply("<div id=\"ZYN_LAYOUTTABLE_New\" style=\"height:100px\"></div>"
                      "<div id=\"ZYN_LAYOUT_CONTENTS\" style=\"top:120px;left:180px;height:100px\">x</div>"
                      "<p>template text</p><div id=\"ZYN_LAYOUT_END\"></div>"));
    EXPECT_EQ(style(u"free1", u"top"), "320px");
    EXPECT_EQ(style(u"free1", u"left"), "230px");
    // Down by 20 like the others, but the left stays at 200, as only the vertical move applies
    // here.
    EXPECT_EQ(style(u"free2", u"top"), "320px");
    EXPECT_EQ(style(u"free2", u"left"), "200px");  // after the contents-end marker
    // A free element standing before the contents area is carried too.
    EXPECT_EQ(style(u"early", u"top"), "320px");
    EXPECT_EQ(style(u"early", u"left"), "230px");
    // Behind the end marker both moves apply: 50 + 20 and 60 + 30.
    EXPECT_EQ(style(u"after", u"top"), "70px");
    EXPECT_EQ(style(u"after", u"left"), "90px");
    // "early" now stands after the contents area. The double space after free2 is the template's
    // paragraph, which has no ID.
    EXPECT_EQ(ids(), "ZYN_LAYOUTTABLE_New ZYN_LAYOUT_CONTENTS early free1 ZYN_LAYOUT_CONTENTS_END free2  "
                     "ZYN_LAYOUT_END after ");
    EXPECT_EQ(u8(doc->getElementByID(u"ZYN_LAYOUT_CONTENTS")->getText()), "mine");
    // Sizes of the page's frame and contents; free DIVs without z-index count as 0.
    EXPECT_EQ(style(u"ZYN_LAYOUT_CONTENTS", u"height"), "300px");
    EXPECT_EQ(style(u"ZYN_LAYOUTTABLE_New", u"height"), "500px");
    // With the free DIVs counted as 0, the contents go just below at -1 and the frame one below
    // that.
    EXPECT_EQ(style(u"ZYN_LAYOUT_CONTENTS", u"z-index"), "-1");
    EXPECT_EQ(style(u"ZYN_LAYOUTTABLE_New", u"z-index"), "-2");
}

TEST_F(FreeTemplate, TheTemplateGoesUnderTheFreeElements) {
    // The contents and frame values are the template's z-indexes, followed by those expected after
    // applying.
    struct Case {
        const char* name;
        std::string free;
        const char* contentsZ;
        const char* frameZ;
        const char* expectedContents;
        const char* expectedFrame;
    } cases[] = {
        {"free DIVs at 10 and 20", "<div style=\"z-index:10\">a</div><div style=\"z-index:20\">b</div>", "10", "9", "9", "8"},
        {"below them already", "<div style=\"z-index:10\">a</div>", "5", "3", "5", "3"},
        {"no free DIVs: 999 at most", "", "999", "998", "998", "997"},
        {"no free DIVs, lower", "", "500", "400", "500", "400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string(kPageFrame) + "<div id=\"ZYN_LAYOUT_CONTENTS\" style=\"top:0px;left:0px\">mine</div>" + c.free +
             "<div id=\"ZYN_LAYOUT_END\"></div>");
        ASSERT_TRUE(apply(std::string("<div id=\"ZYN_LAYOUTTABLE_New\" style=\"z-index:") + c.frameZ +
                          "\"></div><div id=\"ZYN_LAYOUT_CONTENTS\" style=\"z-index:" + c.contentsZ +
                          "\">x</div><div id=\"ZYN_LAYOUT_END\"></div>"));
        EXPECT_EQ(style(u"ZYN_LAYOUT_CONTENTS", u"z-index"), c.expectedContents);
        EXPECT_EQ(style(u"ZYN_LAYOUTTABLE_New", u"z-index"), c.expectedFrame);
    }
}

TEST_F(FreeTemplate, RefusalsLeaveThePage) {
    const std::string page = std::string(kPageFrame) + "<div id=\"ZYN_LAYOUT_CONTENTS\">mine</div><div id=\"ZYN_LAYOUT_END\"></div>";
    load(page);
    // Taken once and compared after each refusal, as both work on the same loaded page.
    const std::string before = source(doc->getBODYElement());
    EXPECT_FALSE(apply("<div id=\"ZYN_LAYOUTTABLE_New\"></div><div id=\"ZYN_LAYOUT_CONTENTS\">x</div>"));  // no end marker
    EXPECT_EQ(source(doc->getBODYElement()), before);
    // Without CSS data the free-layout form cannot place anything.
    CZynTmplWzLayoutXmlData::CLayoutItem record;
    record.id = u"free";
    record.divTemplatePath = dir.write("tmpl/ok.html", "<html><body><div id=\"ZYN_LAYOUTTABLE_New\"></div>"
                                                      "<div id=\"ZYN_LAYOUT_END\"></div></body></html>");
    // Built without the CSS data that apply() passes, on the same document.
    DomUtil bare(doc.get());
    EXPECT_FALSE(bare.setDesignTemplate(&record, true, false, false));
    EXPECT_EQ(source(doc->getBODYElement()), before);
}

TEST_F(FreeTemplate, APageWithoutTemplateKeepsItsContentAfterTheTemplates) {
    // The page has no frame and no areas, only two positioned DIVs and a paragraph in normal flow.
    load("<div id=\"moved\" style=\"top:40px;left:60px\">m</div><div id=\"flow\" style=\"top:0px;left:60px\">f</div><p>text</p>");
    ASSERT_TRUE(apply("<div id=\"ZYN_LAYOUTTABLE_New\"></div><div id=\"ZYN_LAYOUT_CONTENTS\" style=\"top:100px;left:20px\">x</div>"
                      "<div id=\"ZYN_LAYOUT_END\"></div>"));
    // The template's contents origin is added to the element's position: 40 + 100 and 60 + 20.
    EXPECT_EQ(style(u"moved", u"top"), "140px");
    EXPECT_EQ(style(u"moved", u"left"), "80px");
    // An element at top 0 is not moved down.
    EXPECT_EQ(style(u"flow", u"top"), "0px");
    // The page's elements follow the template's end marker in their old order; the last extra
    // space is the paragraph without ID.
    EXPECT_EQ(ids(), "ZYN_LAYOUTTABLE_New ZYN_LAYOUT_CONTENTS ZYN_LAYOUT_END moved flow  ");
}

TEST_F(FreeTemplate, RemovalKeepsTheContentsAndTheFreeDivs) {
    // Takes the style of the contents area as its origin, so that the same page can be tested with
    // and without an offset.
    const auto page = [](const char* origin) {
        return std::string("<div id=\"ZYN_LAYOUTTABLE_Old\"></div><div id=\"ZYN_LAYOUT_H\">head</div>"
                           "<div id=\"ZYN_LAYOUT_CONTENTS\" style=\"") +
               origin +
               "\">mine</div><div id=\"free\">f</div><div id=\"ZYN_LAYOUT_CONTENTS_END\"></div>"
               "<div id=\"gone\">g</div><div id=\"ZYN_LAYOUT_END\"></div>"
               "<div id=\"after\" style=\"top:300px\">a</div><div id=\"both\" style=\"top:300px;left:400px\">b</div>";
    };
    load(page("top:0px;left:0px"));
    ASSERT_TRUE(apply("<p>no template</p>"));
    // The header, the frame, the markers and "gone", which stood between the two end markers, are
    // removed. "free" stood before the contents-end marker and stays.
    EXPECT_EQ(ids(), " free after both ");  // the contents area lost its ID
    EXPECT_EQ(u8(doc->getBODYElement()->getText()), "minefab");
    EXPECT_EQ(style(u"after", u"top"), "300px");  // origin (0, 0): nothing moves

    load(page("top:100px;left:150px"));
    ASSERT_TRUE(apply("<p>no template</p>"));
    // Removal moves the other way from applying: the contents origin is subtracted, 300 - 100 here
    // and 400 - 150 for the left of "both".
    EXPECT_EQ(style(u"after", u"top"), "200px");
    EXPECT_EQ(style(u"after", u"left"), "");  // no left of its own: none given
    EXPECT_EQ(style(u"both", u"left"), "250px");
}
