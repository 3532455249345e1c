// Access-analysis tracking code: the domain setting, the pieces of the code, escaping and
// URL encoding of the values, and finding the code in a page.
#include "document/ZynAccessAnalysisTrackingCode.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u16;
using zyntest::u8;

constexpr const char* kDefault = "tracker.zyn-analysis.example";

// Writes the domain into the user's settings. ASSERT_TRUE leaves just this function, so a failed
// write marks the test as failed but does not stop the caller.
void setDomainValue(const char16_t* value) {
    CRegistryBase key(CVykCommon::getHKCUDedazorSettings() + u"\\AccessAnalysis\\");
    ASSERT_TRUE(key.SetValueString(u"AccessAnalysisTrackingCodeDomain", value));
}

// A site open over a scratch folder, published at `url`.
class PublishedSite {
public:
    // A constructor cannot hand a failure back, so the result is kept and each test asserts
    // opened() before it goes on.
    explicit PublishedSite(const char16_t* url) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zyn_tracking_site_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        opened_ = ZynSiteMgr::openSite(CString::fromUtf8(folder_.string() + "/"), url, u"site");
    }
    ~PublishedSite() {
        // The site is closed before its folder is deleted.
        ZynSiteMgr::closeSite();
        std::error_code ec;
        // The error code overload is used so that a failed delete cannot throw out of the
        // destructor.
        std::filesystem::remove_all(folder_, ec);
    }
    bool opened() const { return opened_; }

private:
    std::filesystem::path folder_;
    bool opened_ = false;
};

DocPtr pageWithTitle(const std::string& title) {
    return parseDoc("<html><head><title>" + title + "</title></head><body><p>x</p></body></html>");
}

TEST(TrackingDomain, DefaultThenRegistryValueReadOncePerProcess) {
    // This first call has to come before the value is set, since it is the reading that fixes the
    // domain.
    EXPECT_EQ(u8(CZynAccessAnalysisTrackingCode::getTrackingCodeDomain().str()), kDefault);
    // Kept: a value set after the first reading is not seen.
    setDomainValue(u"tv.example.jp");
    EXPECT_EQ(u8(CZynAccessAnalysisTrackingCode::getTrackingCodeDomain().str()), kDefault);
}

TEST(TrackingDomain, RegistryValueOverridesTheDefault) {
    // The blanks around the value are dropped and the port stays.
    setDomainValue(u" tv.example.jp:8080 ");
    EXPECT_EQ(u8(CZynAccessAnalysisTrackingCode::getTrackingCodeDomain().str()), "tv.example.jp:8080");
}

TEST(TrackingDomain, InternationalHostIsKeptInItsAsciiForm) {
    // The letters are lowered and only the label with non-ASCII characters is converted: "日本"
    // becomes "xn--wgv71a", the labels around it stay readable.
    setDomainValue(u"TV.日本.example");
    EXPECT_EQ(u8(CZynAccessAnalysisTrackingCode::getTrackingCodeDomain().str()), "tv.xn--wgv71a.example");
}

TEST(TrackingDomain, ValueThatIsNoHostFallsBackToTheDefault) {
    // One reason each: a path and query after the host, a quote, a port that is no number, a label
    // starting with a hyphen, an empty label, a port of six digits, no value, an underscore.
    for (const char16_t* bad : {u"evil.example/x?", u"a\"b.example", u"host:port", u"-a.example",
                                u"a..example", u"a.example:123456", u"", u"a_b.example"}) {
        // A fresh process: the domain is read again.
        ZynProcessState::resetAll();
        setDomainValue(bad);
        EXPECT_EQ(u8(CZynAccessAnalysisTrackingCode::getTrackingCodeDomain().str()), kDefault)
            << u8(bad);
    }
}

