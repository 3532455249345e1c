// zynedit's site runs and saves as a process, link by link: every URL of every page (links to
// folders written every way, the URL attributes of HTML 4 and HTML5, a video player's items)
// is resolved by libxml2 before and after the run, and must lead to the same file or folder
// at its new place.
#include "cli_fixture.h"
#include "link_check.h"

#include <functional>
#include <map>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

std::string page(const std::string& inside) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>t</title>\n</head>\n<body>\n" + inside +
           "</body>\n</html>\n";
}

std::string anchor(const std::string& href) { return "<a href=\"" + href + "\">x</a>\n"; }

using link_check::linkTargets;
using link_check::moving;

std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? link_check::readBytes(entry.path()) : std::string("<folder>");
    return files;
}

class CliSiteLinksTest : public CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    void put(const std::string& name, const std::string& bytes) const { write("site/" + name, bytes); }
    std::string written(const std::string& name) const { return read("site/" + name); }

    // Pages linking to the folder docs every way: with and without the closing slash,
    // root-relative, and from inside it with "./", ".", "../" and "..".
    void writeFolderSite() const {
        put("index.html", page(anchor("docs/") + anchor("docs") + anchor("/docs/") + anchor("/docs") +
                               anchor("./docs/") + anchor("docs/guide.html") + anchor("docs/sub/") +
                               anchor("./") + anchor(".") + anchor("/")));
        put("docs/index.html", page(anchor("./") + anchor(".") + anchor("../") + anchor("..") + anchor("sub/") +
                                    anchor("sub") + anchor("./guide.html") + anchor("/docs/") +
                                    anchor("../index.html")));
        put("docs/guide.html", page(anchor("./") + anchor("index.html") + anchor("../docs/") + anchor("../")));
        put("docs/sub/page.html", page(anchor("../") + anchor("..") + anchor("./") + anchor(".") + anchor("../../") +
                                       anchor("/") + anchor("../guide.html")));
        put("other/page.html", page(anchor("../docs/") + anchor("../docs") + anchor("/docs/sub/")));
    }

    // The links of every page after the run lead where the links before it led, each
    // target at its new place.
    void expectSameTargets(const std::map<std::string, std::vector<std::string>>& before, const fs::path& root,
                           const std::string& out) const {
        const auto after = linkTargets(root, [](const std::string& p) { return p; });
        EXPECT_EQ(after.size(), before.size()) << out;
        for (const auto& [name, targets] : before) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(after.count(name)) << out;
            EXPECT_EQ(after.at(name), targets) << read(fs::relative(root / name, dir).string()) << out;
        }
    }
};

}  // namespace

// A folder moved (to a sibling, and deeper): links to it written every way lead to it at its
// new place, and its own links to itself ("./", ".") and above it ("../") keep leading where
// they led.
TEST_F(CliSiteLinksTest, LinksToAMovedFolderLeadToItAtItsNewPlace) {
    for (const std::string to : {"manual", "archive/2024"}) {
        SCOPED_TRACE(to);
        fs::remove_all(site());
        writeFolderSite();
        const auto expected = linkTargets(site(), moving("docs", to));
        RunResult result = run({"--site", site().string(), "--move", "docs", "--to", to});
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        EXPECT_FALSE(exists("site/docs"));
        expectSameTargets(expected, site(), result.out);
        // Within the folder its links stay relative to it: never to the old place, never
        // climbing out and back in.
        const std::string moved = written(to + "/index.html");
        for (const char* kept : {"href=\"./\"", "href=\"sub/\"", "href=\"sub\""})
            EXPECT_NE(moved.find(kept), std::string::npos) << kept << "\n" << moved;
        for (const char* gone : {"docs", "../manual", "../2024"})
            EXPECT_EQ(moved.find(gone), std::string::npos) << gone << "\n" << moved;
        const std::string index = written("index.html");
        for (const std::string& link : {"\"" + to + "/\"", "\"" + to + "\"", "\"/" + to + "/\"", "\"/" + to + "\""})
            EXPECT_NE(index.find("href=" + link), std::string::npos) << link << "\n" << index;
    }
}

