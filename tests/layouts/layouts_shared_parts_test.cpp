// Shared parts copied between pages: a part's markup loaded from a page (the live tree of a
// page open in the editor, or the open site's top page) and written into another page in
// place of its old element, with roll-overs set again and the image-title scripts following
// the titles the page holds.
#include "layouts/ZynStdLayoutEngineer.h"

#include "page_features/DomUtIPTitle.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/HostDocuments.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// A list of parts (id, share type) the test owns.
struct Parts {
    CSTDShareIdArray list;
    Parts(std::initializer_list<std::pair<const char16_t*, const char16_t*>> parts) {
        for (const auto& [id, type] : parts) {
            auto* part = new CSTDShareId(id, u"", u"", u"", u"", u"", STDLAYOUT_USER_CSS);
            part->setShareType(type);
            list.Add(part);
        }
    }
    ~Parts() { CZynStdLayoutEngineer::cleanup(&list); }
    CSTDShareId* operator[](int i) { return list[i]; }
    std::vector<std::string> fragments() const {
        std::vector<std::string> out;
        for (CSTDShareId* part : list) out.push_back(part->getFragment().toUtf8());
        return out;
    }
};

struct OpenHostPage : CQelHTMLDoc {
    RecordingHost host;
    CZynCoreAdapterIF* getCoreAdapter() override { return &host; }
};

const char* kSource =
    "<html><head><title>s</title></head><body>"
    "<div id=\"header\"><a href=\"top.html\">Top</a></div>"
    "<div id=\"menu\"><ul><li>one</li></ul></div>"
    "<div id=\"footer\">f</div></body></html>";

// The header as loaded from a page in folder: its link made absolute.
std::string header(const TempFolder& folder) {
    return "<div id=\"header\"><a href=\"" + cat_file_colon((folder / "top.html").GetString()).toUtf8() +
           "\">Top</a></div>";
}
const char* kMenu = "<div id=\"menu\"><ul><li>one</li></ul></div>";
const char* kFooter = "<div id=\"footer\">f</div>";

class SharedParts : public ::testing::Test {
protected:
    void SetUp() override { CDOMEngineer::install(); }
    TempFolder dir;
    CZynStdLayoutEngineer engineer;
};

}  // namespace

TEST_F(SharedParts, LoadingTakesEachPartsMarkupFromThePage) {
    const CString page = dir.write("src.html", kSource);
    Parts parts{{u"header", u"a"}, {u"menu", u"B"}, {u"footer", u"c"}, {u"missing", u""}, {u"", u""}};
    parts[3]->setFragment(u"stale");
    CStringArray excluded;
    excluded.Add(u"");
    excluded.Add(u"b");  // other letter case
    ASSERT_TRUE(engineer.loadPageParts(page, &parts.list, &excluded, u""));
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>{header(dir), "", kFooter, "", ""}));

    // One id (case ignored): every other fragment is emptied.
    ASSERT_TRUE(engineer.loadPageParts(page, &parts.list, nullptr, u"MENU"));
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>{"", kMenu, "", "", ""}));

    // No page: nothing loaded, and what was loaded before is gone.
    EXPECT_FALSE(engineer.loadPageParts(dir / "none.html", &parts.list, nullptr, u""));
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>(5, "")));
    EXPECT_FALSE(engineer.loadPageParts(page, nullptr, nullptr, u""));
}

TEST_F(SharedParts, APageOpenInTheEditorIsReadFromItsUnsavedTree) {
    const CString page = dir.write("open.html", kSource);
    const std::u16string live = u"<html><body><div id=\"header\">edited</div></body></html>";
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(live.c_str(), int(live.size()));
    OpenHostPage open;
    open.host.document = doc;
    CZynAppEngineer::install().getOpenDocuments()->documents.push_back({cat_file_colon(page.GetString()), &open});
    Parts parts{{u"header", u""}, {u"menu", u""}};
    ASSERT_TRUE(engineer.loadPageParts(page, &parts.list, nullptr, u""));
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>{"<div id=\"header\">edited</div>", ""}));
    // The live tree is left as it was.
    EXPECT_EQ(source(doc->getBODYElement()), "<body><div id=\"header\">edited</div></body>");

    // Closed: the file is read.
    CZynAppEngineer::getInstance()->getOpenDocuments()->documents.clear();
    ASSERT_TRUE(engineer.loadPageParts(page, &parts.list, nullptr, u""));
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>{header(dir), kMenu}));
    DOMImpl::deleteDocument(doc);
}

