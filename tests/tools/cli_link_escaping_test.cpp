// The links zynedit writes when a page or a file it links changes place keep the form the page
// gave them: a link written escaped ("r%C3%A9sum%C3%A9.pdf") is written escaped, one written raw
// stays raw where the page's charset holds it and is escaped where it does not, and a link that
// leads where it led is left as written. Each link is then resolved as a browser resolves it.
#include "cli_fixture.h"
#include "link_check.h"

#include <utility>
#include <regex>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

enum class PageKind { Utf8, ShiftJis, UndeclaredAscii };

// A page of the kind with one link, as bytes of its charset.
std::string pageBytes(PageKind kind, const std::string& href) {
    std::string head, text = "Resume";
    int charset = CodeConv::CHARSET_UTF8;
    switch (kind) {
    case PageKind::Utf8:
        head = "<meta charset=\"UTF-8\">\n";
        text = "\xE5\xB1\xA5\xE6\xAD\xB4\xE6\x9B\xB8";  // 履歴書
        break;
    case PageKind::ShiftJis:
        head = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n";
        text = "\xE5\xB1\xA5\xE6\xAD\xB4\xE6\x9B\xB8";
        charset = CodeConv::CHARSET_SHIFT_JIS;
        break;
    case PageKind::UndeclaredAscii: break;
    }
    return cli_test::encode("<!DOCTYPE html>\n<html>\n<head>\n" + head + "<title>t</title>\n</head>\n<body>\n<p>" +
                                text + "</p>\n<p><a href=\"" + href + "\">cv</a></p>\n</body>\n</html>\n",
                            charset);
}

// The HREF of a page's bytes, as written.
std::string hrefOf(const std::string& bytes) {
    static const std::regex href("href=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(bytes, m, href) ? m[1].str() : std::string("(none)");
}

int charsetOf(PageKind kind) {
    return kind == PageKind::ShiftJis ? CodeConv::CHARSET_SHIFT_JIS : CodeConv::CHARSET_UTF8;
}

const char* const kLatinName = "r\xC3\xA9sum\xC3\xA9.pdf";  // résumé.pdf
const char* const kKanjiName = "\xE5\xB1\xA5\xE6\xAD\xB4.pdf";  // 履歴.pdf

struct LinkCase {
    const char* name;
    PageKind kind;
    std::string written;  // the link as the page writes it (UTF-8 text)
    std::string file;     // the name of the file it leads to
};

const LinkCase kEscapedLinks[] = {
    {"utf8-escaped", PageKind::Utf8, "r%C3%A9sum%C3%A9.pdf", kLatinName},
    {"sjis-escaped-latin", PageKind::ShiftJis, "r%C3%A9sum%C3%A9.pdf", kLatinName},
    {"sjis-escaped-kanji", PageKind::ShiftJis, "%E5%B1%A5%E6%AD%B4.pdf", kKanjiName},
    {"ascii-escaped-latin", PageKind::UndeclaredAscii, "r%C3%A9sum%C3%A9.pdf", kLatinName},
    {"ascii-escaped-kanji", PageKind::UndeclaredAscii, "%E5%B1%A5%E6%AD%B4.pdf", kKanjiName},
};

// Raw in a charset that holds them.
const LinkCase kRawLinks[] = {
    {"utf8-raw", PageKind::Utf8, kLatinName, kLatinName},
    {"sjis-raw-kanji", PageKind::ShiftJis, kKanjiName, kKanjiName},
};

// One way of changing places: the command line (SITE stands for the site's folder, FILE for
// the linked file's name), where the page and the linked file are afterwards (relative to
// the scratch folder), and what comes before the link as the page wrote it.
struct Operation {
    const char* name;
    std::vector<std::string> args;
    std::string page;
    std::string folder;
    std::string prefix;
};

std::string substituted(std::string text, const std::string& site, const std::string& file) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"SITE", site}, {"FILE", file}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

const Operation kOperations[] = {
    {"copy", {"--site", "SITE", "--copy-site", "SITE-copy"}, "SITE-copy/index.html", "SITE-copy", ""},
    {"move", {"--site", "SITE", "--move", "index.html", "--to", "sub/index.html"}, "SITE/sub/index.html", "SITE", "../"},
    {"saveas", {"SITE/index.html", "--save-as", "SITE/sub/i2.html"}, "SITE/sub/i2.html", "SITE", "../"},
    // Outside the site: the file is copied beside the page.
    {"saveas-copyfiles",
     {"--site", "SITE", "SITE/index.html", "--save-as", "SITE-out/i2.html", "--copy-files"},
     "SITE-out/i2.html",
     "SITE-out",
     ""},
    {"movefile", {"--site", "SITE", "--move", "FILE", "--to", "sub/FILE"}, "SITE/index.html", "SITE/sub", "sub/"},
};

