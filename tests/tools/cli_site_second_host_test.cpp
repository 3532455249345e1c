// A second host of the site runs, set up as examples/host and the README document it: the
// library called directly in this process, on a site identical to one zynedit runs on, gives
// the same tree (names, bytes, modes, symbolic links) and prints the same lines, for a move, a
// copy and a move that fails; the URLs of pages' style data and a page holding bytes that are
// not valid in its charset follow the run there as they do in zynedit.
#include "cli_fixture.h"

#include "links/SiteRun.h"
#include "services/Services.h"
#include "support/SmallSite.h"
#include "support/TreeSnapshot.h"
#include "support/UnattendedHost.h"

#include <functional>
#include <string>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

using zyntest::joinedLines;

// Every occurrence of `from` in text made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

class CliSiteSecondHostTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // examples/host's set-up (setUpProcess), and nothing more.
        zyntest::setUpUnattendedHost();
        ZynServices::install();
        zyntest::writeSmallSite(dir / "one");
        zyntest::writeSmallSite(dir / "two");
    }
    CString wide(const fs::path& path) const { return CString::fromUtf8(path.string()); }
    std::string bytesOf(const fs::path& path) const { return zyntest::fileBytes(path); }
};

// A Shift_JIS page with one byte pair that is not Shift_JIS (0x81 0x7F) among its kanji, and a
// link out of its folder.
const char kIllFormedSjisPage[] =
    "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
    "<title>\x8A\xBF\x8E\x9A</title>\n</head>\n<body>\n<p>\x8A\xBF\x81\x7F\x8E\x9A</p>\n"
    "<a href=\"../index.html\">top</a>\n</body>\n</html>\n";

TEST_F(CliSiteSecondHostTest, AMoveLeavesTheSameSiteAndTheSameReport) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        std::function<void(const fs::path& site)> before;
        bool done;
    };
    const std::vector<Case> cases = {
        {"a folder", "news", "archive/news", nullptr, true},
        {"a page", "news/a.html", "a.html", nullptr, true},
        {"a symbolic link to a folder", "current", "archive/", nullptr, true},
        {"a move that fails part of the way", "news", "archive/news",
         [](const fs::path& site) { std::ofstream(site / "archive") << "a file"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"one", "two"}) {
            fs::remove_all(dir / name);
            zyntest::writeSmallSite(dir / name);
            if (c.before) c.before(dir / name);
        }
        const RunResult program = run({"--site", "one", "--move", c.from, "--to", c.to});
        ZynSiteRunReport report;
        const bool done = zynMoveSiteFolder(wide(dir / "two"), CString::fromUtf8(c.from), CString::fromUtf8(c.to), report);
        EXPECT_EQ(done, c.done) << report.error;
        EXPECT_EQ(program.status, c.done ? 0 : 1) << program.err;
        EXPECT_EQ(zyntest::treeSnapshot(dir / "two"), zyntest::treeSnapshot(dir / "one"));
        // The program's lines after its first ("move: ..."), its failure after its name.
        const std::string printed = program.out.substr(program.out.find('\n') + 1);
        EXPECT_EQ(joinedLines(zynSiteRunLines(report, done)), printed);
        if (!done) {
            const std::string said = "zynedit: move: " + zynSiteRunFailure(report) + "\n";
            EXPECT_EQ(replaced(said, (dir / "two").string(), (dir / "one").string()), program.err);
        }
    }
}

// A folder moved whose pages hold URLs in a STYLE element and a STYLE attribute, and a
// Shift_JIS page with an ill-formed byte pair: the host rewrites the style URLs and moves the
// page keeping its bytes, as zynedit does, with the same lines and exit.
TEST_F(CliSiteSecondHostTest, StyleUrlsAndAnIllFormedPageMoveAsInZynedit) {
    for (const char* name : {"one", "two"}) std::ofstream(dir / name / "news/sjis.html", std::ios::binary) << kIllFormedSjisPage;
    const RunResult program = run({"--site", "one", "--move", "news", "--to", "archive/news"});
    ASSERT_EQ(program.status, 0) << program.err << program.out;
    ZynSiteRunReport report;
    ASSERT_TRUE(zynMoveSiteFolder(wide(dir / "two"), u"news", u"archive/news", report)) << report.error;
    EXPECT_TRUE(report.allChecked());
    EXPECT_EQ(zyntest::treeSnapshot(dir / "two"), zyntest::treeSnapshot(dir / "one"));
    EXPECT_EQ(joinedLines(zynSiteRunLines(report, true)), program.out.substr(program.out.find('\n') + 1));
    const fs::path moved = dir / "two/archive/news";
    // The STYLE element's and the STYLE attribute's URLs lead to the picture that stayed.
    EXPECT_NE(bytesOf(moved / "b.html").find("h1 { background: url(../../images/logo.gif); }"), std::string::npos)
        << bytesOf(moved / "b.html");
    EXPECT_NE(bytesOf(moved / "a.html").find("style=\"background: url(../../images/logo.gif)\""), std::string::npos)
        << bytesOf(moved / "a.html");
    // The Shift_JIS page keeps its bytes, the ill-formed pair too; only its link changed.
    std::string expected = kIllFormedSjisPage;
    expected.replace(expected.find("../index.html"), 13, "../../index.html");
    EXPECT_EQ(bytesOf(moved / "sjis.html"), expected);
    EXPECT_NE(program.out.find("rewrote: archive/news/sjis.html ("), std::string::npos) << program.out;
}

TEST_F(CliSiteSecondHostTest, ACopyLeavesTheSameCopyAndTheSameReport) {
    const RunResult program = run({"--site", "one", "--copy-site", (dir / "copy-one").string()});
    ASSERT_EQ(program.status, 0) << program.err;
    ZynSiteRunReport report;
    ASSERT_TRUE(zynCopySite(wide(dir / "two"), wide(dir / "copy-two"), report)) << report.error;
    EXPECT_EQ(zyntest::treeSnapshot(dir / "copy-two"), zyntest::treeSnapshot(dir / "copy-one"));
    EXPECT_EQ(zyntest::treeSnapshot(dir / "two"), zyntest::treeSnapshot(dir / "one"));
    // The copies are named from the copy's folder: the same lines, wherever the copy is.
    const std::string printed = program.out.substr(program.out.find('\n') + 1);
    EXPECT_EQ(joinedLines(zynSiteRunLines(report, true)), printed);
}

}  // namespace
