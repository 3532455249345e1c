// Where zynedit's --save and --save-as may write, what a save keeps of the file it replaces
// and which files it refuses, and the page's links to itself when it is written under
// another name: permissions, owner and group, hard links and extended attributes kept; a
// file the user may not write, or a folder the user may not write in, refused in one line
// with nothing changed; a name of the longest length saved; a signal during a save leaving
// no trace. The test never opens a FIFO or a device itself.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "support/OtherUser.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>

#include <chrono>
#include <thread>

using cli_test::CliTest;
using cli_test::kUtf8Page;
using cli_test::RunResult;
using cli_test::statusOf;
namespace fs = std::filesystem;

namespace {

// The names in the folder that are temporary files of a save.
std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

// Anything but a regular file, a link to one or a new name is refused in one line, with
// exit status 1, and stays what it was; a link to a regular file is still written through.
TEST_F(CliTest, SaveAsWritesOnlyOntoARegularFileOrANewName) {
    write("in.html", kUtf8Page);
    write("real.html", "old");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink("nowhere.html", dir / "dangling");
    fs::create_symlink("/dev/null", dir / "null");
    fs::create_symlink("fifo", dir / "to-fifo");
    fs::create_directory(dir / "folder");
    fs::create_symlink("folder", dir / "to-folder");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        const char* name;
        const char* what;
    } cases[] = {
        {"fifo", "it is a FIFO"},
        {"socket", "it is a socket"},
        {"dangling", "it is a symbolic link that leads nowhere"},
        {"null", "it is a symbolic link to a character device"},
        {"to-fifo", "it is a symbolic link to a FIFO"},
        {"to-folder", "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const struct stat was = statusOf(dir / c.name);
        const RunResult result = run({"in.html", "--select", "text", "--bold", "--save-as", c.name});
        EXPECT_EQ(result.status, 1) << result.out << result.err;
        EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find(std::string("cannot write '") + c.name + "'"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.what), std::string::npos) << result.err;
        const struct stat is = statusOf(dir / c.name);
        EXPECT_EQ(is.st_mode, was.st_mode);
        EXPECT_EQ(is.st_ino, was.st_ino);
    }
    ::close(sock);
    EXPECT_FALSE(exists("nowhere.html"));
    EXPECT_EQ(read("in.html"), kUtf8Page);
    // No temporary file was left anywhere.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

    // Through a link to a regular file, as before.
    fs::create_symlink("real.html", dir / "to-real");
    const RunResult through = run({"in.html", "--save-as", "to-real"});
    ASSERT_EQ(through.status, 0) << through.err;
    EXPECT_TRUE(fs::is_symlink(dir / "to-real"));
    EXPECT_EQ(read("real.html"), kUtf8Page);
}