TEST_F(SharedParts, TheSitesPartsComeFromItsTopPage) {
    const CString top = dir.write("site/index.html", kSource);
    Parts parts{{u"menu", u""}};
    parts[0]->setFragment(u"stale");
    EXPECT_FALSE(engineer.loadSiteParts(&parts.list, nullptr, u""));  // no program options
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>{""}));
    CProgOptionEngineer& options = CProgOptionEngineer::install();
    EXPECT_FALSE(engineer.loadSiteParts(&parts.list, nullptr, u""));  // site manager off
    options.siteManagerEnabled = 1;
    EXPECT_FALSE(engineer.loadSiteParts(&parts.list, nullptr, u""));  // no site open
    ASSERT_TRUE(ZynSiteMgr::openSite(dir / "site/", u"http://example.jp/"));
    ZynSiteMgr::SITE_INFO info;
    ASSERT_TRUE(ZynSiteMgr::getCurrentSiteInfo(info));
    ASSERT_EQ(info.strArray[ZynSiteMgr::SITE_INFO::TOP_PAGE], top);
    EXPECT_TRUE(engineer.loadSiteParts(&parts.list, nullptr, u""));
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>{kMenu}));
    EXPECT_FALSE(engineer.loadSiteParts(nullptr, nullptr, u""));
    ZynSiteMgr::closeSite();
}

TEST_F(SharedParts, AnUpdatedPartStandsWhereTheOldOneStood) {
    Parts parts{{u"header", u""}, {u"footer", u""}, {u"nav", u""}};
    parts[0]->setFragment(u"<div id=\"header\" class=\"new\">H</div>");
    parts[1]->setFragment(u"<div id=\"footer\" class=\"new\">F</div>");
    parts[2]->setFragment(u"<nav id=\"nav\">N</nav>");
    // The footer is the last child of its parent.
    DocPtr doc = parseDoc("<html><body><div id=\"header\">old</div><p>x</p><div id=\"footer\">old</div></body></html>");
    ASSERT_TRUE(engineer.updatePageParts(u"/site/page.html", doc.get(), &parts.list, u"/site/src.html", true, u""));
    EXPECT_EQ(source(doc->getBODYElement()),
              "<body><div id=\"header\" class=\"new\">H</div><p>x</p><div id=\"footer\" class=\"new\">F</div></body>");

    // Only the part of that id (case ignored).
    DocPtr one = parseDoc("<html><body><div id=\"header\">old</div><div id=\"footer\">old</div></body></html>");
    ASSERT_TRUE(engineer.updatePageParts(u"/site/page.html", one.get(), &parts.list, u"", true, u"FOOTER"));
    EXPECT_EQ(source(one->getBODYElement()),
              "<body><div id=\"header\">old</div><div id=\"footer\" class=\"new\">F</div></body>");
    EXPECT_FALSE(engineer.updatePageParts(u"/site/page.html", nullptr, &parts.list, u"", true, u""));
    EXPECT_FALSE(engineer.updatePageParts(u"/site/page.html", one.get(), nullptr, u"", true, u""));
}

TEST_F(SharedParts, APartThatCannotBeWrittenLeavesThePageAlone) {
    struct Case {
        const char* name;
        const char16_t* id;
        const char16_t* fragment;
        bool keepUrls;
    } cases[] = {
        {"no element of the id", u"missing", u"<div id=\"missing\">m</div>", true},
        {"an empty fragment", u"nav", u"", true},
        {"a fragment starting with text", u"nav", u"text <b>b</b>", true},
        {"a fragment starting with text, urls to rewrite", u"nav", u" <div id=\"nav\">x</div>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = parseDoc("<html><body><div id=\"nav\">n</div></body></html>");
        const std::string before = source(doc.get());
        Parts parts{{c.id, u""}};
        parts[0]->setFragment(c.fragment);
        EXPECT_FALSE(engineer.updatePagePart(u"/site/p.html", doc.get(), parts[0], u"/site/src.html", c.keepUrls));
        EXPECT_EQ(source(doc.get()), before);
    }
    DocPtr doc = parseDoc("<html><body><div id=\"nav\">n</div></body></html>");
    EXPECT_FALSE(engineer.updatePagePart(u"/site/p.html", doc.get(), nullptr, u"", true));
}

TEST_F(SharedParts, TheUrlsOfAPartPointToTheSameFilesFromAnotherFolder) {
    // Loaded from the site's top page, written into a page one folder down.
    const CString top = dir.write("site/index.html", kSource);
    const CString target = dir.write("site/sub/page.html", "<html><body><div id=\"header\">old</div></body></html>");
    Parts parts{{u"header", u""}};
    ASSERT_TRUE(engineer.loadPageParts(top, &parts.list, nullptr, u""));
    DocPtr doc = parseDoc("<html><body><div id=\"header\">old</div></body></html>");
    ASSERT_TRUE(engineer.updatePagePart(target, doc.get(), parts[0], top, false));
    EXPECT_EQ(source(doc->getBODYElement()), "<body><div id=\"header\"><a href=\"../top.html\">Top</a></div></body>");

    // A part written with relative URLs is read against its own page first.
    parts[0]->setFragment(u"<div id=\"header\"><img src=\"img/logo.gif\"></div>");
    ASSERT_TRUE(engineer.updatePagePart(target, doc.get(), parts[0], top, false));
    EXPECT_EQ(source(doc->getBODYElement()), "<body><div id=\"header\"><img src=\"../img/logo.gif\"></div></body>");
    // Kept as written.
    ASSERT_TRUE(engineer.updatePagePart(target, doc.get(), parts[0], top, true));
    EXPECT_EQ(source(doc->getBODYElement()), "<body><div id=\"header\"><img src=\"img/logo.gif\"></div></body>");
}

