// Several edits before the first save: the page saved and what the run prints are the same as
// when the page is first saved as it was opened and then edited, on the pages the benchmarks
// measure (the generated large pages, a page of 104 bytes and the shared test pages). The
// first save after edits checks the page against its file while it writes it; the reference
// run settles that check at a plain save before any edit, so its edits are made and written
// the plain way.
#include "cli_fixture.h"
#include "support/TestData.h"
#include "support/TreeSnapshot.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using namespace cli_test;

namespace {

using Args = std::vector<std::string>;

const std::string kHead = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title></head><body>";
const std::string kTail = "</body></html>\n";

// The benchmarks' generated pages (bench/scripts/edit_cost.py makes the same).
std::string paragraphs() {
    std::string page = kHead;
    for (int i = 0; i < 100000; ++i)
        page += i == 50000 ? "<p>Paragraph with the needle in it.</p>" : "<p>Paragraph " + std::to_string(i) + " of a long line.</p>";
    return page + kTail;
}

std::string table() {
    std::string page = kHead + "<table>";
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        page += "<tr><td>row " + n + "</td><td>" + (i == 5000 ? std::string("cell with the needle") : "cell of row " + n) +
                "</td></tr>";
    }
    return page + "</table>" + kTail;
}

std::string attributes() {
    std::string attrs;
    for (int i = 0; i < 100000; ++i) attrs += " data-a" + std::to_string(i) + "=\"value " + std::to_string(i) + "\"";
    return kHead + "<p" + attrs + ">Text of a paragraph with the needle in it.</p>" + kTail;
}

std::string nesting() {
    std::string page = kHead;
    for (int i = 0; i < 20000; ++i) page += "<div>";
    page += "Text deep down with the needle in it.";
    for (int i = 0; i < 20000; ++i) page += "</div>";
    return page + kTail;
}

std::string listing() {
    std::string body;
    for (int i = 0; body.size() < 6 * 1024 * 1024; ++i) {
        const std::string n = std::to_string(i);
        if (i == 30000) body += "<span class=\"c\"># the needle of the listing</span>\n";
        body += "<span class=\"k\">def</span> <span class=\"f\">step_" + n + "</span>(value):\n    <span class=\"k\">return</span> value + <span class=\"n\">" + n + "</span>\n";
    }
    return kHead + "<pre>" + body + "</pre>" + kTail;
}

std::string tinyPage() {
    std::string page = "<html><head><title>t</title></head><body><p>small page</p></body></html>\n";
    page.resize(103, ' ');
    return page + "\n";
}

// Small pages listed whole from one edit to the next: one the opening corrected, so that the
// save's check of the edits it holds must still find the page changed on opening, and one of
// several CR LF lines.
std::string correctedTinyPage() {
    return "<html><head><title>t</title></head><body><table><tr><td>cell</td></tr><p>moved out</p></table>"
           "<p>small page here</p></body></html>\n";
}

std::string linesTinyPage() {
    return "<html>\r\n<head><title>t</title></head>\r\n<body>\r\n<p>first line</p>\r\n<p>small page here</p>\r\n"
           "</body>\r\n</html>\r\n";
}

// Five edits, of the kinds a run makes, at the words given: the first two in different places
// (the second before the first), then an alignment, an edit of the first word's block again
// and typing after the fourth word.
std::vector<Args> editsAt(const std::vector<std::string>& words) {
    return {{"--select", words[0], "--bold"},
            {"--select", words[1], "--italic"},
            {"--select", words[2], "--align", "center"},
            {"--select", words[0], "--underline"},
            {"--caret-after", words[3], "--type", " typed"}};
}

