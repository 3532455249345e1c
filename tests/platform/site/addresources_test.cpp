/*
 * Checks how ZOZUtil::addResources brings the files named in a save list into the folder of a
 * destination page, and how ZOZUtil::storeData writes a single file. Each test builds a temporary
 * tree, passes in items whose url names a source, then reads back the items' path and action and
 * the files on disk. In these tests the call returns 1 when at least one item was handled, even if
 * others were refused, and 0 when none was. With a ZynFileRun in scope the copies stay pending
 * until commit(), so the folder looks different before and after it.
 */
#include "platform/files/FileRun.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

using zyntest::TempFolder;

namespace {

// A save list that deletes its items.
struct SaveList {
    // The list holds bare pointers and the destructor deletes what they point to, so an item
    // returned by add() may be used only while its SaveList lives.
    SiteIFNS::URL_ITEM_LIST list;
    SiteIFNS::URL_ITEM* add(const CString& url) {
        auto* item = new SiteIFNS::URL_ITEM;
        item->url = url;
        // Action 1 asks for the item's file to be taken. A test sets 0 to have an item passed
        // over, and addResources itself writes 0 into an item it refuses.
        item->action = 1;
        list.Add(item);
        return item;
    }
    ~SaveList() {
        for (auto* item : list) delete item;
    }
};

// Holds one reference to a site rooted at dir/site. The destructor body runs before the members
// are destroyed, so the site is released while dir still exists.
struct SiteFixture {
    TempFolder dir;
    SiteIF* site;
    SiteFixture() {
        // Written before the site is made, so that both the site's folder and site/doc, where the
        // copies go, are there.
        dir.write("site/doc/page.html", "<html></html>");
        site = new SiteIF(dir / "site", u"http://example.jp/", u"example");
        site->addRef();
    }
    ~SiteFixture() { site->release(); }
    CString dest() const { return ZOZUtil::PCPathtoURL(dir / "site/doc/page.html"); }
};

}  // namespace

TEST(AddResources, CopiesOutsideFilesBesideTheDestinationAndLeavesSiteFilesAlone) {
    SiteFixture f;
    CString outside = f.dir.write("elsewhere/logo.gif", "LOGO");
    CString inside = f.dir.write("site/img/a.gif", "A");
    SaveList save;
    // The fragment must be dropped to find logo.gif on disk, and the path handed back carries none
    // either.
    auto* a = save.add(ZOZUtil::PCPathtoURL(outside) + u"#frag");
    auto* b = save.add(ZOZUtil::PCPathtoURL(inside));
    auto* skipped = save.add(ZOZUtil::PCPathtoURL(outside));
    // This item names a file that could be copied; only the action of 0 keeps it out, which its
    // empty path shows below.
    skipped->action = 0;
    EXPECT_EQ(ZOZUtil::addResources(f.site, f.site, f.dest(), 0, save.list, 1), 1);
    EXPECT_EQ(a->path, ZOZUtil::PCPathtoURL(f.dir / "site/doc/logo.gif"));
    EXPECT_EQ(a->action, 1);
    EXPECT_EQ(f.dir.read("site/doc/logo.gif"), "LOGO");
    // A file already under the site's folder keeps its place: path is simply its own URL, and the
    // listing below has no a.gif in site/doc.
    EXPECT_EQ(b->path, ZOZUtil::PCPathtoURL(inside));
    EXPECT_TRUE(skipped->path.IsEmpty());
    EXPECT_EQ(f.dir.entries("site/doc"), (std::vector<std::string>{"logo.gif", "page.html"}));
}

// Every item is refused by setting its action to 0, so the call returns 0. The destination is
// itself relative and climbs out of the site, so the folder listings at the end also prove that
// neither a file nor a folder such as "outside" was created.
TEST(AddResources, NothingLandsOutsideTheSite) {
    SiteFixture f;
    f.dir.write("etc/passwd", "root:x:0:0");
    SaveList save;
    // Relative links cannot be told from tricks: refused.
    auto* relative = save.add(u"../../etc/passwd");
    auto* relativeUrl = save.add(u"file:../../etc/passwd");
    // An absolute path through ".." to a file of no known kind is not a page's material.
    auto* absolute = save.add(ZOZUtil::PCPathtoURL(f.dir / "site/doc/../../etc/passwd"));
    auto* remote = save.add(u"http://example.com/x.gif");
    // The kind is a known one, but there is no such file to copy.
    auto* missing = save.add(ZOZUtil::PCPathtoURL(f.dir / "nothing.gif"));
    EXPECT_EQ(ZOZUtil::addResources(f.site, f.site, u"../../../outside/page.html", 0, save.list, 1), 0);
    EXPECT_EQ(relative->action, 0);
    EXPECT_EQ(relativeUrl->action, 0);
    EXPECT_EQ(remote->action, 0);
    EXPECT_EQ(missing->action, 0);
    EXPECT_EQ(absolute->action, 0);
    EXPECT_EQ(f.dir.entries(), (std::vector<std::string>{"etc", "site"}));
    EXPECT_EQ(f.dir.entries("etc"), std::vector<std::string>{"passwd"});
    EXPECT_EQ(f.dir.entries("site"), std::vector<std::string>{"doc"});
}

