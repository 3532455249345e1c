// The page rewriter writing back a move: the STYLE element and a copied style sheet handed
// to the CSS library, full URLs inside the open site, only ".css" files written and only
// inside the write run's roots, and real pages rewritten for another folder.
#include "links/HtmlUrlManipulator.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSControl.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/common/Url.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileRun.h"
#include "platform/files/TempFolder.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "support/TestData.h"

#include "LinksTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace zyntest;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A page a/page.html with a STYLE element and a linked sheet css/s.css, both naming images
// of a/img/, over a CSS data manager; move() writes it back for b/c/page.html with the
// sheet's record sent to sheetTarget (the sheet's copy), as the write-back does.
struct MovedPage {
    TempFolder dir;
    DocPtr doc;
    std::unique_ptr<CCSSDataManager> css;
    CZynUrlManSiteAdapter adapter;
    std::unique_ptr<CHtmlUrlManipulator> m;

    explicit MovedPage(bool pageOnDisk = true) {
        CCSSBaseEngineer::getInstance(true);
        dir.write("site/a/css/s.css", "p { background: url(../img/x.gif) }\n");
        dir.write("site/a/img/x.gif", "GIF89a");
        dir.write("site/a/img/bg.gif", "GIF89a");
        if (pageOnDisk) dir.write("site/a/page.html", page());
        dir.write("site/b/c/.keep", "");
        doc = parseDoc(page());
        css = std::make_unique<CCSSDataManager>(doc.get(), url("site/a/page.html"));
        m = std::make_unique<CHtmlUrlManipulator>(adapter, url("site/a/page.html"), CString(), css.get(),
                                                  doc.get(), 0);
        m->enumNodeUrls(nullptr, nullptr);
        m->enumCssUrls(url("site/a/page.html"));
    }
    ~MovedPage() { CCSSBaseEngineer::destroyInstance(); }

    static std::string page() {
        return "<html><head><link rel=\"stylesheet\" href=\"css/s.css\">"
               "<style>body { background: url(img/bg.gif) }</style></head><body></body></html>";
    }
    CString url(const char* path) const { return ZOZUtil::PCPathtoURL(dir / path); }

    // Converts and writes every record for dest, the sheet's record going to sheetTarget.
    int move(const CString& dest, const CString& sheetTarget) {
        for (CUrlRec* r : m->getUrlRecs())
            if (ZOZUtil::CompareURLs(r->getUrl(), url("site/a/css/s.css")) == 0) {
                r->setTargetUrl(sheetTarget);
                r->setUrl(sheetTarget);
                r->copyFlag = 1;
            }
        m->ConvertAllUrl(nullptr, dest, false);
        // What the CSS library was handed, beyond the records.
        return m->UpdateUrls(nullptr, dest, false, false) - m->getUrlRecs().GetSize();
    }
    std::string styleText() const { return source(first(doc.get(), EID_STYLE)); }
};

}  // namespace

TEST(WriteBack, StyleElementAndCopiedSheetResolveFromTheirNewPlaces) {
    MovedPage p;
    ASSERT_FALSE(p.m->getFirstCssSet().empty());
    const CString dest = p.url("site/b/c/page.html");
    p.dir.write("site/b/c/css/s.css", "p { background: url(../img/x.gif) }\n");  // the site layer's copy
    EXPECT_GT(p.move(dest, p.url("site/b/c/css/s.css")), 0);

    // The page's STYLE text names the image that stayed in a/img/, from b/c/.
    EXPECT_NE(p.styleText().find("url(../../a/img/bg.gif)"), std::string::npos) << p.styleText();
    EXPECT_EQ(u8(first(p.doc.get(), EID_LINK)->getAttribute(u"href")), "css/s.css");
    // The copy of the sheet names the image from its own new place; the original is as it was.
    const std::string copied = readAll((p.dir / "site/b/c/css/s.css").toUtf8());
    EXPECT_NE(copied.find("url(../../../a/img/x.gif)"), std::string::npos) << copied;
    EXPECT_EQ(readAll((p.dir / "site/a/css/s.css").toUtf8()), "p { background: url(../img/x.gif) }\n");
}

