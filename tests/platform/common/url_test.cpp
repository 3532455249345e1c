/*
 * Checks how an address is split, resolved against a base, encoded, and turned into a local path
 * and back. Most tests run a table of inputs through one function, and single cases that need
 * other arguments follow the table. Path and file URL are tested in both directions, so a change
 * to the escaping on one side that the other side does not undo shows up here.
 */
#include "platform/common/Url.h"
#include "platform/windows/NameBytes.h"

#include <gtest/gtest.h>

TEST(Url, Elements) {
    Url u(CString(u"http://h:8080/a/b.html?x=1#top"));
    EXPECT_EQ(u.get_element(zyn::URL_SCHEME), u"http");
    EXPECT_EQ(u.get_element(zyn::URL_HOST), u"h");
    EXPECT_EQ(u.get_element(zyn::URL_PORT), u"8080");
    EXPECT_EQ(u.get_element(zyn::URL_PATH), u"/a/b.html");
    // The query keeps its "?" and the fragment its "#", while scheme and port come without their
    // colon. Code that puts an address together again must add only the latter.
    EXPECT_EQ(u.get_element(zyn::URL_PARAMS), u"?x=1");
    EXPECT_EQ(u.get_element(zyn::URL_FRAGMENT), u"#top");
    // Leaves out the fragment as well as the query.
    EXPECT_EQ(u.get_url_woparams(), u"http://h:8080/a/b.html");
    EXPECT_FALSE(u.isfilescheme());

    // A part that is absent reads as empty. A query that is present but empty reads as "?", as in
    // the row ending in "/?". The brackets stay on an IPv6 host, which keeps its colons apart from
    // the one before the port.
    struct Row {
        const char16_t* url;
        const char16_t* scheme;
        const char16_t* host;
        const char16_t* path;
        const char16_t* params;
        const char16_t* fragment;
    } rows[] = {
        {u"a.html#sec", u"", u"", u"a.html", u"", u"#sec"},
        {u"#sec", u"", u"", u"", u"", u"#sec"},
        {u"file:///site/a b.html", u"file", u"", u"/site/a b.html", u"", u""},
        {u"mailto:x@example.jp?subject=hi", u"mailto", u"", u"x@example.jp", u"?subject=hi", u""},
        {u"//cdn.example.jp/x.js", u"", u"cdn.example.jp", u"/x.js", u"", u""},
        {u"http://user:pw@[::1]:81/?", u"http", u"[::1]", u"/", u"?", u""},
        {u"C:/win/a.gif", u"", u"", u"C:/win/a.gif", u"", u""},  // a drive letter is no scheme
    };
    for (const Row& r : rows) {
        Url x{CString(r.url)};
        // All rows share the checks below, so the address is added to a failure to tell which row
        // it was.
        SCOPED_TRACE(CString(r.url).toUtf8());
        EXPECT_EQ(x.get_element(zyn::URL_SCHEME), r.scheme);
        EXPECT_EQ(x.get_element(zyn::URL_HOST), r.host);
        EXPECT_EQ(x.get_element(zyn::URL_PATH), r.path);
        EXPECT_EQ(x.get_element(zyn::URL_PARAMS), r.params);
        EXPECT_EQ(x.get_element(zyn::URL_FRAGMENT), r.fragment);
    }
    EXPECT_EQ(Url(CString(u"http://user:pw@h/")).get_element(zyn::URL_USERINFO), u"user:pw");
}

