// The feeds of a site in its site runs: an RSS 2.0 feed (link, comments, enclosure, source),
// an RDF feed no page links to and a second feed that only a feed links to, linked from a page
// met before them and one met after. Whatever moves, every feed is written for its place and
// for the places of what it links to, its other bytes as they were; a copy leaves them as
// they were.
#include "links/SiteRun.h"
#include "links/XmlUrlRecs.h"
#include "platform/toolkit/Engineers.h"

#include "support/TreeSnapshot.h"
#include "support/UnattendedHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a feed writes for a file of the site (a path from the site's folder).
using LinkTo = std::function<std::string(const std::string&)>;

std::string rssFeed(const LinkTo& to) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n"
           "<channel><title>News</title><link>" + to("index.html") + "</link>\n"
           "<item><title>A</title><link>" + to("news/a.html") + "</link><comments>" + to("news/comments.html") +
           "#c1</comments>\n"
           "<enclosure url=\"" + to("images/logo.gif") + "\" length=\"11\" type=\"image/gif\"/>\n"
           "<source url=\"" + to("other/feed.rss") + "\">Other</source></item>\n"
           "<item><title>Out</title><link>http://example.com/news/</link></item>\n"
           "</channel>\n</rss>\n";
}

std::string rdfFeed(const LinkTo& to) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">\n"
           "<channel rdf:about=\"" + to("index.html") + "\"><title>News</title><link>" + to("index.html") +
           "</link>\n<items><rdf:Seq><rdf:li rdf:resource=\"" + to("news/a.html") + "\"/></rdf:Seq></items>"
           "</channel>\n<item rdf:about=\"" + to("news/a.html") + "\"><title>A</title><link>" + to("news/a.html") +
           "</link></item>\n</rdf:RDF>\n";
}

std::string otherFeed(const LinkTo& to) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Other</title><link>" +
           to("index.html") + "</link></channel></rss>\n";
}

std::string page(const std::string& head, const std::string& body) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>t</title>\n" + head +
           "</head>\n<body>\n" + body + "</body>\n</html>\n";
}

// The feeds of the site and what each is written from.
struct Feed {
    const char* path;
    std::string (*text)(const LinkTo&);
};
const Feed kFeeds[] = {{"news/feed.xml", rssFeed}, {"news/data.rdf", rdfFeed}, {"other/feed.rss", otherFeed}};

// Where a path of the site goes in a move of `from` to `to`.
std::function<std::string(const std::string&)> moving(const std::string& from, const std::string& to) {
    return [=](const std::string& path) {
        if (path == from) return to;
        if (path.rfind(from + "/", 0) == 0) return to + path.substr(from.size());
        return path;
    };
}

// The links of a file at `at` to files of the site, each relative to it.
LinkTo relativeFrom(const std::string& at) {
    return [at](const std::string& target) {
        return fs::path(target).lexically_relative(fs::path(at).parent_path()).string();
    };
}

class SiteRunFeedsTest : public testing::Test {
protected:
    void SetUp() override {
        zyntest::setUpUnattendedHost();
        // The library's own reading of a feed's kind, as every host installs it.
        CZynDllFunctionEngineer::install().registerFunction(kFeedKindFunction, reinterpret_cast<void*>(&zynFeedKindOf));
        dir = fs::temp_directory_path() / ("zyn_site_feeds_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        writeSite();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path site() const { return dir / "site"; }
    CString wide(const fs::path& path) const { return CString::fromUtf8(path.string()); }
    void put(const std::string& name, const std::string& bytes) const {
        fs::create_directories((site() / name).parent_path());
        std::ofstream(site() / name, std::ios::binary) << bytes;
    }
    std::string read(const fs::path& root, const std::string& name) const { return zyntest::fileBytes(root / name); }

    // The feed is linked from a page met before it (index.html) and one met after it
    // (zz.html); the RDF feed and the other feed from no page.
    void writeSite() const {
        put("index.html", page("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"news/feed.xml\">\n",
                               "<a href=\"news/a.html\">a</a>\n"));
        put("zz.html", page("", "<a href=\"news/feed.xml\">feed</a> <a href=\"news/a.html\">a</a>\n"));
        put("news/a.html", page("", "<a href=\"../index.html\">top</a>\n"));
        put("news/comments.html", page("", "<p id=\"c1\">c</p>\n"));
        put("images/logo.gif", "GIF89a logo");
        for (const Feed& feed : kFeeds) put(feed.path, feed.text(relativeFrom(feed.path)));
    }

    fs::path dir;
};

using zyntest::joinedLines;

// Whatever moves, each feed at its place links to the places of what it linked to, each link
// written relative to the feed as before, everything else in it as it was; the pages link
// to the feed at its place.
TEST_F(SiteRunFeedsTest, EveryFeedLinksToWhatItLinkedToAfterAMove) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"the feeds' folder", "news", "archive/news"},
        {"the feed alone, under another name", "news/feed.xml", "feeds/news.xml"},
        {"a page the feeds link to", "news/a.html", "a.html"},
        {"the folder of the feed the feed names as its source", "other", "elsewhere/other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        writeSite();
        ZynSiteRunReport report;
        ASSERT_TRUE(zynMoveSiteFolder(wide(site()), CString::fromUtf8(c.from), CString::fromUtf8(c.to), report))
            << report.error;
        const std::string lines = joinedLines(zynSiteRunLines(report, true));
        EXPECT_TRUE(report.refused.empty()) << lines;
        EXPECT_TRUE(report.allChecked()) << lines;
        const auto place = moving(c.from, c.to);
        for (const Feed& feed : kFeeds) {
            SCOPED_TRACE(feed.path);
            const std::string at = place(feed.path);
            EXPECT_EQ(read(site(), at), feed.text([&](const std::string& target) {
                return relativeFrom(at)(place(target));
            })) << lines;
        }
        const std::string feedAt = place("news/feed.xml");
        EXPECT_NE(read(site(), "index.html").find("href=\"" + feedAt + "\""), std::string::npos);
        EXPECT_NE(read(site(), "zz.html").find("href=\"" + feedAt + "\""), std::string::npos);
    }
}