// Written under another name, the page's links to its own file (with an anchor or without)
// lead to the new name, as after a move; a bare "#s2" and links elsewhere stay as written.
TEST_F(CliTest, SaveAsRewritesThePagesLinksToItself) {
    const std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>c</title>"
        "</head><body>\n<h1 id=\"s1\">One</h1>\n<a href=\"ch01.ja.html#s1\">one</a>\n"
        "<a href=\"ch01.ja.html\">top</a>\n<a href=\"./ch01.ja.html#s2\">two</a>\n<a href=\"#s2\">bare</a>\n"
        "<a href=\"ch02.ja.html#s1\">next</a>\n<h2 id=\"s2\">Two</h2>\n</body></html>\n";
    write("book/ch01.ja.html", page);
    write("book/ch02.ja.html", page);

    RunResult result = run({"book/ch01.ja.html", "--save-as", "book/ch01.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string saved = read("book/ch01.html");
    EXPECT_NE(saved.find("<a href=\"ch01.html#s1\">one</a>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<a href=\"ch01.html\">top</a>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ch01.html#s2\">two</a>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("ch01.ja.html"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<a href=\"#s2\">bare</a>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<a href=\"ch02.ja.html#s1\">next</a>"), std::string::npos) << saved;
    EXPECT_EQ(read("book/ch01.ja.html"), page);

    // Into another folder: the self links name the new file, the others lead where they led.
    fs::create_directory(dir / "out");
    result = run({"book/ch01.ja.html", "--save-as", "out/first.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    saved = read("out/first.html");
    EXPECT_NE(saved.find("<a href=\"first.html#s1\">one</a>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<a href=\"first.html\">top</a>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<a href=\"#s2\">bare</a>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<a href=\"../book/ch02.ja.html#s1\">next</a>"), std::string::npos) << saved;

    // A page without links to itself is written byte for byte under the new name.
    write("plain.html", kUtf8Page);
    result = run({"plain.html", "--save-as", "plain2.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("plain2.html"), kUtf8Page);
}

// The saved page keeps its mode, owner and group, and the name and its second hard link
// both show the new bytes; an extended attribute stays.
TEST_F(CliTest, SaveKeepsModeOwnerLinksAndAttributes) {
    write("page.html", kUtf8Page);
    const fs::path page = dir / "page.html";
    ASSERT_EQ(::chmod(page.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(page.c_str(), 1234, 2345), 0);
    }
    fs::create_hard_link(page, dir / "also.html");
    const bool tagged = ::setxattr(page.c_str(), "user.zyn.note", "kept", 4, 0) == 0;

    const RunResult result = run({"page.html", "--select", "text", "--bold", "--save"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(read("page.html").find("<b>text</b>"), std::string::npos);
    EXPECT_EQ(read("also.html"), read("page.html"));
    const struct stat is = statusOf(page);
    EXPECT_EQ(is.st_ino, statusOf(dir / "also.html").st_ino);
    EXPECT_EQ(is.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(is.st_uid, 1234u);
        EXPECT_EQ(is.st_gid, 2345u);
    }
    if (tagged) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(page.c_str(), "user.zyn.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    EXPECT_TRUE(temporaries(dir).empty());
}

// As a user: the user's own read-only page and another user's page in the user's folder
// are refused in one line, exit 1, and stay as they were (the other user still owns
// theirs); a writable page in a folder the user may not write in is refused naming it.
TEST_F(CliTest, SaveRefusesWhatItsUserMayNotWrite) {
    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "needs root to act as another user";
    const uid_t user = zyntest::kOtherUser;
    ASSERT_EQ(::chown(dir.c_str(), user, user), 0);
    write("mine.html", kUtf8Page);
    ASSERT_EQ(::chown((dir / "mine.html").c_str(), user, user), 0);
    ASSERT_EQ(::chmod((dir / "mine.html").c_str(), 0444), 0);
    write("theirs.html", kUtf8Page);
    ASSERT_EQ(::chown((dir / "theirs.html").c_str(), zyntest::kThirdUser, zyntest::kThirdUser), 0);
    ASSERT_EQ(::chmod((dir / "theirs.html").c_str(), 0644), 0);
    write("locked/page.html", kUtf8Page);
    ASSERT_EQ(::chown((dir / "locked/page.html").c_str(), user, user), 0);
    ASSERT_EQ(::chown((dir / "locked").c_str(), user, user), 0);
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);

    const struct {
        const char* page;
        std::string reason;
    } cases[] = {
        {"mine.html", "cannot write 'mine.html': the file is read-only (mode 444); nothing was changed"},
        {"theirs.html",
         "cannot write 'theirs.html': the file belongs to another user and you may not write it; nothing was changed"},
        {"locked/page.html", "cannot write 'locked/page.html': you may not make files in the folder '" +
                                 (dir / "locked").string() + "', where the new file is written first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const struct stat was = statusOf(dir / c.page);
        const RunResult result = run({c.page, "--select", "text", "--bold", "--save"}, {}, user);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_EQ(read(c.page), kUtf8Page);
        const struct stat is = statusOf(dir / c.page);
        EXPECT_EQ(is.st_ino, was.st_ino);
        EXPECT_EQ(is.st_uid, was.st_uid);
    }
    EXPECT_TRUE(temporaries(dir).empty());
    EXPECT_TRUE(temporaries(dir / "locked").empty());
}

// A page whose name is as long as the file system allows is saved, under its name and
// under another as long.
TEST_F(CliTest, SaveWritesNamesOfTheLongestLength) {
    for (std::size_t length : {244u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 5, 'p') + ".html";
        const std::string other = std::string(length - 5, 'q') + ".html";
        write(name, kUtf8Page);
        RunResult result = run({name, "--select", "text", "--bold", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(read(name).find("<b>text</b>"), std::string::npos);
        result = run({name, "--save-as", other});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(read(other), read(name));
    }
    EXPECT_TRUE(temporaries(dir).empty());
}

// Ctrl-C, a termination or a hang-up while a page is written (on a disk made slow, so that
// the signal comes while the save is under way): the program ends with the signal's status,
// the page is as it was and no temporary file is left.
TEST_F(CliTest, ASignalDuringASaveLeavesNoTemporaryFile) {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += "<p>line " + std::to_string(i) + " of a page</p>\n";
    const std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                             "<title>t</title></head><body>\n" + body + "</body></html>\n";
    write("page.html", page);
    startsTheProgram();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::setenv("LD_PRELOAD", ZYN_SLOW_DISK, 1);
            ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
            cli_test::defaultSignalsForChild();
            std::string program = cli_test::zyneditProgram();
            std::vector<std::string> words{program, "page.html", "--select", "line 7 ", "--bold", "--save"};
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        // Sent once the save's temporary file is there, while the page is written into it.
        bool seen = false;
        int status = 0;
        for (int i = 0; i < 60000 && !seen; ++i) {
            if (::waitpid(child, &status, WNOHANG) == child) break;
            seen = !temporaries(dir).empty();
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(seen) << "the save ended before its temporary file was seen";
        ::kill(child, signal);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(temporaries(dir).empty());
        EXPECT_EQ(read("page.html"), page);
    }
}

// "--" ends the options: a page whose name begins with "-" comes after it. "-" as a save's
// name (the standard output, to many programs) is refused.
TEST_F(CliTest, DoubleDashEndsTheOptionsAndADashIsNoSaveName) {
    write("-dash.html", kUtf8Page);
    RunResult result = run({"--select", "text", "--bold", "--save-as", "out.html", "--", "-dash.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(read("out.html").find("<b>text</b>"), std::string::npos);
    EXPECT_EQ(read("-dash.html"), kUtf8Page);

    result = run({"-dash.html"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("unknown option -dash.html; a page whose name begins with '-' goes after --"),
              std::string::npos) << result.err;

    write("in.html", kUtf8Page);
    result = run({"in.html", "--save-as", "-"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("--save-as - is refused"), std::string::npos) << result.err;
    EXPECT_FALSE(exists("-"));
}

// The system's own texts never stand alone in a message: a socket given as the page, a name
// longer than the file system allows.
TEST_F(CliTest, FileErrorsAreToldInTheProgramsWords) {
    write("in.html", kUtf8Page);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "sock").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string tooLong = std::string(251, 'x') + ".html";
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"sock"}, "cannot open 'sock': it is a socket, or a device that nothing answers on"},
        {{"in.html", "--save-as", tooLong}, "cannot write '" + tooLong + "': the name is longer than the file system allows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const RunResult result = run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
    ::close(sock);
    EXPECT_TRUE(temporaries(dir).empty());
    EXPECT_EQ(read("in.html"), kUtf8Page);
}
