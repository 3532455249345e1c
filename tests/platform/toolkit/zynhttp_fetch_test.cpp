// CZynHttp's fetches: only http and https, the limits, the cache file written whole and
// reused, failures reported as failures; one run against a small server of the tests' own
// on the loopback interface.
#include "platform/toolkit/ZynHttp.h"

#include "../files/TempFolder.h"
#include "support/LocalHttpServer.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using zyntest::TempFolder;

namespace {

struct Fetch {
    bool ok = false;
    std::string data;
    long status = 0;
    unsigned long size = 0;
    int redirects = 0;
    CString error;
};

Fetch fetch(const CString& url, bool store = false, bool reload = true) {
    Fetch f;
    f.ok = CZynHttp::getHttpData(url, f.data, f.status, f.size, f.redirects, store, f.error, true, reload);
    return f;
}

class ZynHttpFetch : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CZynHttp::setCacheFolder(dir / "cache");
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    TempFolder dir;
};

}  // namespace

TEST_F(ZynHttpFetch, AnswersOfTheFetcherWithinTheLimits) {
    int asked = 0;
    std::string body = "picture";
    long status = 200;
    CZynHttp::setFetcher([&](const CString& url, const CZynHttp::Limits& limits, bool, CZynHttp::Response& r) {
        ++asked;
        EXPECT_EQ(url.Find(u'#'), -1);  // the fragment is not sent
        EXPECT_EQ(limits.timeoutSeconds, 30);
        r.status = status;
        r.body = body;
        return true;
    });
    Fetch f = fetch(u"http://h.example/a.gif#x", true);
    ASSERT_TRUE(f.ok) << f.error.toUtf8();
    EXPECT_EQ(f.data, "picture");
    EXPECT_EQ(f.size, 7u);
    const CString cached = CZynHttp::getCachePath(u"http://h.example/a.gif", false);
    EXPECT_EQ(dir.read(("cache/" + cached.Mid(cached.ReverseFind(u'/') + 1).toUtf8()).c_str()), "picture");

    // Without reload the cache file answers; with it the server is asked again.
    body = "newer";
    EXPECT_EQ(fetch(u"http://h.example/a.gif", true, false).data, "picture");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fetch(u"http://h.example/a.gif", true, true).data, "newer");
    EXPECT_EQ(asked, 2);

    // A server error, and an answer over the size limit: failures, and no cache file.
    status = 404;
    Fetch gone = fetch(u"http://h.example/gone.gif", true);
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.status, 404);
    EXPECT_TRUE(gone.data.empty());
    EXPECT_FALSE(std::filesystem::exists(CZynHttp::getCachePath(u"http://h.example/gone.gif", false).toUtf8()));
    status = 200;
    CZynHttp::Limits small;
    small.maxBytes = 3;
    CZynHttp::setLimits(small);
    EXPECT_FALSE(fetch(u"http://h.example/big.gif", true).ok);
    EXPECT_FALSE(std::filesystem::exists(CZynHttp::getCachePath(u"http://h.example/big.gif", false).toUtf8()));
}

TEST_F(ZynHttpFetch, OnlyHttpAndHttpsAreAsked) {
    int asked = 0;
    CZynHttp::setFetcher([&](const CString&, const CZynHttp::Limits&, bool, CZynHttp::Response&) {
        ++asked;
        return true;
    });
    for (const char16_t* url : {u"file:///etc/passwd", u"ftp://h/a.gif", u"/etc/passwd", u"", u"gopher://h/"}) {
        Fetch f = fetch(url);
        EXPECT_FALSE(f.ok) << CString(url).toUtf8();
        EXPECT_FALSE(f.error.IsEmpty());
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(ZynHttpFetch, ALoopbackServer) {
    zyntest::LocalHttpServer server;
    if (!server.running()) GTEST_SKIP() << "no loopback server";
    Fetch ok = fetch(CString::fromUtf8(server.url("/ok")), true);
    EXPECT_TRUE(ok.ok) << ok.error.toUtf8();
    EXPECT_EQ(ok.status, 200);
    Fetch moved = fetch(CString::fromUtf8(server.url("/moved")));
    EXPECT_TRUE(moved.ok) << moved.error.toUtf8();
    EXPECT_EQ(moved.redirects, 1);
    // A redirect to another scheme is not followed; a missing page is a failure.
    EXPECT_FALSE(fetch(CString::fromUtf8(server.url("/toftp"))).ok);
    Fetch gone = fetch(CString::fromUtf8(server.url("/gone")));
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.status, 404);
    // A server that never answers: the time-out ends the wait.
    CZynHttp::Limits quick;
    quick.timeoutSeconds = 1;
    CZynHttp::setLimits(quick);
    EXPECT_FALSE(fetch(CString::fromUtf8(server.silentUrl())).ok);
}
