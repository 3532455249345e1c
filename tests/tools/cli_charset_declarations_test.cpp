// A page's charset declarations where the one rule meets its edges: a charset zynedit does not
// read is never exchanged for one whose bytes the page happens to fit, a save leaves every
// page that needs one declaring the charset it wrote, declarations that disagree are weighed
// as browsers weigh them, and the refusals name the real cause and a fix that works.
#include "cli_fixture.h"
#include "cli_pages.h"

#include <algorithm>

using cli_test::CliTest;
using cli_test::RunResult;
using cli_test::kLatinXhtml;

namespace {

std::string contentTypePage(const std::string& charset, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\">\n<title>t</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

const char* const kKorean = "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4 \xC7\xD1\xB1\xB9\xBE\xEE "
                            "\xC6\xE4\xC0\xCC\xC1\xF6\xC0\xD4\xB4\xCF\xB4\xD9";  // EUC-KR
const char* const kThai = "\xCA\xC7\xD1\xCA\xB4\xD5\xA4\xC3\xD1\xBA \xC0\xD2\xC9\xD2\xE4\xB7\xC2";  // TIS-620
const char* const kCyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0. \xD1\xE5\xE3\xEE\xE4\xED\xFF "
                              "\xF5\xEE\xF0\xEE\xF8\xE0\xFF \xEF\xEE\xE3\xEE\xE4\xE0.";  // windows-1251
const char* const kGreek = "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 \xEA\xFC\xF3\xEC\xE5, \xF3\xDE\xEC\xE5\xF1\xE1";  // windows-1253

}  // namespace

// Korean, Thai or any text in a charset zynedit does not read is refused in one line naming
// the charset the page declares; an ASCII page declaring such a charset keeps the declaration
// and its bytes, and text it cannot hold is refused naming that charset.
TEST_F(CliTest, APageDeclaringACharsetZyneditDoesNotReadIsNeverRelabelled) {
    const struct Refused {
        const char* name;
        std::string bytes;
        const char* said;
    } refused[] = {
        {"EUC-KR Korean", contentTypePage("EUC-KR", kKorean), "it declares EUC-KR, a charset zynedit does not read"},
        {"ks_c_5601-1987 Korean", contentTypePage("ks_c_5601-1987", kKorean),
         "it declares ks_c_5601-1987, a charset zynedit does not read"},
        {"TIS-620 Thai", contentTypePage("TIS-620", kThai), "it declares TIS-620, a charset zynedit does not read"},
        {"META CHARSET KOI8-R Cyrillic", "<meta charset=\"KOI8-R\"><p>" + std::string(kCyrillic) + "</p>\n",
         "it declares KOI8-R, a charset zynedit does not read"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        const RunResult result = run({"in.html", "--save-as", "out.html"});
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("it reads UTF-8"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(exists("out.html"));
    }

    for (const char* charset : {"KOI8-R", "EUC-KR", "Big5", "ISO-8859-15", "windows-1251", "ISO-8859-2"}) {
        SCOPED_TRACE(charset);
        const std::string ascii = contentTypePage(charset, "Hello, world");
        write("ascii.html", ascii);
        RunResult result = run({"ascii.html", "--save-as", "same.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: US-ASCII (it declares " + std::string(charset)), std::string::npos)
            << result.out;
        EXPECT_EQ(read("same.html"), ascii);

        // ASCII typed in is written; anything else is refused naming the declared charset.
        result = run({"ascii.html", "--caret-after", "Hello", "--type", "!", "--save-as", "typed.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(read("typed.html"), contentTypePage(charset, "Hello!, world"));
        result = run({"ascii.html", "--caret-after", "Hello", "--type", "\xC3\xA9", "--save"});
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find("it declares " + std::string(charset) + ", a charset zynedit does not write"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("Shift_JIS"), std::string::npos) << result.err;
        EXPECT_EQ(read("ascii.html"), ascii);
    }

    // Content beyond doubt in another charset outweighs the name, as for any declaration.
    write("utf8.html", contentTypePage("EUC-KR", "\xEC\x95\x88\xEB\x85\x95"));
    const RunResult result = run({"utf8.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: UTF-8 (detected; it declares EUC-KR)"), std::string::npos) << result.out;
}

// Whatever removed a page's declaration, a save that writes non-ASCII text in a charset its
// bytes cannot tell leaves the page declaring it, so that it opens again as it was written.
TEST_F(CliTest, EverySaveDeclaresTheCharsetItWroteWhenTheBytesCannotTellIt) {
    const struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> commands;
        const char* text;  // UTF-8, found in the page opened again
    } cases[] = {
        {"--doctype html5 on a page declared by its XML declaration", kLatinXhtml, {"--doctype", "html5"},
         "St\xC3\xA9phane"},
        {"--doctype html4", kLatinXhtml, {"--doctype", "html4"}, "St\xC3\xA9phane"},
        {"--doctype html4-strict", kLatinXhtml, {"--doctype", "html4-strict"}, "St\xC3\xA9phane"},
        {"--doctype none", kLatinXhtml, {"--doctype", "none"}, "St\xC3\xA9phane"},
        {"--input-charset and a letter typed",
         "<html><head><title>t</title></head><body><p>Stphane</p></body></html>\n",
         {"--input-charset", "windows-1252", "--caret-after", "St", "--type", "\xC3\xA9"}, "St\xC3\xA9phane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        args.insert(args.end(), {"--save-as", "out.html"});
        RunResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("(added: the page declared no charset and now holds non-ASCII text)"),
                  std::string::npos)
            << result.out;
        EXPECT_NE(read("out.html").find("charset=windows-1252"), std::string::npos) << read("out.html");

        result = run({"out.html", "--select", c.text});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: windows-1252 (declared)"), std::string::npos) << result.out;
    }

    // A page whose bytes tell their charset is written back as it was: nothing is added.
    const std::string japanese = "<html><head><title>t</title></head><body><p>" +
                                 cli_test::encode("今日は東京で会議があります。", CodeConv::CHARSET_SHIFT_JIS) +
                                 "</p></body></html>\n";
    write("sjis.html", japanese);
    RunResult result = run({"sjis.html", "--save-as", "same.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("same.html"), japanese);
    result = run({"sjis.html", "--input-charset", "Shift_JIS", "--save-as", "given.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("given.html"), japanese);
}

// A declaration, an XML declaration or a line the formatter adds takes the page's own line
// end: an LF page gets no CR byte.
TEST_F(CliTest, WhatASaveAddsTakesThePagesOwnLineEnd) {
    const std::string xhtml =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>t</title>\n</head>\n"
        "<body>\n<p>hello</p>\n</body>\n</html>\n";
    write("lf.html", xhtml);
    RunResult result = run({"lf.html", "--select", "hello", "--type", "日本語", "--save-as", "typed.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string typed = read("typed.html");
    EXPECT_EQ(typed.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n", 0), 0u) << typed;
    EXPECT_EQ(typed.find('\r'), std::string::npos) << typed;

    write("plain.html", "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                        "<title>t</title>\n</head>\n<body>\n<p>caf\xC3\xA9</p>\n</body>\n</html>\n");
    result = run({"plain.html", "--doctype", "xhtml1", "--format", "--save-as", "x.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("x.html").rfind("<?xml", 0), 0u) << read("x.html");
    EXPECT_EQ(read("x.html").find('\r'), std::string::npos) << read("x.html");
}

// Declarations that disagree: the first META in the page counts, as in a browser, and a page
// one of whose declarations reads it whole is opened in that one.
TEST_F(CliTest, TheFirstDeclarationCountsAndOneThatReadsThePageIsFollowed) {
    const std::string latin = "caf\xE9 na\xEFve";
    const std::string stale = "<html><head><meta charset=\"windows-1252\">\n"
                              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                              "<title>t</title></head><body><p>" + latin + "</p></body></html>\n";
    // The same with the stale META beyond the first 4 KB.
    std::string padded = stale;
    padded.insert(padded.find("<meta http-equiv"), "<!--" + std::string(5700, '-') + "-->\n");
    const std::string firstWrong = "<html><head><meta charset=\"utf-8\">\n"
                                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">\n"
                                   "<title>t</title></head><body><p>" + latin + "</p></body></html>\n";
    const struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"META CHARSET then a stale Content-Type META", stale, "charset: windows-1252 (declared)"},
        {"the stale META 5.7 KB on", padded, "charset: windows-1252 (declared)"},
        {"the first naming a charset its bytes are not in", firstWrong, "charset: windows-1252 (declared; it also declares"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        const RunResult result = run({"in.html", "--select", "caf\xC3\xA9", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
        EXPECT_NE(read("out.html").find(latin), std::string::npos) << read("out.html");
    }
}

// A few bytes beyond ASCII in an undeclared page are no Shift_JIS text, and an undeclared ASCII
// XHTML page is not declared Shift_JIS.
TEST_F(CliTest, AnUndeclaredPageIsNotTakenForShiftJisOnAFewBytes) {
    const std::string pound = "<html><head><title>t</title></head><body><p>Price: \xA3" "825</p></body></html>\n";
    write("pound.html", pound);
    RunResult result = run({"pound.html", "--save-as", "out.html"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_EQ(result.out.find("Shift_JIS"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("--input-charset windows-1252"), std::string::npos) << result.err;
    EXPECT_FALSE(exists("out.html"));
    // The fix the line gives works, and the page then says what it is.
    result = run({"pound.html", "--input-charset", "windows-1252", "--select", "\xC2\xA3" "825", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("out.html"), "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                                "<title>t</title></head><body><p>Price: \xA3" "825</p></body></html>\n");

    const std::string xhtml =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>t</title>\n</head>\n"
        "<body>\n<p>hello</p>\n</body>\n</html>\n";
    write("ascii.html", xhtml);
    result = run({"ascii.html", "--save-as", "same.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("same.html").find("Shift_JIS"), std::string::npos) << read("same.html");
}

// Refusals say what the page is and give a fix that works.
TEST_F(CliTest, RefusalsNameTheCauseAndAFixThatWorks) {
    std::string utf32 = "\xFF\xFE";
    utf32 += std::string(2, '\0');
    for (char c : std::string("<html><body><p>hello</p></body></html>")) utf32 += std::string{c, '\0', '\0', '\0'};
    write("utf32.html", utf32);
    RunResult result = run({"utf32.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("it is UTF-32 text"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("binary"), std::string::npos) << result.err;

    // Undeclared text in charsets zynedit does not read is not sent to a charset it does not
    // know either.
    for (const char* text : {kCyrillic, kGreek}) {
        write("in.html", "<html><head><title>t</title></head><body><p>" + std::string(text) + "</p></body></html>\n");
        result = run({"in.html"});
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find("convert"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("windows-1251 reads"), std::string::npos) << result.err;
    }

    // windows-1252 reads every byte: no line says that no other charset reads them, and the
    // charset it names opens the page.
    write("bad.html", "<meta charset=\"utf-8\"><p>caf\xE9 na\xEFve " + std::string(kGreek) + "</p>\n");
    result = run({"bad.html"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_EQ(result.err.find("no other charset reads"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--input-charset windows-1252"), std::string::npos) << result.err;
    result = run({"bad.html", "--input-charset", "windows-1252"});
    EXPECT_EQ(result.status, 0) << result.err;
}

// A UTF-16 XHTML page without a byte-order mark, declared only by its XML declaration, loses
// that declaration to --doctype html5: the save writes a byte-order mark and says so, so that
// the page (and a browser) reads it again as UTF-16.
TEST_F(CliTest, AnUnmarkedUtf16PageLeftUndeclaredGetsAByteOrderMark) {
    std::string xhtml = kLatinXhtml;
    xhtml.replace(xhtml.find("ISO-8859-1"), 10, "UTF-16");
    xhtml.replace(xhtml.find("St\xe9phane"), 9, "St\xC3\xA9phane");
    std::string page = cli_test::encode(xhtml, CodeConv::CHARSET_UTF16LE);
    if (page.rfind("\xFF\xFE", 0) == 0) page.erase(0, 2);
    ASSERT_EQ(page.substr(0, 4), std::string("<\0?\0", 4));
    write("in.xhtml", page);
    RunResult result = run({"in.xhtml", "--doctype", "html5", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("byte-order mark: written"), std::string::npos) << result.out;
    const std::string saved = read("out.html");
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(saved.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_EQ(saved.find(std::string("x\0m\0l\0", 6)), std::string::npos) << "the XML declaration is gone";

    result = run({"out.html", "--select", "St\xC3\xA9phane"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: UTF-16LE"), std::string::npos) << result.out;

    // A page that keeps its declaration keeps its lack of a mark.
    result = run({"in.xhtml", "--select", "St\xC3\xA9phane", "--bold", "--save-as", "kept.xhtml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("kept.xhtml").substr(0, 4), std::string("<\0?\0", 4));
}

// What a save or a DOCTYPE change cannot do as asked is said: ISO-8859-1 is written (and
// declared) as windows-1252, a Shift_JIS page has no byte-order mark, an .xhtml file made
// HTML is read by no browser; --doctype none takes the DOCTYPE's line with it.
TEST_F(CliTest, WhatCannotBeDoneAsAskedIsSaid) {
    write("utf8.html", "<html><head><meta charset=\"UTF-8\"><title>t</title></head><body><p>St\xC3\xA9phane</p></body></html>\n");
    RunResult result = run({"utf8.html", "--charset", "iso-8859-1", "--save-as", "latin.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("  note: iso-8859-1 is written as windows-1252, the charset browsers read for that label"),
              std::string::npos)
        << result.out;
    EXPECT_NE(read("latin.html").find("<meta charset=\"windows-1252\"><title>t</title></head><body><p>St\xE9phane"),
              std::string::npos)
        << read("latin.html");
    write("page.xhtml", kLatinXhtml);

    write("sjis.html", "<html><head><meta charset=\"Shift_JIS\"><title>t</title></head><body><p>" +
                           cli_test::encode("天気", CodeConv::CHARSET_SHIFT_JIS) + "</p></body></html>\n");
    result = run({"sjis.html", "--bom", "--save-as", "marked.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("  byte-order mark: none written, since Shift_JIS has none"), std::string::npos)
        << result.out;
    EXPECT_EQ(read("marked.html"), read("sjis.html"));

    result = run({"page.xhtml", "--doctype", "html5", "--save-as", "html5.xhtml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("  note: the page is now HTML, which browsers do not read from an .xhtml file"),
              std::string::npos)
        << result.out;
    result = run({"page.xhtml", "--doctype", "xhtml1-strict", "--save-as", "strict.xhtml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("note: the page is now HTML"), std::string::npos) << result.out;

    for (const std::string page : {"<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n",
                                   "<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                   "\"x.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title>"
                                   "</head><body><p>x</p></body></html>\n"}) {
        write("typed.html", page);
        result = run({"typed.html", "--doctype", "none", "--save-as", "none.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string saved = read("none.html");
        EXPECT_EQ(saved.find("\n\n"), std::string::npos) << saved;
        EXPECT_NE(saved.front(), '\n') << saved;
    }
}