TEST(AddResources, TakesFromOutsideOnlyPlainFilesOfKnownKinds) {
    SiteFixture f;
    CString gif = f.dir.write("outside/pic.gif", "GIF89a");
    f.dir.write("outside/.hidden/secret.gif", "S");
    f.dir.write("private/key.gif", "K");
    // The link has a .gif name and sits in the same folder as the accepted picture, but its target
    // lies in private/. A check of the name alone would let it through.
    std::filesystem::create_symlink(f.dir.native("private/key.gif"), f.dir.native("outside/link.gif"));
    // A pipe can have a .gif name too. Opening one to read normally waits for a writer, and none
    // exists here, so it has to be refused before any read or the test would hang.
    ASSERT_EQ(::mkfifo(f.dir.native("outside/pipe.gif").c_str(), 0600), 0);
    f.dir.write("outside/data.bin", "B");
    const struct {
        const char* name;
        CString url;
    } refused[] = {
        {"relative chain", u"../../etc/passwd"},
        {"file in a hidden folder", ZOZUtil::PCPathtoURL(f.dir / "outside/.hidden/secret.gif")},
        {"link leading out of its folder", ZOZUtil::PCPathtoURL(f.dir / "outside/link.gif")},
        {"named pipe", ZOZUtil::PCPathtoURL(f.dir / "outside/pipe.gif")},
        {"unknown kind", ZOZUtil::PCPathtoURL(f.dir / "outside/data.bin")},
    };
    SaveList save;
    auto* good = save.add(ZOZUtil::PCPathtoURL(gif));
    std::vector<SiteIFNS::URL_ITEM*> bad;
    // Filled in the order of the table, so that bad[i] and refused[i] speak of the same case in
    // the loops below.
    for (const auto& r : refused) bad.push_back(save.add(r.url));
    ZynFileRun run({f.dir / "site"});
    {
        // The run reaches addResources through this scope and not as an argument. The block ends
        // the scope before the run is inspected and committed.
        ZynFileRunScope scope(run);
        EXPECT_EQ(ZOZUtil::addResources(f.site, f.site, f.dest(), 0, save.list, 1), 1);
    }
    // The path already names the final place, although the file only appears there after commit().
    EXPECT_EQ(good->path, ZOZUtil::PCPathtoURL(f.dir / "site/doc/pic.gif"));
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(bad[i]->action, 0) << refused[i].name;
        EXPECT_TRUE(bad[i]->path.IsEmpty()) << refused[i].name;
    }
    // The run records each refused URL as it was given and in list order. The size is asserted
    // first because the loop indexes refused() by the same i.
    ASSERT_EQ(run.refused().size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(run.refused()[i], refused[i].url) << refused[i].name;
    // The copy waits for the run (in a hidden temporary file beside its place).
    const auto doc = f.dir.entries("site/doc");
    ASSERT_EQ(doc.size(), 2u);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The temporary file is entry 0 because "." sorts before "p".
    EXPECT_EQ(doc[0].rfind(".tmp-", 0), 0u);
    EXPECT_EQ(doc[1], "page.html");
    ASSERT_TRUE(run.commit());
    EXPECT_EQ(f.dir.entries("site/doc"), (std::vector<std::string>{"page.html", "pic.gif"}));
    EXPECT_EQ(f.dir.read("site/doc/pic.gif"), "GIF89a");
    // Only the finished copy counts as created, named by its local path and not by a URL.
    EXPECT_EQ(run.created(), std::vector<CString>{f.dir / "site/doc/pic.gif"});
}

// No a.gif is in site/doc when the second file is handled, since the first copy is still pending.
// The choice of a name must therefore look at pending copies as well as the disk: FIRST takes
// a.gif, SECOND differs and becomes a1.gif, and the third has the bytes of FIRST and shares a.gif.
TEST(AddResources, TwoFilesOfOneNameInOneRunGetTwoNames) {
    SiteFixture f;
    SaveList save;
    auto* a = save.add(ZOZUtil::PCPathtoURL(f.dir.write("one/a.gif", "FIRST")));
    auto* b = save.add(ZOZUtil::PCPathtoURL(f.dir.write("two/a.gif", "SECOND")));
    auto* c = save.add(ZOZUtil::PCPathtoURL(f.dir.write("three/a.gif", "FIRST")));
    ZynFileRun run({f.dir / "site"});
    {
        ZynFileRunScope scope(run);
        ASSERT_EQ(ZOZUtil::addResources(f.site, f.site, f.dest(), 0, save.list, 1), 1);
    }
    ASSERT_TRUE(run.commit());
    EXPECT_EQ(a->path, ZOZUtil::PCPathtoURL(f.dir / "site/doc/a.gif"));
    EXPECT_EQ(b->path, ZOZUtil::PCPathtoURL(f.dir / "site/doc/a1.gif"));
    EXPECT_EQ(c->path, a->path);  // the same bytes: the pending copy is reused
    EXPECT_EQ(f.dir.read("site/doc/a.gif"), "FIRST");
    EXPECT_EQ(f.dir.read("site/doc/a1.gif"), "SECOND");
}

