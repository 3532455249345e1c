// The active-document file plug-in: its refresh and its listing of the files the active
// document links, read from the link collectors of the page rewriter.
#include "browsers/ZynActiveDocFiles.h"

#include "links/HtmlUrlManipulator.h"
#include "links/ImgUrlManipulator.h"
#include "links/UrlRec.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

#include <memory>

// lastPath starts empty, so the first unforced refresh asks for an update as soon as the active
// document has a path, and does nothing while there is none.
CZynActiveDocFiles::CZynActiveDocFiles(DWORD rootKey, CVykContentsPluginUpdaterIF* updater, bool followingAllowed,
                                       CZynActiveDocProviderIF* provider)
    : CZynFollowingFilesPlugin(rootKey, updater, followingAllowed, provider, kTitleStringId) {}

CZynActiveDocFiles::~CZynActiveDocFiles() { release(); }

void CZynActiveDocFiles::refresh(bool forced) {
    if (!updater) return;
    CString path;
    if (provider) {
        std::unique_ptr<CZynCoreAdapterIF> adapter(provider->createActiveAdapterIF());
        if (adapter) path = adapter->getPathName();
    }
    // Ignoring case, C:\Site\A.htm and c:\site\a.htm count as the same document. Without a
    // provider or an adapter the path stays empty, so going from a document to none is a change
    // too.
    if (forced || path.CompareNoCase(lastPath.GetString()) != 0) updater->requestUpdate();
    lastPath = path;
}

bool CZynActiveDocFiles::getItemFiles(CStringList* out, DWORD /*key*/, BYTE imagesOnly, BYTE clearFirst) {
    if (!provider) return false;
    std::unique_ptr<CZynCoreAdapterIF> adapter(provider->createActiveAdapterIF());
    if (!adapter) return false;

    CZynUrlManSiteAdapter site;
    const CString url = adapter->getmyabsurl();
    const CString baseHref = adapter->getBaseHref();
    CCSSDataManager* css = adapter->getCssDataManager();
    Document* document = adapter->getDocument();
    const bool docRootMode = adapter->addtosite() != 0;
    std::unique_ptr<CHtmlUrlManipulator> collector;
    if (imagesOnly)
        collector = std::make_unique<CImgUrlManipulator>(site, url, baseHref, css, document, docRootMode);
    else
        collector = std::make_unique<CHtmlUrlManipulator>(site, url, baseHref, css, document, docRootMode ? 1 : 0);

    SiteIF* siteIF = adapter->getmysif();
    collector->enumUrls(siteIF, url, nullptr);
    collector->enumRolloverUrlsEx(siteIF, nullptr);

    const UrlRecArray& records = collector->getUrlRecs();
    // A copy of the count, because the return value needs it after the collector has been
    // destroyed.
    const int count = records.GetSize();
    for (int i = 0; i < count; ++i) {
        // Emptying waits for the first record, even one that the tests below then skip. With
        // clearFirst, a document whose only record has no PC path therefore leaves an empty list.
        if (i == 0 && clearFirst && out) out->RemoveAll();
        const CUrlRec* record = records[i];
        if (!record || !out) continue;
        const CString path = ZOZUtil::URLtoPCPath(record->getOrgUrl());
        if (path.IsEmpty()) continue;
        if (imagesOnly && !CZynTktUtil::isImageFile(path)) continue;
        out->AddTail(path);
    }
    // The collector reads the adapter's document and style data: it goes first.
    collector.reset();
    adapter.reset();
    // True means that records were found, not that paths were added: with imagesOnly, a document
    // with three links and no picture still returns true.
    return count > 0;
}
