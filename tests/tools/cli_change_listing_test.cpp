// A change is listed from the nodes it touched and a window of the lines around them,
// whatever the page's layout: the listing of an edit in a line of a whole page, in a tag of
// thousands of attributes or at the bottom of a deep nesting is the one a comparison of the
// whole page before and after gives.
#include "cli_fixture.h"
#include "cli_pages.h"

#include "tools/CliText.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace cli_test;

namespace {

std::string repeated(int count, const std::function<std::string(const std::string&)>& make) {
    std::string out;
    for (int i = 0; i < count; ++i) out += make(std::to_string(i));
    return out;
}

std::string paragraph(const std::string& i) { return "<p>paragraph " + i + "</p>"; }
std::string attribute(const std::string& i) { return " data-a" + i + "=\"value " + i + "\""; }
std::string row(const std::string& i) { return "<tr><td>row " + i + "</td><td>cell</td></tr>"; }

std::string nested(int depth, const std::string& inner) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += "<div>";
    out += inner;
    for (int i = 0; i < depth; ++i) out += "</div>";
    return out;
}

TEST_F(CliTest, AChangeInALongLineIsListedAsTheWholePageListsIt) {
    const std::string head = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title></head><body>";
    const std::string paragraphs = repeated(3000, paragraph);
    const std::string longLine = std::string(1000, 'w');
    struct Case {
        const char* name;
        std::string page;
    } cases[] = {
        {"in the middle of a one-line page of paragraphs",
         head + paragraphs + "<p>edit here please</p>" + paragraphs + "</body></html>\n"},
        {"at the start of a one-line page", head + "<p>edit here</p>" + paragraphs + "</body></html>"},
        {"at the end of a one-line page", head + paragraphs + "<p>edit here</p></body></html>"},
        {"in a P of thousands of attributes",
         head + "<p" + repeated(3000, attribute) + ">text to edit here and more</p></body></html>\n"},
        {"beside a P of thousands of attributes",
         head + "<p" + repeated(3000, attribute) + ">text</p><p>edit here</p><p" + repeated(3000, attribute) +
             ">more</p></body></html>\n"},
        {"at the bottom of 2,000 nested DIVs", head + nested(2000, "deep text to edit here") + "</body></html>\n"},
        {"in a cell of a one-line table",
         head + "<table>" + repeated(2000, row) + "<tr><td>edit here</td></tr>" + repeated(2000, row) +
             "</table></body></html>\n"},
        {"among long lines of a page of many lines",
         head + "\n<p>" + longLine + "</p>\n<p>" + longLine + " edit here " + longLine + "</p>\n<p>" + longLine +
             "</p>\n</body></html>\n"},
        {"in a page of short lines", head + "\n<p>one</p>\n<p>edit here</p>\n<p>three</p>\n</body></html>\n"},
        {"in a page of CR LF lines",
         head + "\r\n<p>one</p>\r\n<p>" + longLine + " edit here</p>\r\n<p>three</p>\r\n</body></html>\r\n"},
        {"in a page of CR lines", head + "\r<p>one</p>\r<p>edit here</p>\r<p>three</p>\r</body></html>\r"},
    };
    const std::vector<std::vector<std::string>> edits{{"--select", "here", "--bold"},
                                                      {"--caret-after", "here", "--type", "!"},
                                                      {"--select", "here", "--delete"},
                                                      {"--caret-after", "edit", "--enter"},
                                                      {"--select", "here", "--align", "center"}};
    for (const Case& c : cases) {
        for (const std::vector<std::string>& edit : edits) {
            SCOPED_TRACE(std::string(c.name) + ", " + edit[2] + (edit.size() > 3 ? " " + edit[3] : ""));
            write("in.html", c.page);
            std::vector<std::string> args{"in.html"};
            args.insert(args.end(), edit.begin(), edit.end());
            args.insert(args.end(), {"--save-as", "out.html"});
            const RunResult result = run(args);
            ASSERT_EQ(result.status, 0) << result.err << result.out.substr(0, 2000);
            const std::string saved = read("out.html");
            ASSERT_NE(saved, c.page);
            const std::vector<std::string> listed = listedChange(result.out);
            EXPECT_FALSE(listed.empty()) << result.out.substr(0, 2000);
            EXPECT_EQ(listed, zynedit::describeChange(zynedit::fromUtf8(c.page), zynedit::fromUtf8(saved)))
                << result.out.substr(0, 2000);
        }
    }
}

