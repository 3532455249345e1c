/*
 * Exercises the classes around the style sheet: turning values and selectors into strings and
 * back, ranking competing declarations, looking up property ids, and deciding which attributes and
 * media lists matter. Most tests build their own objects and stand alone. The engineer tests share
 * one process-wide instance instead, which exists only once getInstance has been asked to create
 * it, so for them the order of calls and tests matters.
 */
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CPropertyTable.h"
#include "platform/css/CssMedia.h"
#include "platform/css/CssProperties.h"

#include <gtest/gtest.h>

TEST(CssParser, ValueToStringAndBack) {
    const CCSSParser parser(0);
    EXPECT_EQ(parser.ValueToString(CSSVALUE_NUMBER, 12, u"px"), u"12px");
    EXPECT_EQ(parser.ValueToString(CSSVALUE_NUMBER, -0.5, u"em"), u"-0.5em");
    // For the text kind the string is the whole value and the number is ignored, so the 3 does not
    // appear.
    EXPECT_EQ(parser.ValueToString(CSSVALUE_TEXT, 3, u"url(a.png)"), u"url(a.png)");
    int kind = 0;
    double number = 0;
    CString text;
    // For a number the text output carries the unit; for the text kind it carries the whole value.
    CCSSParser::StringToValue(u"50%", kind, number, text);
    EXPECT_EQ(kind, CSSVALUE_NUMBER);
    EXPECT_EQ(number, 50);
    EXPECT_EQ(text, u"%");
    CCSSParser::StringToValue(u"auto", kind, number, text);
    EXPECT_EQ(kind, CSSVALUE_TEXT);
    EXPECT_EQ(text, u"auto");
}