// The examples of RFC 3986, section 5.4 ("g:h" written "gg:h": one letter before ":" is
// taken as a drive letter here, not as a scheme).
TEST(Url, ResolvesReferencesAsRfc3986) {
    // The last segment "d;p" and the query show what a reference replaces: "g" drops both, "?y"
    // keeps the segment and replaces the query, and "#s" or an empty reference keeps both.
    const CString base = u"http://a/b/c/d;p?q";
    struct Row {
        const char16_t* ref;
        const char16_t* result;
    } rows[] = {
        {u"gg:h", u"gg:h"},          {u"g", u"http://a/b/c/g"},       {u"./g", u"http://a/b/c/g"},
        {u"g/", u"http://a/b/c/g/"}, {u"/g", u"http://a/g"},          {u"//g", u"http://g"},
        {u"?y", u"http://a/b/c/d;p?y"}, {u"g?y", u"http://a/b/c/g?y"}, {u"#s", u"http://a/b/c/d;p?q#s"},
        {u"g#s", u"http://a/b/c/g#s"}, {u";x", u"http://a/b/c/;x"},   {u"", u"http://a/b/c/d;p?q"},
        {u".", u"http://a/b/c/"},   {u"..", u"http://a/b/"},         {u"../g", u"http://a/b/g"},
        {u"../..", u"http://a/"},   {u"../../g", u"http://a/g"},     {u"../../../g", u"http://a/g"},
        {u"/./g", u"http://a/g"},   {u"/../g", u"http://a/g"},       {u"g.", u"http://a/b/c/g."},
        {u"..g", u"http://a/b/c/..g"}, {u"./../g", u"http://a/b/g"},  {u"g/./h", u"http://a/b/c/g/h"},
        {u"g/../h", u"http://a/b/c/h"}, {u"g;x=1/../y", u"http://a/b/c/y"},
        {u"g?y/./x", u"http://a/b/c/g?y/./x"}, {u"g#s/../x", u"http://a/b/c/g#s/../x"},
        {u"img\\a.gif", u"http://a/b/c/img/a.gif"},
    };
    for (const Row& r : rows) EXPECT_EQ(Url::resolve(base, r.ref), r.result) << CString(r.ref).toUtf8();
}

TEST(Url, LocalPathsAndFileUrls) {
    // Blank, "%", "#" and "?" are escaped, since the last three would otherwise be read as an
    // escape, a fragment or a query. Characters beyond ASCII stay readable, and dot segments are
    // gone from the URL.
    struct Row {
        const char16_t* path;
        const char16_t* url;
    } rows[] = {
        {u"/site/doc/a.html", u"file:///site/doc/a.html"},
        {u"/site/my docs/100%.html", u"file:///site/my%20docs/100%25.html"},
        {u"/site/#1?.html", u"file:///site/%231%3F.html"},
        {u"/サイト/ページ.html", u"file:///サイト/ページ.html"},
        {u"/a/b/../c/./d", u"file:///a/c/d"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Url::fromLocalPath(r.path), r.url) << CString(r.path).toUtf8();
        // The way back is compared as a URL, not as a path, because a path with dot segments does
        // not return as written: "/a/b/../c/./d" comes back as "/a/c/d", which has the same URL.
        CString back = Url::toLocalPath(r.url);
        EXPECT_EQ(Url::fromLocalPath(back), r.url);
    }
    EXPECT_EQ(Url::toLocalPath(u"file://localhost/x/y"), u"/x/y");
    // An address with a single slash and no host names a file on this machine too, like
    // "localhost" above.
    EXPECT_EQ(Url::toLocalPath(u"file:/x/y"), u"/x/y");
    EXPECT_EQ(Url::toLocalPath(u"file://server/share/x"), u"");  // another machine
    EXPECT_EQ(Url::toLocalPath(u"file:///a%00b"), u"");          // no NUL in a path
    EXPECT_EQ(Url::toLocalPath(u"http://h/x"), u"");
    EXPECT_EQ(Url::toLocalPath(u"relative/x"), u"");
    // A relative path has no file URL of its own. The answer is empty, so a caller has to make the
    // path absolute first.
    EXPECT_EQ(Url::fromLocalPath(u"relative/x"), u"");
    // Dots written as escapes climb like bare ones in a file URL, and stop at the root:
    // "/a/../../etc" becomes "/etc".
    EXPECT_EQ(Url::toLocalPath(u"file:///a/%2e%2e/%2e%2e/etc"), u"/etc");
}

