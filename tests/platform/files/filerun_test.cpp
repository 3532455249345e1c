// Write runs: every file written while a run is current lands at commit or not at all.
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileRunCarry.h"

#include "TempFolder.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using zyntest::TempFolder;

namespace {

// Every file below the folder (hidden ones too) with its bytes, and every link.
std::map<std::string, std::string> snapshot(const TempFolder& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    const fs::path root = dir.native("");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_symlink()) {
            files[rel] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            files[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            files[rel] = "<folder>";
        }
    }
    return files;
}

bool writeText(const CString& path, const std::string& text) {
    return zynWriteFileAtomic(path.GetString(), text.data(), text.size());
}

struct RunFixture {
    TempFolder dir;
    CString site = dir / "site";
    RunFixture() {
        dir.write("site/old.html", "OLD");
        dir.write("site/keep.txt", "KEEP");
        dir.write("src/logo.gif", "GIF");
        dir.write("outside/secret.txt", "SECRET");
    }
    // A copy, a new file and a replaced file.
    void threeWrites() const {
        ASSERT_TRUE(ZynCopyFile((dir / "src/logo.gif").GetString(), (dir / "site/img/logo.gif").GetString(), 1, 0));
        ASSERT_TRUE(writeText(dir / "site/new.html", "NEW"));
        ASSERT_TRUE(writeText(dir / "site/old.html", "REPLACED"));
    }
};

}  // namespace

TEST(FileRun, ThreeWritesLandTogetherAtCommit) {
    RunFixture f;
    std::filesystem::create_directories(f.dir.native("site/img"));
    ZynFileRun run({f.site});
    {
        ZynFileRunScope scope(run);
        f.threeWrites();
    }
    EXPECT_EQ(f.dir.read("site/old.html"), "OLD");
    EXPECT_FALSE(std::filesystem::exists(f.dir.native("site/new.html")));
    EXPECT_FALSE(std::filesystem::exists(f.dir.native("site/img/logo.gif")));
    ASSERT_TRUE(run.commit());
    EXPECT_EQ(f.dir.read("site/img/logo.gif"), "GIF");
    EXPECT_EQ(f.dir.read("site/new.html"), "NEW");
    EXPECT_EQ(f.dir.read("site/old.html"), "REPLACED");
    EXPECT_EQ(run.created(), (std::vector<CString>{f.dir / "site/img/logo.gif", f.dir / "site/new.html"}));
    EXPECT_EQ(run.replaced(), std::vector<CString>{f.dir / "site/old.html"});
    EXPECT_TRUE(run.refused().empty());
    // Nothing is left over beside the files.
    EXPECT_EQ(f.dir.entries("site"), (std::vector<std::string>{"img", "keep.txt", "new.html", "old.html"}));
    EXPECT_EQ(f.dir.entries("site/img"), std::vector<std::string>{"logo.gif"});
}

TEST(FileRun, TellsTheFilesItCreates) {
    RunFixture f;
    std::filesystem::create_directories(f.dir.native("site/img"));
    ZynFileRun run({f.site});
    {
        ZynFileRunScope scope(run);
        f.threeWrites();
        EXPECT_TRUE(run.removeAtEnd(f.dir / "site/keep.txt"));
    }
    // New files only: a replaced file, a removal, a file never written and one outside
    // the roots are not the run's own.
    EXPECT_TRUE(run.createsFile(f.dir / "site/img/logo.gif"));
    EXPECT_TRUE(run.createsFile(f.dir / "site/img/../new.html"));
    EXPECT_FALSE(run.createsFile(f.dir / "site/old.html"));
    EXPECT_FALSE(run.createsFile(f.dir / "site/keep.txt"));
    EXPECT_FALSE(run.createsFile(f.dir / "site/other.html"));
    EXPECT_FALSE(run.createsFile(f.dir / "src/logo.gif"));
    EXPECT_FALSE(run.createsFile(CString()));
    ASSERT_TRUE(run.commit());
    EXPECT_FALSE(run.createsFile(f.dir / "site/new.html"));
}

TEST(FileRun, ARunDroppedWithoutCommitLeavesEverythingAsItWas) {
    RunFixture f;
    std::filesystem::create_directories(f.dir.native("site/img"));
    const auto before = snapshot(f.dir);
    {
        ZynFileRun run({f.site});
        ZynFileRunScope scope(run);
        f.threeWrites();
        EXPECT_TRUE(run.removeAtEnd(f.dir / "site/keep.txt"));
    }
    EXPECT_EQ(snapshot(f.dir), before);
}

