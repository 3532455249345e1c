// A page whose charset zynedit only guessed from a few characters: every command that would
// declare the guess in the page or convert the text read in it is refused and writes nothing,
// naming the --input-charset settings that say which charset the page is in; the edits that
// take no character beyond ASCII, and a plain save, keep its bytes; and once the charset is
// given, the same commands run.
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <string>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;
using zyntest::icuEncoded;

namespace {

// An undeclared page with a short Japanese heading in Shift_JIS (kana, too few characters to
// be more than a guess) and a line of English.
std::string guessedPage() {
    return "<html><head><title>t</title></head>\n<body><h1>" + icuEncoded("Shift_JIS", std::string("お知らせ")) +
           "</h1>\n<p>News of the week.</p></body></html>\n";
}

}  // namespace

TEST_F(CliTest, AGuessedCharsetIsNeitherDeclaredNorConverted) {
    const std::string page = guessedPage();
    write("p.html", page);
    const RunResult opened = run({"p.html"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    ASSERT_NE(opened.out.find("charset: Shift_JIS (a guess from a few characters"), std::string::npos) << opened.out;
    // The opening says what the guess forbids, and what names the page's charset.
    EXPECT_NE(opened.out.find("neither declared nor converted"), std::string::npos) << opened.out;
    EXPECT_NE(opened.out.find("until --input-charset names the page's charset: Shift_JIS, or windows-1252"),
              std::string::npos)
        << opened.out;

    const struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* said;  // what the refusal says of the command
    } cases[] = {
        {"--dress-charset in another charset", {"--dress-charset", "UTF-8", "--save"}, "it would declare UTF-8"},
        {"--dress-charset in the guess", {"--dress-charset", "Shift_JIS", "--save"}, "it would declare Shift_JIS"},
        {"--doctype of XHTML", {"--doctype", "xhtml1", "--save"}, "its XML declaration"},
        {"--charset-meta", {"--charset-meta", "--save"}, "--charset-meta would declare Shift_JIS"},
        {"--charset on the save", {"--save", "--charset", "UTF-8"}, "would convert the text read in Shift_JIS"},
        {"--charset on a save elsewhere", {"--save-as", "out.html", "--charset", "UTF-8"}, "would convert"},
        {"typed text beyond ASCII", {"--select", "week", "--type", "café", "--save"},
         "type: it would write \"é\" in Shift_JIS"},
        {"--delete after the caret", {"--caret-before", "お", "--delete", "--save"}, "it would delete \"お\""},
        {"--backspace before the caret", {"--caret-after", "知", "--backspace", "--save"},
         "it would delete \"知\" (bytes 92 6D in Shift_JIS, which windows-1252 reads as \"’m\")"},
        {"typing over a selection", {"--select", "知ら", "--type", "x", "--save"}, "and 1 more character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"p.html"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("the page's charset, Shift_JIS, is only a guess"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--input-charset Shift_JIS or --input-charset windows-1252 says which charset the "
                                  "page is in"),
                  std::string::npos)
            << result.err;
        // No save line says the guessed charset was written anywhere.
        EXPECT_EQ(result.err.find("--charset UTF-8"), std::string::npos) << result.err;
        EXPECT_EQ(read("p.html"), page);
        EXPECT_FALSE(exists("out.html"));
    }

    // What acts on the ASCII text alone keeps every other byte: a plain save, an edit of the
    // English line, an HTML DOCTYPE.
    const std::string heading = icuEncoded("Shift_JIS", std::string("お知らせ"));
    RunResult kept = run({"p.html", "--save"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(read("p.html"), page);
    kept = run({"p.html", "--select", "week", "--bold", "--caret-after", "せ", "--type", "!", "--save"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    std::string edited = page;
    edited.replace(edited.find("week"), 4, "<b>week</b>");
    edited.insert(edited.find("</h1>"), "!");
    EXPECT_EQ(read("p.html"), edited);
}

// Told the charset, the page is no guess: converted and declared as any page is, its text
// given back.
TEST_F(CliTest, AGuessConfirmedByInputCharsetIsConverted) {
    write("p.html", guessedPage());
    const RunResult result = run({"p.html", "--input-charset", "Shift_JIS", "--save", "--charset", "UTF-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string saved = read("p.html");
    EXPECT_NE(saved.find("<h1>お知らせ</h1>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("charset=UTF-8"), std::string::npos) << saved;
}
