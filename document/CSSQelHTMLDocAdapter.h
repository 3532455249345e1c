// CCSSQelHTMLDocAdapter: the document adapter the host hands to the CSS library for one open
// page. The library reaches the page's tree, address, site, BASE and views through it and
// reports style changes to it; each operation goes to the page's document utility, and
// answers null, empty or 0 (or does nothing) without one.
#pragma once

#include "platform/css/CZynDocumentAdapter.h"

class CQelHTMLDocUtil;

class CCSSQelHTMLDocAdapter : public CZynDocumentAdapter {
public:
    // url: the page's address to answer; empty: the page's own absolute address each time.
    CCSSQelHTMLDocAdapter(CQelHTMLDocUtil* util, const CString& url) : util(util), url(url) {}
    ~CCSSQelHTMLDocAdapter() override = default;

    Document* getDocument() override;
    CString getUrl() override;
    // The views are refreshed with the style (a), edit (b) and style-sheet (c) hints; d
    // tells the application to refresh its panes.
    void notifyStyleChange(bool a, bool b, bool c, bool d) override;
    void setModifiedFlag(int modified) override;
    SiteIF* getSiteIF() override;
    CString getBaseHref() override;
    // The folder of the page's site when the page lies in it (ZOZUtil::getSiteDocRoot).
    CString getDocRoot() override;
    // The active page's layout engine (not necessarily this page's): its colour depth and
    // data block; 0 and null without an active page or engine.
    int getUsedColorSize() override;
    void* getLayouterData() override;
    // The file a preview of the page shows, as the top-level window of the page's HTML view
    // writes it (CQelTopWndBase::createPreviewFiles); empty without a view in such a window.
    CString getPreviewFilePath() override;

private:
    CQelHTMLDocUtil* util = nullptr;  // not owned
    CString url;
};
