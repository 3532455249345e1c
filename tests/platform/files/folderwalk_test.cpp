#include "support/OtherUser.h"
#include "TempFolder.h"

#include "platform/files/FolderWalk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using zyntest::TempFolder;

namespace {

// The walk as lines: each entry met ("  " a level, the path under the top folder, "/" after a
// folder, "@" after a link), then each failure ("! " path, its error number).
std::string walked(const std::string& top, const ZynWalkOptions& options = {},
                   const std::function<ZynWalkAnswer(const ZynWalkEntry&)>& answer = nullptr) {
    std::string text;
    const auto under = [&](const std::string& path) { return path.substr(top.size() + 1); };
    const ZynWalkResult result = zynWalkFolder(top, [&](const ZynWalkEntry& entry) {
        text += std::string(static_cast<std::size_t>(entry.depth) * 2, ' ') + under(entry.path);
        text += entry.isFolder() ? "/" : entry.isLink() ? "@" : "";
        text += "\n";
        return answer ? answer(entry) : ZynWalkAnswer::Continue;
    }, options);
    for (const ZynWalkFailure& failure : result.failures)
        text += "! " + (failure.path == top ? std::string(".") : under(failure.path)) + " " + std::to_string(failure.error) + "\n";
    if (result.stopped) text += "stopped\n";
    return text;
}

// A tree with a hidden file, a hidden folder, a name whose bytes are not UTF-8 and a link.
std::string makeTree(const TempFolder& dir) {
    dir.write(".hidden", "");
    dir.write("a.html", "");
    dir.write("b/c.txt", "");
    fs::create_directory(dir.native("b/.d"));
    dir.write("b/.d/e.html", "");
    dir.write("z\xff\xfe.html", "");
    fs::create_symlink("b", dir.native("link"));
    return dir.native("").substr(0, dir.native("").size() - 1);
}

}  // namespace

