// What a site run walks and carries, as a process on a small site: folders it cannot read,
// modes and owners, hidden and special files, symbolic links named, server pages, names
// that are not UTF-8, a signal in the middle of a run, a second run at the same time, and
// the sentences the user reads. Tests that need the system to refuse something run the
// program as an unprivileged user when they run as root; as another user they run it as
// themselves.
#include "cli_fixture.h"
#include "cli_pages.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

using cli_test::CliTest;
using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kUnprivileged = 65534;

// Every entry under a folder (hidden ones too, links not followed) with its bytes, or its kind.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    // A folder this user may not read is named with what it is; only root sees inside it.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            entries[name] = "-> " + fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            entries[name] = bytes.str();
        } else {
            entries[name] = fs::is_directory(status) ? "<folder>" : "<special>";
        }
    }
    return entries;
}

// Names a run leaves behind when it is cut short: temporary files and second names. Read
// while a run may be making and removing them, so a name that goes meanwhile ends no scan.
std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.find(".carry-") != std::string::npos ||
            name.find(".old-") != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

class CliSiteWalkTest : public CliTest {
protected:
    // Every run of these tests as the user set by unprivileged(), when one is.
    RunResult run(const std::vector<std::string>& args) const { return CliTest::run(args, {}, asUser); }

    fs::path site() const { return dir / "site"; }
    void put(const std::string& name, const std::string& bytes) const { write("site/" + name, bytes); }

    // A small site: the folder `a` that moves, with two pages and a picture, and pages
    // outside it that link into it.
    void writeSite() const {
        put("index.html", sitePage("<a href=\"a/page.html\">a</a> <img src=\"a/pic.gif\">\n"));
        put("a/page.html", sitePage("<a href=\"../index.html\">top</a> <a href=\"other.html\">other</a>\n"));
        put("a/other.html", sitePage("<a href=\"page.html\">page</a>\n"));
        put("a/pic.gif", "GIF89a");
        put("pages/linker.html", sitePage("<a href=\"../a/page.html\">a</a>\n"));
    }

    // From here the program runs as a user the system refuses things (when the test runs as
    // root: the scratch folder is given to that user). False when that cannot be had.
    bool unprivileged() {
        if (::geteuid() != 0) return true;
        // Root in a place that lets it change its user (a container may not).
        const pid_t child = ::fork();
        if (child == 0) ::_exit(::setresgid(kUnprivileged, kUnprivileged, kUnprivileged) == 0 &&
                                        ::setresuid(kUnprivileged, kUnprivileged, kUnprivileged) == 0
                                    ? 0
                                    : 1);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (::lchown(entry.path().c_str(), kUnprivileged, kUnprivileged) != 0) return false;
        if (::lchown(dir.c_str(), kUnprivileged, kUnprivileged) != 0) return false;
        asUser = kUnprivileged;
        return true;
    }

    void TearDown() override {
        unlockAll();
        CliTest::TearDown();
    }
    // Folders and files made unreadable for the test are given back.
    void unlockAll() {
        std::error_code ec;
        for (const fs::path& path : locked_) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        locked_.clear();
    }
    void lock(const std::string& name, mode_t mode) {
        locked_.push_back(site() / name);
        ASSERT_EQ(::chmod((site() / name).c_str(), mode), 0) << name;
    }

    std::vector<fs::path> locked_;
    uid_t asUser = 0;  // not 0: the user the program runs as
};

