// What a check definition refuses on a page: the listing (with and without a list control),
// the repairs one by one and all at once, the access keys and the mobile-page elements.
#include "editing/VozAdoUtMbl.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/dtd/TagCheckDefinition.h"
#include "platform/windows/ListCtrl.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// A small phone: no P, U, THEAD, TBODY, SPAN or RUBY; FONT colours and INPUT's CHECKED
// are checked; A offers access keys, DIV direct keys without values.
std::string definition(const char* family, const char* extra) {
    // Elements missing from this text are the ones the tests expect to be refused. The family and
    // the extra element names are pasted in unescaped, so they must be valid inside an XML
    // attribute.
    std::string text = std::string(R"(<tag-check-definition version="1" name="phone" base="HTML 4.01 Transitional" restrict="true" family=")") +
                       family + R"(">
  <element name="HTML HEAD TITLE META BODY BR IMG TABLE TR TD COL"/>
  <element name="FONT" restrict="true"><attr name="COLOR" values="_rgb"/></element>
  <element name="A" restrict="true"><attr name="HREF"/><attr name="ACCESSKEY" values="1 2 3"/></element>
  <element name="DIV" restrict="true"><attr name="DIRECTKEY"/></element>
)";
    // The extra names share one element entry, separated by spaces. An empty string adds no entry,
    // which leaves FORM and INPUT refused.
    if (*extra) text += std::string("  <element name=\"") + extra + "\"/>\n";
    return text + "</tag-check-definition>";
}

// Holds a page, a definition and a toolbox working on both, and turns the toolbox's listing into
// short strings that tests can compare.
class Conformance : public testing::Test {
protected:
    // Builds a new toolbox each time, so a check mask set earlier is lost; tests that need a
    // certain mask set it after the load. A failed assertion in here leaves this helper only, and
    // the calling test goes on.
    void load(const char* html, const char* family = "none", const char* extra = "FORM INPUT") {
        doc = parseDoc(html);
        std::u16string error;
        type = zynReadTagCheckDefinition(definition(family, extra), u"phone", &error);
        ASSERT_TRUE(type) << CString(error.c_str()).toUtf8();
        toolbox = std::make_unique<VozAdoUtMbl>(doc.get());
        toolbox->setDocumentType(type.get());
        // The element pattern takes the tag as %s. The other two use numbered places for tag,
        // attribute and value, so a FONT with color=red reads: FONT: color="red" is not allowed.
        toolbox->m_strElementFormat = u"<%s> is not allowed";
        toolbox->m_strAttributeFormat = u"%1: %2 is not allowed";
        toolbox->m_strValueFormat = u"%1: %2=\"%3\" is not allowed";
    }
    // The problems as "NAME" or "NAME.attr", in page order; their messages in `messages`.
    std::vector<std::string> problems() {
        // The list control is a child window and needs a real parent, which is created for this
        // call alone.
        CWnd parent;
        EXPECT_TRUE(parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
        CListCtrl list;
        EXPECT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 200), &parent, 1));
        // The listing fills tag name, attribute and message in this order; the attribute cell
        // stays empty when the element itself is the problem.
        for (int c = 0; c < 3; ++c) list.InsertColumn(c, u"");
        // Counting without a control must agree with listing into one, so both paths are run on
        // the same page each time.
        const int counted = toolbox->listNonMobileTag(nullptr, nullptr, false, true);
        const int listed = toolbox->listNonMobileTag(&list, nullptr, false, true);
        EXPECT_EQ(counted, listed);
        EXPECT_EQ(list.GetItemCount(), listed);
        std::vector<std::string> out;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::string text = list.GetItemText(row, 0).toUtf8();
            const CString attribute = list.GetItemText(row, 1);
            if (!attribute.IsEmpty()) text += "." + attribute.toUtf8();
            // Every row has to carry non-zero item data.
            EXPECT_NE(list.GetItemData(row), 0u);
            out.push_back(text);
            // Messages are appended and never cleared. Indexes in the tests therefore match the
            // rows of the first call to problems in that test.
            messages.push_back(list.GetItemText(row, 2).toUtf8());
        }
        parent.DestroyWindow();
        return out;
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }

    // Members are destroyed in reverse order, so the toolbox goes before the definition and the
    // page whose pointers it was given. Keep it declared after them.
    DocPtr doc;
    DocumentTypeRef type;
    std::unique_ptr<VozAdoUtMbl> toolbox;
    std::vector<std::string> messages;
};

