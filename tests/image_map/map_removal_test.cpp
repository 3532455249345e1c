// Removing a picture's image map through its dialog: a client map from the page, a server
// map file from the disk after it was resolved, found inside the page's site and recognised
// as a map file.
#include "image_map/ImgMapDel.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/site/SiteIF.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/OtherUser.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace zyntest;

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, which serves as both the page's folder and the root of its site.
// Tests write files there, set up a page with page(), then run the dialog with removeFor().
class MapRemoval : public testing::Test {
protected:
    fs::path dir;
    RecordingHost host;
    DocPtr doc;
    // Reference-counted: the fixture takes one reference in SetUp() and gives it back in
    // TearDown(). Tests may set host.site to null for a while, but this pointer stays.
    SiteIF* site = nullptr;

    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8((sourceDir() / "resources/zynedit.xml").string()), &error))
            << error.toUtf8();
        // Process id and test name keep test runs in parallel out of each other's folders.
        dir = fs::temp_directory_path() / ("zyn_mapdel_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "maps");
        // The page's site is its folder.
        site = new SiteIF(CString::fromUtf8(dir.string() + "/"), CString());
        site->addRef();
        host.site = site;
    }
    void TearDown() override {
        // The host lets go of the site before the fixture's reference is released, so it is not
        // left with a stale pointer.
        host.site = nullptr;
        site->release();
        std::error_code ec;
        // One test takes away write permission on this folder, and without it remove_all() could
        // not empty the folder. The error code keeps a failure from throwing.
        fs::permissions(dir / "maps", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    // Parses a new document each time, so elements have to be looked up again with byId() after
    // every call. The address set here is the base for relative MAPFILE values.
    void page(const std::string& body) {
        doc = parseDoc("<html><body>" + body + "</body></html>");
        host.document = doc.get();
        host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    // Runs the dialog on the IMG with that id, confirming.
    int removeFor(const char16_t* id, CString* shown = nullptr) {
        CZynImgMapDel dlg(doc.get(), byId(id), nullptr, &host);
        // OK is tried first. If the dialog refuses it and stays open, the second step cancels it,
        // so DoModal() returns either way and IDCANCEL means that the removal was refused.
        ZynScript::when(CZynImgMapDel::IDD).ok().cancel();
        int result = static_cast<int>(dlg.DoModal());
        if (shown) *shown = dlg.m_strMap;
        ZynScript::clear();
        return result;
    }
};

// Pictures a and b share the map "menu", so both lose USEMAP although the dialog ran on a alone.
// ISMAP stays, since only a client map was removed, and picture c keeps its own map.
TEST_F(MapRemoval, AClientMapLeavesThePageWithEveryReferenceToIt) {
    page("<img id=a src=a.png usemap=#menu ismap><img id=b src=b.png usemap=#menu>"
         "<img id=c src=c.png usemap=#other><map name=menu><area coords='0,0,5,5'></map><map name=other></map>");
    EXPECT_EQ(removeFor(u"a"), IDOK);
    EXPECT_EQ(doc->getElementsByTagName(u"MAP").getLength(), 1);
    EXPECT_FALSE(byId(u"a")->hasAttribute(u"USEMAP"));
    EXPECT_FALSE(byId(u"b")->hasAttribute(u"USEMAP"));
    EXPECT_TRUE(byId(u"a")->hasAttribute(u"ISMAP"));
    EXPECT_TRUE(byId(u"c")->hasAttribute(u"USEMAP"));
}

// The scripted OK could not be carried out and is listed as unapplied; the cancel step then ended
// the dialog.
TEST_F(MapRemoval, APictureWithoutAMapCannotBeConfirmed) {
    page("<img id=a src=a.png>");
    CZynImgMapDel dlg(doc.get(), byId(u"a"), nullptr, &host);
    ZynScript::when(CZynImgMapDel::IDD).ok().cancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(ZynScript::unapplied().GetSize(), 1);
    EXPECT_TRUE(dlg.m_strMap.IsEmpty());
}

// Picture b names the same file as "./MAPS/Photo.map": the comparison of references ignores the
// "./" and letter case. Picture c names another file and is left alone.
TEST_F(MapRemoval, AServerMapFileIsResolvedRemovedAndForgottenByItsPictures) {
    write("maps/photo.map", "#%# Style:NCSA\nrect a.html 0,0 5,5\n");
    page("<img id=a src=a.png ismap mapfile=maps/photo.map><img id=b src=b.png ismap mapfile=./MAPS/Photo.map>"
         "<img id=c src=c.png ismap mapfile=maps/other.map>");
    CString shown;
    EXPECT_EQ(removeFor(u"a", &shown), IDOK);
    EXPECT_EQ(shown, CString::fromUtf8((dir / "maps/photo.map").string()));
    EXPECT_FALSE(fs::exists(dir / "maps/photo.map"));
    for (const char16_t* id : {u"a", u"b"}) {
        EXPECT_FALSE(byId(id)->hasAttribute(u"MAPFILE"));
        EXPECT_FALSE(byId(id)->hasAttribute(u"ISMAP"));
    }
    EXPECT_TRUE(byId(u"c")->hasAttribute(u"MAPFILE"));
    EXPECT_TRUE(byId(u"c")->hasAttribute(u"ISMAP"));
}

// The cases are a web page, a folder, a symbolic link to a real map file and a web address. Each
// one is refused with a message, and the picture keeps its reference.
TEST_F(MapRemoval, OnlyAMapFileIsEverRemoved) {
    write("page.html", "<html><body>not a map</body></html>");
    fs::create_directories(dir / "maps/folder.map");
    fs::create_symlink(dir / "maps/real.map", dir / "maps/link.map");
    write("maps/real.map", "rect a.html 0,0 5,5\n");
    struct {
        const char* mapfile;
        fs::path kept;
    } cases[] = {{"page.html", dir / "page.html"}, {"maps/folder.map", dir / "maps/folder.map"},
                 {"maps/link.map", dir / "maps/link.map"}, {"http://example.com/x.map", fs::path()}};
    ZynScriptedUiHandler& ui = ZynScript::ui();
    // Counts on from case to case, so every refusal has to add exactly one message box.
    int boxes = 0;
    for (auto& c : cases) {
        page(std::string("<img id=a src=a.png ismap mapfile='") + c.mapfile + "'>");
        EXPECT_EQ(removeFor(u"a"), IDCANCEL) << c.mapfile;
        EXPECT_EQ(ui.boxes().GetSize(), ++boxes) << c.mapfile;
        EXPECT_TRUE(byId(u"a")->hasAttribute(u"MAPFILE")) << c.mapfile;
        if (!c.kept.empty()) {
            // symlink_status() looks at the link itself; a plain exists() would follow it and
            // could not show that the link is still there.
            EXPECT_TRUE(fs::exists(fs::symlink_status(c.kept))) << c.mapfile;
        }
    }
    EXPECT_TRUE(fs::exists(dir / "maps/real.map"));
}

// The first two cases reach the same outside file, once by climbing out with "../" and once by its
// full path. The third file lies in the folder, but with no site there is nothing it could be
// inside of.
TEST_F(MapRemoval, AMapFileOutsideTheSiteIsNeverRemoved) {
    // A map file beside the site's folder, and the same page without a site at all.
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "_outside.map");
    std::ofstream(outside, std::ios::binary) << "#%# Style:NCSA\nrect a.html 0,0 5,5\n";
    write("maps/inside.map", "rect a.html 0,0 5,5\n");
    struct {
        const char* name;
        std::string mapfile;
        bool withSite;
        fs::path kept;
    } cases[] = {
        {"beside the site", "../" + outside.filename().string(), true, outside},
        {"by its full path", outside.string(), true, outside},
        {"no site", "maps/inside.map", false, dir / "maps/inside.map"},
    };
    ZynScriptedUiHandler& ui = ZynScript::ui();
    int boxes = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.site = c.withSite ? site : nullptr;
        page("<img id=a src=a.png ismap mapfile='" + c.mapfile + "'>");
        EXPECT_EQ(removeFor(u"a"), IDCANCEL);
        EXPECT_EQ(ui.boxes().GetSize(), ++boxes);
        EXPECT_TRUE(fs::exists(c.kept));
        EXPECT_TRUE(byId(u"a")->hasAttribute(u"MAPFILE"));
        EXPECT_TRUE(byId(u"a")->hasAttribute(u"ISMAP"));
    }
    host.site = site;
    std::error_code ec;
    // This file lies beside the test folder, so TearDown() would not remove it.
    fs::remove(outside, ec);
}

