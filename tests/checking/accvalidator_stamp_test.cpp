// The validator's marks in a page: the stamp text file, the stamp's address relative to the
// page, stamping, unstamping, the placeholder swap around saving and the site test.
#include "checking/ExternAccValidator.h"

#include "AccValidatorFixture.h"
#include "platform/dom/Document.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZynSiteMgr.h"

namespace {

using zyntest::AccValidator;
using zyntest::u8;
namespace fs = std::filesystem;

// Calls the parser directly, without a fixture, since it needs neither settings nor a page.
TEST(StampTexts, LinesAreCommentsWithSafeTexts) {
    struct Case {
        const char* name;
        std::u16string text;
        bool withStamp;
        bool ok;
        std::u16string validator = {}, detail = {}, stamp = {};
    };
    // With withStamp false two lines are enough and the stamp comes back empty; with true a third
    // line must follow. A text is what stands between the markers, blanks included. The last four
    // rows hold texts that would end their comment early or blur its markers once written to a
    // page: "-->" or "--!>" inside, a dash at the end, ">" at the start.
    const Case cases[] = {
        {"crlf", u"<!-- A -->\r\n<!-- B -->\r\n<!-- C -->\r\n", true, true, u" A ", u" B ", u" C "},
        {"lf only loses nothing", u"<!-- A -->\n<!-- B -->\n<!-- C -->", true, true, u" A ", u" B ", u" C "},
        {"no stamp line needed", u"<!-- A -->\r\n<!-- B -->", false, true, u" A ", u" B ", u""},
        {"stamp line missing", u"<!-- A -->\r\n<!-- B -->", true, false},
        {"first line without line feed", u"<!-- A -->", false, false},
        {"short line", u"<!>\r\n<!-- B -->\r\n<!-- C -->", true, false},
        {"no markers", u"A\r\n<!-- B -->\r\n<!-- C -->", true, false},
        {"text closes the comment", u"<!-- A --><script>x()</script><!-- -->\r\n<!-- B -->\r\n", false, false},
        {"text closes with bang", u"<!-- A --!><b>-->\r\n<!-- B -->\r\n", false, false},
        {"text ends in a dash", u"<!-- A --->\r\n<!-- B -->\r\n", false, false},
        {"text opens with >", u"<!-->x-->\r\n<!-- B -->\r\n", false, false},
    };
    for (const Case& c : cases) {
        std::u16string validator, detail, stamp;
        bool ok = CExternAccValidator::parseStampTexts(c.text, c.withStamp, validator, detail, stamp);
        EXPECT_EQ(ok, c.ok) << c.name;
        // Texts are compared after a success alone; the failing rows leave their expected texts
        // empty.
        if (!ok || !c.ok) continue;
        EXPECT_EQ(validator, c.validator) << c.name;
        EXPECT_EQ(detail, c.detail) << c.name;
        EXPECT_EQ(stamp, c.stamp) << c.name;
    }
}

TEST_F(AccValidator, RelativeUrlsBetweenRoots) {
    CString out;
    // The result climbs from the page's folder to the last shared folder and then descends: from
    // site/pages/ one "../" reaches site/, and img/stamp.gif follows. In the second call nothing
    // but the root is shared, so data/a/ needs two steps up.
    EXPECT_TRUE(CExternAccValidator::makeRelativeUrl(u"file:///C:/site/pages/", u"file:///C:/site/img/stamp.gif", out));
    EXPECT_EQ(out, u"../img/stamp.gif");
    EXPECT_TRUE(CExternAccValidator::makeRelativeUrl(u"file:///data/a/", u"file:///srv/b/stamp.gif", out));
    EXPECT_EQ(out, u"../../srv/b/stamp.gif");
    EXPECT_EQ(ui.boxes().GetSize(), 0);

    // No relative address crosses drives or hosts. Each refusal shows its own box, so these two
    // calls give two.
    EXPECT_FALSE(CExternAccValidator::makeRelativeUrl(u"file:///D:/site/", u"file:///C:/site/stamp.gif", out));
    EXPECT_FALSE(CExternAccValidator::makeRelativeUrl(u"file://one/site/", u"file://two/site/stamp.gif", out));
    ASSERT_EQ(ui.boxes().GetSize(), 2);
    EXPECT_EQ(ui.boxes()[0].text, u"保証画像とHTMLファイルが同じドライブにありません。");
}

// Puts the page two folders below the fixture's folder and the stamp one below it, which is why
// the relative addresses in these tests begin with "../../stamp/".
class Stamping : public AccValidator {
protected:
    void SetUp() override {
        // The base set-up has to come first: it provides the folder, and the streams below don't
        // create folder/stamp themselves.
        AccValidator::SetUp();
        fs::create_directories(folder / "site" / "pages");
        std::ofstream(folder / "stamp" / "stamp.gif") << "GIF89a";
        std::ofstream(folder / "stamp" / "dummy_stamp.gif") << "GIF89a";
    }
    // Writes the settings that a validator reads while it is constructed, so call it before
    // declaring the validator.
    void useStamp(const std::string& position = "TOP", const std::string& use = "true") {
        install("保証画像使用有無=" + use + "\r\nファイル名=" + (folder / "stamp" / "stamp.gif").string() +
                "\r\n表示位置=" + position + "\r\n配置=center\r\n");
    }
    void writeStampTexts(const std::string& text) {
        // Binary mode keeps the \r\n line ends as given. The file is read again at a later
        // stamping, so a test may change it between two calls.
        std::ofstream(folder / "conf" / "stamp.txt", std::ios::binary) << text;
    }
    // A validator bound to the page, stored in site/pages.
    bool bind(CExternAccValidator& validator, Document* page) {
        // The path need not name an existing file; its folder is the base of the relative
        // addresses.
        return validator.resetExternAccValidator(page, path("site/pages/index.html"));
    }
    // In order: the validator line, the detail line and the stamp line, which also supplies the
    // image's ALT.
    static constexpr const char* kTexts =
        "<!-- Selvrane Web Barrier-Free Validator 2026-12 -->\r\n<!-- See detail at the site -->\r\n"
        "<!-- Selvrane Web Barrier-Free Validate-Stamp OK -->\r\n";
};

TEST_F(Stamping, StampsAPageOnceWhateverTheTimes) {
    useStamp();
    writeStampTexts(kTexts);
    zyntest::DocPtr page = zyntest::parseDoc("<html><body><h1>Title</h1></body></html>");
    CExternAccValidator validator;
    ASSERT_TRUE(bind(validator, page.get()));
    EXPECT_EQ(validator.getStampRelUrl(), u"../../stamp/stamp.gif");
    EXPECT_EQ(validator.getDummyRelUrl(), u"../../stamp/dummy_stamp.gif");

    ASSERT_TRUE(validator.updateAccValidator(true));
    Element* body = page->getBODYElement();
    Element* block = static_cast<Element*>(body->getFirstChild());
    ASSERT_TRUE(block && block->isElement());
    EXPECT_EQ(block->getElementID(), EID_P);
    EXPECT_EQ(block->getAttribute(u"ALIGN"), u"center");
    EXPECT_EQ(zyntest::shape(block), "#c A(IMG) #c");
    Element* a = zyntest::first(block, EID_A);
    EXPECT_EQ(a->getAttribute(u"HREF"), u"https://validator.example/bf/validator/validator.php?ID=1");
    Element* img = zyntest::first(block, EID_IMG);
    EXPECT_EQ(img->getAttribute(u"border"), u"0");
    EXPECT_EQ(img->getAttribute(u"SRC"), u"../../stamp/stamp.gif");
    // The ALT is the third stamp line without its outer blanks, whereas the comment checked below
    // keeps them.
    EXPECT_EQ(img->getAttribute(u"ALT"), u"Selvrane Web Barrier-Free Validate-Stamp OK");
    EXPECT_TRUE(validator.hasValidator());
    // The validator comment, then the detail comment, after BODY.
    ASSERT_TRUE(body->getNextSibling());
    EXPECT_EQ(u8(static_cast<Comment*>(body->getNextSibling())->getData()), " Selvrane Web Barrier-Free Validator 2026-12 ");

    // Equal sources show that a second stamping finds the block and comments of the first and adds
    // nothing.
    std::string once = zyntest::source(page.get());
    ASSERT_TRUE(validator.updateAccValidator(true));
    EXPECT_EQ(zyntest::source(page.get()), once);
}

// The flm mode in the meta makes the page free layout. The block is then an absolutely positioned
// DIV instead of an aligned P.
TEST_F(Stamping, FreeLayoutPageGetsTheAbsoluteBlock) {
    useStamp();
    writeStampTexts(kTexts);
    zyntest::DocPtr page = zyntest::parseDoc(
        "<html><head><meta name=\"zezurerar:ZYN-Input-Mode\" content=\"mode/flm; pagewidth=800\"></head>"
        "<body><p>x</p></body></html>");
    CExternAccValidator validator;
    ASSERT_TRUE(bind(validator, page.get()));
    ASSERT_TRUE(validator.updateAccValidator(true));
    EXPECT_TRUE(validator.isFreeLayout());
    auto* block = static_cast<Element*>(page->getBODYElement()->getFirstChild());
    EXPECT_EQ(block->getElementID(), EID_DIV);
    EXPECT_EQ(block->getAttribute(u"style"), u"top : 10px;left : 10px;\n  position : absolute;\n  z-index : 100;");
}

// With "condition" the position TOP adds no block. The first image is taken because its file name
// is that of the placeholder, whatever its folder; Dummy_logo.gif shares just the prefix and
// stays.
TEST_F(Stamping, OnConditionOnlyPlaceholdersTheAuthorPutAreStamped) {
    useStamp("TOP", "condition");
    writeStampTexts(kTexts);
    zyntest::DocPtr page = zyntest::parseDoc(
        "<body><p>a</p><div><img src=\"./x/dummy_stamp.gif\"><img src=\"Dummy_logo.gif\"></div></body>");
    CExternAccValidator validator;
    ASSERT_TRUE(bind(validator, page.get()));
    ASSERT_TRUE(validator.updateAccValidator(true));
    EXPECT_EQ(zyntest::shape(page->getBODYElement()), "P(\"a\") DIV(#c A(IMG) #c IMG)");
}

TEST_F(Stamping, UnstampingLeavesPlaceholdersAndDefaultComments) {
    useStamp();
    writeStampTexts(kTexts);
    zyntest::DocPtr page = zyntest::parseDoc("<body><p>text</p></body>");
    CExternAccValidator validator;
    ASSERT_TRUE(bind(validator, page.get()));
    ASSERT_TRUE(validator.updateAccValidator(true));

    // Unstamping takes away the link and the two comments around the image but keeps the P and the
    // image, which turns into the placeholder at the same spot.
    ASSERT_TRUE(validator.updateAccValidator(false));
    // The comment after BODY survives with a default text, and that text doesn't count as a
    // validator mark.
    EXPECT_FALSE(validator.hasValidator());
    Element* body = page->getBODYElement();
    EXPECT_EQ(zyntest::shape(body), "P(IMG) P(\"text\")");
    Element* img = zyntest::first(body, EID_IMG);
    EXPECT_EQ(img->getAttribute(u"SRC"), u"../../stamp/dummy_stamp.gif");
    EXPECT_EQ(img->getAttribute(u"ALT"), CExternAccValidator::kSampleAlt);
    EXPECT_EQ(u8(static_cast<Comment*>(body->getNextSibling())->getData()),
              " Selvrane Web Barrier-Free Validator XXXXXXXXXX ");
    // Unstamping again adds no block.
    std::string once = zyntest::source(page.get());
    ASSERT_TRUE(validator.updateAccValidator(false));
    EXPECT_EQ(zyntest::source(page.get()), once);
}

// REFERRED puts the block where the start comment stands. The resulting P has one comment more at
// its front than the block of a TOP page, and no comment is left between the paragraphs.
TEST_F(Stamping, StartMarkerInBodyGetsItsStamp) {
    useStamp("REFERRED");
    writeStampTexts(kTexts);
    zyntest::DocPtr page = zyntest::parseDoc("<body><p>a</p><!-- Start of Validate Image --><p>b</p></body>");
    CExternAccValidator validator;
    ASSERT_TRUE(bind(validator, page.get()));
    ASSERT_TRUE(validator.updateAccValidator(true));
    EXPECT_EQ(zyntest::shape(page->getBODYElement()), "P(\"a\") P(#c #c A(IMG) #c) P(\"b\")");
}

TEST_F(Stamping, PlaceholdersSwapAroundSaving) {
    useStamp();
    zyntest::DocPtr page = zyntest::parseDoc(
        "<body><img src=\"../../stamp/dummy_stamp.gif\"><img src=\"./../../stamp/stamp.gif\"></body>");
    CExternAccValidator validator;
    ASSERT_TRUE(bind(validator, page.get()));
    // For saving, the placeholder's address shrinks to its bare file name and its ALT becomes the
    // default text; the real stamp isn't touched. The second swap gives back the relative address
    // and sets the sample ALT.
    ASSERT_TRUE(validator.replacePositionImageAbsoluteURLWithDummyPositionImage());
    Element* placeholder = zyntest::nth(page.get(), EID_IMG, 0);
    EXPECT_EQ(placeholder->getAttribute(u"SRC"), u"dummy_stamp.gif");
    EXPECT_EQ(placeholder->getAttribute(u"ALT"), u"Selvrane Web Barrier-Free Validate-Stamp XXXXXXXXXX");
    EXPECT_EQ(zyntest::nth(page.get(), EID_IMG, 1)->getAttribute(u"SRC"), u"./../../stamp/stamp.gif");

    ASSERT_TRUE(validator.replaceDummyPositionImageWithPositionImageRelativeURL());
    EXPECT_EQ(placeholder->getAttribute(u"SRC"), u"../../stamp/dummy_stamp.gif");
    EXPECT_EQ(placeholder->getAttribute(u"ALT"), CExternAccValidator::kSampleAlt);

    // "./" + the relative stamp address is the real stamp: unstamping makes it a placeholder.
    ASSERT_TRUE(validator.updateAccValidator(false));
    EXPECT_EQ(zyntest::nth(page.get(), EID_IMG, 1)->getAttribute(u"SRC"), u"../../stamp/dummy_stamp.gif");
}

TEST_F(Stamping, AFailingStepLeavesTheCertifiedPageAlone) {
    useStamp();
    writeStampTexts(kTexts);
    zyntest::DocPtr page = zyntest::parseDoc("<body><p>text</p></body>");
    CExternAccValidator validator;
    ASSERT_TRUE(bind(validator, page.get()));
    ASSERT_TRUE(validator.updateAccValidator(true));
    // Both failures below must strike before the page is edited, so the source has to match this
    // stamped state afterwards.
    std::string certified = zyntest::source(page.get());

    fs::remove(folder / "conf" / "stamp.txt");
    EXPECT_FALSE(validator.updateAccValidator(true));
    EXPECT_EQ(zyntest::source(page.get()), certified);

    // Three lines are present; the first is refused because its text closes the comment and brings
    // in a SCRIPT.
    writeStampTexts("<!-- A --><script>steal()</script><!-- -->\r\n<!-- B -->\r\n<!-- C -->\r\n");
    EXPECT_FALSE(validator.updateAccValidator(true));
    EXPECT_EQ(zyntest::source(page.get()), certified);
}

TEST_F(Stamping, PageInTheStampFolderAndOtherPathQueries) {
    useStamp();
    CExternAccValidator validator;
    EXPECT_FALSE(validator.setLocalFilePath(path("stamp/page.html")));
    EXPECT_TRUE(validator.setLocalFilePath(path("site/pages/index.html")));
    EXPECT_FALSE(validator.notUseValidateStampInAllDocuments());
    CString url;
    ASSERT_TRUE(validator.getPositionImageURL(url));
    // Find gives a position or -1. More than 0 demands a leading part, which varies with the
    // fixture's folder and isn't spelled out.
    EXPECT_TRUE(url.Find(u"stamp/dummy_stamp.gif") > 0) << u8(url.str());
}

TEST_F(Stamping, StampOutsideTheOpenSiteIsReported) {
    useStamp();
    CExternAccValidator validator;
    EXPECT_TRUE(validator.isValidateStampInSiteRoot());  // no site open

    // A sibling folder whose name begins with the site folder's is outside it.
    fs::create_directories(folder / "st");
    // As bare text "st" is a prefix of "stamp", so the containment test has to respect the folder
    // boundary.
    ASSERT_TRUE(ZynSiteMgr::openSite(path("st/"), u"http://example.jp/"));
    EXPECT_FALSE(validator.isValidateStampInSiteRoot());
    // The open site is shared state; closing it before the fatal check keeps it from leaking into
    // later tests.
    ZynSiteMgr::closeSite();
    // One box: the call without an open site reported nothing.
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].text, u"サイトが開かれています。保証画像はサイト内に設定してください。");

    ASSERT_TRUE(ZynSiteMgr::openSite(path(""), u"http://example.jp/"));
    EXPECT_TRUE(validator.isValidateStampInSiteRoot());
    ZynSiteMgr::closeSite();
}

}  // namespace
