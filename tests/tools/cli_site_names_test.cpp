// zynedit's site runs and saves as a process, over files whose names hold a backslash: on
// this system that is a character of a name like any other, so a link to "dir\name.html" is
// written "dir%5Cname.html" (a browser reads a bare backslash as "/"), and after a move, a
// copy or a save every link leads to the file it led to before, at its new place.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "link_check.h"

#include <functional>
#include <map>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

std::string anchor(const std::string& href) { return "<a href=\"" + href + "\">x</a>\n"; }
std::string image(const std::string& src) { return "<img src=\"" + src + "\" alt=\"\">\n"; }

using link_check::moving;

std::string same(const std::string& path) { return path; }

// The links of pages and style sheets, each leading where (through the run's mapping).
std::map<std::string, std::vector<std::string>> linkTargets(const fs::path& root, const link_check::Mapping& place) {
    return link_check::linkTargets(root, place, {.feeds = false, .sheets = true});
}

// The links under root that hold a bare backslash, which a browser would read as "/".
std::string bareBackslashes(const fs::path& root) {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::vector<std::string> urls;
        if (link_check::isPage(entry.path()))
            for (const link_check::PageLink& link : link_check::pageLinks(entry.path())) urls.push_back(link.url);
        else if (entry.path().extension() == ".css")
            urls = link_check::cssReferences(link_check::readBytes(entry.path()));
        for (const std::string& url : urls)
            if (url.find('\\') != std::string::npos) found += entry.path().string() + ": " + url + "\n";
    }
    return found;
}

class CliSiteNamesTest : public CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    void put(const std::string& name, const std::string& bytes) const { write("site/" + name, bytes); }
    std::string written(const std::string& name) const { return read("site/" + name); }

    // A site whose files "dir\name.html", "pic\1.png", "my\page.html" and "f\g/h.png" hold a
    // backslash in a name, linked from pages and a style sheet in every form: relative,
    // from a folder above, root-relative, and from the pages so named themselves.
    void writeSite() const {
        put("index.html", cli_test::sitePage(anchor("dir%5Cname.html") + image("pic%5C1.png") + anchor("docs/x.html") +
                                             anchor("my%5Cpage.html") + image("f%5Cg/h.png") +
                                             "<link rel=\"stylesheet\" href=\"docs/s.css\">\n"));
        put("dir\\name.html", cli_test::sitePage(anchor("index.html") + anchor("docs/x.html") + image("pic%5C1.png")));
        put("pic\\1.png", "PNG");
        put("f\\g/h.png", "PNG");
        put("my\\page.html", cli_test::sitePage(anchor("docs/x.html") + anchor("dir%5Cname.html") + anchor("./my%5Cpage.html")));
        put("docs/x.html", cli_test::sitePage(anchor("../dir%5Cname.html") + image("../pic%5C1.png") +
                                              anchor("/dir%5Cname.html") + image("/f%5Cg/h.png") +
                                              anchor("../my%5Cpage.html")));
        put("docs/s.css", "p { background: url(../pic%5C1.png); }\nh1 { background: url(\"../f%5Cg/h.png\"); }\n");
    }

    // After a run the site under root holds links that resolve (none back into avoid), hold
    // no bare backslash, and lead where they led before the run.
    void expectLinksFollowed(const std::map<std::string, std::vector<std::string>>& expected, const fs::path& root,
                             const std::string& out, const fs::path& avoid = {}) const {
        const link_check::Report report = link_check::Checker(root, avoid).checkAll();
        std::string problems;
        for (const std::string& p : report.problems) problems += p + "\n";
        EXPECT_TRUE(problems.empty()) << problems << out;
        EXPECT_GT(report.links, 0);
        EXPECT_EQ(bareBackslashes(root), "");
        const auto after = linkTargets(root, same);
        EXPECT_EQ(after.size(), expected.size()) << out;
        for (const auto& [name, targets] : expected) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(after.count(name)) << out;
            EXPECT_EQ(after.at(name), targets) << read(fs::relative(root / name, dir).string()) << out;
        }
    }
};

}  // namespace

// Moves within the site: of a folder that pages link out of, of a file and a folder whose
// names hold a backslash, and of a page so named. Each link keeps leading to its file, and a
// link to a file so named is written with "%5C".
TEST_F(CliSiteNamesTest, MovesKeepLinksToNamesWithABackslash) {
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string page;      // a page that must now hold link
        std::string link;
    } cases[] = {
        {"a folder of pages linking to such names", "docs", "deep/er", "deep/er/x.html",
         "href=\"../../dir%5Cname.html\""},
        {"a file so named", "pic\\1.png", "img/p\\2.png", "index.html", "src=\"img/p%5C2.png\""},
        {"a folder so named", "f\\g", "k\\l", "docs/s.css", "url(\"../k%5Cl/h.png\")"},
        {"a page so named", "my\\page.html", "sub/my\\page.html", "sub/my\\page.html",
         "href=\"../dir%5Cname.html\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        writeSite();
        const auto expected = linkTargets(site(), moving(c.from, c.to));
        const RunResult result = run({"--site", site().string(), "--move", c.from, "--to", c.to});
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        EXPECT_FALSE(fs::exists(site() / c.from)) << result.out;
        EXPECT_TRUE(fs::exists(site() / c.to)) << result.out;
        expectLinksFollowed(expected, site(), result.out);
        EXPECT_NE(written(c.page).find(c.link), std::string::npos) << c.link << "\n" << written(c.page);
    }
}

// A copy of the site takes the files so named along under their own names, and every link of
// the copy leads to its file in the copy, none back into the site.
TEST_F(CliSiteNamesTest, CopiedSiteKeepsLinksToNamesWithABackslash) {
    writeSite();
    put("index.html", cli_test::sitePage(anchor("dir%5Cname.html") + image("pic%5C1.png") +
                                         anchor("file://" + link_check::uriSafe(site().string()) + "/dir%5Cname.html")));
    const auto expected = linkTargets(site(), same);
    const fs::path copy = dir / "elsewhere" / "copy";
    const RunResult result = run({"--site", site().string(), "--copy-site", copy.string()});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    for (const char* name : {"dir\\name.html", "pic\\1.png", "my\\page.html", "f\\g/h.png"})
        EXPECT_TRUE(fs::is_regular_file(copy / name)) << name << "\n" << result.out;
    expectLinksFollowed(expected, copy, result.out, site());
}

// A page saved into another folder, and a page whose own name holds a backslash saved under a
// name that holds one in another folder: their links lead from there to the same files (a
// link to the page itself, to the page under its new name).
TEST_F(CliSiteNamesTest, SavedPagesKeepLinksToNamesWithABackslash) {
    writeSite();
    write("site/sub/a\\b/.keep", "");
    for (const auto& [page, saved] : {std::pair<std::string, std::string>{"index.html", "sub/out.html"},
                                      {"my\\page.html", "sub/a\\b/out\\page.html"}}) {
        SCOPED_TRACE(saved);
        const auto before = linkTargets(site(), moving(page, saved)).at(saved);
        const RunResult result = run({"site/" + page, "--site", site().string(), "--save-as", "site/" + saved});
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        ASSERT_TRUE(fs::is_regular_file(site() / saved)) << result.out;
        EXPECT_EQ(linkTargets(site(), same).at(saved), before) << written(saved);
        EXPECT_EQ(bareBackslashes(site()), "");
    }
}
