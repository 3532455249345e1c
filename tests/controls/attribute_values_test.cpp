// The drop-down values of the attribute panels, the class splitting and the attribute
// questions answered from the page's document type.
#include "FakeFrames.h"
#include "controls/DolDomUtilBase.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSFileManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

namespace du = CDolDomUtilBase;

namespace {
// Checks the values offered for an attribute against one small page, parsed anew for each fixture
// test. kPage holds what the lists are gathered from: named and nameless anchors, an AREA, a BASE
// target, and a style sheet with two classes and one id. The fixture's values runs
// du::getAttributeValues on a node and flattens the list, so order and repeats count in the
// comparison. Class and id lists also need the CCSSFileManager singleton, which SetUp asks for and
// one test destroys.
const char* const kPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
    "<html><head><base target=main><style>.note { color: red } p.warn, #main { margin: 0 } .note b {}</style></head>"
    "<body><basefont size=3><p id=p dir=ltr>text</p><a name=top>1</a><a name=''>2</a><map><area name=spot></map>"
    "<font size=2>f</font><form action=x><input type=checkbox checked></form><a name=top href=#top>3</a>"
    "</body></html>";

std::vector<CString> listed(const CStringList& list) {
    std::vector<CString> out;
    // GetNext returns the entry at p and moves p on; p turns null after the last entry, and an
    // empty list starts with null.
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
    return out;
}
std::vector<CString> all(std::initializer_list<const char16_t*> values) {
    return std::vector<CString>(values.begin(), values.end());
}

struct ValuesFixture : testing::Test {
    zyntest::DocPtr doc = zyntest::parseDoc(kPage);
    std::unique_ptr<CCSSDataManager> css;

    void SetUp() override {
        css = std::make_unique<CCSSDataManager>(doc.get(), u"/tmp/zyn-values/page.html");
        // Asked for before each test because the singleton outlives a test, and one of them leaves
        // it destroyed.
        CCSSFileManager::Instance(true);
    }
    // css was built on the raw pointer of doc, so it goes first, while the document is still
    // there.
    void TearDown() override { css.reset(); }
    Element* first(int kind) { return static_cast<Element*>(doc->getFamilyElementsByID(kind).item(0)); }
    std::vector<CString> values(Node* node, const char16_t* attribute, CCSSDataManager* manager = nullptr) {
        CStringList list;
        du::getAttributeValues(node, attribute, list, manager);
        return listed(list);
    }
};
}  // namespace

TEST_F(ValuesFixture, ValuesByElementKindAndAttributeInAnyCase) {
    // Absolute sizes 1 to 7 come first, then the relative ones from -2 to +4, with zero written
    // without a sign. BASE and FONT share the list.
    const auto sizes = all({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"-2", u"-1", u"0", u"+1", u"+2", u"+3", u"+4"});
    // The first row follows the page: the anchor top, the empty name skipped, the AREA's spot,
    // then the second top, which gives #top, #spot, #top.
    struct Case {
        const char* name;
        int kind;
        const char16_t* attribute;
        std::vector<CString> expected;
    } cases[] = {
        {"anchors of the page, repeats kept, empty names left out", EID_A, u"href", all({u"#top", u"#spot", u"#top"})},
        {"BASE sizes", EID_BASE, u"SIZE", sizes},
        {"FONT sizes", EID_FONT, u"size", sizes},
        {"BASEFONT has no list of its own", EID_BASEFONT, u"SIZE", {}},
        {"form charsets in order", EID_FORM, u"ACCEPT-CHARSET", all({u"iso-2022-jp", u"UTF-8", u"Shift_JIS", u"EUC-JP"})},
        {"form encodings", EID_FORM, u"enctype", all({u"multipart/form-data", u"application/x-www-form-urlencoded", u"text/plain"})},
        {"declared values, then the language codes for LANG",
         EID_P, u"dir", all({u"ltr", u"rtl"})},
        {"language codes", EID_P, u"xml:lang", all({u"ja", u"en"})},
        {"HREFLANG", EID_A, u"HrefLang", all({u"ja", u"en"})},
        {"a FORM has no anchors", EID_FORM, u"href", {}},
        {"targets of the page, by name", EID_FORM, u"TARGET", all({u"_blank", u"_parent", u"_self", u"_top", u"main"})},
    };
    for (const Case& c : cases) EXPECT_EQ(values(first(c.kind), c.attribute, css.get()), c.expected) << c.name;
}

TEST_F(ValuesFixture, TargetsTakeTheFramesOfTheActivePage) {
    zyntest::FakeFrames frames;
    frames.frames.emplace_back(u"side", CRect());
    zyntest::FramesHost host;
    host.frames = &frames;
    // The target list takes frame names through the current adapter's frame manager, so side
    // follows main, the page's own target.
    CZynAppEngineer::install().currentAdapter = &host;
    EXPECT_EQ(values(first(EID_AREA), u"target"), all({u"_blank", u"_parent", u"_self", u"_top", u"main", u"side"}));
    // Cleared before host and frames leave scope, as the engineer holds a plain pointer to a
    // local. Without an adapter side is gone, while main, read from the page, stays.
    CZynAppEngineer::getInstance()->currentAdapter = nullptr;
    EXPECT_EQ(values(first(EID_A), u"target"), all({u"_blank", u"_parent", u"_self", u"_top", u"main"}));
}

