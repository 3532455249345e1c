// zynedit run as a process on pages in a scratch folder: the bytes it writes, what it
// prints, its exit status, and the page it leaves alone.
#include "cli_fixture.h"
#include "cli_pages.h"

#include "support/TestData.h"
#include "support/TreeSnapshot.h"
#include "tools/CliText.h"

#include <algorithm>
#include <sstream>

using cli_test::CliTest;
using cli_test::encode;
using cli_test::lineCount;
using cli_test::listedChange;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

constexpr int kSjis = CodeConv::CHARSET_SHIFT_JIS;
constexpr int kUtf8 = CodeConv::CHARSET_UTF8;

// A page (UTF-8 text, CR LF line ends) that declares `charset`, with markup the serialiser
// must keep as written: mixed tag case, unquoted and single-quoted values, comments,
// references.
std::string page(const std::string& charset, const std::string& body) {
    std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                       "<HTML lang=ja>\r\n<head>\r\n";
    if (!charset.empty())
        head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">\r\n";
    // The title is Japanese, so the page holds non-ASCII text even when the body passed in is
    // plain ASCII. The body must bring its own line ends: nothing is put between it and the BODY
    // end tag.
    return head + "<title>天気</title>\r\n</head>\r\n<BODY bgcolor='#ffffff'>\r\n" + body +
           "</BODY>\r\n</HTML>\r\n";
}

// The tests count on what occurs here and how often. 良い stands twice, both times in the first
// paragraph, so a third occurrence can be asked for and refused; 今日は stands before Jerry, so a
// range from Jerry to it has no end. Changing the text means checking those cases.
const std::string kBody =
    "<!-- 見出し -->\r\n"
    "<H1 align=center>今日の天気</H1>\r\n"
    "<p>今日は良い天気です。&nbsp;明日も良い天気でしょう。</p>\r\n"
    "<P>Tom &amp; Jerry&copy;</P>\r\n";