TEST(TrackingPieces, ConfigScriptAndUrlsFromThePublishedSite) {
    setDomainValue(u"tv.example.jp");
    PublishedSite site(u"http://www.example.jp/shop/");
    ASSERT_TRUE(site.opened());
    DocPtr doc = pageWithTitle("t");
    // The page address, the charset and the site ID are handed in; scheme, host and base path come
    // from the open site.
    CZynAccessAnalysisTrackingCode code(doc.get(), u"http://www.example.jp/shop/a.html", u"UTF-8",
                                        u"S123");
    EXPECT_EQ(u8(code.getScheme().str()), "http");
    EXPECT_EQ(u8(code.getHostName().str()), "www.example.jp");
    EXPECT_EQ(u8(code.getBasePath().str()), "/shop/");
    EXPECT_EQ(u8(code.getConfigScript()),
              "var _TalvAnalyticsConfig = {\r\n\t'siteid': 'S123',\r\n\t'domain': "
              "'www.example.jp',\r\n\t'path': '/shop/'\r\n};\r\n");
    // The scheme is the site's and the host is the configured domain, so a page of an http site
    // loads the script over http.
    EXPECT_EQ(u8(code.getTrackingScriptUrl()), "http://tv.example.jp/js/tv.js");
    // The path is that of the page address, "/shop/a.html", with its slashes encoded as %2F.
    EXPECT_EQ(u8(code.getTrackingImageUrl()),
              "http://tv.example.jp/tvan_tracker/track4ns.gif?sid=S123&t=t&p=%2Fshop%2Fa.html&cs=UTF-8");
}

TEST(TrackingPieces, MissingValuesLeaveTheirPlaceholders) {
    DocPtr doc = parseDoc("<html><head></head><body><p>x</p></body></html>");
    // An absent value and an empty one differ here: without title, address or site ID the
    // placeholders stay in the text, while the missing site fills its places with empty strings,
    // so the addresses begin with "://".
    CZynAccessAnalysisTrackingCode code(doc.get(), CString(), u"UTF-8", CString());
    // No site open: empty scheme, domain and path values.
    EXPECT_EQ(u8(code.getConfigScript()),
              "var _TalvAnalyticsConfig = {\r\n\t'siteid': '%SITE_ID%',\r\n\t'domain': "
              "'',\r\n\t'path': ''\r\n};\r\n");
    EXPECT_EQ(u8(code.getTrackingScriptUrl()), std::string("://") + kDefault + "/js/tv.js");
    EXPECT_EQ(u8(code.getTrackingImageUrl()),
              std::string("://") + kDefault +
                  "/tvan_tracker/track4ns.gif?sid=%SITE_ID%&t=%TITLE%&p=%PATH%&cs=UTF-8");
}

TEST(TrackingPieces, TitleAndPathAreUrlEncodedInThePageCharset) {
    DocPtr doc = pageWithTitle("日本 語");
    CZynAccessAnalysisTrackingCode code(doc.get(), u"http://h.example/a b/c.html", u"Shift_JIS",
                                        u"id&x=1");
    const std::string url = u8(code.getTrackingImageUrl());
    // In Shift_JIS "日本" is the bytes 93 FA 96 7B. The last one is the ASCII code of a brace and is
    // encoded too; the blank becomes %20, not a plus sign.
    EXPECT_NE(url.find("t=%93%FA%96%7B%20%8C%EA&"), std::string::npos) << url;
    EXPECT_NE(url.find("p=%2Fa%20b%2Fc.html&"), std::string::npos) << url;
    // Left as it is, the "&x=1" in the site ID would become a parameter of its own.
    EXPECT_NE(url.find("sid=id%26x%3D1&"), std::string::npos) << url;
    EXPECT_NE(url.find("&cs=Shift_JIS"), std::string::npos) << url;

    // The same title in UTF-8 takes three bytes a character, so the charset argument and not the
    // page decides the encoding.
    CZynAccessAnalysisTrackingCode utf8(doc.get(), CString(), u"UTF-8", CString());
    EXPECT_NE(u8(utf8.getTrackingImageUrl()).find("t=%E6%97%A5%E6%9C%AC%20%E8%AA%9E&"),
              std::string::npos);
}

TEST(TrackingPieces, ValuesCannotBreakOutOfTheScriptStringOrFillAnotherPlaceholder) {
    PublishedSite site(u"http://www.example.jp/it's/");
    ASSERT_TRUE(site.opened());
    // The site ID holds a quote, tags, another placeholder's name, a backslash and a line break,
    // all of which must stay inside the quoted string.
    CZynAccessAnalysisTrackingCode code(nullptr, CString(), u"UTF-8",
                                        u"x'</script><script>alert(1)//%SITE_DOMAIN%\\\n");
    const std::string script = u8(code.getConfigScript());
    EXPECT_EQ(script.find("</script>"), std::string::npos) << script;
    // Quotes and backslashes get a backslash, the angle brackets become \x3C and \x3E, and the
    // line break becomes \n. The placeholder name inside the ID stays as text.
    EXPECT_NE(script.find("'siteid': 'x\\'\\x3C/script\\x3E\\x3Cscript\\x3Ealert(1)//%SITE_DOMAIN%\\\\\\n',"),
              std::string::npos)
        << script;
    // The real domain place is still filled, although the site ID brought the same placeholder
    // name in ahead of it.
    EXPECT_NE(script.find("'domain': 'www.example.jp',"), std::string::npos) << script;
    EXPECT_NE(script.find("'path': '/it\\'s/'"), std::string::npos) << script;

    // In the image address the site id is encoded, so it cannot carry a placeholder either.
    CZynAccessAnalysisTrackingCode image(nullptr, u"http://h.example/p.html", u"UTF-8", u"%PATH%");
    const std::string url = u8(image.getTrackingImageUrl());
    // The percent signs become %25, so "%PATH%" no longer stands in the text when the path is
    // filled in.
    EXPECT_NE(url.find("sid=%25PATH%25&"), std::string::npos) << url;
    EXPECT_NE(url.find("p=%2Fp.html&"), std::string::npos) << url;
}

