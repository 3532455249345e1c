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

    // The open site's style sheet, a file path; empty when no site is open or none is
    // applied.
    CString getSiteCssFile() const;
    // Makes the file the open site's style sheet. mode: the host's (1 restyles the site's
    // open pages too, which the host does when it refreshes); kept for callers. False when
    // no site is open or the path is empty.
    bool applySiteCss(const char16_t* path, int mode);
    // The open site keeps no style sheet.
    void releaseSiteCss();

private:
    CWnd* parent_;
};