using Rows = std::vector<std::string>;

// The same page is listed under two masks. With 0x77 the server script, the two attributes and the
// IMG marked dynamicelement are rows of their own; with 0 none of them shows, so the mask alone
// makes the difference.
TEST_F(Conformance, TheMaskDecidesServerScriptDynamicElementsAndTheirAttributes) {
    const char* page = "<html><body><% x %><img src=a.gif property=p>"
                       "<form actionproperty=q><img src=b.gif dynamicelement></form></body></html>";
    load(page);
    toolbox->setCheckMask(0x77);
    EXPECT_EQ(problems(), (Rows{"%", "IMG.property", "FORM.actionproperty", "IMG"}));
    load(page);
    toolbox->setCheckMask(0);
    EXPECT_EQ(problems(), Rows{});
}

// Only six-digit hex passes as a colour, in either letter case, so four of the five FONT are
// listed: two colour names, an unknown word and the three-digit form. A bare checked passes while
// checked=checked does not.
TEST_F(Conformance, ValuesColoursAndAttributesWithoutValue) {
    // FONT knows COLOR alone: an ID would be a problem of its own.
    load("<html><body><font color=\"#a0B0c0\">a</font><font color=red>b</font>"
         "<font color=nocolour>c</font><font color=\"#F0C\">d</font><font color=Black>e</font>"
         "<form><input type=checkbox checked><input id=named2 type=checkbox checked=checked></form></body></html>");
    toolbox->setCheckMask(0);
    EXPECT_EQ(problems(), (Rows{"FONT.color", "FONT.color", "FONT.color", "FONT.color", "INPUT.checked"}));
    EXPECT_EQ(messages[0], "FONT: color=\"red\" is not allowed");
    EXPECT_EQ(messages[4], "INPUT: checked=\"checked\" is not allowed");

    // Repairs values where it can: a known name becomes its hex form, red giving #ff0000, and a
    // value that cannot be converted loses the whole attribute. The value that was already valid
    // keeps its letter case.
    toolbox->RemoveNonMobileTag(doc.get());
    const NodeList fonts = doc->getFamilyElementsByID(EID_FONT);
    ASSERT_EQ(fonts.getLength(), 5u);
    auto colour = [&](unsigned i) { return static_cast<const Element*>(fonts.item(i))->getAttribute(u"color"); };
    EXPECT_EQ(colour(0), u"#a0B0c0");
    EXPECT_EQ(colour(1), u"#ff0000");
    EXPECT_FALSE(static_cast<const Element*>(fonts.item(2))->hasAttribute(u"color"));
    EXPECT_FALSE(static_cast<const Element*>(fonts.item(3))->hasAttribute(u"color"));  // "#": no colour name
    EXPECT_EQ(colour(4), u"#000000");
    EXPECT_FALSE(byId(u"named2")->hasAttribute(u"checked"));
    // Changing or removing attributes does not count as a structural change; the table repair
    // further down does set this flag.
    EXPECT_FALSE(toolbox->isStructureChanged());

    // An ezweb definition lets a no-value attribute carry its own name.
    load("<html><body><form><input type=checkbox checked=checked></form></body></html>", "ezweb");
    EXPECT_EQ(problems(), Rows{});
}

// The table has no TBODY tag in the source, and the section the parser supplies must not be
// reported although the definition lacks TBODY. Likewise P is missing from the definition but
// gives no row, while the U inside it does.
TEST_F(Conformance, WhatIsNeverListed) {
    // A refused P is passed over but its content is not; a tag-less TBODY never shows.
    load("<html><body><p>a<u>b</u></p><table><tr><td>x</td></tr></table><span>s</span></body></html>");
    EXPECT_EQ(problems(), (Rows{"U", "SPAN"}));
    // A hidden INPUT only where the definition knows FORM (INPUT itself refused here).
    const char* hidden = "<html><body><form><input type=HIDDEN name=n></form></body></html>";
    load(hidden, "none", "FORM");
    EXPECT_EQ(problems(), Rows{"INPUT"});
    // With FORM unknown, the form is the one row and the hidden INPUT inside it is passed over.
    load(hidden, "none", "");
    EXPECT_EQ(problems(), Rows{"FORM"});
    // Without a definition nothing is examined.
    toolbox->setDocumentType(nullptr);
    EXPECT_EQ(toolbox->listNonMobileTag(nullptr, nullptr, false, true), 0);
}

