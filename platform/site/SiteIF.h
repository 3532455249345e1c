// SiteIF: a site, that is a local folder whose files are published at a URL. A SiteIF
// without a folder stands for "no site" (the outstanding site that serves files outside
// every site; OutSMgr::findOutSite gives one).
//
// Reference counted: a new object holds no reference; whoever keeps it calls addRef, and
// release deletes it when the last reference goes. Functions that hand one out
// (OutSMgr::findOutSite, ZynSiteMgr::getCurrentSite) have already added the caller's
// reference.
#pragma once

#include "platform/site/SiteTime.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <cstdint>
#include <map>

class CWnd;

// Facts of a site asked for once and dropped: its base (published) URL and folder.
class SiteInfoIF {
public:
    SiteInfoIF(const CString& baseUrl, const CString& folder, const CString& name)
        : baseUrl_(baseUrl), folder_(folder), name_(name) {}
    virtual ~SiteInfoIF() = default;
    // request: none defined; pass 0.
    virtual CString getBaseUrl(int /*request*/ = 0) const { return baseUrl_; }
    virtual CString getFolder(int /*request*/ = 0) const { return folder_; }
    virtual CString getName(int /*request*/ = 0) const { return name_; }

private:
    CString baseUrl_, folder_, name_;
};

class SiteIF {
public:
    // folder: the site's local folder (a full path); empty for "no site". publishedUrl: the
    // URL the folder is published at ("http://example.jp/"); may be empty.
    SiteIF(const CString& folder, const CString& publishedUrl, const CString& name = CString());
    virtual ~SiteIF() = default;
    SiteIF(const SiteIF&) = delete;
    SiteIF& operator=(const SiteIF&) = delete;

    long addRef() { return ++refs_; }
    long release();

    virtual bool isNullSite() const { return folder_.IsEmpty(); }
    virtual CString getName() const { return name_; }
    // The folder, ending with "/"; empty for no site.
    virtual CString getFolder() const { return folder_; }
    // The published URL, ending with "/"; empty when the site is not published.
    virtual CString getPublishedUrl() const { return publishedUrl_; }
    // The local path of the top page (the folder's "index.html" unless set).
    virtual CString getTopPage() const;
    void setTopPage(const CString& path) { topPage_ = path; }

    // The local path of a file URL or full local path (for any site), or of a published
    // URL of this site; empty for anything else.
    virtual CString localPathOf(const CString& url) const;
    // The published URL of a local path or file URL inside the folder; empty otherwise.
    virtual CString publishedUrlOf(const CString& pathOrUrl) const;
    // The local path (or file URL, or published URL) lies in the folder.
    virtual bool contains(const CString& pathOrUrl) const;

    // A new information object (the caller deletes it). request: none defined; pass 0.
    virtual SiteInfoIF* createSiteInfo(int request = 0) const;
    // A new site time (the caller or whoever takes it deletes it).
    virtual SiteTimeIF* createSiteTime(std::int64_t seconds, int flags = 0) const;

    virtual int getJSPVersion() const { return jspVersion_; }
    void setJSPVersion(int version) { jspVersion_ = version; }
    // The tag-library URIs of the site and the descriptor of one (none by default).
    virtual int getTagLibURIs(CStringArray& uris, CWnd* parent = nullptr) const;
    virtual CString getTagLibDescriptor(const CString& uri, CWnd* parent = nullptr) const;

    // The folder last used for opening files of a type (empty when none).
    CString getLastFolderForOpen(int fileType) const;
    void setLastFolderForOpen(int fileType, const CString& folder);

private:
    long refs_ = 0;
    CString folder_;
    CString publishedUrl_;
    CString name_;
    CString topPage_;
    int jspVersion_ = 0;
    std::map<int, CString> lastFolders_;
};
