// Where zynedit's --save and --save-as may write, and the page's links to itself when it is
// written under another name. The test never opens a FIFO or a device itself.
#include "cli_fixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

const std::string kPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
    "<title>t</title></head><body><p>text</p></body></html>\n";

struct stat statusOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

}  // namespace

// Anything but a regular file, a link to one or a new name is refused in one line, with
// exit status 1, and stays what it was; a link to a regular file is still written through.
TEST_F(CliTest, SaveAsWritesOnlyOntoARegularFileOrANewName) {
    write("in.html", kPage);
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
    EXPECT_EQ(read("in.html"), kPage);
    // No temporary file was left anywhere.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

    // Through a link to a regular file, as before.
    fs::create_symlink("real.html", dir / "to-real");
    const RunResult through = run({"in.html", "--save-as", "to-real"});
    ASSERT_EQ(through.status, 0) << through.err;
    EXPECT_TRUE(fs::is_symlink(dir / "to-real"));
    EXPECT_EQ(read("real.html"), kPage);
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
    write("plain.html", kPage);
    result = run({"plain.html", "--save-as", "plain2.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("plain2.html"), kPage);
}
