// zynedit's site-wide runs as a process on a small site written by the test: a folder of
// pages moved, the site copied elsewhere, a move that fails half-way, and a page saved into
// a sub-folder. Every link is listed and resolved by libxml2 (link_check.h), never by the
// library's own code.
#include "cli_fixture.h"
#include "link_check.h"

#include <map>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

std::string page(const std::string& title, const std::string& head, const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<title>" +
           title + "</title>\n" + head + "</head>\n" + body + "</html>\n";
}

std::string body(const std::string& inside) { return "<body>\n" + inside + "</body>\n"; }

// Every file under a folder (hidden ones too) with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        files[name] = entry.is_regular_file() ? link_check::readBytes(entry.path()) : std::string("<folder>");
    }
    return files;
}

std::string listProblems(const link_check::Report& report) {
    std::string out;
    for (const std::string& p : report.problems) out += "  " + p + "\n";
    return out;
}

class CliSiteTest : public CliTest {
protected:
    fs::path site() const { return dir / "site"; }

    // About a dozen pages with every kind of link the rewriter meets: relative, root-relative,
    // absolute http and file: links, fragments and links to anchors of other pages, a STYLE
    // element, STYLE attributes and linked sheets with url() and @import, a roll-over, an
    // image map, a frameset, a feed, and file names with a blank, Japanese characters and a
    // percent-encoded "?".
    void writeSite() const {
        const std::string fileLink = "file://" + link_check::uriSafe(site().string()) + "/news/article1.html";
        auto put = [&](const std::string& name, const std::string& bytes) { write("site/" + name, bytes); };
        put("index.html",
            page("Top", "<link rel=\"stylesheet\" href=\"css/site.css\">\n",
                 body("<a name=\"top\"></a><img src=\"images/logo.gif\">\n"
                      "<a href=\"news/index.html\">news</a> <a href=\"news/article1.html#sec2\">a1</a>\n"
                      "<a href=\"/news/article2.html\">a2</a> <a href=\"about/about.html\">about</a>\n"
                      "<a href=\"http://example.com/news/\">ext</a> <a href=\"" + fileLink + "\">file</a>\n"
                      "<a href=\"#top\">up</a> <a href=\"frames.html\">frames</a>\n")));
        put("frames.html",
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\n<html>\n<head>\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<title>Frames</title>\n</head>\n"
            "<frameset cols=\"20%,80%\">\n<frame src=\"menu.html\" name=\"menu\">\n"
            "<frame src=\"news/index.html\" name=\"main\">\n</frameset>\n</html>\n");
        put("menu.html",
            page("Menu", "",
                 body("<a href=\"news/article1.html\" target=\"main\">1</a>\n"
                      "<a href=\"news/my%20page.html\" target=\"main\">blank</a>\n"
                      "<a href=\"news/日本語.html\" target=\"main\">ja</a>\n"
                      "<a href=\"news/q%3F.html#end\" target=\"main\">q</a>\n")));
        put("about/about.html",
            page("About", "<link rel=\"stylesheet\" href=\"/css/site.css\">\n",
                 body("<p style=\"background: url(../images/bg.gif)\">about</p>\n"
                      "<a href=\"../news/article2.html#comments\">comments</a>\n"
                      "<a href=\"../index.html#top\">top</a> <a href=\"contact.html\">contact</a>\n")));
        put("about/contact.html",
            page("Contact", "", body("<a href=\"/news/index.html#latest\">latest</a>\n<a href=\"about.html\">about</a>\n")));
        put("news/index.html",
            page("News",
                 "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"feed\" href=\"feed.rss\">\n"
                 "<style type=\"text/css\">\n@import url(\"news.css\");\nbody { background: url(img/bg.gif); }\n"
                 "h1 { background: url(../images/logo.gif); }\n</style>\n",
                 body("<h1><a name=\"latest\">Latest</a></h1>\n"
                      "<img src=\"img/map.gif\" usemap=\"#nav\">\n<map name=\"nav\">\n"
                      "<area shape=\"rect\" coords=\"0,0,10,10\" href=\"article1.html\">\n"
                      "<area shape=\"rect\" coords=\"10,0,20,10\" href=\"../about/about.html\">\n</map>\n"
                      "<a href=\"article2.html#comments\">2</a> <a href=\"../index.html\">top</a>\n")));
        put("news/article1.html",
            page("Article 1", "<link rel=\"stylesheet\" href=\"../css/site.css\">\n",
                 body("<a href=\"article2.html\" onmouseover=\"zynRoSwap('btn', 'img/on.gif');\" "
                      "onmouseout=\"zynRoSwap('btn', 'img/off.gif');\"><img name=\"btn\" src=\"img/off.gif\"></a>\n"
                      "<p style=\"background: url('img/bg.gif')\">one</p>\n<a name=\"sec2\"></a>\n"
                      "<a href=\"my%20page.html\">blank</a> <a href=\"sub/deep.html\">deep</a>\n"
                      "<a href=\"../menu.html\">menu</a>\n")));
        put("news/article2.html",
            page("Article 2", "",
                 body("<a href=\"/index.html\">top</a> <a href=\"../about/contact.html\">contact</a>\n"
                      "<a href=\"日本語.html\">ja</a> <a name=\"comments\">comments</a>\n")));
        put("news/my page.html", page("Blank", "", body("<a href=\"article1.html#sec2\">back</a>\n")));
        put("news/日本語.html",
            page("日本語", "", body("<p>日本語のページ</p>\n<a href=\"../index.html\">top</a> <img src=\"img/bg.gif\">\n")));
        put("news/q?.html", page("Q", "", body("<a href=\"index.html\">news</a> <a name=\"end\"></a>\n")));
        put("news/sub/deep.html",
            page("Deep", "<link rel=\"stylesheet\" href=\"../../css/site.css\">\n",
                 body("<a href=\"../article1.html\">up</a> <img src=\"/images/logo.gif\">\n")));
        put("css/site.css",
            "@import url(\"fonts.css\");\nbody { background: url(../images/bg.gif); }\n"
            ".news { background: url(../news/img/bg.gif); }\n");
        put("css/fonts.css", "p { font-family: serif; }\n");
        put("news/news.css", "@import \"../css/fonts.css\";\nh2 { background: url(img/on.gif); }\n");
        put("news/feed.rss",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>News</title>"
            "<link>http://example.com/news/</link><description>d</description>\n"
            "<image><url>../images/logo.gif</url><title>News</title><link>index.html</link></image>\n"
            "<item><title>One</title><link>article1.html#sec2</link><comments>../about/contact.html</comments>"
            "<enclosure url=\"img/map.gif\" length=\"6\" type=\"image/gif\"/></item>\n"
            "<item><title>About</title><link>../about/about.html</link>"
            "<enclosure url=\"../images/bg.gif\" length=\"6\" type=\"image/gif\"/></item>\n"
            "</channel></rss>\n");
        for (const char* image : {"images/logo.gif", "images/bg.gif", "news/img/bg.gif", "news/img/on.gif",
                                  "news/img/off.gif", "news/img/map.gif"})
            put(image, "GIF89a");
    }