// A copy of the site: every link to a folder (the site's own folder too) leads to the copy's
// folder, none back into the site, and the site is left as it was. Links that lead where they
// must as written ("./", "/docs/") stay as written, and so does a style sheet's reference to a
// missing file or to a folder: the copy is the site's bytes.
TEST_F(CliSiteLinksTest, CopiedSiteLinksToItsOwnFolders) {
    writeFolderSite();
    put("docs/sub/more.html", page(anchor("./page.html") + anchor("../sub/page.html") + anchor("/docs/guide.html")));
    put("css/site.css", "body { background: url(../img/missing.png); }\n"
                        "p { background: url(../docs/); }\nh1 { background: url(./pic.gif); }\n");
    put("css/pic.gif", "GIF89a");
    const auto before = snapshot(site());
    const auto expected = linkTargets(site(), [](const std::string& p) { return p; });
    const fs::path copy = dir / "elsewhere" / "copy";
    RunResult result = run({"--site", site().string(), "--copy-site", copy.string()});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(snapshot(site()), before);
    expectSameTargets(expected, copy, result.out);
    EXPECT_EQ(snapshot(copy), before) << result.out;
    const link_check::Report report = link_check::Checker(copy, site()).checkAll();
    std::string problems;
    // The missing picture is missing in the site as well.
    for (const std::string& p : report.problems)
        if (p.find("missing.png") == std::string::npos) problems += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems;
}

namespace {

// One page using every attribute of HTML 4 and HTML5 that holds a URL, all into media/.
const char* const kEveryUrlAttribute =
    "<object data=\"media/movie.swf\" type=\"application/x-shockwave-flash\" usemap=\"#m\" "
    "archive=\"media/a.jar media/b.jar\"></object>\n"
    "<object codebase=\"media/\" data=\"movie.swf\" archive=\"a.jar b.jar\"></object>\n"
    "<object classid=\"media/widget.bin\" data=\"media/d.bin\"></object>\n"
    "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" data=\"media/movie.swf\"></object>\n"
    "<blockquote cite=\"media/source.html\">q</blockquote>\n<p><q cite=\"media/source.html#p\">x</q>\n"
    "<del cite=\"media/why.html\">d</del><ins cite=\"media/why.html\">i</ins></p>\n"
    "<img src=\"media/pic.gif\" longdesc=\"media/desc.html\" usemap=\"#m\" "
    "srcset=\"media/pic.gif 1x, media/pic2.gif 2x\">\n"
    "<map name=\"m\"><area href=\"media/source.html\" shape=\"rect\" coords=\"0,0,1,1\"></map>\n"
    "<iframe src=\"media/source.html\" longdesc=\"media/desc.html\"></iframe>\n"
    "<video src=\"media/v.mp4\" poster=\"media/pic.gif\"><source src=\"media/v.webm\" type=\"video/webm\">"
    "<track src=\"media/subs.vtt\"></video>\n<audio src=\"media/a.mp3\"></audio>\n"
    "<picture><source srcset=\"media/pic2.gif 2x,media/pic.gif\"><img src=\"media/pic.gif\"></picture>\n"
    "<form action=\"media/post.cgi\"><button formaction=\"media/other.cgi\">b</button>"
    "<input type=\"submit\" formaction=\"media/other.cgi\"></form>\n"
    "<svg width=\"10\" height=\"10\"><image href=\"media/pic.gif\" width=\"5\" height=\"5\"/>"
    "<image xlink:href=\"media/pic2.gif\" width=\"5\" height=\"5\"/></svg>\n"
    "<a href=\"media/source.html\" ping=\"media/post.cgi media/other.cgi\">p</a>\n"
    "<img src=\"media/pic2.gif\" lowsrc=\"media/pic.gif\">\n"
    "<object type=\"application/x-director\" data=\"media/d.bin\"><param name=\"movie\" value=\"media/movie.swf\">"
    "</object>\n";

// The links a page's head holds: a refresh, every LINK relation that names a file, and the
// head's profile.
const char* const kEveryHeadLink =
    "<meta http-equiv=\"refresh\" content=\"0; URL=media/source.html\">\n"
    "<link rel=\"alternate icon\" href=\"media/pic.gif\">\n<link rel=\"preload\" href=\"media/a.mp3\" as=\"audio\">\n"
    "<link rel=\"prefetch\" href=\"media/desc.html\">\n<link rel=\"modulepreload\" href=\"media/d.bin\">\n"
    "<link rel=\"search\" href=\"media/why.html\">\n<link rel=\"license\" href=\"media/source.html\">\n"
    "<link rel=\"author\" href=\"media/desc.html\">\n"
    "<link rel=\"preload\" as=\"image\" href=\"media/pic.gif\" imagesrcset=\"media/pic.gif 1x, media/pic2.gif 2x\">\n";

}  // namespace

