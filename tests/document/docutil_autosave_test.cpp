// The autosaved copy beside a page: its name, the offer of a newer copy and its deletion.
#include "docutil_fixture.h"

#include "platform/files/FileStatus.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

#include <unistd.h>

using docutil_test::DocUtilTest;
using docutil_test::u16;
using docutil_test::writeFile;
using Peer = CQelHTMLDocUtilTestPeer;
namespace fs = std::filesystem;

// Exercises the autosave code of CQelHTMLDocUtil through a test peer: deriving the copy's name,
// deciding whether to offer the copy, and deleting it. AutosaveTest puts a page and its copy on
// disk, gives the host the matching path and URL, and answers message boxes from a script. The
// offer depends on file times and on autosaveProbed, which stays set in a utility once it has
// looked, so tests that need another look construct a new utility over the same host.
TEST(DocUtilAutosave, NameReplacesTheLastCharacter) {
    CQelHTMLDocUtil util;
    struct Case {
        const char16_t* path;
        bool ok;
        const char16_t* name;
    };
    // A path already ending in the underscore succeeds unchanged, so true does not mean the copy
    // is a different file; deletion has to check that itself. An empty path fails and stays empty.
    const Case cases[] = {
        {u"index.html", true, u"index.htm_"},
        {u"a", true, u"_"},
        {u"/site/page.htm_", true, u"/site/page.htm_"},
        {u"/site/\U00020BB7", true, u"/site/_"},  // a character outside the BMP goes whole
        {u"", false, u""},
    };
    for (const Case& c : cases) {
        // The call rewrites its argument in place, so the case's own path is copied first.
        CString path(c.path);
        EXPECT_EQ(Peer::autosaveName(util, path), c.ok) << docutil_test::narrow(c.path);
        EXPECT_EQ(path, CString(c.name));
    }
}

class AutosaveTest : public DocUtilTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("docutil_autosave_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise bring old files in.
        fs::remove_all(dir);
        fs::create_directories(dir);
        pagePath = u16((dir / "index.html").string());
        autosavePath = u16((dir / "index.htm_").string());
        writeFile(dir / "index.html", "<p>saved</p>");
        writeFile(dir / "index.htm_", "<p>newer</p>");
        options = &COptionEngineer::install();
        // With this off the check stops before it looks for a copy.
        options->autosaveEnabled = 1;
        useScriptedUi();
        load(u"<p>saved</p>");
        // checkAutosave is handed its path, but deleteAutosave takes it from the host: pathName
        // when ownPath is true, absUrl when it is false.
        host.pathName = pagePath;
        host.absUrl = ZOZUtil::PCPathtoURL(pagePath);
    }
    void TearDown() override {
        DocUtilTest::TearDown();
        fs::remove_all(dir);
    }
    // Files written one after the other can carry equal times, so tests set both explicitly. A
    // failed assertion here leaves only this helper, not the calling test.
    void times(std::int64_t page, std::int64_t autosave) {
        ASSERT_TRUE(zynSetModifiedTime(pagePath, page));
        ASSERT_TRUE(zynSetModifiedTime(autosavePath, autosave));
    }

    fs::path dir;
    CString pagePath, autosavePath;
    COptionEngineer* options = nullptr;
};

TEST_F(AutosaveTest, NewerCopyIsOfferedOnce) {
    times(1000, 2000);
    ui.queueAnswer(IDYES);
    EXPECT_TRUE(Peer::checkAutosave(util, pagePath));
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].id, 2073u);
    // The mask leaves just the button set, so an icon or default-button flag does not matter.
    EXPECT_EQ(ui.boxes()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_TRUE(util.autosaveProbed);
    EXPECT_FALSE(Peer::checkAutosave(util, pagePath));  // asked at most once
    EXPECT_EQ(ui.boxes().GetSize(), 1);
}

TEST_F(AutosaveTest, AnswerNoKeepsTheFile) {
    times(1000, 2000);
    ui.queueAnswer(IDNO);
    // Same times as in the Yes case: the result is true only when the user accepts the copy.
    EXPECT_FALSE(Peer::checkAutosave(util, pagePath));
    EXPECT_EQ(ui.boxes().GetSize(), 1);
}