TEST(FileRun, WritesOutsideTheRootsFailTheRun) {
    RunFixture f;
    std::filesystem::create_directory_symlink(f.dir.native("outside"), f.dir.native("site/out"));
    std::filesystem::create_symlink(f.dir.native("outside/secret.txt"), f.dir.native("site/secret.txt"));
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"dot-dot out of the site", "site/../outside.txt"},
        {"through a linked folder", "site/out/new.txt"},
        {"through a linked file", "site/secret.txt"},
    };
    for (const auto& c : cases) {
        const auto before = snapshot(f.dir);
        ZynFileRun run({f.site});
        {
            ZynFileRunScope scope(run);
            EXPECT_TRUE(writeText(f.dir / "site/new.html", "NEW")) << c.name;
            EXPECT_FALSE(writeText(f.dir / c.path, "EVIL")) << c.name;
        }
        EXPECT_TRUE(run.failed()) << c.name;
        EXPECT_EQ(run.refused(), std::vector<CString>{f.dir / c.path}) << c.name;
        EXPECT_FALSE(run.commit()) << c.name;
        EXPECT_EQ(snapshot(f.dir), before) << c.name;
    }
    // A link that stays inside the site is written through to its file.
    f.dir.write("site/real.txt", "REAL");
    std::filesystem::create_symlink(f.dir.native("site/real.txt"), f.dir.native("site/alias.txt"));
    ZynFileRun run({f.site});
    {
        ZynFileRunScope scope(run);
        EXPECT_TRUE(writeText(f.dir / "site/alias.txt", "CHANGED"));
    }
    ASSERT_TRUE(run.commit());
    EXPECT_EQ(f.dir.read("site/real.txt"), "CHANGED");
    EXPECT_TRUE(std::filesystem::is_symlink(f.dir.native("site/alias.txt")));
}

TEST(FileRun, CommitRefusesWhenATargetChangedMeanwhile) {
    const struct {
        const char* name;
        const char* changed;  // what someone else writes after the run read it
    } cases[] = {
        {"replaced file rewritten", "site/old.html"},
        {"new file appeared", "site/new.html"},
    };
    for (const auto& c : cases) {
        RunFixture f;
        std::filesystem::create_directories(f.dir.native("site/img"));
        ZynFileRun run({f.site});
        {
            ZynFileRunScope scope(run);
            f.threeWrites();
        }
        f.dir.write(c.changed, "SOMEONE ELSE");
        const auto before = snapshot(f.dir);
        EXPECT_FALSE(run.commit()) << c.name;
        // Nothing replaced, nothing created, no temporary file left.
        auto after = snapshot(f.dir);
        EXPECT_EQ(after.size(), before.size() - 3) << c.name;  // the three pending files went
        EXPECT_EQ(f.dir.read(c.changed), "SOMEONE ELSE") << c.name;
        EXPECT_EQ(f.dir.read("site/keep.txt"), "KEEP") << c.name;
        EXPECT_FALSE(std::filesystem::exists(f.dir.native("site/img/logo.gif"))) << c.name;
        EXPECT_EQ(f.dir.entries("site/img"), std::vector<std::string>{}) << c.name;
    }
}

TEST(FileRun, AFailedRenameRestoresTheFilesAlreadyReplaced) {
    RunFixture f;
    f.dir.write("site/sub/b.txt", "B");
    const auto before = snapshot(f.dir);
    ZynFileRun run({f.site});
    {
        ZynFileRunScope scope(run);
        ASSERT_TRUE(writeText(f.dir / "site/old.html", "REPLACED"));
        ASSERT_TRUE(writeText(f.dir / "site/fresh.html", "FRESH"));
        ASSERT_TRUE(writeText(f.dir / "site/sub/c.txt", "C"));
    }
    // The last target's folder becomes a file: its file cannot be put in place.
    std::filesystem::rename(f.dir.native("site/sub"), f.dir.native("moved"));
    f.dir.write("site/sub", "NOW A FILE");
    EXPECT_FALSE(run.commit());
    EXPECT_EQ(f.dir.read("site/old.html"), "OLD");
    EXPECT_FALSE(std::filesystem::exists(f.dir.native("site/fresh.html")));
    EXPECT_EQ(f.dir.entries("site"), (std::vector<std::string>{"keep.txt", "old.html", "sub"}));
    (void)before;
}

