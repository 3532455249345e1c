// The application engineer's sites: the outstanding site and the site that holds a file,
// handed out with a reference (the toolkit declares the members; they are defined here,
// with the sites).
#include "platform/common/PathFunctions.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

SiteIF* CZynAppEngineer::getOutStandingSiteIF(CWnd* /*parent*/) {
    if (outStandingSite) outStandingSite->addRef();
    return outStandingSite;
}

SiteIF* CZynAppEngineer::getMySiteIF(const CString& url) {
    if (url.IsEmpty()) return nullptr;
    // Only a local file can lie in a site's folder.
    if (is_full_url(url.GetString()) && !is_protocol(url.GetString(), u"file")) return nullptr;
    const CString path = is_full_url(url.GetString()) ? ZOZUtil::URLtoPCPath(url) : url;
    if (path.IsEmpty()) return nullptr;
    SiteIF* site = ZynSiteMgr::getCurrentSite();
    if (!site) return nullptr;
    if (!site->isNullSite() && site->contains(path)) return site;
    site->release();
    return nullptr;
}