TEST_F(AutosaveTest, CopyNotNewerIsNotOffered) {
    // Equal times (1000 and 1000) count as not newer, just like 999 against 1000.
    for (std::int64_t autosaveTime : {std::int64_t(1000), std::int64_t(999)}) {
        // With a shared utility the second round would end at autosaveProbed and never compare the
        // times.
        CQelHTMLDocUtil fresh;
        fresh.coreAdapter = &host;
        times(1000, autosaveTime);
        EXPECT_FALSE(Peer::checkAutosave(fresh, pagePath));
        EXPECT_TRUE(fresh.autosaveProbed);
    }
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

TEST_F(AutosaveTest, NothingIsAskedWhenTheCheckDoesNotApply) {
    times(1000, 2000);
    {
        CQelHTMLDocUtil thumb;
        thumb.coreAdapter = &host;
        thumb.openForThumbNail(true);
        EXPECT_FALSE(Peer::checkAutosave(thumb, pagePath));
        // Still false: a thumbnail ends the check before the probe, so the one question is not
        // used up.
        EXPECT_FALSE(thumb.autosaveProbed);
    }
    {
        host.httpBaseUrl = u"http://example.jp/";
        CQelHTMLDocUtil web;
        web.coreAdapter = &host;
        EXPECT_FALSE(Peer::checkAutosave(web, pagePath));
        // The host is shared, so the address must go again or the blocks below would pass for the
        // wrong reason.
        host.httpBaseUrl.Empty();
    }
    {
        options->autosaveEnabled = 0;
        CQelHTMLDocUtil off;
        off.coreAdapter = &host;
        EXPECT_FALSE(Peer::checkAutosave(off, pagePath));
        EXPECT_FALSE(off.autosaveProbed);
        options->autosaveEnabled = 1;
    }
    {
        // Comes last because the earlier blocks need a newer copy present to prove that something
        // else stopped the offer.
        fs::remove(dir / "index.htm_");
        CQelHTMLDocUtil missing;
        missing.coreAdapter = &host;
        EXPECT_FALSE(Peer::checkAutosave(missing, pagePath));
        EXPECT_FALSE(Peer::checkAutosave(missing, nullptr));
    }
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

TEST_F(AutosaveTest, DeletionRemovesOnlyTheCopy) {
    Peer::deleteAutosave(util, true);
    EXPECT_FALSE(fs::exists(dir / "index.htm_"));
    EXPECT_TRUE(fs::exists(dir / "index.html"));
}

TEST_F(AutosaveTest, DeletionIsHeldBackByOptionsAndOddPaths) {
    // A path that is its own autosave name.
    writeFile(dir / "page.htm_", "x");
    // Here page and copy are one file, so deleting the copy would delete the page.
    host.pathName = u16((dir / "page.htm_").string());
    Peer::deleteAutosave(util, true);
    EXPECT_TRUE(fs::exists(dir / "page.htm_"));
    // Back to a page with a real copy, so that only the option or the thumbnail state can hold the
    // next deletions back.
    host.pathName = pagePath;

    CProgOptionEngineer::install().autosaveAvailable = 0;
    Peer::deleteAutosave(util, true);
    EXPECT_TRUE(fs::exists(dir / "index.htm_"));
    CProgOptionEngineer::uninstall();

    util.openForThumbNail(true);
    Peer::deleteAutosave(util, true);
    EXPECT_TRUE(fs::exists(dir / "index.htm_"));
    // Must be reset, or the final deletion would be held back too.
    util.openForThumbNail(false);

    // Without ownPath only the copy of the URL's own file goes, when that is another file.
    Peer::deleteAutosave(util, false);
    // The URL still names the page at pathName, so its copy is left alone.
    EXPECT_TRUE(fs::exists(dir / "index.htm_"));
    fs::create_directories(dir / "moved");
    writeFile(dir / "moved" / "index.htm_", "x");
    // Now the URL and pathName name different files: the copy in moved goes, while the one beside
    // pathName stays.
    host.absUrl = ZOZUtil::PCPathtoURL(u16((dir / "moved" / "index.html").string()));
    Peer::deleteAutosave(util, false);
    EXPECT_FALSE(fs::exists(dir / "moved" / "index.htm_"));
    EXPECT_TRUE(fs::exists(dir / "index.htm_"));
}
