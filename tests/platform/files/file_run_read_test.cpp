// What a write run reads: each file opened in the folder the run holds for it, without
// following a link, and its stamp taken from the file so opened, so that the run lands nothing
// when the file it read is not the one at its name by the last look.
#include "platform/files/AtomicFile.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileRunCarry.h"
#include "platform/files/MappedFile.h"
#include "platform/files/WholeFileRead.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using zyntest::TempFolder;
namespace fs = std::filesystem;

namespace {

std::string readAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
    return bytes;
}

bool writeText(const CString& path, const std::string& text) {
    return zynWriteFileAtomic(path.GetString(), text.data(), text.size());
}

}  // namespace

// A page read through the run and edited after it was read, in each way an editor saves it:
// the look before the landing finds it, and nothing lands, not even a file the run only
// creates (the page itself is only read, so no step of the landing looks at it).
TEST(FileRunReadTest, AFileEditedAfterItWasReadStopsTheRunBeforeAnythingLands) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> edits = {
        {"appended", [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; }},
        {"renamed over",
         [](const std::string& path) {
             std::ofstream(path + ".new") << "PAGE";
             fs::rename(path + ".new", path);
         }},
        {"same size, time put back",
         [](const std::string& path) {
             struct stat st {};
             ASSERT_EQ(::stat(path.c_str(), &st), 0);
             std::fstream(path, std::ios::in | std::ios::out) << "EDIT";
             const struct timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         }},
    };
    for (const auto& [how, edit] : edits) {
        SCOPED_TRACE(how);
        TempFolder dir;
        dir.write("site/page.html", "PAGE");
        ZynFileRun run({dir / "site"});
        {
            ZynFileRunScope scope(run);
            const ZynFd fd = run.openToRead(dir / "site/page.html");
            ASSERT_GE(fd.get(), 0);
            EXPECT_EQ(readAll(fd.get()), "PAGE");
            ASSERT_TRUE(writeText(dir / "site/new.html", "NEW"));
        }
        edit(dir.native("site/page.html"));
        EXPECT_FALSE(run.commit());
        EXPECT_EQ(run.changedMeanwhile(), dir / "site/page.html");
        EXPECT_FALSE(fs::exists(dir.native("site/new.html")));
    }
}

// A folder on the way swapped for a link to a folder outside before the run first holds it:
// nothing is opened where the link leads, and the run fails, naming the folder.
TEST(FileRunReadTest, NothingIsReadThroughALinkedFolder) {
    TempFolder dir;
    dir.write("site/sub/page.html", "PAGE");
    dir.write("outside/page.html", "SECRET");
    fs::rename(dir.native("site/sub"), dir.native("site/sub.aside"));
    fs::create_directory_symlink(dir.native("outside"), dir.native("site/sub"));
    ZynFileRun run({dir / "site"});
    errno = 0;
    EXPECT_LT(run.openToRead(dir / "site/sub/page.html").get(), 0);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(run.failed());
    EXPECT_EQ(run.swappedFolder(), dir / "site/sub");
}

// What is at a file's name and is no regular file (a link, a FIFO) is never read from, and its
// open never waits. Met there first, it is refused (EINVAL) and met as it is: the run goes on,
// and stops only if it is not that any more by the last look. A regular file the run met that
// has become one of them since stops the run, naming it.
TEST(FileRunReadTest, NothingIsReadFromALinkOrAFifo) {
    const struct Case {
        const char* name;
        bool metBefore;  // the name watched while a regular file was there
    } cases[] = {{"met first as it is", false}, {"a regular file when watched", true}};
    for (const Case& c : cases) {
        for (const bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fifo ? ", a FIFO" : ", a link"));
            TempFolder dir;
            dir.write("site/page.html", "PAGE");
            dir.write("outside/page.html", "SECRET");
            ZynFileRun run({dir / "site"});
            if (c.metBefore) run.watch(dir / "site/page.html");
            fs::remove(dir.native("site/page.html"));
            if (fifo) ASSERT_EQ(::mkfifo(dir.native("site/page.html").c_str(), 0644), 0);
            else fs::create_symlink(dir.native("outside/page.html"), dir.native("site/page.html"));
            errno = 0;
            EXPECT_LT(run.openToRead(dir / "site/page.html").get(), 0);
            EXPECT_EQ(run.failed(), c.metBefore);
            if (c.metBefore) {
                EXPECT_EQ(run.changedMeanwhile(), dir / "site/page.html");
            } else {
                EXPECT_EQ(errno, EINVAL);
                // Met as it is: read again, it is refused the same way, and the run lands.
                EXPECT_LT(run.openToRead(dir / "site/page.html").get(), 0);
                EXPECT_FALSE(run.failed());
                EXPECT_TRUE(run.commit());
            }
        }
    }
}