TEST(CssParser, SelectorKinds) {
    const CCSSParser parser(false);
    // The three flags are the expected answers for class, id and type. One selector may be several
    // kinds at once: "div#main a" is both id and type. A list such as "h1, .x" is none of them,
    // and neither are "*" and the unfinished "p[".
    struct Case {
        const char16_t* selector;
        bool cls, id, type;
    } cases[] = {
        {u".note", true, false, false},      {u"p.note", true, false, true}, {u"#main", false, true, false},
        {u"div#main a", false, true, true},  {u"h1, .x", false, false, false}, {u"*", false, false, false},
        {u"p[", false, false, false},        {u"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parser.IsValidSelector(c.selector, CCSSParser::SELECTOR_CLASS), c.cls);
        EXPECT_EQ(parser.IsValidSelector(c.selector, CCSSParser::SELECTOR_ID), c.id);
        EXPECT_EQ(parser.IsValidSelector(c.selector, CCSSParser::SELECTOR_TYPE), c.type);
    }
    EXPECT_FALSE(parser.IsValidSelector(u"p", 9));
}

TEST(CssParser, SelectorStringsAndDeclarationLists) {
    // The selector is written without blanks to show that GetSelectorString puts its own around
    // the combinator. "*x:1" is not listed, which leaves two declarations, and "0!important"
    // splits into the value "0" and the flag.
    auto sheet = CCSSStyleSheet::Parse(u"div>p{color:red;*x:1;margin:0!important}@page :first{margin:1cm}");
    const CCSSParser parser(false);
    EXPECT_EQ(parser.GetSelectorString(sheet->GetRule(0)), u"div > p");
    EXPECT_EQ(parser.GetSelectorString(sheet->GetRule(1)), u"@page :first");
    EXPECT_EQ(parser.GetSelectorString(nullptr), u"");
    const auto list = parser.GetDeclarationString(sheet->GetRule(0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].property, u"color");
    EXPECT_EQ(list[1].value, u"0");
    EXPECT_TRUE(list[1].important);
}

TEST(CssPropertyTable, CascadeRanksPriorityThenSpecificityThenOrder) {
    // Offer returns whether the new declaration takes over the property. Its last three arguments
    // are priority, specificity and order, compared in that sequence: black wins with specificity
    // 0 because it is important, and white then loses even with 100.
    CPropertyTable table(u"t");
    EXPECT_TRUE(table.Offer(u"color", nullptr, u"red", false, 1, 1));
    EXPECT_TRUE(table.Offer(u"COLOR", nullptr, u"blue", false, 1, 2));      // later wins
    EXPECT_FALSE(table.Offer(u"color", nullptr, u"green", false, 0, 3));    // lower specificity
    EXPECT_TRUE(table.Offer(u"color", nullptr, u"black", true, 0, 4));      // important
    EXPECT_FALSE(table.Offer(u"color", nullptr, u"white", false, 100, 5));  // normal below important
    EXPECT_TRUE(table.Offer(u"width", nullptr, u"120px", false, 1, 6));
    ASSERT_EQ(table.GetCount(), 2);

    // A non-null marker that is never dereferenced. It proves that Get overwrites the pointer with
    // the null rule given to Offer, rather than leaving it alone.
    CRule* rule = reinterpret_cast<CRule*>(1);
    CString text;
    double number = 0;
    int kind = 0;
    bool important = false;
    ASSERT_TRUE(table.Get(zyncss::CSSPROP_WIDTH, &rule, text, number, kind, important));
    EXPECT_EQ(rule, nullptr);
    EXPECT_EQ(kind, CSSVALUE_NUMBER);
    EXPECT_EQ(number, 120);
    EXPECT_EQ(text, u"px");
    ASSERT_TRUE(table.Get(u"color", nullptr, text, number, kind, important));
    EXPECT_EQ(kind, CSSVALUE_TEXT);
    EXPECT_EQ(text, u"black");
    EXPECT_TRUE(important);
    EXPECT_FALSE(table.Get(zyncss::CSSPROP_HEIGHT, nullptr, text, number, kind, important));
    EXPECT_FALSE(table.Get(0, nullptr, text, number, kind, important));
}

TEST(CssBaseEngineer, AbsentUntilMadeAndMapsPropertyIds) {
    EXPECT_EQ(CCSSBaseEngineer::getInstance(false), nullptr);
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(true);
    ASSERT_NE(engineer, nullptr);
    // Asking without creating returns the instance once it exists.
    EXPECT_EQ(CCSSBaseEngineer::getInstance(0), engineer);
    EXPECT_EQ(engineer->GetPropertyId(u"Background-Image"), 11);
    EXPECT_EQ(engineer->GetPropertyName(11), u"background-image");
    // Id 0 stands for a name without an id, which is why the table lookup by 0 above must find
    // nothing.
    EXPECT_EQ(engineer->GetPropertyId(u"-webkit-thing"), 0);
    EXPECT_NE(engineer->getControl(), nullptr);
    EXPECT_EQ(engineer->getAdapter(), nullptr);
    EXPECT_FALSE(engineer->getAlternateStyleSheet());
}

// Means something only after the test above, which creates the engineer and does not release it: a
// non-null answer here would show state leaking from one test into the next.
TEST(CssBaseEngineer, ResetBetweenTests) { EXPECT_EQ(CCSSBaseEngineer::getInstance(false), nullptr); }

TEST(CssProperties, OverwritePropertiesOfAttributes) {
    EXPECT_EQ(zyncss::overwritePropertyFor(u"TD", u"BGCOLOR"), u"background-color");
    EXPECT_EQ(zyncss::overwritePropertyFor(u"font", u"size"), u"font-size");
    EXPECT_EQ(zyncss::overwritePropertyFor(u"p", u"size"), u"");
    // The same attribute maps by element: align floats an image but aligns the text of a
    // paragraph.
    EXPECT_EQ(zyncss::overwritePropertyFor(u"img", u"align"), u"float");
    EXPECT_EQ(zyncss::overwritePropertyFor(u"p", u"align"), u"text-align");
    EXPECT_EQ(zyncss::overwritePropertyFor(u"body", u"text"), u"color");
    EXPECT_TRUE(zyncss::isInheritedProperty(u"Color"));
    EXPECT_FALSE(zyncss::isInheritedProperty(u"width"));
}

TEST(CssMedia, ScreenAndAllApply) {
    // One matching entry in a comma list is enough, and an empty list applies. Only the media type
    // decides: mediaApplies receives no window size, so width conditions do not rule a sheet out.
    for (const char16_t* yes : {u"", u"all", u"screen", u"print, Screen", u"only screen and (max-width: 600px)",
                                u"not print", u"(min-width: 1px)"})
        EXPECT_TRUE(zyncss::mediaApplies(yes));
    for (const char16_t* no : {u"print", u"handheld, print", u"not screen", u"speech"})
        EXPECT_FALSE(zyncss::mediaApplies(no));
}
