// The image collectors: which local pictures become records, what each record knows of its
// picture, and the device-profile verdicts (format, size, bytes) with the size attributes
// written into IMG elements whose picture needs nothing.
#include "links/ImgUrlManipulator.h"
#include "links/PvcImgUrlManipulator.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/dtd/TagCheckDefinition.h"
#include "platform/files/TempFolder.h"
#include "platform/image/picoImage.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/toolkit/Engineers.h"

#include "LinksTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zyntest;

namespace {

// A picture of w x h noise-free pixels written as fmt ("png", "jpg", "gif") at path.
void makePicture(const CString& path, int w, int h, const char* fmt) {
    // Widening w before the product keeps the byte count from being computed in int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // The cast wraps at 256, so red climbs by 28 per pixel and starts over: at pixel 10, i is
        // 40 and 280 becomes 24.
        px[i] = static_cast<std::uint8_t>(i * 7);
        px[i + 1] = 80;
        px[i + 2] = 160;
        px[i + 3] = 255;
    }
    picoImage img;
    ASSERT_TRUE(img.set_rgba(w, h, px));
    const std::string f = fmt;
    // Any format name other than png and jpg gives a GIF.
    const int n = f == "png" ? img.write_png(path, nullptr) : f == "jpg" ? img.write_jpeg(path, nullptr)
                                                                        : img.write_gif(path, nullptr);
    ASSERT_GT(n, 0);
}

// Two frames of one pixel each.
std::string twoFrameGif() {
    // The lengths are passed explicitly because the data contains zero bytes, at which a plain C
    // string would end. Changing the bytes means counting them again.
    const std::string frame("\x21\xF9\x04\x00\x0A\x00\x00\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 23);
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19) + frame + frame + "\x3B";
}

// Holds what a collector is built from but does not scan, because the tests use different
// collectors. page.html is just a name for resolving links; no such file is written.
struct Page {
    explicit Page(const TempFolder& dir, const std::string& body)
        : doc(parseDoc("<html><body>" + body + "</body></html>")), src(dir / "page.html") {}
    DocPtr doc;
    CString src;
    CZynUrlManSiteAdapter adapter;
};

// Records come in the order in which their first places were found. The cast gives null for a
// record of another type.
CImgUrlRec* imgRec(CUrlManipulator& m, int i) { return dynamic_cast<CImgUrlRec*>(m.getUrlRecs()[i]); }

}  // namespace

TEST(ImgCollector, KeepsExistingLocalPicturesOnce) {
    TempFolder dir;
    makePicture(dir / "a.png", 4, 3, "png");
    dir.write("anim.gif", twoFrameGif());
    dir.write("broken.gif", "not a picture at all");
    dir.write("other.html", "<html></html>");
    Page p(dir, R"(<img src="a.png"><img src="missing.png"><img src="http://example.com/x.png">
                  <a href="other.html">page</a><img src="a.png"><img src="anim.gif"><img src="broken.gif">)");
    CImgUrlManipulator m(p.adapter, p.src, CString(), nullptr, p.doc.get(), false);
    m.enumNodeUrls(nullptr, nullptr);

    // What remains is a.png, anim.gif and broken.gif. The missing file, the remote picture and the
    // link to a page give no records.
    ASSERT_EQ(m.getUrlRecs().GetSize(), 3);
    CImgUrlRec* a = imgRec(m, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nodeRecs.GetSize(), 2);  // one record, both places
    ASSERT_NE(a->image, nullptr);
    EXPECT_EQ(a->image->width(), 4);
    EXPECT_EQ(a->sourceKind, IMG_SOURCE_PLAIN);
    EXPECT_EQ(imgRec(m, 1)->sourceKind, IMG_SOURCE_ANIMATED);
    EXPECT_EQ(imgRec(m, 2)->image, nullptr);  // kept, with no picture
    EXPECT_EQ(imgRec(m, 2)->sourceKind, 0);
}