// A page being edited is read as it stands in the editor, not from its file: one never
// saved still has its STYLE references moved.
TEST(WriteBack, UnsavedPageHasItsStyleReferencesMoved) {
    MovedPage p(false);
    ASSERT_EQ(p.m->getFirstCssSet().size(), 2u);
    p.move(p.url("site/b/c/page.html"), p.url("site/a/css/s.css"));
    EXPECT_NE(p.styleText().find("url(../../a/img/bg.gif)"), std::string::npos) << p.styleText();
}

TEST(WriteBack, SheetsAreWrittenOnlyInsideTheRunsRootsAndOnlyAsCss) {
    {
        // A run confined to b/: the sheet's copy in elsewhere/ is not written and the run
        // still lands the rest; the refused file is named.
        MovedPage p;
        p.dir.write("site/elsewhere/.keep", "");
        ZynFileRun run({p.dir / "site/b"});
        {
            ZynFileRunScope scope(run);
            p.move(p.url("site/b/c/page.html"), p.url("site/elsewhere/s.css"));
        }
        EXPECT_FALSE(run.failed());
        ASSERT_EQ(run.refused().size(), 1u);
        EXPECT_NE(run.refused()[0].toUtf8().find("elsewhere/s.css"), std::string::npos);
        EXPECT_TRUE(run.commit());
        EXPECT_FALSE(std::ifstream((p.dir / "site/elsewhere/s.css").toUtf8()).good());
    }
    {
        // A sheet whose new place is not a ".css" file is never written.
        MovedPage p;
        p.move(p.url("site/b/c/page.html"), p.url("site/b/c/s.html"));
        EXPECT_FALSE(std::ifstream((p.dir / "site/b/c/s.html").toUtf8()).good());
    }
}

