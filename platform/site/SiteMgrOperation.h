// CZynSiteMgrOperation: operations of the site manager on its sites, and SITE_INFOEX, the
// profile the site manager keeps for each site (settings of the site beyond its folder and
// address). The host stores the profiles; the library reads them by site name.
#pragma once

#include "platform/windows/CString.h"

class CWnd;

// The profile of one site.
struct SITE_INFOEX {
    CString name;                  // the site's name
    CString accessAnalysisSiteId;  // the site's ID at the access-analysis service; empty: none
};

class CZynSiteMgrOperation {
public:
    // The parent window is accepted for callers and not used (nothing is shown).
    explicit CZynSiteMgrOperation(CWnd* parent = nullptr) : parent_(parent) {}
    virtual ~CZynSiteMgrOperation() = default;

    // Fills `out` with the profile of the site named `siteName`; false (out untouched) for
    // an empty name or a site without a profile.
    bool getSiteProfile(const CString& siteName, SITE_INFOEX& out) const;
    // Stores the profile under its name (an empty name is refused); replaces an older one.
    static bool setSiteProfile(const SITE_INFOEX& profile);
    static void removeSiteProfile(const CString& siteName);

private:
    CWnd* parent_;
};
