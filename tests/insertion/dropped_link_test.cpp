// Links to dropped files: the text chosen (programme titles, given texts, page titles, the
// untitled message), a selected image made the link, identical neighbours merged, and the
// office documents' icons.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/ZynHttp.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// A 1 x 1 GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
                       "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x01\x44\x00\x3b",
                       42);

// These tests call the service's link methods directly, with no window, no menus and a fake
// network.
class DroppedLink : public ::testing::Test {
protected:
    void SetUp() override {
        // State is reset before as well as after the test, so that one which ran earlier in the
        // same process and left something behind cannot change the result.
        ZynProcessState::resetAll();
        CParamEngineer::install().tempDirectory = dir / "work/";
        COptionEngineer::install();
        CDOMEngineer::install();
        CVykCommon::setProductRoot(dir / "product");
        // The pattern for a page without a title: %s takes the file name, as in "Link to
        // plain.html".
        ZynResources::setString(1694, u"Link to %s");
        CZynHttp::setCacheFolder(dir / "cache");
        // Stands in for the network: notes the URL and answers every request with the same
        // programme file. It captures the fixture, so it must not be called once the test object
        // is gone.
        CZynHttp::setFetcher([this](const CString& url, const CZynHttp::Limits&, bool, CZynHttp::Response& r) {
            fetched.push_back(url.toUtf8());
            r.status = 200;
            // The second title comes after the blank line that ends the header, so a reader that
            // took the last match or went on into the body would give the wrong text.
            r.body = "program-title: Evening News\r\nstation: 1\r\n\r\nprogram-title: not this\r\n";
            return true;
        });
    }
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, util);
        ZynProcessState::resetAll();
    }
    // Sets no caret; a test that inserts places it first. The page's URL is given to the host
    // although no page.html is written.
    void load(const std::u16string& html) {
        zyntest::hostPage(doc, domUtil, util, host, html);
        host.absUrl = ZOZUtil::PCPathtoURL(dir / "page.html");
    }
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    std::string body() { return CString(doc->getBODYElement(nullptr, true)->getMarkup()).toUtf8(); }
    void caretAtText(int id, int offset) { domUtil->setLayoutCursor(element(id)->getFirstChild(), offset); }

    TempFolder dir;
    std::vector<std::string> fetched;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    CQelHTMLDocUtil util;
    zyntest::RecordingHost host;
    CZynCopyPaste service{false};
};

}  // namespace

TEST_F(DroppedLink, ASelectedImageBecomesTheLink) {
    load(u"<html><body><p>a<img src=\"x.gif\">b</p></body></html>");
    // A cursor on the IMG element itself, not in a text, is what makes the image the selection.
    domUtil->setLayoutCursor(element(EID_IMG), 0);
    CString text = u"given";
    // Null here is not a failure: the image is wrapped in the link and no link text is made, so
    // the given text goes unused.
    EXPECT_EQ(service.insertDroppedFileLink(u"http://h.example/d.html", text, TKT_HTML, &host), nullptr);
    Element* link = element(EID_A);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(CString(link->getAttribute(u"href")).toUtf8(), "http://h.example/d.html");
    EXPECT_EQ(link->getFirstChild(), element(EID_IMG));
    EXPECT_EQ(body().find("given"), std::string::npos) << body();
}

TEST_F(DroppedLink, ARollOverImageInsideALinkChangesOnlyThatLink) {
    load(u"<html><body><p><a href=\"old.html\"><img name=\"r\" src=\"x.gif\" onmouseover=\"a()\" "
         u"onmouseout=\"b()\"></a></p></body></html>");
    domUtil->setLayoutCursor(element(EID_IMG), 0);
    CString text;
    // The image already sits in a link, so its href is replaced; a second A around or inside the
    // first would not be valid HTML.
    EXPECT_EQ(service.insertDroppedFileLink(u"new.html", text, TKT_HTML, &host), nullptr);
    EXPECT_EQ(doc->getFamilyElementsByID(EID_A).getLength(), 1);
    EXPECT_EQ(CString(element(EID_A)->getAttribute(u"href")).toUtf8(), "new.html");
}