TEST(FileRun, AFileToRemoveGoesOnlyWithTheWrites) {
    RunFixture f;
    ZynFileRun run({f.site});
    {
        ZynFileRunScope scope(run);
        ASSERT_TRUE(writeText(f.dir / "site/moved.html", "OLD"));
        ASSERT_TRUE(run.removeAtEnd(f.dir / "site/old.html"));
        EXPECT_FALSE(run.removeAtEnd(f.dir / "outside/secret.txt"));
    }
    EXPECT_TRUE(run.failed());  // the removal outside the site was refused
    EXPECT_FALSE(run.commit());
    EXPECT_EQ(f.dir.read("site/old.html"), "OLD");
    EXPECT_EQ(f.dir.read("outside/secret.txt"), "SECRET");

    ZynFileRun good({f.site});
    {
        ZynFileRunScope scope(good);
        ASSERT_TRUE(writeText(f.dir / "site/moved.html", "OLD"));
        ASSERT_TRUE(good.removeAtEnd(f.dir / "site/old.html"));
    }
    EXPECT_TRUE(std::filesystem::exists(f.dir.native("site/old.html")));
    ASSERT_TRUE(good.commit());
    EXPECT_FALSE(std::filesystem::exists(f.dir.native("site/old.html")));
    EXPECT_EQ(good.removed(), std::vector<CString>{f.dir / "site/old.html"});
    EXPECT_EQ(f.dir.entries("site"), (std::vector<std::string>{"keep.txt", "moved.html"}));
}

TEST(FileRun, FailedWritesFailTheRunAndCopiesSeePendingFiles) {
    RunFixture f;
    {
        ZynFileRun run({f.site});
        ZynFileRunScope scope(run);
        // A folder that is a file, and a name longer than the file system takes.
        EXPECT_FALSE(writeText(f.dir / "site/keep.txt/x.html", "X"));
        EXPECT_TRUE(run.failed());
    }
    {
        ZynFileRun run({f.site});
        ZynFileRunScope scope(run);
        const std::string longName = "site/" + std::string(300, 'n') + ".html";
        EXPECT_FALSE(writeText(f.dir / longName.c_str(), "X"));
        EXPECT_TRUE(run.failed());
    }
    ZynFileRun run({f.site});
    {
        ZynFileRunScope scope(run);
        ASSERT_TRUE(writeText(f.dir / "site/new.html", "NEW"));
        EXPECT_FALSE(ZynFileRun::pendingFileOf(f.dir / "site/new.html").IsEmpty());
        // A copy that must not replace anything refuses the pending file, and the run goes on.
        EXPECT_FALSE(ZynCopyFile((f.dir / "src/logo.gif").GetString(), (f.dir / "site/new.html").GetString(), 1, 0));
        EXPECT_FALSE(ZynCopyFile((f.dir / "src/logo.gif").GetString(), (f.dir / "site/keep.txt").GetString(), 1, 0));
        EXPECT_FALSE(run.failed());
    }
    EXPECT_TRUE(ZynFileRun::pendingFileOf(f.dir / "site/new.html").IsEmpty());  // no run current
    ASSERT_TRUE(run.commit());
    EXPECT_EQ(f.dir.read("site/new.html"), "NEW");
    EXPECT_EQ(f.dir.read("site/keep.txt"), "KEEP");
}

TEST(FileRun, WithoutARunWritesLandAtOnce) {
    TempFolder dir;
    ASSERT_TRUE(writeText(dir / "a.txt", "A"));
    EXPECT_EQ(dir.read("a.txt"), "A");
    EXPECT_EQ(ZynFileRun::current(), nullptr);
}

// A run moves a symbolic link as a link: the new one is made at the commit with the rest,
// and removing the old one removes the link, never the file it leads to. A failed run
// leaves neither the new link nor a temporary one.
TEST(FileRun, SymbolicLinksAreMadeAndRemovedAsLinks) {
    RunFixture f;
    std::filesystem::create_symlink("keep.txt", f.dir.native("site/alias.txt"));
    const auto before = snapshot(f.dir);
    for (bool commits : {false, true}) {
        SCOPED_TRACE(commits ? "committed" : "failed");
        ZynFileRun run({f.site});
        {
            ZynFileRunScope scope(run);
            ASSERT_TRUE(run.linkAtEnd(f.dir / "site/moved.txt", "keep.txt"));
            ASSERT_TRUE(run.removeAtEnd(f.dir / "site/alias.txt"));
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(f.dir.native("site/moved.txt"))));
        }
        if (!commits) {
            run.fail();
            EXPECT_FALSE(run.commit());
            EXPECT_EQ(snapshot(f.dir), before);
            continue;
        }
        ASSERT_TRUE(run.commit());
        EXPECT_EQ(std::filesystem::read_symlink(f.dir.native("site/moved.txt")), "keep.txt");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(f.dir.native("site/alias.txt"))));
        EXPECT_EQ(f.dir.read("site/keep.txt"), "KEEP");
        EXPECT_EQ(f.dir.entries("site"), (std::vector<std::string>{"keep.txt", "moved.txt", "old.html"}));
    }
    // Outside the roots: refused, and the run fails.
    ZynFileRun run({f.site});
    EXPECT_FALSE(run.linkAtEnd(f.dir / "outside/link.txt", "secret.txt"));
    EXPECT_TRUE(run.failed());
}

