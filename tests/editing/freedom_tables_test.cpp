/*
 * Checks the eDom functions that read loop properties and colours out of a page. Both go by
 * attribute values: a loop property is looked up by element kind or along the ancestors, and
 * colours are gathered into a set. Nothing found, like null input, gives an empty string or adds
 * nothing to the set.
 */
#include "editing/FreeDom.h"

#include "wrap_fixture.h"

using namespace wraptest;
namespace eDom = Zovede::eDom;

namespace {

TEST(FreeDomTables, LoopPropertyByKind) {
    DocPtr doc = page(
        "<table id=\"t\" innerloopproperty=\"rows\" loopproperty=\"no\"><tr><td>x</td></tr></table>"
        "<ol id=\"o\" loopproperty=\"items\"><li>1</li></ol>"
        "<ul id=\"u\" loopproperty=\"u\"></ul>"
        "<select id=\"s\" loopproperty=\"opts\"><option>1</option></select>"
        "<div id=\"d\" loopproperty=\"div\">x</div>");
    struct Case {
        const char16_t* id;
        const char16_t* expected;
    };
    // A TABLE is read from innerloopproperty and its own loopproperty is ignored, hence "rows" and
    // not "no". A DIV is not one of the kinds, so its value is not reported.
    const Case cases[] = {
        {u"t", u"rows"}, {u"o", u"items"}, {u"u", u"u"}, {u"s", u"opts"}, {u"d", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eDom::GetLoopProp(doc->getElementByID(c.id)), c.expected) << u8(c.id);
    EXPECT_EQ(eDom::GetLoopProp(nullptr), u"");
    ASSERT_EQ(eDom::LoopPropTable().size(), 6u);
    EXPECT_EQ(eDom::LoopPropTable()[0].first, EID_TABLE);
}

TEST(FreeDomTables, ParentLoopPropertySkipsEmptyOnes) {
    DocPtr doc = page(
        "<ul loopproperty=\"outer\"><li><table innerloopproperty=\"\"><tr><td>"
        "<span id=\"s\">x</span></td></tr></table></li></ul><p id=\"p\">y</p>");
    // The TABLE is nearer but its property is empty, so the search goes on up to the UL.
    EXPECT_EQ(eDom::FindParentDynLoopProp(doc->getElementByID(u"s")), u"outer");
    EXPECT_EQ(eDom::FindParentDynLoopProp(doc->getElementByID(u"p")), u"");
    EXPECT_EQ(eDom::FindParentDynLoopProp(nullptr), u"");
}

TEST(FreeDomTables, DocumentColoursAreDistinctAndSorted) {
    DocPtr doc = page(
        "<table bgcolor=\"#ff0000\"><tr><td bgcolor=\"#00ff00\"><font color=\"#ff0000\">x</font>"
        "<font color=\"\">y</font></td></tr></table>");
    doc->getBODYElement()->setAttribute(u"bgcolor", u"white");
    std::set<std::u16string> colours;
    eDom::GetDefColors(colours, doc.get());
    // Red is set on both the TABLE and a FONT but stands once. A colour attribute with an empty
    // value is kept as an empty string.
    EXPECT_EQ(colours, (std::set<std::u16string>{u"", u"#00ff00", u"#ff0000", u"white"}));

    std::set<std::u16string> text;
    // The attribute names given replace the default ones, so bgcolor values stay out. "COLOR"
    // matches without regard to case.
    eDom::GetDefColorsEx(text, doc.get(), {u"", u"COLOR"});
    EXPECT_EQ(text, (std::set<std::u16string>{u"", u"#ff0000"}));

    std::set<std::u16string> none;
    eDom::GetDefColors(none, nullptr);
    EXPECT_TRUE(none.empty());
    // An empty document gets no HTML element from being asked.
    DocPtr empty = zyntest::newDoc();
    eDom::GetDefColors(none, empty.get());
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(empty->getChildLength(), 0);
}

}  // namespace
