// Site-menu tables: finding them by their ID, their entry links and levels, the class
// rules, and turning menus between horizontal and vertical.
#include "page_features/VozAdoUtSiteMenuUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>

using namespace zyntest;

namespace {

// Puts the body markup into a complete page, so that each test writes out only its tables.
DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

// A missing element gives "(none)", which keeps it apart from an element that has no class and
// gives an empty string.
std::string cls(const Element* e) { return e ? u8(e->getAttribute(u"class")) : "(none)"; }

// The rows of the first TBODY of the table as "a b | c": each TR's cells by text.
std::string rows(const Element* table) {
    // A table without a TBODY gives an empty string, the same as a table without rows.
    const Element* body = nth(table, EID_TBODY);
    std::string out;
    for (Node* row = body ? body->getFirstChild() : nullptr; row; row = row->getNextSibling()) {
        // Text nodes between the rows are passed over, and so are those between the cells further
        // down.
        if (!row->isElement()) continue;
        if (!out.empty()) out += " | ";
        std::string cells;
        for (Node* k = row->getFirstChild(); k; k = k->getNextSibling()) {
            if (!k->isElement()) continue;
            if (!cells.empty()) cells += " ";
            cells += u8(static_cast<Element*>(k)->getText());
        }
        out += cells;
    }
    return out;
}

// Three rows of one cell each, with no class on the table. The levels come from different places:
// a has no class and counts as 0, b takes 1 from its cell's "idle1", c takes 2 from its link's
// "link2".
const char* kVerticalMenu =
    "<table id=\"ZYNSITEMENUTABLE:Top\">"
    "<tr><td><a href=\"a.html\">a</a></td></tr>"
    "<tr><td class=\"zyn-vmenu1-idle1\"><a href=\"b.html\">b</a></td></tr>"
    "<tr><td><a href=\"c.html\" class=\"zyn-vmenu1-link2\">c</a></td></tr></table>";

}  // namespace

TEST(SiteMenuUtil, TablesFoundByTheirId) {
    struct Case {
        const char* id;
        bool menu;
    } cases[] = {
        {"ZYNSITEMENUTABLE", false},
        {"ZYNSITEMENUTABLE:Top", true},
        {"zynsitemenutable:top", true},
        {"ZYNSITEMENUTABLEAB", false},
        {"ZynSiteMenuTable1", true},
        {"ZYNSITEMENU", false},
        {"menu:ZYNSITEMENUTABLE", false},
    };
    // The ID has to start with the table name in any letter case and go on with something more: a
    // colon or a digit makes it a menu, while the bare name, a following letter or text in front
    // of the name does not.
    for (const Case& c : cases) {
        DocPtr doc = page(std::string("<table id=\"") + c.id + "\"><tr><td>x</td></tr></table>");
        CVozAdoUtSiteMenuUtil util(doc.get());
        CTypedPtrArray<CPtrArray, Element*> out;
        EXPECT_EQ(util.getSiteMenuTable(out), c.menu ? 1 : 0) << c.id;
    }
    // Without a document the search answers 0 and touches nothing.
    CVozAdoUtSiteMenuUtil none(nullptr);
    CTypedPtrArray<CPtrArray, Element*> out;
    EXPECT_EQ(none.getSiteMenuTable(out), 0);
}

TEST(SiteMenuUtil, VerticalMenuTypes) {
    struct Case {
        const char16_t* type;
        bool vertical;
    } cases[] = {
        {u"", true},     {u"abc", true},   {u"5", false},   {u"8", false},  {u"20", false}, {u"34", false},
        {u"37", false},  {u"4", true},     {u"13", true},   {u"35", true},  {u"36", true},  {u"38", true},
        {u" 19x", false}, {u"+12", false}, {u"-5", true},   {u"0", true},
    };
    // The pairs mark the edges: 4 is vertical and 5 is not, 34 is not and 35 is, and 37 stands
    // alone between 36 and 38. The text is read as a leading number, so " 19x" counts as 19 and
    // "+12" as 12. Empty text, text without a number, zero and negative numbers all come out
    // vertical.
    for (const Case& c : cases) EXPECT_EQ(CVozAdoUtSiteMenuUtil::isVerticalMenu(c.type), c.vertical) << u8(c.type);
}