// Every entry comes, hidden ones and a name that is not UTF-8 (its bytes as on disk), in
// byte order of names; the order option puts a folder's files before its folders.
TEST(FolderWalk, OrdersEveryEntryByName) {
    TempFolder dir;
    const std::string top = makeTree(dir);
    struct Case {
        const char* name;
        ZynWalkOrder order;
        std::string expected;
    } cases[] = {
        {"as met", ZynWalkOrder::AsMet,
         ".hidden\na.html\nb/\n  b/.d/\n    b/.d/e.html\n  b/c.txt\nlink@\nz\xff\xfe.html\n"},
        {"files first", ZynWalkOrder::FilesFirst,
         ".hidden\na.html\nlink@\nz\xff\xfe.html\nb/\n  b/c.txt\n  b/.d/\n    b/.d/e.html\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(walked(top, {c.order}), c.expected) << c.name;
    // The top folder given with its slash gives the same paths.
    std::vector<std::string> paths;
    zynWalkFolder(top + "/", [&](const ZynWalkEntry& e) {
        paths.push_back(e.path);
        return ZynWalkAnswer::SkipFolder;
    });
    EXPECT_EQ(paths, (std::vector<std::string>{top + "/.hidden", top + "/a.html", top + "/b", top + "/link",
                                               top + "/z\xff\xfe.html"}));
    // A link leads to a file when what it names is one.
    fs::create_symlink("a.html", dir.native("page-link"));
    std::vector<std::string> files;
    zynWalkFolder(top, [&](const ZynWalkEntry& e) {
        if (e.leadsToFile()) files.push_back(std::string(e.name()));
        return ZynWalkAnswer::Continue;
    });
    EXPECT_EQ(files, (std::vector<std::string>{".hidden", "a.html", "e.html", "c.txt", "page-link", "z\xff\xfe.html"}));
}

// The visitor may leave a folder unread or end the walk.
TEST(FolderWalk, VisitorSkipsAFolderOrStops) {
    TempFolder dir;
    const std::string top = makeTree(dir);
    EXPECT_EQ(walked(top, {}, [](const ZynWalkEntry& e) {
                  return e.name() == ".d" ? ZynWalkAnswer::SkipFolder : ZynWalkAnswer::Continue;
              }),
              ".hidden\na.html\nb/\n  b/.d/\n  b/c.txt\nlink@\nz\xff\xfe.html\n");
    EXPECT_EQ(walked(top, {}, [](const ZynWalkEntry& e) {
                  return e.name() == ".d" ? ZynWalkAnswer::Stop : ZynWalkAnswer::Continue;
              }),
              ".hidden\na.html\nb/\n  b/.d/\nstopped\n");
}

// A folder that cannot be read is reported with its error, the rest of the tree is walked; a
// top folder that is not there is reported the same way.
TEST(FolderWalk, ReportsAFolderThatCannotBeRead) {
    TempFolder dir;
    const std::string top = makeTree(dir);
    dir.write("b/locked/inside.html", "");
    const auto text = zyntest::textWithFolderRefused(top, dir.native("b/locked"), [&] { return walked(top); });
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    EXPECT_EQ(*text, ".hidden\na.html\nb/\n  b/.d/\n    b/.d/e.html\n  b/c.txt\n  b/locked/\nlink@\nz\xff\xfe.html\n"
                     "! b/locked " + std::to_string(EACCES) + "\n");
    EXPECT_EQ(walked(top + "/none"), "! . " + std::to_string(ENOENT) + "\n");
    // The sentence for the user keeps a byte that is not UTF-8 as the library's strings do.
    CString sentence = CString::fromUtf8("The folder '" + top + "/b/");
    sentence += u'\xDCFF';
    sentence += u"' could not be read: you do not have permission.";
    EXPECT_EQ(zynWalkFailureText({top + "/b/\xff", EACCES, false}), sentence);
}

// A folder whose reading fails part of the way (a disk that cannot read the folder's next
// block): the entries read before the failure are walked, the folder is reported with the
// error, and the rest of the tree is walked. The walk runs in this program started again
// with readdir standing in (tests/tools/standin/failing_folder.cpp), which writes what it met.
TEST(FolderWalk, ReportsAFolderReadPartOfTheWay) {
    if (const char* top = std::getenv("ZYN_WALK_TOP")) {
        const std::string text = walked(top);
        std::ofstream(std::getenv("ZYN_WALK_OUT"), std::ios::binary) << text;
        return;
    }
    TempFolder dir;
    dir.write("a.html", "");
    for (const char* name : {"b/one.html", "b/two.html", "b/three.html"}) dir.write(name, "");
    dir.write("z.html", "");
    const std::string top = fs::canonical(dir.native("")).string();
    TempFolder outside;
    const std::string out = outside.native("walked.txt");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args{self, "--gtest_filter=FolderWalk.ReportsAFolderReadPartOfTheWay"};
    std::vector<std::string> env{"LD_PRELOAD=" ZYN_FAILING_FOLDER, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                                 "ZYN_FAILING_FOLDER_PATH=" + top + "/b", "ZYN_WALK_TOP=" + top, "ZYN_WALK_OUT=" + out};
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    // (The child's own test report is not wanted in this one's.)
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&child, self.c_str(), &quiet, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = outside.read("walked.txt");
    // Which entry of b the folder gives first is the file system's choice.
    bool one = false;
    for (const char* first : {"one.html", "two.html", "three.html"})
        one = one || text == "a.html\nb/\n  b/" + std::string(first) + "\nz.html\n! b " + std::to_string(EIO) + "\n";
    EXPECT_TRUE(one) << text;
}

// Links are not followed unless asked; followed, a link back up the tree is entered no more
// than the folder it leads to, so the walk ends.
TEST(FolderWalk, LinkLoopEnds) {
    TempFolder dir;
    const std::string top = dir.native("").substr(0, dir.native("").size() - 1);
    dir.write("a/page.html", "");
    fs::create_symlink("..", dir.native("a/up"));
    fs::create_symlink("../a", dir.native("a/again"));
    dir.write("outside/x.html", "");
    fs::create_symlink("../outside", dir.native("a/there"));
    EXPECT_EQ(walked(top), "a/\n  a/again@\n  a/page.html\n  a/there@\n  a/up@\noutside/\n  outside/x.html\n");
    ZynWalkOptions follow;
    follow.followLinks = true;
    // "again" leads to the folder the walk is in, "there" to "outside" before the walk
    // reaches it by its own name: each is met, and entered once.
    EXPECT_EQ(walked(top + "/a", follow), "again/\npage.html\nthere/\n  there/x.html\nup/\n  up/a/\n  up/outside/\n");
}