// A run renames its files into place: a page with a second hard link, or (for a user who is
// not its owner) another user's page, is replaced without what only a write in place keeps,
// and the run names each such file and what it lost. Files the run keeps whole are not named.
TEST(FileRun, NamesTheFilesItReplacesWithoutAllTheyHad) {
    TempFolder dir;
    dir.write("site/linked.html", "old");
    dir.write("site/plain.html", "old");
    ASSERT_EQ(::link(dir.native("site/linked.html").c_str(), dir.native("elsewhere.html").c_str()), 0);
    ZynFileRun run({dir / "site"});
    {
        ZynFileRunScope scope(run);
        ASSERT_TRUE(zynWriteFileAtomic((dir / "site/linked.html").GetString(), "new", 3));
        ASSERT_TRUE(zynWriteFileAtomic((dir / "site/plain.html").GetString(), "new", 3));
    }
    ASSERT_TRUE(run.commit());
    ASSERT_EQ(run.notKept().size(), 1u);
    EXPECT_EQ(run.notKept()[0].first, dir / "site/linked.html");
    EXPECT_EQ(run.notKept()[0].second, CString(u"its other hard links"));
    EXPECT_EQ(dir.read("site/linked.html"), "new");
    EXPECT_EQ(dir.read("elsewhere.html"), "old");
}