    link_check::Report checkSite(const fs::path& root, const fs::path& forbidden = {}) const {
        return link_check::Checker(root, forbidden).checkAll();
    }
};

// The fixture itself is sound: otherwise the checks after a run prove nothing.
TEST_F(CliSiteTest, FixtureLinksAllResolve) {
    // Against the shipped program it proves nothing more: it never starts the program.
    const char* shipped = std::getenv("ZYNEDIT_UNDER_TEST");
    if (shipped && *shipped) GTEST_SKIP() << "a check of the test's own site";
    writeSite();
    const link_check::Report report = checkSite(site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report);
    EXPECT_GE(report.links, 50);
    EXPECT_GE(report.external, 1);
}

TEST_F(CliSiteTest, MovingAFolderKeepsEveryLinkResolving) {
    writeSite();
    const auto before = snapshot(site());
    RunResult result = run({"--site", site().string(), "--move", "news", "--to", "archive/2024"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;

    EXPECT_FALSE(exists("site/news")) << result.out;
    for (const char* moved : {"article1.html", "my page.html", "日本語.html", "q?.html", "sub/deep.html", "feed.rss",
                              "news.css", "img/on.gif"})
        EXPECT_TRUE(exists(std::string("site/archive/2024/") + moved)) << moved << "\n" << result.out;
    const link_check::Report report = checkSite(site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << result.out;
    EXPECT_GE(report.links, 50);
    // Root-relative links stay root-relative; the files outside the folder moved that link
    // nowhere into it are left exactly as they were.
    EXPECT_NE(read("site/index.html").find("href=\"/archive/2024/article2.html\""), std::string::npos)
        << read("site/index.html");
    // The moved feed's links are written for its new place, relative as they were; its
    // link to another machine stays as written.
    const std::string feed = read("site/archive/2024/feed.rss");
    for (const char* text : {"<link>http://example.com/news/</link>", "<link>../../about/about.html</link>",
                             "<comments>../../about/contact.html</comments>", "url=\"../../images/bg.gif\"",
                             "<link>article1.html#sec2</link>", "url=\"img/map.gif\""})
        EXPECT_NE(feed.find(text), std::string::npos) << text << "\n" << feed;
    EXPECT_EQ(feed.find("file:"), std::string::npos) << feed;
    EXPECT_EQ(read("site/css/fonts.css"), before.at("css/fonts.css"));
    EXPECT_EQ(read("site/images/logo.gif"), before.at("images/logo.gif"));
    for (const char* line : {"moved: news/article1.html -> archive/2024/article1.html", "rewrote: index.html",
                             "rewrote: css/site.css"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

TEST_F(CliSiteTest, CopyingTheSiteLeadsNowhereBackIntoIt) {
    writeSite();
    const auto before = snapshot(site());
    const fs::path copy = dir / "elsewhere" / "copy";
    RunResult result = run({"--site", site().string(), "--copy-site", copy.string()});
    ASSERT_EQ(result.status, 0) << result.err << result.out;

    EXPECT_EQ(snapshot(site()), before);
    auto copied = snapshot(copy);
    EXPECT_EQ(copied.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(copied.count(name)) << name;
    const link_check::Report report = checkSite(copy, site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << result.out;
    EXPECT_GE(report.links, 50);
}

// A write of the move fails (a folder it needs is a file): the site stays byte for byte as
// it was, with no temporary file and no folder left behind, and the error names the file.
TEST_F(CliSiteTest, AFailedMoveChangesNothing) {
    struct Case {
        const char* name;
        const char* blocker;  // a file where the move needs a folder
    };
    for (const Case& c : {Case{"target folder", "archive/2024"}, Case{"folder inside the target", "archive/2024/img"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        writeSite();
        write(std::string("site/") + c.blocker, "not a folder");
        const auto before = snapshot(site());
        RunResult result = run({"--site", site().string(), "--move", "news", "--to", "archive/2024"});
        EXPECT_NE(result.status, 0) << result.out;
        EXPECT_NE(result.err.find(std::string(c.blocker)), std::string::npos) << result.err;
        EXPECT_EQ(snapshot(site()), before) << result.out;
    }
}

// A move that would replace a file, or leaves the site, is refused before anything is written.
TEST_F(CliSiteTest, WrongMovesAreRefused) {
    writeSite();
    write("site/archive/article2.html", "mine");
    const auto before = snapshot(site());
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::string s = site().string();
    for (const Case& c : {Case{{"--site", s, "--move", "news", "--to", "archive"}, "is there already"},
                          Case{{"--site", s, "--move", "news", "--to", "news/old"}, "inside the folder moved"},
                          Case{{"--site", s, "--move", "news", "--to", "../outside"}, "outside the site"},
                          Case{{"--site", s, "--move", "nothing", "--to", "x"}, "no folder"},
                          Case{{"--site", s, "--copy-site", s + "/copy"}, "inside the site"}}) {
        RunResult result = run(c.args);
        EXPECT_NE(result.status, 0) << c.args[3];
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(snapshot(site()), before) << c.args[3];
    }
    EXPECT_FALSE(exists("outside"));
    EXPECT_EQ(run({"--site", s, "--move", "news"}).status, 2);
    EXPECT_EQ(run({"index.html", "--site", s, "--copy-site", "x"}).status, 2);
}

// A page saved into a sub-folder as a process: every relative link of the page written
// (attributes, style data, roll-over, image map) still resolves; the input is untouched.
TEST_F(CliSiteTest, SaveAsIntoASubFolderKeepsTheLinksResolving) {
    writeSite();
    write("site/news/deeper/.keep", "");
    const std::string input = read("site/news/article1.html");
    RunResult result = run({"site/news/article1.html", "--site", site().string(), "--save-as",
                            "site/news/deeper/out.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(read("site/news/article1.html"), input);
    link_check::Report report;
    link_check::Checker(site()).checkPage(site() / "news/deeper/out.html", report);
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << read("site/news/deeper/out.html");
    EXPECT_GE(report.links, 8);
}

}  // namespace

// Symbolic links move and are copied as links. One that leads inside the site is re-pointed
// so that it reaches the same file after the run (in the form it was written, relative or
// absolute); one that leads outside keeps leading there; a page's link through a link keeps
// reaching its file; a copy never leads back into the site.
TEST_F(CliSiteTest, SymbolicLinksTravelAsLinksAndKeepReachingTheirFiles) {
    writeSite();
    write("secret.txt", "outside the site");
    write("shared/logo.gif", "SHARED");
    fs::create_symlink(dir / "secret.txt", site() / "news/secret.txt");            // outside, absolute
    fs::create_symlink("../../shared", site() / "news/shared");                     // outside, relative folder
    fs::create_symlink("article1.html", site() / "news/alias.html");                // inside the folder moved
    fs::create_symlink("../images/logo.gif", site() / "news/logo.gif");            // from the folder moved out
    fs::create_symlink("news/img/on.gif", site() / "latest.gif");                  // from outside into it
    fs::create_symlink(site() / "news" / "img", site() / "pictures");               // absolute, to a folder moved
    fs::create_symlink("news", site() / "current");                                 // to the folder moved itself
    write("site/links.html",
          page("Links", "", body("<a href=\"news/alias.html#sec2\">a</a> <img src=\"news/shared/logo.gif\">\n"
                                 "<img src=\"latest.gif\"> <img src=\"pictures/on.gif\">\n"
                                 "<a href=\"current/article2.html\">c</a>\n")));
    const auto reaches = [](const fs::path& link) { return fs::canonical(link).string(); };
    const fs::path real = fs::canonical(site());

    const fs::path copy = dir / "copy";
    RunResult copied = run({"--site", site().string(), "--copy-site", copy.string()});
    ASSERT_EQ(copied.status, 0) << copied.err << copied.out;
    const fs::path copyReal = fs::canonical(copy);
    const struct {
        const char* link;
        std::string reached;  // where the copy's link leads
    } copies[] = {
        {"news/secret.txt", fs::canonical(dir / "secret.txt").string()},
        {"news/shared", fs::canonical(dir / "shared").string()},
        {"news/alias.html", (copyReal / "news/article1.html").string()},
        {"news/logo.gif", (copyReal / "images/logo.gif").string()},
        {"latest.gif", (copyReal / "news/img/on.gif").string()},
        {"pictures", (copyReal / "news/img").string()},
        {"current", (copyReal / "news").string()},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(fs::is_symlink(copy / c.link)) << copied.out;
        EXPECT_EQ(reaches(copy / c.link), c.reached);
        EXPECT_TRUE(fs::is_symlink(site() / c.link));  // the source keeps its own
    }
    EXPECT_EQ(fs::read_symlink(copy / "news/alias.html"), "article1.html");
    EXPECT_EQ(fs::read_symlink(copy / "pictures"), copyReal / "news/img");
    // Nothing in the copy leads back into the site.
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        if (entry.is_symlink()) {
            EXPECT_NE(fs::weakly_canonical(entry.path()).string().rfind(real.string() + "/", 0), 0u) << entry.path();
        }
    }
    const link_check::Report copyReport = checkSite(copy, site());
    EXPECT_TRUE(copyReport.problems.empty()) << listProblems(copyReport) << copied.out;

    RunResult moved = run({"--site", site().string(), "--move", "news", "--to", "archive/2024"});
    ASSERT_EQ(moved.status, 0) << moved.err << moved.out;
    EXPECT_FALSE(fs::exists(fs::symlink_status(site() / "news")));
    const struct {
        const char* link;
        std::string reached;
    } after[] = {
        {"archive/2024/secret.txt", fs::canonical(dir / "secret.txt").string()},
        {"archive/2024/shared", fs::canonical(dir / "shared").string()},
        {"archive/2024/alias.html", (real / "archive/2024/article1.html").string()},
        {"archive/2024/logo.gif", (real / "images/logo.gif").string()},
        {"latest.gif", (real / "archive/2024/img/on.gif").string()},
        {"pictures", (real / "archive/2024/img").string()},
        {"current", (real / "archive/2024").string()},
    };
    for (const auto& c : after) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(fs::is_symlink(site() / c.link)) << moved.out;
        EXPECT_EQ(reaches(site() / c.link), c.reached);
    }
    EXPECT_EQ(fs::read_symlink(site() / "archive/2024/logo.gif"), "../../images/logo.gif");
    EXPECT_EQ(fs::read_symlink(site() / "latest.gif"), "archive/2024/img/on.gif");
    EXPECT_EQ(fs::read_symlink(site() / "archive/2024/secret.txt"), dir / "secret.txt");
    EXPECT_EQ(read("secret.txt"), "outside the site");
    const link_check::Report report = checkSite(site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << moved.out;
    const std::string links = read("site/links.html");
    for (const char* text : {"archive/2024/alias.html#sec2", "archive/2024/shared/logo.gif", "\"latest.gif\"",
                             "pictures/on.gif"})
        EXPECT_NE(links.find(text), std::string::npos) << text << "\n" << links;
}

// A page that cannot be read (binary bytes) stops no run: it travels byte for byte, is named
// with the reason its opening alone gives, and the run's status (3) and last line say its links
// were not checked. The readable pages come out as they do without it.
TEST_F(CliSiteTest, AnUnreadablePageTravelsUnchangedAndIsNamed) {
    std::string binary;
    unsigned state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        binary += char((state >> 16) & 0xFF);
    }
    write("alone.html", binary);
    const RunResult alone = run({"alone.html"});
    const std::string opening = "zynedit: cannot open 'alone.html': ";
    ASSERT_EQ(alone.err.rfind(opening, 0), 0u) << alone.err;
    const std::string reason = alone.err.substr(opening.size(), alone.err.size() - opening.size() - 1);
    EXPECT_EQ(reason, "it holds binary data, not a page");
    for (bool copying : {false, true}) {
        SCOPED_TRACE(copying ? "copy" : "move");
        fs::remove_all(site());
        fs::remove_all(dir / "copy");
        writeSite();
        RunResult plain = copying ? run({"--site", site().string(), "--copy-site", (dir / "plain").string()})
                                  : run({"--site", site().string(), "--move", "news", "--to", "archive/2024"});
        ASSERT_EQ(plain.status, 0) << plain.err;
        const auto expected = snapshot(copying ? dir / "plain" : site());
        fs::remove_all(site());
        fs::remove_all(dir / "plain");
        writeSite();
        write("site/news/old.html", binary);
        write("site/about/bin.html", binary);
        RunResult result = copying ? run({"--site", site().string(), "--copy-site", (dir / "copy").string()})
                                   : run({"--site", site().string(), "--move", "news", "--to", "archive/2024"});
        EXPECT_EQ(result.status, 3) << result.err << result.out;
        EXPECT_EQ(result.err, "");
        const fs::path root = copying ? dir / "copy" : site();
        EXPECT_EQ(read(fs::relative(root / (copying ? "news/old.html" : "archive/2024/old.html"), dir).string()), binary);
        EXPECT_EQ(read(fs::relative(root / "about/bin.html", dir).string()), binary);
        for (const char* name : {"news/old.html", "about/bin.html"})
            EXPECT_NE(result.out.find(std::string("unreadable: ") + name + ": " + reason + "\n"), std::string::npos)
                << name << "\n" << result.out;
        const std::string last = result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1);
        EXPECT_NE(last.find("links in 2 pages that could not be read were not checked"), std::string::npos) << last;
        auto got = snapshot(root);
        got.erase(copying ? "news/old.html" : "archive/2024/old.html");
        got.erase("about/bin.html");
        EXPECT_EQ(got, expected);
    }
}

// A style sheet whose text starts with U+FEFF after its byte-order mark keeps both when a
// move rewrites it.
TEST_F(CliSiteTest, ASheetStartingWithTwoMarksKeepsBoth) {
    writeSite();
    write("site/css/site.css", "\xEF\xBB\xBF\xEF\xBB\xBF.news { background: url(../news/img/bg.gif); }\n");
    RunResult result = run({"--site", site().string(), "--move", "news", "--to", "archive"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(read("site/css/site.css"),
              "\xEF\xBB\xBF\xEF\xBB\xBF.news { background: url(../archive/img/bg.gif); }\n");
}

// With --copy-files the page's roll-over images and the files its style data names travel
// with it, and a style sheet copied along is written for its new place: the page, its STYLE
// element and attributes and the copied sheet all lead to the copies; the source is untouched.
TEST_F(CliSiteTest, SaveAsWithCopyFilesTakesRolloversAndStyleFilesAlong) {
    writeSite();
    const auto before = snapshot(site());
    write("other/pages/.keep", "");
    RunResult result = run({"site/news/article1.html", "--site", (dir / "other").string(), "--save-as",
                            (dir / "other/pages/a1.html").string(), "--copy-files"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(snapshot(site()), before);
    link_check::Report report;
    link_check::Checker checker(dir / "other");
    checker.checkPage(dir / "other/pages/a1.html", report);
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << read("other/pages/a1.html");
    int sheets = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "other"))
        if (entry.path().extension() == ".css") {
            checker.checkSheet(entry.path(), report);
            ++sheets;
        }
    EXPECT_GE(sheets, 1) << result.out;
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << result.out;
    const std::string page = read("other/pages/a1.html");
    for (const char* image : {"on.gif", "off.gif", "bg.gif"}) {
        const std::size_t at = page.find(image);
        ASSERT_NE(at, std::string::npos) << image << "\n" << page;
        EXPECT_EQ(page.substr(at - 6, 6).find(".."), std::string::npos) << page;  // a copy, not the source
    }
}

namespace {

// A small book whose folders have names a URL must escape ("my pages", "日本語 フォルダ"):
// every page carries the navigation LINKs of every relation, a style sheet LINK, a STYLE
// element with @import and url(), BACKGROUND attributes, pictures and links written
// relative, root-relative, escaped and raw.
void writeBook(const fs::path& root) {
    auto put = [&](const std::string& name, const std::string& bytes) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << bytes;
    };
    auto nav = [](const std::string& up, const std::string& home, const std::string& next, const std::string& last) {
        return "<link rel=\"home\" href=\"" + home + "\">\n<link rel=\"up\" href=\"" + up + "\">\n"
               "<link rel=\"start\" href=\"/index.html\">\n<link rel=\"first\" href=\"" + home + "\">\n"
               "<link rel=\"last\" href=\"" + last + "\">\n<link rel=\"next\" href=\"" + next + "\">\n"
               "<link rel=\"prev\" href=\"" + up + "\">\n<link rel=\"contents\" href=\"/index.html#toc\">\n"
               "<link rel=\"index\" href=\"" + home + "\">\n<link rel=\"help\" href=\"/help.html\">\n"
               "<link rel=\"copyright\" href=\"/help.html#c\">\n";
    };
    put("index.html",
        page("Book",
             "<link rel=\"stylesheet\" href=\"css/book.css\">\n<link rel=\"start\" href=\"my%20pages/ch01.html\">\n"
             "<link rel=\"chapter\" href=\"my pages/ch02.html\">\n"
             "<link rel=\"appendix\" href=\"%E6%97%A5%E6%9C%AC%E8%AA%9E%20%E3%83%95%E3%82%A9%E3%83%AB%E3%83%80/"
             "%E4%BB%98%E9%8C%B2.html\">\n<link rel=\"glossary\" href=\"日本語 フォルダ/用語.html\">\n",
             "<body background=\"img/bg.gif\">\n<a name=\"toc\"></a>\n<a href=\"my%20pages/ch01.html\">1</a>\n"
             "<a href=\"my pages/ch02.html#s1\">2</a>\n<a href=\"日本語 フォルダ/付録.html\">A</a>\n"
             "<img src=\"img/pic.gif\">\n</body>\n"));
    put("help.html", page("Help", "", body("<a name=\"c\"></a><a href=\"index.html\">top</a>\n")));
    put("my pages/ch01.html",
        page("Chapter 1",
             nav("../index.html", "../index.html", "ch02.html", "../日本語%20フォルダ/付録.html") +
                 "<link rel=\"stylesheet\" href=\"../css/book.css\">\n"
                 "<link rel=\"section\" href=\"ch02.html#s1\">\n<link rel=\"subsection\" href=\"/my%20pages/ch02.html#s1\">\n"
                 "<link rel=\"glossary\" href=\"../日本語 フォルダ/用語.html\">\n"
                 "<style type=\"text/css\">\n@import url(\"../css/extra.css\");\n"
                 "h1 { background: url(../img/bg.gif); }\n</style>\n",
             "<body background=\"/img/bg.gif\">\n<h1>1</h1>\n<table background=\"../img/bg.gif\"><tr><td>x</td></tr></table>\n"
             "<p style=\"background: url('/img/pic.gif')\">p</p>\n<img src=\"../img/pic.gif\">\n"
             "<a href=\"ch02.html#s1\">2</a> <a href=\"../日本語%20フォルダ/付録.html\">A</a>\n</body>\n"));
    put("my pages/ch02.html",
        page("Chapter 2",
             nav("../index.html", "/index.html", "../日本語 フォルダ/付録.html", "../日本語 フォルダ/付録.html") +
                 "<link rel=\"stylesheet\" href=\"/css/book.css\">\n",
             body("<a name=\"s1\"></a><a href=\"ch01.html\">1</a> <img src=\"/img/pic.gif\">\n"
                  "<a href=\"../日本語 フォルダ/用語.html\">G</a>\n")));
    put("日本語 フォルダ/付録.html",
        page("付録",
             nav("../my%20pages/ch02.html", "../index.html", "用語.html", "付録.html") +
                 "<link rel=\"stylesheet\" href=\"../css/book.css\">\n",
             body("<a href=\"../my pages/ch01.html\">1</a> <a href=\"/my%20pages/ch02.html#s1\">2</a>\n"
                  "<img src=\"../img/pic.gif\">\n")));
    put("日本語 フォルダ/用語.html",
        page("用語", nav("付録.html", "/index.html", "付録.html", "付録.html"),
             body("<p style=\"background: url(../img/bg.gif)\">g</p>\n<a href=\"%E4%BB%98%E9%8C%B2.html\">A</a>\n")));
    put("css/book.css", "@import \"extra.css\";\nbody { background: url(../img/bg.gif); }\n");
    put("css/extra.css", "p { background: url(\"../img/pic.gif\"); }\n");
    put("img/bg.gif", "GIF89a");
    put("img/pic.gif", "GIF89a");
}

}  // namespace

// A folder with a space and one with a Japanese name: a folder and a page moved with the
// library's move, and a page saved into another folder of the site, leave every link of every page (HREF,
// SRC, BACKGROUND, url(), @import, LINKs of every relation) leading to an existing file, as
// libxml2 reads and resolves them.
TEST_F(CliSiteTest, BookWithEscapedFolderNamesKeepsEveryLinkThroughMoves) {
    writeBook(site());
    link_check::Report report = checkSite(site());
    ASSERT_TRUE(report.problems.empty()) << listProblems(report);
    const int links = report.links;
    EXPECT_GE(links, 80);

    RunResult moved = run({"--site", site().string(), "--move", "my pages", "--to", "日本語 フォルダ/章 一"});
    ASSERT_EQ(moved.status, 0) << moved.err << moved.out;
    EXPECT_TRUE(exists("site/日本語 フォルダ/章 一/ch01.html")) << moved.out;
    EXPECT_FALSE(exists("site/my pages"));
    report = checkSite(site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << moved.out;
    EXPECT_EQ(report.links, links);

    // A page moved on its own: into a folder that is there, then to a new name. Every page
    // linking to it (LINKs, anchors, escaped and raw) follows it.
    write("site/my other/.keep", "");
    RunResult page = run({"--site", site().string(), "--move", "日本語 フォルダ/用語.html", "--to", "my other"});
    ASSERT_EQ(page.status, 0) << page.err << page.out;
    EXPECT_TRUE(exists("site/my other/用語.html")) << page.out;
    EXPECT_FALSE(exists("site/日本語 フォルダ/用語.html"));
    report = checkSite(site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << page.out;
    page = run({"--site", site().string(), "--move", "my other/用語.html", "--to", "日本語 フォルダ/章 一/用語 集.html"});
    ASSERT_EQ(page.status, 0) << page.err << page.out;
    EXPECT_TRUE(exists("site/日本語 フォルダ/章 一/用語 集.html")) << page.out;
    report = checkSite(site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << page.out;
    EXPECT_EQ(report.links, links);

    RunResult saved = run({"site/日本語 フォルダ/付録.html", "--site", site().string(), "--save-as",
                           "site/my other/付録.html"});
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    report = checkSite(site());
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << saved.out << read("site/my other/付録.html");
    EXPECT_GT(report.links, links);
}

// --copy-files reads the page's files and root-relative links from the site's folder:
// without --site it says so and writes nothing. With it, a page saved outside the site
// leads to every file it named, its root-relative links written relative to it.
TEST_F(CliSiteTest, CopyFilesNeedsTheSiteAndKeepsRootRelativeLinksLeadingToTheirFiles) {
    writeBook(site());
    write("other/.keep", "");
    const auto before = snapshot(site());
    RunResult refused = run({"site/my pages/ch02.html", "--save-as", "other/ch02.html", "--copy-files"});
    EXPECT_EQ(refused.status, 2) << refused.out;
    EXPECT_NE(refused.err.find("--site"), std::string::npos) << refused.err;
    EXPECT_FALSE(exists("other/ch02.html"));
    EXPECT_EQ(snapshot(site()), before);

    RunResult saved = run({"site/my pages/ch02.html", "--site", site().string(), "--save-as", "other/ch02.html",
                           "--copy-files"});
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    EXPECT_EQ(snapshot(site()), before);
    const std::string out = read("other/ch02.html");
    EXPECT_EQ(out.find("=\"/"), std::string::npos) << out;
    link_check::Report report;
    link_check::Checker(dir / "other").checkPage(dir / "other/ch02.html", report);
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << out << saved.out;
    EXPECT_GE(report.links, 15);
}

// A page saved outside its site with --copy-files takes every file it names along, beside
// it: pictures named root-relative in IMG, BACKGROUND, a STYLE element, a STYLE attribute,
// sheets linked and imported root-relative with the references inside them. Each reference
// of the saved page and of the copied sheets leads to a copy; the links to pages lead back
// into the site relative to the page; a link to another machine stays; nothing is refused.
// A save inside the site copies nothing and keeps every link leading to its file.
TEST_F(CliSiteTest, CopyFilesOutsideTheSitePlacesRootRelativeFilesBesideThePage) {
    auto put = [&](const std::string& name, const std::string& bytes) { write("site/" + name, bytes); };
    put("p.html",
        page("P",
             "<link rel=\"stylesheet\" href=\"/css/main.css\">\n"
             "<style type=\"text/css\">\n@import \"/css/imp.css\";\nbody { background: url(/img/a.gif); }\n</style>\n",
             "<body background=\"/img/b.gif\">\n<img src=\"/img/a.gif\"> <img src=\"img/b.gif\">\n"
             "<p style=\"background: url(/img/a.gif)\">x</p>\n"
             "<a href=\"/docs/d.html\">d</a> <a href=\"docs/d.html#x\">x</a> <a href=\"http://example.com/\">e</a>\n"
             "</body>\n"));
    put("docs/d.html", page("D", "", body("<a name=\"x\"></a>\n")));
    put("css/main.css", "@import \"/css/more.css\";\nbody { background: url(/img/b.gif); }\n");
    put("css/more.css", "p { background: url(../img/c.gif); }\n");
    put("css/imp.css", "h1 { background: url(/img/c.gif); }\n");
    for (const char* image : {"img/a.gif", "img/b.gif", "img/c.gif"}) put(image, "GIF89a");
    write("other/.keep", "");
    const auto before = snapshot(site());

    RunResult saved = run({"site/p.html", "--site", site().string(), "--save-as", "other/p.html", "--copy-files"});
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    EXPECT_EQ(snapshot(site()), before);
    EXPECT_EQ(saved.out.find("refused"), std::string::npos) << saved.out;
    EXPECT_NE(saved.out.find(", 6 files placed"), std::string::npos) << saved.out;
    for (const char* copy : {"a.gif", "b.gif", "c.gif", "main.css", "more.css", "imp.css"})
        EXPECT_TRUE(exists(std::string("other/") + copy)) << copy << "\n" << saved.out;
    const std::string out = read("other/p.html");
    for (const char* rooted : {"=\"/", "url(/", "\"/css"}) EXPECT_EQ(out.find(rooted), std::string::npos) << out;
    EXPECT_NE(out.find("href=\"http://example.com/\""), std::string::npos) << out;
    link_check::Checker checker(dir / "other");
    link_check::Report report;
    checker.checkPage(dir / "other/p.html", report);
    for (const char* sheet : {"main.css", "more.css", "imp.css"}) checker.checkSheet(dir / "other" / sheet, report);
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << out << saved.out;
    EXPECT_GE(report.links, 13);
    // The page links lead back into the site, not to copies.
    EXPECT_NE(out.find("href=\"../site/docs/d.html#x\""), std::string::npos) << out;

    // Inside the site: nothing is copied, and every link still leads to its file.
    write("site/sub/.keep", "");
    RunResult inside = run({"site/p.html", "--site", site().string(), "--save-as", "site/sub/p.html", "--copy-files"});
    ASSERT_EQ(inside.status, 0) << inside.err << inside.out;
    EXPECT_NE(inside.out.find("0 files placed"), std::string::npos) << inside.out;
    auto after = snapshot(site());
    after.erase("sub");
    after.erase("sub/.keep");
    after.erase("sub/p.html");
    EXPECT_EQ(after, before);
    report = link_check::Report();
    link_check::Checker(site()).checkPage(site() / "sub/p.html", report);
    EXPECT_TRUE(report.problems.empty()) << listProblems(report) << read("site/sub/p.html");
    EXPECT_GE(report.links, 8);

    // A file that truly cannot be placed is named with the reason.
    put("q.html", page("Q", "", body("<img src=\"/img/none.gif\"> <img src=\"/img/a.gif\">\n")));
    RunResult missing = run({"site/q.html", "--site", site().string(), "--save-as", "other/q.html", "--copy-files"});
    ASSERT_EQ(missing.status, 0) << missing.err << missing.out;
    EXPECT_NE(missing.out.find("img/none.gif: no such file\n"), std::string::npos) << missing.out;
}