TEST(SiteMenuUtil, ClassRulesReplaceTheWholeValue) {
    // Each element starts with a class of its own, so a rule that added to the value instead of
    // replacing it would leave "a b", "c" or "d" behind.
    DocPtr doc = page("<table class=\"a b\"><tr><td class=c><a class=d href=x>x</a></td></tr></table>");
    Element* table = nth(doc.get(), EID_TABLE);
    CVozAdoUtSiteMenuUtil::setupTable(table, true, 3);
    // The flag picks "vmenu" or "hmenu", then come the menu number and the level: false, 2, 4
    // gives "zyn-hmenu2-idle4".
    CVozAdoUtSiteMenuUtil::setupTd(nth(doc.get(), EID_TD), false, 2, 4);
    CVozAdoUtSiteMenuUtil::setupLink(nth(doc.get(), EID_A), true, 1, 0);
    EXPECT_EQ(cls(table), "zyn-vmenu3");
    EXPECT_EQ(cls(nth(doc.get(), EID_TD)), "zyn-hmenu2-idle4");
    EXPECT_EQ(cls(nth(doc.get(), EID_A)), "zyn-vmenu1-link0");
}

TEST(SiteMenuUtil, EntryLinksAndLevels) {
    DocPtr doc = page(std::string(kVerticalMenu) +
                      "<table id=\"ZYNSITEMENUTABLE:x\"><tr><td><a href=\"\">empty</a><a name=n>anchor</a>"
                      "<a href=\"d.html\">d</a></td></tr></table><p><a href=\"e.html\">e</a></p>");
    CVozAdoUtSiteMenuUtil util(doc.get());
    CTypedPtrArray<CPtrArray, Element*> links;
    // Of the three anchors in the second table, the one with an empty href and the one with just a
    // name are no entries, which leaves d.
    EXPECT_EQ(util.getLinkUnderSiteMenu(links, nth(doc.get(), EID_TABLE, 1)), 1);
    EXPECT_EQ(u8(links[0]->getText()), "d");
    // The same array is passed again and is filled afresh: were the links appended, d would still
    // stand first and links[1] would be a, at level 0.
    ASSERT_EQ(util.getLinkUnderSiteMenu(links, nth(doc.get(), EID_TABLE, 0)), 3);
    EXPECT_EQ(util.getLinkLevel(links[0]), 0);
    EXPECT_EQ(util.getLinkLevel(links[1]), 1);
    EXPECT_EQ(util.getLinkLevel(links[2]), 2);
    // A link in no menu, and none at all.
    EXPECT_EQ(util.getLinkLevel(nth(doc.get(), EID_A, 6)), -1);
    EXPECT_EQ(util.getLinkLevel(nullptr), -1);
    EXPECT_EQ(util.getLinkUnderSiteMenu(links, nullptr), 0);
}

TEST(SiteMenuUtil, TurningAMenuWithoutDirectionClass) {
    DocPtr doc = page(kVerticalMenu);
    // The source is kept to show that a refused turn leaves the page exactly as it was.
    const std::string before = source(doc.get());
    {
        CVozAdoUtSiteMenuUtil util(doc.get());
        // Counts as vertical menu 1 already.
        EXPECT_FALSE(util.changeSiteMenuDirection(true));
        EXPECT_EQ(source(doc.get()), before);
    }
    CVozAdoUtSiteMenuUtil util(doc.get());
    EXPECT_TRUE(util.changeSiteMenuDirection(false));
    Element* table = nth(doc.get(), EID_TABLE);
    // The three rows "a | b | c" have become one row of three cells.
    EXPECT_EQ(rows(table), "a b c");
    EXPECT_EQ(cls(table), "zyn-hmenu1");
    // The levels survive the turn. Both the cell and the link of an entry now carry its level,
    // even where just one of them named it before, as with c.
    EXPECT_EQ(cls(nth(doc.get(), EID_TD, 0)), "zyn-hmenu1-idle0");
    EXPECT_EQ(cls(nth(doc.get(), EID_TD, 1)), "zyn-hmenu1-idle1");
    EXPECT_EQ(cls(nth(doc.get(), EID_TD, 2)), "zyn-hmenu1-idle2");
    EXPECT_EQ(cls(nth(doc.get(), EID_A, 0)), "zyn-hmenu1-link0");
    EXPECT_EQ(cls(nth(doc.get(), EID_A, 2)), "zyn-hmenu1-link2");
}

