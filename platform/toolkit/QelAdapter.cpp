#include "platform/toolkit/QelAdapter.h"

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"

Document* CQelAdapter::getDocument(CQelHTMLDoc* document) {
    CZynCoreAdapterIF* host = document ? document->getCoreAdapter() : nullptr;
    return host ? host->getDocument() : nullptr;
}

CQelHTMLDocUtil* CQelAdapter::getDocUtil(CQelHTMLDoc* document) {
    if (!document) return nullptr;
    CZynCoreAdapterIF* host = document->getCoreAdapter();
    CQelHTMLDocUtil* util = host ? host->getDocUtil() : nullptr;
    return util ? util : document->getQelHTMLDocUtil();
}

CCSSDataManager* CQelAdapter::getCssDataManager(CQelHTMLDoc* document) {
    CZynCoreAdapterIF* host = document ? document->getCoreAdapter() : nullptr;
    return host ? host->getCssDataManager() : nullptr;
}

void CQelAdapter::showErrorPosition(CQelView* view, Node& node) {
    if (view) view->showErrorPosition(node);
}
