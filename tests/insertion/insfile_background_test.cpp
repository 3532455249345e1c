// The page's background image and background sound: chosen, converted, written where the
// document type allows, and the views refreshed.
#include "insertion/QelHTMLInsFile.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/ViewHints.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// A 24-bit BMP of w x h grey pixels.
std::string bmp(int w, int h) {
    // Rows of a bitmap file are padded to a multiple of four bytes. A width of 5 needs 15 bytes
    // and gets 16, while the width of 8 used below needs 24 and stays at 24.
    const int stride = (w * 3 + 3) & ~3;
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(stride * h);
    // The whole buffer starts as 0x80, so the pixels are grey without a loop over them. The 54
    // header bytes are cleared afterwards, and that must come before the fields are written or
    // they would be wiped. Fields not written here stay 0.
    std::string b(size, '\x80');
    // Writes a value lowest byte first, the order this file format uses on every machine.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    std::fill(b.begin(), b.begin() + 54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    // The plane count and the bits per pixel are 16-bit fields. Both values fit the low byte, and
    // the high bytes are already 0.
    b[26] = 1;
    b[28] = 24;
    return b;
}

// The host with its choosers answering what the test sets.
class ChooserHost : public zyntest::RecordingHost {
public:
    // The answers start empty, and an empty answer acts as a cancelled chooser: the insertion then
    // returns nullptr.
    CString imageAnswer, sampleAnswer, fileAnswer;
    // What the insertion asked for, one entry for each call, so a test can check both how often a
    // chooser opened and what it was given.
    std::vector<CString> imageCurrent;
    std::vector<int> sampleKinds, fileKinds;
    CString GetImageFile(SiteIF*, const CString&, const CString&, const CString& current, CWnd*) override {
        imageCurrent.push_back(current);
        return imageAnswer;
    }
    CString GetSampleFile(int kind, CWnd*) override {
        sampleKinds.push_back(kind);
        return sampleAnswer;
    }
    CString GetFile(int kind, SiteIF*, const CString&, CWnd*) override {
        fileKinds.push_back(kind);
        return fileAnswer;
    }
};

class InsFileBackground : public ::testing::Test {
protected:
    // The reset comes first so that each test installs its own engineers and settings. The page is
    // loaded last because load() hands the finished document to the host.
    void SetUp() override {
        ZynProcessState::resetAll();
        CVykCommon::setProductRoot(dir / "product");
        COptionEngineer::install().convertImages = 1;
        CDOMEngineer::install().setTagChkDtd(zynFindDocumentType(u"HTML"));
        host.site = OutSMgr::findOutSite();
        CZynTktDialogEngineer::install();
        load(u"<html><body><p>a</p></body></html>");
    }
    // The site from findOutSite() is given back here. The adapter is unhooked and the DomUtil
    // destroyed before the document, because the DomUtil was built on that document and must not
    // outlive it.
    void TearDown() override {
        if (host.site) host.site->release();
        util.coreAdapter = nullptr;
        domUtil.reset();
        if (doc) DOMImpl::deleteDocument(doc);
        ZynProcessState::resetAll();
    }
    // Can be called again within a test: the old DomUtil and document go first, in that order. The
    // page must hold a P with a child, since the caret is set at offset 1 of that child, which in
    // "<p>a</p>" is just behind the letter.
    void load(const std::u16string& html) {
        if (doc) {
            domUtil.reset();
            DOMImpl::deleteDocument(doc);
        }
        doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), static_cast<int>(html.size()));
        domUtil = std::make_unique<DomUtil>(doc);
        domUtil->setLayoutCursor(doc->getFamilyElementsByID(EID_P).item(0)->getFirstChild(), 1);
        host.document = doc;
        host.domUtil = domUtil.get();
        host.docUtil = &util;
        // The page's address lies in the temporary folder, though no page file is written there.
        host.absUrl = ZOZUtil::PCPathtoURL(dir / "page.html");
        util.coreAdapter = &host;
    }
    Element* body() { return doc->getBODYElement(nullptr, false); }
    CString attr(Element* e, const char16_t* name) { return CString(e->getAttribute(name)); }

    TempFolder dir;
    // Owned by the fixture through a plain pointer: load() and TearDown() delete it, the host only
    // borrows it.
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    ChooserHost host;
    CQelHTMLDocUtil util;
};

}  // namespace