// The first page names a file that was never written. Its removal has nothing to do on disk, yet
// the dialog confirms and the reference goes.
TEST_F(MapRemoval, AFileAlreadyGoneCountsAsRemovedButOneThatStaysDoesNot) {
    page("<img id=a src=a.png ismap mapfile=maps/gone.map>");
    EXPECT_EQ(removeFor(u"a"), IDOK);
    EXPECT_FALSE(byId(u"a")->hasAttribute(u"MAPFILE"));

    // A folder no one may write in (root may, so as root the removal is tried as another user).
    const bool root = ::geteuid() == 0;
    if (root && !canBecomeOtherUser()) GTEST_SKIP() << "needs a user who is not root";
    write("maps/stuck.map", "rect a.html 0,0 5,5\n");
    // Deleting a file needs write permission on its folder, not on the file, so the folder is made
    // read-only.
    fs::permissions(dir / "maps", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    page("<img id=a src=a.png ismap mapfile=maps/stuck.map>");
    // The result is a number, so that one value tells which half went wrong: 0 means refused with
    // the picture untouched.
    const auto attempt = [&] {
        if (removeFor(u"a") != IDCANCEL) return 1;
        return byId(u"a")->hasAttribute(u"MAPFILE") && byId(u"a")->hasAttribute(u"ISMAP") ? 0 : 2;
    };
    EXPECT_EQ(root ? asOtherUser(attempt) : attempt(), 0) << "1: the dialog confirmed; 2: the picture lost its map";
    EXPECT_TRUE(fs::exists(dir / "maps/stuck.map"));
}

// Map m has no links, so once it is gone no protected link is left on the page and the script
// element is removed along with it.
TEST_F(MapRemoval, TheCheckingScriptGoesWithTheLastProtectedLink) {
    page("<script src='CheckPassword80.js'></script><img id=a src=a.png usemap=#m><map name=m></map>");
    EXPECT_EQ(removeFor(u"a"), IDOK);
    EXPECT_EQ(doc->getElementsByTagName(u"SCRIPT").getLength(), 0);
}

}  // namespace