// A backslash is a character of a file name on this system: a local path keeps it, and its
// file URL writes it "%5C", which leads back to the same name. A bare backslash written in a
// file URL is read as "/", as a browser reads it.
TEST(Url, BackslashesOfLocalNames) {
    // Only "/" separates names here. In "a\..\b.html" the dots are part of one single name and
    // nothing is removed, while in "x\y/../z.html" the real ".." takes away the whole segment
    // "x\y".
    struct Row {
        const char* name;
        const char16_t* path;
        const char16_t* url;
    } rows[] = {
        {"a file", u"/site/dir\\name.html", u"file:///site/dir%5Cname.html"},
        {"a folder", u"/site/pic\\s/1.png", u"file:///site/pic%5Cs/1.png"},
        {"a name that ends in one", u"/site/a\\", u"file:///site/a%5C"},
        {"dots beside one climb nowhere", u"/site/a\\..\\b.html", u"file:///site/a%5C..%5Cb.html"},
        {"a real climb still counts", u"/site/x\\y/../z.html", u"file:///site/z.html"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Url::fromLocalPath(r.path), r.url);
        EXPECT_EQ(Url::fromLocalPath(Url::toLocalPath(r.url)), r.url);
    }
    EXPECT_EQ(Url::toLocalPath(u"file:///site/dir%5Cname.html"), u"/site/dir\\name.html");
    // Given a plain path instead of a URL, the function returns it with its backslash. The same
    // bare character inside a file URL, in the next check, becomes "/".
    EXPECT_EQ(Url::toLocalPath(u"/site/dir\\name.html"), u"/site/dir\\name.html");
    EXPECT_EQ(Url::toLocalPath(u"file:///site/img\\a.gif"), u"/site/img/a.gif");
    // A file URL is accepted here in place of a path and comes back in its normal form.
    EXPECT_EQ(Url::fromLocalPath(u"file:///site/img\\a.gif"), u"file:///site/img/a.gif");
    // A local path is made a file URL first, so its backslash is escaped and not read as "/".
    EXPECT_EQ(Url::canonical(u"/site/a\\b.html", false), u"file:///site/a%5Cb.html");
    // A page's link "a%5Cb.html" names the file "a\b.html"; written bare it names "a/b.html".
    EXPECT_EQ(Url::toLocalPath(Url::resolve(u"file:///site/p.html", u"a%5Cb.html")), u"/site/a\\b.html");
    EXPECT_EQ(Url::toLocalPath(Url::resolve(u"file:///site/p.html", u"a\\b.html")), u"/site/a/b.html");
}

// A file name whose bytes are not UTF-8 (Latin-1 "caf\xe9", Shift_JIS) is held with a unit
// per such byte (zynNameBytesToUtf16): its file URL carries the bytes escaped, and the URL
// names the same bytes again.
TEST(Url, NamesThatAreNotUtf8KeepTheirBytes) {
    // The name is given as bytes because it need not be valid text. Each byte that is not part of
    // UTF-8 is escaped alone, and an ASCII byte next to it is treated as ASCII: 83 79 gives
    // "%83y". In the last row the UTF-8 pair C3 A9 stays a character while the single E9 becomes
    // "%E9".
    struct Row {
        std::string bytes;
        const char16_t* url;
    } rows[] = {
        {"/site/caf\xe9.html", u"file:///site/caf%E9.html"},
        {"/site/\x93\xfa\x96\x7b/\x83\x79\x81\x5b\x83\x57.html", u"file:///site/%93%FA%96%7B/%83y%81%5B%83W.html"},
        {"/site/caf\xc3\xa9 \xe9.html", u"file:///site/caf\u00e9%20%E9.html"},
    };
    for (const Row& r : rows) {
        const CString path(zynNameBytesToUtf16(r.bytes));
        // Shows first that the UTF-16 form loses no byte; the checks of the URL below rest on
        // that.
        EXPECT_EQ(zynUtf16ToNameBytes(path.str()), r.bytes);
        EXPECT_EQ(Url::fromLocalPath(path), r.url);
        EXPECT_EQ(zynUtf16ToNameBytes(Url::toLocalPath(r.url).str()), r.bytes);
    }
    // A name that is UTF-8 reads as before; a text decoded for showing keeps escapes that are
    // not UTF-8 as written.
    EXPECT_EQ(Url::toLocalPath(u"file:///a/caf%C3%A9.html"), u"/a/caf\u00e9.html");
    EXPECT_EQ(Url::decode(u"caf%E9"), u"caf%E9");
}

