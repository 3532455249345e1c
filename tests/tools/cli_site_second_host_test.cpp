// A second host of the site runs: the library called directly in this process, on a site
// identical to one zynedit runs on, gives the same tree (names, bytes, modes, symbolic links)
// and prints the same lines, for a move, a copy and a move that fails.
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
        // This host's own set-up, as zynedit makes its own at start.
        zyntest::setUpUnattendedHost();
        ZynServices::install();
        zyntest::writeSmallSite(dir / "one");
        zyntest::writeSmallSite(dir / "two");
    }
    CString wide(const fs::path& path) const { return CString::fromUtf8(path.string()); }
};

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

TEST_F(CliSiteSecondHostTest, ACopyLeavesTheSameCopyAndTheSameReport) {
    const RunResult program = run({"--site", "one", "--copy-site", (dir / "copy-one").string()});
    ASSERT_EQ(program.status, 0) << program.err;
    ZynSiteRunReport report;
    ASSERT_TRUE(zynCopySite(wide(dir / "two"), wide(dir / "copy-two"), report)) << report.error;
    EXPECT_EQ(zyntest::treeSnapshot(dir / "copy-two"), zyntest::treeSnapshot(dir / "copy-one"));
    EXPECT_EQ(zyntest::treeSnapshot(dir / "two"), zyntest::treeSnapshot(dir / "one"));
    const std::string printed = program.out.substr(program.out.find('\n') + 1);
    EXPECT_EQ(replaced(joinedLines(zynSiteRunLines(report, true)), (dir / "copy-two").string(), (dir / "copy-one").string()),
              printed);
}

}  // namespace
