// The style data of real pages (STYLE elements and STYLE attributes, cut out of the
// markup) read and written back unchanged.
#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssDeclarations.h"
#include "platform/css/CssFileIO.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

// The contents of every <style>...</style> and every style="..." of a UTF-8 page.
void cutStyles(const std::string& html, std::vector<std::string>& sheets, std::vector<std::string>& attributes) {
    std::size_t pos = 0;
    while ((pos = html.find("<style", pos)) != std::string::npos) {
        const std::size_t open = html.find('>', pos);
        // If no ">" was found, this search starts at npos and also yields npos, so both results
        // can be checked together below.
        const std::size_t close = html.find("</style>", open);
        if (open == std::string::npos || close == std::string::npos) break;
        sheets.push_back(html.substr(open + 1, close - open - 1));
        // Going on from the closing tag keeps a "<style" inside the sheet's own text from being
        // taken for another element.
        pos = close;
    }
    pos = 0;
    // A second pass over the whole page, matching the plain characters. The 7 below is the length
    // of the searched text including its quote, so for style="a:1" the cut yields a:1. Character
    // references are not decoded.
    while ((pos = html.find("style=\"", pos)) != std::string::npos) {
        const std::size_t end = html.find('"', pos + 7);
        if (end == std::string::npos) break;
        attributes.push_back(html.substr(pos + 7, end - pos - 7));
        pos = end;
    }
}

}  // namespace

TEST(CssRealPages, StyleDataRoundTrips) {
    const auto dir = zyntest::testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(dir);
    int sheets = 0, rules = 0, attributes = 0;
    for (const char* name : {"python3.11-contents.html", "python3.11-genindex-all.html", "nodejs-api-all.html",
                             "debref-ch01.ja.utf-8.html", "debref-ch09.ja.utf-8.html"}) {
        std::string bytes;
        // A page that cannot be read is skipped, so the test still runs where only some of them
        // are present.
        if (!zyncss::readFileBytes(CString::fromUtf8((dir / name).string()), bytes)) continue;
        std::vector<std::string> cssTexts, styleTexts;
        cutStyles(bytes, cssTexts, styleTexts);
        for (const auto& css : cssTexts) {
            const std::u16string text = CString::fromUtf8(css).str();
            auto sheet = CCSSStyleSheet::Parse(text);
            // The whole text is compared, so blanks, comments and anything the parser does not
            // understand must survive as well.
            EXPECT_EQ(sheet->text(), text) << name;
            rules += static_cast<int>(sheet->GetAllRules().size());
            ++sheets;
        }
        for (const auto& style : styleTexts) {
            const std::u16string text = CString::fromUtf8(style).str();
            EXPECT_EQ(zyncss::DeclarationBlock::parseText(text, true).text(), text) << name;
            ++attributes;
        }
    }
    // Since unreadable pages are skipped, these lower bounds keep the test from passing without
    // having compared anything.
    EXPECT_GT(sheets, 0);
    EXPECT_GT(rules, 0);
    EXPECT_GT(attributes, 100);
}