// A folder the user cannot read: inside what moves, or linked into, or in a copy, it stops
// the run before anything is written, naming it (exit 1, nothing changed); outside what moves
// and linked into by no page, it is listed as not checked and the run goes on (exit 3).
TEST_F(CliSiteWalkTest, AFolderThatCannotBeReadStopsTheRunOrIsListed) {
    struct Case {
        const char* name;
        const char* folder;  // made unreadable
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"outside what moves, listed first", "0old", {"--move", "a", "--to", "b"}, 3,
         "not checked: 0old: a folder that could not be read"},
        {"outside what moves, listed last", "zold", {"--move", "a", "--to", "b"}, 3,
         "not checked: zold: a folder that could not be read"},
        {"inside the folder moved", "a/private", {"--move", "a", "--to", "b"}, 1,
         "the folder 'a/private' cannot be read"},
        {"linked into by a page", "linked", {"--move", "a", "--to", "b"}, 1,
         "links into the folder 'linked', which cannot be read"},
        {"referred to by a style sheet", "pictures", {"--move", "a", "--to", "b"}, 1,
         "refers into the folder 'pictures', which cannot be read"},
        {"in a copy", "zold", {"--copy-site", "../copy"}, 1, "the folder 'zold' cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlockAll();
        fs::remove_all(site());
        fs::remove_all(dir / "copy");
        asUser = 0;
        writeSite();
        put("a/private/secret.html", sitePage("<a href=\"../page.html\">page</a>\n"));
        put(std::string(c.folder) + "/old.html", sitePage("<a href=\"../index.html\">top</a>\n"));
        put("linked/x.html", sitePage("x\n"));
        if (std::string(c.folder) == "linked") put("linker2.html", sitePage("<a href=\"linked/x.html\">x</a>\n"));
        if (std::string(c.folder) == "pictures") put("css/site.css", "body { background: url(../pictures/bg.gif); }\n");
        if (!unprivileged()) {
            GTEST_SKIP() << "no unprivileged user to run as";
        }
        lock(c.folder, 0);
        // As root the test reads the folder anyway: the state before is what the user left.
        const auto before = snapshot(site());
        std::vector<std::string> args = {"--site", site().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult result = run(args);
        EXPECT_EQ(result.status, c.status) << result.err << result.out;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos) << result.err << result.out;
        if (c.status == 1) {
            EXPECT_NE(result.err.find("(nothing changed)"), std::string::npos) << result.err;
            EXPECT_EQ(snapshot(site()), before);
            EXPECT_FALSE(fs::exists(dir / "copy"));
            continue;
        }
        // Listed, and everything else moved whole and rewritten.
        EXPECT_FALSE(fs::exists(site() / "a"));
        for (const char* moved : {"b/page.html", "b/other.html", "b/pic.gif"}) {
            EXPECT_TRUE(fs::exists(site() / moved)) << moved;
        }
        EXPECT_NE(read("site/pages/linker.html").find("href=\"../b/page.html\""), std::string::npos)
            << read("site/pages/linker.html");
        EXPECT_NE(read("site/index.html").find("href=\"b/page.html\""), std::string::npos) << read("site/index.html");
        EXPECT_NE(result.out.find("were not checked (listed above as not checked)"), std::string::npos) << result.out;
    }
}

// A folder whose reading fails part of the way (a stand-in preloaded into the program gives
// its first entry, then fails with EIO) is a folder that cannot be read, though some of it
// was: inside what moves it stops the run before anything is written; outside, it is listed
// as not checked.
TEST_F(CliSiteWalkTest, AFolderWhoseReadingFailsPartOfTheWayIsOneThatCannotBeRead) {
    const struct {
        const char* name;
        const char* folder;
        int status;
        const char* says;
    } cases[] = {
        {"inside the folder moved", "a/many", 1,
         "the folder 'a/many' cannot be read (the disk reported an input/output error)"},
        {"outside what moves", "many", 3,
         "not checked: many: a folder that could not be read (the disk reported an input/output error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        writeSite();
        for (const char* name : {"one.html", "two.html", "three.html"})
            put(std::string(c.folder) + "/" + name, sitePage("<a href=\"one.html\">one</a>\n"));
        const auto before = snapshot(site());
        const RunResult result =
            CliTest::run({"--site", site().string(), "--move", "a", "--to", "b"},
                         {"LD_PRELOAD=" ZYN_FAILING_FOLDER, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                          "ZYN_FAILING_FOLDER_PATH=" + fs::canonical(site() / c.folder).string()});
        EXPECT_EQ(result.status, c.status) << result.err << result.out;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos) << result.err << result.out;
        if (c.status == 1) {
            EXPECT_NE(result.err.find("(nothing changed)"), std::string::npos) << result.err;
            EXPECT_EQ(snapshot(site()), before);
            continue;
        }
        EXPECT_FALSE(fs::exists(site() / "a"));
        EXPECT_TRUE(fs::exists(site() / "b/page.html"));
        for (const char* name : {"one.html", "two.html", "three.html"}) {
            const std::string path = std::string(c.folder) + "/" + name;
            EXPECT_EQ(read("site/" + path), before.at(path)) << path;
        }
    }
}

