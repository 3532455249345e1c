// Drop routing, end to end against a host that inserts for real and menus answered by the
// script: each kind to its default action or its menu, the page dropped on itself, remote
// URLs, shortcuts, sample-applet folders, layout parts, icons, the plug-ins' first say on a
// left drop, background drops and pasted file lists.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/ZynExtPlugin.h"
#include "platform/windows/DropFiles.h"
#include "platform/windows/Menu.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"
#include "DropTestEnvironment.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// The value Windows gives CF_HDROP, the clipboard format of a dropped file list; the last test
// passes it to pasteObject along with such a list.
constexpr UINT kCfHDrop = 15;

// A 1 x 1 GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
                       "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x01\x44\x00\x3b",
                       42);

// The service with the layout and text openings recorded instead of run.
struct RoutedService : CZynCopyPaste {
    using CZynCopyPaste::CZynCopyPaste;
    std::vector<std::string> opened;
    bool processOpenLayout(const char16_t* path, bool, CZynCoreAdapterIF*) override {
        opened.push_back("layout " + CString(path).toUtf8());
        return true;
    }
    bool processOpenText(const char16_t* path, bool, CZynCoreAdapterIF*) override {
        opened.push_back("text " + CString(path).toUtf8());
        return true;
    }
};

// A plug-in whose answer the test sets. A new one refuses what it is offered until takes is turned
// on.
struct DropPlugin : CZynExtPlugin {
    bool takes = false;
    std::vector<std::string> log;
    // Logs before it answers, so a refused offer counts too and log.size() is the number of offers
    // made.
    bool doDrop(const CString& url, CZynPluginDocAdapterIF*, bool) override {
        log.push_back("drop " + url.toUtf8());
        return takes;
    }
    void dropMenuEntries(const CString&, CStringArray& labels) override { labels.Add(u"Plug-in entry"); }
};

class DropRouting : public ::testing::Test {
protected:
    // The environment comes first, then the window, since the host points at it, then the page.
    // The boxes are cleared so that a test counts just those its own drops bring up.
    void SetUp() override {
        zyntest::installDropEnvironment(dir);
        // An ASSERT inside the helper returns from the helper alone, so a failure there has to be
        // looked for here before anything is built on it.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(view.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        host.view = &view;
        ZynScript::ui().clear();
        service = std::make_unique<RoutedService>(false);
        load();
    }
    // Runs even when SetUp failed, so doc may still be null here. The page goes before the window
    // and the process-wide state are taken down.
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, util);
        view.DestroyWindow();
        ZynScript::clear();
        ZynProcessState::resetAll();
    }
    // Puts the caret between x and y, so a drop lands inside the paragraph's text. The page's path
    // is only named, not written: a test that needs the file on disk writes it.
    void load() {
        const std::u16string html = u"<html><head></head><body><p>xy</p></body></html>";
        zyntest::hostPage(doc, domUtil, util, host, html);
        host.pathName = dir / "site/page.html";
        host.absUrl = ZOZUtil::PCPathtoURL(host.pathName);
        domUtil->setLayoutCursor(element(EID_P)->getFirstChild(), 1);
    }
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    int count(int id) { return doc->getFamilyElementsByID(id).getLength(); }
    std::string body() { return CString(doc->getBODYElement(nullptr, true)->getMarkup()).toUtf8(); }
    // A missing link gives an empty string, so a comparison fails with a message instead of the
    // test crashing on a null element.
    CString href(int n = 0) { return element(EID_A, n) ? CString(element(EID_A, n)->getAttribute(u"HREF")) : CString(); }
    void drop(const CString& path, bool popup = false) { service->processDropFile(path, CPoint(5, 6), popup, true, &host); }
    std::shared_ptr<DropPlugin> installPlugin() {
        auto plugin = std::make_shared<DropPlugin>();
        CZynExtPluginEngineer::install().getLoader()->registerPlugin(plugin);
        return plugin;
    }
    // Looks only at the last menu shown, and at its own items, not into submenus, so ask before
    // another drop brings up a new one.
    static bool menuOffers(UINT id) {
        for (const auto& item : zynLastTrackedMenu().items)
            if (item.id == id) return true;
        return false;
    }

    // Members are destroyed from the bottom up: the service goes before the host it was used with,
    // and the folder goes last, after whatever refers to files in it.
    TempFolder dir;
    CWnd view;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    CQelHTMLDocUtil util;
    zyntest::ViewHost host;
    std::unique_ptr<RoutedService> service;
};

}  // namespace

