/*
 * Answers whether a path belongs to a site: the one fixed at construction, or else whichever is
 * open when the question is asked. The adapter keeps a reference to a fixed site for its whole
 * lifetime.
 */
#include "platform/site/UrlManSiteAdapter.h"

#include "platform/site/SiteIF.h"
#include "platform/site/ZynSiteMgr.h"

namespace {

// The site asked about, with a reference for the caller; null when there is none.
SiteIF* siteFor(SiteIF* fixed) {
    if (fixed) {
        // The extra reference makes both branches alike, so inSite can release whatever it
        // receives.
        fixed->addRef();
        return fixed;
    }
    return ZynSiteMgr::getCurrentSite();
}

}  // namespace

CZynUrlManSiteAdapter::CZynUrlManSiteAdapter(SiteIF* site) : site_(site) {
    if (site_) site_->addRef();
}

CZynUrlManSiteAdapter::~CZynUrlManSiteAdapter() {
    if (site_) site_->release();
}

bool CZynUrlManSiteAdapter::inSite(const char16_t* path) const {
    if (!path || !*path) return false;
    SiteIF* site = siteFor(site_);
    bool in = site && !site->isNullSite() && site->contains(CString(path));
    if (site) site->release();
    return in;
}

bool CZynUrlManSiteAdapter::outSite(const char16_t* path) const {
    if (!path || !*path) return false;
    // Empty paths were turned away above because plain negation would call them outside.
    return !inSite(path);
}

bool CZynUrlManSiteAdapter::isSiteOpened() const {
    if (site_) return !site_->isNullSite();
    return ZynSiteMgr::isSiteOpened();
}
