/*
 * Hands a page's enumeration on to the linked file's own rewriter, and decides whether and where
 * the file may be saved. The URL held at construction is kept as loadedUrl, which saveTarget later
 * compares with the current target to tell whether the file moved.
 */
#include "links/LinkedFileUrlRec.h"

#include "links/LinkedFileUrlManipulator.h"
#include "platform/files/FileRun.h"
#include "platform/site/ZOZUtil.h"

CLinkedFileUrlRec::CLinkedFileUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                                     const CString& writtenText, const CString& ownerPath,
                                     bool copy)
    : CUrlRec(url, writtenText, ownerPath, copy), siteAdapter(&adapter), loadedUrl(getUrl()) {}

CLinkedFileUrlRec::~CLinkedFileUrlRec() = default;

int CLinkedFileUrlRec::enumLinkedUrls(CUrlManipulator* target, SiteIF* site, Node* scope) {
    CLinkedFileUrlManipulator* sub = getSubManipulator();
    return sub ? sub->enumUrlsTo(target, site, scope) : 0;
}

// A record that was written but still targets loadedUrl is due, yet not moved, so it is refused
// and noted. Without a current run the answer is empty and nothing is noted.
CString CLinkedFileUrlRec::saveTarget() const {
    if (savedByCaller_) return CString();
    const CString target = getTargetUrl();
    const bool moved = !target.IsEmpty() && ZOZUtil::CompareURLs(target, loadedUrl) != 0;
    if (!written && !moved) return CString();
    const CString local = ZOZUtil::URLtoPCPath(target);
    ZynFileRun* run = ZynFileRun::current();
    // Only a copy this run made is ours to write; the source and any file that was there
    // before belong to someone else.
    if (run && !local.IsEmpty() && moved && run->createsFile(local)) return local;
    if (run && !(local.IsEmpty() && target.IsEmpty())) run->noteRefused(local.IsEmpty() ? target : local);
    return CString();
}
