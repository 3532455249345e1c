/*
 * Exercises reading and editing an element's inline style through CCSSStyleAttribute. The object
 * is bound to a manager and an element, by constructor or Set, takes edits in memory, and changes
 * the style attribute when UpdateElement is called. Fixture supplies a page with one styled div,
 * one plain p and a manager for that document.
 */
#include "CssTestPage.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"

using csstest::Page;

namespace {

struct Fixture {
    // The style is pasted into a double-quoted attribute, so it must not contain a double quote
    // itself.
    explicit Fixture(const std::u16string& style)
        : page(u"<html><head></head><body><div id=\"d\" style=\"" + style + u"\">x</div><p id=\"p\">y</p></body></html>"),
          manager(page.doc(), u"/site/index.html") {}
    Element* div() const { return page.byId(u"d"); }
    // Must stay declared before manager: members are built in this order, and manager is given
    // page.doc().
    Page page;
    CCSSDataManager manager;
};

}  // namespace

TEST(CssStyleAttribute, ReadsPropertiesOfTheInlineStyle) {
    Fixture f(u"position: ABSOLUTE; left:10px;*zoom:1; top: 20px !important");
    CCSSStyleAttribute style;
    ASSERT_TRUE(style.Set(&f.manager, f.div()));
    CString value;
    // Names are found whatever their case, while the value comes back with the case it was written
    // in.
    EXPECT_EQ(style.GetStyle(u"Position", value), TRUE);
    EXPECT_EQ(value, u"ABSOLUTE");
    EXPECT_TRUE(style.GetStyle(u"top", value));
    EXPECT_EQ(value, u"20px");
    EXPECT_TRUE(style.IsImportant(u"top"));
    EXPECT_FALSE(style.GetStyle(u"zoom", value));  // a broken declaration is no property
    // A failed lookup empties the output, so the 20px of the earlier call does not linger.
    EXPECT_EQ(value, u"");
    // position, left and top count; the broken *zoom takes no index, and since numbering starts at
    // 0, left is 1.
    ASSERT_EQ(style.GetCount(), 3);
    EXPECT_EQ(style.GetName(1), u"left");
}

TEST(CssStyleAttribute, WithoutManagerNothingIsReadOrWritten) {
    Fixture f(u"left: 1px");
    CCSSStyleAttribute style;
    EXPECT_FALSE(style.Set(nullptr, f.div()));
    CString value;
    EXPECT_FALSE(style.GetStyle(u"left", value));
    EXPECT_FALSE(style.SetStyle(u"left", u"2px"));
    EXPECT_FALSE(style.UpdateElement(true));
    EXPECT_EQ(f.div()->getAttribute(u"style"), u"left: 1px");
    EXPECT_FALSE(style.Set(&f.manager, nullptr));
}

TEST(CssStyleAttribute, WritesChangesBackKeepingOrderAndTheRest) {
    Fixture f(u"/* pos */ position:absolute ; bogus; left: 1px");
    CCSSStyleAttribute style(&f.manager, f.div());
    // An existing property is replaced where it stands and new ones go to the end in call order.
    // SetStyleInt adds the unit, so -5 becomes -5px; the comment, the odd spacing and bogus stay
    // as written.
    ASSERT_TRUE(style.SetStyleInt(u"left", -5));
    ASSERT_TRUE(style.SetStyleInt(u"top", 20));
    ASSERT_TRUE(style.SetStyle(u"z-index", u"3"));
    ASSERT_TRUE(style.UpdateElement(true));
    EXPECT_EQ(f.div()->getAttribute(u"style"),
              u"/* pos */ position:absolute ; bogus; left: -5px; top: 20px; z-index: 3");
}

TEST(CssStyleAttribute, AnUnchangedStyleIsNotRewritten) {
    Fixture f(u"LEFT:1PX ;  top : 2px");
    CCSSStyleAttribute style(&f.manager, f.div());
    ASSERT_TRUE(style.SetStyle(u"left", u"1PX"));  // same value
    ASSERT_TRUE(style.ClearStyle(u"width"));       // not there
    // Both calls succeed without setting the modified flag, which is why the update below leaves
    // even the odd case and spacing alone.
    EXPECT_FALSE(style.IsModified());
    ASSERT_TRUE(style.UpdateElement(true));
    EXPECT_EQ(f.div()->getAttribute(u"style"), u"LEFT:1PX ;  top : 2px");
}

TEST(CssStyleAttribute, EmptyValueRemovesAndAnEmptyStyleRemovesTheAttribute) {
    Fixture f(u"background-repeat: repeat; width: 10px");
    CCSSStyleAttribute style(&f.manager, f.div());
    ASSERT_TRUE(style.SetStyle(u"background-repeat", u""));
    ASSERT_TRUE(style.UpdateElement(true));
    // Removing the first declaration takes its semicolon and the following space along.
    EXPECT_EQ(f.div()->getAttribute(u"style"), u"width: 10px");
    // The object stays usable after an update, and removal also ignores the case of the name.
    ASSERT_TRUE(style.ClearStyle(u"WIDTH"));
    ASSERT_TRUE(style.UpdateElement(true));
    EXPECT_FALSE(f.div()->hasAttribute(u"style"));

    // An element without a style gains one.
    CCSSStyleAttribute p(&f.manager, f.page.byId(u"p"));
    ASSERT_TRUE(p.SetStyle(u"color", u"red"));
    ASSERT_TRUE(p.UpdateElement(true));
    EXPECT_EQ(f.page.byId(u"p")->getAttribute(u"style"), u"color: red");
}

TEST(CssStyleAttribute, RefusesValuesThatWouldInjectDeclarations) {
    Fixture f(u"color: red");
    CCSSStyleAttribute style(&f.manager, f.div());
    // The semicolon would end the declaration and start a second one. Below, the space splits the
    // property name, and expression(alert(1) opens two parentheses but closes one, so it would
    // swallow what follows.
    EXPECT_FALSE(style.SetStyle(u"color", u"red; position: fixed"));
    EXPECT_FALSE(style.SetStyle(u"col or", u"red"));
    EXPECT_FALSE(style.SetStyle(u"width", u"expression(alert(1)"));
    // Refused edits leave nothing pending, and an update with nothing to write still succeeds.
    ASSERT_TRUE(style.UpdateElement(true));
    EXPECT_EQ(f.div()->getAttribute(u"style"), u"color: red");
}
