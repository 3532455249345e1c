// Attributes that list several URLs: where each URL stands, and one replaced with the
// separators and descriptors around it as they were.
#include "links/UrlList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts each span's half-open range, begin up to but not including end, out of the value in span
// order, so the cases below compare URL text instead of offsets. The strings are copies and don't
// depend on the view passed in.
std::vector<std::u16string> urls(std::u16string_view name, std::u16string_view value) {
    std::vector<std::u16string> out;
    for (const zynlinks::UrlSpan& s : zynlinks::urlListSpans(name, value))
        out.emplace_back(value.substr(s.begin, s.end - s.begin));
    return out;
}

}  // namespace

// In a srcset a comma separates only at the end of a URL or after its descriptors: "a,1.gif 1x"
// stays one URL, "b.gif,, c.gif" drops both commas, and "100w,b.gif" starts a new URL without a
// blank.
TEST(UrlList, ListsAndTheirUrls) {
    struct Case {
        const char* name;
        const char16_t* attribute;
        const char16_t* value;
        std::vector<std::u16string> urls;
    } cases[] = {
        {"archive, blanks of every kind", u"ARCHIVE", u"  a.jar\tb.jar\n c.jar ", {u"a.jar", u"b.jar", u"c.jar"}},
        {"srcset with descriptors", u"srcset", u"a.gif 1x, b.gif 2x", {u"a.gif", u"b.gif"}},
        {"srcset without blanks or descriptors", u"srcset", u"a.gif 100w,b.gif", {u"a.gif", u"b.gif"}},
        {"srcset URL ended by its comma", u"srcset", u"a.gif, b.gif,, c.gif", {u"a.gif", u"b.gif", u"c.gif"}},
        {"srcset URL holding a comma", u"srcset", u"a,1.gif 1x", {u"a,1.gif"}},
        {"empty", u"srcset", u"  , ", {}},
        {"imagesrcset as a srcset", u"imagesrcset", u"a.gif 1x, b.gif 2x", {u"a.gif", u"b.gif"}},
        {"ping, blanks between", u"ping", u"/count a/b.cgi", {u"/count", u"a/b.cgi"}},
        {"refresh after its time", u"content", u"0; URL=next.html", {u"next.html"}},
        {"refresh in quotes, lower case, no blank", u"content", u"5;url='a b.html' ", {u"a b.html"}},
        {"refresh after a comma, without URL=", u"content", u"3, next.html", {u"next.html"}},
        {"refresh of the page itself", u"content", u"30", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(zynlinks::isUrlListAttribute(c.attribute));
        EXPECT_EQ(urls(c.attribute, c.value), c.urls);
    }
    // A src holds one URL, so it must not be split at blanks or commas.
    EXPECT_FALSE(zynlinks::isUrlListAttribute(u"src"));
}

// The index counts URLs from 0 in the order of the spans.
TEST(UrlList, OneUrlReplacedInItsPlace) {
    EXPECT_EQ(zynlinks::replaceListUrl(u"srcset", u"a.gif 1x, b.gif 2x", 1, u"../img/b.gif"),
              u"a.gif 1x, ../img/b.gif 2x");
    EXPECT_EQ(zynlinks::replaceListUrl(u"archive", u" a.jar  b.jar", 0, u"lib/a.jar"), u" lib/a.jar  b.jar");
    // Index 3 is past the single URL, so the value comes back unchanged.
    EXPECT_EQ(zynlinks::replaceListUrl(u"archive", u"a.jar", 3, u"x.jar"), u"a.jar");
    EXPECT_EQ(zynlinks::replaceListUrl(u"content", u"0; URL=next.html", 0, u"../next.html"), u"0; URL=../next.html");
}
