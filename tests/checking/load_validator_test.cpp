// Page loading with the outside validator: a fresh load tells the host each step once and
// binds the validator to the page.
#include "../document/load_fixture.h"

#include "checking/ExternAccValidator.h"
#include "document/QelDocUtilCore.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/SiteIF.h"
#include "platform/windows/Services.h"

namespace load_test {
namespace {

const char* const kPage = "<html><head><title>t</title></head><body><p>new page</p></body></html>";

using Pipeline = LoadTest;

TEST_F(Pipeline, FreshLoadMakesTheDocumentAndTellsTheHostEachStepOnce) {
    SiteIF* site = new SiteIF(u"/site/", CString());
    site->addRef();
    host.site = site;
    ZynPlatform::setNow(1700000000);
    CExternAccValidator validator;
    host.validator = &validator;

    ASSERT_TRUE(loadBytes(kPage));
    ASSERT_NE(host.document, nullptr);
    EXPECT_EQ(host.adopted.size(), 1u);
    EXPECT_EQ(u8(bodyText()), "new page");
    EXPECT_EQ(host.beginLoads, 1);
    EXPECT_EQ(host.endLoads, 1);
    EXPECT_EQ(host.dressings, std::vector<UINT>{32});
    EXPECT_EQ(host.cssInits, std::vector<CString>{u"file:///site/page.html"});
    EXPECT_EQ(host.openModes, std::vector<int>{InputMode::DOCINPUTMODE_STANDARD});
    EXPECT_EQ(host.fileTimes, 1);
    EXPECT_EQ(host.lastFileTime, 1700000000);
    EXPECT_EQ(host.inputCharset, host.charset);
    EXPECT_FALSE(host.modified);
    EXPECT_FALSE(util.isTestWallMode());
    // The validator is bound to the page (not initialised: it is not installed).
    EXPECT_EQ(validator.getDocument(), host.document);
    EXPECT_NE(validator.getDomUtil(), nullptr);
    EXPECT_FALSE(validator.isInitialised());
    // The load is no edit to undo.
    EXPECT_FALSE(host.document->canUndo());

    // The open-file mode is asked once per page.
    ASSERT_TRUE(loadBytes(kPage, u"file:///site/page.html", true));
    EXPECT_EQ(host.openModes.size(), 1u);
    host.site = nullptr;
    site->release();
}

}  // namespace
}  // namespace load_test
