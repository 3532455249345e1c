// A write run names its files by their plain paths and reaches each folder from the root it
// opened once, following no link: a folder that is a symbolic link when the run first meets it
// (swapped so before the run held it) is never opened through, for a read, a watch, a second
// name or a write; the root itself is opened as named, a link in its name followed. Whether a
// folder lies in another is told by the folders' identities (zynFolderHolds).
#include "platform/files/AtomicFile.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileRunCarry.h"
#include "platform/files/FolderHandle.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

using zyntest::TempFolder;
namespace fs = std::filesystem;

namespace {

// A site with a/img/x.png and a/p.html, and outside it the same names marked "OUTSIDE"; the
// site's folder `swapped` (a or a/img) is a link to the same folder outside.
struct SwappedSite {
    explicit SwappedSite(const TempFolder& dir, const std::string& swapped) {
        for (const char* tree : {"site", "outside"}) {
            const std::string mark = std::string(tree) == "site" ? "inside" : "OUTSIDE";
            dir.write((std::string(tree) + "/a/img/x.png").c_str(), "PNG " + mark);
            dir.write((std::string(tree) + "/a/p.html").c_str(), "<p>" + mark + "</p>");
        }
        site = dir.native("site");
        outside = dir.native("outside");
        fs::rename(site + "/" + swapped, site + "/" + swapped + ".aside");
        fs::create_directory_symlink(outside + "/" + swapped, site + "/" + swapped);
    }
    std::string site, outside;
};

nlink_t linksOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

}  // namespace

// Each way a run meets a file in a folder that is a link (read, watch, carry, write), for the
// folder that holds the file and one above it: nothing outside is opened or named, the run
// fails naming the folder, and the file outside keeps its one name and its bytes.
TEST(FileRunNamedFolderTest, AFolderThatIsALinkWhenFirstMetIsNeverOpenedThrough) {
    for (const std::string swapped : {"a", "a/img"}) {
        for (const std::string way : {"read", "watch", "carry", "write"}) {
            SCOPED_TRACE(swapped + ", " + way);
            TempFolder dir;
            const SwappedSite s(dir, swapped);
            const std::string file = s.site + "/a/img/x.png";
            ZynFileRun run({CString::fromUtf8(s.site)});
            bool ok = true;
            if (way == "read") {
                const ZynFd fd = run.openToRead(CString::fromUtf8(file));
                ok = fd.get() >= 0;
                EXPECT_EQ(errno, ELOOP);
            } else if (way == "watch") {
                run.watch(CString::fromUtf8(file));
                // A file met through a link would be noted as that file: the look before the
                // landing must find no file there.
                ok = run.commit();
            } else if (way == "carry") {
                ok = zynCarryIntoRun(run, CString::fromUtf8(file), CString::fromUtf8(s.site + "/x.png")) == 0;
            } else {
                const ZynFileRunScope scope(run);
                const std::string text = "NEW";
                ok = zynWriteFileAtomic(CString::fromUtf8(file).GetString(), text.data(), text.size());
            }
            EXPECT_FALSE(ok);
            if (way != "watch") {
                EXPECT_TRUE(run.failed());
            }
            EXPECT_FALSE(run.commit());
            EXPECT_EQ(run.swappedFolder().toUtf8(), s.site + "/" + swapped);
            EXPECT_EQ(linksOf(s.outside + "/a/img/x.png"), 1u);
            std::ifstream in(s.outside + "/a/img/x.png");
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes, "PNG OUTSIDE");
            EXPECT_FALSE(fs::exists(s.site + "/x.png"));
            // Nothing made beside the file outside either.
            EXPECT_EQ(std::distance(fs::directory_iterator(s.outside + "/a/img"), fs::directory_iterator()), 1);
        }
    }
}

// The root is opened once as named: a link in the name the caller gave is followed, and the
// run writes through it as through the folder; the run's paths stay the names given.
TEST(FileRunNamedFolderTest, TheRootIsOpenedAsNamed) {
    TempFolder dir;
    dir.write("real/site/a/p.html", "<p>old</p>");
    fs::create_directory_symlink(dir.native("real/site"), dir.native("named"));
    const std::string page = dir.native("named") + "/a/p.html";
    ZynFileRun run({CString::fromUtf8(dir.native("named"))});
    {
        const ZynFd fd = run.openToRead(CString::fromUtf8(page));
        ASSERT_GE(fd.get(), 0);
        const ZynFileRunScope scope(run);
        const std::string text = "<p>new</p>";
        ASSERT_TRUE(zynWriteFileAtomic(CString::fromUtf8(page).GetString(), text.data(), text.size()));
    }
    ASSERT_TRUE(run.commit()) << run.swappedFolder().toUtf8();
    ASSERT_EQ(run.replaced().size(), 1u);
    EXPECT_EQ(run.replaced()[0].toUtf8(), page);
    std::ifstream in(dir.native("real/site/a/p.html"));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "<p>new</p>");
    EXPECT_TRUE(fs::is_symlink(dir.native("named")));
}

// Whether one folder lies in another, by the folders themselves: through a link to it, the
// folder is the same; a folder beside is not inside.
TEST(FileRunNamedFolderTest, FolderHoldsTellsByIdentity) {
    TempFolder dir;
    dir.write("site/a/b/x", "x");
    dir.write("other/y", "y");
    fs::create_directory_symlink(dir.native("site/a"), dir.native("other/toA"));
    const auto open = [](const std::string& path) { return ZynFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); };
    const ZynFd site = open(dir.native("site")), b = open(dir.native("site/a/b")), other = open(dir.native("other"));
    const ZynFd throughLink = open(dir.native("other/toA/b"));
    EXPECT_TRUE(zynFolderHolds(site.get(), b.get()));
    EXPECT_TRUE(zynFolderHolds(site.get(), site.get()));
    EXPECT_TRUE(zynFolderHolds(site.get(), throughLink.get()));
    EXPECT_FALSE(zynFolderHolds(site.get(), other.get()));
    EXPECT_FALSE(zynFolderHolds(b.get(), site.get()));
    EXPECT_EQ(zynPlainPath("/a/./b//c/../d/"), "/a/b/d");
    EXPECT_EQ(zynPlainPath("/a/b"), "/a/b");
}

// A folder the run holds, swapped once held: renamed aside within the site, or taken out of
// it, a link put at its name either way. The run stops naming it; only while every folder it
// holds is still inside the site can it say that nothing outside was read or touched.
TEST(FileRunNamedFolderTest, WhetherTheHeldFoldersAreInsideIsToldByTheirIdentity) {
    for (const bool takenOut : {false, true}) {
        SCOPED_TRACE(takenOut ? "taken out of the site" : "renamed within the site");
        TempFolder dir;
        dir.write("site/a/p.html", "<p>inside</p>");
        dir.write("outside/other.txt", "OUTSIDE");
        const std::string site = dir.native("site");
        ZynFileRun run({CString::fromUtf8(site)});
        {
            const ZynFd fd = run.openToRead(CString::fromUtf8(site + "/a/p.html"));
            ASSERT_GE(fd.get(), 0);
        }
        EXPECT_TRUE(run.heldInsideRoots());
        fs::rename(site + "/a", takenOut ? dir.native("outside/a") : site + "/a.aside");
        fs::create_directory_symlink(dir.native("outside"), site + "/a");
        EXPECT_FALSE(run.commit());
        EXPECT_EQ(run.swappedFolder().toUtf8(), site + "/a");
        EXPECT_EQ(run.heldInsideRoots(), !takenOut);
    }
}
