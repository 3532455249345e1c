// --format run again on its own output gives the same bytes, on pages that leave end tags out
// as on pages that write them, whatever their line ends.
#include "cli_fixture.h"

#include <string>

using cli_test::CliTest;
using cli_test::RunResult;

namespace {

// The pages are written with LF alone and get their line ends here: "a\nb" becomes "a\r\nb" for
// CRLF and "a\rb" for CR. The text must hold no CR of its own, or CRLF would come out as "\r\r\n".
std::string withLineEnds(std::string text, const std::string& newline) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += newline;
        else out += c;
    }
    return out;
}

}  // namespace

// The first format's output is the reference, so the test demands a stable layout without saying
// which layout is right.
TEST_F(CliTest, FormattingItsOwnOutputChangesNothing) {
    const struct Page {
        const char* what;
        const char* body;
    } pages[] = {
        {"list items", "<ul>\n<li>one\n<li>two\n</ul>\n"},
        {"paragraphs", "<p>first\n<p>second\n<div>after</div>\n"},
        {"a definition list", "<dl>\n<dt>term\n<dd>definition\n<dt>other\n<dd>more\n</dl>\n"},
        {"table cells", "<table>\n<tr><td>a\n<td>b\n<tr><td>c\n<td>d\n</table>\n"},
        {"end tags written", "<ul>\n<li>one</li>\n<li>two</li>\n</ul>\n<p>first</p>\n"},
    };
    for (const char* newline : {"\r\n", "\n", "\r"}) {
        for (const Page& page : pages) {
            // For a lone "\r", newline[1] is the string's closing zero, which tells CR from CRLF.
            SCOPED_TRACE(std::string(page.what) + (newline[0] == '\n' ? " LF" : newline[1] ? " CRLF" : " CR"));
            write("p.html", withLineEnds(std::string("<html><head><title>t</title></head>\n<body>\n") + page.body +
                                             "</body></html>\n",
                                         newline));
            // --save writes over p.html, so each later run formats what the one before it wrote.
            RunResult result = run({"p.html", "--format", "--save"});
            ASSERT_EQ(result.status, 0) << result.err;
            const std::string once = read("p.html");
            for (int again = 2; again <= 3; ++again) {
                result = run({"p.html", "--format", "--save"});
                ASSERT_EQ(result.status, 0) << result.err;
                // Compared with the first output rather than the previous one, so small changes
                // cannot add up unseen.
                EXPECT_EQ(read("p.html"), once) << "format number " << again;
            }
        }
    }
}
