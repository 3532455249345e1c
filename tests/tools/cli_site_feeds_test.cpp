// zynedit's site runs on a site with feeds, as a process: every link of every page and feed
// (an RSS 2.0 feed's link, comments, enclosure and source; an RDF feed's about, resource and
// link) is resolved by libxml2 before and after the run, and must lead to the same file at
// its new place, whichever of them moved.
#include "cli_fixture.h"
#include "link_check.h"

#include <functional>
#include <map>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

std::string page(const std::string& head, const std::string& body) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>t</title>\n" + head +
           "</head>\n<body>\n" + body + "</body>\n</html>\n";
}

using link_check::moving;

// The links of pages and feeds, each leading where (through the run's mapping).
std::map<std::string, std::vector<std::string>> linkTargets(const fs::path& root, const link_check::Mapping& place) {
    return link_check::linkTargets(root, place, {.feeds = true, .sheets = false});
}

class CliSiteFeedsTest : public CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    void put(const std::string& name, const std::string& bytes) const { write("site/" + name, bytes); }

    // The feed is linked from a page met before it and one met after it; the RDF feed from
    // no page.
    void writeSite() const {
        put("index.html", page("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"news/feed.xml\">\n",
                               "<a href=\"news/a.html\">a</a>\n"));
        put("zz.html", page("", "<a href=\"news/feed.xml\">feed</a>\n"));
        put("news/a.html", page("", "<a href=\"../index.html\">top</a>\n"));
        put("news/comments.html", page("", "<p id=\"c1\">c</p>\n"));
        put("images/logo.gif", "GIF89a");
        put("other/feed.rss", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                              "<title>o</title><link>../index.html</link></channel></rss>\n");
        put("news/feed.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>n</title>"
            "<link>../index.html</link>\n<item><title>a</title><link>a.html</link>"
            "<comments>comments.html#c1</comments>\n"
            "<enclosure url=\"../images/logo.gif\" length=\"6\" type=\"image/gif\"/>"
            "<source url=\"../other/feed.rss\">o</source></item>\n</channel></rss>\n");
        put("news/data.rdf",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">\n"
            "<channel rdf:about=\"../index.html\"><title>n</title><link>../index.html</link>\n"
            "<items><rdf:Seq><rdf:li rdf:resource=\"a.html\"/></rdf:Seq></items></channel>\n"
            "<item rdf:about=\"a.html\"><title>a</title><link>a.html</link></item>\n</rdf:RDF>\n");
    }
};

}  // namespace

// Each move keeps every link of the pages and the feeds leading where it led; nothing is
// refused, every link resolves, and the run's report counts the page's own links only.
TEST_F(CliSiteFeedsTest, EveryLinkOfTheFeedsFollowsAMove) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* said;  // a line of the report
    };
    const Case cases[] = {
        {"the feed's folder", "news", "archive/news", "  rewrote: index.html (2 links to moved files)\n"},
        {"the feed alone", "news/feed.xml", "feeds/news.xml", "  rewrote: feeds/news.xml (2 links, written for its new place)\n"},
        {"a page the feeds link to", "news/a.html", "a.html", "  rewrote: news/data.rdf (3 links)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        writeSite();
        const auto expected = linkTargets(site(), moving(c.from, c.to));
        const RunResult result = run({"--site", site().string(), "--move", c.from, "--to", c.to});
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        EXPECT_EQ(linkTargets(site(), [](const std::string& p) { return p; }), expected) << result.out;
        EXPECT_EQ(result.out.find("refused"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
        const link_check::Report report = link_check::Checker(site()).checkAll();
        std::string problems;
        for (const std::string& p : report.problems) problems += p + "\n";
        EXPECT_TRUE(problems.empty()) << problems;
    }
}

// A copy of the site: the feeds' links lead to the copies as they are written, so the feeds
// are copied byte for byte, and nothing is refused.
TEST_F(CliSiteFeedsTest, ACopyKeepsTheFeedsAsTheyAre) {
    writeSite();
    const RunResult result = run({"--site", site().string(), "--copy-site", (dir / "copy").string()});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(result.out.find("refused"), std::string::npos) << result.out;
    for (const char* feed : {"news/feed.xml", "news/data.rdf", "other/feed.rss"})
        EXPECT_EQ(read(std::string("copy/") + feed), read(std::string("site/") + feed)) << feed;
    const link_check::Report report = link_check::Checker(dir / "copy", site()).checkAll();
    std::string problems;
    for (const std::string& p : report.problems) problems += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems;
}
