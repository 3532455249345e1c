// CZynDocUtilBase: the member files of a page: its pictures, style sheets, applet code and
// frame pages and, on request, the pages it links to with their members, to a depth limit.
// The host derives its own class and gives it two factories: an opener of the pages to
// collect from, and the site document that lists a site file's URLs. The collected URLs
// and paths are in `members`, each once (as ZOZUtil::CompareURLs tells), in the order found.
//
// Collection opens pages that the collected page names, so only files that a site of the
// site manager holds are opened, never a network URL; and each page the opener made for it
// is handed back as soon as its members are read.
#pragma once

#include "platform/files/FolderWalk.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"

#include <string>
#include <unordered_set>
#include <vector>

class CQelHTMLDocUtil;
class CZynSiteDocBase;
class SiteIF;

// Opens or finds the document utility of a page for the collection. Deleting it closes and
// frees every utility it made that was not handed back yet.
class CZynDocOpener {
public:
    virtual ~CZynDocOpener() = default;
    // The utility of a new, not yet loaded document for the URL; null when none can be made.
    virtual CQelHTMLDocUtil* createDocUtil(const CString& url) = 0;
    // The utility of a document already open for the URL (it stays open); null when none.
    virtual CQelHTMLDocUtil* findDocUtil(const CString& url) = 0;
    // Takes back a utility made by createDocUtil once its members are read: the opener closes
    // its document and frees it.
    virtual void releaseDocUtil(CQelHTMLDocUtil* docUtil) = 0;
};

class CZynDocUtilBase {
public:
    static constexpr int kDefaultDepthLimit = 10;
    static constexpr int kUrlBufferSize = 4096;

    CZynDocUtilBase() = default;
    virtual ~CZynDocUtilBase() = default;
    CZynDocUtilBase(const CZynDocUtilBase&) = delete;
    CZynDocUtilBase& operator=(const CZynDocUtilBase&) = delete;

    // Collects every URL of the list from its site document at `depth` (the URL itself too
    // when it names a file). -1 at the depth limit, else 0.
    virtual int CollectDocMember2(const CStringList& urls, int depth);
    // A new opener that the caller deletes; null when the host has none.
    virtual CZynDocOpener* createDocOpener() = 0;
    // The site document of the file, which the caller deletes; null when there is none.
    virtual CZynSiteDocBase* openSiteDoc(const CString& path) = 0;

    // Rewrites a URL of the site document of the file at path.
    void ChangeURL(const CString& path, const CString& from, const CString& to);

    // Calls at this depth or deeper do nothing and answer -1; -1 means no limit.
    int depthLimit = kDefaultDepthLimit;
    CStringArray members;
    // The folders whose files belong to the collection (a site document's folder entry, a
    // page's applet folder) that could not be listed, each once, and what went wrong:
    // members is short of their files.
    std::vector<ZynWalkFailure> unreadFolders;

    bool isMember(const CString& url) const;

protected:
    // The members of an open document. -1 at the depth limit, else 0.
    int _collectDocMember(CQelHTMLDocUtil* docUtil, int depth, bool addSelf, bool followLinks);

    // Appends the URL unless it is a member already.
    void addMember(const CString& url);
    // Notes a folder that could not be listed, unless it is noted already.
    void addUnreadFolder(const ZynWalkFailure& failure);
    bool atDepthLimit(int depth) const { return depthLimit != -1 && depth >= depthLimit; }
    // The collection of one URL: from the page opened for it, or from its site document.
    int collectByUrl(bool openDocument, const CString& url, SiteIF* site, int depth, bool addSelf);
    int collectFromSiteDoc(const CString& url, int depth, bool addSelf);
    // Opens the page for the URL with a new utility of the opener when a site holds the
    // file; true when the page may be read.
    bool openForCollection(CQelHTMLDocUtil* docUtil, const CString& url, SiteIF* site);

private:
    // The comparison keys of the members, so that membership is one look-up.
    std::unordered_set<std::u16string> memberKeys_;
};
