// Stand-alone documents: made empty and dressed, saved converted to the charset they declare
// with the newline option, whole or not at all.
#include "document/QelDocUtil.h"
#include "head_fixture.h"
#include "platform/common/CodeConv.h"
#include "platform/common/VykCommon.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/Services.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using head_test::u16;
using head_test::u8;

// Each test gets its own options, an outstanding site, without which saving is refused, and a
// temporary folder. Options are set before a page is constructed, because the constructor writes
// the METAs.
class StandaloneTest : public testing::Test {
protected:
    void SetUp() override {
        options = &COptionEngineer::install();
        outstanding = OutSMgr::findOutSite();
        CZynAppEngineer::install().outStandingSite = outstanding;
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("zyn_head_save_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The application engineer holds the site pointer, so it is taken down before the site is
        // released. The error code form of remove_all keeps a failed clean-up from throwing.
        CZynAppEngineer::uninstall();
        if (outstanding) outstanding->release();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::u16string pathOf(const char* name) const { return u16((folder / name).string()); }
    // Binary mode matters, as the tests compare exact newlines and charset bytes. A file that
    // cannot be opened reads as an empty string.
    std::string readBytes(const char* name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The text goes into the node as given, line breaks included, so any change of newline in the
    // file comes from saving.
    static void addText(CQelDocUtil& page, const std::u16string& text) {
        Document* doc = page.getDocument();
        Element* p = doc->createDefElement(EID_P);
        p->appendChild(doc->createTextNode(text));
        doc->getBODYElement()->appendChild(p);
    }

    COptionEngineer* options = nullptr;
    SiteIF* outstanding = nullptr;
    std::filesystem::path folder;
};

TEST_F(StandaloneTest, NewPageHasHeadAndBodyAndIsDressedForTheOccasion) {
    options->generatorMask = 4;
    options->wellFormedDocuments = 1;
    // The number is an occasion bit tested against the option masks: 4 matches generatorMask 4 and
    // gets the generator META, while 1 shares no bit with it and gets none.
    CQelDocUtil page(4);
    Document* doc = page.getDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->isWellFormed());
    ASSERT_NE(doc->getHEADElement(), nullptr);
    ASSERT_NE(doc->getBODYElement(), nullptr);
    // A negative result means that HEAD comes before BODY in the document.
    EXPECT_LT(doc->compareNode(doc->getHEADElement(), doc->getBODYElement()), 0);
    DomUtil toolbox(doc);
    EXPECT_EQ(toolbox.getMeta(u"NAME", u"GENERATOR", nullptr), CVykCommon::getGeneratorString(false).str());

    CQelDocUtil other(1);  // another occasion: no generator
    DomUtil otherToolbox(other.getDocument());
    EXPECT_TRUE(otherToolbox.getMeta(u"NAME", u"GENERATOR", nullptr).empty());
}

TEST_F(StandaloneTest, SavedInTheDeclaredCharsetWithTheNewlineOption) {
    options->charsetCode = 4;
    options->charsetMetaMask = 32;
    options->newlineCode = 2;  // LF
    CQelDocUtil page(32);
    // The text has CR LF on purpose: with the LF option it must come out as a lone LF, and no CR
    // may remain anywhere in the file. The second half goes the other way, from LF to CR LF.
    addText(page, u"日本語\r\nの文");
    ASSERT_TRUE(page.saveHtmlDocumentByPath(pathOf("utf8.html").c_str(), nullptr, false, false));
    // The depth is back to zero, so the save ended each wait cursor it began.
    EXPECT_EQ(ZynPlatform::waitCursorDepth(), 0);
    const std::string bytes = readBytes("utf8.html");
    EXPECT_NE(bytes.find("charset=UTF-8"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("日本語\nの文"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find('\r'), std::string::npos);

    // Shift_JIS with CR LF: the bytes decode back to the page's text.
    options->charsetCode = 1;
    options->newlineCode = 0;
    CQelDocUtil sjis(32);
    addText(sjis, u"日本語\nの文");
    ASSERT_TRUE(sjis.saveHtmlDocumentByPath(pathOf("sjis.html").c_str(), nullptr, false, false));
    const std::string raw = readBytes("sjis.html");
    CodeConv conv;
    // Shift_JIS bytes cannot be compared with the UTF-8 literals of this source, so they are
    // decoded first and then turned into UTF-8.
    const char16_t* text = conv.Import(raw.data(), static_cast<unsigned long>(raw.size()), CodeConv::CHARSET_SHIFT_JIS);
    ASSERT_NE(text, nullptr);
    const std::string back = u8(text);
    EXPECT_NE(back.find("charset=Shift_JIS"), std::string::npos);
    EXPECT_NE(back.find("日本語\r\nの文"), std::string::npos) << back;
}

TEST_F(StandaloneTest, TextTheCharsetCannotHoldFailsTheSaveAndLeavesTheFileAlone) {
    options->charsetCode = 1;
    options->charsetMetaMask = 32;
    {
        // The inner scope closes the stream, which puts the old content on disk before the save is
        // tried.
        std::ofstream old(folder / "page.html", std::ios::binary);
        old << "old content";
    }
    CQelDocUtil page(32);
    // Shift_JIS has neither Hangul nor the emoji. The failure must show before the target is
    // touched: an existing file keeps its bytes, and a new name leaves no empty file behind.
    addText(page, u"한국어 😀");
    EXPECT_FALSE(page.saveHtmlDocumentByPath(pathOf("page.html").c_str(), nullptr, false, false));
    EXPECT_EQ(readBytes("page.html"), "old content");
    EXPECT_FALSE(page.saveHtmlDocumentByPath(pathOf("new.html").c_str(), nullptr, false, false));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.html"));
}

TEST_F(StandaloneTest, BytesFollowTheDeclaredNameNotAnotherCode) {
    // The META names EUC-JP while the charset code says UTF-8: the bytes are EUC-JP.
    options->charsetCode = 4;
    options->charsetMetaMask = 32;
    options->charsetNameText = u"EUC-JP";
    CQelDocUtil page(32);
    addText(page, u"日本");
    EXPECT_EQ(page.getSaveCharset(), CodeConv::CHARSET_EUC_JP);
    ASSERT_TRUE(page.saveHtmlDocumentByPath(pathOf("euc.html").c_str(), nullptr, false, false));
    // These four bytes are the two characters in EUC-JP, two bytes each. In UTF-8 they would take
    // six.
    EXPECT_NE(readBytes("euc.html").find("\xC6\xFC\xCB\xDC"), std::string::npos);

    // ISO-8859-1 is written as windows-1252.
    options->charsetNameText = u"ISO-8859-1";
    CQelDocUtil latin(32);
    addText(latin, u"St\u00E9phane");
    // The letter é is the byte E9 in both charsets, so the bytes alone could not show which one
    // was used; this check does.
    EXPECT_EQ(latin.getSaveCharset(), CodeConv::CHARSET_WINDOWS1252);
    ASSERT_TRUE(latin.saveHtmlDocumentByPath(pathOf("latin.html").c_str(), nullptr, false, false));
    EXPECT_NE(readBytes("latin.html").find("St\xE9phane"), std::string::npos);

    // A name the converter cannot write is not saved at all.
    options->charsetNameText = u"KOI8-R";
    CQelDocUtil cyrillic(32);
    // Zero stands for a declared name with no writable charset. Saving then fails instead of
    // falling back to the charset code, which would make the META disagree with the bytes.
    EXPECT_EQ(cyrillic.getSaveCharset(), 0);
    EXPECT_FALSE(cyrillic.saveHtmlDocumentByPath(pathOf("koi8.html").c_str(), nullptr, false, false));
    EXPECT_FALSE(std::filesystem::exists(folder / "koi8.html"));
}

TEST_F(StandaloneTest, XhtmlDeclarationAndMetaAgreeWithTheBytes) {
    options->charsetCode = 3;
    options->charsetMetaMask = 32;
    options->wellFormedDocuments = 1;
    CQelDocUtil page(32);
    page.getDocument()->setFormatType(Document::FORMAT_XHTML);
    addText(page, u"日本");
    ASSERT_TRUE(page.saveHtmlDocumentByPath(pathOf("x.html").c_str(), nullptr, false, false));
    const std::string bytes = readBytes("x.html");
    // Searching backwards from position 0 can match just at the start, so this tests a prefix:
    // nothing may stand before the XML declaration. Its encoding, the charset code 3 and the
    // EUC-JP bytes checked below must agree.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("xmlns=\"http://www.w3.org/1999/xhtml\""), std::string::npos);
    EXPECT_NE(bytes.find("\xC6\xFC\xCB\xDC"), std::string::npos);
}

TEST_F(StandaloneTest, WithoutADeclarationTheCharsetCodeOrTheDefaultIsUsed) {
    options->charsetCode = 4;  // no charset META: nothing declared
    CQelDocUtil page(32);
    EXPECT_EQ(page.getSaveCharset(), CodeConv::CHARSET_UTF8);
    // The page was built while the code was 4, yet the answer changes, so the charset code is read
    // at each call and not kept from construction.
    options->charsetCode = 0;
    EXPECT_EQ(page.getSaveCharset(), CodeConv::CHARSET_EMPTY);
    // Saving has to work with no options installed as well. The test does not use the options
    // pointer after this line.
    COptionEngineer::uninstall();
    addText(page, u"abc");
    ASSERT_TRUE(page.saveHtmlDocumentByPath(pathOf("plain.html").c_str(), nullptr, false, false));
    EXPECT_NE(readBytes("plain.html").find("abc</P>"), std::string::npos) << readBytes("plain.html");
}

TEST_F(StandaloneTest, SavingDropsThePageSizeWithoutAnUndoStep) {
    CProgOptionEngineer::install().inputModeEnabled = 1;
    CQelDocUtil page(32);
    Document* doc = page.getDocument();
    DomUtil toolbox(doc);
    toolbox.setMeta(u"NAME", u"zezurerar:ZYN-Input-Mode", u"mode/flm; pagewidth=800; pageheight=600", nullptr);
    toolbox.setMeta(u"NAME", u"zezurerar:ZYN_PaperSize", u"800x600", nullptr);
    doc->closeUndoStep();
    // Building the page and setting the METAs may have left undo steps. Clearing them first means
    // that a step found later could come just from the save.
    doc->clearUndo();
    ASSERT_TRUE(page.saveHtmlDocumentByPath(pathOf("flm.html").c_str(), nullptr, false, false));
    doc->closeUndoStep();
    EXPECT_FALSE(doc->canUndo());
    // Recording has to be on again after the save, or the user's next edits could not be undone.
    EXPECT_TRUE(doc->isRecordEnabled());
    // The size parts are cut from the content and the mode stays, while the paper-size META, which
    // held nothing else, loses its content.
    EXPECT_EQ(toolbox.getMeta(u"NAME", u"zezurerar:ZYN-Input-Mode", nullptr), u"mode/flm");
    EXPECT_TRUE(toolbox.getMeta(u"NAME", u"zezurerar:ZYN_PaperSize", nullptr).empty());
}

TEST_F(StandaloneTest, SaveIntoAnOpenSite) {
    ASSERT_TRUE(ZynSiteMgr::openSite(CString(u16(folder.string() + "/")), u"http://www.example.jp/", u"s"));
    SiteIF* site = ZynSiteMgr::getCurrentSite();
    CQelDocUtil page(32);
    addText(page, u"abc");
    EXPECT_TRUE(page.saveHtmlDocumentByPath(pathOf("in.html").c_str(), site, true, true));
    EXPECT_TRUE(std::filesystem::exists(folder / "in.html"));
    // The reference got from getCurrentSite is given back before the site is closed.
    site->release();
    ZynSiteMgr::closeSite();
}

TEST_F(StandaloneTest, RefusedWithoutAPathOrTheOutstandingSite) {
    CQelDocUtil page(32);
    EXPECT_FALSE(page.saveHtmlDocumentByPath(nullptr, nullptr, false, false));
    EXPECT_FALSE(page.saveHtmlDocumentByPath(u"relative.html", nullptr, false, false));
    EXPECT_FALSE(page.saveHtmlDocumentByPath(pathOf("missing/dir.html").c_str(), nullptr, false, false));
    // The path below is a good one, so the refusal comes from the missing site alone. TearDown
    // still releases the site through the fixture's own pointer.
    CZynAppEngineer::getInstance()->outStandingSite = nullptr;
    EXPECT_FALSE(page.saveHtmlDocumentByPath(pathOf("a.html").c_str(), nullptr, false, false));
    EXPECT_FALSE(std::filesystem::exists(folder / "a.html"));
}

}  // namespace