// The report of the feeds' folder moved: each feed rewritten once, for its new place, and the
// pages' counts of their own links to moved files, not the feed's.
TEST_F(SiteRunFeedsTest, TheReportCountsEachFileItsOwnLinks) {
    ZynSiteRunReport report;
    ASSERT_TRUE(zynMoveSiteFolder(wide(site()), u"news", u"archive/news", report)) << report.error;
    EXPECT_EQ(joinedLines(zynSiteRunLines(report, true)),
              "  moved: news/a.html -> archive/news/a.html\n"
              "  moved: news/comments.html -> archive/news/comments.html\n"
              "  moved: news/data.rdf -> archive/news/data.rdf\n"
              "  moved: news/feed.xml -> archive/news/feed.xml\n"
              "  rewrote: index.html (2 links to moved files)\n"
              "  rewrote: archive/news/a.html (0 links to moved files, written for its new place)\n"
              "  rewrote: archive/news/data.rdf (2 links, written for its new place)\n"
              "  rewrote: archive/news/feed.xml (3 links, written for its new place)\n"
              "  rewrote: zz.html (2 links to moved files)\n"
              "  4 files placed, 5 rewritten\n");
}

// A copy of the site: the feeds' links lead to the copies as written, so every feed is copied
// byte for byte, and nothing is refused.
TEST_F(SiteRunFeedsTest, ACopyKeepsEveryFeedAsItWas) {
    ZynSiteRunReport report;
    ASSERT_TRUE(zynCopySite(wide(site()), wide(dir / "copy"), report)) << report.error;
    const std::string lines = joinedLines(zynSiteRunLines(report, true));
    EXPECT_TRUE(report.refused.empty()) << lines;
    EXPECT_TRUE(report.rewritten.empty()) << lines;
    for (const Feed& feed : kFeeds) EXPECT_EQ(read(dir / "copy", feed.path), read(site(), feed.path)) << feed.path;
}

// A feed that is not XML cannot be followed: it moves byte for byte and the report lists it
// as not checked.
TEST_F(SiteRunFeedsTest, AFeedThatDoesNotReadMovesAsItIsAndIsListed) {
    const std::string broken = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><link>../index.html</link>\n";
    put("news/broken.rss", broken);
    ZynSiteRunReport report;
    ASSERT_TRUE(zynMoveSiteFolder(wide(site()), u"news", u"archive/news", report)) << report.error;
    EXPECT_EQ(read(site(), "archive/news/broken.rss"), broken);
    ASSERT_EQ(report.unchecked.size(), 1u) << joinedLines(zynSiteRunLines(report, true));
    EXPECT_EQ(report.unchecked[0], "news/broken.rss: a feed or channel file that could not be read as XML; its links "
                                   "were not checked");
}

}  // namespace

namespace {

// A feed of links written from the site's folder, and one to a file that is not there.
std::string rootFeed(const std::string& aPage) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>n</title>"
           "<link>/index.html</link>\n<item><title>a</title><link>" + aPage + "#s2</link></item>\n"
           "<item><title>gone</title><link>missing.html</link></item>\n</channel></rss>\n";
}

}  // namespace