TEST_F(InsFileBackground, ABitmapIsConvertedAndTheBackgroundNamesTheConvertedFile) {
    const CString picture = dir.write("pics/wall.bmp", bmp(8, 6));
    host.imageAnswer = picture;
    CQelHTMLInsFile ins(&host);
    // The first flag selects the chooser, false for an image file and true for a sample. The
    // result is the element that was changed, here the BODY.
    ASSERT_EQ(ins.insertBGIMG(false, true), body());
    const CString background = attr(body(), u"BACKGROUND");
    // Only the extension is compared, without regard to case, because the name and format of the
    // converted file are left to the conversion. The next check makes sure that the attribute
    // names a file that is really on disk.
    EXPECT_NE(background.Right(4).CompareNoCase(u".bmp"), 0) << background.toUtf8();
    EXPECT_TRUE(std::filesystem::exists(ZOZUtil::URLtoPCPath(background).toUtf8())) << background.toUtf8();
    ASSERT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(host.updates[0].hint, VIEWHINT_EDIT | VIEWHINT_CONTENT);
    EXPECT_EQ(CZynTktDialogEngineer::getInstance()->wallpaperTestExits, 1);

    // The chooser opens on the current background next time.
    host.imageAnswer.Empty();
    // The cancelled chooser changes nothing but was still opened, so two calls are recorded. The
    // second was given the background as a file path, not as the URL the attribute holds.
    EXPECT_EQ(ins.insertBGIMG(false, true), nullptr);
    ASSERT_EQ(host.imageCurrent.size(), 2u);
    EXPECT_EQ(host.imageCurrent[1], ZOZUtil::URLtoPCPath(background));

    // Samples are asked by their kind.
    host.sampleAnswer = dir.write("pics/sample.gif", "GIF89a");
    EXPECT_EQ(ins.insertBGIMG(true, false), body());
    EXPECT_EQ(host.sampleKinds, std::vector<int>{1});
}

TEST_F(InsFileBackground, APathWithoutAPropertyIsWrittenAsGiven) {
    CQelHTMLInsFile ins(&host);
    // With the flag false the attribute is written but no view is refreshed, as the empty update
    // list shows. An empty path is refused with nullptr.
    ASSERT_EQ(ins.insertBGIMGByPath(u"/nowhere/wall.gif", false), body());
    EXPECT_EQ(attr(body(), u"BACKGROUND").toUtf8(), "/nowhere/wall.gif");
    EXPECT_TRUE(host.updates.empty());
    EXPECT_EQ(ins.insertBGIMG(CString(), true), nullptr);
}

TEST_F(InsFileBackground, ADocumentTypeWithoutBackgroundStillLeavesTheTestModeAndRefreshes) {
    // The strict type has no BACKGROUND on BODY. The insertion still returns the BODY, refreshes
    // once and leaves the test mode once, so the caller can't tell from the result that nothing
    // was written.
    CDOMEngineer::getInstance()->setTagChkDtd(zynFindDocumentType(u"HTML 4.01 Strict"));
    CQelHTMLInsFile ins(&host);
    ASSERT_EQ(ins.insertBGIMG(u"wall.gif", true), body());
    EXPECT_FALSE(body()->hasAttribute(u"BACKGROUND"));
    EXPECT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(CZynTktDialogEngineer::getInstance()->wallpaperTestExits, 1);
}

