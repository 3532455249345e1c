// The references zynedit writes into style sheets when files move or travel: a sheet that
// does not declare its charset is read by a browser in the charset of the page linking it,
// so a reference goes into it with its address in ASCII; a sheet that declares its charset
// gets the reference in that charset.
#include "cli_fixture.h"

using cli_test::CliTest;
using cli_test::RunResult;

namespace {

const char* const kPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Photos</title>\n"
    "<link rel=\"stylesheet\" href=\"css/site.css\"></head>\n"
    "<body><p class=\"a\">\xE5\x86\x99\xE7\x9C\x9F</p><p class=\"b\">b</p></body></html>\n";

class CliSiteCharsetTest : public CliTest {
protected:
    // A UTF-8 page, its sheet, and two pictures in img/, one with a Japanese name.
    void writeSite(const std::string& site, const std::string& sheet) const {
        write(site + "/index.html", kPage);
        write(site + "/css/site.css", sheet);
        write(site + "/img/\xE5\x86\x99\xE7\x9C\x9F.gif", "GIF89a");
        write(site + "/img/a.gif", "GIF89a");
    }
};

}  // namespace

TEST_F(CliSiteCharsetTest, MovingPicturesToAJapaneseFolderWritesTheSheetAsItDeclares) {
    const std::string rules = ".a { background: url(../img/%E5%86%99%E7%9C%9F.gif); }\n"
                              ".b { background: url(\"../img/a.gif?v=1\"); }\n";
    const std::string ascii = ".a { background: url(../%E7%94%BB%E5%83%8F/%E5%86%99%E7%9C%9F.gif); }\n"
                              ".b { background: url(\"../%E7%94%BB%E5%83%8F/a.gif?v=1\"); }\n";
    const std::string utf8 = ".a { background: url(../\xE7\x94\xBB\xE5\x83\x8F/\xE5\x86\x99\xE7\x9C\x9F.gif); }\n"
                             ".b { background: url(\"../\xE7\x94\xBB\xE5\x83\x8F/a.gif?v=1\"); }\n";
    const std::string sjis = ".a { background: url(../\x89\xE6\x91\x9C/\x8E\xCA\x90\x5E.gif); }\n"
                             ".b { background: url(\"../\x89\xE6\x91\x9C/a.gif?v=1\"); }\n";
    const struct {
        const char* name;
        std::string sheet;
        std::string written;
    } cases[] = {
        {"ascii", rules, ascii},
        {"utf8-text", "/* \xE5\x86\x99\xE7\x9C\x9F */\n" + rules, "/* \xE5\x86\x99\xE7\x9C\x9F */\n" + ascii},
        {"declared-utf8", "@charset \"UTF-8\";\n" + rules, "@charset \"UTF-8\";\n" + utf8},
        {"declared-sjis", "@charset \"Shift_JIS\";\n" + rules, "@charset \"Shift_JIS\";\n" + sjis},
        {"utf8-mark", "\xEF\xBB\xBF" + rules, "\xEF\xBB\xBF" + utf8},
    };
    for (const auto& c : cases) {
        writeSite(c.name, c.sheet);
        RunResult result = run({"--site", c.name, "--move", "img", "--to", "\xE7\x94\xBB\xE5\x83\x8F"});
        ASSERT_EQ(result.status, 0) << c.name << "\n" << result.err << result.out;
        EXPECT_EQ(read(std::string(c.name) + "/css/site.css"), c.written) << c.name;
    }
}

// A copy renames nothing: a sheet whose references already lead to their files in ASCII is
// copied byte for byte.
TEST_F(CliSiteCharsetTest, CopyingTheSiteKeepsAnAsciiSheetByteForByte) {
    const std::string sheet = ".a { background: url(../img/%E5%86%99%E7%9C%9F.gif); }\n";
    writeSite("site", sheet);
    RunResult result = run({"--site", "site", "--copy-site", "copy"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(read("copy/css/site.css"), sheet);
    EXPECT_EQ(result.out.find("rewrote: "), std::string::npos) << result.out;
}

// A sheet copied along with a page saved elsewhere is written for its new place in ASCII.
TEST_F(CliSiteCharsetTest, ASheetCopiedAlongWithAPageStaysAscii) {
    writeSite("site", ".a { background: url(../img/%E5%86%99%E7%9C%9F.gif); }\n");
    write("other/\xE7\x94\xBB\xE5\x83\x8F/.keep", "");
    RunResult result = run({"site/index.html", "--site", (dir / "other").string(), "--save-as",
                            (dir / "other/\xE7\x94\xBB\xE5\x83\x8F/p.html").string(), "--copy-files"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(read("other/\xE7\x94\xBB\xE5\x83\x8F/site.css"),
              ".a { background: url(%E5%86%99%E7%9C%9F.gif); }\n");
    EXPECT_TRUE(exists("other/\xE7\x94\xBB\xE5\x83\x8F/\xE5\x86\x99\xE7\x9C\x9F.gif"));
}

// A sheet whose file name is no UTF-8 (an old Latin-1 name) is read by its own name: its
// references follow the files a move takes elsewhere.
TEST_F(CliSiteCharsetTest, ASheetWithALatin1NameHasItsReferencesRewritten) {
    write("site/index.html", "<html><head><link rel=\"stylesheet\" href=\"css/caf%E9.css\"><title>t</title></head>"
                             "<body><p class=\"a\">a</p></body></html>\n");
    write("site/css/caf\xE9.css", ".a { background: url(../img/a.gif); }\n");
    write("site/img/a.gif", "GIF89a");
    const RunResult result = run({"--site", "site", "--move", "img", "--to", "pictures"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(read("site/css/caf\xE9.css"), ".a { background: url(../pictures/a.gif); }\n");
}

// A link a move writes in Japanese into an ASCII page that declares nothing is written in the
// page's charset, and the page declares it.
TEST_F(CliSiteCharsetTest, AnUndeclaredPageGivenAJapaneseLinkDeclaresItsCharset) {
    write("site/index.html", "<html><head><title>t</title></head><body><p><a href=\"old/a.html\">a</a></p></body></html>\n");
    write("site/old/a.html", "<html><head><title>a</title></head><body><p>a</p></body></html>\n");
    RunResult result = run({"--site", "site", "--move", "old", "--to", "\xE5\x86\x99\xE7\x9C\x9F"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(read("site/index.html"),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"><title>t</title></head>"
              "<body><p><a href=\"\x8E\xCA\x90\x5E/a.html\">a</a></p></body></html>\n");
    result = run({"site/index.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("charset: Shift_JIS (declared)"), std::string::npos) << result.out;
}

// A UTF-16 page with a byte-order mark rewritten by a site run keeps the mark, which alone
// makes a browser read it as UTF-16 (its META naming UTF-16 does not).
TEST_F(CliSiteCharsetTest, AUtf16PageRewrittenByASiteRunKeepsItsByteOrderMark) {
    const std::string html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-16\">"
                             "<title>t</title></head><body><img src=\"img/a.gif\"></body></html>\n";
    write("site/index.html", cli_test::encode(html, CodeConv::CHARSET_UTF16LE));
    ASSERT_EQ(read("site/index.html").substr(0, 2), "\xFF\xFE");
    write("site/img/a.gif", "GIF89a");
    const RunResult result = run({"--site", "site", "--move", "img", "--to", "pics"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    std::string moved = html;
    moved.replace(moved.find("img/a.gif"), 9, "pics/a.gif");
    EXPECT_TRUE(read("site/index.html") == cli_test::encode(moved, CodeConv::CHARSET_UTF16LE));
}