TEST_F(DroppedLink, TheSameUrlTwiceSideBySideIsOneLink) {
    load(u"<html><body><p>xy</p></body></html>");
    caretAtText(EID_P, 1);
    CString first = u"one";
    Element* a = service.insertDroppedFileLink(u"http://h.example/d.html", first, TKT_HTML, &host);
    ASSERT_NE(a, nullptr);
    CString second = u"two";
    Element* b = service.insertDroppedFileLink(u"http://h.example/d.html", second, TKT_HTML, &host);
    ASSERT_NE(b, nullptr);
    // The second link joins the first, and their texts run together in order: "one" + "two". The
    // link is looked up again in the page, since the test does not fix which of a and b survives.
    EXPECT_EQ(doc->getFamilyElementsByID(EID_A).getLength(), 1) << body();
    EXPECT_EQ(CString(element(EID_A)->getText()).toUtf8(), "onetwo") << body();
    // Another URL stays a link of its own.
    CString third = u"three";
    ASSERT_NE(service.insertDroppedFileLink(u"http://h.example/e.html", third, TKT_HTML, &host), nullptr);
    EXPECT_EQ(doc->getFamilyElementsByID(EID_A).getLength(), 2) << body();
}

TEST_F(DroppedLink, TextsFromTheTitleOrTheUntitledMessage) {
    load(u"<html><body><p>xy</p></body></html>");
    caretAtText(EID_P, 1);
    const CString titled = ZOZUtil::PCPathtoURL(
        dir.write("pages/titled.html", "<html><head><title>Our Page</title></head><body></body></html>"));
    const CString untitled = ZOZUtil::PCPathtoURL(dir.write("pages/plain.html", "<html><body>x</body></html>"));
    // Passed in and out: empty asks the service to choose, and the chosen text comes back in it.
    CString text;
    Element* a = service.insertDroppedFileLink(titled, text, TKT_HTML, &host);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(text.toUtf8(), "Our Page");
    EXPECT_EQ(CString(a->getText()).toUtf8(), "Our Page");
    // Emptied before the next call, or "Our Page" would be passed on as a given text and the
    // untitled page's message would not be used.
    text.Empty();
    a = service.insertDroppedFileLink(untitled, text, TKT_HTML, &host);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(text.toUtf8(), "Link to plain.html");
    // The detached form chooses the same way.
    text.Empty();
    Element* made = service.createDroppedFileLink(titled, text, TKT_HTML, &host);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getParentNode(), nullptr);
    EXPECT_EQ(CString(made->getText()).toUtf8(), "Our Page");
    EXPECT_EQ(CString(made->getAttribute(u"href")), titled);
    EXPECT_TRUE(host.updates.empty());  // the drop routes redraw
}

TEST_F(DroppedLink, AProgrammeGetsItsTitleEvenOverAGivenText) {
    load(u"<html><body><p>xy</p></body></html>");
    caretAtText(EID_P, 1);
    // getCachePath gives a full path, so the write below cuts off the cache folder's part and puts
    // "cache/" in front, as dir.write wants a path relative to the temp folder.
    const CString url = u"http://tv.example/iepg.php?id=1";
    // An old copy in the cache is fetched again.
    dir.write(("cache/" + CZynHttp::getCachePath(url, false).Mid((dir / "cache/").GetLength()).toUtf8()).c_str(),
              "program-title: Yesterday\r\n");
    CString text = u"given";
    Element* a = service.insertDroppedFileLink(url, text, 0, &host);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(text.toUtf8(), "Evening News");
    EXPECT_EQ(CString(a->getText()).toUtf8(), "Evening News");
    // One request, though a copy lay in the cache; the later check that the size is still 1 shows
    // the ordinary page caused none.
    EXPECT_EQ(fetched, std::vector<std::string>{"http://tv.example/iepg.php?id=1"});
    // Any other remote file is not fetched.
    text = u"given";
    ASSERT_NE(service.insertDroppedFileLink(u"http://tv.example/news.html", text, 0, &host), nullptr);
    EXPECT_EQ(text.toUtf8(), "given");
    EXPECT_EQ(fetched.size(), 1u);
}

