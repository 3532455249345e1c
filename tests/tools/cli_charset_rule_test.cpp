// The page's charset by one rule from its bytes to the saved file: a declaration from
// any place holds, the opening says where the charset came from, the HEAD dressing names
// the page's own charset, --replace-invalid alone opens a page with many ill-formed bytes,
// and a page that declared nothing declares what non-ASCII text was written in.
#include "cli_fixture.h"
#include "cli_pages.h"

using cli_test::CliTest;
using cli_test::RunResult;
using cli_test::kLatinXhtml;

namespace {

std::string metaPage(const std::string& charset, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\">\n<title>About</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

}  // namespace

// An XHTML page declaring ISO-8859-1 only in its XML declaration is read as Latin-1, its
// words found, its declaration and bytes kept.
TEST_F(CliTest, AnXmlDeclarationAloneNamesTheCharset) {
    write("latin.xhtml", kLatinXhtml);
    const RunResult result = run({"latin.xhtml", "--select", "St\xC3\xA9phane", "--save-as", "out.xhtml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: windows-1252 (declared)"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Shift_JIS"), std::string::npos) << result.out;
    const std::string saved = read("out.xhtml");
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << saved;
    EXPECT_NE(saved.find("St\xe9phane \xa9 2024"), std::string::npos) << saved;
}

// The XML declaration and the META both saying ISO-8859-1 keep saying so; the opening never
// shows a value the page did not hold.
TEST_F(CliTest, AnXmlDeclarationBesideAMetaKeepsItsName) {
    std::string page = kLatinXhtml;
    page.replace(page.find("<title>"), 0, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\" />");
    write("both.xhtml", page);
    const RunResult result = run({"both.xhtml", "--save-as", "out.xhtml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("Shift_JIS"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("windows-1252\"?>"), std::string::npos) << result.out;
    const std::string saved = read("out.xhtml");
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << saved;
    EXPECT_NE(saved.find("charset=ISO-8859-1"), std::string::npos) << saved;
}

// The opening says truthfully where the charset came from.
TEST_F(CliTest, TheOpeningSaysWhetherTheCharsetWasDeclaredOrDetected) {
    const struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        const char* said;
    } cases[] = {
        {"a Content-Type META", metaPage("ISO-8859-1", "caf\xe9"), {}, "charset: windows-1252 (declared)"},
        {"a META CHARSET", "<meta charset=\"utf-8\"><p>caf\xC3\xA9</p>", {}, "charset: UTF-8 (declared)"},
        {"nothing", "<p>caf\xC3\xA9</p>", {}, "charset: UTF-8 (detected)"},
        {"a byte-order mark", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>", {}, "charset: UTF-8 (byte-order mark)"},
        {"a mislabelled Japanese page", metaPage("ISO-8859-1", cli_test::encode(
             "今日は東京で会議があります。新しい製品の紹介と、来年の計画について話し合う予定です。", 1)),
         {}, "charset: Shift_JIS (detected; it declares ISO-8859-1)"},
        {"the command line", metaPage("ISO-8859-1", "cafe"), {"--input-charset", "utf-8"}, "charset: UTF-8 (as given)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
    }
}

// HEAD dressing names the page's own charset, in the page's own words.
TEST_F(CliTest, DressingNamesThePagesOwnCharset) {
    write("latin.html", metaPage("ISO-8859-1", "caf\xe9"));
    RunResult result = run({"latin.html", "--doctype", "xhtml1", "--save-as", "x.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("+ <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Shift_JIS"), std::string::npos) << result.out;
    EXPECT_NE(read("x.html").find("caf\xe9"), std::string::npos);

    result = run({"latin.html", "--charset-meta", "--doctype", "html5", "--save-as", "h.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("Shift_JIS"), std::string::npos) << result.out;
    EXPECT_NE(read("h.html").find("charset=ISO-8859-1"), std::string::npos) << read("h.html");
    EXPECT_NE(read("h.html").find("caf\xe9"), std::string::npos);

    // A UTF-16 page is dressed for UTF-16, not for the system's default.
    const std::string utf16 = cli_test::encode("<html><head><title>t</title></head><body><p>日本</p></body></html>", 8);
    write("wide.html", utf16);
    result = run({"wide.html", "--doctype", "xhtml1", "--save-as", "w.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("Shift_JIS"), std::string::npos) << result.out;
}

// --replace-invalid alone opens a page with many ill-formed sequences in the charset it
// declares, and is not suggested again when given.
TEST_F(CliTest, ReplaceInvalidAloneOpensAPageWithManyIllFormedBytes) {
    std::string body;
    for (int i = 0; i < 300; ++i) body += std::string("caf\xC3\xA9 ") + (i % 2 ? "\xFF" : "\xFE");
    write("bad.html", "<html><head><meta charset=\"utf-8\"><title>t</title></head><body><p>" + body + "</p></body></html>");
    RunResult result = run({"bad.html", "--save-as", "out.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("--replace-invalid"), std::string::npos) << result.err;

    result = run({"bad.html", "--replace-invalid", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: UTF-8 (declared)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("300 byte sequences are not valid UTF-8, each read as U+FFFD"), std::string::npos)
        << result.out;
    const std::string saved = read("out.html");
    EXPECT_NE(saved.find("caf\xC3\xA9 \xEF\xBF\xBD"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('\xFF'), std::string::npos);

    // Without a declaration, in the charset that reads the most of it.
    write("bare.html", "<p>" + body + "</p>");
    result = run({"bare.html", "--replace-invalid"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(" (detected), newline"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(", each read as U+FFFD (--replace-invalid)"), std::string::npos) << result.out;
}

// Japanese typed into an ASCII page that declares nothing: the page declares the charset
// it is written in, and the save says so.
TEST_F(CliTest, AnUndeclaredPageDeclaresTheCharsetOfTheTextTypedIntoIt) {
    const std::string plain = "<html><head><title>t</title></head><body><p>hello</p></body></html>\n";
    write("plain.html", plain);
    RunResult result = run({"plain.html", "--save-as", "same.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("same.html"), plain) << "an ASCII page written back as it was declares nothing";

    result = run({"plain.html", "--select", "hello", "--type", "日本語", "--save-as", "typed.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Content-Type META: \"text/html; charset=Shift_JIS\" (added: the page declared no "
                              "charset and now holds non-ASCII text)"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(read("typed.html"), "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                                  "<title>t</title></head><body><p>" +
                                      cli_test::encode("日本語", 1) + "</p></body></html>\n");

    // Written in UTF-8 instead, it says UTF-8.
    result = run({"plain.html", "--select", "hello", "--type", "日本語", "--save-as", "utf8.html", "--charset", "utf-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(read("utf8.html").find("charset=UTF-8"), std::string::npos) << read("utf8.html");
}