// Every URL attribute follows its file: a folder moved, and the page saved into another folder
// (USEMAP stays a link to the page's own map).
TEST_F(CliSiteLinksTest, EveryUrlAttributeOfHtml4AndHtml5IsFollowed) {
    std::string markup = page(kEveryUrlAttribute);
    markup.insert(markup.find("</head>"), kEveryHeadLink);
    markup.insert(markup.find("<head>") + 5, " profile=\"media/profile.html\"");
    put("index.html", markup.insert(markup.find("<html>") + 5, " manifest=\"media/app.appcache\""));
    put("media/profile.html", page("<p>profile</p>\n"));
    put("media/source.html", page("<p id=\"p\">source</p>\n"));
    put("media/why.html", page("<p>why</p>\n"));
    put("media/desc.html", page("<p>desc</p>\n"));
    for (const char* file : {"movie.swf", "a.jar", "b.jar", "widget.bin", "d.bin", "pic.gif", "pic2.gif", "v.mp4",
                             "v.webm", "subs.vtt", "a.mp3", "post.cgi", "other.cgi", "app.appcache"})
        put(std::string("media/") + file, "data");
    const auto expected = linkTargets(site(), moving("media", "assets/files"));
    ASSERT_GE(expected.at("index.html").size(), 50u);
    RunResult moved = run({"--site", site().string(), "--move", "media", "--to", "assets/files"});
    ASSERT_EQ(moved.status, 0) << moved.err << moved.out;
    expectSameTargets(expected, site(), moved.out);
    const std::string index = written("index.html");
    for (const char* text : {"usemap=\"#m\"", "classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"",
                             "archive=\"assets/files/a.jar assets/files/b.jar\"",
                             "srcset=\"assets/files/pic.gif 1x, assets/files/pic2.gif 2x\"",
                             "codebase=\"assets/files/\" data=\"movie.swf\" archive=\"a.jar b.jar\""})
        EXPECT_NE(index.find(text), std::string::npos) << text << "\n" << index;

    // Saved into a sub-folder: each URL leads to the same file from there.
    write("site/sub/.keep", "");
    const auto before = linkTargets(site(), [](const std::string& p) { return p; }).at("index.html");
    RunResult saved = run({"site/index.html", "--site", site().string(), "--save-as", "site/sub/out.html"});
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    EXPECT_EQ(linkTargets(site(), [](const std::string& p) { return p; }).at("sub/out.html"), before)
        << written("sub/out.html");
}

