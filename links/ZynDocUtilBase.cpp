/*
 * Gathers the files a page needs into one member list, following pages down to a depth limit.
 * collectByUrl picks one of two routes: _collectDocMember goes through the links of a document
 * that is open or opened for the purpose, and collectFromSiteDoc reads the URLs a site document
 * reports. Both add to the members and lead back to collectByUrl one level deeper, the second
 * through CollectDocMember2. The members and their keys are shared by the whole recursion, and
 * nothing here clears them between collections.
 */
#include "links/ZynDocUtilBase.h"

#include "platform/files/FileStatus.h"
#include "document/QelHTMLDocUtil.h"
#include "links/HtmlUrlManipulator.h"
#include "platform/common/PathFunctions.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteDocBase.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/InputMode.h"
#include "platform/toolkit/TktUtil.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// File kinds of CZynTktUtil::whatKindOfFile that a kind-4 URL must have to be a member.
bool isMemberFileKind(int kind) { return kind == 31 || kind == 32 || kind == 33; }

// A URL that names something on the network rather than a local file.
bool isNetworkUrl(const CString& url) {
    return is_full_url(url.GetString()) && !is_protocol(url.GetString(), u"file");
}

}  // namespace

bool CZynDocUtilBase::isMember(const CString& url) const {
    return memberKeys_.count(ZOZUtil::compareKey(url).str()) > 0;
}

void CZynDocUtilBase::addMember(const CString& url) {
    if (url.IsEmpty()) return;
    // The key decides whether two spellings mean the same file; the list keeps the spelling that
    // came first.
    if (memberKeys_.insert(ZOZUtil::compareKey(url).str()).second) members.Add(url);
}

void CZynDocUtilBase::addUnreadFolder(const ZynWalkFailure& failure) {
    if (std::find(unreadFolders.begin(), unreadFolders.end(), failure) == unreadFolders.end())
        unreadFolders.push_back(failure);
}

void CZynDocUtilBase::ChangeURL(const CString& path, const CString& from, const CString& to) {
    std::unique_ptr<CZynSiteDocBase> siteDoc(openSiteDoc(path));
    if (siteDoc) siteDoc->ChangeURL(path, from, to);
}

int CZynDocUtilBase::CollectDocMember2(const CStringList& urls, int depth) {
    if (atDepthLimit(depth)) return -1;
    // With openDocument false, each URL takes the site document route. The answers of the single
    // calls are dropped, so 0 does not mean that every page was read.
    for (POSITION pos = urls.GetHeadPosition(); pos;) collectByUrl(false, urls.GetNext(pos), nullptr, depth, true);
    return 0;
}

int CZynDocUtilBase::_collectDocMember(CQelHTMLDocUtil* docUtil, int depth, bool addSelf, bool followLinks) {
    if (atDepthLimit(depth)) return -1;
    if (!docUtil) return 0;
    const CString url = docUtil->getmyabsurl();
    Document* document = docUtil->getDocument();
    if (url.IsEmpty() || !document) return 0;
    SiteIF* site = docUtil->getmysif();

    CZynUrlManSiteAdapter siteAdapter;
    CHtmlUrlManipulator manipulator(siteAdapter, url, docUtil->getBaseHref(), docUtil->getCssDataManager(), document,
                                    docUtil->addtosite());
    // The page is a member before its links are followed, so a page linking back to
    // itself is visited once.
    if (addSelf && is_file(url.GetString())) addMember(url);

    manipulator.enumUrls(site, url, nullptr);
    SiteIFNS::URL_ITEM_LIST list;
    manipulator.getAllMember(list, site);
    // The roll-over images, each once, as members whatever site holds them.
    manipulator.mergeRolloverMember(site, list, url, 1, 1);
    for (int i = 0; i < list.GetSize(); ++i) {
        SiteIFNS::URL_ITEM* item = list[i];
        // An item with a nonzero action is added as it stands. One with zero is at most followed
        // and joins the members through its own visit; the member check keeps two pages that link
        // to each other from being visited in turn.
        if (item->action) addMember(item->url);
        else if (followLinks && !isMember(item->url)) collectByUrl(true, item->url, site, depth + 1, true);
        // The items are deleted one by one here because the list holds plain pointers.
        delete item;
    }
    list.RemoveAll();

    for (const CString& file : manipulator.getAppletFiles()) addMember(file);
    for (const ZynWalkFailure& failure : manipulator.getUnreadAppletFolders()) addUnreadFolder(failure);
    if (!followLinks) {
        // With followLinks the frame pages were among the records already.
        for (const CString& frame : manipulator.getFrameSources())
            if (!isMember(frame)) collectByUrl(true, frame, site, depth + 1, true);
    }
    return 0;
}