// The file read in the folder as the run holds it: a folder swapped once it is held gives the
// run the file it held, and the look before the landing names the folder; a file watched and
// replaced before it is opened is not read as the one watched.
TEST(FileRunReadTest, TheFileReadIsTheOneTheRunNoted) {
    TempFolder dir;
    dir.write("site/sub/page.html", "PAGE");
    dir.write("site/sub/other.html", "OTHER");
    dir.write("outside/page.html", "SECRET");
    {
        ZynFileRun run({dir / "site"});
        ASSERT_GE(run.openToRead(dir / "site/sub/other.html").get(), 0);
        fs::rename(dir.native("site/sub"), dir.native("site/sub.aside"));
        fs::create_directory_symlink(dir.native("outside"), dir.native("site/sub"));
        const ZynFd fd = run.openToRead(dir / "site/sub/page.html");
        ASSERT_GE(fd.get(), 0);
        EXPECT_EQ(readAll(fd.get()), "PAGE");
        EXPECT_FALSE(run.commit());
        EXPECT_EQ(run.swappedFolder(), dir / "site/sub");
        fs::remove(dir.native("site/sub"));
        fs::rename(dir.native("site/sub.aside"), dir.native("site/sub"));
    }
    {
        ZynFileRun run({dir / "site"});
        run.watch(dir / "site/sub/page.html");
        std::ofstream(dir.native("site/sub/page.html.new")) << "PAGE";
        fs::rename(dir.native("site/sub/page.html.new"), dir.native("site/sub/page.html"));
        EXPECT_LT(run.openToRead(dir / "site/sub/page.html").get(), 0);
        EXPECT_EQ(errno, ESTALE);
        EXPECT_EQ(run.changedMeanwhile(), dir / "site/sub/page.html");
    }
}

// A file carried to its new place must be the one the run noted at its old one: one put at the
// name since (which the last look would miss once the noted one is back) is not given the new
// name, and the run fails, naming it.
TEST(FileRunReadTest, ACarriedFileIsTheOneTheRunNoted) {
    TempFolder dir;
    dir.write("site/a/pic.gif", "GIF");
    dir.write("site/other.gif", "OTHER");
    ZynFileRun run({dir / "site"});
    run.watch(dir / "site/a/pic.gif");
    fs::rename(dir.native("site/a/pic.gif"), dir.native("site/noted.gif"));
    fs::rename(dir.native("site/other.gif"), dir.native("site/a/pic.gif"));
    EXPECT_EQ(zynCarryIntoRun(run, dir / "site/a/pic.gif", dir / "site/b.gif"), ESTALE);
    EXPECT_TRUE(run.failed());
    EXPECT_EQ(run.changedMeanwhile(), dir / "site/a/pic.gif");
    EXPECT_EQ(dir.entries("site"), (std::vector<std::string>{"a", "noted.gif"}));
    EXPECT_EQ(dir.entries("site/a"), std::vector<std::string>{"pic.gif"});
}

// The library's readers (a whole file, its first bytes, the page reader's MappedFile) open a
// file through the run current on the thread: in the folders it holds, never by the path, so
// that a folder swapped for a link gives them nothing from where it leads. Without a run they
// read the path as it leads.
TEST(FileRunReadTest, TheReadersOpenThroughTheCurrentRun) {
    const auto readers = [](const CString& path) {
        std::string whole, head;
        MappedFile mapped;
        const bool wholeRead = zynReadWholeFile(path, 1 << 20, whole) == ZynReadResult::Ok;
        const bool headRead = zynReadFileHead(path.GetString(), 2048, head) == 0;
        const bool mappedRead = mapped.open(path.GetString()) == 0;
        return std::vector<std::string>{wholeRead ? whole : "-", headRead ? head : "-",
                                        mappedRead ? std::string(mapped.getData(), mapped.getSize()) : "-"};
    };
    const std::vector<std::string> none = {"-", "-", "-"};
    TempFolder dir;
    dir.write("site/sub/feed.rss", "FEED");
    dir.write("outside/feed.rss", "SECRET");
    EXPECT_EQ(readers(dir / "outside/feed.rss"), std::vector<std::string>(3, "SECRET"));
    {
        ZynFileRun run({dir / "site"});
        ZynFileRunScope scope(run);
        EXPECT_EQ(readers(dir / "site/sub/feed.rss"), std::vector<std::string>(3, "FEED"));
        EXPECT_FALSE(run.failed());
    }
    fs::rename(dir.native("site/sub"), dir.native("site/sub.aside"));
    fs::create_directory_symlink(dir.native("outside"), dir.native("site/sub"));
    {
        ZynFileRun run({dir / "site"});
        ZynFileRunScope scope(run);
        EXPECT_EQ(readers(dir / "site/sub/feed.rss"), none);
        EXPECT_EQ(run.swappedFolder(), dir / "site/sub");
        EXPECT_TRUE(run.failed());
    }
}