TEST_F(ValuesFixture, ClassAndIdValuesComeFromTheGivenOrCurrentStyleSheetsForAnyNode) {
    // A text node has no attributes of its own, yet it gets the class list; LANG gives it nothing,
    // and a null node gets nothing even for class. The class note stands in two selectors and is
    // listed once.
    Node* text = first(EID_P)->getFirstChild();
    ASSERT_TRUE(text->isText());
    EXPECT_EQ(values(text, u"class", css.get()), all({u"note", u"warn"}));
    EXPECT_EQ(values(text, u"LANG", css.get()), std::vector<CString>{});
    EXPECT_EQ(values(first(EID_P), u"ID", css.get()), all({u"main"}));
    EXPECT_EQ(values(nullptr, u"class", css.get()), std::vector<CString>{});

    CCSSFileManager* files = CCSSFileManager::Instance();
    EXPECT_EQ(values(text, u"class"), std::vector<CString>{});  // no current manager
    files->SetCurrentObject(css.get());
    EXPECT_EQ(values(text, u"Class"), all({u"note", u"warn"}));
    EXPECT_EQ(files->GetRefCount(), 0);  // held during the call only
    // css ends with this fixture, so the singleton must not go on pointing to it.
    files->SetCurrentObject(nullptr);

    // The style sheets are reached through the CSS library's file manager: without one,
    // even a given manager lists nothing.
    CCSSFileManager::destroyInstance();
    EXPECT_EQ(values(text, u"class", css.get()), std::vector<CString>{});
    EXPECT_EQ(values(first(EID_P), u"id", css.get()), std::vector<CString>{});
}

TEST_F(ValuesFixture, CollectorsFillListAndArrayFromEitherSourceOfNames) {
    // The last argument picks where the names are gathered from; both sources must give the same
    // names in the same order.
    for (bool fromLists : {true, false}) {
        CStringList list;
        CStringArray classes, ids;
        // List and array are filled in one call, and either may be null, as the next two calls
        // show.
        du::collectStyleSheetClasses(u"CLASS", &list, &classes, css.get(), fromLists);
        du::collectStyleSheetIds(u"id", nullptr, &ids, css.get(), fromLists);
        du::collectStyleSheetIds(u"class", &list, nullptr, css.get(), fromLists);  // not its attribute
        EXPECT_EQ(listed(list), all({u"note", u"warn"})) << fromLists;
        ASSERT_EQ(classes.GetSize(), 2) << fromLists;
        EXPECT_EQ(classes[1], u"warn");
        ASSERT_EQ(ids.GetSize(), 1) << fromLists;
        EXPECT_EQ(ids[0], u"main");
    }
    CStringList values;
    // Unlike getAttributeValues, these two accept a null node. They add to the list without
    // emptying it, so main follows note and warn.
    du::getClassAttributeValues(nullptr, u"class", values, css.get(), false);
    du::getIdAttributeValues(nullptr, u"id", values, css.get(), false);
    EXPECT_EQ(listed(values), all({u"note", u"warn", u"main"}));
}

TEST(ClassSplitting, OnlyTheSpaceSeparatesClassNames) {
    struct Case {
        const char16_t* value;
        std::vector<CString> classes;
    } cases[] = {
        {u"  a  b ", all({u"a", u"b"})},
        {u"a\tb c", all({u"a\tb", u"c"})},
        {u"x x", all({u"x", u"x"})},
        {u"   ", {}},
        {u"", {}},
        {u"one", all({u"one"})},
    };
    for (const Case& c : cases) {
        CStringArray classes;
        // This entry must be gone afterwards, also for values that hold no class name: getClasses
        // empties the array before it fills it.
        classes.Add(u"stale");
        du::getClasses(c.value, classes);
        std::vector<CString> got;
        for (int i = 0; i < classes.GetSize(); ++i) got.push_back(classes[i]);
        EXPECT_EQ(got, c.classes) << zyntest::u8(c.value);
    }
}

TEST_F(ValuesFixture, BooleanAndUriAttributesFromTheDeclaration) {
    Element* input = first(EID_INPUT);
    Element* anchor = first(EID_A);
    // The answers rest on the declared element type, so the test stops here if the document type
    // supplied none.
    ASSERT_NE(input->getElementType(), nullptr);
    EXPECT_TRUE(du::isBooleanAttribute(input, u"CHECKED"));
    EXPECT_FALSE(du::isBooleanAttribute(input, u"value"));
    EXPECT_TRUE(du::isURI(anchor, u"href"));
    EXPECT_FALSE(du::isURI(anchor, u"name"));
    // A null node and a text node have no declaration to ask, and both questions answer no.
    for (Node* node : {static_cast<Node*>(nullptr), first(EID_P)->getFirstChild()}) {
        EXPECT_FALSE(du::isBooleanAttribute(node, u"checked"));
        EXPECT_FALSE(du::isURI(node, u"href"));
    }
    EXPECT_FALSE(du::isBooleanAttribute(input, u"nosuch"));
    EXPECT_FALSE(du::isURI(anchor, u"nosuch"));
}
