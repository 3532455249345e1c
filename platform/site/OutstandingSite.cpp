// The application engineer's outstanding site and the site of a page, handed out with a
// reference (the toolkit declares the members; they are defined here, with the sites).
#include "platform/site/SiteIF.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

SiteIF* CZynAppEngineer::getOutStandingSiteIF(CWnd* /*parent*/) {
    if (outStandingSite) outStandingSite->addRef();
    return outStandingSite;
}

SiteIF* CZynAppEngineer::getMySiteIF(const CString& url) {
    SiteIF* site = ZynSiteMgr::getCurrentSite();
    if (site && !url.IsEmpty() && site->contains(url)) return site;
    if (site) site->release();
    return nullptr;
}
