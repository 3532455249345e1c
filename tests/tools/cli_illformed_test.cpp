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
         "charset: UTF-8 (declared)", "  ill-formed: 1 byte is not valid UTF-8, kept as read"},
        {"the charset given", strayPage("UTF-8", CodeConv::CHARSET_UTF8, "\xFF"), {"--input-charset", "UTF-8"},
         "charset: UTF-8 (as given)", "    line 3, column 12: 0xFF\n"},
        {"a character cut short", strayPage("UTF-8", CodeConv::CHARSET_UTF8, "\xE5\xA4"), {},
         "charset: UTF-8 (declared)", "    line 3, column 12: 0xE5\n    line 3, column 13: 0xA4\n"},
        {"a stray byte in Shift_JIS", strayPage("Shift_JIS", kSjis, "\xA0"), {},
         "charset: Shift_JIS (declared)", "    line 3, column 12: 0xA0\n"},
        {"a page cut inside its last character",
         encode("<html><head><meta charset=\"UTF-8\"><title>t</title></head><body><p>晴れ", CodeConv::CHARSET_UTF8) +
             "\xE5\xA4",
         {}, "charset: UTF-8 (declared)", "    line 1, column 69: 0xE5\n    line 1, column 70: 0xA4\n"},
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

namespace {

// A UTF-8 page whose third line holds `strays` bytes 0xFF (one after "天気" at column 12,
// the rest after it), more than a few for its size.
std::string manyStraysPage(int strays) {
    std::string stray;
    for (int i = 0; i < strays; ++i) stray += "\xFF ";
    return strayPage("UTF-8", CodeConv::CHARSET_UTF8, stray);
}

std::string replacedEach(std::string bytes, const std::string& with) {
    for (std::size_t at; (at = bytes.find('\xFF')) != std::string::npos;) bytes.replace(at, 1, with);
    return bytes;
}

}  // namespace

// Any number of them: refused with what the page declares and how to go on; read with
// replacement characters when asked, each counted and the first places listed.
TEST_F(CliTest, ManyIllFormedBytesOpenWithReplacementCharactersWhenAsked) {
    const std::string bytes = manyStraysPage(30);
    write("in.html", bytes);

    RunResult result = run({"in.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("it declares UTF-8, but 30 byte sequences are not valid UTF-8"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("--input-charset windows-1252 reads it"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--replace-invalid"), std::string::npos) << result.err;

    result = run({"in.html", "--input-charset", "UTF-8"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("30 byte sequences are not valid UTF-8: the page is not in UTF-8 (--replace-invalid"),
              std::string::npos)
        << result.err;

    result = run({"in.html", "--input-charset", "UTF-8", "--replace-invalid", "--save-as", "utf8.html", "--save-as",
                  "sjis.html", "--charset", "Shift_JIS"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: UTF-8 (as given)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("ill-formed: 30 byte sequences are not valid UTF-8, each read as U+FFFD"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("    line 3, column 12: 0xFF\n    line 3, column 14: 0xFF\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("    ... (10 more bytes)\n"), std::string::npos) << result.out;
    EXPECT_TRUE(read("utf8.html") == replacedEach(bytes, "\xEF\xBF\xBD"));
    // Shift_JIS has no U+FFFD: its replacement character is "?".
    std::string sjis = replacedEach(bytes, "?");
    sjis.replace(sjis.find("charset=UTF-8"), 13, "charset=Shift_JIS");
    EXPECT_TRUE(read("sjis.html") == encode(sjis, kSjis));
}

// A NUL or two in a long page are stray bytes: reported, kept as read, written back; a file
// of binary data is still refused, whatever charset it is read in.
TEST_F(CliTest, AFewNulBytesOpenAndComeBackBinaryDataIsRefused) {
    std::string body;
    for (int i = 0; i < 100; ++i) body += "<p>段落 " + std::to_string(i) + " の文章です。</p>\n";
    std::string bytes = encode("<html><head><title>t</title></head><body>\n" + body + "</body></html>\n",
                               CodeConv::CHARSET_UTF8);
    const std::size_t at = bytes.find("段落 50");
    bytes.insert(at, 1, '\0');
    write("in.html", bytes);
    RunResult result = run({"in.html", "--save-as", "same.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: UTF-8 (detected)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  NUL: 1 NUL byte (0x00), kept as read\n    line 52, column 4\n"), std::string::npos)
        << result.out;
    EXPECT_TRUE(read("same.html") == bytes) << "the NUL did not come back as it was";

    // Edited and saved in another charset, the NUL stays where it was.
    result = run({"in.html", "--select", "段落 51", "--bold", "--save-as", "sjis.html", "--charset", "Shift_JIS"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(read("sjis.html").find(std::string("<p>\0", 4) + encode("段落 50", kSjis)), std::string::npos);

    std::string noise(3000, '\0');
    unsigned seed = 12345;
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    write("old.html", noise);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"old.html"}, std::vector<std::string>{"old.html", "--input-charset", "Shift_JIS"},
          std::vector<std::string>{"old.html", "--input-charset", "UTF-8", "--replace-invalid"}}) {
        result = run(args);
        EXPECT_EQ(result.status, 1) << args.back();
        EXPECT_NE(result.err.find("it holds binary data, not a page"), std::string::npos) << result.err;
    }
}

// A page no charset reads is told what it declares, and what would read it: windows-1252,
// which reads every byte, or nothing zynedit reads for a charset it does not.
TEST_F(CliTest, ARefusalNamesTheDeclaredCharset) {
    // 0xFF starts a character in none of the charsets read here.
    std::string noise;
    for (int i = 0; i < 60; ++i) noise += "\xFF" "ab ";
    const struct Case {
        const char* name;
        std::string head;
        const char* reason;
        const char* fix;
    } cases[] = {
        {"a charset it does not read", "<meta charset=\"koi8-r\">",
         "it declares koi8-r, a charset zynedit does not read (it reads UTF-8", "convert it to UTF-8 first"},
        {"no declaration", "", "its charset cannot be told from its bytes, and it declares none",
         "--input-charset windows-1252 reads it"},
        {"a charset its bytes are far from", "<meta charset=\"EUC-JP\">", "it declares EUC-JP, but ",
         "--input-charset windows-1252 reads it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", "<html><head>" + c.head + "<title>t</title></head><body><p>" + noise + "</p></body></html>");
        const RunResult result = run({"in.html"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(lineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.fix), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("no other charset reads"), std::string::npos) << result.err;
    }
}

// A Shift_JIS pair that maps to nothing and ends in an ASCII byte (85 40, from pages made on
// another system) is read as browsers read it: the lead byte ill-formed, the ASCII byte its
// own character. The text around it is found, a UTF-8 save with replacement keeps the "@",
// and a plain save gives the bytes back.
TEST_F(CliTest, AnUnmappedPairEndingInAsciiKeepsItsAsciiCharacter) {
    const std::string bytes = strayPage("Shift_JIS", kSjis, "\x85\x40 here");
    write("in.html", bytes);
    RunResult result = run({"in.html", "--select", "@ here", "--save-as", "same.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("    line 3, column 12: 0x85\n"), std::string::npos) << result.out;
    EXPECT_TRUE(read("same.html") == bytes) << "the bytes did not come back as they were";

    result = run({"in.html", "--replace-invalid", "--charset", "UTF-8", "--save-as", "utf8.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string utf8 = read("utf8.html");
    EXPECT_NE(utf8.find("\xE5\xA4\xA9\xE6\xB0\x97\xEF\xBF\xBD@ here</p>"), std::string::npos) << utf8;
}