TEST(ImgCollector, LinksToPicturesUnderTheRootAndStyleSheets) {
    TempFolder dir;
    SiteHolder site(dir, "site");
    dir.write("site/pics/readme.txt", "");  // the folder
    makePicture(dir / "site/pics/b.png", 2, 2, "png");
    makePicture(dir / "far.png", 2, 2, "png");
    dir.write("site/style.css", "p { color: red }");
    DocPtr doc = parseDoc(R"(<html><body><a href="pics/b.png">b</a><a href="../far.png">far</a>
        <link rel="stylesheet" href="style.css"><img src="../far.png"><img src="/pics/b.png"></body></html>)");
    CZynUrlManSiteAdapter adapter;
    CImgUrlManipulator m(adapter, dir / "site/page.html", CString(), nullptr, doc.get(), true);
    // With the site given, /pics/b.png resolves from the site's root to the same file as the link
    // pics/b.png, so both places share one record.
    m.enumNodeUrls(site.site, nullptr);

    std::vector<std::string> names;
    // A record keeps the text of its first place, so the shared picture is listed as pics/b.png.
    for (CUrlRec* r : m.getUrlRecs()) names.push_back(r->getWrittenText().toUtf8());
    // The far picture is collected for its IMG only: the link to it leaves the site's root.
    ASSERT_EQ(names, (std::vector<std::string>{"pics/b.png", "style.css", "../far.png"}));
    CImgUrlRec* b = imgRec(m, 0);
    EXPECT_NE(b->image, nullptr);
    EXPECT_EQ(b->nodeRecs.GetSize(), 2);
    EXPECT_NE(b->docRootMark, 0);  // the later place was written root-relative
    EXPECT_EQ(imgRec(m, 1)->image, nullptr);  // a style sheet: recorded, with no picture
}

TEST(ImgCollector, RecycleDataTypesGiveTheirBits) {
    EXPECT_EQ(CImgUrlRec::sourceKindOfDataType(16), 0x2000);
    EXPECT_EQ(CImgUrlRec::sourceKindOfDataType(15), 0x4000);
    EXPECT_EQ(CImgUrlRec::sourceKindOfDataType(0), 0x2);
    // Types without a bit of their own answer -1, which a caller must tell apart from a set of
    // bits.
    for (int untouched : {6, 9, 11, 17, -1}) EXPECT_EQ(CImgUrlRec::sourceKindOfDataType(untouched), -1);
}

TEST(MscCollector, RootExtensionsAndExclusions) {
    TempFolder dir;
    dir.write("X.JPG", "x");
    dir.write("y.jpe", "y");
    dir.write("z.gif", "z");
    dir.write("page2.htm", "<html></html>");
    Page p(dir, R"(<img src="X.JPG"><img src="y.jpe"><img src="z.gif"><a href="page2.htm">p</a>)");
    CStringArray excluded;
    excluded.Add(dir / "Z.GIF");  // differs only in case: still excluded
    // The first argument is the root that files must lie under and the second lists files to leave
    // out, compared without regard to case.
    CMscUrlManipulator m(dir.path(), &excluded, p.adapter, p.src, CString(), nullptr, p.doc.get(), false);
    m.enumNodeUrls(nullptr, nullptr);
    std::vector<std::string> names;
    for (CUrlRec* r : m.getUrlRecs()) names.push_back(r->getWrittenText().toUtf8());
    // The upper-case JPG counts as a known extension but jpe does not; z.gif falls to the
    // exclusion list.
    EXPECT_EQ(names, (std::vector<std::string>{"X.JPG", "page2.htm"}));

    // An empty root means that nothing is collected, even though the page's files exist.
    CMscUrlManipulator none(CString(), nullptr, p.adapter, p.src, CString(), nullptr, p.doc.get(), false);
    none.enumNodeUrls(nullptr, nullptr);
    EXPECT_EQ(none.getUrlRecs().GetSize(), 0);
}

