// How a site run reads and writes the pages it rewrites: each in its own charset (the charset
// given on the command line only for an undeclared page no charset reads), none with the
// settings of a page's own save, a page it cannot read named with the reason its opening alone
// gives, and a page the opening changed named as changed; and a report that cannot be written
// fails the run, as it fails a page's save.
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

// The same bytes with every "a/x.html" made "b/x.html" (the link a move of a/ to b/ rewrites).
std::string movedLinks(std::string bytes) {
    for (std::size_t at = 0; (at = bytes.find("a/x.html", at)) != std::string::npos; at += 8) bytes[at] = 'b';
    return bytes;
}

// The reason zynedit gives when it cannot open the page alone.
std::string openingReason(const RunResult& result, const std::string& page) {
    const std::string opening = "zynedit: cannot open '" + page + "': ";
    if (result.err.rfind(opening, 0) != 0 || result.err.empty()) return "(not refused: " + result.err + ")";
    return result.err.substr(opening.size(), result.err.size() - opening.size() - 1);
}

class CliSiteReadingTest : public CliTest {
protected:
    // A UTF-8 page, a Shift_JIS page and an undeclared Latin-1 page, each linking a/x.html.
    void writeSite() const {
        write("site/u.html", kUtf8);
        write("site/j.html", sjis());
        write("site/l.html", kLatin1);
        write("site/a/x.html", "<html><head><title>x</title></head><body>x</body></html>\n");
    }
    static std::string sjis() {
        return cli_test::encode("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                                "<title>j</title></head><body><p>日本語のページです</p><a href=\"a/x.html\">x</a></body></html>\n",
                                CodeConv::CHARSET_SHIFT_JIS);
    }
    static constexpr const char* kUtf8 =
        "<html><head><meta charset=\"utf-8\"><title>u</title></head><body><p>caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC</p>"
        "<a href=\"a/x.html\">x</a></body></html>\n";
    // French whose letters windows-1252 alone of the charsets detection weighs reads as text.
    static constexpr const char* kLatin1 =
        "<html><head><title>l</title></head><body>\n<p>Les \xE9l\xE8ves tr\xE8s motiv\xE9s pr\xE9parent leur "
        "expos\xE9 sur la for\xEAt fran\xE7" "aise et ses ch\xE2teaux.</p>\n<a href=\"a/x.html\">x</a></body></html>\n";
};

}  // namespace

