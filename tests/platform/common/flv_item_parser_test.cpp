// The video player's parameter string: items read, changed and written back in order.
#include "platform/common/ZynFlvItemParser.h"

#include <gtest/gtest.h>

TEST(FlvItemParser, ItemsReadChangedAndWrittenBackInOrder) {
    CZynFlvItemParser p(u"player.swf?file=movie.flv&x=1& IMAGE =still.jpg&flag");
    EXPECT_EQ(p.getValue(CString()), CString(u"player.swf"));
    EXPECT_EQ(p.getValue(p.fileKey), CString(u"movie.flv"));
    EXPECT_EQ(p.getValue(p.imageKey), CString(u"still.jpg"));
    EXPECT_TRUE(p.getValue(p.skinKey).IsEmpty());
    p.setValue(p.fileKey, u"a&b.flv");
    p.setValue(p.skinKey, u"s.swf");
    p.setValue(CString(), u"p?.swf");
    EXPECT_EQ(p.getStream(), CString(u"p%3F.swf?file=a%26b.flv&x=1& IMAGE =still.jpg&flag&skin=s.swf"));
    // Keyed items alone, a player alone, and nothing.
    EXPECT_EQ(CZynFlvItemParser(u"file=m.flv&image=i.jpg").getStream(), CString(u"file=m.flv&image=i.jpg"));
    EXPECT_TRUE(CZynFlvItemParser(u"file=m.flv").getValue(CString()).IsEmpty());
    EXPECT_EQ(CZynFlvItemParser(u"player.swf").getStream(), CString(u"player.swf"));
    EXPECT_EQ(CZynFlvItemParser(u"player.swf?").getStream(), CString(u"player.swf"));
    EXPECT_EQ(CZynFlvItemParser(u"").getStream(), CString());
    EXPECT_EQ(CZynFlvItemParser(u"a=1&&b=2").getStream(), CString(u"a=1&&b=2"));
}
