// The CSS library's adapter over an open page: the hints of a style change, the page's
// address and the active page's layout engine (the preview file and the CSS layout of a host
// document: tests/layouts/css_doc_adapter_test.cpp).
#include "document/CSSQelHTMLDocAdapter.h"
#include "document/QelHTMLDocUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"
#include "platform/layout/LayLayouter.h"
#include "platform/toolkit/Engineers.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

class LayouterHost : public zyntest::RecordingHost {
public:
    LayLayouter* layouter = nullptr;
    LayLayouter* getLayouter() override { return layouter; }
};

}  // namespace

TEST(CssDocAdapter, StyleChangesReachTheViewsAndTheApplication) {
    LayouterHost host;
    CQelHTMLDocUtil util;
    util.coreAdapter = &host;
    CZynAppEngineer& app = CZynAppEngineer::install();
    CCSSQelHTMLDocAdapter adapter(&util, CString());
    struct Case {
        const char* name;
        bool a, b, c, d;
        std::vector<LPARAM> views;
        std::vector<LPARAM> panes;
    } cases[] = {
        {"style and edit", true, true, false, false, {0x10002000}, {}},
        {"style sheet", false, false, true, false, {0x4000}, {}},
        {"application only", false, false, false, true, {}, {0x80000}},
        {"nothing", false, false, false, false, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host.updates.clear();
        app.paneUpdateHints.clear();
        adapter.notifyStyleChange(k.a, k.b, k.c, k.d);
        std::vector<LPARAM> views;
        for (const auto& u : host.updates) views.push_back(u.hint);
        EXPECT_EQ(views, k.views);
        EXPECT_EQ(app.paneUpdateHints, k.panes);
    }
    // Without a document utility nothing is sent to views and nothing breaks.
    CCSSQelHTMLDocAdapter bare(nullptr, CString());
    bare.notifyStyleChange(true, true, true, false);
    EXPECT_EQ(bare.getDocument(), nullptr);
    EXPECT_TRUE(bare.getUrl().IsEmpty());
    EXPECT_EQ(bare.getSiteIF(), nullptr);
    bare.setModifiedFlag(1);
}

TEST(CssDocAdapter, AddressModifiedFlagAndActiveLayoutEngine) {
    LayouterHost host;
    host.absUrl = u"file:///site/a.html";
    host.baseHref = u"http://h/";
    CQelHTMLDocUtil util;
    util.coreAdapter = &host;
    CCSSQelHTMLDocAdapter own(&util, CString());
    CCSSQelHTMLDocAdapter fixed(&util, u"file:///site/old.html");
    EXPECT_EQ(own.getUrl(), CString(u"file:///site/a.html"));
    host.absUrl = u"file:///site/moved.html";  // the page moved
    EXPECT_EQ(own.getUrl(), CString(u"file:///site/moved.html"));
    EXPECT_EQ(fixed.getUrl(), CString(u"file:///site/old.html"));
    EXPECT_EQ(own.getBaseHref(), CString(u"http://h/"));
    own.setModifiedFlag(1);
    EXPECT_TRUE(host.modified);
    EXPECT_TRUE(own.getPreviewFilePath().IsEmpty());

    // The layout engine asked for is the active page's.
    EXPECT_EQ(own.getUsedColorSize(), 0);  // no application
    CZynAppEngineer& app = CZynAppEngineer::install();
    EXPECT_EQ(own.getLayouterData(), nullptr);  // no active page
    LayouterHost active;
    LayLayouter layouter;
    layouter.SetUsedColorSize(24);
    active.layouter = &layouter;
    app.currentAdapter = &active;
    EXPECT_EQ(own.getUsedColorSize(), 24);
    EXPECT_EQ(own.getLayouterData(), layouter.getData());
}