TEST_F(InsFileBackground, SoundsInHtmlAndInTheEzwebMode) {
    CQelHTMLInsFile ins(&host);
    // No such file is written: createBGM builds the element from the address alone.
    const CString music = ZOZUtil::PCPathtoURL(dir / "snd/loop.mid");
    Element* embed = ins.createBGM(music);
    ASSERT_NE(embed, nullptr);
    EXPECT_EQ(embed->getElementID(), EID_EMBED);
    EXPECT_EQ(attr(embed, u"SRC"), music);
    std::vector<std::string> names;
    for (int i = 0; i < embed->getAttributeCount(); ++i)
        names.push_back(CString(embed->getAttributeAt(i)->getName()).toUtf8());
    // Comparing whole vectors checks the order of the attributes too, and that there are no
    // others.
    EXPECT_EQ(names, (std::vector<std::string>{"SRC", "AUTOSTART", "HIDDEN", "LOOP"}));
    EXPECT_EQ(attr(embed, u"LOOP").toUtf8(), "true");

    // Inserted at the caret through the host's chooser (kind 3).
    host.fileAnswer = dir / "snd/loop.mid";
    // Unlike createBGM, this asks the host for the file and puts the element into the document,
    // with one refresh.
    Element* inserted = ins.insertBGM(false, true);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->getOwnerDocument(), doc);
    EXPECT_EQ(host.fileKinds, std::vector<int>{3});
    EXPECT_EQ(host.updates.size(), 1u);

    // The document type alone changes the element: from here BGSOUND is built instead of EMBED,
    // and LOOP is "infinite" instead of "true". The relative path is kept as given.
    CDOMEngineer::getInstance()->setTagChkDtd(zynFindDocumentType(u"EZweb"));
    Element* sound = ins.createBGM(u"snd/loop.mid");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getElementID(), EID_BGSOUND);
    EXPECT_EQ(attr(sound, u"SRC").toUtf8(), "snd/loop.mid");
    EXPECT_EQ(attr(sound, u"LOOP").toUtf8(), "infinite");
    EXPECT_EQ(ins.createBGM(CString()), nullptr);
    host.fileAnswer.Empty();
    EXPECT_EQ(ins.insertBGM(false, false), nullptr);
    // The chooser is asked with kind 3 under HTML and kind 22 under EZweb. The createBGM calls in
    // between add no entry, as they never open it.
    EXPECT_EQ(host.fileKinds, (std::vector<int>{3, 22}));
}

// A file link the page's charset cannot hold is written escaped; one it holds, as it stands.
TEST_F(InsFileBackground, FileLinksAreWrittenInAFormThePageCharsetHolds) {
    // The escapes are made from the UTF-8 bytes and not from the page's charset: the letter stored
    // as C3 A9 becomes "%C3%A9". Shift_JIS can hold the two Japanese characters, so they stay
    // unescaped.
    const struct {
        const char* name;
        int charset;
        std::string file;     // the file's name
        std::string written;  // the link's last part as the page holds it
    } cases[] = {
        {"Shift_JIS, a Latin name", CodeConv::CHARSET_SHIFT_JIS, "r\xC3\xA9sum\xC3\xA9", "r%C3%A9sum%C3%A9"},
        {"Shift_JIS, a Japanese name", CodeConv::CHARSET_SHIFT_JIS, "\xE5\xB1\xA5\xE6\xAD\xB4",
         "\xE5\xB1\xA5\xE6\xAD\xB4"},
        {"UTF-8, a Latin name", CodeConv::CHARSET_UTF8, "r\xC3\xA9sum\xC3\xA9", "r\xC3\xA9sum\xC3\xA9"},
    };
    for (const auto& c : cases) {
        host.charset = c.charset;
        CQelHTMLInsFile ins(&host);
        // The folder is already in URL form and appears unchanged on both sides, so a mismatch can
        // only come from the last part of the link.
        const std::string folder = ZOZUtil::PCPathtoURL(dir / "snd").toUtf8() + "/";
        Element* embed = ins.createBGM(CString::fromUtf8(folder + c.file + ".mid"));
        ASSERT_NE(embed, nullptr) << c.name;
        EXPECT_EQ(attr(embed, u"SRC").toUtf8(), folder + c.written + ".mid") << c.name;
        // Sound and background are expected to follow the same rule. Each pass overwrites the
        // BACKGROUND of the one page, so the order of the cases doesn't matter.
        ASSERT_EQ(ins.insertBGIMG(CString::fromUtf8(folder + c.file + ".gif"), false), body()) << c.name;
        EXPECT_EQ(attr(body(), u"BACKGROUND").toUtf8(), folder + c.written + ".gif") << c.name;
    }
}
