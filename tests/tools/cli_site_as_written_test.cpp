// What a site run writes and says, as a process: a page's count is of its own links (a linked
// sheet's references counted on the sheet), a copy leaves every link that leads where it must
// as written, a raw reference in a style sheet stays raw, and the run's lines name the site's
// files from the site and the copy's from the copy, in plain words.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using cli_test::CliTest;
using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

// A page of the site with a HEAD of its own.
std::string pageWithHead(const std::string& head, const std::string& body) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>t</title>\n" + head + "</head>\n<body>\n" +
           body + "</body>\n</html>\n";
}

class CliSiteAsWrittenTest : public CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    void put(const std::string& name, const std::string& bytes) const { write("site/" + name, bytes); }
    std::string written(const std::string& name) const { return read("site/" + name); }
};

// The page counts its own links to moved files, each place once (three anchors to one page,
// a STYLE attribute's URL); the references of the sheet it links are the sheet's, counted on
// the sheet, though a picture is named by both.
TEST_F(CliSiteAsWrittenTest, APageCountsItsOwnLinksAndTheSheetItsReferences) {
    put("index.html", pageWithHead("<link rel=\"stylesheet\" href=\"css/s.css\">\n",
                                   "<a href=\"docs/a.html\">1</a> <a href=\"docs/a.html#two\">2</a> "
                                   "<a href=\"docs/a.html\">3</a>\n"
                                   "<p style=\"background: url(docs/p1.gif)\">x</p>\n"));
    put("css/s.css", "a { background: url(../docs/p1.gif); }\nb { background: url(../docs/p2.gif); }\n"
                     "i { background: url(../docs/p3.gif); }\n");
    put("docs/a.html", pageWithHead("", "<p id=\"two\">a</p>\n"));
    for (const char* picture : {"docs/p1.gif", "docs/p2.gif", "docs/p3.gif"}) put(picture, "GIF89a");
    const RunResult result = run({"--site", site().string(), "--move", "docs", "--to", "manual"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_NE(result.out.find("  rewrote: index.html (4 links to moved files)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  rewrote: css/s.css (3 references)\n"), std::string::npos) << result.out;
    EXPECT_EQ(written("css/s.css"), "a { background: url(../manual/p1.gif); }\nb { background: url(../manual/p2.gif); }\n"
                                    "i { background: url(../manual/p3.gif); }\n");
}

// A copy leaves as written every link that, as written, leads to the copy of its file: a
// refresh, the links to a file another link of the page must have rewritten (an absolute file
// URL into the site), a root-relative link and a link to a folder the page's style sheet names
// too, the root-relative references of a page's style data. Only the link that would lead back
// into the site changes.
TEST_F(CliSiteAsWrittenTest, ACopyLeavesAsWrittenEveryLinkThatLeadsWhereItMust) {
    const std::string fileUrl = "file://" + (site() / "docs/guide.html").string();
    const std::string index =
        pageWithHead("<meta http-equiv=\"refresh\" content=\"5; URL=./docs/guide.html\">\n"
                     "<link rel=\"stylesheet\" href=\"css/site.css\">\n",
                     "<a href=\"" + fileUrl + "\">abs</a> <a href=\"./docs/guide.html\">dot</a> "
                     "<a href=\"docs/guide.html#x\">plain</a>\n<a href=\"/docs/\">root</a> <a href=\"./docs/\">folder</a>\n");
    put("index.html", index);
    put("css/site.css", "p { background: url(../docs/); }\n");
    put("docs/guide.html", pageWithHead("", "<p id=\"x\">guide</p>\n"));
    const std::string styled = pageWithHead("<link rel=\"stylesheet\" href=\"/css/site.css\">\n"
                                            "<style>h1 { background: url(/css/pic.gif); }</style>\n",
                                            "<h1 style=\"background: url(/css/pic.gif)\">t</h1>\n");
    put("styled.html", styled);
    put("css/pic.gif", "GIF89a");
    const fs::path copy = dir / "copy";
    const RunResult result = run({"--site", site().string(), "--copy-site", copy.string()});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::string copied = read("copy/index.html");
    EXPECT_EQ(copied.find(site().string()), std::string::npos) << copied;
    // Everything but the absolute link is as it was.
    const std::size_t at = index.find(fileUrl);
    const std::size_t end = copied.find('"', at);
    ASSERT_NE(end, std::string::npos) << copied;
    EXPECT_EQ(copied.substr(0, at), index.substr(0, at));
    EXPECT_EQ(copied.substr(end), index.substr(at + fileUrl.size()));
    EXPECT_EQ(read("copy/css/site.css"), "p { background: url(../docs/); }\n");
    EXPECT_EQ(read("copy/styled.html"), styled);
    EXPECT_EQ(result.out.find("rewrote: styled.html"), std::string::npos) << result.out;
}

// A raw reference in a UTF-8 style sheet that declares no charset is written raw for the new
// place of its picture, as a page writes a raw link: the sheet's charset holds it.
TEST_F(CliSiteAsWrittenTest, ARawReferenceInAStyleSheetStaysRaw) {
    put("index.html", pageWithHead("<link rel=\"stylesheet\" href=\"css/s.css\">\n", "<p>x</p>\n"));
    put("css/s.css", "p { background: url(\"../img/\xE5\xB1\xA5\xE6\xAD\xB4.png\"); }\n"
                     "b { background: url(\"../img/%E5%B1%A5%E6%AD%B4.png\"); }\n");
    put("img/\xE5\xB1\xA5\xE6\xAD\xB4.png", "PNG");
    const RunResult result = run({"--site", site().string(), "--move", "img", "--to", "pics"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(written("css/s.css"), "p { background: url(\"../pics/\xE5\xB1\xA5\xE6\xAD\xB4.png\"); }\n"
                                    "b { background: url(\"../pics/%E5%B1%A5%E6%AD%B4.png\"); }\n");
}

// A copy names its files from the copy's folder, as a move names them from the site's, in its
// lines and in its failures.
TEST_F(CliSiteAsWrittenTest, ACopyNamesItsFilesFromTheCopy) {
    put("index.html", sitePage("<a href=\"docs/a.html\">a</a>\n"));
    put("docs/a.html", sitePage("<a href=\"../index.html\">top</a>\n"));
    const fs::path copy = dir / "copy";
    RunResult result = run({"--site", site().string(), "--copy-site", copy.string()});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::string lines = result.out.substr(result.out.find('\n') + 1);
    EXPECT_NE(lines.find("  copied: docs/a.html -> docs/a.html\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(copy.string()), std::string::npos) << lines;
    EXPECT_EQ(lines.find(site().string()), std::string::npos) << lines;

    // Into a copy that holds the page already: refused, naming it from the copy.
    fs::remove(copy / "docs/a.html");
    result = run({"--site", site().string(), "--copy-site", copy.string()});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("'index.html' is there already"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(copy.string() + "/"), std::string::npos) << result.err;
}

// As a user who is no member of the group of the pages, which are the user's own: a page
// rewritten in place is said to be replaced without its group "and" its other hard links; a
// page that moves is said to be in this user's group now, never "now this user's".
TEST_F(CliSiteAsWrittenTest, TheNotesOfAUserWhoCannotKeepTheGroupSayWhatWasLost) {
    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "no other user to run as";
    put("index.html", sitePage("<a href=\"a/page.html\">a</a>\n"));
    put("a/page.html", sitePage("<a href=\"../index.html\">top</a>\n"));
    fs::create_hard_link(site() / "index.html", dir / "index-link.html");
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(::lchown(entry.path().c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::lchown(dir.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    for (const char* page : {"index.html", "a/page.html"})
        ASSERT_EQ(::lchown((site() / page).c_str(), zyntest::kOtherUser, zyntest::kSharedGroup), 0);
    const RunResult result = run({"--site", site().string(), "--move", "a", "--to", "deep/a"}, {}, zyntest::kOtherUser);
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_NE(result.out.find("note: 'index.html' was replaced without its group and its other hard links\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("note: 'deep/a/page.html' is now in this user's group ("), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("now this user's"), std::string::npos) << result.out;
    EXPECT_EQ(written("deep/a/page.html"), sitePage("<a href=\"../../index.html\">top</a>\n"));
}

}  // namespace