// Words of a page's shown text at a few places of it, for the edits of a test page: whole
// ASCII words of six letters or more, outside tags, references and the HEAD, SCRIPT and STYLE.
std::vector<std::string> wordsOf(const std::string& page) {
    std::vector<std::string> words;
    std::string lower = page;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::size_t at = lower.find("<body");
    if (at == std::string::npos) at = 0;
    while (at < page.size()) {
        const char c = page[at];
        if (c == '<') {
            for (const char* skipped : {"script", "style"}) {
                if (lower.compare(at + 1, std::strlen(skipped), skipped) == 0) {
                    const std::size_t end = lower.find(std::string("</") + skipped, at);
                    at = end == std::string::npos ? page.size() : end;
                }
            }
            const std::size_t end = page.find('>', at);
            at = end == std::string::npos ? page.size() : end + 1;
            continue;
        }
        if (c == '&') {
            const std::size_t end = page.find(';', at);
            at = end == std::string::npos ? page.size() : end + 1;
            continue;
        }
        std::size_t end = at;
        while (end < page.size() && std::isalpha(static_cast<unsigned char>(page[end]))) ++end;
        // A letter right after a byte beyond ASCII may be the second byte of a character.
        const bool whole = at > 0 && static_cast<unsigned char>(page[at - 1]) < 0x80 && end < page.size() &&
                           static_cast<unsigned char>(page[end]) < 0x80;
        if (end - at >= 6 && whole) words.push_back(page.substr(at, end - at));
        at = end > at ? end : at + 1;
    }
    if (words.size() < 4) return {};
    // Late in the page first, then early, then the middle.
    std::vector<std::string> chosen;
    for (double place : {0.8, 0.2, 0.5, 0.65}) chosen.push_back(words[std::size_t(double(words.size() - 1) * place)]);
    return chosen;
}

// What a run printed without the lines of its saves, which name the files written.
std::string withoutSaves(const std::string& out) {
    std::string kept;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        end = end == std::string::npos ? out.size() : end + 1;
        if (out.compare(at, 8, "save-as:") != 0) kept.append(out, at, end - at);
        at = end;
    }
    return kept;
}

class CliManyEditsTest : public CliTest {
protected:
    // One, two and five of the edits before the first save give the bytes and the lines of the
    // reference run, which saves the page once before its first edit and after the first,
    // second and fifth.
    void checkPage(const std::string& page, const std::vector<Args>& edits) {
        Args reference{page, "--save-as", "plain.html"};
        const std::vector<std::size_t> counts{1, 2, 5};
        for (std::size_t i = 0; i < edits.size(); ++i) {
            reference.insert(reference.end(), edits[i].begin(), edits[i].end());
            if (std::find(counts.begin(), counts.end(), i + 1) != counts.end())
                reference.insert(reference.end(), {"--save-as", "reference-" + std::to_string(i + 1) + ".html"});
        }
        const RunResult slow = run(reference);
        ASSERT_EQ(slow.status, 0) << slow.err << slow.out;
        const std::string slowLines = withoutSaves(slow.out);
        for (std::size_t count : counts) {
            SCOPED_TRACE(std::to_string(count) + " edits");
            Args args{page};
            for (std::size_t i = 0; i < count; ++i) args.insert(args.end(), edits[i].begin(), edits[i].end());
            args.insert(args.end(), {"--save-as", "edited.html"});
            const RunResult fast = run(args);
            ASSERT_EQ(fast.status, 0) << fast.err << fast.out;
            EXPECT_TRUE(read("edited.html") == read("reference-" + std::to_string(count) + ".html"))
                << "the page saved after the edits differs";
            const std::string lines = withoutSaves(fast.out);
            EXPECT_EQ(slowLines.compare(0, lines.size(), lines), 0) << lines << "\n---\n" << slowLines;
            // The last edit was made and listed.
            EXPECT_NE(lines.find("\n" + edits[count - 1][2].substr(2) + ":"), std::string::npos) << lines;
        }
    }
};

