/*
 * Finds a page's objects by asking the document for its host interface on each call, so no answer
 * is cached and a changed interface takes effect at once. The top-level window is found another
 * way, by sending a registered message up the chain of parent windows.
 */
#include "platform/toolkit/QelAdapter.h"

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"
#include "platform/windows/Wnd.h"

Document* CQelAdapter::getDocument(CQelHTMLDoc* document) {
    CZynCoreAdapterIF* host = document ? document->getCoreAdapter() : nullptr;
    return host ? host->getDocument() : nullptr;
}

CQelHTMLDocUtil* CQelAdapter::getDocUtil(CQelHTMLDoc* document) {
    if (!document) return nullptr;
    CZynCoreAdapterIF* host = document->getCoreAdapter();
    CQelHTMLDocUtil* util = host ? host->getDocUtil() : nullptr;
    // The document's own helper stands in both when there is no interface and when the interface
    // has no helper.
    return util ? util : document->getQelHTMLDocUtil();
}

CCSSDataManager* CQelAdapter::getCssDataManager(CQelHTMLDoc* document) {
    CZynCoreAdapterIF* host = document ? document->getCoreAdapter() : nullptr;
    return host ? host->getCssDataManager() : nullptr;
}

void CQelAdapter::showErrorPosition(CQelView* view, Node& node) {
    if (view) view->showErrorPosition(node);
}

UINT CQelAdapter::topWndMessage() {
    static const UINT message = RegisterWindowMessage(u"ZynQelTopWndBase");
    return message;
}

CQelTopWndBase* CQelAdapter::getQelTopWndBase(CQelView* view) {
    // RegisterWindowMessage answers 0 on failure; that number is WM_NULL, so it is not sent.
    const UINT message = topWndMessage();
    if (!view || !message) return nullptr;
    // The walk starts at the view itself and ends at the first window without a handle.
    for (CWnd* window = view; window && window->m_hWnd; window = window->GetParent()) {
        // The window answers with the address it has as a CQelTopWndBase, so the pointer
        // comes back as that type without the toolkit knowing the class.
        if (const LRESULT answer = window->SendMessage(message, 0, 0))
            return reinterpret_cast<CQelTopWndBase*>(answer);
    }
    return nullptr;
}