TEST(SiteMenuUtil, TurningAHorizontalMenuOfNumberTwo) {
    DocPtr doc = page("<table id=\"ZYNSITEMENUTABLE:Side\" class=\"zyn-hmenu2\"><caption><a href=\"t.html\">t</a></caption>"
                      "<tr><td><a href=\"a.html\">a</a></td><td><a href=\"b.html\">b</a></td>"
                      "<td><a href=\"c.html\">c</a></td></tr></table>");
    CVozAdoUtSiteMenuUtil util(doc.get());
    // The class on the table says it is horizontal already, so there is nothing to turn.
    EXPECT_FALSE(util.changeSiteMenuDirection(false));
    EXPECT_TRUE(util.changeSiteMenuDirection(true));
    Element* table = nth(doc.get(), EID_TABLE);
    // The way back: one row of three cells becomes three rows of one cell, and the menu keeps its
    // number 2.
    EXPECT_EQ(rows(table), "a | b | c");
    EXPECT_EQ(cls(table), "zyn-vmenu2");
    // No cell or link named a level, so the entries come out at level 0.
    EXPECT_EQ(cls(nth(doc.get(), EID_TD, 1)), "zyn-vmenu2-idle0");
    // The caption's link stands in no cell: it gets its link class only.
    EXPECT_EQ(cls(nth(doc.get(), EID_A, 0)), "zyn-vmenu2-link0");
    EXPECT_EQ(cls(nth(doc.get(), EID_CAPTION)), "");
}

TEST(SiteMenuUtil, TablesThatCannotTurnAreSkipped) {
    // No menus at all.
    DocPtr plain = page("<table><tr><td><a href=x>x</a></td></tr></table>");
    const std::string plainBefore = source(plain.get());
    EXPECT_FALSE(CVozAdoUtSiteMenuUtil(plain.get()).changeSiteMenuDirection(false));
    EXPECT_EQ(source(plain.get()), plainBefore);

    // A menu without cells, and one whose rows stand right in the TABLE (no row group holds
    // its first cell, so it cannot turn); the third menu turns.
    DocPtr doc = page("<table id=\"ZYNSITEMENUTABLE:empty\"></table><div id=here></div>" +
                      std::string(kVerticalMenu));
    // Built node by node, because the rows have to be direct children of the TABLE.
    Element* bare = doc->createElement(u"TABLE");
    bare->setAttribute(u"id", u"ZYNSITEMENUTABLE:bare");
    for (const char16_t* text : {u"p", u"q"}) {
        Element* row = doc->createElement(u"TR");
        Element* cell = doc->createElement(u"TD");
        Element* link = doc->createElement(u"A");
        link->setAttribute(u"href", u"p.html");
        link->appendChild(doc->createTextNode(text));
        cell->appendChild(link);
        row->appendChild(cell);
        bare->appendChild(row);
    }
    nth(doc.get(), EID_DIV)->appendChild(bare);
    // Both tables are recorded before the run, as they must come through it unchanged.
    const std::string emptyBefore = source(nth(doc.get(), EID_TABLE, 0));
    const std::string bareBefore = source(bare);
    CVozAdoUtSiteMenuUtil util(doc.get());
    CTypedPtrArray<CPtrArray, Element*> tables;
    // Being found depends on the ID alone: all three tables count as menus, although just the last
    // one can turn.
    EXPECT_EQ(util.getSiteMenuTable(tables), 3);
    // One turned menu is enough for true; the skipped ones do not make the run fail.
    EXPECT_TRUE(util.changeSiteMenuDirection(false));
    EXPECT_EQ(source(nth(doc.get(), EID_TABLE, 0)), emptyBefore);
    EXPECT_EQ(source(bare), bareBefore);
    // The tables come in document order, empty, bare, then the parsed menu. The element collected
    // before the turn is still the one in the page and carries the new class.
    EXPECT_EQ(cls(tables[2]), "zyn-hmenu1");
}
