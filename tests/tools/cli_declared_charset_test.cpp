// Pages that declare windows-1252 or ISO-8859-1: read in it, written back byte for byte with
// their declaration as written, and in another charset with their letters.
#include "cli_fixture.h"

using cli_test::CliTest;
using cli_test::RunResult;

namespace {

std::string latin1Page(const std::string& charset, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\">\n<title>About</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

}  // namespace

TEST_F(CliTest, DeclaredLatin1KeepsItsDeclarationAndItsBytes) {
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Latin-1 letters", latin1Page("ISO-8859-1", "St\xE9phane \xA9 2024")},
        {"pure ASCII", latin1Page("ISO-8859-1", "Stephane (c) 2024")},
        {"windows-1252 quotes", latin1Page("windows-1252", "\x93" "caf\xE9\x94 \x96 na\xEFve")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        const RunResult result = run({"in.html", "--save-as", "same.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("charset: windows-1252 (declared)"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("source: as read"), std::string::npos) << result.out;
        EXPECT_TRUE(read("same.html") == c.bytes) << read("same.html");
    }

    // Written in UTF-8, the letters are those a browser shows.
    write("in.html", latin1Page("ISO-8859-1", "St\xE9phane \xA9 2024"));
    RunResult result = run({"in.html", "--save-as", "utf8.html", "--charset", "UTF-8"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(read("utf8.html") == latin1Page("UTF-8", "St\xC3\xA9phane \xC2\xA9 2024")) << read("utf8.html");

    // Typed into an ASCII page, an accented letter is written in the charset it declares.
    write("in.html", latin1Page("ISO-8859-1", "Stephane"));
    result = run({"in.html", "--caret-after", "Steph", "--type", "\xC3\xA9", "--save"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(read("in.html") == latin1Page("ISO-8859-1", "Steph\xE9" "ane")) << read("in.html");
}