// A file the run cannot write fails it with the system's error number and the reason in
// words, for the caller's message: a folder its user may not write in is named.
TEST(FileRun, AFailedWriteGivesItsErrorAndReason) {
    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    ::chmod(dir.native("").c_str(), 0755);
    dir.write("site/locked/page.html", "old");
    ASSERT_EQ(::chown(dir.native("site/locked/page.html").c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::chown(dir.native("site/locked").c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::chmod(dir.native("site/locked").c_str(), 0555), 0);
    const CString site = dir / "site", page = dir / "site/locked/page.html";
    const CString why = CString::fromUtf8("you may not make files in the folder '" + dir.native("site/locked") +
                                          "', where the new file is written first");
    EXPECT_EQ(zyntest::asOtherUser([&] {
        ZynFileRun run({site});
        {
            ZynFileRunScope scope(run);
            if (zynWriteFileAtomic(page.GetString(), "new", 3)) return 1;
        }
        if (run.commit() || run.error() != EACCES || run.refused().size() != 1) return 2;
        return run.refused()[0] == page && run.whyRefused(0) == why ? 0 : 3;
    }), 0);
    EXPECT_EQ(dir.read("site/locked/page.html"), "old");
}

// A file watched before its caller reads it, and changed before the commit in a way only its
// bytes show (as many bytes, the time set back), stops the commit, as does a name added to a
// watched folder: nothing lands, and the run names what changed.
TEST(FileRun, AWatchedFileOrFolderChangedMeanwhileStopsTheCommit) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a name added to the folder" : "the file's bytes");
        RunFixture f;
        ZynFileRun run({f.site});
        run.watch(f.dir / "site/old.html");
        run.watchFolder(f.site);
        {
            ZynFileRunScope scope(run);
            ASSERT_TRUE(writeText(f.dir / "site/old.html", "REWRITTEN"));
        }
        if (folder) {
            f.dir.write("site/added.txt", "ADDED");
        } else {
            const std::string path = f.dir.native("site/old.html");
            struct stat before {};
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            f.dir.write("site/old.html", "NEW");
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        auto edited = snapshot(f.dir);
        std::erase_if(edited, [](const auto& entry) { return entry.first.find("/.tmp-") != std::string::npos; });
        EXPECT_FALSE(run.commit());
        EXPECT_EQ(run.changedMeanwhile(), folder ? f.site : f.dir / "site/old.html");
        EXPECT_EQ(snapshot(f.dir), edited);
    }
}

// A file renamed by the run (a file the user may give no second name) lands with the other
// files, the same file under its new name and none under the old.
TEST(FileRun, AFileRenamedAtTheEndLandsWithTheOthers) {
    RunFixture f;
    ZynFileRun run({f.site});
    struct stat before {};
    ASSERT_EQ(::stat(f.dir.native("site/keep.txt").c_str(), &before), 0);
    ASSERT_TRUE(run.renameAtEnd(f.dir / "site/keep.txt", f.dir / "site/kept.txt"));
    {
        ZynFileRunScope scope(run);
        ASSERT_TRUE(writeText(f.dir / "site/new.html", "NEW"));
    }
    ASSERT_TRUE(run.commit());
    struct stat after {};
    ASSERT_EQ(::stat(f.dir.native("site/kept.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(std::filesystem::exists(f.dir.native("site/keep.txt")));
    EXPECT_EQ(f.dir.read("site/new.html"), "NEW");
}

// A file older than any clock tick, whose bytes the run does not read again, edited in place
// with as many bytes and its modification time put back (a restore, rsync --inplace -t): its
// change time tells, and the commit stops. A file the run carries to a new name itself, whose
// change time that second name moves, is not taken for changed. Both of the file's times are
// older than the few seconds in which the run reads a file's bytes (a change in the same clock
// tick shows in neither time), so that only the change time can tell.
TEST(FileRun, TheChangeTimeTellsAnEditThatPutItsTimeBack) {
    for (const bool edited : {true, false}) {
        SCOPED_TRACE(edited ? "edited in place" : "carried");
        RunFixture f;
        const std::string path = f.dir.native("site/old.html");
        timespec old[2] = {{0, UTIME_OMIT}, {0, 0}};
        ::clock_gettime(CLOCK_REALTIME, &old[1]);
        old[1].tv_sec -= 3600;
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        // Setting the time moved the change time: it is let grow old as well.
        struct stat set {};
        ASSERT_EQ(::stat(path.c_str(), &set), 0);
        for (timespec now{}; ::clock_gettime(CLOCK_REALTIME, &now) == 0 && now.tv_sec <= set.st_ctim.tv_sec + 2;)
            ::usleep(100000);
        ZynFileRun run({f.site});
        run.watch(f.dir / "site/old.html");
        if (edited) {
            {
                ZynFileRunScope scope(run);
                ASSERT_TRUE(writeText(f.dir / "site/old.html", "REWRITTEN"));
            }
            struct stat before {};
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "ODL";
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            EXPECT_FALSE(run.commit());
            EXPECT_EQ(run.changedMeanwhile(), f.dir / "site/old.html");
            EXPECT_EQ(f.dir.read("site/old.html"), "ODL");
        } else {
            ASSERT_EQ(zynCarryIntoRun(run, f.dir / "site/old.html", f.dir / "site/moved.html"), 0);
            ASSERT_TRUE(run.removeAtEnd(f.dir / "site/old.html"));
            EXPECT_TRUE(run.commit()) << run.changedMeanwhile().toUtf8();
            EXPECT_EQ(f.dir.read("site/moved.html"), "OLD");
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

// A folder of the run swapped for a symbolic link to a folder outside the roots after the run
// wrote into it, before it lands: the run acts only in the folder it opened, finds the swap,
// names the folder and puts nothing in place; the file of the same name where the link leads,
// and the run's own files, are as they were.
TEST(FileRun, AFolderSwappedForALinkStopsTheCommitAndTouchesNothingItLeadsTo) {
    RunFixture f;
    f.dir.write("site/sub/page.html", "PAGE");
    f.dir.write("site/sub/gone.html", "GONE");
    f.dir.write("outside/page.html", "SECRET PAGE");
    f.dir.write("outside/gone.html", "SECRET GONE");
    ZynFileRun run({f.site});
    {
        ZynFileRunScope scope(run);
        run.watch(f.dir / "site/sub/page.html");
        ASSERT_TRUE(writeText(f.dir / "site/sub/page.html", "REWRITTEN"));
        ASSERT_TRUE(run.removeAtEnd(f.dir / "site/sub/gone.html"));
    }
    namespace fs = std::filesystem;
    fs::rename(f.dir.native("site/sub"), f.dir.native("site/sub.aside"));
    fs::create_directory_symlink(f.dir.native("outside"), f.dir.native("site/sub"));
    EXPECT_FALSE(run.commit());
    EXPECT_EQ(run.swappedFolder(), f.dir / "site/sub");
    EXPECT_EQ(f.dir.read("outside/page.html"), "SECRET PAGE");
    EXPECT_EQ(f.dir.read("outside/gone.html"), "SECRET GONE");
    fs::remove(f.dir.native("site/sub"));
    fs::rename(f.dir.native("site/sub.aside"), f.dir.native("site/sub"));
    EXPECT_EQ(f.dir.read("site/sub/page.html"), "PAGE");
    EXPECT_EQ(f.dir.read("site/sub/gone.html"), "GONE");
    for (const auto& [path, bytes] : snapshot(f.dir)) EXPECT_EQ(path.find("/."), std::string::npos) << path;
}