TEST_F(SharedParts, ARollOverOfThePartArrivesWorking) {
    // The roll-over's images are set again on the page it lands in; handlers that already
    // show the image's own picture stay as the source page wrote them.
    const char* menu = "<div id=\"menu\"><a href=\"a.html\" onmouseover=\"ZynSwapImage('r1','','over.gif',1)\" "
                       "onmouseout=\"ZynSwapImgRestore()\"><img name=\"r1\" id=\"r1\" src=\"new.gif\"></a></div>";
    Parts parts{{u"menu", u""}};
    parts[0]->setFragment(CString::fromUtf8(menu));
    DocPtr doc = parseDoc("<html><body><div id=\"menu\">old</div></body></html>");
    ASSERT_TRUE(engineer.updatePagePart(u"/site/p.html", doc.get(), parts[0], u"", true));
    EXPECT_EQ(source(doc->getBODYElement()), std::string("<body>") + menu + "</body>");
}

TEST_F(SharedParts, ImageTitlesBroughtOrTakenKeepTheirScriptsInStep) {
    const std::string data = (sourceDir() / "page_features" / "data").string() + "/";
    CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, CString::fromUtf8(data));
    // Brought in relative to the page.
    const std::string script = std::filesystem::path(data + "zyniptitle.js").lexically_relative("/site").string();
    auto scripts = [](Document* doc) {
        std::vector<std::string> out;
        for (Node* n : doc->getFamilyElementsByID(EID_SCRIPT)) out.push_back(u8(static_cast<Element*>(n)->getAttribute(u"src")));
        return out;
    };

    Parts parts{{u"header", u""}};
    parts[0]->setFragment(u"<div id=\"header\"><div name=\"ZYNTITLE\" style=\"width: 10px; height: 10px;\">"
                          u"<img src=\"t.gif\" onload=\"zyniptitle('t.xml', this)\"></div></div>");
    DocPtr doc = parseDoc("<html><head><title>t</title><script src=\"other.js\"></script></head>"
                          "<body><div id=\"header\">old</div></body></html>");
    ASSERT_TRUE(engineer.updatePagePart(u"/site/page.html", doc.get(), parts[0], u"/site/src.html", true));
    EXPECT_EQ(scripts(doc.get()), (std::vector<std::string>{"other.js", script}));
    // Brought again: the script is there once.
    ASSERT_TRUE(engineer.updatePagePart(u"/site/page.html", doc.get(), parts[0], u"/site/src.html", true));
    EXPECT_EQ(scripts(doc.get()), (std::vector<std::string>{"other.js", script}));

    // A part without title replaces the page's last one: the script goes, the others stay.
    parts[0]->setFragment(u"<div id=\"header\">plain</div>");
    ASSERT_TRUE(engineer.updatePagePart(u"/site/page.html", doc.get(), parts[0], u"/site/src.html", true));
    EXPECT_EQ(scripts(doc.get()), (std::vector<std::string>{"other.js"}));
}

// A page of the open site: its site is the one the application finds for it, and the part's
// URLs name the same files from the page it is written into.
TEST_F(SharedParts, APageOfTheOpenSiteIsConvertedWithItsSite) {
    CZynAppEngineer::install();
    const CString top = dir.write("site/index.html", "<html><body><div id=\"header\"><img src=\"img/logo.gif\"></div></body></html>");
    const CString target = dir.write("site/sub/page.html", "<html><body><div id=\"header\">old</div></body></html>");
    ASSERT_TRUE(ZynSiteMgr::openSite(dir / "site/", u"http://example.jp/"));
    SiteIF* site = CZynAppEngineer::getInstance()->getMySiteIF(ZOZUtil::PCPathtoURL(target));
    ASSERT_NE(site, nullptr);
    site->release();
    Parts parts{{u"header", u""}};
    ASSERT_TRUE(engineer.loadPageParts(top, &parts.list, nullptr, u""));
    EXPECT_EQ(parts.fragments(), (std::vector<std::string>{"<div id=\"header\"><img src=\"" +
                                                           cat_file_colon((dir / "site/img/logo.gif").GetString()).toUtf8() +
                                                           "\"></div>"}));
    DocPtr doc = parseDoc("<html><body><div id=\"header\">old</div></body></html>");
    ASSERT_TRUE(engineer.updatePagePart(target, doc.get(), parts[0], top, false));
    EXPECT_EQ(source(doc->getBODYElement()), "<body><div id=\"header\"><img src=\"../img/logo.gif\"></div></body>");
    ZynSiteMgr::closeSite();
}