// The text before an edit that keeps its own source (a bare ampersand) is read for the
// listing's first line: the listing shows it as the page writes it.
TEST_F(CliTest, AnEditAfterABareAmpersandListsTheLineAsWritten) {
    write("r.html", "<html><head><title>T</title></head><body>fish & word</body></html>\n");
    const RunResult result = run({"r.html", "--caret-after", "word", "--enter", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("out.html"), "<html><head><title>T</title></head><body>fish & word<br></body></html>\n");
    EXPECT_EQ(listedChange(result.out),
              (std::vector<std::string>{"  - <html><head><title>T</title></head><body>fish & word</body></html>",
                                        "  + <html><head><title>T</title></head><body>fish & word<br></body></html>"}))
        << result.out;
}

// Each ordinary edit beside a text that keeps its source (written otherwise than zynedit
// writes it, or holding bytes its charset lacks) is listed as a comparison of the whole
// page before and after lists it, and the page keeps that source.
TEST_F(CliTest, AnEditBesideAKeptSourceIsListedAsTheWholePageListsIt) {
    const struct {
        const char* name;
        std::string text;
        bool once = false;  // only in the text before the edited one: a page opens with a few such bytes
    } sources[] = {
        {"a bare ampersand", "fish & chips"},
        {"an ampersand and a semicolon", "fish &; chips"},
        {"a reference in capitals", "fish &AMP; chips"},
        {"a reference without its semicolon", "fish &amp chips &copy 2024"},
        {"a hexadecimal reference", "fish &#x26; chips &#X3C;"},
        {"a decimal reference with leading zeros", "fish &#0038; chips"},
        {"a byte UTF-8 lacks", "fish \xff chips", true},
    };
    const std::vector<std::vector<std::string>> edits{{"--select", "word", "--bold"},
                                                      {"--caret-after", "word", "--enter"},
                                                      {"--select", "word", "--delete"},
                                                      {"--caret-after", "word", "--type", "\xe6\x97\xa5\xe6\x9c\xac"},
                                                      {"--caret-after", "word", "--indent"},
                                                      {"--caret-after", "word", "--align", "center"},
                                                      {"--format"}};
    for (const auto& source : sources) {
        for (const char* layout : {"one line", "lines"}) {
            const bool lines = std::string(layout) == "lines";
            // The source in the edited text and in the texts beside it, in the block and around it.
            const std::string end = lines ? "\n" : "";
            const std::string other = source.once ? std::string("fish and chips") : source.text;
            const std::string page = "<html><head><meta charset=\"utf-8\"><title>T</title></head><body>" + end +
                                     other + end + "<p>" + source.text + "<br>" + end + other + " and a word" + end +
                                     "<br>" + other + "</p>" + end + other + end + "</body></html>\n";
            for (const std::vector<std::string>& edit : edits) {
                SCOPED_TRACE(std::string(source.name) + ", " + layout + ", " + edit.back());
                write("in.html", page);
                std::vector<std::string> args{"in.html"};
                args.insert(args.end(), edit.begin(), edit.end());
                args.insert(args.end(), {"--save-as", "out.html"});
                const RunResult result = run(args);
                ASSERT_EQ(result.status, 0) << result.err << result.out;
                const std::string saved = read("out.html");
                EXPECT_NE(saved.find(source.text), std::string::npos) << saved;
                EXPECT_EQ(listedChange(result.out),
                          zynedit::describeChange(zynedit::fromUtf8(page), zynedit::fromUtf8(saved)))
                    << result.out;
            }
        }
    }
}

// A change from far along one line to a next line that runs on past the window read after the
// change: that line is listed as the whole page shows it, not as far as the window reached.
TEST_F(CliTest, AChangeEndingOnALineLongerThanItsWindowIsListedAsTheWholePageListsIt) {
    const std::string page = "<html><head><meta charset=\"utf-8\"><title>T</title></head><body>\n<p>" +
                             std::string(1000, 'w') + " from here\nto there</p>" + std::string(2000, 'x') +
                             "</body></html>\n";
    for (const char* command : {"--delete", "--bold"}) {
        SCOPED_TRACE(command);
        write("in.html", page);
        const RunResult result = run({"in.html", "--select-range", "from", "to", command, "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        const std::string saved = read("out.html");
        ASSERT_NE(saved, page);
        EXPECT_EQ(listedChange(result.out), zynedit::describeChange(zynedit::fromUtf8(page), zynedit::fromUtf8(saved)))
            << result.out;
    }
}

}  // namespace
