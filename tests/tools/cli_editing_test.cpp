// Editing commands run from zynedit's command line over real page shapes, each reproduction
// the command line a user gave: what the saved page holds and what it must not hold.
#include "cli_fixture.h"

using namespace cli_test;

namespace {

// One row of the table. `commands` is spliced in between in.html and --save-as out.html, so a row
// with no commands tests loading and saving alone. `holds` and `never` are searched as plain
// substrings of the whole saved file: tag case, attribute quoting and line ends must match to the
// byte.
struct EditCase {
    const char* name;
    const char* page;
    std::vector<std::string> commands;  // between the page and --save-as
    // Each must be found, at whatever place and in whatever order.
    std::vector<std::string> holds;     // texts the saved page holds
    // Each is a sign of one particular wrong result; an empty list checks nothing.
    std::vector<std::string> never;     // texts it must not hold
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CliEditing : public CliTest {};

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" stands
// once in "aaa". `what` must not be empty, or the search would find the same place again without
// end. For the indented list the page has id="menu" once, so a sub-list that took a copy of the id
// would make 2 and fail.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// All rows share one scratch folder, and each writes in.html anew before its run. A text found or
// missing wrongly is reported and the loop goes on, while a failed run ends the whole test,
// leaving later rows untried.
TEST_F(CliEditing, SavedPagesHoldWhatTheCommandsAskedAndNothingMore) {
    const EditCase cases[] = {
        {"larger over blocks formats inside them, not the blank between them",
         "<html><body><p>one</p> <div>two</div></body></html>",
         {"--select-range", "one", "two", "--larger"},
         {"<p><font size=\"+1\">one</font></p> <div><font size=\"+1\">two</font></div>"},
         {"</p><font"}},
        {"larger then smaller leaves the text as it was, no empty FONT around it",
         "<html><body><p>one two</p></body></html>",
         {"--select", "two", "--larger", "--smaller"},
         {"<p>one two</p>"},
         {"<font"}},
        {"smaller over a line end between blocks", "<html><body><p>one</p>\n<p>two</p></body></html>",
         {"--select-range", "one", "two", "--smaller"},
         {"</p>\n<p>"},
         {"</p><font"}},
        {"typing over paragraphs leaves no emptied paragraph behind",
         "<html><body><p>one</p>\n<p>two</p>\n<p>three</p></body></html>",
         {"--select-range", "one", "two", "--type", "X"},
         {"<p>X</p>", "<p>three</p>"},
         {"<p></p>"}},
        {"Enter over paragraphs leaves the caret's paragraph alone",
         "<html><body><p>one</p>\n<p>two</p>\n<p>three</p></body></html>",
         {"--select-range", "one", "two", "--enter", "--type", "X"},
         {"<p><br></p><p>X</p>", "<p>three</p>"},
         {"<p></p>"}},
        {"an indented item's sub-list leaves the list's id to the list",
         "<html><body><ul id=\"menu\"><li>a</li><li>b</li></ul></body></html>",
         {"--caret-after", "b", "--indent"},
         {"<ul id=\"menu\"><li>a<ul><li>b</li></ul></li></ul>"},
         {}},
        {"Enter in a description breaks it where the caret stands",
         "<html><body><dl><dd>one two three</dd></dl></body></html>",
         {"--caret-after", "one two", "--enter", "--type", "X"},
         {"<dd>one two</dd><dt>X</dt><dd> three</dd>"},
         {"threeX", "three</dd><dt>X"}},
        {"text before the page opens the body, the page's head stays a head",
         "xx<html><head><title>T</title></head><body><p>b</p></body></html>",
         {},
         {"<head><title>T</title></head>", "<body>xx"},
         {"<body><head>", "xx <head>", "xx<head>"}},
        {"text before the page goes to the body also when the head holds template text",
         "item\n<html><head>{% block head %}<title>T</title>{% endblock %}</head><body><p>b</p></body></html>",
         {"--select", "item", "--bold"},
         {"<head>{% block head %}<title>T</title>{% endblock %}</head><body><b>item</b>\n<p>b</p>"},
         {"<head><b>", "<head>item"}},
        {"Enter in a NOSCRIPT breaks the line at the caret and typing goes on after the break",
         "<html><body><noscript><section>one two<br> three</section></noscript></body></html>",
         {"--caret-after", "one", "--enter", "--type", "X"},
         {"<noscript><section>one<br>X two<br> three</section></noscript>"},
         {"</section>X"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.page);
        // The order matters: the page comes first, then the row's commands in the order they are
        // to act, such as --enter before --type.
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        args.insert(args.end(), {"--save-as", "out.html"});
        const RunResult result = run(args);
        // Must come before the read: after a failed run, out.html could still be the page saved by
        // the row before, and the checks would judge that one.
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string saved = read("out.html");
        for (const std::string& text : c.holds) EXPECT_NE(saved.find(text), std::string::npos) << text << "\n" << saved;
        // The saved page is printed with the text, since a bare position would not show what went
        // wrong.
        for (const std::string& text : c.never) EXPECT_EQ(saved.find(text), std::string::npos) << text << "\n" << saved;
        // No id of the page stands twice after the edit.
        EXPECT_EQ(count(saved, "id=\"menu\""), count(c.page, "id=\"menu\"")) << saved;
    }
}

}  // namespace
