// Text direction: the DIR attribute of one element.
#include "format_fixture.h"

using namespace format_test;

namespace {

class Direction : public FormatTest {};

TEST_F(Direction, SetAndRemoveDir) {
    load("<p id=p dir=rtl>x<bdo id=b dir=rtl>y</bdo><br id=br></p>");
    EXPECT_TRUE(tb->setDirAttr(byId(u"p"), u"ltr"));
    EXPECT_EQ(attr(byId(u"p"), u"DIR"), "ltr");
    EXPECT_TRUE(tb->setDirAttr(byId(u"p"), u""));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"DIR"));

    // A BDO means nothing without a direction: an empty value keeps it.
    EXPECT_TRUE(tb->setDirAttr(byId(u"b"), u""));
    EXPECT_EQ(attr(byId(u"b"), u"DIR"), "rtl");
    EXPECT_TRUE(tb->setDirAttr(byId(u"b"), u"ltr"));
    EXPECT_EQ(attr(byId(u"b"), u"DIR"), "ltr");

    // An element whose type has no DIR takes none.
    EXPECT_FALSE(tb->setDirAttr(byId(u"br"), u"rtl"));
    EXPECT_FALSE(byId(u"br")->hasAttribute(u"DIR"));
    EXPECT_FALSE(tb->setDirAttr(nullptr, u"rtl"));
}

TEST_F(Direction, CanSetDirFollowsTheElementsType) {
    load("<p id=p>x<br id=br><span id=s>y</span></p>");
    EXPECT_TRUE(tb->canSetDirAttr(byId(u"p")));
    EXPECT_TRUE(tb->canSetDirAttr(byId(u"s")));
    EXPECT_FALSE(tb->canSetDirAttr(byId(u"br")));
    EXPECT_FALSE(tb->canSetDirAttr(nullptr));
}

}  // namespace
