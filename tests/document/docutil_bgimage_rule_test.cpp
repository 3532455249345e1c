// A background image put into the style-sheet rule that styles an element (a linked .css
// here), or into the inline style; a product sample copied first to a place the user names.
#include "docutil_fixture.h"

#include "platform/common/VykCommon.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/toolkit/Engineers.h"
#include "support/TestData.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using docutil_test::DocUtilTest;
using docutil_test::narrow;

namespace {

namespace fs = std::filesystem;

// Every test works on real files in a directory of its own: a site with a page address, a linked
// sheet and an image, and beside it a product folder with a sample. After setCssBgImage2 the tests
// read the sheet back from disk and look at the inline style to see which of the two took the
// image.
class BgImageRule : public DocUtilTest {
protected:
    fs::path dir;
    std::unique_ptr<CCSSDataManager> css;
    // The product root is global state, so it is kept here and put back in TearDown for the tests
    // that follow.
    CString savedRoot;

    void SetUp() override {
        // Process id and test name together keep parallel runs from sharing a directory.
        dir = fs::temp_directory_path() / ("zyn_bgrule_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "site" / "css");
        fs::create_directories(dir / "site" / "img");
        fs::create_directories(dir / "product");
        // This text must stay equal to the member sheet, which the tests compare with the file to
        // show that it was not touched.
        write(dir / "site" / "css" / "style.css", "#box { background-image: url(../img/old.gif) }\n");
        write(dir / "site" / "img" / "a.gif", "GIF89a-a");
        write(dir / "product" / "sample.gif", "GIF89a-sample");
        savedRoot = CVykCommon::getProductRoot();
        // Files below this root are the ones treated as product samples, while site lies outside
        // it, so a.gif is used where it is.
        CVykCommon::setProductRoot(CString::fromUtf8((dir / "product").string() + "/"));
        CCSSBaseEngineer::getInstance(true);
        COptionEngineer::install();
        // In isCssEditMode 0x4 without 0x8 means the sheet without asking, so no edit-method
        // dialog uses up an answer queued for the save chooser.
        COptionEngineer::getInstance()->cssEditFlags = 0x4;  // edits go into the sheet
        useScriptedUi();
        ui.clear();
    }
    void TearDown() override {
        // The host and the toolbox hold plain pointers to the manager, so both are cleared before
        // it is destroyed. The manager in turn was built on the document and goes before the base
        // class tears down.
        host.cssManager = nullptr;
        if (domUtil) domUtil->setCssMgr(nullptr);
        css.reset();
        DocUtilTest::TearDown();
        ZynUi::setHandler(nullptr);
        COptionEngineer::getInstance()->cssEditFlags = 0;
        CVykCommon::setProductRoot(savedRoot);
        std::error_code ec;
        // With an error code the removal cannot throw out of TearDown.
        fs::remove_all(dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step reads it.
    void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string, so a missing copy fails the
    // comparison rather than the read.
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The page has to be loaded first because the manager is built on doc. The address
    // site/page.html is what makes the link css/style.css lead to the sheet written in SetUp.
    void page(const std::u16string& html) {
        load(html);
        const CString url = CString::fromUtf8("file://" + (dir / "site" / "page.html").string());
        host.absUrl = url;
        css = std::make_unique<CCSSDataManager>(doc, url);
        host.cssManager = css.get();
        domUtil->setCssMgr(css.get());
    }
    CString path(const fs::path& p) { return CString::fromUtf8(p.string()); }
    std::string style(const char16_t* id) { return narrow(doc->getElementByID(id)->getAttribute(u"style")); }
    const std::string sheet = "#box { background-image: url(../img/old.gif) }\n";
};

// One element for each way: box is styled only by the rule in the linked sheet, plain only by its
// own STYLE.
const std::u16string kPage = u"<head><link rel=stylesheet href=\"css/style.css\"></head>"
                             u"<body><div id=box>a</div><p id=plain style=\"color: red\">b</p></body>";

}  // namespace

TEST_F(BgImageRule, AnElementStyledOnlyInlineGetsTheImageInline) {
    page(kPage);
    // Starts as true to show that the call clears it when no rule was changed.
    bool changed = true;
    EXPECT_TRUE(util.setCssBgImage2(doc->getElementByID(u"plain"), path(dir / "site" / "img" / "a.gif"), changed,
                                    nullptr));
    EXPECT_FALSE(changed);
    // The inline style gets a full file URL, unlike the rule in the next test.
    EXPECT_NE(style(u"plain").find("background-image: url(file://"), std::string::npos) << style(u"plain");
    EXPECT_EQ(read(dir / "site" / "css" / "style.css"), sheet);
}

TEST_F(BgImageRule, ARuleOfALinkedSheetGetsAUrlRelativeToTheSheet) {
    page(kPage);
    bool changed = false;
    EXPECT_TRUE(util.setCssBgImage2(doc->getElementByID(u"box"), path(dir / "site" / "img" / "a.gif"), changed,
                                    nullptr));
    EXPECT_TRUE(changed);
    const std::string saved = read(dir / "site" / "css" / "style.css");
    // The URL counts from the sheet's folder, not the page's: from site/css to site/img/a.gif is
    // ../img/a.gif, whereas from the page it would be img/a.gif.
    EXPECT_NE(saved.find("url(../img/a.gif)"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("old.gif"), std::string::npos) << saved;
    // The image goes to one place only: once the rule has it, nothing is added inline.
    EXPECT_EQ(style(u"box"), "");
}

TEST_F(BgImageRule, AProductSampleIsCopiedWhereTheUserSays) {
    page(kPage);
    const fs::path target = dir / "site" / "img" / "mine.gif";
    // SetUp writes no old.gif, so there is nothing to overwrite and the save chooser is the only
    // question. Its answer names the target.
    ui.queueDialog(IDOK, {{u"path", path(target)}});
    bool changed = false;
    EXPECT_TRUE(util.setCssBgImage2(doc->getElementByID(u"box"), path(dir / "product" / "sample.gif"), changed,
                                    nullptr));
    EXPECT_TRUE(changed);
    EXPECT_EQ(read(target), "GIF89a-sample");
    // The rule refers to the user's copy, not to the sample in the product folder.
    EXPECT_NE(read(dir / "site" / "css" / "style.css").find("url(../img/mine.gif)"), std::string::npos);
}

TEST_F(BgImageRule, ARefusedOrFailedCopyChangesNothing) {
    // The image the rule names exists: No to overwriting it, then the save chooser cancelled.
    write(dir / "site" / "img" / "old.gif", "GIF89a-old");
    page(kPage);
    // The two queued answers serve the two message boxes counted below. The chooser is a dialog
    // and takes the fallback, which cancels it.
    ui.queueAnswer(IDNO);
    ui.queueAnswer(IDOK);
    ui.setDialogFallback(IDCANCEL);
    bool changed = true;
    EXPECT_FALSE(util.setCssBgImage2(doc->getElementByID(u"box"), path(dir / "product" / "sample.gif"), changed,
                                     nullptr));
    EXPECT_FALSE(changed);
    ASSERT_EQ(ui.boxes().GetSize(), 2);
    EXPECT_EQ(read(dir / "site" / "img" / "old.gif"), "GIF89a-old");
    EXPECT_EQ(read(dir / "site" / "css" / "style.css"), sheet);
    EXPECT_EQ(style(u"box"), "");

    // A copy that cannot be written: no rule change and no inline fallback.
    fs::remove(dir / "site" / "img" / "old.gif");
    ui.clear();
    // The folder nowhere does not exist, so the copy fails. The last check shows that it is not
    // created along the way.
    ui.queueDialog(IDOK, {{u"path", path(dir / "nowhere" / "x.gif")}});
    EXPECT_FALSE(util.setCssBgImage2(doc->getElementByID(u"box"), path(dir / "product" / "sample.gif"), changed,
                                     nullptr));
    EXPECT_FALSE(changed);
    EXPECT_EQ(read(dir / "site" / "css" / "style.css"), sheet);
    EXPECT_EQ(style(u"box"), "");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}