TEST_F(DropRouting, ThePageDroppedOnItselfChangesNothing) {
    dir.write("site/page.html", "<html><body>me</body></html>");
    const std::string before = body();
    for (bool popup : {false, true}) {
        // Without this the box of the left drop would still be listed, and the right drop would
        // find 2 instead of 1.
        ZynScript::ui().clear();
        drop(host.pathName, popup);
        ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1) << popup;
        EXPECT_EQ(ZynScript::ui().boxes()[0].id, 2072u);
        EXPECT_EQ(body(), before);
        EXPECT_TRUE(host.updates.empty());
    }
}

TEST_F(DropRouting, PagesAndFilesOfNoKnownKindAreLinked) {
    const CString page = dir.write("site/other.html", "<html><head><title>Other page</title></head></html>");
    drop(page);
    EXPECT_EQ(href(), ZOZUtil::PCPathtoURL(page));
    EXPECT_EQ(host.updates.size(), 1u);

    // A remote URL of no known kind counts as a page: left linked, right the page menu
    // without the content command.
    drop(u"https://h.example/app/start");
    EXPECT_EQ(href(1).toUtf8(), "https://h.example/app/start");
    // The answer has to be queued before the drop, because the menu is shown and answered inside
    // that call.
    ZynScript::steps().menuCancel();
    drop(u"https://h.example/app/start", true);
    EXPECT_TRUE(menuOffers(53408));
    EXPECT_FALSE(menuOffers(53403));
    EXPECT_FALSE(menuOffers(53410));

    // The site-menu table is never dropped.
    const int links = count(EID_A);
    drop(dir.write("site/ZynSitemenu/zynsitemenutable.html", "x"));
    EXPECT_EQ(count(EID_A), links);
}

TEST_F(DropRouting, LongPathsAreKeptWhole) {
    // Starts at 4 characters and grows by 24 a round, so it stops after 13 rounds at 316. Each
    // folder name stays short, so only the whole path is long, well past the 260 of Windows'
    // MAX_PATH.
    std::string deep = "site";
    while (deep.size() < 300) deep += "/folder-with-a-long-name";
    const CString page = dir.write((deep + "/page.html").c_str(), "<html></html>");
    ASSERT_GT(page.GetLength(), 300);
    drop(page);
    EXPECT_EQ(href(), ZOZUtil::PCPathtoURL(page));
}

TEST_F(DropRouting, ASampleAppletFolderGoesInAtOnce) {
    dir.write("samples/Clock/Clock.class", std::string("\xCA\xFE\xBA\xBE", 4));
    dir.write("samples/Clock/Clock.htm", "<html><body><applet code=\"Clock.class\"></applet></body></html>");
    // Queued to be left over: had the right drop shown a menu, it would have used up this step and
    // the check for an empty script below would fail.
    ZynScript::steps().menuCancel();
    drop(dir / "samples/Clock", true);
    ASSERT_EQ(count(EID_APPLET), 1) << body();
    EXPECT_EQ(CString(element(EID_APPLET)->getAttribute(u"CODEBASE")), ZOZUtil::PCPathtoURL(dir / "samples/Clock/"));
    EXPECT_FALSE(ZynScript::empty()) << "no menu was shown";

    // Any other folder is linked (left) or offered in the link menu (right).
    const CString folder = dir / "docs";
    dir.write("docs/readme.txt", "x");
    drop(folder);
    EXPECT_EQ(href(), ZOZUtil::PCPathtoURL(folder + u"/"));
}

