/*
 * Checks the static helpers of CZynTktUtil: the kind of a file, the kind of an image, applet
 * folders, preview pictures and line-break counts. The first two tests go by the path's text, with
 * paths that are not made beforehand. The later ones write small files into a TempFolder first,
 * because there the answer depends on what is on the disk. Where a file is added between two
 * calls, the order matters: the same question is asked before and after, and the answer has to
 * change.
 */
#include "platform/toolkit/TktUtil.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

TEST(CZynTktUtil, KindsByExtension) {
    struct Row {
        const char16_t* path;
        int kind;
    } rows[] = {
        {u"/s/index.HTML", TKT_HTML},        {u"file:///s/a.gif?x=1", TKT_IMAGE},
        {u"http://h/sound.mid", TKT_SOUND},  {u"Applet.class", TKT_JAVA_CLASS},
        {u"site.css", TKT_STYLE_SHEET},      {u"app.js", TKT_SCRIPT},
        {u"memo.txt", TKT_TEXT},             {u"table.csv", TKT_CSV},
        {u"news.cdf", TKT_CHANNEL},          {u"lib.jar", TKT_JAVA_ARCHIVE},
        {u"page.jsp", TKT_JSP},              {u"movie.flv", TKT_VIDEO},
        {u"anim.swf", TKT_FLASH},            {u"feed.rss", TKT_FEED},
        {u"/s/.htaccess", TKT_ACCESS_CONTROL}, {u"report.docx", TKT_WORD},
        {u"slides.ppt", TKT_PRESENTATION},   {u"sheet.xlsx", TKT_SPREADSHEET},
        {u"noext", TKT_UNKNOWN},             {u"", TKT_UNKNOWN},
        {u"/s/data.xml", TKT_XML},
        // Programme files: by the guides' extensions, and by the names of the guides'
        // programme pages whatever their extension says.
        {u"/tv/tonight.tvpi", TKT_PROGRAMME}, {u"week.TVPID", TKT_PROGRAMME},
        {u"guide.epg", TKT_PROGRAMME},       {u"http://tv.example/iepg.php?id=7", TKT_PROGRAMME},
        {u"/g/GigaPocket.PHP3", TKT_PROGRAMME}, {u"file:///g/tvpi.epg", TKT_PROGRAMME},
        {u"/g/index.php3", TKT_PHP},         {u"/g/iepg.php.bak", TKT_UNKNOWN},
    };
    // EXPECT lets the loop go on after a wrong row, and the path is streamed so that the message
    // says which row it was.
    for (const Row& r : rows) EXPECT_EQ(CZynTktUtil::whatKindOfFile(r.path, false), r.kind) << CString(r.path).toUtf8();
}

// Letter case is ignored character by character as the library's strings ignore it, also
// for a letter outside ASCII whose lower case is an ASCII one.
TEST(CZynTktUtil, ExtensionsIgnoreCaseAsStringsDo) {
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(u"/s/FAV.Ico", false), TKT_IMAGE);
    // U+0130, the dotted capital I, has i as its lower case, so this reads as .ico.
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(u"/s/fav.\u0130CO", false), TKT_IMAGE);
    // U+00EF is a letter of its own and does not fold to i, so .gif is not matched.
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(u"/s/a.g\u00EFf", false), TKT_UNKNOWN);
    // The extension has to match whole: html5 is longer than html, and ht is shorter.
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(u"/s/a.html5", false), TKT_UNKNOWN);
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(u"/s/a.ht", false), TKT_UNKNOWN);
}

TEST(CZynTktUtil, XmlFilesAreLookedIntoForFeeds) {
    TempFolder dir;
    CString rss = dir.write("index.xml", "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel/></rss>");
    CString atom = dir.write("atom.xml", "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"/>");
    CString plain = dir.write("data.xml", "<?xml version=\"1.0\"?><items/>");
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(rss, false), TKT_FEED);
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(u"file://" + atom, false), TKT_FEED);
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(plain, false), TKT_XML);
    CString gif = dir.write("picture", "GIF89a....");
    // The name has no extension, so it tells nothing; with true as the second argument the GIF89a
    // at the start of the file decides.
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(gif, false), TKT_UNKNOWN);
    EXPECT_EQ(CZynTktUtil::whatKindOfFile(gif, true), TKT_IMAGE);
}

TEST(CZynTktUtil, ImagesAppletsPreviewsAndLineBreaks) {
    EXPECT_EQ(CZynTktUtil::whatKindOfImage(u"a.GIF"), TKT_IMAGE_GIF);
    EXPECT_EQ(CZynTktUtil::whatKindOfImage(u"a.jpeg"), TKT_IMAGE_JPEG);
    EXPECT_EQ(CZynTktUtil::whatKindOfImage(u"a.png"), TKT_IMAGE_PNG);
    EXPECT_EQ(CZynTktUtil::whatKindOfImage(u"logo.mif"), TKT_IMAGE_MIF);
    EXPECT_EQ(CZynTktUtil::whatKindOfImage(u"a.bmp"), TKT_IMAGE_NONE);
    EXPECT_TRUE(CZynTktUtil::isImageFile(u"x.png"));

    TempFolder dir;
    dir.write("Clock/Clock.class", "");
    // The class file alone is not enough. The answer turns once Clock.htm stands beside it, and a
    // slash at the end of the folder's path does not disturb it.
    EXPECT_FALSE(CZynTktUtil::isAppletFile(dir / "Clock"));
    dir.write("Clock/Clock.htm", "<applet>");
    EXPECT_TRUE(CZynTktUtil::isAppletFile(dir / "Clock/"));
    CString base;
    EXPECT_TRUE(CZynTktUtil::contGetBasename(dir / "Clock/", base));
    EXPECT_EQ(base, u"Clock");

    CString part = dir.write("parts/menu.htm", "<div/>");
    EXPECT_FALSE(CZynTktUtil::isPreviewFileExists(part));
    dir.write("parts/menu.png", "png");
    EXPECT_TRUE(CZynTktUtil::isPreviewFileExists(part));

    // The pair \r\n is one break, and a lone \n or \r is one each: 1 + 1 + 1 = 3.
    EXPECT_EQ(CZynTktUtil::countNewLine(u"a\r\nb\nc\rd"), 3);
    EXPECT_EQ(CZynTktUtil::countNewLine(u"a\r\n\r\n", 4), 2);
    EXPECT_EQ(CZynTktUtil::countNewLine(nullptr), 0);
}
