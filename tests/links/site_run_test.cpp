// The site runs called by a host of their own, with no command line: a folder of a small site
// moved and the site copied, checked by the tree they leave (bytes, modes, links) and the lines
// a host prints of the report; and runs that fail part of the way, which leave the site as it
// was and name the file.
#include "links/SiteRun.h"

#include "platform/common/CodeConv.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/toolkit/Engineers.h"

#include "support/SmallSite.h"
#include "support/TreeSnapshot.h"
#include "support/UnattendedHost.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SiteRunTest : public testing::Test {
protected:
    void SetUp() override {
        zyntest::setUpUnattendedHost();
        dir = fs::temp_directory_path() /
              ("zyn_site_run_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        zyntest::writeSmallSite(site());
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path site() const { return dir / "site"; }
    CString wide(const fs::path& path) const { return CString::fromUtf8(path.string()); }
    std::string read(const std::string& name) const { return zyntest::fileBytes(site() / name); }

    fs::path dir;
};

using zyntest::joinedLines;

// Every entry of the folder moves, the hidden file and the symbolic link too, with its mode;
// the pages and the sheet that link into it, the moved pages themselves and the link to the
// folder are written for the new places; the report's lines say so, one a file.
TEST_F(SiteRunTest, AMovedFolderTakesEveryEntryAndEveryLinkFollowsIt) {
    auto before = zyntest::treeSnapshot(site());
    ZynSiteRunReport report;
    ASSERT_TRUE(zynMoveSiteFolder(wide(site()), u"news", u"archive/news", report)) << report.error;
    EXPECT_EQ(joinedLines(zynSiteRunLines(report, true)),
              "  moved: news/.notes -> archive/news/.notes\n"
              "  moved: news/a.html -> archive/news/a.html\n"
              "  moved: news/b.html -> archive/news/b.html\n"
              "  moved: news/bg.gif -> archive/news/bg.gif\n"
              "  moved: news/latest.html -> archive/news/latest.html\n"
              "  rewrote: css/site.css (1 reference)\n"
              "  rewrote: index.html (4 links to moved files)\n"
              "  rewrote: archive/news/a.html (2 links to moved files, written for its new place)\n"
              "  rewrote: archive/news/b.html (2 links to moved files, written for its new place)\n"
              "  rewrote: current (symbolic link, now to archive/news)\n"
              "  5 files placed, 5 rewritten\n");
    EXPECT_TRUE(report.allChecked());

    const auto after = zyntest::treeSnapshot(site());
    // What was not rewritten is the same file under its new name, its mode kept.
    for (const char* name : {".notes", "bg.gif", "latest.html"})
        EXPECT_EQ(after.at(std::string("archive/news/") + name), before.at(std::string("news/") + name)) << name;
    EXPECT_EQ(after.at("archive/news"), "folder 0750");
    EXPECT_EQ(after.at("current"), "link -> archive/news");
    EXPECT_EQ(after.count("news"), 0u);
    // A page written for its new place keeps its mode; its links lead where they led.
    EXPECT_EQ(after.at("archive/news/a.html"),
              "file 0640: " + zyntest::smallSitePage("A", "<link rel=\"stylesheet\" href=\"../../css/site.css\">\n",
                                                    "<p style=\"background: url(../../images/logo.gif)\">a</p>\n"
                                                    "<a href=\"b.html\">b</a> <a href=\"../../index.html#top\">top</a> "
                                                    "<a name=\"s2\"></a>\n<img src=\"bg.gif\">\n"));
    EXPECT_EQ(after.at("index.html"),
              "file 0644: " +
                  zyntest::smallSitePage("Top", "<link rel=\"stylesheet\" href=\"css/site.css\">\n",
                                         "<a name=\"top\"></a><img src=\"images/logo.gif\">\n"
                                         "<a href=\"archive/news/a.html\">a</a> <a href=\"archive/news/a.html#s2\">a2</a> "
                                         "<a href=\"/archive/news/b.html\">b</a>\n"
                                         "<a href=\"archive/news/\">news</a> "
                                         "<a href=\"http://example.com/news/a.html\">out</a> <a href=\"#top\">up</a>\n"));
    EXPECT_EQ(after.at("css/site.css"),
              "file 0644: @import url(\"fonts.css\");\nbody { background: url(../archive/news/bg.gif); }\n");
    // Nothing else changed, and the run left nothing of its own behind.
    for (const char* kept : {"css", "css/fonts.css", "images", "images/logo.gif"}) EXPECT_EQ(after.at(kept), before.at(kept));
    EXPECT_EQ(after.size(), before.size() + 1) << "one folder more (archive), no other entry";
}

// A copy holds every entry of the site with its mode; its links all lead inside the copy as
// they are written (the root-relative ones from the copy's folder), so nothing is rewritten,
// and the site is not written.
TEST_F(SiteRunTest, ACopyOfTheSiteIsTheSiteEntryForEntry) {
    const auto before = zyntest::treeSnapshot(site());
    ZynSiteRunReport report;
    ASSERT_TRUE(zynCopySite(wide(site()), wide(dir / "copy"), report)) << report.error;
    // Each copy named from the copy's folder, as each file of the site from the site's.
    std::string expected;
    for (const char* name : {"css/fonts.css", "css/site.css", "images/logo.gif", "index.html", "news/.notes",
                             "news/a.html", "news/b.html", "news/bg.gif", "current", "news/latest.html"})
        expected += std::string("  copied: ") + name + " -> " + name + "\n";
    expected += "  10 files placed, 0 rewritten\n";
    EXPECT_EQ(joinedLines(zynSiteRunLines(report, true)), expected);
    EXPECT_EQ(zyntest::treeSnapshot(site()), before);
    EXPECT_EQ(zyntest::treeSnapshot(dir / "copy"), before);
}

// What a run sets for itself while it works (ill-formed bytes kept, a CSS engineer to read the
// pages' style data, pages read in their own charsets) is the host's again after it, whether the
// host had an engineer of its own or none, and whether the run landed or failed.
TEST_F(SiteRunTest, TheHostsOwnSettingsAreAsTheyWereAfterARun) {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    ASSERT_NE(app, nullptr);
    for (const bool hostEngineer : {false, true}) {
        for (const bool lands : {true, false}) {
            SCOPED_TRACE(std::string(hostEngineer ? "the host's engineer" : "no engineer") + (lands ? ", landed" : ", failed"));
            fs::remove_all(dir / "copy");
            CodeConv::SetKeepIllFormedBytes(false);
            if (hostEngineer) CCSSBaseEngineer::getInstance(true);
            else CCSSBaseEngineer::destroyInstance();
            CCSSBaseEngineer* const engineer = CCSSBaseEngineer::getInstance(false);
            app->inputCharset = CodeConv::CHARSET_WINDOWS1252;
            ZynSiteRunReport report;
            // Copied into the site itself, the run fails after it has set itself up.
            EXPECT_EQ(zynCopySite(wide(site()), wide(lands ? dir / "copy" : site() / "copy"), report), lands)
                << report.error;
            EXPECT_FALSE(CodeConv::GetKeepIllFormedBytes());
            EXPECT_EQ(CCSSBaseEngineer::getInstance(false), engineer);
            EXPECT_EQ(app->inputCharset, CodeConv::CHARSET_WINDOWS1252);
        }
    }
    CCSSBaseEngineer::destroyInstance();
    app->inputCharset = 0;
}

// A run that fails part of the way, after it read and wrote some of the files: the site is as
// it was (with the user's own edit, where one stopped it), the reason names the file, and the
// host's sentence says that nothing changed.
TEST_F(SiteRunTest, ARunFailingPartWayLeavesTheSiteAsItWas) {
    static constexpr const char* kEdit = "h2 { color: red; }\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path& site)> before;  // made before the run
        // Asked after each file the run has written (ZynSiteRunHost::stopSignal).
        std::function<int(const fs::path& site, int asked)> between;
        std::string failure;  // what zynSiteRunFailure says, naming the files from the site's folder
        int signal;
    };
    const std::vector<Case> cases = {
        {"a sheet saved after the run rewrote it",
         nullptr,
         [](const fs::path& site, int asked) {
             // Asked the second time, the run has read the sheet and written its rewrite.
             if (asked == 2) std::ofstream(site / "css/site.css", std::ios::app) << kEdit;
             return 0;
         },
         "'css/site.css' changed while the run worked on it (saved, replaced, or a file added or taken away); "
         "run it again to include the change (nothing changed)",
         0},
        {"a file standing where a folder is to be made",
         [](const fs::path& site) { std::ofstream(site / "archive") << "a file"; },
         nullptr,
         "cannot write 'archive/news': 'archive' is not a folder (nothing changed)",
         0},
        {"a symbolic link standing where a folder is to be written through (to a folder of the site)",
         [](const fs::path& site) { fs::create_directory_symlink("images", site / "archive"); },
         nullptr,
         "cannot write 'archive/news': 'archive' is a symbolic link, and a run writes through no link (nothing changed)",
         0},
        {"the host asks the run to stop",
         nullptr,
         [](const fs::path&, int asked) { return asked == 3 ? SIGTERM : 0; },
         "stopped by SIGTERM before anything was put in place; nothing changed",
         SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        zyntest::writeSmallSite(site());
        if (c.before) c.before(site());
        int asked = 0;
        ZynSiteRunHost host;
        if (c.between) host.stopSignal = [&] { return c.between(site(), ++asked); };
        // The site as the user leaves it: with the edit, where one stops the run.
        auto expected = zyntest::treeSnapshot(site());
        if (c.between && c.signal == 0) expected["css/site.css"] += kEdit;
        ZynSiteRunReport report;
        EXPECT_FALSE(zynMoveSiteFolder(wide(site()), u"news", u"archive/news", report, host));
        EXPECT_EQ(zynSiteRunFailure(report), c.failure);
        EXPECT_EQ(report.signal, c.signal);
        EXPECT_EQ(joinedLines(zynSiteRunLines(report, false)), "") << "a failed run lists nothing as done";
        EXPECT_EQ(zyntest::treeSnapshot(site()), expected);
    }
}

// Whether the destination of a copy lies in the site is told by the folders themselves: a
// destination named through a symbolic link into the site, or one holding the site through a
// link, is refused with nothing written, though its name does not show it; the site named
// through a link is the site.
TEST_F(SiteRunTest, ACopysDestinationIsToldFromTheSiteByTheFoldersThemselves) {
    fs::create_directory_symlink(site(), dir / "named");
    fs::create_directory_symlink(dir, dir / "above");
    const auto before = zyntest::treeSnapshot(site());
    const std::vector<std::pair<fs::path, std::string>> refused = {
        {dir / "named" / "copy", "the destination '" + (dir / "named" / "copy").string() + "' lies inside the site"},
        {dir / "named" / "news" / "copy", "the destination '" + (dir / "named" / "news" / "copy").string() +
                                               "' lies inside the site"},
        {dir / "above", "the site lies inside the destination '" + (dir / "above").string() + "'"},
    };
    for (const auto& [destination, failure] : refused) {
        SCOPED_TRACE(destination.string());
        ZynSiteRunReport report;
        EXPECT_FALSE(zynCopySite(wide(site()), wide(destination), report));
        EXPECT_EQ(zynSiteRunFailure(report), failure + " (nothing changed)");
        EXPECT_EQ(zyntest::treeSnapshot(site()), before);
    }
    ZynSiteRunReport report;
    ASSERT_TRUE(zynCopySite(wide(dir / "named"), wide(dir / "copy"), report)) << report.error;
    EXPECT_EQ(zyntest::fileBytes(dir / "copy" / "news" / "a.html"), read("news/a.html"));
    EXPECT_EQ(zyntest::treeSnapshot(site()), before);
}

// The site named through a link, holding a link whose text names the site by its own path: the
// link leads into the site all the same, so a copy's link leads to the copy and a move
// re-points it, in the link's own words for the site's folder.
TEST_F(SiteRunTest, ALinkNamingTheSiteByAnotherNameLeadsIntoIt) {
    fs::create_directory_symlink(site(), dir / "named");
    fs::create_symlink(site() / "news" / "a.html", site() / "latest.html");
    ZynSiteRunReport report;
    ASSERT_TRUE(zynCopySite(wide(dir / "named"), wide(dir / "copy"), report)) << report.error;
    EXPECT_EQ(fs::read_symlink(dir / "copy" / "latest.html"), dir / "copy" / "news" / "a.html");
    ASSERT_TRUE(zynMoveSiteFolder(wide(dir / "named"), u"news", u"archive/news", report)) << report.error;
    EXPECT_EQ(fs::read_symlink(site() / "latest.html"), site() / "archive" / "news" / "a.html");
}

}  // namespace