TEST(PvcFitting, FitSizeKeepsProportionsTruncated) {
    struct Case {
        int w, h, maxW, maxH;
        bool fits;
        int fitW, fitH;
    };
    // A limit of 0 means no limit. For 300x900 both limits are exceeded and the height decides:
    // 300 * 320 / 900 = 106.67, cut to 106. The 1000x10 row expects 6 although the exact
    // proportion is 7, so changing to whole-number arithmetic would break it.
    const Case cases[] = {
        {400, 300, 240, 320, false, 240, 180},
        {640, 480, 0, 200, false, 266, 200},
        {1000, 10, 700, 0, false, 700, 6},
        {240, 320, 240, 320, true, 0, 0},  // equal to the limits fits
        {300, 900, 240, 320, false, 106, 320},
        {5000, 5000, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from zero in each round, because a picture that fits must leave the size at 0x0.
        CSize fit(0, 0);
        EXPECT_EQ(CPvcImgUrlManipulator::fitSize(c.w, c.h, CSize(c.maxW, c.maxH), fit), c.fits) << c.w << "x" << c.h;
        EXPECT_EQ(fit.cx, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(fit.cy, c.fitH) << c.w << "x" << c.h;
    }
}

TEST(PvcFitting, FormatAllowedByTheTargetList) {
    std::u16string error;
    DocumentTypeRef gifJpeg = zynReadTagCheckDefinition(
        "<tag-check-definition base='i-mode'><images formats='GIF JPEG'/></tag-check-definition>", u"t", &error);
    DocumentTypeRef other = zynReadTagCheckDefinition(
        "<tag-check-definition base='i-mode'><images formats='BMP'/></tag-check-definition>", u"t", &error);
    ASSERT_TRUE(gifJpeg && other);
    // Every call below overwrites this, also when the format is allowed.
    int target = 0;
    EXPECT_FALSE(CPvcImgUrlManipulator::isFormatAllowed(u"a.png", target, gifJpeg.get()));
    EXPECT_EQ(target, 2);
    EXPECT_TRUE(CPvcImgUrlManipulator::isFormatAllowed(u"a.jpg", target, gifJpeg.get()));
    EXPECT_EQ(target, 3);
    // A list with BMP alone offers no format to convert to, so the PNG is let through and the
    // target is -1.
    EXPECT_TRUE(CPvcImgUrlManipulator::isFormatAllowed(u"a.png", target, other.get()));
    EXPECT_EQ(target, -1);
}

class PvcCollect : public ::testing::Test {
protected:
    // Installs a process-wide engineer that is given a plain pointer to the definition. The dtd
    // member keeps the definition alive, and TearDown() uninstalls the engineer before the
    // fixture's members are destroyed.
    void SetUp() override {
        std::u16string error;
        dtd = zynReadTagCheckDefinition(
            "<tag-check-definition base='i-mode'><images formats='GIF JPEG' max-width='240' max-height='320'/>"
            "</tag-check-definition>",
            u"t", &error);
        ASSERT_TRUE(dtd);
        CDOMEngineer::install().setTagChkDtd(dtd.get());
    }
    void TearDown() override { CDOMEngineer::uninstall(); }

    CPvcImgUrlRec* rec(CPvcImgUrlManipulator& m, int i) { return dynamic_cast<CPvcImgUrlRec*>(m.getUrlRecs()[i]); }

    TempFolder dir;
    DocumentTypeRef dtd;
};

TEST_F(PvcCollect, VerdictsOfFormatAndSize) {
    makePicture(dir / "big.png", 400, 300, "png");
    makePicture(dir / "ok.gif", 20, 10, "gif");
    Page p(dir, R"(<img src="big.png"><img src="ok.gif"><img src="ok.gif" width="40%" height="5">)");
    CPvcImgUrlManipulator m(p.adapter, p.src, CString(), nullptr, p.doc.get(), 0, false);
    // Just big.png is recorded. ok.gif has an allowed format and size, so it needs no conversion
    // and is handled by writing size attributes into its IMG.
    EXPECT_EQ(m.enumLinkAndImageUrls(nullptr), 1);
    CPvcImgUrlRec* big = rec(m, 0);
    EXPECT_TRUE(big->formatNotAllowed);
    EXPECT_TRUE(big->convertFormat);
    EXPECT_EQ(big->targetFormat, 2);
    EXPECT_TRUE(big->sizeNotAllowed);
    // The width is the tighter limit: 300 * 240 / 400 = 180, well under the height limit of 320.
    EXPECT_EQ(big->fitWidth, 240);
    EXPECT_EQ(big->fitHeight, 180);
    EXPECT_EQ(big->attrWidth, 0);  // judged at its natural size

    Element* plain = nth(p.doc.get(), EID_IMG, 1);
    EXPECT_EQ(u8(plain->getAttribute(u"width")), "20");  // given its screen size
    EXPECT_EQ(u8(plain->getAttribute(u"height")), "10");
    Element* relative = nth(p.doc.get(), EID_IMG, 2);
    EXPECT_EQ(u8(relative->getAttribute(u"width")), "40%");  // the author's relative size stays
    EXPECT_EQ(u8(relative->getAttribute(u"height")), "5");
}

TEST_F(PvcCollect, APictureUsedTwiceKeepsItsWorstVerdict) {
    // The file's own 200x100 would fit the limits. It is the first IMG's 300x150 that does not, so
    // the size in the attributes is what gets judged.
    makePicture(dir / "p.gif", 200, 100, "gif");
    Page p(dir, R"(<img src="p.gif" width="300" height="150"><img src="p.gif" width="100" height="50">)");
    CPvcImgUrlManipulator m(p.adapter, p.src, CString(), nullptr, p.doc.get(), 0, false);
    ASSERT_EQ(m.enumLinkAndImageUrls(nullptr), 1);
    CPvcImgUrlRec* r = rec(m, 0);
    EXPECT_TRUE(r->sizeNotAllowed);  // the later, smaller IMG does not hide the first
    EXPECT_EQ(r->fitWidth, 240);
    // 150 * 240 / 300 = 120.
    EXPECT_EQ(r->fitHeight, 120);
    EXPECT_EQ(r->attrWidth, 300);
    EXPECT_EQ(r->attrHeight, 150);
    // The second IMG shows the picture at 100x50, which fits, so it is not added as a place to
    // convert.
    EXPECT_EQ(r->nodeRecs.GetSize(), 1);
    EXPECT_FALSE(r->formatNotAllowed);
}

TEST_F(PvcCollect, AFileAtTheByteLimitMustShrink) {
    makePicture(dir / "b.jpg", 30, 20, "jpg");
    // The size is measured from the written file, so the test holds whatever the JPEG writer
    // produces.
    const long long size = static_cast<long long>(dir.read("b.jpg").size());
    Page p(dir, R"(<img src="b.jpg">)");
    CPvcImgUrlManipulator atLimit(p.adapter, p.src, CString(), nullptr, p.doc.get(), static_cast<int>(size), false);
    ASSERT_EQ(atLimit.enumLinkAndImageUrls(nullptr), 1);
    // Format and dimensions are fine here, so the byte limit alone causes the verdict. The fit
    // size therefore stays at 30x20: fewer bytes are wanted, not fewer pixels.
    EXPECT_TRUE(rec(atLimit, 0)->sizeNotAllowed);
    EXPECT_EQ(rec(atLimit, 0)->fitWidth, 30);
    EXPECT_EQ(rec(atLimit, 0)->fitHeight, 20);

    // One byte more and the same file passes, which fixes the rule that the limit itself is
    // already too large.
    CPvcImgUrlManipulator above(p.adapter, p.src, CString(), nullptr, p.doc.get(), static_cast<int>(size) + 1, false);
    EXPECT_EQ(above.enumLinkAndImageUrls(nullptr), 0);
}
