// The CSS layout of a host document (the layout id read through it from the layout
// catalogue), and the preview file the CSS library's adapter asks of the view's top window
// (the adapter's own tests: tests/document/css_doc_adapter_test.cpp).
#include "document/CSSQelHTMLDocAdapter.h"
#include "controls/QelTopWndBase.h"
#include "document/QelHTMLDocUtil.h"
#include "layouts/CssLayoutUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"
#include "platform/toolkit/Engineers.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

// A host document that leads to its page through the utility and the core adapter. Without a
// utility both getters give null, which is the case tested with the second document below.
class HostDocument : public CQelHTMLDoc {
public:
    CQelHTMLDocUtil* getQelHTMLDocUtil() override { return util; }
    CZynCoreAdapterIF* getCoreAdapter() override { return util ? util->getCoreAdapter() : nullptr; }
    // Borrowed, not owned: the test keeps the utility alive as long as the document uses it.
    CQelHTMLDocUtil* util = nullptr;
};

}  // namespace

TEST(CssDocAdapter, LayoutIdOfAHostDocument) {
    CZynCSSLayoutEngineer* catalogue = CZynCSSLayoutEngineer::getInstance();
    // The catalogue nests layouts in designs and designs in themes, and each layout repeats the
    // ids of its theme and design. The theme id can therefore be read from the layout that was
    // found.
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
    // The BODY id differs from the catalogue's in case. The match ignores case, and getLayoutId
    // returns the catalogue's spelling, layout1, not the page's.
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
    // Looking up the layout also leaves it as the catalogue's present item, so a query like this
    // changes state that other users of the catalogue share.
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

// A recording host whose view can be exchanged. It starts as null, so the first query of the test
// runs without a view.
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
    // The view below is created as a child of this window, so the search from the view upwards
    // ends at an editor window. That window names its current view, and the view's document
    // supplies the path.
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
    // This view has the same document with the same path, so the empty result comes from the plain
    // top window and not from a missing path.
    loose.doc = &page;
    host.view = &loose;
    EXPECT_TRUE(adapter.getPreviewFilePath().IsEmpty());
    // Each child window is destroyed before its parent, while the objects behind both still exist.
    loose.DestroyWindow();
    plain.DestroyWindow();
    view.DestroyWindow();
    window.DestroyWindow();
}