// Changes the first occurrence alone, which matches what --select picks. When the words are
// missing it records a failure and returns the text unchanged, so the caller's comparison still
// runs and shows both sides.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Exactly one line, naming the program.
void expectOneLineReason(const RunResult& result, const std::string& words) {
    // Callers that do not care about the reason pass an empty string, which is found in any text;
    // the single line and the program's name at its start are still checked.
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_EQ(result.err.rfind("zynedit: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(words), std::string::npos) << result.err;
}

// What a run that saved nothing printed before it said so: the opening's report and the
// lines of its commands. Empty, and a failure, when the run did not say so.
std::string beforeNotSaved(const RunResult& result) {
    // The result is used as a prefix: the same run with a save added must begin with exactly this
    // text. Callers assert that it is not empty, because an empty prefix would match whatever was
    // printed.
    const std::size_t notSaved = result.out.find("not saved");
    EXPECT_NE(notSaved, std::string::npos) << result.out;
    return notSaved == std::string::npos ? std::string() : result.out.substr(0, notSaved);
}

}  // namespace

TEST_F(CliTest, ShiftJisPageSavedAsUtf8KeepsItsTextAndDeclaresUtf8) {
    const std::string source = page("Shift_JIS", kBody);
    const std::string bytes = encode(source, kSjis);
    write("in.html", bytes);

    RunResult result = run({"in.html", "--save-as", "out.html", "--charset", "utf-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: Shift_JIS (declared)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("errors: none"), std::string::npos) << result.out;
    // The whole file is compared, not just the text: apart from the charset's name in the META,
    // the mixed tag case, the unquoted values, the comment, the references and the CR LF ends must
    // come through the conversion.
    EXPECT_EQ(read("out.html"), replaced(source, "charset=Shift_JIS", "charset=UTF-8"));
    EXPECT_EQ(read("in.html"), bytes);

    // And back: the same bytes as the page it started from.
    result = run({"out.html", "--save-as", "back.html", "--charset", "Shift_JIS"});
    ASSERT_EQ(result.status, 0) << result.err;
    // This holds because the characters used have a Shift_JIS form and because the META is
    // rewritten in both directions; either one failing would show as a difference in bytes.
    EXPECT_EQ(read("back.html"), bytes);
}

// ICU's i18n library (charset detection among the legacy charsets, regular expressions) is
// loaded when a page needs it, not by every run; the dynamic loader's trace names each library
// it loads.
TEST_F(CliTest, IcuI18nLibraryIsLoadedOnlyWhenAPageNeedsIt) {
    // Without LD_DEBUG_OUTPUT the loader writes its trace to standard error, so in this test
    // result.err holds the trace as well as the program's own messages and cannot be expected to
    // be empty.
    const std::vector<std::string> trace = {"LD_DEBUG=files"};
    write("plain.html", page("UTF-8", kBody));
    RunResult result = run({"plain.html", "--save-as", "plain-out.html"}, trace);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("plain-out.html"), page("UTF-8", kBody));
    // Guards the check after it: if the loader wrote no trace at all, not finding the library's
    // name would prove nothing.
    ASSERT_NE(result.err.find("libc.so"), std::string::npos) << "no trace of the loader:\n" << result.err;
    EXPECT_EQ(result.err.find("libicui18n"), std::string::npos) << result.err;

    // Shift_JIS text without a declaration whose own scores leave EUC-JP far behind needs no
    // hint from ICU's detector.
    const std::string bytes = encode(page("", kBody), kSjis);
    // The empty charset leaves the META out, so the program has to detect the charset from the
    // bytes; the report must then say detected, not declared.
    write("legacy.html", bytes);
    result = run({"legacy.html", "--save-as", "legacy-out.html"}, trace);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: Shift_JIS (detected)"), std::string::npos) << result.out;
    EXPECT_EQ(read("legacy-out.html"), bytes);
    EXPECT_EQ(result.err.find("libicui18n"), std::string::npos) << result.err;

    // Two bytes that read as two half-width katakana in Shift_JIS and as one common kanji in
    // EUC-JP: a reading of kanji alone shows too little of Japanese to go without ICU's hints.
    write("close.html", "<html><body><p>\xcb\xdc</p></body></html>");
    result = run({"close.html", "--save-as", "close-out.html"}, trace);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("(a guess from a few characters"), std::string::npos) << result.out;
    // The one run here that must load the library. It also shows that the trace does name it when
    // it is loaded, which gives the two checks for its absence their meaning.
    EXPECT_NE(result.err.find("libicui18n"), std::string::npos) << result.err;
}

TEST_F(CliTest, BoldWrapsTheWordAndLeavesTheRestByteForByte) {
    const std::string source = page("Shift_JIS", kBody);
    write("in.html", encode(source, kSjis));

    const RunResult result = run({"in.html", "--select", "良い", "--bold", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The expected page is built in UTF-8 and then encoded, so the comparison is made on Shift_JIS
    // bytes. Both replaced and --select take the first 良い, the one after 今日は; the second stays as
    // it was.
    EXPECT_EQ(read("out.html"), encode(replaced(source, "良い", "<B>良い</B>"), kSjis));
    EXPECT_NE(result.out.find("bold: wrapped in <B>"), std::string::npos) << result.out;
    // The listing is UTF-8 although the page is Shift_JIS, so the words can be searched for as
    // they stand in this source.
    EXPECT_NE(result.out.find("+ <p>今日は<B>良い</B>天気です。"), std::string::npos) << result.out;
}

TEST_F(CliTest, SaveWritesThePageItselfOnlyWhenEveryCommandWorked) {
    const std::string source = page("UTF-8", kBody);
    write("in.html", source);

    // The first selection and its italic succeed; the second selection finds nothing, because 晴れ
    // is not in the page. The page must then keep its old bytes, without the italic that had
    // already worked in memory.
    RunResult result = run({"in.html", "--select", "Jerry", "--italic", "--select", "晴れ", "--bold", "--save"});
    EXPECT_EQ(result.status, 1);
    expectOneLineReason(result, "\"晴れ\" not found");
    EXPECT_EQ(read("in.html"), source);

    result = run({"in.html", "--select-nth", "2", "良い", "--italic", "--save"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The replacement names 明日も as well, since replaced changes the first match: 良い alone would
    // put the expected tags on occurrence 1 instead of 2.
    EXPECT_EQ(read("in.html"), replaced(source, "明日も良い", "明日も<I>良い</I>"));
    EXPECT_NE(result.out.find("(occurrence 2 of 2)"), std::string::npos) << result.out;
}

TEST_F(CliTest, FrameLoopIsRefusedWithTheLoopNamed) {
    // The loop is a.html to b.html and back to a.html. The second frame, c.html, is an ordinary
    // page and takes no part in it.
    const std::string a = "<html><frameset cols=\"50%,50%\"><frame src=\"b.html\"><frame src=\"c.html\"></frameset></html>";
    const std::string b = "<html><frameset rows=\"50%,50%\"><frame src=\"a.html\"></frameset></html>";
    write("a.html", a);
    write("b.html", b);
    write("c.html", "<html><body><p>c</p></body></html>");

    const RunResult result = run({"a.html", "--save-as", "out.html"});
    EXPECT_EQ(result.status, 1);
    expectOneLineReason(result, "cannot open 'a.html'");
    EXPECT_NE(result.err.find("loop"), std::string::npos) << result.err;
    // The reason must give the chain as file addresses in the order they load, b.html followed by
    // an arrow to the next. The folder before each name is the scratch folder, which differs from
    // run to run, so only the ends of the paths are checked.
    EXPECT_NE(result.err.find("/b.html -> file://"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("/a.html"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("message: Frames load each other in a loop"), std::string::npos) << result.out;
    // Refusing the page must leave no output behind, and neither page of the loop may be altered
    // by the attempt to open it.
    EXPECT_FALSE(exists("out.html"));
    EXPECT_EQ(read("a.html"), a);
    EXPECT_EQ(read("b.html"), b);
}

TEST_F(CliTest, FramesOutsideTheSiteAreNotFollowed) {
    write("a.html", "<html><frameset cols=\"50%,50%\"><frame src=\"b.html\"></frameset></html>");
    write("b.html", "<html><frameset rows=\"50%,50%\"><frame src=\"a.html\"></frameset></html>");
    // This page gives the site folder something to hold, and so makes the folder exist: a run
    // whose site folder is missing is refused. The frame pages stay outside it, and the same kind
    // of loop as in the test above then does not stop the opening.
    write("site/index.html", "<html><body><p>site</p></body></html>");
    const RunResult result = run({"a.html", "--site", "site"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("loop"), std::string::npos) << result.out;
}

TEST_F(CliTest, FailuresGiveOneLineAndLeaveThePageAlone) {
    const std::string plain = page("UTF-8", kBody);
    const std::string emoji = page("UTF-8", "<p>晴れ \xF0\x9F\x98\x80</p>\r\n");
    // Shift_JIS bytes with no declaration. The case that uses them forces the reading with
    // --input-charset utf-8, so the bytes themselves have to be refused.
    const std::string sjisAsUtf8 = encode(page("", kBody), kSjis);
    static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
    // The data holds zero bytes, so the length is given: a string made from the pointer alone
    // would end at the first of them, after eight bytes. The 1 taken off is the terminating zero
    // the compiler adds to the literal.
    const std::string binary(kPng, sizeof kPng - 1);
    struct Case {
        const char* name;
        std::string bytes;  // of in.html
        std::vector<std::string> args;
        // Status 2 is expected where the command line itself is wrong, such as an unknown command
        // or a missing argument, and 1 where a well-formed run could not be carried out.
        int status;
        const char* reason;
    } cases[] = {
        {"missing file", plain, {"none.html", "--save-as", "out.html"}, 1, "cannot open 'none.html': no such file"},
        {"a folder", plain, {".", "--save-as", "out.html"}, 1, "not a regular file"},
        {"text not found", plain, {"in.html", "--select", "雪", "--bold", "--save-as", "out.html"}, 1,
         "\"雪\" not found in the page"},
        {"fewer occurrences", plain, {"in.html", "--select-nth", "3", "良い", "--bold", "--save"}, 1,
         "occurs only 2 times"},
        {"range end before its start", plain, {"in.html", "--select-range", "Jerry", "今日は", "--bold", "--save"}, 1,
         "\"今日は\" not found after \"Jerry\""},
        {"range start not found", plain, {"in.html", "--select-range", "雪", "Jerry", "--bold", "--save"}, 1,
         "\"雪\" not found in the page"},
        {"range without its end", plain, {"in.html", "--select-range", "Jerry"}, 2, "--select-range needs a second text"},
        {"bold without a selection", plain, {"in.html", "--bold", "--save"}, 1, "no text is selected"},
        {"unwritable charset", emoji, {"in.html", "--save-as", "out.html", "--charset", "Shift_JIS"}, 1,
         "1 character has no Shift_JIS form (first: U+1F600 in line 8)"},
        {"unwritable charset over itself", emoji, {"in.html", "--charset", "euc-jp", "--save"}, 1, "no EUC-JP form"},
        {"binary data", binary, {"in.html", "--save-as", "out.html"}, 1, "cannot open 'in.html'"},
        {"bytes invalid in the charset given", sjisAsUtf8,
         {"in.html", "--input-charset", "utf-8", "--save-as", "out.html"}, 1, "are not valid UTF-8"},
        {"missing site folder", plain, {"in.html", "--site", "nowhere", "--save-as", "out.html"}, 1,
         "the site folder 'nowhere' does not exist"},
        {"missing folder of the output", plain, {"in.html", "--save-as", "no/such/out.html"}, 1, "does not exist"},
        {"unknown command", plain, {"in.html", "--blink-all", "--save"}, 2, "unknown command --blink-all"},
        {"unknown charset", plain, {"in.html", "--save-as", "out.html", "--charset", "latin-9"}, 2,
         "unknown charset 'latin-9'"},
        {"argument missing", plain, {"in.html", "--select"}, 2, "--select needs a text"},
        {"not an inline kind", plain, {"in.html", "--select", "良い", "--wrap", "table", "--save"}, 2,
         "'table' is no inline formatting kind"},
        {"no page", plain, {"--bold"}, 2, "no page given"},
        {"unknown answer", plain, {"in.html", "--answer", "maybe"}, 2, "unknown answer 'maybe'"},
        {"empty selection text", plain, {"in.html", "--select", "", "--bold"}, 2, "--select needs a text"},
        // A colour is #rgb, #rrggbb or one of HTML's sixteen names; the reason lists them.
        {"a word for a colour", plain, {"in.html", "--select", "良い", "--color", "bluish", "--save"}, 2,
         "'bluish' is no colour: --color takes #rrggbb, #rgb or one of black, silver, gray, white, maroon, red, "
         "purple, fuchsia, green, lime, olive, yellow, navy, blue, teal, aqua"},
        {"a CSS colour name", plain, {"in.html", "--select", "良い", "--colour", "rebeccapurple", "--save"}, 2,
         "'rebeccapurple' is no colour: --colour takes"},
        {"hex digits without #", plain, {"in.html", "--select", "良い", "--color", "bbbbbb", "--save"}, 2,
         "'bbbbbb' is no colour"},
        {"five hex digits", plain, {"in.html", "--select", "良い", "--color", "#12345", "--save"}, 2,
         "'#12345' is no colour"},
        {"a colour name with a space", plain, {"in.html", "--select", "良い", "--color", "red ", "--save"}, 2,
         "'red ' is no colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the cases start from different bytes and some of them
        // ask for a save over this very file.
        write("in.html", c.bytes);
        const RunResult result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        expectOneLineReason(result, c.reason);
        EXPECT_EQ(read("in.html"), c.bytes);
        // No case may create the output, so a file left by one would also show in the cases after
        // it; nothing is removed between them.
        EXPECT_FALSE(exists("out.html"));
        // The case that saves to no/such/out.html must not have made even the first of the missing
        // folders on its way to failing.
        EXPECT_FALSE(exists("no"));
    }
}

// A page larger than the pieces it is saved in: the bytes written before a failure never
// reach the target, and no temporary file stays; a save that succeeds is the whole page.
TEST_F(CliTest, BigPagesAreSavedWholeOrNotAtAll) {
    // 6000 lines of 21 bytes and a number of one to five digits come to 148,890 bytes in UTF-8.
    // The last number is 5999, so four digits are in fact the longest.
    std::string body;
    for (int i = 0; i < 6000; ++i) body += "<p>晴れ line " + std::to_string(i) + "</p>\r\n";
    const std::string plain = page("UTF-8", body);
    // The character that cannot be written comes last, so the failure is met after the rest of the
    // text. Its line is 7 of the page's head, 6000 paragraphs and 1 more: 6008.
    const std::string emoji = page("UTF-8", body + "<p>\xF0\x9F\x98\x80</p>\r\n");
    // One name is expected, so the order in which the folder is listed, which is not specified,
    // cannot matter.
    const std::vector<std::string> only{"in.html"};
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    };

    write("in.html", emoji);
    RunResult result = run({"in.html", "--charset", "Shift_JIS", "--save"});
    EXPECT_EQ(result.status, 1);
    expectOneLineReason(result, "1 character has no Shift_JIS form (first: U+1F600 in line 6008)");
    EXPECT_EQ(read("in.html"), emoji);
    // The page alone is left in the folder: a temporary file under any name would add an entry and
    // fail the comparison.
    EXPECT_EQ(entries(), only);

    // As read, in its own charset, the page comes back byte for byte; line ends changed
    // across the pieces, every CR LF becomes one LF.
    write("in.html", plain);
    result = run({"in.html", "--save-as", "out.html"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The pages are compared inside EXPECT_TRUE, which keeps a failure from printing both of them
    // in full.
    EXPECT_TRUE(read("out.html") == plain);
    result = run({"in.html", "--save-as", "lf.html", "--newline", "lf"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string lf = plain;
    // Erases the CR and leaves the LF behind it. The loop ends when no pair is left, so the
    // expected text has a single LF for each line end, also where a pair might fall across two
    // pieces of the save.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    EXPECT_TRUE(read("lf.html") == lf);
}

TEST_F(CliTest, EachEditingCommandReachesThePage) {
    // With these lower-case blocks new tags are expected in lower case, such as <i>, whereas a
    // page around kBody gets <B>. The last paragraph is ASCII, which gives the font and caret
    // cases a word to work on.
    const std::string body =
        "<h2>見出し</h2>\r\n<p>今日は良い天気です。</p>\r\n<p>second line</p>\r\n";
    struct Case {
        // What places the selection or the caret comes first, then the edit. The saved page is
        // searched for pieces rather than compared whole, so a case states just what its command
        // should bring about.
        std::vector<std::string> commands;
        std::vector<const char*> written;  // pieces the saved page holds
        std::vector<const char*> gone;     // pieces it no longer holds
    } cases[] = {
        {{"--select", "良い", "--italic"}, {"<i>良い</i>"}, {}},
        {{"--select", "良い", "--underline"}, {"<u>良い</u>"}, {}},
        {{"--select", "良い", "--strike"}, {"<s>良い</s>"}, {}},
        {{"--select", "良い", "--strong"}, {"<strong>良い</strong>"}, {}},
        {{"--select", "良い", "--em"}, {"<em>良い</em>"}, {}},
        {{"--select", "良い", "--wrap", "sup"}, {"<sup>良い</sup>"}, {}},
        {{"--select", "良い", "--bold", "--unwrap", "B"}, {"今日は良い天気"}, {"<b>", "<B>"}},
        {{"--select", "second", "--larger"}, {"<font size=\"+1\">second</font>"}, {}},
        {{"--select", "second", "--smaller"}, {"<font size=\"-1\">second</font>"}, {}},
        {{"--select", "second", "--color", "#0a0B0c"}, {"<font color=\"#0a0B0c\">second</font>"}, {}},
        {{"--select", "second", "--color", "#abc"}, {"color=\"#aabbcc\""}, {}},
        {{"--select", "second", "--color", "Navy"}, {"<font color=\"Navy\">second</font>"}, {}},
        {{"--select", "見出し", "--align", "right"}, {"<h2 align=\"right\">"}, {}},
        {{"--caret-after", "second", "--align", "center"}, {"<p align=\"center\">second line</p>"}, {}},
        {{"--select", "second", "--indent"}, {"<blockquote>"}, {}},
        {{"--select", "良い", "--delete"}, {"今日は天気です。"}, {}},
        {{"--caret-after", "今日は", "--backspace"}, {"今日良い天気"}, {}},
        {{"--caret-before", "天気", "--delete"}, {"今日は良い気です"}, {}},
        {{"--caret-after", "今日は", "--type", "とても"}, {"今日はとても良い天気"}, {}},
        {{"--select-range", "良い", "sec", "--bold"}, {"<b>良い天気です。</b>", "<b>sec</b>ond"}, {}},
        {{"--caret-after", "今日は", "--enter"}, {"今日は</p>", "<p>良い天気です。</p>"}, {}},
        {{"--caret-after", "second", "--shift-enter"}, {"second<br>"}, {}},
        {{"--doctype", "html5"}, {"<!DOCTYPE html>\r\n"}, {"4.01"}},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& a : c.commands) label += a + " ";
        SCOPED_TRACE(label);
        write("in.html", page("UTF-8", body));
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        // The page is saved in the charset it already has. The option must then change nothing in
        // the declaration, which is checked after the pieces.
        args.insert(args.end(), {"--save-as", "out.html", "--charset", "utf-8"});
        const RunResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        const std::string saved = read("out.html");
        for (const char* piece : c.written) EXPECT_NE(saved.find(piece), std::string::npos) << piece << "\n" << saved;
        for (const char* piece : c.gone) EXPECT_EQ(saved.find(piece), std::string::npos) << piece << "\n" << saved;
        EXPECT_NE(saved.find("charset=UTF-8"), std::string::npos) << saved;
        // A command can succeed without altering the page. That would be reported as no change,
        // and it would mean the case no longer tests its command.
        EXPECT_EQ(result.out.find(": no change"), std::string::npos) << result.out;

        // The change is listed from the block that holds it: the same lines as a comparison
        // of the whole page before and after.
        const int edits = int(std::count_if(c.commands.begin(), c.commands.end(), [](const std::string& a) {
            // Counts the commands that edit: words starting with two hyphens, except those that
            // select or place the caret. For --select 良い --bold --unwrap B that gives 2, for
            // --caret-after second --align center it gives 1.
            return a.rfind("--", 0) == 0 && a.rfind("--select", 0) != 0 && a.rfind("--caret", 0) != 0;
        }));
        // With two edits the page before and after shows their sum, not the change of either, so
        // such cases are left out. The opening must also have kept the source: otherwise the edit
        // would start from another text than the one this test wrote.
        if (edits == 1 && result.out.find("source: as read") != std::string::npos) {
            const std::vector<std::string> listed = listedChange(result.out);
            // The comparison is worked out here from the two whole texts by describeChange, while
            // the program lists from the block it edited. Equality covers the lines, their order
            // and their leading marks.
            EXPECT_EQ(listed, zynedit::describeChange(zynedit::fromUtf8(page("UTF-8", body)), zynedit::fromUtf8(saved)))
                << result.out;
        }
    }
}

// An edit whose element shares its lines with others is listed by those whole lines, read
// from the nodes beside it: the lines a comparison of the whole page before and after gives.
TEST_F(CliTest, AChangeIsListedByTheWholeLinesThatHoldIt) {
    // 300 rows, one to a line, make a long table. In one case the edited paragraph shares the line
    // of the table's end tag; in another the edit is in a further row of the same table.
    std::string rows;
    for (int i = 0; i < 300; ++i) rows += "<tr><td>cell " + std::to_string(i) + "</td></tr>\r\n";
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"after a table, on its last line", "<table>\r\n" + rows + "</table><p>edit here please</p>\r\n"},
        {"between texts on one line", "text before <p>edit here</p> text after\r\n<p>next</p>\r\n"},
        {"among list items", "<ul><li>one</li><li>edit here</li><li>three</li></ul>\r\n"},
        {"after a comment", "<!-- a note --><p>edit here</p><!-- another -->\r\n"},
        {"CR line ends", "<p>first</p>\r<div><p>edit here</p></div>\r<p>last</p>\r"},
        {"LF line ends", "<p>first</p>\n<p>a</p><p>edit here</p>\n"},
        {"a line end inside a start tag before it", "<div title=\"one\r\ntwo\"><p>edit here</p></div>\r\n"},
        {"a reference just before it", "<p>Tom &amp; <b>Jerry</b></p><p>edit here</p>\r\n"},
        {"in a cell of a long table", "<table>\r\n" + rows + "<tr><td>edit here</td><td>x</td></tr></table>\r\n"},
    };
    // The third word of each edit is its command, which the trace below uses as a label. The three
    // kinds are chosen to add tags, add text and remove text.
    const std::vector<std::vector<std::string>> edits{
        {"--select", "here", "--bold"}, {"--caret-after", "here", "--type", "!"}, {"--select", "here", "--delete"}};
    for (const Case& c : cases) {
        for (const std::vector<std::string>& edit : edits) {
            SCOPED_TRACE(std::string(c.name) + ", " + edit[2]);
            // The page's head has CR LF ends whatever the body uses, so the cases with CR or LF
            // bodies are pages of mixed line ends.
            write("in.html", page("UTF-8", c.body));
            std::vector<std::string> args{"in.html"};
            args.insert(args.end(), edit.begin(), edit.end());
            args.insert(args.end(), {"--save-as", "out.html"});
            const RunResult result = run(args);
            ASSERT_EQ(result.status, 0) << result.err << result.out;
            // A precondition rather than the point of the test: had the opening corrected the
            // page, the bytes written here would not be the text the edit changed, and the
            // comparison below would mix both changes.
            ASSERT_NE(result.out.find("source: as read"), std::string::npos) << result.out;
            const std::vector<std::string> listed = listedChange(result.out);
            // Two empty lists would compare equal, so a run that listed nothing has to be caught
            // separately.
            EXPECT_FALSE(listed.empty()) << result.out;
            EXPECT_EQ(listed, zynedit::describeChange(zynedit::fromUtf8(page("UTF-8", c.body)),
                                                      zynedit::fromUtf8(read("out.html"))))
                << result.out;
        }
    }
}

// What the subsystems built on the toolbox do when it edits reaches the page: the program
// installs their services at start, and a run that needs a missing one says so.
TEST_F(CliTest, DeletingTheLastCompletionButtonEndsTheElearningPage) {
    // These are the marks of an e-learning page that the test follows: the SCORM_VERSION META, the
    // script, and the two handlers on the BODY.
    const std::string head = "<html><head><title>t</title>\r\n<meta name=\"SCORM_VERSION\" content=\"1.2\">\r\n"
                             "<script type=\"text/javascript\" src=\"zynelapi.js\"></script>\r\n</head>\r\n";
    write("in.html", head +
                         "<body onload=\"ZynSCOInit();\" onunload=\"ZynSCOExit();\">\r\n<p>first</p>\r\n"
                         "<p><button name=\"ZYN_SCO_DONE\">done</button></p>\r\n<p>last</p>\r\n</body></html>\r\n");
    // The range runs from the paragraph before the button to the one after it, so the button goes
    // as part of a larger deletion and is not named by any command.
    const RunResult result = run({"in.html", "--select-range", "first", "last", "--delete", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(result.out.find("warning:"), std::string::npos) << result.out;
    const std::string saved = read("out.html");
    // Deleting the button alone would pass the first check and fail the next three: the META, the
    // script and the handler stand outside the selected range and must be taken away as a
    // consequence.
    EXPECT_EQ(saved.find("ZYN_SCO_DONE"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("SCORM_VERSION"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("zynelapi.js"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("ZynSCOInit"), std::string::npos) << saved;
}

TEST_F(CliTest, FormattingAndIndentKeepThePageTextInOrder) {
    struct Case {
        const char* name;
        const char* body;
        std::vector<std::string> commands;
        // In the first case the bold becomes two elements, because the DOCTYPE stands between the
        // words, and the SPAN is split so that the space and three stay plain. In the last, b
        // moves into a new list inside the item before it, and the line end that followed b stays,
        // which leaves an empty line.
        const char* written;  // the BODY's content saved
    } cases[] = {
        {"bold across a stray DOCTYPE", "<p>one<!doctype html><span>two three</span></p>",
         {"--select-range", "one", "two", "--bold"},
         "<p><b>one</b><!doctype html><b><span>two</span></b><span> three</span></p>"},
        {"indent over paragraphs on lines of their own", "<p>one</p>\r\n<p>two</p>",
         {"--select-range", "one", "two", "--indent"}, "<blockquote>one</blockquote>\r\n<blockquote>two</blockquote>"},
        {"indent over list items on lines of their own", "<ul>\r\n<li>a</li>\r\n<li>b</li>\r\n</ul>",
         {"--select", "b", "--indent"}, "<ul>\r\n<li>a<ul><li>b</li></ul></li>\r\n\r\n</ul>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", "<html><head><title>t</title></head><body>" + std::string(c.body) + "</body></html>");
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        args.insert(args.end(), {"--save-as", "out.html"});
        const RunResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        // The whole page is compared, so text that moved, was doubled or was lost would show, as
        // would line ends changed between the blocks.
        EXPECT_EQ(read("out.html"), "<html><head><title>t</title></head><body>" + std::string(c.written) + "</body></html>");
    }
}

TEST_F(CliTest, OutdentAndReformat) {
    // The quotation and the two paragraphs share a line, so the outdent and the formatting each
    // have something to do: the first takes the quotation away, the second puts the paragraphs on
    // lines of their own.
    write("in.html", "<html><head><title>t</title></head><body>\r\n"
                     "<blockquote><p>x</p></blockquote><p>a</p><p>b</p>\r\n</body></html>\r\n");
    const RunResult result = run({"in.html", "--select", "x", "--outdent", "--format", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string saved = read("out.html");
    EXPECT_EQ(saved.find("blockquote"), std::string::npos) << saved;
    // The breaks the formatting adds are CR LF, like the line ends already in the page.
    EXPECT_NE(saved.find("<p>x</p>\r\n<p>a</p>\r\n<p>b</p>\r\n"), std::string::npos) << saved;
    EXPECT_NE(result.out.find("format: source reformatted"), std::string::npos) << result.out;
}

// A DOCTYPE set on a page and the page formatted: the HTML start tag on the line after the
// DOCTYPE, with the page's own line end.
TEST_F(CliTest, DoctypeThenFormatPutsTheHtmlTagOnALineOfItsOwn) {
    // The same page is built with each line end in turn. Its HTML tag is first in the file, so the
    // DOCTYPE has to bring the break after it along.
    for (const std::string newline : {"\n", "\r\n"}) {
        SCOPED_TRACE(newline.size() == 1 ? "LF" : "CRLF");
        write("in.html", "<html>" + newline + "<head><title>t</title></head>" + newline + "<body>" + newline +
                             "<p>a</p>" + newline + "</body>" + newline + "</html>" + newline);
        const RunResult result = run({"in.html", "--doctype", "html5", "--format", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string saved = read("out.html");
        // Searching backwards from position 0 matches at the start alone, so nothing may stand
        // before the DOCTYPE, not even an empty line.
        EXPECT_EQ(saved.rfind("<!DOCTYPE html>" + newline + "<html>" + newline + "<head>" + newline, 0), 0u) << saved;
        // For the CR LF page the expected start already demands CR LF. For the LF page a CR could
        // still come in further down, so the whole text is searched.
        if (newline == "\n") {
            EXPECT_EQ(saved.find('\r'), std::string::npos) << saved;
        }
    }
}

TEST_F(CliTest, DressedCharsetIsWhatLaterSavesWrite) {
    write("in.html", page("UTF-8", kBody));
    // The save names no charset of its own, so the one it writes has to come from the dressing
    // command before it.
    const RunResult result = run({"in.html", "--dress-charset", "EUC-JP", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The expected file is the same page built with the other name and then encoded, so the
    // declaration and the bytes must have changed together.
    EXPECT_EQ(read("out.html"), encode(page("EUC-JP", kBody), CodeConv::CHARSET_EUC_JP));
    EXPECT_NE(result.out.find("save-as: out.html (EUC-JP"), std::string::npos) << result.out;
}

// The charset's declarations are listed from the nodes rewritten: the XML declaration's line
// too, read as it stood before from the undo log, not from a page written out twice.
TEST_F(CliTest, ADressedCharsetListsTheLinesOfEachDeclarationRewritten) {
    const std::string xhtmlHead =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
        "<head>\n";
    const std::string tail = "<title>t</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n";
    const struct {
        const char* name;
        std::string page;
        // Written without the two spaces that the run prints before each listed line; they are
        // added in the search below.
        std::vector<std::string> listed;
    } cases[] = {
        {"an XML declaration and a Content-Type META",
         "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n" + xhtmlHead +
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\" />\n" + tail,
         {"- <?xml version=\"1.0\" encoding=\"EUC-JP\"?>", "+ <?xml version=\"1.0\" encoding=\"UTF-8\"?>",
          "- <meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\" />",
          "+ <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"}},
        {"an XML declaration alone", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n" + xhtmlHead + tail,
         {"- <?xml version=\"1.0\" encoding=\"EUC-JP\"?>", "+ <?xml version=\"1.0\" encoding=\"UTF-8\"?>"}},
        {"a META CHARSET", "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"EUC-JP\">\n" + tail,
         {"- <meta charset=\"EUC-JP\">", "+ <meta charset=\"UTF-8\">"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.page);
        // The pages are ASCII, so turning EUC-JP into UTF-8 changes no byte of the text: the
        // declarations are the difference to be listed. In the first case they are two, with
        // unchanged lines between them.
        const RunResult result = run({"in.html", "--dress-charset", "utf-8", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err << result.out;
        const std::string saved = read("out.html");
        const std::vector<std::string> listed = listedChange(result.out);
        // Each line rewritten is listed, and only the lines a comparison of the whole page
        // before and after gives.
        for (const std::string& line : c.listed)
            EXPECT_NE(std::find(listed.begin(), listed.end(), "  " + line), listed.end()) << line << "\n" << result.out;
        // The search above does not notice extra lines; this comparison does. It also fixes the
        // order, so the XML declaration has to be listed before the META that follows it in the
        // page.
        EXPECT_EQ(listed, zynedit::describeChange(zynedit::fromUtf8(c.page), zynedit::fromUtf8(saved))) << result.out;
    }
}

TEST_F(CliTest, SaveOptionsBelongToTheSaveBeforeThem) {
    write("in.html", page("UTF-8", kBody));
    // An option before the first save holds for the run, and one after a save holds for that save
    // alone. So lf.html and bom.html get LF from the start of the line, while CR and Shift_JIS
    // stay with cr.html and the byte-order mark with bom.html.
    const RunResult result = run({"in.html", "--newline", "lf", "--save-as", "lf.html", "--save-as", "cr.html",
                                  "--newline", "cr", "--charset", "sjis", "--save-as", "bom.html", "--bom"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string source = page("UTF-8", kBody);
    std::string lf = source, cr = source;
    // The source has CR LF ends throughout, so dropping the CRs gives the LF page and dropping the
    // LFs gives the CR page.
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    cr.erase(std::remove(cr.begin(), cr.end(), '\n'), cr.end());
    EXPECT_EQ(read("lf.html"), lf);
    // The short name sjis was typed, yet the META has to carry Shift_JIS, the name the program
    // writes for it.
    EXPECT_EQ(read("cr.html"), encode(replaced(cr, "charset=UTF-8", "charset=Shift_JIS"), kSjis));
    std::string bom = read("bom.html");
    // That this page is UTF-8 with LF ends shows that the options of the save before it, CR and
    // Shift_JIS, did not carry over.
    EXPECT_EQ(bom, "\xEF\xBB\xBF" + lf);
    // Only the save that writes a byte-order mark says so.
    EXPECT_NE(result.out.find("bom.html (UTF-8 with a byte-order mark, "), std::string::npos) << result.out;
    // The first and the last match are at one place, so the words occur once; the check before it
    // has made sure that they occur at all.
    EXPECT_EQ(result.out.find("byte-order mark"), result.out.rfind("byte-order mark")) << result.out;
    EXPECT_NE(result.out.find("lf.html (UTF-8, "), std::string::npos) << result.out;
}

TEST_F(CliTest, ByteOrderMarkOfTheOwnCharsetIsKeptUnlessDropped) {
    const std::string source = "\xEF\xBB\xBF" + page("UTF-8", kBody);
    write("in.html", source);
    // Two saves in one run, with --no-bom after the second. The first must keep the mark, so the
    // option may not reach back to it.
    RunResult result = run({"in.html", "--save-as", "same.html", "--save-as", "plain.html", "--no-bom"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("same.html"), source);
    // The mark is three bytes in UTF-8; the rest of the file has to be unchanged.
    EXPECT_EQ(read("plain.html"), source.substr(3));
    EXPECT_NE(result.out.find("same.html (UTF-8 with a byte-order mark, "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("plain.html (UTF-8, "), std::string::npos) << result.out;
}

TEST_F(CliTest, DeclarationsFollowTheCharsetWritten) {
    // No META: a page whose Japanese is written in another charset than it was read in gets
    // one naming it (nobody could tell the bytes' charset otherwise).
    const std::string bare = page("", kBody);
    write("in.html", encode(bare, kSjis));
    RunResult result = run({"in.html", "--save-as", "plain.html", "--charset", "utf-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The META goes straight before the TITLE, and it is written in capitals. The exact text is
    // compared, so any other difference between the two pages would fail here.
    EXPECT_EQ(read("plain.html"),
              replaced(bare, "<title>", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\"><title>"));
    EXPECT_NE(result.out.find("(added: the page declared no charset and now holds non-ASCII text)"), std::string::npos)
        << result.out;
    result = run({"in.html", "--charset-meta", "--save-as", "meta.html", "--charset", "utf-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string meta = read("meta.html");
    // Lower-cased because this check is about the META being there with the right values, not
    // about the case it is written in.
    std::transform(meta.begin(), meta.end(), meta.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_NE(meta.find("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"),
              std::string::npos)
        << meta;
    EXPECT_NE(result.out.find("Content-Type META: \"text/html; charset=UTF-8\" (added)"), std::string::npos)
        << result.out;

    // An XML declaration and a META CHARSET name the charset written too.
    const std::string xhtml =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n<meta charset=\"Shift_JIS\" />\r\n"
        "<title>天気</title>\r\n</head>\r\n<body>\r\n<p>良い天気</p>\r\n</body>\r\n</html>\r\n";
    // Two declarations in one page, in the XML declaration and in the META. Both name the old
    // charset, so a save that rewrote just one would leave a page that contradicts itself.
    write("x.html", encode(xhtml, kSjis));
    result = run({"x.html", "--save-as", "x8.html", "--charset", "UTF-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string saved = read("x8.html");
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << saved;
    // The search stops before the end of the tag, so it does not fix how the element is closed.
    EXPECT_NE(saved.find("<meta charset=\"UTF-8\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<p>良い天気</p>"), std::string::npos) << saved;
    // The old name must be gone from the whole file, which covers both declarations at once.
    EXPECT_EQ(saved.find("Shift_JIS"), std::string::npos) << saved;
}

TEST_F(CliTest, ParseErrorsFoundAndCorrectedAreReported) {
    write("in.html", page("UTF-8", "<p>x</p>\r\n<table><tr><td>x</td></tr><p>外</p></table>\r\n"));
    // No save is asked for. Such a run still succeeds, reports what the opening found, and ends by
    // saying that nothing was saved.
    const RunResult result = run({"in.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The one fault is the P that stands in the TABLE outside a cell; the paragraph and the cell
    // before it are correct.
    EXPECT_NE(result.out.find("errors: 1 found, 1 corrected"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("message: Errors of the page were corrected."), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("source: changed on opening"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("not saved"), std::string::npos) << result.out;

    // The page is compared as it is written, piece by piece: a correction far into a long
    // page is still seen, and one at its very end too.
    std::string paragraphs;
    // 20,000 lines of 19 bytes and a number of one to five digits come to 468,890 bytes, so the
    // table that needs correcting lies far behind the start.
    for (int i = 0; i < 20000; ++i) paragraphs += "<p>paragraph " + std::to_string(i) + "</p>\r\n";
    write("long.html", page("UTF-8", paragraphs + "<table><tr><td>x</td></tr><p>外</p></table>\r\n"));
    EXPECT_NE(run({"long.html"}).out.find("source: changed on opening"), std::string::npos);
    write("long.html", page("UTF-8", paragraphs));
    // The counterpart of the check before it: the same paragraphs without the table at the end
    // must be reported as read, so the length alone does not cause the other verdict.
    EXPECT_NE(run({"long.html"}).out.find("source: as read"), std::string::npos);
}

// A page saved first is checked by that save, as it writes: the opening's report is the one
// the page gets without a save, whatever the save does after it.
TEST_F(CliTest, TheFirstSaveTellsWhetherThePageComesBackAsRead) {
    std::string paragraphs;
    for (int i = 0; i < 20000; ++i) paragraphs += "<p>paragraph " + std::to_string(i) + "</p>\r\n";
    const std::string corrected = "<table><tr><td>x</td></tr><p>外</p></table>\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        // May also hold --charset-meta, which is not an option of the save but acts on the page;
        // the loop below treats it apart for that reason.
        std::vector<std::string> save;  // the save and its options
        const char* source;             // the report's verdict
    } cases[] = {
        {"as read", page("UTF-8", kBody), {"--save-as", "out.html"}, "source: as read"},
        {"as read, over itself", page("UTF-8", kBody), {"--save"}, "source: as read"},
        {"with a byte-order mark", "\xEF\xBB\xBF" + page("UTF-8", kBody), {"--save-as", "out.html"},
         "source: as read"},
        {"byte-order mark dropped", "\xEF\xBB\xBF" + page("UTF-8", kBody), {"--save-as", "out.html", "--no-bom"},
         "source: as read"},
        {"corrected", page("UTF-8", corrected), {"--save-as", "out.html"}, "source: changed on opening"},
        {"corrected far into a long page, over itself", page("UTF-8", paragraphs + corrected), {"--save"},
         "source: changed on opening"},
        {"line ends changed by the save", page("UTF-8", kBody), {"--save-as", "out.html", "--newline", "lf"},
         "source: as read"},
        {"META added by the save", page("", kBody), {"--charset-meta", "--save-as", "out.html"}, "source: as read"},
        {"UTF-16", encode(page("UTF-16LE", kBody), CodeConv::CHARSET_UTF16LE), {"--save-as", "out.html"},
         "source: as read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        // The first run opens the page without saving and gives the report to compare with. From
        // the save's words it takes just --charset-meta, so that the two runs differ in the save
        // and its options and in nothing else.
        std::vector<std::string> args{"in.html"};
        for (const std::string& a : c.save)
            if (a == "--charset-meta") args.push_back(a);
        const RunResult opened = run(args);
        ASSERT_EQ(opened.status, 0) << opened.err;
        const std::string report = beforeNotSaved(opened);
        ASSERT_FALSE(report.empty());
        EXPECT_NE(report.find(c.source), std::string::npos) << report;

        args = {"in.html"};
        args.insert(args.end(), c.save.begin(), c.save.end());
        const RunResult saved = run(args);
        ASSERT_EQ(saved.status, 0) << saved.err;
        // The saving run has to begin with the report of the run without a save, character for
        // character. If it printed less than that, the shorter text fails the comparison.
        EXPECT_EQ(saved.out.substr(0, report.size()), report);
        // The search starts behind the report, so the words have to come from the line of the save
        // itself.
        EXPECT_NE(saved.out.find(" bytes)", report.size()), std::string::npos) << saved.out;
    }

    // A stray U+0000 stops the check's save, which is made again as any save: the page comes
    // back byte for byte. A page holding more than a few is refused before anything is written.
    const std::string nul = page("UTF-8", std::string("<p>a\0b</p>\r\n", 12));
    // The literal was given its length, 12 bytes: three for the start tag, three for a, the zero
    // byte and b, four for the end tag and two for the line end. Without it the string would stop
    // at the zero byte.
    write("in.html", nul);
    // The cases above left an out.html. It has to go, or the read below could find an old file
    // after a save that wrote nothing.
    fs::remove(dir / "out.html");
    RunResult result = run({"in.html", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("NUL: 1 NUL byte (0x00), kept as read"), std::string::npos) << result.out;
    EXPECT_TRUE(read("out.html") == nul);
    // Three zero bytes in 16, against one in the page before. That one was reported and kept; with
    // three the file is taken for binary data and refused.
    const std::string nuls = page("UTF-8", std::string("<p>a\0b\0c\0d</p>\r\n", 16));
    write("in.html", nuls);
    // Removed again, because the page with one zero byte was saved there and the refusal below is
    // checked by the file not existing.
    fs::remove(dir / "out.html");
    result = run({"in.html", "--save-as", "out.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("it holds binary data, not a page"), std::string::npos) << result.err;
    EXPECT_FALSE(exists("out.html"));
    result = run({"in.html", "--save"});
    EXPECT_EQ(result.status, 1);
    // Saving over the page itself must be refused too, with the three zero bytes left where they
    // are.
    EXPECT_TRUE(read("in.html") == nuls);
}

// In the Japanese charsets the first save compares the page's text with the file's, read
// again as the page is written: its verdict is the one an opening alone gives.
TEST_F(CliTest, TheFirstSaveTellsWhetherAJapanesePageComesBackAsRead) {
    std::string paragraphs;
    for (int i = 0; i < 3000; ++i) paragraphs += "<p>段落 " + std::to_string(i) + "</p>\r\n";
    // A P straight inside a TABLE, which the opening moves out. Behind the paragraphs it puts the
    // correction late in the page, so a check that stopped early would miss it.
    const std::string corrected = "<table><tr><td>x</td></tr><p>外</p></table>\r\n";
    // Bytes that read as a character with a second code (a vendor row read as the kanji the
    // table writes in another row): the page is as read, written back at the code it used.
    std::string vendorRow = encode(page("Shift_JIS", kBody), CodeConv::CHARSET_SHIFT_JIS);
    // Searching the encoded bytes for an ASCII tag works here because the second byte of a
    // Shift_JIS character is never below 0x40, while the less-than sign is 0x3C. The match is
    // therefore a real tag, not half of a character.
    vendorRow.insert(vendorRow.find("</BODY>"), "<p>\xED\x40</p>\r\n");
    struct Case {
        const char* name;
        std::string bytes;
        const char* source;
    } cases[] = {
        {"Shift_JIS as read", encode(page("Shift_JIS", paragraphs + kBody), CodeConv::CHARSET_SHIFT_JIS),
         "source: as read"},
        {"EUC-JP as read", encode(page("EUC-JP", paragraphs + kBody), CodeConv::CHARSET_EUC_JP), "source: as read"},
        {"a vendor row", vendorRow, "source: as read"},
        {"Shift_JIS corrected far into the page",
         encode(page("Shift_JIS", paragraphs + corrected), CodeConv::CHARSET_SHIFT_JIS),
         "source: changed on opening"},
        {"EUC-JP corrected", encode(page("EUC-JP", corrected), CodeConv::CHARSET_EUC_JP),
         "source: changed on opening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        // The opening alone is the reference: its verdict is reached without a save, and the
        // saving run has to print the same one.
        const RunResult opened = run({"in.html"});
        ASSERT_EQ(opened.status, 0) << opened.err;
        const std::string report = beforeNotSaved(opened);
        ASSERT_FALSE(report.empty());
        EXPECT_NE(report.find(c.source), std::string::npos) << report;

        const RunResult saved = run({"in.html", "--save-as", "out.html"});
        ASSERT_EQ(saved.status, 0) << saved.err;
        // Just the start is compared, since the save's own lines follow the report.
        EXPECT_EQ(saved.out.substr(0, report.size()), report);
    }
}

// A page saved after one edit of the selection or the caret is checked by that save too,
// which allows for the edit's block: the opening's report, and the edit's lines after it,
// are those the page gets without a save, whatever the page and wherever the edit.
TEST_F(CliTest, TheSaveAfterOneEditTellsWhetherThePageComesBackAsRead) {
    std::string paragraphs;
    for (int i = 0; i < 3000; ++i) paragraphs += "<p>paragraph " + std::to_string(i) + "</p>\r\n";
    const std::string corrected = "<table><tr><td>x</td></tr><p>外</p></table>\r\n";
    // Shared by most of the cases below. 良い天気 stands twice in kBody; the selection takes the
    // first, so the edit lies near the start of that body whatever is put before or after it.
    const std::vector<std::string> bold{"--select", "良い天気", "--bold"};
    std::string vendorRow = encode(page("Shift_JIS", kBody), CodeConv::CHARSET_SHIFT_JIS);
    // Put in front of the BODY's end tag, so it lies outside the block that the bold changes and
    // has to come back through the save's check, not through the edit.
    vendorRow.insert(vendorRow.find("</BODY>"), "<p>\xED\x40</p>\r\n");
    const std::string cp1252 = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                               "\r\n<title>t</title></head><body>\r\n<p>caf\xE9 ok</p>\r\n</body></html>\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        // Usually one edit, the case this test is about. One case has two, bold and then italic,
        // and must give the same verdict as a single edit.
        std::vector<std::string> commands;  // the edit, and what places it
        std::vector<std::string> save;      // the save and its options
        const char* source;                 // the report's verdict
        // Null where the page is not searched. The words are UTF-8 here and could not be found in
        // the bytes of a UTF-16 or EUC-JP page; the Shift_JIS cases that do search look for ASCII
        // words or for raw bytes.
        const char* written;                // in the saved page, its tags in either case
    } cases[] = {
        {"as read", page("UTF-8", kBody), bold, {"--save-as", "out.html"}, "source: as read", "<b>良い天気</b>"},
        {"as read, over itself", page("UTF-8", kBody), bold, {"--save"}, "source: as read", "<b>良い天気</b>"},
        {"with a byte-order mark", "\xEF\xBB\xBF" + page("UTF-8", kBody), bold, {"--save-as", "out.html"},
         "source: as read", "<b>良い天気</b>"},
        {"UTF-16", encode(page("UTF-16LE", kBody), CodeConv::CHARSET_UTF16LE), bold, {"--save-as", "out.html"},
         "source: as read", nullptr},
        {"the page's last text deleted", page("UTF-8", kBody), {"--select", "Jerry©", "--delete"},
         {"--save-as", "out.html"}, "source: as read", "<p>tom &amp; </p>"},
        {"typed at the page's start", page("UTF-8", kBody), {"--caret-before", "今日の", "--type", "晴れ"},
         {"--save-as", "out.html"}, "source: as read", "晴れ今日の天気"},
        {"corrected before the edit", page("UTF-8", corrected + kBody), bold, {"--save-as", "out.html"},
         "source: changed on opening", "<b>良い天気</b>"},
        {"corrected far after the edit, over itself", page("UTF-8", kBody + paragraphs + corrected), bold, {"--save"},
         "source: changed on opening", "<b>良い天気</b>"},
        {"Shift_JIS as read", encode(page("Shift_JIS", paragraphs + kBody), CodeConv::CHARSET_SHIFT_JIS),
         {"--select", "paragraph 2999", "--italic"}, {"--save-as", "out.html"}, "source: as read",
         "<i>paragraph 2999</i>"},
        {"EUC-JP corrected", encode(page("EUC-JP", corrected + kBody), CodeConv::CHARSET_EUC_JP), bold,
         {"--save-as", "out.html"}, "source: changed on opening", nullptr},
        // A character with a second code (see the vendor row above) goes back at the code read.
        {"Shift_JIS with a vendor row", vendorRow, bold, {"--save-as", "out.html"}, "source: as read", "\xED\x40"},
        {"Shift_JIS corrected far after the edit", encode(page("Shift_JIS", kBody + paragraphs + corrected), CodeConv::CHARSET_SHIFT_JIS),
         bold, {"--save"}, "source: changed on opening", nullptr},
        {"META added by the save", page("", kBody), bold, {"--charset-meta", "--save-as", "out.html"},
         "source: as read", "<b>良い天気</b>"},
        {"a NUL kept as read", page("UTF-8", std::string("<p>a\0b</p>\r\n", 12) + kBody), bold,
         {"--save-as", "out.html"}, "source: as read", "<b>良い天気</b>"},
        {"two edits", page("UTF-8", kBody), {"--select", "良い天気", "--bold", "--select", "Tom", "--italic"},
         {"--save-as", "out.html"}, "source: as read", "<i>tom</i>"},
        {"windows-1252, the edit unwritable in it", cp1252, {"--caret-after", "ok", "--type", "!"},
         {"--save-as", "out.html"}, "source: as read", "ok!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        for (const std::string& a : c.save)
            if (a == "--charset-meta") args.push_back(a);
        const RunResult edited = run(args);
        ASSERT_EQ(edited.status, 0) << edited.err;
        // This text holds the opening's report and the lines of the edit after it, so the
        // comparison below covers both and their order.
        const std::string report = beforeNotSaved(edited);
        ASSERT_FALSE(report.empty());
        EXPECT_NE(report.find(c.source), std::string::npos) << report;

        // The save's words are appended to the same commands, so the two runs share the page and
        // the edit.
        args.insert(args.end(), c.save.begin(), c.save.end());
        const RunResult saved = run(args);
        ASSERT_EQ(saved.status, 0) << saved.err;
        EXPECT_EQ(saved.out.substr(0, report.size()), report);
        EXPECT_NE(saved.out.find(" bytes)", report.size()), std::string::npos) << saved.out;
        // A save over the page itself has --save as its last word; the other cases write out.html.
        const std::string target = c.save.back() == "--save" ? "in.html" : "out.html";
        std::string written = read(target);
        // Lowers the ASCII capitals and leaves other bytes alone, because the new tags may be in
        // either case. The bytes looked for in the vendor row, 0xED and 0x40, lie outside A to Z
        // and so are not altered.
        std::transform(written.begin(), written.end(), written.begin(),
                       [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; });
        if (c.written) {
            EXPECT_NE(written.find(c.written), std::string::npos) << written;
        }
    }

    // A character the page's charset cannot hold stops the save; the report is the same.
    write("in.html", cp1252);
    const std::string opened = run({"in.html", "--caret-after", "ok", "--type", "雪"}).out;
    const RunResult refused = run({"in.html", "--caret-after", "ok", "--type", "雪", "--save-as", "out.html"});
    EXPECT_EQ(refused.status, 1);
    // The refused run must print what the run without a save prints, less its last line. Adding
    // that line back makes the two texts equal, which also shows that the refused save printed
    // nothing on standard output.
    EXPECT_EQ(refused.out + "not saved (no --save or --save-as given)\n", opened) << refused.out;

    // A command that stops the run before the save comes after the opening's report.
    write("in.html", page("UTF-8", corrected + kBody));
    // The page needs a correction, so its report is one that a run could lose or get wrong if it
    // stopped before the save that was to check the page.
    const std::string report = beforeNotSaved(run({"in.html"}));
    ASSERT_NE(report.find("source: changed on opening"), std::string::npos) << report;
    for (const std::vector<std::string>& stopped :
         {std::vector<std::string>{"--bold", "--save"}, {"--select", "雪", "--bold", "--save"},
          {"--select", "良い天気", "--bold", "--select", "雪", "--save"}}) {
        // The three runs stop at different points: an edit with nothing selected, a selection that
        // finds nothing, and a selection that fails after an edit has already been made.
        std::vector<std::string> stoppedArgs{"in.html"};
        stoppedArgs.insert(stoppedArgs.end(), stopped.begin(), stopped.end());
        const RunResult result = run(stoppedArgs);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out.substr(0, report.size()), report);
        // The reasons differ between the three runs and are checked elsewhere; here an empty text
        // is passed, so just the form of the message counts.
        expectOneLineReason(result, "");
    }
    // All three command lines end in --save, yet the page still has its first bytes, including the
    // fault that the opening corrects in memory.
    EXPECT_EQ(read("in.html"), page("UTF-8", corrected + kBody));
}

TEST_F(CliTest, HelpListsEveryCommand) {
    const RunResult result = run({"--help"});
    ASSERT_EQ(result.status, 0);
    // The space at the end of some names matters: --select, --save and --charset are also the
    // beginnings of longer commands, and without it the longer one in the help would satisfy the
    // search for the shorter.
    for (const char* command :
         {"--select ", "--select-nth", "--caret-before ", "--caret-after ", "--caret-before-nth", "--caret-after-nth",
          "--bold", "--italic", "--underline", "--strike", "--strong", "--em", "--wrap", "--unwrap", "--larger",
          "--smaller", "--color", "--align", "--indent", "--outdent", "--delete", "--backspace", "--enter",
          "--shift-enter", "--type", "--dress-charset", "--doctype", "--format", "--save ", "--save-as", "--charset ",
          "--newline", "--bom", "--no-bom", "--site", "--input-charset", "--charset-meta", "--answer", "--help"})
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
}

TEST_F(CliTest, ExamplePageIsShiftJisAndConvertsToUtf8) {
    const std::string example = (fs::path(ZYN_SOURCE_DIR) / "examples" / "shiki-sjis.html").string();
    ASSERT_TRUE(fs::exists(example));
    std::ifstream in(example, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    CodeConv converter;
    // The example is decoded here with CodeConv rather than by running zynedit, which gives the
    // expected text a source apart from the run that is tested.
    const char16_t* text = converter.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), kSjis, false);
    ASSERT_NE(text, nullptr);
    // A count of zero means that the bytes really are valid Shift_JIS; otherwise the expected page
    // would be built from damaged text.
    EXPECT_EQ(converter.GetInvalidCount(), 0);
    const std::string utf8 = CString(text).toUtf8();
    EXPECT_NE(utf8.find("content=\"text/html; charset=Shift_JIS\""), std::string::npos);
    EXPECT_NE(utf8.find("日本の四季"), std::string::npos);
    EXPECT_NE(bytes.find("\x93\xfa\x96\x7b"), std::string::npos);  // 日本 in Shift_JIS

    // The run works on a copy in the scratch folder, so the example in the source tree is not
    // touched.
    write("shiki.html", bytes);
    const RunResult result = run({"shiki.html", "--select", "四つの季節", "--bold", "--select", "日本の四季",
                                  "--align", "center", "--save-as", "shiki-utf8.html", "--charset", "UTF-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: Shift_JIS (declared), newline: CRLF"), std::string::npos) << result.out;
    // Three changes are expected in the decoded text and no others: the charset's name, the
    // alignment of the heading and the bold words. Each replacement takes the first match and
    // fails the test if there is none.
    std::string expected = replaced(utf8, "charset=Shift_JIS", "charset=UTF-8");
    expected = replaced(expected, "<h1>", "<h1 align=\"center\">");
    expected = replaced(expected, "四つの季節", "<b>四つの季節</b>");
    EXPECT_EQ(read("shiki-utf8.html"), expected);
}

// Every real page opened and saved without an edit comes back byte for byte, in the charset
// it is in (the shared test pages, skipped when they are absent).
TEST_F(CliTest, RealPagesOpenedAndSavedComeBackByteForByte) {
    const fs::path pages = zyntest::testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(pages);
    const std::vector<fs::path> files = zyntest::htmlFilesIn(pages);
    // With an empty list the loop below would not run and the test would pass without having
    // opened a page.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const RunResult result = run({file.string(), "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        // Read after the run on purpose or not, this is the file the run was given, so the output
        // is compared with the bytes that now stand in it.
        const std::string original = zyntest::fileBytes(file);
        EXPECT_TRUE(read("out.html") == original) << "saved bytes differ";
        // The verdict of the run has to agree with what the bytes show, so a save that is right
        // but reported as changed fails as well.
        EXPECT_NE(result.out.find("source: as read"), std::string::npos) << result.out;
        if (file.filename() == "python3.11-genindex-all.html") {
            // All ASCII for 1.6 MB, one UTF-8 character near the end.
            EXPECT_NE(result.out.find("charset: UTF-8"), std::string::npos) << result.out;
        }
    }
}

TEST_F(CliTest, Html5CharsetMetaIsRewrittenInItsFormAndTheTextComesBack) {
    // This head has the short META CHARSET form, which page() cannot produce, so the page is put
    // together here around the common body.
    const std::string source = "<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"Shift_JIS\">\r\n"
                               "<title>天気</title>\r\n</head>\r\n<body>\r\n" + kBody + "</body>\r\n</html>\r\n";
    write("in.html", encode(source, kSjis));
    const RunResult result = run({"in.html", "--save-as", "out.html", "--charset", "UTF-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: Shift_JIS (declared)"), std::string::npos) << result.out;
    const std::string saved = read("out.html");
    // The declaration is rewritten where it stands and in the form it had; the Japanese text, the
    // references and the line ends are covered by the same comparison.
    EXPECT_EQ(saved, replaced(source, "<meta charset=\"Shift_JIS\">", "<meta charset=\"UTF-8\">"));
    EXPECT_EQ(saved.find("Content-Type"), std::string::npos) << "no second declaration is added";
}

TEST_F(CliTest, NewMarkupTakesTheCaseOfThePage) {
    // The two pages differ in the case of their tags and in nothing else, so a difference between
    // the results comes from that. 題 stands in the heading alone, 良い in the paragraph alone.
    const std::string lower = "<html><head><title>t</title></head><body>\r\n<h1>題</h1>\r\n<p>良い天気</p>\r\n</body></html>\r\n";
    const std::string upper = "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n<H1>題</H1>\r\n<P>良い天気</P>\r\n</BODY></HTML>\r\n";
    const std::vector<std::string> edit = {"--select", "良い", "--bold", "--select", "題", "--align", "center",
                                           "--save-as", "out.html", "--charset", "UTF-8"};
    write("lower.html", encode(lower, kUtf8));
    std::vector<std::string> args{"lower.html"};
    args.insert(args.end(), edit.begin(), edit.end());
    ASSERT_EQ(run(args).status, 0);
    // Both additions are expected in lower case here, the new element as well as the name of the
    // new attribute.
    EXPECT_EQ(read("out.html"), replaced(replaced(lower, "<h1>", "<h1 align=\"center\">"), "良い", "<b>良い</b>"));

    write("upper.html", encode(upper, kUtf8));
    // The same commands are used again with another page, and out.html is overwritten; the
    // statuses are asserted so that an old output cannot be taken for a new one.
    args[0] = "upper.html";
    ASSERT_EQ(run(args).status, 0);
    // The attribute's name follows the page and becomes ALIGN, but its value stays in lower case
    // as it was given.
    EXPECT_EQ(read("out.html"), replaced(replaced(upper, "<H1>", "<H1 ALIGN=\"center\">"), "良い", "<B>良い</B>"));
}

// A page saved into a sub-folder: its relative links are written for the new place, so each
// still names the file it named; the input page is left as it was.
TEST_F(CliTest, SaveAsIntoAnotherFolderRewritesTheLinks) {
    // The links are of the kinds that need different treatment: a page with a fragment, a picture,
    // a style sheet, a fragment alone and an absolute address.
    const std::string source =
        "<html><head><title>t</title><link rel=\"stylesheet\" href=\"css/s.css\"></head><body>"
        "<a href=\"other.html#top\">o</a><img src=\"img/a.gif\"><a href=\"#here\">h</a>"
        "<a href=\"http://example.com/x.html\">x</a></body></html>";
    write("in.html", source);
    write("other.html", "<p>");
    write("img/a.gif", "GIF89a");
    write("css/s.css", "p{}");
    // Writing a file there makes the folder exist, since a save into a missing folder is refused.
    write("sub/deeper/.keep", "");

    RunResult result = run({"in.html", "--save-as", "sub/deeper/out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("in.html"), source);
    const std::string out = read("sub/deeper/out.html");
    // The new place is two folders down, so the relative links gain two steps up: img/a.gif
    // becomes ../../img/a.gif. The bare fragment still means the page itself and the absolute
    // address does not depend on the folder, so both stay.
    for (const char* link : {"href=\"../../other.html#top\"", "src=\"../../img/a.gif\"", "href=\"../../css/s.css\"",
                             "href=\"#here\"", "href=\"http://example.com/x.html\""})
        EXPECT_NE(out.find(link), std::string::npos) << link << "\n" << out;
    EXPECT_NE(result.out.find("the page is now sub/deeper/out.html"), std::string::npos) << result.out;
}

// With --copy-files a page saved into the site from outside it brings the files it needs
// along, and names the copies; nothing of the source changes.
TEST_F(CliTest, SaveAsWithCopyFilesTakesThePagesFilesAlong) {
    const std::string source = "<html><head><title>t</title></head><body><img src=\"img/a.gif\"></body></html>";
    // The page and its picture lie in outside, next to the site folder and not in it, so a link
    // kept as it was would lead out of the site.
    write("outside/in.html", source);
    write("outside/img/a.gif", "GIF89a");
    write("site/pages/.keep", "");

    RunResult result = run({"outside/in.html", "--site", (dir / "site").string(), "--save-as",
                            (dir / "site/pages/out.html").string(), "--copy-files"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(read("outside/in.html"), source);
    const std::string out = read("site/pages/out.html");
    const std::size_t src = out.find("src=\"");
    ASSERT_NE(src, std::string::npos) << out;
    // Takes the value between the quotes: the five characters skipped are src, the equals sign and
    // the opening quote. The link is read from the page because the test does not fix the name or
    // the place of the copy.
    const std::string link = out.substr(src + 5, out.find('"', src + 5) - src - 5);
    EXPECT_EQ(link.find("outside"), std::string::npos) << link;
    // The link is followed from the folder of the saved page, as a browser would do it. Finding
    // the picture's bytes there shows that the copy was made and that the link leads to it.
    EXPECT_EQ(read("site/pages/" + link), "GIF89a") << link << "\n" << result.out;
    EXPECT_NE(result.out.find("copied: "), std::string::npos) << result.out;
}
