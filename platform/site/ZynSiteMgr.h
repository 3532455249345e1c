// ZynSiteMgr: the site manager's process-wide state, above all the site that is open (at
// most one). The host opens and closes it; the library asks for it. Also the remembered
// start folders of file dialogs, page titles the host records for site files and the
// current layout of the site. Everything is put back by ZynProcessState::resetAll.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class CWnd;
class SiteIF;
class SiteMgr50;

class ZynSiteMgr {
public:
    // The record of a site's information: thirteen strings (the indexes below), then
    // further strings and integers that this site manager leaves empty.
    struct SITE_INFO {
        enum Index {
            PUBLISHED_URL = 0, // the URL the site is published at ("http://example.jp/")
            TOP_PAGE = 1,      // local path of the site's top page
            LOCAL_FOLDER = 2,  // the site's local folder, ending with "/"
            FOLDER_1 = 3,      // two optional folders of the site, ending with "/" (may be empty)
            FOLDER_2 = 4,
            NAME = 5,          // the site's name
            STRING_COUNT = 13
        };
        CString strArray[STRING_COUNT];
        CStringArray moreStrings;
        CUIntArray numbers;
        SITE_INFO() = default;
    };

    // Opens the site (the manager keeps a reference; a site already open is closed).
    // False for null or a site without a folder, or whose folder does not exist.
    static bool openSite(SiteIF* site);
    // Convenience: a new site over the folder with that published URL and name.
    static bool openSite(const CString& folder, const CString& publishedUrl,
                         const CString& name = CString());
    static void closeSite();
    // The two optional folders of SITE_INFO.
    static void setSiteFolders(const CString& folder1, const CString& folder2);

    static bool isSiteOpened();
    // The open site with a reference added for the caller (who releases it), or null.
    static SiteIF* getCurrentSite();
    // The open site's published URL; empty when none is open.
    static CString getCurrentSiteTopUrl();
    // Fills info for the open site; false (info untouched) when none is open.
    static bool getCurrentSiteInfo(SITE_INFO& info);
    static CString getCurrentSiteName();
    // The open site's folder (ending with "/"); empty when none.
    static CString getSiteFolder();
    // The published URL of url (a local path or file URL) in the site (the open one when
    // site is null); empty when it lies outside or the site is not published.
    static CString getMySiteUrl(SiteIF* site, const CString& url);
    // ref made absolute against base (a folder path or URL), as make_fullurl does.
    static CString make_fullurlEx(const CString& ref, const CString& base);

    // Titles of site files the host has recorded (empty when none).
    static CString getTitle(const CString& path);
    static void setTitle(const CString& path, const CString& title);

    // Start folders of the file dialogs by kind: the last one stored, else the open
    // site's folder, else empty. The flag is kept for callers; no effect.
    static CString getInitDir(int kind, bool flag = false);
    static void setInitDir(const CString& folder, int kind, bool flag = false);

    static CString getCurrentLayoutId();
    static void setCurrentLayoutId(const CString& id);
    // The open site's style sheet (a file path) that CZynSiteMgrOperation applies; empty
    // when none is applied. Closing the site clears it.
    static CString getSiteCss();
    static void setSiteCss(const CString& path);

    // The host's site manager (not owned; null: none, and the calls that need it are left
    // out). Put back to none by ZynProcessState::resetAll.
    static SiteMgr50* getSiteMgr();
    static void setSiteMgr(SiteMgr50* manager);
    // The site manager's rebuild dialog after pages of the site were changed by a site-wide
    // run, asked of the UI handler as request kind "site-rebuild" with "kind"; answers the
    // dialog's result.
    static int showSiteRebuildDialog(CWnd* parent, int kind);
};

// The outstanding site: the site object that stands for files outside every site.
class OutSMgr {
public:
    // A new "no site" SiteIF with the caller's reference (release it after use).
    static SiteIF* findOutSite();
};

// Content types told from a file itself.
class OutSUtil {
public:
    // SiteIFNS::ContentType of the file at path by its first bytes (GIF, JPEG, PNG), else
    // by its extension; CT_UNKNOWN when there is no such file.
    static int GetCT(const CString& path);
};