// Links from the site's folder stay so, leading to the new places; a link to a file that is
// not there is left as written; in a copy, the copy's folder is where they start.
TEST_F(SiteRunFeedsTest, RootRelativeLinksStayRootRelative) {
    put("news/root.rss", rootFeed("/news/a.html"));
    ZynSiteRunReport report;
    ASSERT_TRUE(zynCopySite(wide(site()), wide(dir / "copy"), report)) << report.error;
    EXPECT_EQ(read(dir / "copy", "news/root.rss"), rootFeed("/news/a.html"));
    ASSERT_TRUE(zynMoveSiteFolder(wide(site()), u"news", u"archive/news", report)) << report.error;
    EXPECT_EQ(read(site(), "archive/news/root.rss"), rootFeed("/archive/news/a.html"));
}

namespace {

std::string channelFile(const LinkTo& to) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CHANNEL HREF=\"" + to("index.html") + "\">\n  <LOGO HREF=\"" +
           to("images/logo.gif") + "\"/>\n  <ITEM HREF=\"" + to("news/a.html") + "\"/>\n</CHANNEL>\n";
}

std::string podcast(const LinkTo& to) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel><title>p</title>"
           "<link>" + to("index.html") + "</link><itunes:image href=\"" + to("images/logo.gif") + "\"/>\n"
           "<item><enclosure url=\"" + to("images/logo.gif") + "\" length=\"11\" type=\"image/gif\"/></item>"
           "</channel></rss>\n";
}

}  // namespace

// A channel file and an iTunes feed follow their folder as the other feeds do.
TEST_F(SiteRunFeedsTest, AChannelFileAndAPodcastFollowTheirFolder) {
    put("news/c.cdf", channelFile(relativeFrom("news/c.cdf")));
    put("news/pod.rss", podcast(relativeFrom("news/pod.rss")));
    ZynSiteRunReport report;
    ASSERT_TRUE(zynMoveSiteFolder(wide(site()), u"news", u"archive/2024/news", report)) << report.error;
    const auto place = moving("news", "archive/2024/news");
    const auto toFrom = [&](const std::string& at) {
        return [&place, at](const std::string& target) { return relativeFrom(at)(place(target)); };
    };
    EXPECT_EQ(read(site(), "archive/2024/news/c.cdf"), channelFile(toFrom("archive/2024/news/c.cdf")));
    EXPECT_EQ(read(site(), "archive/2024/news/pod.rss"), podcast(toFrom("archive/2024/news/pod.rss")));
    EXPECT_TRUE(report.refused.empty());
}

namespace {

// A Flash-contents configuration file, which only the page naming it tells for what it is.
std::string flashConfig(const LinkTo& to) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><movie src=\"" + to("media/m.swf") +
           "\"/><item link=\"" + to("index.html") + "\" image=\"" + to("media/i.gif") + "\"/></config>\n";
}

}  // namespace

// A Flash-contents file is written for its place whether the run meets it before the page
// naming it or after, moved with its folder or staying while what it plays moves.
TEST_F(SiteRunFeedsTest, AFlashContentsFileFollowsWhicheverComesFirst) {
    for (const std::string folder : {"conf", "zconf"}) {
        SCOPED_TRACE(folder);
        fs::remove_all(site());
        writeSite();
        const std::string config = folder + "/c.xml";
        put("movie.html", page("", "<object data=\"media/m.swf\"><param name=\"flashvars\" value=\"zynflcconfig=" +
                                       config + "\"></object>\n"));
        put("media/m.swf", "FWS");
        put("media/i.gif", "GIF89a");
        put(config, flashConfig(relativeFrom(config)));
        struct Move {
            std::string from, to;
        };
        for (const Move& move : {Move{folder, "x/" + folder}, Move{"media", "y/media"}}) {
            SCOPED_TRACE(move.from);
            ZynSiteRunReport report;
            ASSERT_TRUE(zynMoveSiteFolder(wide(site()), CString::fromUtf8(move.from), CString::fromUtf8(move.to), report))
                << report.error;
            EXPECT_TRUE(report.refused.empty()) << joinedLines(zynSiteRunLines(report, true));
        }
        // Each path's place after both moves.
        const auto place = [&folder](const std::string& path) {
            return moving("media", "y/media")(moving(folder, "x/" + folder)(path));
        };
        const std::string at = place(config);
        EXPECT_EQ(read(site(), at),
                  flashConfig([&](const std::string& target) { return relativeFrom(at)(place(target)); }));
        EXPECT_NE(read(site(), "movie.html").find("zynflcconfig=" + at), std::string::npos);
    }
}
