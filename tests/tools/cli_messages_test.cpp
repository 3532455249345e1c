// What zynedit tells its user, in one language and one spelling: the package's version,
// charset names, parse errors in English, why a file could not be written (a full disk, a
// file where a folder should be), and the tags the HEAD dressing writes.
#include "cli_fixture.h"

#include <regex>

using cli_test::CliTest;
using cli_test::encode;
using cli_test::lineCount;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so line ends and non-ASCII bytes arrive unchanged. A file that cannot be opened
// gives an empty text, which makes the search for the version fail its assertion instead of
// throwing.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines of a text that hold a byte beyond ASCII.
std::vector<std::string> nonAsciiLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        for (unsigned char c : line)
            if (c >= 0x80) {
                // A line with several such bytes is collected once: the break leaves the loop over
                // its bytes, not the one over the lines.
                lines.push_back(line);
                break;
            }
    return lines;
}

}  // namespace

TEST_F(CliTest, VersionIsThePackagesVersion) {
    std::smatch match;
    // The number expected is read from CMakeLists.txt, so raising the version there needs no
    // change here. The match refers into this string, which must stay alive and unchanged until
    // match[1] has been used.
    const std::string project = fileText(fs::path(ZYN_SOURCE_DIR) / "CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(project, match, std::regex(R"(project\(zynedit VERSION ([0-9.]+))")));
    const RunResult result = run({"--version"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "zynedit " + match[1].str() + "\n");
    EXPECT_EQ(result.err, "");
    // A word more is a wrong command line, not ignored.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--version", "extra"}, {"page.html", "--version"}}) {
        // Both orders are tried, the extra word after --version and before it. The empty standard
        // output shows that no version was printed before the command line was refused.
        const RunResult wrong = run(extra);
        EXPECT_EQ(wrong.status, 2) << wrong.out;
        EXPECT_EQ(wrong.out, "");
        EXPECT_NE(wrong.err.find("--version takes nothing else"), std::string::npos) << wrong.err;
    }
}

TEST_F(CliTest, CharsetNamesAreWrittenOneWayInEveryLine) {
    write("in.html", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                     "<title>t</title></head><body><p>天気</p></body></html>\n");
    // The name is typed in lower case on purpose. The searches are case-sensitive, so one echo of
    // the typed spelling would be found by the check for iso-2022-jp.
    RunResult result = run({"in.html", "--save-as", "jis.html", "--charset", "iso-2022-jp"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("save-as: jis.html (ISO-2022-JP, "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("charset=ISO-2022-JP"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("iso-2022-jp"), std::string::npos) << result.out;
    EXPECT_NE(read("jis.html").find("charset=ISO-2022-JP\""), std::string::npos) << read("jis.html");

    result = run({"jis.html", "--save-as", "again.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: ISO-2022-JP (declared)"), std::string::npos) << result.out;
    // No charset is given for this save, so it relies on the one the META declares; equal bytes
    // show that reading and writing ISO-2022-JP undo each other for this page.
    EXPECT_EQ(read("again.html"), read("jis.html"));

    result = run({"in.html", "--dress-charset", "iso-2022-jp", "--save-as", "dressed.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("declared and written in ISO-2022-JP"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("iso-2022-jp"), std::string::npos) << result.out;
    EXPECT_EQ(read("dressed.html"), read("jis.html"));
}

// The parse errors are listed in the command line's language; only the page's own text
// may bring other characters.
TEST_F(CliTest, ParseErrorsAreListedInEnglish) {
    // Three faults, one for each message below: an end tag without a start tag, a P straight
    // inside a TABLE, and a comment that runs to the end of the page.
    write("in.html", "<html><body>\n<p>天気</b></p>\n<table><tr><td>x</td></tr><p>y</p></table>\n"
                     "<p>z<!-- open\n</body></html>\n");
    const RunResult result = run({"in.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* text : {"end tag </b> has no start tag", "<P> cannot stand here", "<!-- is not closed"})
        EXPECT_NE(result.out.find("    " + std::string(text) + "\n"), std::string::npos) << text << "\n" << result.out;
    // Lines that begin with the indented minus or plus quote the page and may hold its Japanese; a
    // non-ASCII byte in another line would mean a message in another language.
    for (const std::string& line : nonAsciiLines(result.out))
        EXPECT_TRUE(line.rfind("    - ", 0) == 0 || line.rfind("    + ", 0) == 0) << line;
}

TEST_F(CliTest, WhyAFileCannotBeWrittenIsTold) {
    const std::string page = "<html><head><title>t</title></head><body><p>x</p></body></html>\n";
    write("in.html", page);
    write("afile", "not a folder");
    // A name whose bytes are not UTF-8 is looked at as itself.
    write("old\xE9", "not a folder");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Extra environment of the run. The full-disk cases preload the library ZYN_FULL_DISK
        // names; the first ASan option lets a sanitizer build start although its runtime is then
        // not first in the list of libraries.
        std::vector<std::string> env;
        const char* reason;
    } cases[] = {
        {"a file where a folder should be", {"in.html", "--save-as", "afile/out.html"}, {},
         "cannot write 'afile/out.html': 'afile' is a file, not a folder"},
        {"deeper under a file", {"in.html", "--save-as", "afile/sub/out.html"}, {},
         "'afile' is a file, not a folder"},
        {"a file of a Latin-1 name", {"in.html", "--save-as", "old\xE9/out.html"}, {},
         "cannot write 'old\xE9/out.html': 'old\xE9' is a file, not a folder"},
        {"a missing folder", {"in.html", "--save-as", "none/out.html"}, {}, "the folder "},
        {"a full disk", {"in.html", "--save-as", "out.html"},
         {"LD_PRELOAD=" ZYN_FULL_DISK, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"},
         "cannot write 'out.html': the disk is full"},
        {"a full disk under the page itself", {"in.html", "--save"},
         {"LD_PRELOAD=" ZYN_FULL_DISK, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"},
         "cannot write 'in.html': the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run(c.args, c.env);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(lineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        // The page is written once, before the loop, so this also guards the cases after it: one
        // that damaged the page would spoil their starting point.
        EXPECT_EQ(read("in.html"), page);
        EXPECT_EQ(read("afile"), "not a folder");
        EXPECT_FALSE(exists("out.html"));
        // A save that failed half-way must take its temporary file with it. The iterator does not
        // descend, so this looks at the scratch folder itself.
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

// The HEAD that the opening dressing adds to a page without one is written in the page's case.
TEST_F(CliTest, HeadDressingWritesTagsInTheCaseOfThePage) {
    // The pages have no HEAD. The third has no HTML or BODY tag either, so the case can come from
    // its P tags alone.
    const struct {
        const char* page;
        const char* saved;
    } cases[] = {
        {"<html><body>\n<p>x</p>\n</body></html>\n", "<html><head><title></title></head><body>\n"},
        {"<HTML><BODY>\n<P>x</P>\n</BODY></HTML>\n", "<HTML><HEAD><TITLE></TITLE></HEAD><BODY>\n"},
        {"<p>x</p>\n<p>y</p>\n", "<head><title></title></head>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        write("in.html", c.page);
        const RunResult result = run({"in.html", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(read("out.html").find(c.saved), std::string::npos) << read("out.html");
    }
}
