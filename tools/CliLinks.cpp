// The links of a page written under another path.
#include "tools/CliLinks.h"

#include "links/HtmlUrlManipulator.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "tools/CliHost.h"

namespace zynedit {

namespace {

// The page's links are written as they stand at the site: root-relative links from the
// site's folder.
constexpr int kDocRootMode = 1;

}  // namespace

void rewriteLinksFor(CliHost& host, const CString& destPath, bool copyFiles, LinkReport& report) {
    Document* document = host.getDocument();
    if (!document) return;
    SiteIF* site = host.getmysif();
    const CString destUrl = ZOZUtil::PCPathtoURL(destPath);
    CZynUrlManSiteAdapter adapter(site);
    CHtmlUrlManipulator rewriter(adapter, host.pageUrl(), host.getBaseHref(), host.getCssDataManager(), document,
                                 kDocRootMode);
    rewriter.enumNodeUrls(site, nullptr);
    report.links = rewriter.getUrlRecs().GetSize();
    if (copyFiles) {
        rewriter.enumCssUrls(host.pageUrl());
        report.links = rewriter.getUrlRecs().GetSize();
        SiteIFNS::URL_ITEM_LIST list;
        rewriter.GetSaveListMember(site, list, destUrl, true);
        const bool copied = list.GetSize() > 0 && ZOZUtil::addResources(site, site, destUrl, 0, list, 1, nullptr) != 0;
        for (int i = 0; i < list.GetSize(); ++i)
            if (list[i] && list[i]->action && !list[i]->path.IsEmpty()) ++report.copies;
        if (copied) {
            rewriter.SetSaveListMember(site, list);
            rewriter.ConvertAllUrl(site, destUrl, false);
            rewriter.UpdateUrls(site, destUrl, false, false);
        }
        for (int i = 0; i < list.GetSize(); ++i) delete list[i];
        list.RemoveAll();
        if (copied) return;
        // Nothing to copy: the links are only written for the new place.
        rewriter.cleanup();
        rewriter.enumNodeUrls(site, nullptr);
    }
    rewriter.ConvAndUpdateURL(site, destUrl, host.getCssDataManager(), CUrlManipulator::CONV_KEEP_FORM, kDocRootMode,
                              CString(), 0);
}

}  // namespace zynedit
