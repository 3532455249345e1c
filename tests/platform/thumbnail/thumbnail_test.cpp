// Page thumbnails: the page's background over the area drawn with its text in the fonts and
// colours of its inline formatting, and pictures of the asked size written as PNG only in
// the one format and depth there is.
#include "platform/thumbnail/CZynThumbNailBase.h"

#include "platform/image/RasterPng.h"
#include "platform/windows/CDC.h"
#include "platform/windows/Raster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ThumbNail, BackgroundIsTheBodyColour) {
    struct Case {
        const char* name;
        const char16_t* html;
        COLORREF expected;
    };
    const Case cases[] = {
        {"hex with #", u"<body bgcolor=\"#FF8000\">x</body>", RGB(255, 128, 0)},
        {"hex without #", u"<body bgcolor=\"00ff00\">x</body>", RGB(0, 255, 0)},
        {"name", u"<body bgcolor=\" Navy \">x</body>", RGB(0, 0, 128)},
        {"not a colour", u"<body bgcolor=\"#12\">x</body>", RGB(255, 255, 255)},
        {"none", u"<p>x</p>", RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZynThumbNailBase thumb(c.html, false, false, false, nullptr, nullptr, false, true, true);
        ASSERT_NE(thumb.getDomDocument(), nullptr);
        EXPECT_EQ(thumb.getBackgroundColor(), c.expected);
        ZynRaster raster(10, 8, RGB(1, 2, 3));
        CDC dc(raster);
        EXPECT_TRUE(thumb.draw(&dc, CRect(2, 2, 6, 6), 0));
        EXPECT_EQ(raster.pixel(3, 3), c.expected);
        EXPECT_EQ(raster.pixel(0, 0), RGB(1, 2, 3)) << "drawn outside its rectangle";
    }
}

// The rows of a picture with a pixel other than white, and the pixels that are not white.
struct Ink {
    int rows = 0;
    int pixels = 0;
};
Ink inkOf(const ZynRaster& r) {
    Ink ink;
    for (int y = 0; y < r.height(); ++y) {
        int n = 0;
        for (int x = 0; x < r.width(); ++x) n += r.pixel(x, y) != RGB(255, 255, 255);
        ink.rows += n > 0;
        ink.pixels += n;
    }
    return ink;
}

ZynRaster drawn(const char16_t* html, int width = 240, int height = 80) {
    ZynRaster raster(width, height, RGB(1, 2, 3));
    CDC dc(raster);
    CZynThumbNailBase thumb(html, false, false, false, nullptr, nullptr, false, true, true);
    EXPECT_TRUE(thumb.draw(&dc, CRect(0, 0, width, height), 0));
    return raster;
}

TEST(ThumbNail, TheTextIsDrawnInItsFontsAndColours) {
    const ZynRaster plain = drawn(u"<body>Sample text</body>");
    EXPECT_GT(plain.countPixels(RGB(0, 0, 0)), 20) << "black by default";
    EXPECT_EQ(plain.countPixels(RGB(255, 0, 0)), 0);
    EXPECT_GT(drawn(u"<body><font color=red>Sample text</font></body>").countPixels(RGB(255, 0, 0)), 20);
    EXPECT_GT(drawn(u"<body text=\"#0000FF\">Sample text</body>").countPixels(RGB(0, 0, 255)), 20);
    EXPECT_GT(inkOf(drawn(u"<body><b>Sample text</b></body>")).pixels, inkOf(plain).pixels * 11 / 10) << "bold";
    EXPECT_GT(inkOf(drawn(u"<body><font size=6>Sample</font></body>")).rows,
              inkOf(drawn(u"<body><font size=2>Sample</font></body>")).rows * 3 / 2) << "size";
    EXPECT_GT(inkOf(drawn(u"<body><u>Sample text</u></body>")).pixels, inkOf(plain).pixels + 30) << "the underline";
    // Lines break at blanks and at blocks; what is below the area is not drawn.
    EXPECT_GT(inkOf(drawn(u"<body><p>one</p><p>two</p></body>")).rows, inkOf(drawn(u"<body>one two</body>")).rows * 3 / 2);
    const ZynRaster narrow = drawn(u"<body>words that wrap on a narrow page</body>", 60, 200);
    EXPECT_GT(inkOf(narrow).rows, inkOf(plain).rows * 2);
    // A thumbnail of a view five times as wide draws the page five times smaller.
    ZynRaster small(96, 64, RGB(1, 2, 3));
    {
        CDC dc(small);
        CZynThumbNailBase thumb(u"<body><font size=7>Big</font></body>", false, false, false, nullptr, nullptr, false,
                                true, true);
        thumb.setViewSize(480, 320);
        ASSERT_TRUE(thumb.draw(&dc, CRect(0, 0, 96, 64), 0));
    }
    EXPECT_GT(inkOf(small).rows, 0);
    EXPECT_LT(inkOf(small).rows, inkOf(drawn(u"<body><font size=7>Big</font></body>", 96, 64)).rows / 2);
    ZynRaster tiny(100, 60, RGB(1, 2, 3));
    {
        CDC dc(tiny);
        CZynThumbNailBase thumb(u"<body>words<br>more<br>and more<br>again and again</body>", false, false, false,
                                nullptr, nullptr, false, true, true);
        ASSERT_TRUE(thumb.draw(&dc, CRect(10, 10, 50, 30), 0));
    }
    EXPECT_EQ(tiny.countPixels(RGB(1, 2, 3)), 100 * 60 - 40 * 20) << "nothing outside the area";
}

