/*
 * Keeps site profiles in one process-wide table keyed by site name, and passes style-sheet
 * requests on to the open site held by ZynSiteMgr. Profiles are copied in and out, so a caller may
 * change its own record without touching the table.
 */
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/ZynSiteMgr.h"

#include "platform/windows/ProcessState.h"

#include <map>

namespace {

std::map<CString, SITE_INFOEX>& profiles() {
    static std::map<CString, SITE_INFOEX> table;
    return table;
}

void resetProfiles() { profiles().clear(); }

}  // namespace

bool CZynSiteMgrOperation::getSiteProfile(const CString& siteName, SITE_INFOEX& out) const {
    (void)parent_;
    if (siteName.IsEmpty()) return false;
    auto it = profiles().find(siteName);
    if (it == profiles().end()) return false;
    out = it->second;
    return true;
}

bool CZynSiteMgrOperation::setSiteProfile(const SITE_INFOEX& profile) {
    if (profile.name.IsEmpty()) return false;
    // Each store registers the reset again, ahead of the insertion, so the table never holds an
    // entry whose reset has not been registered.
    ZynProcessState::registerReset(&resetProfiles);
    profiles()[profile.name] = profile;
    return true;
}

void CZynSiteMgrOperation::removeSiteProfile(const CString& siteName) { profiles().erase(siteName); }

CString CZynSiteMgrOperation::getSiteCssFile() const {
    return ZynSiteMgr::isSiteOpened() ? ZynSiteMgr::getSiteCss() : CString();
}

bool CZynSiteMgrOperation::applySiteCss(const char16_t* path, int) {
    if (!path || !*path || !ZynSiteMgr::isSiteOpened()) return false;
    ZynSiteMgr::setSiteCss(CString(path));
    return true;
}

void CZynSiteMgrOperation::releaseSiteCss() { ZynSiteMgr::setSiteCss(CString()); }
