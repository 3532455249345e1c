// The CSS library's adapter over an open page, and the CSS layout of a host document: the
// hints of a style change, the page's address, the active page's layout engine, and the
// layout id read through the host document.
#include "document/CSSQelHTMLDocAdapter.h"
#include "controls/QelTopWndBase.h"
#include "document/QelHTMLDocUtil.h"
#include "layouts/CssLayoutUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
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

class HostDocument : public CQelHTMLDoc {
public:
    CQelHTMLDocUtil* getQelHTMLDocUtil() override { return util; }
    CZynCoreAdapterIF* getCoreAdapter() override { return util ? util->getCoreAdapter() : nullptr; }
    CQelHTMLDocUtil* util = nullptr;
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

TEST(CssDocAdapter, LayoutIdOfAHostDocument) {
    CZynCSSLayoutEngineer* catalogue = CZynCSSLayoutEngineer::getInstance();
    auto* theme = new CCSSLayoutTheme();
    theme->themeId = u"t";
    auto* design = new CCSSLayoutDesign(STDLAYOUT_PRODUCT_CSS);
    design->themeId = u"t";
    design->designId = u"d";
    auto* layout = new CCSSLayoutLayout(STDLAYOUT_PRODUCT_CSS);
    layout->layoutId = u"layout1";
    layout->themeId = u"t";
    layout->designId = u"d";
    design->layouts.Add(layout);
    theme->designs.Add(design);
    catalogue->getThemeArray()->Add(theme);

    zyntest::RecordingHost host;
    Document* page = DOMImpl::createDocument(u"HTML");
    const std::u16string html = u"<html><body id=\"LAYOUT1\"></body></html>";
    page->parse(html.c_str(), int(html.size()));
    host.document = page;
    CQelHTMLDocUtil util;
    util.coreAdapter = &host;
    HostDocument doc;
    doc.util = &util;
    CCssLayoutUtil fromHost(&doc);
    EXPECT_EQ(fromHost.getDocument(), page);
    EXPECT_EQ(fromHost.getHostDocument(), &doc);
    EXPECT_EQ(fromHost.getLayoutId(), CString(u"layout1"));
    EXPECT_EQ(fromHost.getThemeId(), CString(u"t"));
    EXPECT_EQ(catalogue->getPresentLayoutItem(), layout);
    // A host document without a utility: no page, no layout.
    HostDocument empty;
    EXPECT_EQ(CCssLayoutUtil(&empty).getDocument(), nullptr);
    EXPECT_FALSE(CCssLayoutUtil(&empty).isCssLayoutApplied());
    DOMImpl::deleteDocument(page);
}

namespace {

// The host's top-level editor window showing one view.
struct EditorWindow : CQelTopWndBase {
    CQelView* current = nullptr;
    bool onCreate(CQelDoc*) override { return true; }
    CQelView* getCurrentView() override { return current; }
    bool closeView(CQelView*) override { return true; }
    void refreshWindow() override {}
};

struct PageView : CQelHTMLView {
    CQelDoc* doc = nullptr;
    CQelDoc* GetDocument() const override { return doc; }
};

class ViewHost : public zyntest::RecordingHost {
public:
    CQelHTMLView* view = nullptr;
    CQelHTMLView* getQelHTMLView() override { return view; }
};

}  // namespace

TEST(CssDocAdapter, ThePreviewFileComesFromTheViewsTopWindow) {
    ViewHost host;
    CQelHTMLDocUtil util;
    util.coreAdapter = &host;
    CCSSQelHTMLDocAdapter adapter(&util, CString());
    EXPECT_TRUE(adapter.getPreviewFilePath().IsEmpty());  // no view

    EditorWindow window;
    ASSERT_TRUE(window.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    PageView view;
    ASSERT_TRUE(view.CreateEx(0, u"ZynWnd", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &window, 1));
    CQelDoc page;
    page.SetPathName(u"/site/pages/index.html");
    view.doc = &page;
    window.current = &view;
    host.view = &view;
    EXPECT_EQ(adapter.getPreviewFilePath(), CString(u"/site/pages/index.html"));

    // A view that no editor window holds has no preview.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    PageView loose;
    ASSERT_TRUE(loose.CreateEx(0, u"ZynWnd", u"", WS_CHILD, CRect(0, 0, 10, 10), &plain, 1));
    loose.doc = &page;
    host.view = &loose;
    EXPECT_TRUE(adapter.getPreviewFilePath().IsEmpty());
    loose.DestroyWindow();
    plain.DestroyWindow();
    view.DestroyWindow();
    window.DestroyWindow();
}
