// What a page's later declarations and the charset given to a site run do to its bytes: a META
// after the first naming a charset zynedit does not read is kept by a plain save and named by
// the opening, and a site run reads a page in the charset given only where a page opened
// alone with it is read.
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <string>

using cli_test::CliTest;
using cli_test::RunResult;
using zyntest::icuEncoded;

// Browsers read the page in the first META's charset; the later META, naming the charset the
// text really is in, is the page's one right label: a save in the charset it was read in keeps
// it as written, and the opening says it was not followed.
TEST_F(CliTest, ALaterMetaOfACharsetZyneditDoesNotReadIsKeptBySaves) {
    const struct Case {
        const char* icuCharset;
        const char* label;
        const char* text;
    } cases[] = {
        {"KOI8-R", "KOI8-R", "Москва является столицей России."},
        {"Big5", "Big5", "中文網頁新聞中心"},
        {"TIS-620", "TIS-620", "คำถามที่พบบ่อย"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string page = std::string("<html><head><meta charset=\"Shift_JIS\"><title>t</title>\n") +
                                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + c.label +
                                 "\"></head>\n<body><p>" + icuEncoded(c.icuCharset, std::string(c.text)) +
                                 "</p>\n<p>end</p></body></html>\n";
        write("p.html", page);
        RunResult result = run({"p.html", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(std::string("charset: Shift_JIS (declared; a later META declares ") + c.label +
                                  ", which zynedit does not read"),
                  std::string::npos)
            << result.out;
        EXPECT_EQ(read("p.html"), page);

        result = run({"p.html", "--select", "end", "--bold", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        std::string edited = page;
        edited.replace(edited.find("end"), 3, "<b>end</b>");
        EXPECT_EQ(read("p.html"), edited);
    }
}

// --input-charset given to a site run reads an undeclared page only where the page opened alone
// with it is read: a Latin-1 page whose bytes are not text of that charset is listed unreadable
// with the reason its opening gives and travels untouched, and no line names a setting a run
// refuses.
TEST_F(CliTest, ASiteRunReadsAPageInTheGivenCharsetOnlyWhereItsOpeningWould) {
    const std::string latin = "<html><head><title>l</title></head><body>\n<p>" +
                              icuEncoded("ISO-8859-1", std::string("Les élèves très motivés préparent leur exposé "
                                                                   "sur la forêt française, ses châteaux et "
                                                                   "l'été à Genève.")) +
                              "</p>\n<a href=\"a/x.html\">x</a></body></html>\n";
    for (const char* charset : {"Shift_JIS", "EUC-JP", "GB18030", "ISO-2022-JP"}) {
        SCOPED_TRACE(charset);
        std::filesystem::remove_all(dir / "site");
        write("site/l.html", latin);
        write("site/a/x.html", "<html><head><title>x</title></head><body>x</body></html>\n");
        const RunResult alone = run({"site/l.html", "--input-charset", charset});
        ASSERT_EQ(alone.status, 1) << alone.out;
        const std::string opening = "zynedit: cannot open 'site/l.html': ";
        ASSERT_EQ(alone.err.rfind(opening, 0), 0u) << alone.err;
        // The reason, without what only a page's own opening may suggest.
        const std::string reason = alone.err.substr(opening.size(), alone.err.find(" (") - opening.size());

        const RunResult result = run({"--site", "site", "--move", "a", "--to", "b", "--input-charset", charset});
        EXPECT_EQ(result.status, 3) << result.err << result.out;
        EXPECT_NE(result.out.find("unreadable: l.html: " + reason + "\n"), std::string::npos)
            << reason << "\n" << result.out;
        EXPECT_EQ(result.out.find("--charset"), std::string::npos) << result.out;
        EXPECT_EQ(result.err.find("--charset"), std::string::npos) << result.err;
        EXPECT_EQ(read("site/l.html"), latin);
    }
}