TEST_F(CliManyEditsTest, GeneratedPagesAfterOneTwoAndFiveEdits) {
    struct Case {
        const char* name;
        std::string (*make)();
        std::vector<std::string> words;
    } cases[] = {
        {"100,000 paragraphs on one line", paragraphs, {"needle", "Paragraph 20000 of", "Paragraph 70000 of", "Paragraph 90000 of"}},
        {"10,000-row table on one line", table, {"needle", "cell of row 1234", "row 7000", "cell of row 9000"}},
        {"a P of 100,000 attributes", attributes, {"needle", "Text", "paragraph", "in it"}},
        {"20,000 nested DIVs", nesting, {"needle", "Text", "deep down", "in it"}},
        {"a listing of 6 MB in one PRE", listing, {"needle", "step_1000", "step_40000", "step_20000"}},
        {"a page of 104 bytes", tinyPage, {"page", "small", "small page", "small"}},
        {"a small page the opening corrected", correctedTinyPage, {"page", "small", "here", "small"}},
        {"a small page of CR LF lines", linesTinyPage, {"page", "first", "here", "line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("page.html", c.make());
        checkPage("page.html", editsAt(c.words));
    }
}

TEST_F(CliManyEditsTest, TestPagesAfterOneTwoAndFiveEdits) {
    const fs::path pages = zyntest::testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(pages);
    const std::vector<fs::path> files = zyntest::htmlFilesIn(pages);
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // Beside the outputs, as the benchmarks copy it, so that no save moves it to another folder.
        const std::string bytes = zyntest::fileBytes(file);
        write("page.html", bytes);
        const std::vector<std::string> words = wordsOf(bytes);
        ASSERT_EQ(words.size(), 4u) << "no words to edit";
        checkPage("page.html", editsAt(words));
    }
}

// The counts a run's looks-ups print follow its edits: text deleted, typed and two paragraphs
// joined by Delete, each looked up again after the edit in the same run.
TEST_F(CliManyEditsTest, CountsFollowEditsThatChangeTheText) {
    write("page.html", "<html><head><title>one</title></head><body><p>one two one</p><p>one three</p></body></html>\n");
    const RunResult result = run({"page.html", "--select", "one", "--delete", "--select", "one", "--type", "one one",
                                  "--select-nth", "3", "one", "--caret-after", "one one", "--delete", "--select", "eon",
                                  "--select", "one", "--bold", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> counts;
    for (std::size_t at = result.out.find("(occurrence"); at != std::string::npos; at = result.out.find("(occurrence", at + 1))
        counts.push_back(result.out.substr(at, result.out.find(')', at) - at + 1));
    const std::vector<std::string> expected = {"(occurrence 1 of 3)", "(occurrence 1 of 2)", "(occurrence 3 of 3)",
                                               "(occurrence 1 of 1)", "(occurrence 1 of 1)", "(occurrence 1 of 3)"};
    EXPECT_EQ(counts, expected) << result.out;
    EXPECT_NE(read("out.html").find("<p> two <b>one</b> oneone three</p>"), std::string::npos) << read("out.html");
}

// A small page is listed from its writing as the edit before left it, unless something else
// changed it since: here a save that added a META between two edits. The second edit lists
// the page the save left.
TEST_F(CliManyEditsTest, AnEditAfterASaveThatChangedThePageListsThePageAsTheSaveLeftIt) {
    write("page.html", tinyPage());
    const RunResult result = run({"page.html", "--charset-meta", "--select", "page", "--bold", "--save-as", "one.html",
                                  "--select", "small", "--italic", "--save-as", "two.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::size_t italic = result.out.find("italic:");
    ASSERT_NE(italic, std::string::npos) << result.out;
    const std::string meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";
    const std::string listed = result.out.substr(italic);
    EXPECT_NE(listed.find("  - <html><head>" + meta + "<title>t</title></head><body><p>small <b>page</b></p>"),
              std::string::npos)
        << result.out;
    EXPECT_NE(listed.find("  + <html><head>" + meta + "<title>t</title></head><body><p><i>small</i> <b>page</b></p>"),
              std::string::npos)
        << result.out;
    EXPECT_NE(read("two.html").find(meta + "<title>t</title></head><body><p><i>small</i> <b>page</b></p>"),
              std::string::npos);
}

}  // namespace