bool CZynDocUtilBase::openForCollection(CQelHTMLDocUtil* docUtil, const CString& url, SiteIF* site) {
    if (isNetworkUrl(url)) return false;
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    // The holder found here is released at the end. The caller's site is used only when there is
    // no holder, and it is not released.
    SiteIF* holder = app ? app->getMySiteIF(url) : nullptr;
    SiteIF* used = holder ? holder : site;
    bool opened = false;
    if (used) {
        // The property is only tested for null: a URL for which the site gives none is not opened.
        if (BasePropertyIF* property = ZOZUtil::getPropertyIF(used, url, docUtil->getmyabsurl(), nullptr)) {
            property->release();
            // This object lives to the end of the block, so it is in force while the document
            // opens.
            InputMode::DelaySetNewFileModeController delay;
            docUtil->onOpenDocumentByUrl(url, CString());
            opened = true;
        }
    }
    if (holder) holder->release();
    return opened;
}

int CZynDocUtilBase::collectByUrl(bool openDocument, const CString& url, SiteIF* site, int depth, bool addSelf) {
    if (atDepthLimit(depth)) return -1;
    CString target = url;
    // A full local path becomes a URL first, so that findDocUtil and createDocUtil get the same
    // form whichever one the caller passed.
    if (is_full_path(url.GetString())) target = ZOZUtil::PCPathtoURL(url);
    std::unique_ptr<CZynDocOpener> opener(createDocOpener());
    if (!opener) return 0;
    if (!openDocument) return collectFromSiteDoc(target, depth, addSelf);

    // A page that is already open is read as it is and stays open. followLinks is false here and
    // for a fresh page, so ordinary links are not followed but frame pages are.
    if (CQelHTMLDocUtil* open = opener->findDocUtil(target)) return _collectDocMember(open, depth, addSelf, false);
    CQelHTMLDocUtil* fresh = opener->createDocUtil(target);
    if (!fresh) return 0;
    // The answer is not needed: if the page did not open and has no URL or document,
    // _collectDocMember returns 0, and the document is still released below.
    openForCollection(fresh, target, site);
    const int result = _collectDocMember(fresh, depth, addSelf, false);
    // The page was opened for this collection only: its memory goes back at once.
    opener->releaseDocUtil(fresh);
    return result;
}

int CZynDocUtilBase::collectFromSiteDoc(const CString& url, int depth, bool addSelf) {
    if (atDepthLimit(depth) || url.IsEmpty()) return -1;
    CString path = ZOZUtil::URLtoPCPath(url);
    // A URL without a local path is used as it stands, both as the member and to open the site
    // document.
    if (path.IsEmpty()) path = url;
    if (addSelf && is_file(path.GetString())) addMember(path);
    std::unique_ptr<CZynSiteDocBase> siteDoc(openSiteDoc(path));
    if (!siteDoc) return 0;
    std::vector<char16_t> buffer(kUrlBufferSize, 0);
    CStringList pages;
    for (;;) {
        // The same buffer serves each call, so the URL is copied into found before the next one. A
        // kind of 0 or less ends the list.
        const int kind = siteDoc->GetNextURL(buffer.data(), kUrlBufferSize);
        if (kind <= 0) break;
        const CString found(buffer.data());
        switch (kind) {
        case CZynSiteDocBase::URL_MEMBER:
        case CZynSiteDocBase::URL_MEMBER_OTHER:
            addMember(found);
            break;
        case CZynSiteDocBase::URL_FOLDER: {
            CString folder = ZOZUtil::URLtoPCPath(found);
            if (folder.IsEmpty()) folder = found;
            // The folder's own files (and links to files), hidden ones too, in name order.
            const ZynWalkResult listed = zynWalkFolder(zynNativePath(folder.GetString()), [&](const ZynWalkEntry& entry) {
                if (entry.leadsToFile()) addMember(zynFromNativePath(entry.path));
                // Given for every entry, this keeps the walk from going down: for folder a, the
                // file a/b.gif is taken but a/c/d.gif is not.
                return ZynWalkAnswer::SkipFolder;
            });
            for (const ZynWalkFailure& failure : listed.failures) addUnreadFolder(failure);
            break;
        }
        case CZynSiteDocBase::URL_PAGE:
            pages.AddTail(found);
            break;
        case CZynSiteDocBase::URL_MEMBER_IF_KIND:
            if (isMemberFileKind(CZynTktUtil::whatKindOfFile(found, false))) addMember(found);
            break;
        // Unlike URL_PAGE, this kind is a member at once. At the last permitted depth a URL_PAGE
        // is not visited and so not listed, while this one still is.
        case CZynSiteDocBase::URL_MEMBER_PAGE:
            addMember(found);
            pages.AddTail(found);
            break;
        default:
            break;
        }
    }
    // Pages found at depth 0 are read at depth 1, after the site document has reported everything.
    // This route does not check for pages visited before, so the depth limit is what ends a chain
    // of pages that name each other.
    if (!pages.IsEmpty()) CollectDocMember2(pages, depth + 1);
    return 0;
}