TEST(TrackingPieces, ReplacePlaceholderReplacesTheFirstOccurrenceOnly) {
    CString text = u"a%X%b%X%";
    // The result tells whether something was replaced: "a%X%b%X%" becomes "a1b%X%". A placeholder
    // that is not there, or an empty one, gives false and leaves the text alone.
    EXPECT_TRUE(CZynAccessAnalysisTrackingCode::replacePlaceholder(text, u"%X%", u"1"));
    EXPECT_EQ(u8(text.str()), "a1b%X%");
    EXPECT_FALSE(CZynAccessAnalysisTrackingCode::replacePlaceholder(text, u"%Y%", u"1"));
    EXPECT_FALSE(CZynAccessAnalysisTrackingCode::replacePlaceholder(text, CString(), u"1"));
    EXPECT_EQ(u8(text.str()), "a1b%X%");
}

TEST(TrackingFind, FindsTheImageAndTheScriptsOfTheConfiguredDomain) {
    setDomainValue(u"tv.example.jp");
    // Our own image and script stand among lookalikes: an image and a script of another host with
    // the same paths, and a plain script without the configuration.
    DocPtr doc = parseDoc(
        "<html><head><title>t</title>"
        "<script type=\"text/javascript\">var x = 1;</script>"
        "<script type=\"text/javascript\">var _TalvAnalyticsConfig = {};</script>"
        "</head><body>"
        "<img src=\"http://other.example/tvan_tracker/track4ns.gif?sid=1\" id=\"other\">"
        "<script src=\"http://tv.example.jp/js/tv.js\">var _TalvAnalyticsConfig;</script>"
        "<noscript><img src=\"http://tv.example.jp/tvan_tracker/track4ns.gif?sid=1\" id=\"ours\"></noscript>"
        "<script src=\"http://other.example/js/tv.js\"></script>"
        "</body></html>");
    CZynAccessAnalysisTrackingCode code(doc.get(), CString(), u"UTF-8", u"1");
    // True asks for the image, false for the script with the configuration. The image is found
    // inside the NOSCRIPT, past the earlier one of the other host.
    Element* img = code.findTrackingElement(true);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(u8(img->getAttribute(u"id")), "ours");
    Element* config = code.findTrackingElement(false);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(u8(config->getCDATA()), "var _TalvAnalyticsConfig = {};");

    const std::vector<Node*> scripts = code.getTrackingScriptElements();
    // The configuration script and the script loaded from the configured domain, in document
    // order; the other host's tv.js is left out.
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], config);
    EXPECT_EQ(u8(static_cast<Element*>(scripts[1])->getAttribute(u"src")), "http://tv.example.jp/js/tv.js");
}

TEST(TrackingFind, NothingWithoutADocumentOrWithoutTheCode) {
    // A missing document gives the same answers as a page without the code: null and an empty
    // list.
    CZynAccessAnalysisTrackingCode none(nullptr, CString(), u"UTF-8", u"1");
    EXPECT_EQ(none.findTrackingElement(true), nullptr);
    EXPECT_EQ(none.findTrackingElement(false), nullptr);
    EXPECT_TRUE(none.getTrackingScriptElements().empty());

    DocPtr doc = pageWithTitle("t");
    CZynAccessAnalysisTrackingCode code(doc.get(), CString(), u"UTF-8", u"1");
    EXPECT_EQ(code.findTrackingElement(true), nullptr);
    EXPECT_EQ(code.findTrackingElement(false), nullptr);
    EXPECT_TRUE(code.getTrackingScriptElements().empty());
}

}  // namespace
