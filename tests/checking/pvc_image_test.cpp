// The image check for target devices: the conversion dialog's rows, paths and choices, the
// size reduction's search, the whole check with its questions, and the banner lookup.
#include "checking/ZynPvcConvImgDlg.h"
#include "checking/ZynTagCheck.h"

#include "links/PvcImgUrlManipulator.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/dtd/TagCheckDefinition.h"
#include "platform/files/TempFolder.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/image/picoImage.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// A picture of w x h pixels, noisy (random colours) or in a few flat colours.
picoImage picture(int w, int h, bool noisy) {
    // The cast comes first so that the whole product is computed as size_t, four bytes to a pixel.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // The fixed seed gives the same noise on every run, so file sizes and search steps repeat.
    std::mt19937 random(7);
    // i / 4 % w is the pixel's column. In a flat picture 20 wide, columns 0 to 9 get the channels
    // 0, 40 and 80, and columns 10 to 19 get 200 in all three.
    for (std::size_t i = 0; i < px.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            px[i + c] = noisy ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>((i / 4 % w) < static_cast<std::size_t>(w / 2) ? 40 * c : 200);
        px[i + 3] = 255;
    }
    picoImage img;
    img.set_rgba(w, h, px);
    return img;
}

void writePicture(const CString& path, int w, int h, bool noisy = false) {
    picoImage img = picture(w, h, noisy);
    // The extension alone picks the writer, and any name that is neither png nor gif is written as
    // a JPEG of quality 95.
    const CString ext = getBaseExt(path.GetString());
    int n = 0;
    if (ext == u"png") n = img.write_png(path, nullptr);
    else if (ext == u"gif") n = img.write_gif(path, nullptr);
    else {
        vJpegProp q;
        q.quality = 95;
        n = img.write_jpeg(path, &q);
    }
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_GT(n, 0) << path.toUtf8();
}

std::string slurp(const TempFolder& dir, const char* name) { return dir.read(name); }

// Gives each test a temporary folder with a product root, an installed tag check definition and a
// page parsed from a snippet. A test writes its pictures, calls page, and then either collects the
// image records for the dialog or runs the whole check. The definition and the document are held
// here because the engineer and the manipulator are given plain pointers to them.
class PvcImage : public ::testing::Test {
protected:
    void SetUp() override {
        CString error;
        // The dialogs and questions take their texts from these resources, so they are loaded
        // first. A failure here keeps the test body from running.
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        std::filesystem::create_directories(dir.native("product/work"));
        CVykCommon::setProductRoot(dir / "product/");
        // The default for the tests: PNG is not allowed, and a picture may be at most 240 wide and
        // 320 high. A test that needs other rules calls useDefinition again, which replaces this
        // one.
        useDefinition("<images formats='GIF JPEG' max-width='240' max-height='320'/>");
    }
    void useDefinition(const std::string& images) {
        std::u16string error;
        dtd = zynReadTagCheckDefinition("<tag-check-definition base='i-mode'>" + images + "</tag-check-definition>",
                                        u"t", &error);
        ASSERT_TRUE(dtd);
        CDOMEngineer::install().setTagChkDtd(dtd.get());
    }
    void page(const std::string& body) { doc = parseDoc("<html><body>" + body + "</body></html>"); }
    // Needs page to have been called, as the records are gathered from the current document. The
    // image addresses are resolved against page.html in the temporary folder, so pictures must be
    // written relative to it.
    std::unique_ptr<CPvcImgUrlManipulator> collect(int limit = 0) {
        auto m = std::make_unique<CPvcImgUrlManipulator>(adapter, dir / "page.html", CString(), nullptr, doc.get(),
                                                         limit, false);
        m->enumLinkAndImageUrls(nullptr);
        return m;
    }
    // Gives null when the record is of another type. The index is not checked here, so tests
    // assert the number of records first.
    CPvcImgUrlRec* rec(CPvcImgUrlManipulator& m, int i) { return dynamic_cast<CPvcImgUrlRec*>(m.getUrlRecs()[i]); }
    // With an empty definition the check uses the one installed in the engineer, so useDefinition
    // decides the rules. The two flags are easily swapped: silent leaves out the questions,
    // relative puts the converted file beside its source.
    bool check(bool silent, bool relative = false, long limit = 0, const CString& definition = CString()) {
        CZynTagCheck tc;
        return tc.checkPvcImage(adapter, doc.get(), nullptr, definition, dir / "page.html", CString(), false, nullptr,
                                silent, relative, limit);
    }
    Element* img(int n = 0) { return nth(doc.get(), EID_IMG, n); }
    // The converted files of the work folder (the recycle database keeps its own folder there).
    std::vector<std::string> work() {
        // Whatever starts with two underscores is left out, so a test can compare the whole list
        // with the converted files it expects.
        std::vector<std::string> files;
        for (const std::string& name : dir.entries("product/work"))
            if (name.rfind("__", 0) != 0) files.push_back(name);
        return files;
    }