class CliLinkEscapingTest : public CliTest {
protected:
    // Runs the operation on a site of its own for the case; answers the page written.
    void check(const LinkCase& c, const Operation& op) {
        const std::string site = std::string(op.name) + "-" + c.name;
        const std::string page = pageBytes(c.kind, c.written);
        write(site + "/index.html", page);
        write(site + "/" + c.file, "%PDF-1.4\n");
        fs::create_directories(dir / site / "sub");
        fs::create_directories(dir / (site + "-out"));
        std::vector<std::string> args;
        for (const std::string& arg : op.args) args.push_back(substituted(arg, site, c.file));
        const RunResult result = run(args);
        const std::string label = std::string(op.name) + " " + c.name;
        ASSERT_EQ(result.status, 0) << label << "\n" << result.err << result.out;
        const std::string pagePath = substituted(op.page, site, c.file);
        const std::string written = read(pagePath);
        const std::string expected = op.prefix + c.written;
        EXPECT_EQ(hrefOf(written), cli_test::encode(expected, charsetOf(c.kind))) << label;
        // Where the link leads, read as a browser reads it.
        const link_check::Resolved resolved = link_check::resolveLink(expected, dir / pagePath, dir / site);
        EXPECT_EQ(resolved.path, (dir / substituted(op.folder, site, c.file) / c.file).lexically_normal()) << label;
        EXPECT_TRUE(fs::is_regular_file(resolved.path)) << label;
    }
};

}  // namespace

TEST_F(CliLinkEscapingTest, EscapedLinksStayEscapedThroughCopyMoveAndSaveAs) {
    for (const Operation& op : kOperations)
        for (const LinkCase& c : kEscapedLinks) check(c, op);
}

TEST_F(CliLinkEscapingTest, RawLinksStayRawWhereTheCharsetHoldsThem) {
    for (const Operation& op : kOperations)
        for (const LinkCase& c : kRawLinks) check(c, op);
}

// A copy of the site changes no link: every page is copied byte for byte.
TEST_F(CliLinkEscapingTest, ACopiedSiteKeepsItsEscapedLinksByteForByte) {
    for (const LinkCase& c : kEscapedLinks) {
        const std::string page = pageBytes(c.kind, c.written);
        write(std::string(c.name) + "/index.html", page);
        write(std::string(c.name) + "/" + c.file, "%PDF-1.4\n");
        const RunResult result = run({"--site", c.name, "--copy-site", std::string(c.name) + "-copy"});
        ASSERT_EQ(result.status, 0) << c.name << "\n" << result.err << result.out;
        EXPECT_EQ(read(std::string(c.name) + "-copy/index.html"), page) << c.name;
    }
}

// A link written raw that a move leads into a folder whose name the page's charset cannot hold
// is written escaped; where the charset holds it, raw.
TEST_F(CliLinkEscapingTest, ARawLinkIsEscapedWhereThePageCharsetCannotHoldItsNewPlace) {
    const struct {
        const char* name;
        PageKind kind;
        std::string folder;    // the file's new folder
        std::string expected;  // the link written (UTF-8 text)
    } cases[] = {
        {"ascii-latin", PageKind::UndeclaredAscii, "\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9/a.pdf"},
        {"sjis-latin", PageKind::ShiftJis, "\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9/a.pdf"},
        {"sjis-kanji", PageKind::ShiftJis, "\xE5\xB1\xA5\xE6\xAD\xB4", "\xE5\xB1\xA5\xE6\xAD\xB4/a.pdf"},
        {"utf8-latin", PageKind::Utf8, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9/a.pdf"},
    };
    for (const auto& c : cases) {
        write(std::string(c.name) + "/index.html", pageBytes(c.kind, "a.pdf"));
        write(std::string(c.name) + "/a.pdf", "%PDF-1.4\n");
        const RunResult result = run({"--site", c.name, "--move", "a.pdf", "--to", c.folder + "/a.pdf"});
        ASSERT_EQ(result.status, 0) << c.name << "\n" << result.err << result.out;
        EXPECT_EQ(hrefOf(read(std::string(c.name) + "/index.html")), cli_test::encode(c.expected, charsetOf(c.kind)))
            << c.name;
    }
}

// The page's own style data keeps its references' escaping too.
TEST_F(CliLinkEscapingTest, StyleReferencesOfAMovedPageStayEscaped) {
    write("st/index.html", "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n"
                           "<style>#a { background: url(r%C3%A9sum%C3%A9.gif); }</style>\n</head>\n<body>\n"
                           "<p id=\"a\" style=\"background: url(r%C3%A9sum%C3%A9.gif)\">a</p>\n</body>\n</html>\n");
    write("st/r\xC3\xA9sum\xC3\xA9.gif", "GIF89a");
    const RunResult result = run({"--site", "st", "--move", "index.html", "--to", "sub/index.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::string page = read("st/sub/index.html");
    EXPECT_NE(page.find("#a { background: url(../r%C3%A9sum%C3%A9.gif); }"), std::string::npos) << page;
    EXPECT_NE(page.find("style=\"background: url(../r%C3%A9sum%C3%A9.gif)\""), std::string::npos) << page;
}

// Links in lists and the other attributes of a moved page keep their escaping as well.
TEST_F(CliLinkEscapingTest, ListAndImageLinksOfAMovedPageStayEscaped) {
    write("ls/index.html", "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n"
                           "<img src=\"r%C3%A9sum%C3%A9.gif\" srcset=\"r%C3%A9sum%C3%A9.gif 1x, a.gif 2x\" alt=\"\">\n"
                           "</body>\n</html>\n");
    write("ls/r\xC3\xA9sum\xC3\xA9.gif", "GIF89a");
    write("ls/a.gif", "GIF89a");
    const RunResult result = run({"--site", "ls", "--move", "index.html", "--to", "sub/index.html"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::string page = read("ls/sub/index.html");
    EXPECT_NE(page.find("src=\"../r%C3%A9sum%C3%A9.gif\""), std::string::npos) << page;
    EXPECT_NE(page.find("srcset=\"../r%C3%A9sum%C3%A9.gif 1x, ../a.gif 2x\""), std::string::npos) << page;
}