// A page moved and rewritten for its new place keeps its mode and its owner and group, the
// set-user-ID and set-group-ID bits too (given after the owner, whose change clears them); a
// moved folder keeps its mode (with the set-group-ID bit); a page rewritten in place and a
// page only moved keep theirs too.
TEST_F(CliSiteWalkTest, ModesAndOwnersTravelWithTheirFiles) {
    writeSite();
    put("a/sub/deep.html", sitePage("<a href=\"../../index.html\">top</a>\n"));
    put("a/group.html", sitePage("<a href=\"../index.html\">top</a>\n"));
    put("a/user.html", sitePage("<a href=\"../index.html\">top</a>\n"));
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 1234 : ::geteuid();
    const gid_t group = root ? 1234 : ::getegid();
    struct Entry {
        const char* path;
        mode_t mode;
    };
    const Entry entries[] = {{"a/page.html", 0640}, {"a/other.html", 0600}, {"a/sub/deep.html", 0604},
                             {"a/group.html", 02775}, {"a/user.html", 04755}, {"index.html", 0600},
                             {"a/sub", 0750}, {"a", 02775}};
    for (const Entry& e : entries) {
        // The owner first: its change clears the set-user-ID and set-group-ID bits of a file.
        if (root) {
            ASSERT_EQ(::lchown((site() / e.path).c_str(), owner, group), 0);
        }
        ASSERT_EQ(::chmod((site() / e.path).c_str(), e.mode), 0) << e.path;
    }
    const RunResult result = run({"--site", site().string(), "--move", "a", "--to", "b/c"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    for (const char* rewritten : {"b/c/page.html", "b/c/group.html", "b/c/user.html"}) {
        EXPECT_NE(result.out.find(std::string("rewrote: ") + rewritten), std::string::npos) << result.out;
    }
    const Entry after[] = {{"b/c/page.html", 0640}, {"b/c/other.html", 0600}, {"b/c/sub/deep.html", 0604},
                           {"b/c/group.html", 02775}, {"b/c/user.html", 04755}, {"index.html", 0600},
                           {"b/c/sub", 0750}, {"b/c", 02775}};
    for (const Entry& e : after) {
        SCOPED_TRACE(e.path);
        struct stat st {};
        ASSERT_EQ(::lstat((site() / e.path).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, e.mode) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
    }
}

// Hidden files and folders move and are copied with their folder; a FIFO and a socket move
// with it as they are, and a copy names each one it leaves out. Nothing stays behind.
TEST_F(CliSiteWalkTest, HiddenAndSpecialFilesTravelOrAreNamed) {
    writeSite();
    put("a/.htaccess", "Options -Indexes\n");
    put("a/.drafts/.keep", "");
    put(".well-known/security.txt", "Contact: x\n");
    ASSERT_EQ(::mkfifo((site() / "a/pipe").c_str(), 0640), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (site() / "a/sock").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(sock);
    fs::create_directories(site() / "a/empty");

    const RunResult copied = run({"--site", site().string(), "--copy-site", (dir / "copy").string()});
    ASSERT_EQ(copied.status, 0) << copied.err << copied.out;
    for (const char* name : {"a/.htaccess", "a/.drafts/.keep", ".well-known/security.txt", "a/empty"})
        EXPECT_TRUE(fs::exists(dir / "copy" / name)) << name << "\n" << copied.out;
    EXPECT_EQ(read("copy/a/.htaccess"), "Options -Indexes\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "copy/a/pipe")));
    for (const char* line : {"left out: a/pipe: a FIFO", "left out: a/sock: a socket", "2 left out"})
        EXPECT_NE(copied.out.find(line), std::string::npos) << line << "\n" << copied.out;

    const RunResult moved = run({"--site", site().string(), "--move", "a", "--to", "b"});
    ASSERT_EQ(moved.status, 0) << moved.err << moved.out;
    EXPECT_FALSE(fs::exists(fs::symlink_status(site() / "a"))) << moved.out;
    EXPECT_EQ(read("site/b/.htaccess"), "Options -Indexes\n");
    EXPECT_TRUE(fs::exists(site() / "b/.drafts/.keep"));
    EXPECT_TRUE(fs::is_directory(site() / "b/empty"));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(site() / "b/pipe")));
    EXPECT_EQ(modeOf(site() / "b/pipe"), 0640u);
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(site() / "b/sock")));
    EXPECT_TRUE(leftovers(site()).empty());
}

// --move naming a symbolic link moves the link, re-pointed so that it still reaches its
// file; what it leads to stays, and the pages that link through it follow it.
TEST_F(CliSiteWalkTest, MovingASymbolicLinkMovesTheLink) {
    writeSite();
    put("news/2024/03.html", sitePage("March\n"));
    put("docs/guide.html", sitePage("Guide\n"));
    fs::create_symlink("news/2024/03.html", site() / "latest.html");
    fs::create_symlink("docs", site() / "alias");
    put("links.html", sitePage("<a href=\"latest.html\">latest</a> <a href=\"alias/guide.html\">guide</a>\n"));

    RunResult result = run({"--site", site().string(), "--move", "latest.html", "--to", "news/latest.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_TRUE(fs::is_symlink(site() / "news/latest.html")) << result.out;
    EXPECT_EQ(fs::read_symlink(site() / "news/latest.html"), "2024/03.html");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(site() / "news/2024/03.html")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(site() / "latest.html")));

    result = run({"--site", site().string(), "--move", "alias", "--to", "handbook"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_TRUE(fs::is_symlink(site() / "handbook")) << result.out;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(site() / "docs/guide.html")));
    EXPECT_EQ(fs::canonical(site() / "handbook"), fs::canonical(site() / "docs"));
    const std::string links = read("site/links.html");
    for (const char* text : {"href=\"news/latest.html\"", "href=\"handbook/guide.html\""})
        EXPECT_NE(links.find(text), std::string::npos) << text << "\n" << links;
}

// Server pages are no HTML until the server runs them: a run does not rewrite them, moves
// or copies them byte for byte, and lists each by name as not checked (exit 3).
TEST_F(CliSiteWalkTest, ServerPagesAreListedAsNotChecked) {
    writeSite();
    const std::string php = "<?php $x = \"<a href='a/page.html'>\"; ?>\n" + sitePage("<a href=\"a/page.html\">a</a>\n");
    put("index.php", php);
    put("a/form.phtml", "<?php echo 1; ?><a href=\"../index.php\">i</a>\n");
    put("shop.asp", "<% Response.Write(\"<a href=a/page.html>\") %>\n");
    put("tpl.jsp", "<%@ page %><a href=\"a/page.html\">a</a>\n");
    put("app.aspx", "<%@ Page %><a href=\"a/page.html\">a</a>\n");
    const RunResult result = run({"--site", site().string(), "--move", "a", "--to", "b"});
    EXPECT_EQ(result.status, 3) << result.err << result.out;
    EXPECT_EQ(read("site/index.php"), php);
    EXPECT_EQ(read("site/b/form.phtml"), "<?php echo 1; ?><a href=\"../index.php\">i</a>\n");
    for (const char* line : {"not checked: index.php: a PHP page", "not checked: a/form.phtml: a PHP page",
                             "not checked: shop.asp: an ASP page", "not checked: tpl.jsp: a JSP page",
                             "not checked: app.aspx: an ASP.NET page",
                             "links in 5 server pages or folders were not checked"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

// Names whose bytes are not UTF-8 (Latin-1 and Shift_JIS) are kept as bytes: such a page
// opens under its own name, moves and is copied with its folder.
TEST_F(CliSiteWalkTest, NamesThatAreNotUtf8KeepTheirBytes) {
    writeSite();
    const std::string latin = "caf\xe9.html";
    const std::string sjis = "\x93\xfa\x96\x7b.html";  // "日本" in Shift_JIS
    put("a/" + latin, sitePage("<a href=\"page.html\">p</a>\n"));
    put("a/" + sjis, sitePage("<a href=\"../index.html\">top</a>\n"));
    put("other/" + latin, sitePage("<p>text</p>\n"));

    const RunResult opened = run({"site/other/" + latin, "--select", "text", "--bold"});
    ASSERT_EQ(opened.status, 0) << opened.err << opened.out;
    EXPECT_NE(opened.out.find("bold: wrapped in <B>"), std::string::npos) << opened.out;

    // Saved, in place or under another such name, the page lands under its name's own bytes;
    // no name with a replacement character (U+FFFD) appears beside it.
    const std::string other = "th\xe9.html";
    for (const std::vector<std::string>& save : {std::vector<std::string>{"--save-as", (site() / "other" / other).string()},
                                                 std::vector<std::string>{"--save"}}) {
        SCOPED_TRACE(save.front());
        std::vector<std::string> args = {"site/other/" + latin, "--select", "text", "--bold"};
        args.insert(args.end(), save.begin(), save.end());
        const RunResult saved = run(args);
        ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    }
    EXPECT_NE(read("site/other/" + latin).find("<b>text</b>"), std::string::npos) << read("site/other/" + latin);
    EXPECT_NE(read("site/other/" + other).find("<b>text</b>"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(site() / "other")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{latin, other}));

    const RunResult copied = run({"--site", site().string(), "--copy-site", (dir / "copy").string()});
    ASSERT_EQ(copied.status, 0) << copied.err << copied.out;
    EXPECT_EQ(read("copy/a/" + latin), read("site/a/" + latin));
    EXPECT_EQ(read("copy/a/" + sjis), read("site/a/" + sjis));

    const RunResult moved = run({"--site", site().string(), "--move", "a", "--to", "b/c"});
    ASSERT_EQ(moved.status, 0) << moved.err << moved.out;
    EXPECT_TRUE(fs::exists(site() / "b/c" / latin)) << moved.out;
    EXPECT_NE(read("site/b/c/" + sjis).find("href=\"../../index.html\""), std::string::npos) << read("site/b/c/" + sjis);
}

// A signal in the middle of a run: every temporary file and folder the run made is gone, the
// site is as it was (a copy's destination is not there), and the program ends with the
// signal's status.
TEST_F(CliSiteWalkTest, ASignalLeavesTheSiteAsItWas) {
    struct Case {
        int signal;
        bool copying;
    };
    for (const Case& c : {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.copying ? ", copy" : ", move"));
        fs::remove_all(site());
        writeSite();
        for (int i = 0; i < 300; ++i) {
            const std::string n = std::to_string(i);
            put("a/p" + n + ".html", sitePage("<a href=\"../index.html\">top</a> <a href=\"p0.html\">0</a>\n"));
            put("pages/l" + n + ".html", sitePage("<a href=\"../a/p" + n + ".html\">" + n + "</a>\n"));
        }
        const auto before = snapshot(site());
        const fs::path written = c.copying ? dir / "copy" : site();
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<std::string> args = {"--site", site().string()};
            for (const std::string& a : c.copying ? std::vector<std::string>{"--copy-site", (dir / "copy/new").string()}
                                                  : std::vector<std::string>{"--move", "a", "--to", "archive/2024"})
                args.push_back(a);
            cli_test::execZynedit(args);
        }
        ASSERT_GT(child, 0);
        // Once the run has begun writing (its first temporary file is there).
        bool writing = false;
        for (int wait = 0; wait < 20000 && !writing; ++wait) {
            writing = fs::exists(written) && !leftovers(written).empty();
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(writing) << "the run wrote nothing to interrupt";
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_TRUE(leftovers(site()).empty()) << leftovers(site()).size() << " left, first " << leftovers(site()).front();
        EXPECT_FALSE(fs::exists(site() / "archive"));
        EXPECT_FALSE(fs::exists(dir / "copy"));
        EXPECT_EQ(snapshot(site()), before);
    }
    // The site left so takes the run again.
    const RunResult again = run({"--site", site().string(), "--move", "a", "--to", "archive/2024"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(fs::exists(site() / "archive/2024/p299.html"));
}

// A run holds a lock on the site: a second one meanwhile is refused in one line and writes
// nothing.
TEST_F(CliSiteWalkTest, ASecondRunOnTheSiteIsRefused) {
    writeSite();
    const auto before = snapshot(site());
    const int held = ::open(site().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--site", site().string(), "--move", "a", "--to", "b"},
          std::vector<std::string>{"--site", site().string(), "--copy-site", (dir / "copy").string()}}) {
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find("another run is moving or copying the site"), std::string::npos) << result.err;
        EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
    }
    ::close(held);
    EXPECT_EQ(snapshot(site()), before);
    EXPECT_FALSE(fs::exists(dir / "copy"));
    EXPECT_EQ(run({"--site", site().string(), "--move", "a", "--to", "b"}).status, 0);
}

// The sentences a user reads: a move into a folder that is there says that it joins it; a
// page the user cannot read moves unchanged and is named as that; a folder the user may not
// write in is named; a file already at a new place is said once, with "nothing changed".
TEST_F(CliSiteWalkTest, MessagesNameWhatHappened) {
    writeSite();
    put("manual/own.html", sitePage("own\n"));
    RunResult result = run({"--site", site().string(), "--move", "a", "--to", "manual"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_NE(result.out.find("note: the folder 'manual' is there already: the files of 'a' join it beside its own"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(read("site/manual/own.html"), sitePage("own\n"));

    put("x/page.html", "mine");
    result = run({"--site", site().string(), "--move", "manual", "--to", "x"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("is there already, and a run replaces no file (nothing changed)\n"), std::string::npos)
        << result.err;

    fs::remove_all(site());
    writeSite();
    put("a/secret.html", sitePage("<a href=\"page.html\">p</a>\n"));
    put("ro/linker.html", sitePage("<a href=\"../a/page.html\">a</a>\n"));
    put("ro/sub/p.html", sitePage("p\n"));
    if (!unprivileged()) {
        GTEST_SKIP() << "no unprivileged user to run as";
    }
    lock("a/secret.html", 0);
    result = run({"--site", site().string(), "--move", "a", "--to", "b"});
    EXPECT_EQ(result.status, 3) << result.err << result.out;
    EXPECT_NE(result.out.find("unreadable: a/secret.html: it cannot be read (you do not have permission)"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(modeOf(site() / "b/secret.html"), 0u);

    lock("ro", 0555);
    const auto before = snapshot(site());
    result = run({"--site", site().string(), "--move", "b", "--to", "c"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("the folder 'ro' is read-only for this user, so 'ro/linker.html' cannot be written in it"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(snapshot(site()), before);
    // A folder that cannot leave the folder holding it is not emptied either.
    result = run({"--site", site().string(), "--move", "ro/sub", "--to", "c"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("the folder 'ro' is read-only for this user, so 'ro/sub' cannot be moved out of it"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(snapshot(site()), before);
}

}  // namespace