TEST(ThumbNail, DrawRefusesWhatItCannotDraw) {
    CZynThumbNailBase thumb(u"<body>x</body>", false, false, false, nullptr, nullptr, false, true, true);
    ZynRaster raster(4, 4);
    CDC dc(raster);
    EXPECT_FALSE(thumb.draw(nullptr, CRect(0, 0, 4, 4), 0));
    EXPECT_FALSE(thumb.draw(&dc, CRect(2, 2, 2, 4), 0));
    CZynThumbNailBase unread(u"/nonexistent/zyn/page.html", true, false, true, nullptr, nullptr, false, true, true);
    EXPECT_EQ(unread.getDomDocument(), nullptr);
    EXPECT_FALSE(unread.draw(&dc, CRect(0, 0, 4, 4), 0));
}

TEST(ThumbNail, CreateThumbNailWritesThePictureWholeOrNotAtAll) {
    const fs::path dir = fs::temp_directory_path() / ("zyn_thumbnail_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream(dir / "page.html") << "<html><body bgcolor=red></body></html>";
    }
    CZynThumbNailBase thumb(CString::fromUtf8((dir / "page.html").string()), true, false, true,
                            nullptr, nullptr, false, true, true);
    ASSERT_NE(thumb.getDomDocument(), nullptr);
    const CString png = CString::fromUtf8((dir / "t.png").string());
    EXPECT_FALSE(thumb.createThumbNail(png, CSize(96, 64), 1, -1)) << "no such format";
    EXPECT_FALSE(thumb.createThumbNail(png, CSize(96, 64), 2, 8)) << "no such depth";
    EXPECT_FALSE(thumb.createThumbNail(png, CSize(0, 64), 2, -1));
    EXPECT_FALSE(fs::exists(dir / "t.png"));

    ASSERT_TRUE(thumb.createThumbNail(png, CSize(30, 20), 2, -1));
    std::ifstream in(dir / "t.png", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZynRaster raster;
    ASSERT_TRUE(ZynImage::decodeRasterPng(bytes.data(), bytes.size(), raster));
    EXPECT_EQ(raster.width(), 30);
    EXPECT_EQ(raster.height(), 20);
    EXPECT_EQ(raster.countPixels(RGB(255, 0, 0)), 30 * 20);
    fs::remove_all(dir);
}

// A page that is one table is drawn as that table: a grid of its cells filling the width
// and height it asks for, each cell's background, borders, text colour and weight from the
// page's style sheet (the cascade: a class over the element's rule), its text drawn. A page
// with anything else beside the table is drawn as words.
TEST(ThumbNail, APageOfOneTableIsDrawnAsItsCells) {
    const char16_t* html =
        u"<html><head><style>td { border: 1px solid #00ff00; background-color: #ffff00 }"
        u" .head { background-color: #0000ff; color: #ffffff; border-bottom: 3px solid #ff0000 }</style></head>"
        u"<body><table width=\"100%\" height=\"100%\"><tr><td class=head>Name</td><td class=head>Age</td></tr>"
        u"<tr><td>Ann</td><td>31</td></tr></table></body></html>";
    CZynThumbNailBase thumb(html, false, false, false, nullptr, nullptr, false, false, false);
    ASSERT_NE(thumb.getDomDocument(), nullptr);
    ZynRaster raster(100, 60, RGB(128, 128, 128));
    CDC dc(raster);
    ASSERT_TRUE(thumb.draw(&dc, CRect(0, 0, 100, 60), 0));
    // Two rows of 30 pixels, two columns of 50: the header row blue, the other yellow.
    EXPECT_EQ(raster.pixel(25, 10), RGB(0, 0, 255));
    EXPECT_EQ(raster.pixel(75, 10), RGB(0, 0, 255));
    EXPECT_EQ(raster.pixel(10, 50), RGB(255, 255, 0));
    // Borders: the class's bottom line over the rule's, the rule's elsewhere.
    EXPECT_EQ(raster.pixel(25, 28), RGB(255, 0, 0));
    EXPECT_EQ(raster.pixel(25, 27), RGB(255, 0, 0));
    EXPECT_EQ(raster.pixel(0, 45), RGB(0, 255, 0));
    EXPECT_EQ(raster.pixel(99, 45), RGB(0, 255, 0));
    EXPECT_EQ(raster.countPixels(RGB(128, 128, 128)), 0) << "the table fills the area";
    std::vector<std::u16string> texts;
    for (const ZynDrawCall& call : raster.callsNamed("DrawText")) texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Name", u"Age", u"Ann", u"31"}));
    // The header text in white on its blue.
    CRect head(0, 0, 100, 26);
    EXPECT_GT(raster.countPixels(RGB(255, 255, 255), &head), 5);

    CZynThumbNailBase words(u"<body><p>Intro</p><table><tr><td>x</td></tr></table></body>", false, false, false, nullptr,
                            nullptr, false, false, false);
    ZynRaster page(100, 60);
    CDC pageDc(page);
    ASSERT_TRUE(words.draw(&pageDc, CRect(0, 0, 100, 60), 0));
    EXPECT_TRUE(page.callsNamed("FillSolidRect").size() == 1u) << "only the page's background, no cells";
}

}  // namespace
