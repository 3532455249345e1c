/*
 * Answers the CSS library's questions about one page by forwarding them to the document utility
 * given at construction. The colour depth and the layout data take another path: they come through
 * the application's current adapter, so they follow whichever page is active. The preview path
 * joins both kinds of source, taking the view from the utility's host and the file path from a
 * service. Apart from an address fixed at construction, no answer is kept, so each call reads the
 * present state.
 */
#include "document/CSSQelHTMLDocAdapter.h"

#include "document/DocumentServices.h"
#include "document/QelHTMLDocUtil.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostViews.h"
#include "platform/host/ViewHints.h"
#include "platform/site/ZOZUtil.h"
#include "platform/layout/LayLayouter.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/QelAdapter.h"

namespace {
// The layout engine of the page the user works on, or null.
LayLayouter* activeLayouter() {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    CZynCoreAdapterIF* adapter = app ? app->getCurrentAdapterIF(false) : nullptr;
    return adapter ? adapter->getLayouter() : nullptr;
}
}  // namespace

Document* CCSSQelHTMLDocAdapter::getDocument() { return util ? util->getDocument() : nullptr; }

CString CCSSQelHTMLDocAdapter::getUrl() {
    if (!url.IsEmpty()) return url;
    return util ? util->getmyabsurl() : CString();
}

void CCSSQelHTMLDocAdapter::notifyStyleChange(bool a, bool b, bool c, bool d) {
    long hint = 0;
    // The hints are summed so that a, b and c together cost one refresh of the views; with none of
    // them set, no refresh is sent.
    if (a) hint += long(VIEWHINT_STYLE);
    if (b) hint += long(VIEWHINT_EDIT);
    if (c) hint += long(VIEWHINT_STYLE_SHEET);
    if (hint != 0 && util) util->updateAllViews(nullptr, hint, nullptr);
    // Goes to the application, so d works even when there is no utility.
    if (d)
        if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) app->updateAllPanes(nullptr, 0x80000, nullptr);
}

void CCSSQelHTMLDocAdapter::setModifiedFlag(int modified) {
    if (util) util->setModifiedFlag(modified);
}

SiteIF* CCSSQelHTMLDocAdapter::getSiteIF() { return util ? util->getmysif() : nullptr; }

CString CCSSQelHTMLDocAdapter::getBaseHref() { return util ? util->getBaseHref() : CString(); }

CString CCSSQelHTMLDocAdapter::getDocRoot() { return ZOZUtil::getSiteDocRoot(getSiteIF(), getUrl(), 1, nullptr); }

int CCSSQelHTMLDocAdapter::getUsedColorSize() {
    LayLayouter* layouter = activeLayouter();
    return layouter ? layouter->GetUsedColorSize() : 0;
}

void* CCSSQelHTMLDocAdapter::getLayouterData() {
    LayLayouter* layouter = activeLayouter();
    return layouter ? layouter->getData() : nullptr;
}

CString CCSSQelHTMLDocAdapter::getPreviewFilePath() {
    CZynCoreAdapterIF* host = util ? util->getCoreAdapter() : nullptr;
    CQelHTMLView* view = host ? host->getQelHTMLView() : nullptr;
    CZynDocControlsIF* controls = zynService<CZynDocControlsIF>();
    return controls ? controls->previewFilePath(view) : CString();
}