    TempFolder dir;
    DocumentTypeRef dtd;
    DocPtr doc;
    CZynUrlManSiteAdapter adapter;
};

// ---- The dialog -------------------------------------------------------------------------

TEST_F(PvcImage, NewNamesAndUniqueWorkPaths) {
    // Both x.png files would become x.gif in the one work folder, so the second needs another name
    // or it would overwrite the first.
    std::filesystem::create_directories(dir.native("a"));
    std::filesystem::create_directories(dir.native("b"));
    writePicture(dir / "a/x.png", 20, 10);
    writePicture(dir / "b/x.png", 20, 10);
    writePicture(dir / "c.png", 20, 10);
    page(R"(<img src="a/x.png"><img src="b/x.png"><img src="c.png">)");
    auto m = collect();
    ASSERT_EQ(m->getUrlRecs().GetSize(), 3);
    rec(*m, 2)->targetFormat = 3;  // a JPEG target keeps the name
    CZynPvcConvImgDlg dlg(m.get(), nullptr);
    // With m_bShow off, DoModal works out the targets and returns IDOK without a script to press
    // the button.
    dlg.m_bShow = false;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const CString work = dir / "product/work/";
    const CString first = rec(*m, 0)->getTargetUrl();
    const CString second = rec(*m, 1)->getTargetUrl();
    EXPECT_EQ(getBasePath(first.GetString()), work);
    EXPECT_EQ(getBaseName(first.GetString()), CString(u"x.gif"));
    // The second name is held only to being different, in the work folder and a gif; how it is
    // made unique is left open.
    EXPECT_NE(first, second);
    EXPECT_EQ(getBasePath(second.GetString()), work);
    EXPECT_EQ(getBaseExt(second.GetString()), u"gif");
    EXPECT_EQ(getBaseName(rec(*m, 2)->getTargetUrl().GetString()), u"c.png");
    EXPECT_TRUE(rec(*m, 0)->convertFormat);  // initial choices kept
}

TEST_F(PvcImage, BesideTheSourceNeverTheSourceItself) {
    // GIF is allowed, so only the size calls for a new file. Written beside the source it would be
    // big.gif again, and the dialog has to move on to big1.gif.
    writePicture(dir / "big.gif", 400, 300);
    page(R"(<img src="big.gif">)");
    auto m = collect();
    ASSERT_EQ(m->getUrlRecs().GetSize(), 1);
    CZynPvcConvImgDlg dlg(m.get(), nullptr);
    dlg.m_bShow = false;
    dlg.m_bUseWorkFolder = false;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(rec(*m, 0)->getTargetUrl(), dir / "big1.gif");
}

// Notes the state of the dialog right after its own initialisation, before the script clicks
// anything. The two flags start as the opposite of what the test expects, so the test fails if
// OnInitDialog is not reached.
struct ChoiceProbe : CZynPvcConvImgDlg {
    using CZynPvcConvImgDlg::CZynPvcConvImgDlg;
    bool convertEnabled = true, reduceEnabled = false;
    std::vector<std::string> column1, column2;
    BOOL OnInitDialog() override {
        BOOL r = CZynPvcConvImgDlg::OnInitDialog();
        convertEnabled = GetDlgItem(kConvertId)->IsWindowEnabled();
        reduceEnabled = GetDlgItem(kReduceId)->IsWindowEnabled();
        // The texts are copied out here so that they can still be compared after DoModal has
        // returned.
        for (int i = 0; i < m_lcImages.GetItemCount(); ++i) {
            column1.push_back(m_lcImages.GetItemText(i, 1).toUtf8());
            column2.push_back(m_lcImages.GetItemText(i, 2).toUtf8());
        }
        return r;
    }
};