TEST(WriteBack, FullUrlInsideTheOpenSiteGetsTheDocumentForm) {
    // A site folder whose name a URL must escape is the same site as any other.
    struct Case {
        const char* name;
        const char* folder;
    } cases[] = {
        {"plain name", "site"},
        {"name with a space", "my site"},
        {"Japanese name", "\xE6\x97\xA5\xE6\x9C\xAC \xE3\x82\xB5\xE3\x82\xA4\xE3\x83\x88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        SiteHolder holder(dir, c.folder);
        const std::string site = c.folder;
        dir.write((site + "/a/in.html").c_str(), "<p>");
        dir.write("outside/out.html", "<p>");
        const CString in = ZOZUtil::PCPathtoURL(dir / (site + "/a/in.html").c_str());
        const CString out = ZOZUtil::PCPathtoURL(dir / "outside/out.html");
        DocPtr doc = parseDoc("<html><body><a href=\"" + in.toUtf8() + "\">1</a><a href=\"" + out.toUtf8() +
                              "\">2</a></body></html>");
        CZynUrlManSiteAdapter adapter(holder.site);
        CHtmlUrlManipulator m(adapter, ZOZUtil::PCPathtoURL(dir / (site + "/a/page.html").c_str()), CString(), nullptr,
                              doc.get(), 0);
        m.enumNodeUrls(holder.site, nullptr);
        ASSERT_EQ(m.getUrlRecs().GetSize(), 2);
        const CString dest = ZOZUtil::PCPathtoURL(dir / (site + "/b/c/page.html").c_str());
        m.ConvertAllUrl(holder.site, dest, false);
        for (CUrlRec* r : m.getUrlRecs())
            for (CNodeRec* n : r->nodeRecs) m.updateNodeRec(n, r, dest, CString(), false);
        EXPECT_EQ(u8(nth(doc.get(), EID_A, 0)->getAttribute(u"href")), "../../a/in.html");
        // Outside the site: the site form, which for a file outside every site is its full URL.
        EXPECT_EQ(u8(nth(doc.get(), EID_A, 1)->getAttribute(u"href")), out.toUtf8());
    }
}

// Real pages rewritten for a folder two levels down, document-relative: every relative
// link resolves from the new place to what it named from the old one. The page is read in
// place; it stands in a site whose files are the placeholders of what it links (the site
// only converts links to files that exist).
TEST(WriteBack, ConvAndUpdateUrlOnRealPages) {
    const auto pages = testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(pages);
    TempFolder dir;
    SiteHolder holder(dir, "site");
    const CString src = ZOZUtil::PCPathtoURL(dir / "site/doc/page.html");
    const CString dest = ZOZUtil::PCPathtoURL(dir / "site/x/y/page.html");
    const std::string siteFolder = (dir / "site/").toUtf8();
    for (const char* name : {"debref-ch01.ja.utf-8.html", "debref-ch09.ja.shift_jis.html"}) {
        const std::string path = (pages / name).string();
        ZYN_REQUIRE_TESTDATA(path);
        const std::string bytes = readAll(path);
        CAutoCodeConv conv;
        const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()),
                                           CodeConv::CHARSET_NONE, false);
        ASSERT_NE(text, nullptr) << name;
        DocPtr doc = newDoc();
        ASSERT_TRUE(doc->parse(text, static_cast<int>(conv.GetLength()))) << name;

        // The relative links before, resolved against the page's place; their files made.
        std::vector<std::pair<Attr*, CString>> before;
        for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc.get())) {
            if (!n->isElement()) continue;
            auto* e = static_cast<Element*>(n);
            // Links, pictures, and LINKs of every relation the pages carry: the style sheet
            // and the navigation of a book ("home", "up", "prev", "next").
            const int id = e->getElementID();
            if (id != EID_A && id != EID_IMG && id != EID_LINK) continue;
            for (const char16_t* attr : {u"href", u"src"}) {
                Attr* a = e->getAttributeNode(attr);
                if (!a) continue;
                const CString v(a->getValue());
                if (v.IsEmpty() || v[0] == u'#' || v.Find(u':') >= 0 || v[0] == u'/') continue;
                const CString abs = ZOZUtil::getAbsUrl(v, src, CString(), CString());
                const std::string local = ZOZUtil::URLtoPCPath(Url(abs).get_url_woparams()).toUtf8();
                if (local.compare(0, siteFolder.size(), siteFolder) != 0) continue;
                std::filesystem::create_directories(std::filesystem::path(local).parent_path());
                std::ofstream(local) << "x";
                before.emplace_back(a, abs);
            }
        }
        ASSERT_GT(before.size(), 20u) << name;

        CZynUrlManSiteAdapter adapter(holder.site);
        CHtmlUrlManipulator m(adapter, src, CString(), nullptr, doc.get(), 0);
        m.setExistingFileOnly(false);
        m.enumNodeUrls(holder.site, nullptr);
        m.ConvAndUpdateURL(holder.site, dest, nullptr, CUrlManipulator::CONV_DOCUMENT_RELATIVE, 0, CString(), 0);
        int moved = 0;
        for (const auto& [attr, abs] : before) {
            const CString now(attr->getValue());
            EXPECT_EQ(ZOZUtil::CompareURLs(ZOZUtil::getAbsUrl(now, dest, CString(), CString()), abs), 0)
                << name << ": " << now.toUtf8() << " for " << abs.toUtf8();
            if (now.Find(u"../../doc/") == 0) ++moved;
        }
        EXPECT_GT(moved, 20) << name;
        // Rewritten once more for the same place: nothing changes.
        const std::string once = source(doc.get());
        CHtmlUrlManipulator again(adapter, dest, CString(), nullptr, doc.get(), 0);
        again.setExistingFileOnly(false);
        again.enumNodeUrls(holder.site, nullptr);
        again.ConvAndUpdateURL(holder.site, dest, nullptr, CUrlManipulator::CONV_DOCUMENT_RELATIVE, 0, CString(), 0);
        EXPECT_EQ(source(doc.get()), once) << name;
    }
}
