// Background colour and images of elements, the page's wallpaper and the end of the
// wallpaper test.
#include "css_geometry_fixture.h"

#include "platform/common/ZynColorUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"

#include <memory>

using docutil_test::CssGeometryTest;
using docutil_test::narrow;

namespace {

// The CSS geometry fixture, with the page's BODY and an element's style at hand.
class BackgroundTest : public CssGeometryTest {
protected:
    // The same BODY that the util's wallpaper calls write to, so its STYLE can be compared before
    // and after.
    Element* body() { return doc->getBODYElement(); }
    std::string style(Element* e) { return narrow(e->getAttribute(u"style")); }
};

}  // namespace

// Each row gives the text, the expected result and the three components. Keywords match in mixed
// case, outer spaces are ignored, and 300 is cut to 255. 50% of 255 is 127.5 and comes out as 128.
// Four hex digits, non-hex letters, two components and the words transparent and inherit all count
// as not found.
TEST(ColorUtil, ReadsKeywordsHexAndRgbAndWritesHex) {
    struct Case {
        const char16_t* text;
        int found, r, g, b;
    } cases[] = {
        {u"red", 1, 255, 0, 0},           {u"RoyalBlue", 1, 65, 105, 225},
        {u"#abc", 1, 0xaa, 0xbb, 0xcc},   {u" #A0B1C2 ", 1, 0xa0, 0xb1, 0xc2},
        {u"rgb(1, 2, 300)", 1, 1, 2, 255}, {u"rgb(100%, 0%, 50%)", 1, 255, 0, 128},
        {u"transparent", 0, 0, 0, 0},     {u"#abcd", 0, 0, 0, 0},
        {u"#ggg", 0, 0, 0, 0},            {u"rgb(1,2)", 0, 0, 0, 0},
        {u"", 0, 0, 0, 0},                {u"inherit", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that a refused text still writes all three outputs: they come back
        // as 0, so only the return value tells "not found" from black.
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(ZynColorUtil::ColorNameToRGB(c.text, r, g, b), c.found) << narrow(c.text);
        EXPECT_EQ(r, c.r) << narrow(c.text);
        EXPECT_EQ(g, c.g) << narrow(c.text);
        EXPECT_EQ(b, c.b) << narrow(c.text);
    }
    // The red component sits in the lowest byte: 0x020000FF has FF there and becomes #FF0000, and
    // 0x00563412 is written from its low end as 12, 34, 56. The top byte 02 does not reach the
    // text.
    EXPECT_EQ(CZynRGBUtil::RGB2Str(0x020000FF).toUtf8(), "#FF0000");
    EXPECT_EQ(CZynRGBUtil::RGB2Str(0x00563412).toUtf8(), "#123456");
}

TEST_F(BackgroundTest, ReadsImagesAndColours) {
    // The ids cover a keyword, an unquoted URL, both kinds of quotes and an escaped quote inside a
    // quoted URL. BODY has no image at all.
    page(u"<body><p id=none style=\"background-image: none\">a</p>"
         u"<p id=pic style=\"background-image: url(pic.gif); background-color: red\">b</p>"
         u"<p id=quoted style='background-image: url(\"a b\\\".gif\")'>c</p>"
         u"<p id=single style=\"background-image: url('x.gif')\">d</p>"
         u"<p id=bad style=\"background-color: nonsense\">e</p></body>");
    struct Case {
        Element* element;
        const char* image;
    } cases[] = {
        {body(), ""}, {byId(u"none"), "none"}, {byId(u"pic"), "pic.gif"},
        {byId(u"quoted"), "a b\".gif"}, {byId(u"single"), "x.gif"},
    };
    for (const Case& c : cases) {
        // The preset "old" must be gone even for BODY: having no image is a success with an empty
        // string, while an explicit none comes back as the word "none".
        CString out(u"old");
        EXPECT_TRUE(util.getCssBgImage(c.element, out));
        EXPECT_EQ(out.toUtf8(), c.image);
    }
    unsigned long colour = 7;
    EXPECT_TRUE(util.getCssBgColor(byId(u"pic"), colour, false));
    EXPECT_EQ(colour, 0x020000FFul);
    // A value that is no colour gives false and also overwrites the output with 0xFFFFFFFF, so the
    // red read just before does not survive.
    EXPECT_FALSE(util.getCssBgColor(byId(u"bad"), colour, false));
    EXPECT_EQ(colour, 0xFFFFFFFFul);
}

TEST_F(BackgroundTest, ColoursOfStylesThatOverrideBgcolor) {
    // All three cells have bgcolor=red, and the sheet sets a background for x and y only. With
    // true as the third argument, the calls below answer whether a style overrides that attribute.
    page(u"<head><style>td.x { background-color: nonsense } td.y { background-color: #00ff00 }</style></head>"
         u"<body><table><tr><td id=x class=x bgcolor=red>1</td><td id=y class=y bgcolor=red>2</td>"
         u"<td id=z bgcolor=red>3</td></tr></table></body>");
    unsigned long colour = 7;
    // An unreadable colour in the sheet still counts as an override: the result is true and the
    // colour 0xFFFFFFFF. A caller has to check the colour as well as the result.
    EXPECT_TRUE(util.getCssBgColor(byId(u"x"), colour, true));
    EXPECT_EQ(colour, 0xFFFFFFFFul);
    EXPECT_TRUE(util.getCssBgColor(byId(u"y"), colour, true));
    EXPECT_EQ(colour, 0x0200FF00ul);
    // Reset to 7 so that the next call can be seen to leave the output alone when it returns
    // false.
    colour = 7;
    EXPECT_FALSE(util.getCssBgColor(byId(u"z"), colour, true));  // no style overrides it
    EXPECT_EQ(colour, 7ul);
}

TEST_F(BackgroundTest, WritesImageUrlsThatStayOneValue) {
    page(u"<body><p id=p>x</p></body>");
    // A plain name is written bare and one with a space gets quotes. In the third row the quotes
    // inside the URL are escaped, so its bracket and semicolon stay within the string and
    // color:red does not become a declaration of its own.
    struct Case {
        const char16_t* url;
        const char* written;
    } cases[] = {
        {u"pic.gif", "background-image: url(pic.gif)"},
        {u"my pic.gif", "background-image: url(\"my pic.gif\")"},
        {u"a\");color:red;x(\"", "background-image: url(\"a\\\");color:red;x(\\\"\")"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(util.setCssBgImage(byId(u"p"), c.url));
        // The rows share one element, so an exact match also shows that each write replaces the
        // previous image instead of adding a second declaration.
        EXPECT_EQ(style(byId(u"p")), c.written);
        CString back;
        util.getCssBgImage(byId(u"p"), back);
        // Reading back undoes the quoting and escaping, so the caller gets the URL exactly as it
        // was passed in.
        EXPECT_EQ(back, CString(c.url));
    }
    // The low byte 0x56 is red, then 0x34 and 0x12, which gives #563412. The leading 02 is not
    // written.
    EXPECT_TRUE(util.setCssBgColor(byId(u"p"), 0x02123456ul));
    EXPECT_NE(style(byId(u"p")).find("background-color: #563412"), std::string::npos);
}

TEST_F(BackgroundTest, BodyWallpaperFromAUrlAndFromTheUsersChoice) {
    page(u"<body style=\"background-image: url(old.gif)\"><p>x</p></body>");
    // With false as the second argument an image that BODY already has is kept: the call returns
    // false and the host is sent no update.
    EXPECT_FALSE(util.setBodyBGIMGStyle(u"new.gif", false, true));
    CString image;
    util.getCssBgImage(body(), image);
    EXPECT_EQ(image.toUtf8(), "old.gif");
    EXPECT_TRUE(host.updates.empty());

    // With true the existing image is replaced, a repeat is written with it, and the host gets its
    // single update.
    EXPECT_TRUE(util.setBodyBGIMGStyle(u"new.gif", true, true));
    util.getCssBgImage(body(), image);
    EXPECT_EQ(image.toUtf8(), "new.gif");
    EXPECT_NE(style(body()).find("background-repeat: repeat"), std::string::npos);
    ASSERT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(host.updates[0].hint, LPARAM(0x10002000));

    // The sample chooser cancelled: true, nothing changes.
    std::string before = style(body());
    // A bool in first place selects the overload that lets the user choose. Its true does not
    // prove that a wallpaper was written.
    for (bool x : {false, true}) EXPECT_TRUE(util.setBodyBGIMGStyle(true, x, true));
    EXPECT_EQ(style(body()), before);

    // Without a CSS manager the write fails and so does the wallpaper.
    host.cssManager = nullptr;
    EXPECT_FALSE(util.setBodyBGIMGStyle(u"third.gif", true, false));
}

TEST_F(BackgroundTest, LeavingTheWallpaperTestRestoresBodyWithoutAnUndoStep) {
    page(u"<body><p>x</p></body>");
    doc->closeUndoStep();
    // The mode is switched on by hand and no saved style is set, so leaving it must strip the
    // STYLE from BODY.
    util.testWallMode = true;
    util.setCssBgImage(body(), u"trial.gif");
    // Closing the step here makes the trial wallpaper one undo step of its own, which the undo
    // further down relies on.
    doc->closeUndoStep();
    // Counted after the trial was set, so that only updates sent by the exit are measured.
    size_t updates = host.updates.size();
    CZynTktDialogEngineer& dialogs = CZynTktDialogEngineer::install();
    util.exitWallpaperTestMode();
    EXPECT_FALSE(body()->hasAttribute(u"style"));
    EXPECT_FALSE(util.isTestWallMode());
    EXPECT_EQ(dialogs.wallpaperTestExits, 1);
    ASSERT_EQ(host.updates.size(), updates + 1);
    EXPECT_EQ(host.updates.back().hint, LPARAM(VIEWHINT_CONTENT));
    // Undo takes back the trial wallpaper (the last recorded step), not the restoration.
    doc->undo();
    // Had the restoration been recorded, this undo would have reverted it and brought trial.gif
    // back.
    EXPECT_FALSE(body()->hasAttribute(u"style"));
    CZynTktDialogEngineer::uninstall();

    // A saved wallpaper comes back with its repeat.
    util.testWallMode = true;
    // The saved value is a bare image URL, not a whole style text.
    util.wallpaperSavedStyle = u"saved.gif";
    util.leaveWallpaperTestMode();
    CString image;
    util.getCssBgImage(body(), image);
    EXPECT_EQ(image.toUtf8(), "saved.gif");
    EXPECT_NE(style(body()).find("background-repeat: repeat"), std::string::npos);
    // Not in the test: nothing happens.
    body()->removeAttribute(u"style");
    // The leave above already ended the mode, so this second call must not write saved.gif again.
    util.leaveWallpaperTestMode();
    EXPECT_FALSE(body()->hasAttribute(u"style"));
}