TEST_F(PvcImage, TwoRowsOneTooLargeOnlyReduceIsOffered) {
    writePicture(dir / "small.gif", 100, 50);
    writePicture(dir / "big.gif", 400, 300);
    page(R"(<img src="small.gif" width="480" height="240"><img src="big.gif">)");
    auto m = collect();
    ASSERT_EQ(m->getUrlRecs().GetSize(), 2);
    CPvcImgUrlRec* small = rec(*m, 0);
    CPvcImgUrlRec* big = rec(*m, 1);
    // The first stands for a row with nothing to change in size.
    small->sizeNotAllowed = false;
    small->resizeImage = true;
    // The script must be queued before DoModal, which does not return until the dialog is closed.
    ZynScript::when(CZynPvcConvImgDlg::IDD).click(CZynPvcConvImgDlg::kReduceId).ok();
    ChoiceProbe dlg(m.get(), nullptr);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.convertEnabled);
    EXPECT_TRUE(dlg.reduceEnabled);
    // Reduce starts switched on for the large picture, so one click switches it off. The small
    // row, whose size is not at fault, must keep the choice set above.
    EXPECT_FALSE(big->resizeImage);  // the click took the box from the last row's choice
    EXPECT_TRUE(small->resizeImage);
    // The row shows the size from the page's attributes, marked as such, instead of the file's own
    // 100 x 50. The second image has no attributes and shows its file's size.
    EXPECT_EQ(dlg.column2[0], "480 x 240 (属性サイズ)");
    EXPECT_EQ(dlg.column2[1], "400 x 300");
}

// ---- The size reduction -----------------------------------------------------------------