// A folder of the site that is a symbolic link from the start, through which a page names its
// feed, a frame page and an XML file: the run opens nothing the link leads to, and a link it
// met as a link is no folder swapped: the move and the copy land, the link carried as a link.
TEST_F(SiteRunTest, APageNamingFilesThroughALinkOfTheSiteMovesAndCopies) {
    fs::create_directories(site() / "shared");
    std::ofstream(site() / "shared" / "feed.rss")
        << "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>f</title></channel></rss>\n";
    std::ofstream(site() / "shared" / "data.xml") << "<?xml version=\"1.0\"?><data/>\n";
    std::ofstream(site() / "shared" / "f.html") << "<html><body>f</body></html>\n";
    fs::create_directories(site() / "pages");
    fs::create_directory_symlink("../shared", site() / "pages" / "via");
    std::ofstream(site() / "pages" / "p.html")
        << "<html><head><title>p</title><link rel=\"alternate\" type=\"application/rss+xml\" href=\"via/feed.rss\">"
           "</head><body><a href=\"via/data.xml\">d</a><iframe src=\"via/f.html\"></iframe></body></html>\n";
    const auto before = zyntest::treeSnapshot(site());
    ZynSiteRunReport copied;
    ASSERT_TRUE(zynCopySite(wide(site()), wide(dir / "copy"), copied)) << copied.error;
    EXPECT_EQ(zyntest::treeSnapshot(dir / "copy"), before);
    ZynSiteRunReport moved;
    ASSERT_TRUE(zynMoveSiteFolder(wide(site()), u"pages", u"archive/pages", moved)) << moved.error;
    const auto after = zyntest::treeSnapshot(site());
    EXPECT_EQ(after.at("archive/pages/via"), "link -> ../../shared");
    EXPECT_EQ(after.at("archive/pages/p.html"), before.at("pages/p.html"));
}
