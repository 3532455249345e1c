/*
 * Checks the element table, which links ids to names, groups, flags and content rules, against
 * expectations written out here. One test walks the ids from 1 to EID_LAST and follows each to its
 * name and back; the others pin chosen numbers, bits, and parent and child pairs. Id 0 means no
 * known element: an unknown name gives 0, a lookup of row 0 gives null, and the content rules
 * accept 0 instead of refusing it.
 */
#include "platform/dom/ElementTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ElementTable, EveryIdHasOneRowAndNamesRoundTrip) {
    // Collects the names seen so far, so a second row with the same spelling fails. Two names
    // differing only in case would get past the set but fail the round trip below, because the
    // lookup ignores case and can return just one of the two ids.
    std::set<std::u16string> names;
    for (int id = 1; id <= EID_LAST; ++id) {
        const ZynElementInfo* info = zynElementInfo(id);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << "id " << id;
        EXPECT_EQ(info->id, id);
        std::u16string name(zynElementNameFromId(id));
        EXPECT_TRUE(names.insert(name).second) << "duplicate name for id " << id;
        EXPECT_EQ(zynElementIdFromName(name), id);
    }
    // Ids just below, just above and far below the range give null, so a caller can pass any int
    // and test the result.
    EXPECT_EQ(zynElementInfo(0), nullptr);
    EXPECT_EQ(zynElementInfo(EID_LAST + 1), nullptr);
    EXPECT_EQ(zynElementInfo(-5), nullptr);
    // The name of an unknown id is an empty string, which can be used without a null check.
    EXPECT_TRUE(zynElementNameFromId(9999).empty());
}

TEST(ElementTable, AttestedNumbersAndCaseInsensitiveLookUp) {
    struct Case { const char16_t* name; int id; };
    // These numbers are fixed values, not just an order: a row inserted in the middle of the ids
    // would shift the later ones and fail here. The list leaves out 23 and 61 and, past 95, holds
    // just 121 and 156, so the other ids are not pinned by it. Names such as ACRONYM, Blink and H6
    // are spelled in mixed ways to exercise the lookup's indifference to case.
    const Case cases[] = {
        {u"a", 1},          {u"abbr", 2},      {u"ACRONYM", 3},  {u"address", 4},   {u"applet", 5},
        {u"area", 6},       {u"b", 7},         {u"base", 8},     {u"basefont", 9},  {u"bdo", 10},
        {u"big", 11},       {u"Blink", 12},    {u"blockquote", 13}, {u"body", 14},  {u"br", 15},
        {u"button", 16},    {u"caption", 17},  {u"center", 18},  {u"cite", 19},     {u"code", 20},
        {u"col", 21},       {u"colgroup", 22}, {u"dd", 24},      {u"del", 25},      {u"dfn", 26},
        {u"dir", 27},       {u"div", 28},      {u"dl", 29},      {u"dt", 30},       {u"em", 31},
        {u"EMBED", 32},     {u"fieldset", 33}, {u"font", 34},    {u"form", 35},     {u"frame", 36},
        {u"frameset", 37},  {u"h1", 38},       {u"h2", 39},      {u"h3", 40},       {u"h4", 41},
        {u"h5", 42},        {u"H6", 43},       {u"head", 44},    {u"hr", 45},       {u"html", 46},
        {u"i", 47},         {u"iframe", 48},   {u"img", 49},     {u"input", 50},    {u"ins", 51},
        {u"isindex", 52},   {u"kbd", 53},      {u"label", 54},   {u"legend", 55},   {u"li", 56},
        {u"link", 57},      {u"map", 58},      {u"menu", 59},    {u"meta", 60},     {u"noframes", 62},
        {u"noscript", 63},  {u"object", 64},   {u"ol", 65},      {u"optgroup", 66}, {u"option", 67},
        {u"p", 68},         {u"param", 69},    {u"pre", 70},     {u"q", 71},        {u"s", 72},
        {u"samp", 73},      {u"script", 74},   {u"select", 75},  {u"small", 76},    {u"span", 77},
        {u"strike", 78},    {u"strong", 79},   {u"style", 80},   {u"sub", 81},      {u"sup", 82},
        {u"table", 83},     {u"tbody", 84},    {u"td", 85},      {u"textarea", 86}, {u"tfoot", 87},
        {u"th", 88},        {u"thead", 89},    {u"title", 90},   {u"tr", 91},       {u"tt", 92},
        {u"u", 93},         {u"ul", 94},       {u"var", 95},     {u"jsp:useBean", 121},
        {u"bgsound", 156},
    };
    // On a failure the message shows only the first character of the name; the expected number
    // printed with it tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(zynElementIdFromName(c.name), c.id) << std::string(c.name, c.name + 1);
    EXPECT_EQ(zynElementIdFromName(u""), 0);
    EXPECT_EQ(zynElementIdFromName(u"blah"), 0);
    // A name far longer than those listed above has to end as an ordinary miss.
    EXPECT_EQ(zynElementIdFromName(std::u16string(200, u'A')), 0);
    EXPECT_EQ(zynElementNameFromId(EID_TABLE), u"TABLE");
}

