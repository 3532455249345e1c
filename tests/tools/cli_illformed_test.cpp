// Pages with a few bytes that are not valid in their charset: they open in that charset with
// each such byte reported by line and column, come back unchanged when saved in it, and are
// refused in another charset unless replacement characters are asked for. Nothing is lost
// without a word.
#include "cli_fixture.h"

using cli_test::CliTest;
using cli_test::encode;
using cli_test::lineCount;
using cli_test::RunResult;

namespace {

constexpr int kSjis = CodeConv::CHARSET_SHIFT_JIS;

// A page declaring `charset` whose third line holds `stray` after "<body><p>天気", at its
// column 12 (the text encoded in `code`), and a body long enough that a stray byte is one
// of a few.
std::string strayPage(const std::string& charset, int code, const std::string& stray) {
    std::string body;
    for (int i = 0; i < 40; ++i) body += "<p>line " + std::to_string(i) + " 晴れ</p>\n";
    const std::string head = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
                             "\">\n<title>t</title></head>\n<body><p>天気";
    return encode(head, code) + stray + encode("</p>\n" + body + "</body></html>\n", code);
}

}  // namespace

TEST_F(CliTest, StrayBytesOpenInTheDeclaredCharsetAndComeBackUnchanged) {
    const struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> settings;
        std::string opened;   // the charset line
        std::string reported; // the ill-formed lines
    } cases[] = {
        {"one stray byte in UTF-8", strayPage("UTF-8", CodeConv::CHARSET_UTF8, "\xFF"), {},
         "charset: UTF-8 (detected)", "  ill-formed: 1 byte is not valid UTF-8, kept as read"},
        {"the charset given", strayPage("UTF-8", CodeConv::CHARSET_UTF8, "\xFF"), {"--input-charset", "UTF-8"},
         "charset: UTF-8 (as given)", "    line 3, column 12: 0xFF\n"},
        {"a character cut short", strayPage("UTF-8", CodeConv::CHARSET_UTF8, "\xE5\xA4"), {},
         "charset: UTF-8 (detected)", "    line 3, column 12: 0xE5\n    line 3, column 13: 0xA4\n"},
        {"a stray byte in Shift_JIS", strayPage("Shift_JIS", kSjis, "\xA0"), {},
         "charset: Shift_JIS (detected)", "    line 3, column 12: 0xA0\n"},
        {"a page cut inside its last character",
         encode("<html><head><meta charset=\"UTF-8\"><title>t</title></head><body><p>晴れ", CodeConv::CHARSET_UTF8) +
             "\xE5\xA4",
         {}, "charset: UTF-8 (detected)", "    line 1, column 69: 0xE5\n    line 1, column 70: 0xA4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", c.bytes);
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        args.insert(args.end(), {"--save-as", "same.html"});
        const RunResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.opened), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.reported), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("source: as read"), std::string::npos) << result.out;
        EXPECT_TRUE(read("same.html") == c.bytes) << "the bytes did not come back as they were";
    }
}

TEST_F(CliTest, StrayBytesAreRefusedInAnotherCharsetUnlessReplaced) {
    const std::string bytes = strayPage("UTF-8", CodeConv::CHARSET_UTF8, "\xFF");
    write("in.html", bytes);

    RunResult result = run({"in.html", "--save-as", "sjis.html", "--charset", "Shift_JIS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("cannot write 'sjis.html' in Shift_JIS: the page holds 1 byte not valid in UTF-8 "
                              "(first: line 3, column 12)"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("--replace-invalid"), std::string::npos) << result.err;
    EXPECT_FALSE(exists("sjis.html"));

    // Asked for, each byte becomes a replacement character: "?" where the charset has no
    // U+FFFD, U+FFFD where it has.
    result = run({"in.html", "--save-as", "sjis.html", "--charset", "Shift_JIS", "--replace-invalid", "--save-as",
                  "utf8.html", "--replace-invalid"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("1 ill-formed byte written as \"?\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("1 ill-formed byte written as U+FFFD"), std::string::npos) << result.out;
    std::string sjis = bytes;
    sjis.replace(sjis.find('\xFF'), 1, "?");
    sjis.replace(sjis.find("charset=UTF-8"), 13, "charset=Shift_JIS");
    EXPECT_TRUE(read("sjis.html") == encode(sjis, kSjis));
    std::string utf8 = bytes;
    utf8.replace(utf8.find('\xFF'), 1, "\xEF\xBF\xBD");
    EXPECT_TRUE(read("utf8.html") == utf8);
}

// More than a few: the page is in another charset, and is refused with the reason that fits.
TEST_F(CliTest, ManyIllFormedBytesAreAnotherCharset) {
    write("in.html", encode("<html><head><title>t</title></head><body><p>今日は良い天気です。</p></body></html>", kSjis));
    RunResult result = run({"in.html", "--input-charset", "UTF-8"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("are not valid UTF-8: the page is not in UTF-8"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("--input-charset"), std::string::npos) << result.err;
}