TEST_F(DropRouting, APageWithAPreviewInAPartsFolderIsALayoutPart) {
    const CString parts = service->getPartFolderA();
    ASSERT_FALSE(parts.IsEmpty());
    // dir.write takes a path relative to the temp folder, while getPartFolderA gives a full one,
    // so the folder's own path is cut off the front.
    const std::string partsFolder = parts.toUtf8().substr(dir.path().toUtf8().size());
    const CString part = dir.write((partsFolder + "/header.htm").c_str(), "<html></html>");
    dir.write((partsFolder + "/header.gif").c_str(), kGif);
    drop(part);
    ASSERT_EQ(service->opened.size(), 1u);
    EXPECT_EQ(service->opened[0], "layout " + part.toUtf8());
    EXPECT_EQ(count(EID_A), 0);

    // The same page elsewhere is linked; so is an ".html" page in the parts folder.
    const CString elsewhere = dir.write("site/header.htm", "<html></html>");
    dir.write("site/header.gif", kGif);
    drop(elsewhere);
    // This one has the folder and the preview but not the .htm extension; the page before it had
    // the extension and the picture but not the folder. Missing either is enough for a plain link.
    const CString html = dir.write((partsFolder + "/footer.html").c_str(), "<html></html>");
    dir.write((partsFolder + "/footer.gif").c_str(), kGif);
    drop(html);
    EXPECT_EQ(service->opened.size(), 1u);
    EXPECT_EQ(count(EID_A), 2);
}

TEST_F(DropRouting, IconsGoToTheHeadOnlyWhenTheOptionAsks) {
    const CString icon = dir.write("site/favicon.ico", kGif);
    drop(icon);
    EXPECT_EQ(count(EID_IMG), 1) << "routed by its kind, an image: " << body();
    // The IMG count of 1 is left from the first drop; the same file now adds LINK elements
    // instead, which shows that the flag and not the file decides.
    COptionEngineer::getInstance()->dropFlags = 0x4;
    drop(icon);
    EXPECT_EQ(count(EID_IMG), 1);
    EXPECT_GT(count(EID_LINK), 0) << "the page's icon links";
}

TEST_F(DropRouting, PlugInsAreOfferedOnlyALeftDrop) {
    auto plugin = installPlugin();
    const CString image = dir.write("site/a.gif", kGif);
    plugin->takes = true;
    drop(image);
    ASSERT_EQ(plugin->log.size(), 1u);
    EXPECT_EQ(count(EID_IMG), 0);
    EXPECT_EQ(host.updates.size(), 1u);

    // A right drop lists the plug-in's entry instead.
    ZynScript::steps().menuPick(53386);
    drop(image, true);
    // Still 1 from the left drop, so the right drop did not call doDrop; the image came from the
    // menu command picked above.
    EXPECT_EQ(plugin->log.size(), 1u);
    EXPECT_TRUE(menuOffers(56001));
    EXPECT_EQ(count(EID_IMG), 1);

    plugin->takes = false;
    domUtil->setLayoutCursor(element(EID_P)->getFirstChild(), 0);
    drop(image);
    EXPECT_EQ(plugin->log.size(), 2u);
    EXPECT_EQ(count(EID_IMG), 2);
}

TEST_F(DropRouting, EachKindGoesToItsAction) {
    const CString sheet = dir.write("site/look.css", "p { color: red }");
    drop(sheet);
    EXPECT_EQ(count(EID_LINK), 1);
    drop(dir.write("site/Foo.jar", "PK"));
    ASSERT_EQ(count(EID_APPLET), 1);
    // The bare file name: the archive lies in the page's own folder. The applet folder earlier got
    // a full URL in CODEBASE.
    EXPECT_EQ(CString(element(EID_APPLET)->getAttribute(u"ARCHIVE")).toUtf8(), "Foo.jar");
    const CString csv = dir.write("site/table.csv", "a,b\n");
    drop(csv);
    ASSERT_EQ(service->opened.size(), 1u);
    EXPECT_EQ(service->opened[0], "text " + csv.toUtf8());
    drop(dir.write("site/slides.ppt", "x"));
    EXPECT_EQ(href(), ZOZUtil::PCPathtoURL(dir / "site/slides.ppt"));

    // A right drop of a word-processor document dismissed still links it.
    ZynScript::steps().menuCancel();
    // Hides the fixture's Document pointer of the same name until the test ends. href and count
    // are members and go on using the pointer.
    const CString doc = dir.write("site/letter.doc", "x");
    drop(doc, true);
    EXPECT_EQ(href(1), ZOZUtil::PCPathtoURL(doc));
}