TEST(ElementTable, GroupsAndClassesTheEditorTests) {
    // Groups and type classes are sets of bits, so each check masks the bit it asks about and says
    // nothing about the others.
    EXPECT_TRUE(zynElementGroup(EID_P) & ELEMGROUP_BLOCK);
    EXPECT_TRUE(zynElementGroup(EID_HR) & ELEMGROUP_BLOCK);
    EXPECT_TRUE(zynElementGroup(EID_PRE) & ELEMGROUP_PREFORMATTED);
    EXPECT_FALSE(zynElementGroup(EID_SPAN) & ELEMGROUP_BLOCK);
    EXPECT_TRUE(zynElementGroup(EID_FORM) & ELEMGROUP_TRANSPARENT);
    EXPECT_TRUE(zynElementGroup(EID_SCRIPT) & ELEMGROUP_OPAQUE);
    EXPECT_TRUE(zynElementGroup(EID_TD) & ELEMGROUP_PART);
    EXPECT_TRUE(zynElementGroup(EID_ZYN_MOBILE) & ELEMGROUP_EDITOR_OWN);
    // Comparing with the whole mask demands both bits; a plain test of the masked value would pass
    // with one of them.
    EXPECT_TRUE((zynElementGroup(EID_B) & (ELEMGROUP_TEXT_FORMAT | ELEMGROUP_VANISH_EMPTY)) ==
                (ELEMGROUP_TEXT_FORMAT | ELEMGROUP_VANISH_EMPTY));
    EXPECT_TRUE(zynElementTypeClass(EID_UL) & ELEMTYPE_BLOCK_LIST);
    EXPECT_TRUE(zynElementTypeClass(EID_TBODY) & ELEMTYPE_TABLE);
    EXPECT_TRUE(zynElementTypeClass(EID_IMG) & ELEMTYPE_EMPTY);
    EXPECT_TRUE(zynElementTypeClass(EID_EM) & ELEMTYPE_TEXT_LGC_ATTRIBUTE);
    EXPECT_TRUE(zynElementTypeClass(EID_FONT) & ELEMTYPE_TEXT_ATTRIBUTE_EX);
    // Walks the numbers between two named ids, so an id added inside this range must carry the
    // flag too. The loop over the dynamic ids below works the same way.
    for (int id = EID_SRV_DIRECTIVE; id <= EID_JSP091_SERVLET; ++id)
        EXPECT_TRUE(zynElementHasFlag(id, EFLAG_SERVER_SCRIPT)) << id;
    for (int id = EID_DYN_TEXT; id <= EID_DYN_INCLUDE; ++id)
        EXPECT_TRUE(zynElementHasFlag(id, EFLAG_DYNAMIC)) << id;
    EXPECT_TRUE(zynElementHasFlag(EID_JSP_USEBEAN, EFLAG_JSP));
    // The JSP flag is separate from being server code: a scriptlet does not have it, while
    // jsp:useBean does.
    EXPECT_FALSE(zynElementHasFlag(EID_SRV_SCRIPTLET, EFLAG_JSP));
    for (int id : {EID_ZYN_FLASH, EID_ZYN_MOVIE, EID_ZYN_SOUND})
        EXPECT_TRUE(zynElementHasFlag(id, EFLAG_FILE_URL));
}

TEST(ElementTable, ContentModel) {
    struct Case { int parent, child; bool ok; };
    // Rows read parent, child, expected answer, and the order matters: DIV takes P, but P refuses
    // DIV. A and FORM refuse to hold themselves, and BR and SCRIPT refuse the B offered to them.
    // Server items pass where ordinary markup would not: TR refuses P yet takes the JSP include.
    // Id 0 is accepted on either side.
    const Case cases[] = {
        {EID_UL, EID_LI, true},        {EID_UL, EID_P, false},      {EID_TR, EID_TD, true},
        {EID_TR, EID_P, false},        {EID_TABLE, EID_TBODY, true}, {EID_TBODY, EID_TR, true},
        {EID_P, EID_B, true},          {EID_P, EID_DIV, false},     {EID_DIV, EID_P, true},
        {EID_A, EID_A, false},         {EID_FORM, EID_FORM, false}, {EID_ADDRESS, EID_P, true},
        {EID_BR, EID_B, false},        {EID_SCRIPT, EID_B, false},  {EID_SELECT, EID_OPTION, true},
        {EID_P, EID_SRV_SCRIPTLET, true}, {EID_TR, EID_JSP_INCLUDE, true}, {0, EID_TD, true},
        {EID_P, 0, true},              {EID_HTML, EID_BODY, true},  {EID_HEAD, EID_META, true},
        {EID_HEAD, EID_P, false},      {EID_MAP, EID_AREA, true},   {EID_RUBY, EID_RT, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zynElementCanContain(c.parent, c.child), c.ok) << c.parent << " > " << c.child;
    EXPECT_TRUE(zynElementCanContainText(EID_P));
    EXPECT_FALSE(zynElementCanContainText(EID_UL));
    EXPECT_FALSE(zynElementCanContainText(EID_BR));
    // An unknown parent may hold text, in line with the lenient answers for id 0 above.
    EXPECT_TRUE(zynElementCanContainText(0));
}
