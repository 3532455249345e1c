// Modify font: a model element's attributes applied to one node or to the elements under
// one, and the selection command.
#include "format_fixture.h"

using namespace format_test;

namespace {

// Checks how a model element's attributes are put on, or taken off, a single node through
// modifyFontLocal and the elements below a node through modifyChildFont. A test loads markup,
// builds detached models with model(), makes the call and compares the resulting shape and
// attributes. The create flag chooses between applying the model and stripping its attributes,
// while a second, optional model names attributes to strip. The fixture keeps the models until
// TearDown, which deletes those that are still outside a tree.
class ModifyFont : public FormatTest {
protected:
    // A detached model of the kind with the attributes.
    Element* model(int kind, std::initializer_list<std::pair<const char16_t*, const char16_t*>> attrs) {
        Element* e = tb->createElementbyId(kind);
        for (const auto& [name, value] : attrs) e->setAttribute(name, value);
        models.emplace_back(e);
        return e;
    }
    void TearDown() override {
        // A model that has gained a parent is left to the tree that holds it. The references are
        // dropped last, because the loop still needs them to reach the elements.
        for (NodeRef& m : models)
            if (m && !m->getParentNode()) tb->deleteNodes(m.get());
        models.clear();
    }
    std::vector<NodeRef> models;
};

TEST_F(ModifyFont, FontElementTakesOrLosesTheModelsAttributes) {
    load("<p><font id=f size=2>x</font></p>");
    Element* red = model(EID_FONT, {{u"COLOR", u"red"}});
    EXPECT_TRUE(tb->modifyFontLocal(byId(u"f"), EID_FONT, red, true, nullptr));
    EXPECT_EQ(attr(byId(u"f"), u"COLOR"), "red");
    EXPECT_EQ(attr(byId(u"f"), u"SIZE"), "2");

    // Without create the model's attributes are removed; a remove-model's always are.
    EXPECT_TRUE(tb->modifyFontLocal(byId(u"f"), EID_FONT, red, false, nullptr));
    EXPECT_FALSE(byId(u"f")->hasAttribute(u"COLOR"));
    Element* noSize = model(EID_FONT, {{u"SIZE", u""}});
    // In a remove-model the name counts, not the value: its empty SIZE takes away size=2. COLOR
    // comes back in the same call, since create is true.
    EXPECT_TRUE(tb->modifyFontLocal(byId(u"f"), EID_FONT, red, true, noSize));
    EXPECT_FALSE(byId(u"f")->hasAttribute(u"SIZE"));
    EXPECT_EQ(attr(byId(u"f"), u"COLOR"), "red");
}

TEST_F(ModifyFont, FontEqualToThePrecedingOneMergesIntoIt) {
    load("<p id=p><font color=red>a</font><font size=2>b</font></p>");
    Element* red = model(EID_FONT, {{u"COLOR", u"red"}});
    Element* noSize = model(EID_FONT, {{u"SIZE", u""}});
    // The second FONT gains COLOR=red and loses SIZE=2, so it now equals the first one and its
    // text moves there.
    EXPECT_TRUE(tb->modifyFontLocal(text("b")->getParentNode(), EID_FONT, red, true, noSize));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\" \"b\")");
}

TEST_F(ModifyFont, NodeJoinsAMatchingFontOrGetsACopyOfTheModel) {
    load("<p id=p><font color=red>a</font>b<i>c</i></p>");
    Element* red = model(EID_FONT, {{u"COLOR", u"red"}});
    EXPECT_TRUE(tb->modifyFontLocal(text("b"), EID_FONT, red, true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\" \"b\") I(\"c\")");

    Element* blue = model(EID_FONT, {{u"COLOR", u"blue"}});
    Node* italic = text("c")->getParentNode();
    // The preceding FONT is red and the model blue, so there is nothing to join and a copy of the
    // model wraps the I.
    EXPECT_TRUE(tb->modifyFontLocal(italic, EID_FONT, blue, true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\" \"b\") FONT(I(\"c\"))");
    EXPECT_EQ(attr(static_cast<Element*>(italic->getParentNode()), u"COLOR"), "blue");
    EXPECT_EQ(blue->getParentNode(), nullptr);  // the model itself stays the caller's

    // Without create a text node yields false, although the FONT two levels up carries this very
    // model.
    EXPECT_FALSE(tb->modifyFontLocal(text("c"), EID_FONT, blue, false, nullptr));
    EXPECT_FALSE(tb->modifyFontLocal(nullptr, EID_FONT, blue, true, nullptr));
}

TEST_F(ModifyFont, NothingToDoInsideAFontThatAlreadyCarriesTheModel) {
    load("<p><font color=red>a<b id=b>b</b></font></p>");
    Element* red = model(EID_FONT, {{u"COLOR", u"red"}});
    Element* nothing = model(EID_FONT, {});
    EXPECT_FALSE(tb->modifyFontLocal(byId(u"b"), EID_FONT, red, true, nothing));
    // Still two children, the text and the B: a new FONT around the B would have become its
    // parent, with one child.
    EXPECT_EQ(byId(u"b")->getParentNode()->getChildLength(), 2);
}

TEST_F(ModifyFont, ChildFontsTakeTheModelAndPlainOnesGo) {
    load("<p id=p><font size=2>a</font><b><font color=red size=3>b</font></b></p>");
    Element* noSize = model(EID_FONT, {{u"SIZE", u""}});
    // Without create: the model's attributes and the remove-model's go from every FONT; the
    // FONTs left without attributes are taken out.
    Element* red = model(EID_FONT, {{u"COLOR", u"red"}});
    // The first FONT loses SIZE, the second COLOR and SIZE; both end up bare and are replaced by
    // their content. The B is not of the asked kind and stays.
    EXPECT_TRUE(tb->modifyChildFont(byId(u"p"), EID_FONT, red, noSize, false));
    EXPECT_EQ(shapeOf(byId(u"p")), "\"a\" B(\"b\")");

    load("<p id=p><font size=2>a</font><b><font size=3>b</font></b></p>");
    Element* green = model(EID_FONT, {{u"COLOR", u"green"}});
    // No FONT here has a COLOR to lose and no remove-model is given, so both keep their SIZE and
    // stay, yet the call returns true.
    EXPECT_TRUE(tb->modifyChildFont(byId(u"p"), EID_FONT, green, nullptr, false));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\") B(FONT(\"b\"))");

    tb->fontSizeByBigSmall = true;
    EXPECT_FALSE(tb->modifyChildFont(byId(u"p"), EID_FONT, green, nullptr, true));
}

TEST_F(ModifyFont, ChildFontMergedIntoThePrecedingOneIsNotVisitedAgain) {
    // (An empty remove-model: inside a FONT that already carries the model nothing is added.)
    load("<p id=p><font color=green>a</font><font color=red><i>b</i></font></p>");
    Element* green = model(EID_FONT, {{u"COLOR", u"green"}});
    Element* nothing = model(EID_FONT, {});
    // The red FONT turns green, equals its neighbour and hands over its I. The walk has to go on
    // from a place that is still in the tree.
    EXPECT_TRUE(tb->modifyChildFont(byId(u"p"), EID_FONT, green, nothing, true));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\" I(\"b\"))");
}

}  // namespace