TEST_F(DropRouting, AProgrammeFileIsLinkedUnderItsProgrammeTitle) {
    struct Case {
        const char* name;
        const char* file;
        const char* contents;
        const char* text;
    } cases[] = {
        {"guide extension", "site/tonight.tvpi", "station: 1\r\nprogram-title: Evening News\r\n\r\nx", "Evening News"},
        {"guide page name", "site/IEPG.php", "program-title: Late Film\r\n", "Late Film"},
        {"no title: the file name", "site/empty.tvpi", "station: 1\r\n", "empty.tvpi"},
    };
    for (const Case& c : cases) {
        for (bool popup : {false, true}) {  // the same for either button: no menu
            SCOPED_TRACE(std::string(c.name) + (popup ? ", right" : ", left"));
            // All six drops go to one page, so the links pile up and each pass can only compare
            // with the count before it.
            const int before = count(EID_A);
            // A folder for each button gives the two drops different URLs. With the same URL the
            // links could be merged into one when they stand side by side, and the search below
            // could not tell them apart.
            const CString file = dir.write(((popup ? "right/" : "left/") + std::string(c.file)).c_str(), c.contents);
            drop(file, popup);
            ASSERT_EQ(count(EID_A), before + 1) << body();
            Element* link = nullptr;
            for (int i = 0; i < count(EID_A); ++i)
                if (href(i) == ZOZUtil::PCPathtoURL(file)) link = element(EID_A, i);
            ASSERT_NE(link, nullptr) << body();
            EXPECT_EQ(CString(link->getText()).toUtf8(), c.text);
        }
    }
}

TEST_F(DropRouting, AShortcutIsLinkedToItsAddressUnderItsName) {
    const CString shortcut = dir.write("Home/News.url", "[InternetShortcut]\r\nURL=http://news.example/\r\n");
    drop(shortcut);
    ASSERT_EQ(count(EID_A), 1);
    // The address comes from the URL= line, not from the shortcut's own path, and the text is the
    // file name without .url.
    EXPECT_EQ(href().toUtf8(), "http://news.example/");
    EXPECT_EQ(CString(element(EID_A)->getText()).toUtf8(), "News");
}

TEST_F(DropRouting, ABackgroundDropTakesOnlyPictures) {
    const CString image = dir.write("site/bg.gif", kGif);
    // The style sheet goes first, while BACKGROUND is still empty and no update has been recorded;
    // after the picture neither check would mean anything.
    service->processDropBGFile(dir.write("site/a.css", "p{}"), CPoint(), false, true, &host);
    EXPECT_TRUE(CString(doc->getBODYElement(nullptr, true)->getAttribute(u"BACKGROUND")).IsEmpty());
    EXPECT_TRUE(host.updates.empty());
    service->processDropBGFile(image, CPoint(), false, true, &host);
    EXPECT_FALSE(CString(doc->getBODYElement(nullptr, true)->getAttribute(u"BACKGROUND")).IsEmpty()) << body();
    ZynScript::steps().menuCancel();
    service->processDropBGFile(image, CPoint(1, 2), true, false, &host);
    EXPECT_TRUE(menuOffers(53389));
}

TEST_F(DropRouting, EveryFileOfAPastedListIsRouted) {
    const CString page = dir.write("site/one.html", "<html></html>");
    const CString image = dir.write("site/two.gif", kGif);
    ASSERT_TRUE(service->pasteObject(ZynDropFiles::make({page, image}), kCfHDrop, false, false, true, nullptr, &host));
    EXPECT_EQ(href(), ZOZUtil::PCPathtoURL(page));
    EXPECT_EQ(count(EID_IMG), 1);
    // One update for the whole list, not one for each of the two files.
    EXPECT_EQ(host.updates.size(), 1u);
}