// A name clash is settled by content. The bytes SAME match the a.gif already there, so that file
// is used as it is; OTHER differs, so it goes in under the next free name, a1.gif.
TEST(AddResources, ReusesAnIdenticalFileAndNumbersAClash) {
    SiteFixture f;
    f.dir.write("site/doc/a.gif", "SAME");
    CString same = f.dir.write("src1/a.gif", "SAME");
    CString other = f.dir.write("src2/a.gif", "OTHER");
    SaveList save;
    auto* s = save.add(ZOZUtil::PCPathtoURL(same));
    auto* o = save.add(ZOZUtil::PCPathtoURL(other));
    // Related files go through the same steps as the item's own url: an absolute one is copied
    // beside the page and its entry rewritten, while a relative one is refused.
    o->relatedFiles.Add(ZOZUtil::PCPathtoURL(f.dir.write("src2/lib.jar", "JAR")));
    o->relatedFiles.Add(u"lib/rel.jar");
    ASSERT_EQ(ZOZUtil::addResources(f.site, f.site, f.dest(), 0, save.list, 1), 1);
    EXPECT_EQ(s->path, ZOZUtil::PCPathtoURL(f.dir / "site/doc/a.gif"));
    EXPECT_EQ(o->path, ZOZUtil::PCPathtoURL(f.dir / "site/doc/a1.gif"));
    EXPECT_EQ(f.dir.read("site/doc/a1.gif"), "OTHER");
    EXPECT_EQ(o->relatedFiles[0], ZOZUtil::PCPathtoURL(f.dir / "site/doc/lib.jar"));
    EXPECT_TRUE(o->relatedFiles[1].IsEmpty());  // refused: not left naming its old place
}

TEST(AddResources, WithoutASiteFilesStayWhereTheyAre) {
    TempFolder dir;
    CString file = dir.write("a/img.gif", "X");
    SiteIF* none = OutSMgr::findOutSite();
    SaveList save;
    // Given as a plain path; the result below is the same file in URL form, with nothing copied.
    auto* item = save.add(file);
    auto* gone = save.add(ZOZUtil::PCPathtoURL(dir / "a/none.gif"));
    // The folder b does not exist and is not created, as the listing below shows. The missing
    // none.gif only loses its action and does not turn the result into 0.
    EXPECT_EQ(ZOZUtil::addResources(none, none, dir / "b/page.html", 0, save.list, 1), 1);
    EXPECT_EQ(item->path, ZOZUtil::PCPathtoURL(file));
    EXPECT_EQ(gone->action, 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a"});
    SaveList nothing;
    EXPECT_EQ(ZOZUtil::addResources(none, none, dir / "b/page.html", 0, nothing.list, 1), 0);
    none->release();
}

TEST(StoreData, WritesWholeFilesAtTheUrl) {
    SiteFixture f;
    CString out;
    CString url = f.site->getPublishedUrl() + u"doc/new.html";
    // The published URL is mapped to the file under the site's folder, and out receives its file
    // URL. The length 10 counts the bytes of the text: 3 for the opening tag, 3 for "new" and 4
    // for the closing tag.
    ASSERT_EQ(ZOZUtil::storeData(f.site, nullptr, url, "<p>new</p>", 10, 24, 1, 0, 1, 1, out), 1);
    EXPECT_EQ(f.dir.read("site/doc/new.html"), "<p>new</p>");
    EXPECT_EQ(out, ZOZUtil::PCPathtoURL(f.dir / "site/doc/new.html"));
    SiteIF* outSite = OutSMgr::findOutSite();
    CString local = ZOZUtil::PCPathtoURL(f.dir / "free.html");
    EXPECT_EQ(ZOZUtil::storeData(nullptr, outSite, local, "x", 1, 24, 0, 1, 1, 0, out), 1);
    // The folder "no" does not exist, and storeData fails instead of creating it.
    EXPECT_EQ(ZOZUtil::storeData(nullptr, outSite, ZOZUtil::PCPathtoURL(f.dir / "no/dir.html"), "x", 1, 24, 0, 1, 1, 0, out), 0);
    EXPECT_EQ(ZOZUtil::storeData(nullptr, outSite, u"http://remote/x.html", "x", 1, 24, 0, 1, 1, 0, out), 0);
    // The earlier success had left the URL of free.html in out, so a failed call must clear it;
    // otherwise a caller could take the old place for the new one.
    EXPECT_EQ(out, u"");
    outSite->release();
}
