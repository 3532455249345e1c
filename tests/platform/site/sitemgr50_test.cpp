#include "platform/files/FileStatus.h"
#include "platform/site/SiteMgr50.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/UiHandler.h"

#include "../files/TempFolder.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using zyntest::TempFolder;

// The site's list holds every plain file, hidden ones and names whose bytes are not UTF-8 (as
// those bytes), each folder's files before its subfolders'; a folder that cannot be read is
// kept for the caller and told to the host once, and the rest of the site is listed.
TEST(SiteMgr50, ListsEveryFileAndTellsOfAFolderItCouldNotRead) {
    TempFolder dir;
    const std::string site = dir.native("");
    dir.write(".htaccess", "");
    dir.write("index.html", "");
    dir.write("z\xff\xfe.html", "");
    dir.write("a/page.html", "");
    dir.write("a/.style.css", "");
    dir.write("locked/inside.html", "");
    dir.write("m/n.html", "");
    fs::create_symlink("index.html", site + "link.html");
    fs::create_symlink("..", site + "a/up");
    ASSERT_TRUE(ZynSiteMgr::openSite(dir.path(), u"http://example.jp/"));
    const auto text = zyntest::textWithFolderRefused(site, site + "locked", [&] {
        ZynScriptedUiHandler ui;
        ZynUi::setHandler(&ui);
        SiteMgr50 manager;
        CStringArray paths;
        std::string out = std::to_string(manager.EnumPath(paths, 0)) + "\n";
        for (int i = 0; i < paths.GetSize(); ++i) out += zynNativePath(paths[i].GetString()).substr(site.size()) + "\n";
        for (const ZynWalkFailure& failure : manager.lastWalkFailures())
            out += "! " + failure.path.substr(site.size()) + " " + std::to_string(failure.error) + "\n";
        // Listed again: the host is not told twice.
        manager.EnumPath(paths, 0);
        for (int i = 0; i < ui.warnings().GetSize(); ++i) out += "warning: " + ui.warnings()[i].toUtf8() + "\n";
        ZynUi::setHandler(nullptr);
        return out;
    });
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    EXPECT_EQ(*text, "6\n.htaccess\nindex.html\nz\xff\xfe.html\na/.style.css\na/page.html\nm/n.html\n"
                     "! locked " + std::to_string(EACCES) + "\n"
                     "warning: The folder '" + site + "locked' could not be read: you do not have permission. "
                     "The site's list of files leaves it out.\n");
}

// No site open: nothing listed, nothing to tell.
TEST(SiteMgr50, ListsNothingWithoutASite) {
    SiteMgr50 manager;
    CStringArray paths;
    paths.Add(u"old");
    EXPECT_EQ(manager.EnumPath(paths, 0), 0);
    EXPECT_EQ(paths.GetSize(), 0);
    EXPECT_TRUE(manager.lastWalkFailures().empty());
}
