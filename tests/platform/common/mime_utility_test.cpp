// The HTML clipboard format: its header's offsets split the data into the fragment, the
// source URL and the document around the fragment; offsets that are no numbers, run
// backwards or point past the data fail the split.
#include "platform/common/ZynMimeUtility.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A block of the published form around html, the fragment being the part between the
// markers; each offset field is 10 digits wide so the header has a fixed length.
std::string htmlFormat(const std::string& before, const std::string& fragment, const std::string& after,
                       const char* url = "http://example.org/page.html") {
    const std::string head = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\n"
                             "EndFragment:%010d\r\nSourceURL:" + std::string(url) + "\r\n";
    char probe[512];
    const int headLength = std::snprintf(probe, sizeof(probe), head.c_str(), 0, 0, 0, 0);
    const int startHtml = headLength;
    const int startFragment = startHtml + static_cast<int>(before.size());
    const int endFragment = startFragment + static_cast<int>(fragment.size());
    const int endHtml = endFragment + static_cast<int>(after.size());
    std::snprintf(probe, sizeof(probe), head.c_str(), startHtml, endHtml, startFragment, endFragment);
    return std::string(probe) + before + fragment + after;
}

}  // namespace

TEST(MimeUtility, SplitsFragmentSourceAndDocument) {
    const std::string data = htmlFormat("<html><head><style>p{}</style></head><body><!--StartFragment-->",
                                         "<b>caf\xC3\xA9</b> \xE6\x97\xA5", "<!--EndFragment--></body></html>");
    CString fragment, url, document;
    ASSERT_TRUE(CZynMimeUtility::getSelectedString(data, fragment, url, document));
    EXPECT_EQ(fragment, CString(u"<b>caf\u00e9</b> \u65e5"));
    EXPECT_EQ(url, CString(u"http://example.org/page.html"));
    EXPECT_EQ(document, CString(u"<html><head><style>p{}</style></head><body><!--StartFragment-->"
                                u"<!--EndFragment--></body></html>"));
}

TEST(MimeUtility, BadOffsetsFailTheSplit) {
    const std::string good = htmlFormat("<body>", "x", "</body>");
    auto within = [](std::string d, const std::string& field, const std::string& value) {
        const std::size_t at = d.find(field + ":") + field.size() + 1;
        d.replace(at, d.find('\r', at) - at, value);
        return d;
    };
    auto with = [&](const std::string& field, const std::string& value) { return within(good, field, value); };
    struct Case {
        const char* name;
        std::string data;
    };
    const Case cases[] = {
        {"not a number", with("StartFragment", "12a")},
        {"backwards", with("EndFragment", "0000000001")},
        {"past the data", with("EndHTML", "99999")},
        {"fragment past the data", with("EndFragment", "99999")},
        {"no fragment", "<html>x</html>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString fragment = u"old", url = u"old", document = u"old";
        EXPECT_FALSE(CZynMimeUtility::getSelectedString(c.data, fragment, url, document));
        EXPECT_TRUE(fragment.IsEmpty());
        EXPECT_TRUE(url.IsEmpty());
        EXPECT_TRUE(document.IsEmpty());
    }
    // Without the document offsets (StartHTML -1) only the fragment counts.
    CString fragment, url, document;
    const std::string noDocument = within(with("StartHTML", "-000000001"), "EndHTML", "-000000001");
    EXPECT_TRUE(CZynMimeUtility::getSelectedString(noDocument, fragment, url, document));
    EXPECT_EQ(fragment, CString(u"x"));
    EXPECT_TRUE(document.IsEmpty());
}

// The media type of an extension, from a table of the system's form and from the system's
// own table (package media-types).
TEST(MimeUtility, MediaTypeOfAnExtension) {
    const std::string table = ::testing::TempDir() + "zyn-mime.types";
    {
        std::FILE* f = std::fopen(table.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("# comment css\ntext/css\t\tcss\ntext/x-first  abc\ntext/x-second abc def # xyz\napplication/x-none\n", f);
        std::fclose(f);
    }
    struct Case {
        const char16_t* extension;
        const char16_t* expected;
    } cases[] = {{u"css", u"text/css"}, {u".CSS", u"text/css"}, {u"abc", u"text/x-first"},
                 {u"def", u"text/x-second"}, {u"xyz", u""}, {u"", u""}, {u".", u""}, {u"none", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.extension).toUtf8());
        EXPECT_EQ(CZynMimeUtility::getMimeTypeOfExtension(c.extension, table.c_str()), CString(c.expected));
    }
    std::remove(table.c_str());
    EXPECT_TRUE(CZynMimeUtility::getMimeTypeOfExtension(u"css", "/no/such/mime.types").IsEmpty());

    std::FILE* system = std::fopen("/etc/mime.types", "r");
    if (!system) GTEST_SKIP() << "no system media-types table";
    std::fclose(system);
    EXPECT_EQ(CZynMimeUtility::getMimeTypeOfExtension(u"css"), CString(u"text/css"));
    EXPECT_EQ(CZynMimeUtility::getMimeTypeOfExtension(u"HTML"), CString(u"text/html"));
    EXPECT_TRUE(CZynMimeUtility::getMimeTypeOfExtension(u"zzqqxx").IsEmpty());
}

// The extensions the library writes into pages take its own types before the system's
// table, which names some of them otherwise (or is missing); others still come from it.
TEST(MimeUtility, OwnTypesComeBeforeTheSystemTable) {
    struct Case {
        const char16_t* extension;
        const char16_t* expected;
    } cases[] = {{u"swf", u"application/x-shockwave-flash"}, {u".WAV", u"audio/wav"}, {u"mid", u"audio/midi"},
                 {u"rss", u"application/rss+xml"}, {u"ico", u"image/x-icon"}, {u"css", u"text/css"},
                 {u"zzqqxx", u""}, {u"", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.extension).toUtf8());
        EXPECT_EQ(CZynMimeUtility::getOwnMimeTypeOfExtension(c.extension), CString(c.expected));
        if (*c.expected) {
            EXPECT_EQ(CZynMimeUtility::getMimeTypeOfExtension(c.extension), CString(c.expected));
        }
    }
}