// The value contains pattern signs of its own and must come out literally. If %3 were filled in
// before %2 was searched for, the value's %2 would turn into the attribute name.
TEST_F(Conformance, PageTextStaysOutOfThePatterns) {
    load("<html><body><font color=\"%2 %s %d\">x</font><u>y</u></body></html>");
    toolbox->m_strElementFormat = u"%s!";
    toolbox->setCheckMask(0);
    EXPECT_EQ(problems().size(), 2u);
    EXPECT_EQ(messages[0], "FONT: color=\"%2 %s %d\" is not allowed");
    EXPECT_EQ(messages[1], "U!");
}

// A refused THEAD is not deleted but ends up as a TBODY without tags, so the table's two sections
// become two tag-less TBODY. U and SPAN are taken out as elements. Listing again afterwards must
// give no rows, which relies on tag-less sections being passed over.
TEST_F(Conformance, RepairsTableSectionsAndDeletesRefusedElements) {
    load("<html><body><table><thead><tr><td>h</td></tr></thead><tbody><tr><td>b</td></tr></tbody></table>"
         "<div><u>under<span>lined</span></u> text</div></body></html>");
    toolbox->setCheckMask(0);
    EXPECT_EQ(problems(), (Rows{"THEAD", "TBODY", "U", "SPAN"}));
    toolbox->RemoveNonMobileTag(doc.get());
    EXPECT_TRUE(toolbox->isStructureChanged());
    EXPECT_EQ(doc->getFamilyElementsByID(EID_THEAD).getLength(), 0u);
    const NodeList sections = doc->getFamilyElementsByID(EID_TBODY);
    ASSERT_EQ(sections.getLength(), 2u);
    for (int i = 0; i < sections.getLength(); ++i) {
        const Element* section = static_cast<const Element*>(sections.item(i));
        EXPECT_FALSE(section->hasStartTag() || section->hasEndTag());
    }
    EXPECT_EQ(problems(), Rows{});
    EXPECT_EQ(doc->getFamilyElementsByID(EID_U).getLength(), 0u);
    // Without a node to repair, the single repair answers false.
    EXPECT_FALSE(toolbox->fixNonMobileTag(nullptr, u""));
}

// Keys are appended behind what the array already holds: one kept entry plus the values 1, 2 and 3
// make four. The three refusals that follow must leave that count alone.
TEST_F(Conformance, AccessKeysOfTheDefinition) {
    load("<html><body><a id=a href=x>a</a><div id=d>d</div><br id=b></body></html>");
    CStringArray keys;
    keys.Add(u"kept");
    EXPECT_TRUE(toolbox->getAccessKey(byId(u"a"), type.get(), keys));
    ASSERT_EQ(keys.GetSize(), 4);
    EXPECT_EQ(keys[0], u"kept");
    EXPECT_EQ(keys[3], u"3");
    // DIRECTKEY without values, no key attribute, no definition: false and out unchanged.
    EXPECT_FALSE(toolbox->getAccessKey(byId(u"d"), type.get(), keys));
    EXPECT_FALSE(toolbox->getAccessKey(byId(u"b"), type.get(), keys));
    EXPECT_FALSE(toolbox->getAccessKey(byId(u"a"), nullptr, keys));
    EXPECT_EQ(keys.GetSize(), 4);
}

TEST_F(Conformance, MobilePageElements) {
    load("<html><body><zyn:mobile>a</zyn:mobile><p><zyn:mobile>b</zyn:mobile></p></body></html>");
    ZynElementArray found;
    // A stale entry put in beforehand. The size of 2 afterwards shows that the array is emptied
    // before it is filled, unlike the access keys.
    found.Add(nullptr);
    EXPECT_EQ(toolbox->getAllMobileTag(found, 0), 2);
    EXPECT_EQ(found.GetSize(), 2);
    Element* fresh = toolbox->createMobileTag(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(toolbox->isMobileWebTag(fresh));
    EXPECT_EQ(fresh->getParentNode(), nullptr);
    // The new element was never put into the page, so no tree owns it and the test has to delete
    // it itself.
    toolbox->deleteNodes(fresh);
}

}  // namespace