TEST_F(DroppedLink, ASpreadsheetGetsItsIconFirstInsideTheLink) {
    load(u"<html><body><p>xy</p></body></html>");
    caretAtText(EID_P, 1);
    // Lies under the product root given in SetUp; the link's picture is recognised further down by
    // this file name.
    dir.write("product/folder66/zyn_icon_spreadsheet.gif", kGif);
    const CString sheet = ZOZUtil::PCPathtoURL(dir.write("docs/budget.xlsx", "PK"));
    CString text;
    Element* a = service.insertDroppedFileLink(sheet, text, TKT_SPREADSHEET, &host);
    ASSERT_NE(a, nullptr);
    int offset = -1;
    Node* caretAfterLink = domUtil->getLayoutCursor(&offset);
    ASSERT_NE(a->getFirstChild(), nullptr);
    // Checked before the cast, since a first child that is text would make the static_cast
    // undefined.
    ASSERT_TRUE(a->getFirstChild()->isElement()) << body();
    auto* icon = static_cast<Element*>(a->getFirstChild());
    EXPECT_EQ(icon->getElementID(), EID_IMG);
    EXPECT_EQ(CString(icon->getAttribute(u"alt")), text);
    EXPECT_NE(CString(icon->getAttribute(u"src")).Find(u"zyn_icon_spreadsheet.gif"), -1);
    EXPECT_NE(caretAfterLink, static_cast<Node*>(a));
    // A file that is not there gets no icon.
    CString other;
    Element* b = service.insertDroppedFileLink(ZOZUtil::PCPathtoURL(dir / "docs/gone.xlsx"), other,
                                               TKT_SPREADSHEET, &host);
    ASSERT_NE(b, nullptr);
    // The link itself is still made. Its first child may be missing or a text, but not an element,
    // which would be the icon.
    EXPECT_FALSE(b->getFirstChild() && b->getFirstChild()->isElement());
}

TEST_F(DroppedLink, AMadeLinkToAnOfficeDocumentCarriesItsIconToo) {
    load(u"<html><body><p>xy</p></body></html>");
    dir.write("product/folder66/zyn_icon_document.gif", kGif);
    dir.write("product/folder66/zyn_icon_presentation.gif", kGif);
    dir.write("product/folder66/zyn_icon_spreadsheet.gif", kGif);
    const std::string before = body();
    struct Case {
        const char* file;
        int kind;
        const char* icon;  // empty: no icon
    } cases[] = {
        {"docs/letter.docx", TKT_WORD, "zyn_icon_document.gif"},
        {"docs/talk.ppt", TKT_PRESENTATION, "zyn_icon_presentation.gif"},
        {"docs/budget.xlsx", TKT_SPREADSHEET, "zyn_icon_spreadsheet.gif"},
        {"docs/notes.txt", TKT_TEXT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // All four files hold the same two bytes, so the contents cannot be what picks the icon.
        const CString url = ZOZUtil::PCPathtoURL(dir.write(c.file, "PK"));
        CString text;
        Element* made = service.createDroppedFileLink(url, text, c.kind, &host);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getParentNode(), nullptr);
        EXPECT_EQ(CString(made->getAttribute(u"href")), url);
        // The icon counts for nothing in getText: its alt repeats the text, yet the link's text is
        // not doubled.
        EXPECT_EQ(CString(made->getText()), text);
        Node* first = made->getFirstChild();
        ASSERT_NE(first, nullptr);
        // Tests the first character, so the empty name of the text file expects a link that begins
        // with its text.
        if (!*c.icon) {
            EXPECT_FALSE(first->isElement());
        } else {
            ASSERT_TRUE(first->isElement());
            auto* icon = static_cast<Element*>(first);
            EXPECT_EQ(icon->getElementID(), EID_IMG);
            EXPECT_NE(CString(icon->getAttribute(u"src")).Find(CString::fromUtf8(c.icon)), -1);
            EXPECT_EQ(CString(icon->getAttribute(u"alt")), text);
        }
        // A link with no parent is not reached through the page's tree, so the test deletes it
        // itself.
        doc->deleteNodes(made);
    }
    EXPECT_EQ(body(), before);  // made, never inserted
    EXPECT_TRUE(host.updates.empty());
}