// --input-charset given with a move reads only the page that declares nothing and that no
// charset reads; the UTF-8 and Shift_JIS pages keep their charsets and declarations, and each
// page changes by its link alone (the Latin-1 page declares the charset it was read in, since
// its bytes cannot tell it, and a note says so).
TEST_F(CliSiteReadingTest, InputCharsetReadsOnlyTheUndeclaredPagesNoCharsetReads) {
    writeSite();
    RunResult result = run({"--site", "site", "--move", "a", "--to", "b", "--input-charset", "windows-1252"});
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(result.out.find("unreadable"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("rewrote: l.html (1 link to a moved file)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("note: 'l.html' Content-Type META: \"text/html; charset=windows-1252\" (added"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(read("site/u.html"), movedLinks(kUtf8));
    EXPECT_EQ(read("site/j.html"), movedLinks(sjis()));
    std::string latin = movedLinks(kLatin1);
    latin.insert(latin.find("<title>"), "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    EXPECT_EQ(read("site/l.html"), latin);

    // Without it, the Latin-1 page travels unread, named with the reason its opening gives.
    fs::remove_all(dir / "site");
    writeSite();
    const std::string reason = openingReason(run({"site/l.html"}), "site/l.html");
    result = run({"--site", "site", "--move", "a", "--to", "b"});
    EXPECT_EQ(result.status, 3) << result.err << result.out;
    EXPECT_NE(result.out.find("unreadable: l.html: " + reason + "\n"), std::string::npos) << reason << "\n" << result.out;
    EXPECT_EQ(read("site/l.html"), kLatin1);
}

// --input-charset windows-1252, given for a site's Latin-1 pages, reads only the undeclared
// page whose bytes are text in no other charset: Russian (windows-1251), Greek (ISO-8859-7)
// and UTF-8 but for a stray byte are listed unreadable with the reason their opening alone
// gives, and travel byte for byte, declaring nothing. Given UTF-8, the run reads the UTF-8
// page with its stray byte kept, as the reason says.
TEST_F(CliSiteReadingTest, InputCharsetReadsNoPageOfAnotherCharset) {
    const auto page = [](const std::string& title, const std::string& text) {
        return "<html><head><title>" + title + "</title></head><body>\n<p>" + text +
               "</p>\n<a href=\"a/x.html\">x</a></body></html>\n";
    };
    std::string strayed = page("Accueil", "Nous sommes très heureux de vous accueillir à Paris. L’été dernier, "
                                          "nous avons visité la forêt et les châteaux.");
    strayed.replace(strayed.find("très"), std::string("très").size(), "tr\xE8s");
    const struct Case {
        const char* name;
        std::string bytes;
        bool read;  // read in windows-1252 and declared so
    } cases[] = {
        {"latin.html",
         zyntest::icuEncoded("windows-1252", page("Accueil", "Les élèves très motivés préparent leur exposé sur la "
                                                             "forêt française et ses châteaux.")),
         true},
        {"russian.html",
         zyntest::icuEncoded("windows-1251", page("Новости", "Правительство объявило о новых мерах поддержки малого "
                                                             "бизнеса в этом году.")),
         false},
        {"greek.html",
         zyntest::icuEncoded("ISO-8859-7", page("Ανακοινώσεις", "Η Ελλάδα είναι χώρα της νοτιοανατολικής Ευρώπης. "
                                                                 "Άλλες πόλεις είναι η Θεσσαλονίκη και η Πάτρα.")),
         false},
        {"strayed.html", strayed, false},
    };
    const auto writeSite = [&] {
        fs::remove_all(dir / "site");
        for (const Case& c : cases) write(std::string("site/") + c.name, c.bytes);
        write("site/a/x.html", "<html><head><title>x</title></head><body>x</body></html>\n");
    };
    writeSite();
    std::vector<std::string> reasons;
    for (const Case& c : cases) {
        // As a run gives it: a run takes no --replace-invalid, and does not name it.
        const std::string path = std::string("site/") + c.name;
        std::string reason = openingReason(run({path}), path);
        const std::string replacing = "; --replace-invalid reads each ill-formed sequence as U+FFFD";
        if (const std::size_t at = reason.find(replacing); at != std::string::npos) reason.erase(at, replacing.size());
        reasons.push_back(reason);
    }
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--move", "a", "--to", "b"}, {"--copy-site", "copy"}}) {
        SCOPED_TRACE(command[0]);
        writeSite();
        fs::remove_all(dir / "copy");
        std::vector<std::string> args = {"--site", "site", "--input-charset", "windows-1252"};
        args.insert(args.end(), command.begin(), command.end());
        const RunResult result = run(args);
        const bool moved = command[0] == "--move";
        const std::string written = moved ? "site/" : "copy/";
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            if (c.read) {
                // Moved, it is rewritten for its link and declares the charset it was read in;
                // copied, its link leads to the copy as it is, and it is copied byte for byte.
                EXPECT_EQ(result.out.find("unreadable: " + std::string(c.name)), std::string::npos) << result.out;
                if (moved) {
                    EXPECT_NE(result.out.find(std::string("note: '") + c.name +
                                              "' Content-Type META: \"text/html; charset=windows-1252\" (added"),
                              std::string::npos)
                        << result.out;
                    EXPECT_NE(read(written + c.name).find("charset=windows-1252"), std::string::npos);
                } else {
                    EXPECT_EQ(read(written + c.name), c.bytes);
                }
                continue;
            }
            EXPECT_NE(result.out.find("unreadable: " + std::string(c.name) + ": " + reasons[i]), std::string::npos)
                << reasons[i] << "\n" << result.out;
            // Its bytes as they were, its links unfollowed.
            EXPECT_EQ(read(written + c.name), c.bytes);
        }
        EXPECT_EQ(result.status, 3) << result.err << result.out;
        // No other page is declared windows-1252.
        std::size_t declared = 0;
        for (std::size_t at = 0; (at = result.out.find("charset=windows-1252\" (added", at)) != std::string::npos; ++at)
            ++declared;
        EXPECT_EQ(declared, moved ? 1u : 0u) << result.out;
    }

    // French text that detection may find in windows-1250 as well (its curly apostrophe is a
    // letter of neither): where its opening alone names --input-charset windows-1252 as the fix
    // for one of two readings and the run does not read it, the run's line says why, and how
    // the page is declared for it.
    fs::remove_all(dir / "site");
    const std::string cafe = zyntest::icuEncoded(
        "windows-1252", page("Accueil", "Le café du matin est servi à partir de sept heures ; réservez votre table à "
                                        "l’accueil."));
    write("site/cafe.html", cafe);
    write("site/a/x.html", "<html><head><title>x</title></head><body>x</body></html>\n");
    const std::string cafeReason = openingReason(run({"site/cafe.html"}), "site/cafe.html");
    const RunResult cafeRun = run({"--site", "site", "--move", "a", "--to", "b", "--input-charset", "windows-1252"});
    if (cafeRun.out.find("unreadable: cafe.html") != std::string::npos) {
        EXPECT_NE(cafeReason.find("--input-charset windows-1252 reads it"), std::string::npos) << cafeReason;
        EXPECT_NE(cafeRun.out.find("unreadable: cafe.html: " + cafeReason +
                                   "; the run reads a page in windows-1252 only where its bytes are text in no other "
                                   "charset: zynedit PAGE --input-charset windows-1252 --save declares it first\n"),
                  std::string::npos)
            << cafeRun.out;
        EXPECT_EQ(read("site/cafe.html"), cafe);
    } else {
        EXPECT_NE(read("site/cafe.html").find("charset=windows-1252"), std::string::npos) << cafeRun.out;
    }

    // The fix a UTF-8 page's reason names reads it in a run as well.
    writeSite();
    const RunResult utf8 = run({"--site", "site", "--move", "a", "--to", "b", "--input-charset", "UTF-8"});
    EXPECT_EQ(utf8.out.find("unreadable: strayed.html"), std::string::npos) << utf8.out;
    EXPECT_NE(utf8.out.find("rewrote: strayed.html (1 link to a moved file)"), std::string::npos) << utf8.out;
    // Its stray byte kept, its text UTF-8.
    const std::string kept = read("site/strayed.html");
    EXPECT_NE(kept.find("tr\xE8s heureux"), std::string::npos) << kept;
    EXPECT_NE(kept.find("L’été dernier"), std::string::npos) << kept;
    EXPECT_NE(kept.find("b/x.html"), std::string::npos) << kept;
}

// Pages a run cannot read are named with the reason their opening alone gives: a long English
// page with a few accented letters that declares nothing (never called binary data), and a
// UTF-32 page (never read as a page of another charset, its links left as they were unseen).
TEST_F(CliSiteReadingTest, AnUnreadablePageIsGivenTheReasonOfItsOpening) {
    std::string guide = "<html><head><title>Guide</title></head><body>\n";
    for (int i = 0; guide.size() < 140000; ++i)
        guide += "<p>Paragraph " + std::to_string(i) + " of the guide tells the reader how the tool is set up.</p>\n";
    for (int i = 0; i < 10; ++i) guide.insert(guide.size() / 11 * std::size_t(i + 1), "caf\xE9 ");
    guide += "</body></html>\n";
    std::string wide("\xFF\xFE\0\0", 4);
    for (const char c : std::string("<html><head><title>t</title></head><body><a href=\"a/x.html\">x</a></body></html>\n"))
        wide += std::string(1, c) + std::string(3, '\0');
    for (const auto& [name, page] : {std::pair<std::string, std::string>{"guide.html", guide}, {"wide.html", wide}}) {
        SCOPED_TRACE(name);
        fs::remove_all(dir / "site");
        fs::remove_all(dir / "copy");
        write("site/" + name, page);
        write("site/a/x.html", "<html><head><title>x</title></head><body>x</body></html>\n");
        const std::string reason = openingReason(run({"site/" + name}), "site/" + name);
        EXPECT_EQ(reason.find("binary"), std::string::npos) << reason;
        RunResult result = run({"--site", "site", "--copy-site", "copy"});
        EXPECT_EQ(result.status, 3) << result.err;
        EXPECT_NE(result.out.find("unreadable: " + name + ": " + reason + "\n"), std::string::npos) << result.out;
        EXPECT_EQ(read("copy/" + name), page);
        result = run({"--site", "site", "--move", "a", "--to", "b"});
        EXPECT_EQ(result.status, 3) << result.err;
        EXPECT_NE(result.out.find("unreadable: " + name + ": " + reason + "\n"), std::string::npos) << result.out;
        EXPECT_EQ(read("site/" + name), page);
    }
}

// The save settings a site run does not use are refused as a wrong command line, in one line,
// before anything is read or written.
TEST_F(CliSiteReadingTest, TheSaveSettingsARunDoesNotUseAreRefused) {
    writeSite();
    for (const std::vector<std::string>& setting :
         {std::vector<std::string>{"--charset", "utf-8"}, {"--newline", "lf"}, {"--bom"}, {"--no-bom"},
          {"--charset-meta"}, {"--replace-invalid"}, {"--copy-files"}}) {
        SCOPED_TRACE(setting[0]);
        std::vector<std::string> args = {"--site", "site", "--move", "a", "--to", "b"};
        args.insert(args.end(), setting.begin(), setting.end());
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find("a site-wide run takes no " + setting[0]), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(exists("site/a/x.html"));
    }
}

// A page the opening changes (an XHTML page is formatted as it is read) and that the run
// rewrites is named as changed on opening, as its own opening names it; a page the opening
// leaves as it was is not.
TEST_F(CliSiteReadingTest, APageChangedOnOpeningIsNamedSo) {
    const std::string xhtml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
        "<title>t</title></head>\n<body><div><p>one <a href=\"a/x.html\">x</a></p><p>two</p></div></body></html>\n";
    write("site/doc.html", xhtml);
    write("site/u.html", kUtf8);
    write("site/a/x.html", "<html><head><title>x</title></head><body>x</body></html>\n");
    RunResult result = run({"site/doc.html"});
    ASSERT_NE(result.out.find("source: changed on opening"), std::string::npos) << result.out;
    result = run({"--site", "site", "--move", "a", "--to", "b"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("rewrote: doc.html (1 link to a moved file; also changed on opening: error correction, "
                              "HEAD dressing)\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("rewrote: u.html (1 link to a moved file)\n"), std::string::npos) << result.out;
}

// Standard output on a full disk: the run or the save is done, but the user cannot read what
// was done, so the status says it failed, in one line.
TEST_F(CliSiteReadingTest, AReportThatCannotBeWrittenFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    startsTheProgram();
    writeSite();
    write("page.html", "<html><head><title>p</title></head><body><p>p</p></body></html>\n");
    for (const std::string args : {"page.html --select p --bold --save", "--site site --move a --to b"}) {
        SCOPED_TRACE(args);
        const std::string command =
            "cd '" + dir.string() + "' && '" + cli_test::zyneditProgram() + "' " + args + " > /dev/full 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string err = read("err.txt");
        EXPECT_EQ(cli_test::lineCount(err), 1) << err;
        EXPECT_NE(err.find("the report could not be written to the standard output"), std::string::npos) << err;
    }
    EXPECT_NE(read("page.html").find("<b>p</b>"), std::string::npos);
    EXPECT_TRUE(exists("site/b/x.html"));
}
