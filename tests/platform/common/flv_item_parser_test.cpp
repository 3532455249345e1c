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

// A keyed item is form data, read as the player reads it ("+" a blank, "%2B" a plus) into
// the URL it names, and written again for a URL so that it reads back the same; escapes
// that belong to the URL itself ("%3F" of a name) stay. The player movie is a URL as it
// stands.
TEST(FlvItemParser, ItemValuesReadAsFormDataAndWrittenBackTheSame) {
    struct Case {
        const char16_t* written;
        bool player;
        const char16_t* url;
        const char16_t* again;
    } cases[] = {
        {u"media/a%2Bb.flv", false, u"media/a+b.flv", u"media/a%2Bb.flv"},
        {u"media/a+b.flv", false, u"media/a%20b.flv", u"media/a%20b.flv"},
        {u"a%26b%3db.flv", false, u"a&b=b.flv", u"a%26b%3Db.flv"},
        {u"a%3Fb%23c.flv", false, u"a%3Fb%23c.flv", u"a%3Fb%23c.flv"},
        {u" caf%C3%A9 .flv ", false, u"caf%C3%A9 .flv", u"caf%C3%A9%20.flv"},
        {u"p/player+x.swf", true, u"p/player+x.swf", u"p/player+x.swf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.written).toUtf8());
        const CString url = CZynFlvItemParser::itemUrl(c.written, c.player);
        EXPECT_EQ(url, CString(c.url));
        EXPECT_EQ(CZynFlvItemParser::itemValue(url, c.player), CString(c.again));
    }
    EXPECT_EQ(CZynFlvItemParser::itemValue(u"a b&c+d#e?f.flv", false), CString(u"a%20b%26c%2Bd%23e%3Ff.flv"));
    EXPECT_EQ(CZynFlvItemParser::itemValue(u"p/a+b&c?.swf", true), CString(u"p/a+b%26c%3F.swf"));

    // In a string: the URL read, a new URL written in the same form.
    CZynFlvItemParser p(u"player.swf?file=media/a%2Bb.flv&image=i.jpg");
    EXPECT_EQ(p.getValue(p.fileKey), CString(u"media/a+b.flv"));
    EXPECT_TRUE(p.hasItem(p.imageKey));
    EXPECT_FALSE(p.hasItem(p.skinKey));
    p.setValue(p.fileKey, u"../video/a+b.flv");
    EXPECT_EQ(p.getStream(), CString(u"player.swf?file=../video/a%2Bb.flv&image=i.jpg"));
}