TEST_F(PvcImage, ReduceAnswersForFilesThatCannotBeShrunk) {
    CZynTagCheck tc;
    EXPECT_EQ(tc.reducePvcImageSize(dir / "missing.jpg", 10), -1);
    // At 500 bytes the file is over the limit of 10, so the 0 comes from its content not being a
    // picture, not from its being small enough.
    dir.write("text.gif", std::string(500, 'x'));
    EXPECT_EQ(tc.reducePvcImageSize(dir / "text.gif", 10), 0);
    // The signature is that of a PNG but no valid chunks follow, so the file is recognised and
    // then fails to decode.
    dir.write("cut.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\0'));
    EXPECT_EQ(tc.reducePvcImageSize(dir / "cut.png", 10), -1);  // not decodable: a failure, not "small"
    writePicture(dir / "ok.png", 8, 8);
    const std::string before = slurp(dir, "ok.png");
    // A file: address is accepted as well as a path. The file is already below the limit, so its
    // present size is returned and not a byte of it is rewritten.
    EXPECT_EQ(tc.reducePvcImageSize(cat_file_colon((dir / "ok.png").GetString()), 100000),
              static_cast<long>(before.size()));
    EXPECT_EQ(slurp(dir, "ok.png"), before);
}

TEST_F(PvcImage, JpegSearchTriesQualitiesThenSubsamplingThenSize) {
    // Noise compresses badly, which puts the file far above the limit of 8000 and forces the
    // search through its steps.
    writePicture(dir / "photo.jpg", 240, 240, true);
    const long original = static_cast<long>(slurp(dir, "photo.jpg").size());
    ASSERT_GT(original, 60000);
    CZynTagCheck tc;
    std::vector<CZynTagCheck::Trial> trials;
    tc.onTrial = [&](const CZynTagCheck::Trial& t) { trials.push_back(t); };
    const long limit = 8000;
    const long written = tc.reducePvcImageSize(dir / "photo.jpg", limit);
    ASSERT_GT(written, 0);
    EXPECT_EQ(written, static_cast<long>(slurp(dir, "photo.jpg").size()));
    ASSERT_GE(trials.size(), 8u);
    // The first pass runs through these eight qualities at full size.
    const int first[] = {85, 80, 75, 65, 55, 45, 30, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(trials[i].level, first[i]) << i;
    // Sizes are compared from the third trial on, so nothing is claimed about 80 against 85. After
    // that, a lower quality must not give a larger file.
    for (int i = 2; i < 8; ++i) EXPECT_LE(trials[i].size, trials[i - 1].size) << i;
    // Either it fit at quality 1, or the picture lost 10 % and the search went on.
    if (trials[7].size > limit && trials.size() > 8) {
        // 240 less 10 % is 216, and the second pass begins at quality 80, not 85.
        EXPECT_EQ(trials[8].width, 216);
        EXPECT_EQ(trials[8].level, 80);
    }
    // The result must be smaller than the original but is not required to meet the limit.
    EXPECT_LT(written, original);
}

TEST_F(PvcImage, GifSearchTriesColoursAndPngIsWrittenOnce) {
    writePicture(dir / "noise.gif", 40, 40, true);
    CZynTagCheck tc;
    std::vector<int> levels;
    tc.onTrial = [&](const CZynTagCheck::Trial& t) { levels.push_back(t.level); };
    EXPECT_GT(tc.reducePvcImageSize(dir / "noise.gif", 300), 0);
    ASSERT_GE(levels.size(), 9u);
    // 256 colours are tried twice before the number is halved down to 2. Only the first nine
    // trials are compared, as the search may go on after them.
    EXPECT_EQ(std::vector<int>(levels.begin(), levels.begin() + 9),
              (std::vector<int>{256, 256, 128, 64, 32, 16, 8, 4, 2}));

    // For a PNG there is a single trial, and its size is returned even though it is over the
    // limit. A positive answer therefore does not mean that the limit was met.
    writePicture(dir / "noise.png", 40, 40, true);
    levels.clear();
    const long png = tc.reducePvcImageSize(dir / "noise.png", 300);
    EXPECT_GT(png, 300);
    EXPECT_EQ(levels.size(), 1u);
}

// ---- The whole check --------------------------------------------------------------------

TEST_F(PvcImage, WithoutADefinitionThePageIsNotLookedAt) {
    writePicture(dir / "big.png", 400, 300);
    page(R"(<img src="big.png">)");
    // The picture is too large and of a format that is not allowed, so it is the missing
    // definition alone that makes the check succeed without a question.
    CDOMEngineer::getInstance()->setTagChkDtd(nullptr);
    EXPECT_TRUE(check(false));
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
    EXPECT_FALSE(img()->hasAttribute(u"width"));
}

TEST_F(PvcImage, CancelAndNoWriteNothing) {
    writePicture(dir / "big.png", 400, 300);
    page(R"(<img src="big.png">)");
    // The two answers differ in the result: Cancel makes the check fail, No lets it succeed.
    // Neither writes a file or touches the page.
    ZynScript::ui().queueAnswer(IDCANCEL);
    EXPECT_FALSE(check(false));
    ZynScript::ui().queueAnswer(IDNO);
    EXPECT_TRUE(check(false));
    // One box for each of the two calls.
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 2);
    EXPECT_EQ(ZynScript::ui().boxes()[0].id, CZynTagCheck::kAskConvert);
    EXPECT_TRUE(work().empty());
    EXPECT_EQ(u8(img()->getAttribute(u"src")), "big.png");
}

TEST_F(PvcImage, SilentConvertsAndRepointsThePage) {
    // Both rules apply here: PNG is not allowed, so the target is a GIF, and 400 is over 240. The
    // scale is 240 / 400 = 0.6, which makes the height 300 * 0.6 = 180.
    writePicture(dir / "big.png", 400, 300);
    page(R"(<img src="big.png">)");
    EXPECT_TRUE(check(true));
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
    ASSERT_EQ(work(), (std::vector<std::string>{"big.gif"}));
    picoImage written;
    ASSERT_TRUE(written.read((dir / "product/work/big.gif").GetString()));
    EXPECT_EQ(written.width(), 240);
    EXPECT_EQ(written.height(), 180);
    // The work folder lies apart from the page, so the new address is a full file: URL.
    EXPECT_EQ(img()->getAttribute(u"src"), std::u16string(cat_file_colon((dir / "product/work/big.gif").GetString()).GetString()));
    EXPECT_EQ(u8(img()->getAttribute(u"width")), "240");
    EXPECT_EQ(u8(img()->getAttribute(u"height")), "180");
}

TEST_F(PvcImage, RelativeWritesBesideTheSourceWithARelativeUrl) {
    std::filesystem::create_directories(dir.native("img"));
    // Already a GIF, so only the size is changed. The same name and folder would hit the source,
    // hence big1.gif, and the page's address keeps its img/ part.
    writePicture(dir / "img/big.gif", 400, 300);
    page(R"(<img src="img/big.gif">)");
    const std::string before = slurp(dir, "img/big.gif");
    EXPECT_TRUE(check(true, true));
    EXPECT_EQ(u8(img()->getAttribute(u"src")), "img/big1.gif");
    EXPECT_EQ(slurp(dir, "img/big.gif"), before);  // the source stays
    EXPECT_TRUE(work().empty());
}

TEST_F(PvcImage, TooLargeOnlyByAttributesRewritesNoFile) {
    // The file itself fits; only the attributes exceed the width of 240. Halving 480 x 240 gives
    // 240 x 120, which is a change to the page alone.
    writePicture(dir / "small.gif", 100, 50);
    page(R"(<img src="small.gif" width="480" height="240">)");
    const std::string before = slurp(dir, "small.gif");
    EXPECT_TRUE(check(true, true));
    EXPECT_EQ(slurp(dir, "small.gif"), before);
    EXPECT_TRUE(work().empty());
    EXPECT_EQ(u8(img()->getAttribute(u"src")), "small.gif");
    EXPECT_EQ(u8(img()->getAttribute(u"width")), "240");
    EXPECT_EQ(u8(img()->getAttribute(u"height")), "120");
}

TEST_F(PvcImage, AJpegTargetIsNotWrittenAndThePageKeepsItsImage) {
    useDefinition("<images formats='JPEG' max-width='240' max-height='320'/>");
    // At 20 x 10 the size is no reason to act, so the format is the only complaint.
    writePicture(dir / "a.png", 20, 10);
    page(R"(<img src="a.png">)");
    EXPECT_FALSE(check(true));  // nothing could be handled
    EXPECT_EQ(u8(img()->getAttribute(u"src")), "a.png");
    EXPECT_TRUE(work().empty());
}

// ---- Banners ----------------------------------------------------------------------------

struct PageAdapter : CZynCoreAdapterIF {
    // Not owned: the fixture's document must outlive the adapter.
    Document* doc = nullptr;
    CString url;
    Document* getDocument() override { return doc; }
    CString getmyabsurl() override { return url; }
};

TEST_F(PvcImage, BannerLookupByRecycleKind) {
    EXPECT_EQ(CZynBannerUtil::getBannerElement(false, nullptr, &adapter), nullptr);
    writePicture(dir / "plain.gif", 10, 10);
    writePicture(dir / "banner.gif", 10, 10);
    // The plain image comes first, so a lookup that simply took the first image would be caught.
    page(R"(<img src="plain.gif"><p><img src="banner.gif"></p>)");
    PageAdapter host;
    host.doc = doc.get();
    host.url = cat_file_colon((dir / "page.html").GetString());
    // Before anything is recorded as recycled, no image counts as a banner, even with both
    // adapters present.
    EXPECT_EQ(CZynBannerUtil::getBannerElement(false, &host, &adapter), nullptr);
    EXPECT_EQ(CZynBannerUtil::getBannerElement(false, &host, nullptr), nullptr);
    // The record is made for the file's full path, while the page names it relative to host.url.
    ASSERT_TRUE(CZynRecycledDB::AddRecycled(16, dir / "banner.gif", dir / "banner.src", true));
    EXPECT_EQ(CZynBannerUtil::getBannerElement(false, &host, &adapter), img(1));
    // The flag picks the kind of record, so the entry that answers for false is not found for
    // true.
    EXPECT_EQ(CZynBannerUtil::getBannerElement(true, &host, &adapter), nullptr);
}

}  // namespace