// A video player's items are form data: "%2B" is a plus, "+" a blank. A move writes the
// items of its new place in the same form ("a%2Bb.flv" stays "%2B", never a "+" that the
// player would read as a blank).
TEST_F(CliSiteLinksTest, PlayerItemsKeepTheirEscapesThroughAMove) {
    const std::string player = "player/flvplayer.swf?file=media/a%2Bb.flv&amp;image=media/still.jpg";
    put("index.html",
        page("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" width=\"320\" height=\"240\">\n"
             "<param name=\"movie\" value=\"" + player + "\">\n<param name=\"src\" value=\"" + player + "\">\n"
             "<embed src=\"" + player + "\" type=\"video/x-flv\" width=\"320\" height=\"240\"></object>\n"
             "<embed src=\"player/flvplayer.swf?file=media/c+d.flv\" type=\"video/x-flv\">\n"));
    put("player/flvplayer.swf", "FWS");
    put("media/a+b.flv", "FLV");
    put("media/c d.flv", "FLV");
    put("media/still.jpg", "JPG");
    RunResult result = run({"--site", site().string(), "--move", "media", "--to", "video"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::string index = written("index.html");
    const std::string now = "player/flvplayer.swf?file=video/a%2Bb.flv&amp;image=video/still.jpg";
    for (const std::string& text : {"name=\"movie\" value=\"" + now + "\"", "name=\"src\" value=\"" + now + "\"",
                                    "<embed src=\"" + now + "\"",
                                    std::string("src=\"player/flvplayer.swf?file=video/c%20d.flv\"")})
        EXPECT_NE(index.find(text), std::string::npos) << text << "\n" << index;
}

// Files whose names are not UTF-8 (a Latin-1 "café", a Shift_JIS name from an old archive):
// a page so named is read, moved and written under its own name, and every link to such a
// file is written with the name's bytes percent-escaped, leading to it after the run.
TEST_F(CliSiteLinksTest, NamesThatAreNotUtf8AreLinkedByTheirBytes) {
    const std::string cafe = "caf\xe9.html";            // Latin-1
    const std::string nihon = "\x93\xfa\x96\x7b.html";  // Shift_JIS
    put("index.html", page(anchor("caf%E9.html") + anchor("docs/%93%FA%96%7B.html") + anchor("docs/")));
    put(cafe, page(anchor("docs/%93%FA%96%7B.html")));
    put("docs/" + nihon, page(anchor("../caf%E9.html") + anchor("./")));
    const auto expected = linkTargets(site(), moving("docs", "archive/2024"));
    ASSERT_EQ(expected.at("index.html").at(1), "a href -> archive/2024/" + nihon);
    RunResult result = run({"--site", site().string(), "--move", "docs", "--to", "archive/2024"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_TRUE(fs::is_regular_file(site() / "archive/2024" / nihon)) << result.out;
    expectSameTargets(expected, site(), result.out);
    EXPECT_NE(written("index.html").find("href=\"archive/2024/%93%FA%96%7B.html\""), std::string::npos)
        << written("index.html");
    EXPECT_NE(written("archive/2024/" + nihon).find("href=\"../../caf%E9.html\""), std::string::npos)
        << written("archive/2024/" + nihon);

    // A copy of the site takes them along under their own names, linked the same way.
    const fs::path copy = dir / "copy";
    RunResult copied = run({"--site", site().string(), "--copy-site", copy.string()});
    ASSERT_EQ(copied.status, 0) << copied.err << copied.out;
    EXPECT_TRUE(fs::is_regular_file(copy / cafe)) << copied.out;
    expectSameTargets(linkTargets(site(), [](const std::string& p) { return p; }), copy, copied.out);
}

// An icon sprite's symbols, a filter's picture, the strings of an image-set() (in a STYLE
// attribute, a STYLE element and a style sheet) and the tile METAs follow their files: the
// folder moved, then the page moved one folder deeper. A symbol of the page itself and a
// tile settings of "none" stay as written.
TEST_F(CliSiteLinksTest, SymbolsFilterPicturesImageSetsAndTilesFollowTheirFiles) {
    std::string markup = page(
        "<svg width=\"10\" height=\"10\"><use href=\"media/icons.svg#home\"/><use xlink:href=\"media/icons.svg#back\"/>"
        "<use href=\"#own\"/><filter id=\"f\"><feImage href=\"media/filter.png\"/></filter></svg>\n"
        "<div style=\"background-image: image-set('media/set1.png' 1x, 'media/set2.png' 2x)\">x</div>\n");
    markup.insert(markup.find("</head>"),
                  "<meta name=\"msapplication-TileImage\" content=\"media/tile.png\">\n"
                  "<meta name=\"msapplication-config\" content=\"media/browserconfig.xml\">\n"
                  "<meta name=\"msapplication-config\" content=\"none\">\n"
                  "<link rel=\"stylesheet\" href=\"css/site.css\">\n"
                  "<style>p { background: -webkit-image-set(\"media/set3.png\" 1x); }</style>\n");
    put("index.html", markup);
    put("css/site.css", "h1 { background: image-set(\"../media/set4.png\" 1x, url(../media/set1.png) 2x); }\n");
    for (const char* file : {"icons.svg", "filter.png", "set1.png", "set2.png", "set3.png", "set4.png", "tile.png"})
        put(std::string("media/") + file, "data");
    put("media/browserconfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<browserconfig/>\n");
    const struct Step {
        std::vector<std::string> args;
        std::string page, prefix;
    } steps[] = {{{"--move", "media", "--to", "assets/files"}, "index.html", "assets/files/"},
                 {{"--move", "index.html", "--to", "sub/index.html"}, "sub/index.html", "../assets/files/"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        std::vector<std::string> args = {"--site", site().string()};
        args.insert(args.end(), step.args.begin(), step.args.end());
        RunResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        const std::string text = written(step.page);
        const std::string& p = step.prefix;
        for (const std::string& expected :
             {"<use href=\"" + p + "icons.svg#home\"", "<use xlink:href=\"" + p + "icons.svg#back\"",
              std::string("<use href=\"#own\""), "href=\"" + p + "filter.png\"",
              "image-set('" + p + "set1.png' 1x, '" + p + "set2.png' 2x)", "-webkit-image-set(\"" + p + "set3.png\" 1x)",
              "content=\"" + p + "tile.png\"", "content=\"" + p + "browserconfig.xml\"",
              std::string("content=\"none\"")})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(written("css/site.css"),
              "h1 { background: image-set(\"../assets/files/set4.png\" 1x, url(../assets/files/set1.png) 2x); }\n");
}

// A relative link out of the site, to a file this disk does not hold (a folder the server
// serves beside the site), still leads to the same place when its page moves one folder
// deeper; so does one to a file that is there.
TEST_F(CliSiteLinksTest, ARelativeLinkOutOfTheSiteKeepsLeadingToItsPlace) {
    put("index.html", page(anchor("../shared/missing.html#top") + anchor("../shared/there.html") +
                           "<img src=\"../../pics/missing.png\">\n"));
    write("shared/there.html", page("<p>there</p>\n"));
    RunResult result = run({"--site", site().string(), "--move", "index.html", "--to", "sub/index.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::string text = written("sub/index.html");
    for (const char* expected : {"href=\"../../shared/missing.html#top\"", "href=\"../../shared/there.html\"",
                                 "src=\"../../../pics/missing.png\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(CliSiteLinksTest, RunsOfOneFileWrittenEveryWayAreEachWrittenForTheirOwnForm) {
    // The links of one file come one after another, alike and not: each keeps its own form,
    // anchor and query at the new place, whatever link came before it.
    std::string links;
    for (const char* href : {"pics/a.png", "pics/a.png", "pics/a.png#top", "pics/a.png", "/pics/a.png",
                             "pics/a.png?x=1", "./pics/a.png", "pics/a.png"})
        links += anchor(href);
    put("index.html", page(links + "<img src=\"pics/a.png\">\n"));
    put("pics/a.png", "x");
    fs::create_directories(site() / "sub");
    RunResult result = run({"--site", site().string(), "--move", "index.html", "--to", "sub/index.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(written("sub/index.html"),
              page(anchor("../pics/a.png") + anchor("../pics/a.png") + anchor("../pics/a.png#top") +
                   anchor("../pics/a.png") + anchor("/pics/a.png") + anchor("../pics/a.png?x=1") +
                   anchor("../pics/a.png") + anchor("../pics/a.png") + "<img src=\"../pics/a.png\">\n"));
}