TEST(Url, EncodingDecodingAndHosts) {
    // The second argument lists characters to leave bare: with "/" the slash stays, with an empty
    // list it becomes "%2F". The third decides whether characters beyond ASCII stay as they are.
    EXPECT_EQ(Url::encode(u"a b/日", u"/", false), u"a%20b/%E6%97%A5");
    EXPECT_EQ(Url::encode(u"a b/日", u"", true), u"a%20b%2F日");
    EXPECT_EQ(Url::decode(u"a%20b%2F%E6%97%A5"), u"a b/日");
    // Three escapes that cannot be decoded: "%8Z" has a wrong digit, "%ff" is no UTF-8 character
    // and the last "%" has no digits.
    EXPECT_EQ(Url::decode(u"bad%8Z%ff%"), u"bad%8Z%ff%");  // not UTF-8: kept as written
    EXPECT_EQ(Url::hostToAscii(u"Example.JP"), u"example.jp");
    EXPECT_EQ(Url::hostToAscii(u"日本.jp"), u"xn--wgv71a.jp");
    // Two spellings of one address must give one text: scheme and host in small letters, the
    // default port 80 left out, dot segments removed, and here query and fragment dropped.
    EXPECT_EQ(Url::canonical(u"HTTP://Example.jp:80/a/./b/../c?q#f", false), u"http://example.jp/a/c");
    EXPECT_EQ(Url::canonical(u"http://日本.jp", true), u"http://xn--wgv71a.jp/");
    // Escapes that stand for "~" and "A" are undone, since those characters need none.
    EXPECT_EQ(Url::canonical(u"http://h/%7euser/%41", false), u"http://h/~user/A");
}

// The address of a reference in ASCII, as a browser reads it: only the characters beyond
// ASCII before the query or fragment change.
TEST(Url, AsciiAddressEncodesOnlyTheAddressBeyondAscii) {
    // The texts are strings, not pointers, because the lone surrogate has to be joined in as a
    // single unit.
    const struct {
        const char* name;
        std::u16string reference;
        std::u16string expected;
    } cases[] = {
        {"ASCII stays as written, escapes and blanks too", u"../img/%e5 a.gif", u"../img/%e5 a.gif"},
        {"a Japanese folder and file", u"../画像/写真.gif", u"../%E7%94%BB%E5%83%8F/%E5%86%99%E7%9C%9F.gif"},
        {"a character beyond the BMP is one code point", u"𠮷.png", u"%F0%A0%AE%B7.png"},
        {"the query and fragment stay as written", u"写.gif?名=1#上", u"%E5%86%99.gif?名=1#上"},
        {"an absolute address", u"http://example.jp/é/", u"http://example.jp/%C3%A9/"},
        {"a lone surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", u"a%EF%BF%BDb"},
        {"empty", u"", u""},
    };
    // A surrogate without its partner has no UTF-8 form, so it goes out as U+FFFD, "%EF%BF%BD". A
    // proper pair is joined first: U+20BB7 gives the four escapes F0 A0 AE B7.
    for (const auto& c : cases) EXPECT_EQ(Url::asciiAddress(CString(c.reference)).str(), c.expected) << c.name;
}

TEST(Url, RemovesDotSegmentsOnlyWhereTheyStand) {
    // Only a segment that is exactly "." or ".." counts, and one at the end leaves its slash:
    // "/a/b/.." gives "/a/". In "/a/b/../../../c" the first two climbs remove "b" and "a" and the
    // third finds nothing, which leaves "/c". A leading ".." of a relative path is simply lost, so
    // such a path must be joined to its base before it comes here.
    struct Case {
        const char* name;
        const char16_t* path;
        const char16_t* removed;
    };
    const Case cases[] = {
        {"empty", u"", u""},
        {"root", u"/", u"/"},
        {"plain", u"/a/b/c.html", u"/a/b/c.html"},
        {"relative", u"a/b", u"a/b"},
        {"empty segments kept", u"/a//b/", u"/a//b/"},
        {"dots inside names", u"/a/.hidden/b.", u"/a/.hidden/b."},
        {"three dots", u"/a/.../b", u"/a/.../b"},
        {"two dots before a name", u"/a/..b/c", u"/a/..b/c"},
        {"escaped dots", u"/a/%2E%2E/b", u"/a/%2E%2E/b"},
        {"dot", u"/a/./b", u"/a/b"},
        {"dot dot at the end", u"/a/b/..", u"/a/"},
        {"dot at the end", u"/a/b/.", u"/a/b/"},
        {"above the root", u"/..", u"/"},
        {"leading dot dot", u"../a", u"a"},
        {"leading dot", u"./a", u"a"},
        {"many up", u"/a/b/../../../c", u"/c"},
        {"dot before a slash", u"a/b/./", u"a/b/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Url::removeDotSegments(CString(c.path)), CString(c.removed));
    }
}
