// Design templates: recognising a page's template and telling its name.
#include "editing/DomUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Builds small pages in memory and asks the toolbox which element marks them as a design template
// and what name follows the id prefix. The table test makes a new document and toolbox for each
// row, so no row can affect the next. The other test covers search order, the optional root and a
// toolbox without a document, where the answers are null, false and an empty name.
DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

}  // namespace

TEST(DesignTemplate, RecognisedByItsIdPrefix) {
    struct Case {
        const char* name;
        const char* body;
        bool isTemplate;
        const char* templateName;
    } cases[] = {
        {"plain prefix", "<table id=\"ZYN_LAYOUTTABLE_Blue\"><tr><td>x</td></tr></table>", true, "Blue"},
        {"lower case, one underscore", "<table id=\"_zyn_layouttable_Blue\"><tr><td>x</td></tr></table>", true, "Blue"},
        {"any kind of element", "<div id=\"ZYN_LAYOUTTABLE_Free\">x</div>", true, "Free"},
        {"prefix later in the id", "<table id=\"xZYN_LAYOUTTABLE_A\"><tr><td>x</td></tr></table>", false, ""},
        {"two underscores", "<div id=\"__ZYN_LAYOUTTABLE_Two\">x</div>", false, ""},
        {"no ids", "<p>x</p>", false, ""},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.body);
        DomUtil toolbox(doc.get());
        // Both questions go to the same page, so the false rows also pin that a page without a
        // template gives an empty name.
        EXPECT_EQ(toolbox.isDesignTemplate(), c.isTemplate) << c.name;
        EXPECT_EQ(toolbox.getDesignTemplateInfo().toUtf8(), c.templateName) << c.name;
    }
}

TEST(DesignTemplate, TheFirstTemplateInSearchOrderAndTheRootLimit) {
    DocPtr doc = page("<div id=\"a\"><p id=\"ZYN_LAYOUTTABLE_Inner\">x</p></div><div id=\"ZYN_LAYOUTTABLE_Second\">y</div>");
    DomUtil toolbox(doc.get());
    // Inner sits inside the first DIV and Second comes after that DIV, so document order decides,
    // not depth.
    EXPECT_EQ(toolbox.getDesignTemplateInfo().toUtf8(), "Inner");
    // An element root limits the search to what lies under it.
    Element* second = doc->getElementByID(u"ZYN_LAYOUTTABLE_Second");
    EXPECT_EQ(toolbox.getDesignTemplate(doc->getElementByID(u"a")), doc->getElementByID(u"ZYN_LAYOUTTABLE_Inner"));
    // The root has a matching id itself, yet the answer is null: a root is not part of its own
    // search.
    EXPECT_EQ(toolbox.getDesignTemplate(second), nullptr);
    // A Text node as root searches the whole document.
    Node* text = second->getFirstChild();
    EXPECT_EQ(toolbox.getDesignTemplate(text), doc->getElementByID(u"ZYN_LAYOUTTABLE_Inner"));

    DomUtil none(nullptr);
    EXPECT_EQ(none.getDesignTemplate(nullptr), nullptr);
    EXPECT_FALSE(none.isDesignTemplate());
    EXPECT_TRUE(none.getDesignTemplateInfo().IsEmpty());
}
