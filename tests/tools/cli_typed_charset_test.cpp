// Text beyond ASCII put into a page that declares no charset: where the page's charset is only
// a guess, the edit is refused naming the --input-charset settings, and the page keeps its
// bytes; where its bytes told the charset, the save declares the charset it writes, so that a
// browser reads the old text and the new alike. No save leaves new text beyond ASCII in a page
// that declares nothing.
#include "cli_fixture.h"
#include "platform/common/IcuReference.h"

#include <string>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;
using zyntest::icuEncoded;

namespace {

std::string undeclaredPage(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

// The charset a page's bytes declare in a META ("charset=NAME"), as written; empty for none.
std::string declaredIn(const std::string& bytes) {
    const std::size_t at = bytes.find("charset=");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + 8 + (bytes[at + 8] == '"' ? 1 : 0);
    const std::size_t end = bytes.find_first_of("\"'>; ", from);
    return bytes.substr(from, end - from);
}

// UTF-8 text as ICU reads it, to compare by code point with what ICU reads of a page.
std::u16string utf16(const std::string& utf8) {
    int invalid = 0;
    return zyntest::icuDecoded("UTF-8", utf8, true, false, invalid);
}

}  // namespace

TEST_F(CliTest, TextTypedBeyondAsciiIntoAnUndeclaredPageIsDeclaredOrRefused) {
    const struct Case {
        const char* what;
        const char* charset;  // the page's own, as ICU names it
        std::string title, body;
        std::vector<std::string> edit;
        const char* typed;    // the new text beyond ASCII
        bool guessed;         // refused: the charset read is a guess
    } cases[] = {
        {"a Big5 heading read as an EUC-JP guess", "Big5", "t", "中文 News", {"--caret-after", "News", "--type", "日本"},
         "日本", true},
        {"a Shift_JIS heading, a guess, typed at the caret", "Shift_JIS", "t", "お知らせ",
         {"--caret-after", "お知らせ", "--type", "日本"}, "日本", true},
        {"a Shift_JIS heading, a guess, typed over ASCII", "Shift_JIS", "t", "お知らせ News",
         {"--select", "News", "--type", "ニュース"}, "ニュース", true},
        {"a GB18030 page", "GB18030", "产品介绍",
         "我们的公司成立于二零零五年，主要生产各种电子产品和家用电器，产品销往全国各地以及海外市场。",
         {"--caret-after", "海外市场。", "--type", "café"}, "café", false},
        {"a Shift_JIS page", "Shift_JIS", "お知らせ",
         "このページでは、新しい製品とサービスについてのお知らせをご紹介します。ぜひご覧ください。",
         {"--caret-after", "ご覧ください。", "--type", "日本語の説明"}, "日本語の説明", false},
        {"an EUC-JP page", "EUC-JP", "お知らせ",
         "このページでは、新しい製品とサービスについてのお知らせをご紹介します。ぜひご覧ください。",
         {"--select", "ぜひ", "--type", "皆様、ぜひ"}, "皆様、", false},
        {"a UTF-8 page", "UTF-8", "Accueil", "Nous sommes très heureux de vous accueillir à Paris cet été.",
         {"--caret-after", "cet été", "--type", " — café"}, "— café", false},
        {"a UTF-8 page given a DOCTYPE naming text beyond ASCII", "UTF-8", "Accueil",
         "Nous sommes très heureux de vous accueillir à Paris cet été.",
         {"--doctype", "<!DOCTYPE html PUBLIC \"-//Société//DTD HTML//FR\">"}, "Société", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = icuEncoded(c.charset, undeclaredPage(c.title, c.body));
        write("p.html", page);
        const RunResult opened = run({"p.html"});
        ASSERT_EQ(opened.status, 0) << opened.err;
        ASSERT_EQ(opened.out.find("a guess from a few characters") != std::string::npos, c.guessed) << opened.out;
        std::vector<std::string> args{"p.html"};
        args.insert(args.end(), c.edit.begin(), c.edit.end());
        args.push_back("--save");
        const RunResult result = run(args);
        const std::string saved = read("p.html");
        if (c.guessed) {
            EXPECT_EQ(result.status, 1) << result.out;
            EXPECT_NE(result.err.find(std::string(": it would write \"") + c.typed + "\""), std::string::npos)
                << result.err;
            EXPECT_NE(result.err.find("is only a guess from a few characters"), std::string::npos) << result.err;
            EXPECT_NE(result.err.find("--input-charset"), std::string::npos) << result.err;
            EXPECT_EQ(saved, page);
            continue;
        }
        ASSERT_EQ(result.status, 0) << result.err;
        // It declares the charset it is in, which reads the old text and the new.
        const std::string declared = declaredIn(saved);
        ASSERT_FALSE(declared.empty()) << saved;
        EXPECT_NE(result.out.find("Content-Type META: \"text/html; charset=" + declared + "\" (added"),
                  std::string::npos)
            << result.out;
        int invalid = 0;
        const std::u16string text = zyntest::icuDecoded(declared.c_str(), saved, true, false, invalid);
        EXPECT_EQ(invalid, 0) << declared;
        EXPECT_EQ(saved, icuEncoded(c.charset, text)) << declared;
        EXPECT_NE(text.find(u"<title>" + utf16(c.title) + u"</title>"), std::u16string::npos) << declared;
        EXPECT_NE(text.find(utf16(c.typed)), std::u16string::npos) << declared;
    }

    // An edit that puts in no new text beyond ASCII leaves a page whose bytes tell its charset
    // declaring nothing, as it was.
    const std::string page = icuEncoded("GB18030", undeclaredPage("产品介绍", "我们的公司成立于二零零五年，主要生产各种"
                                                                             "电子产品和家用电器，产品销往全国各地。"));
    write("p.html", page);
    const RunResult bolded = run({"p.html", "--select", "产品", "--bold", "--caret-after", "各地", "--type", "!",
                                  "--save"});
    ASSERT_EQ(bolded.status, 0) << bolded.err;
    EXPECT_EQ(declaredIn(read("p.html")), "") << bolded.out;
}
