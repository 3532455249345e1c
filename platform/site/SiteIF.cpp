/*
 * Translates between a site's folder and its published URL by replacing one prefix with the other.
 * The constructor gives both prefixes a closing separator, which the cutting and joining later
 * depends on. localPathOf is the common first step: publishedUrlOf and contains call it, then test
 * the result against the folder.
 */
#include "platform/site/SiteIF.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/FileStatus.h"

SiteIF::SiteIF(const CString& folder, const CString& publishedUrl, const CString& name)
    : name_(name) {
    if (!folder.IsEmpty()) {
        CString local = Url::toLocalPath(folder);
        if (local.IsEmpty()) local = ZynGetLongPathName(folder.GetString());
        folder_ = local;
        addLastYenMark(folder_);
    }
    // A published URL that is not a full URL is dropped, and the site counts as unpublished.
    if (!publishedUrl.IsEmpty() && is_full_url(publishedUrl.GetString())) {
        publishedUrl_ = publishedUrl;
        addLastYenMark(publishedUrl_);
    }
}

long SiteIF::release() {
    long left = --refs_;
    if (left <= 0) delete this;
    return left < 0 ? 0 : left;
}

CString SiteIF::getTopPage() const {
    if (!topPage_.IsEmpty()) return topPage_;
    return folder_.IsEmpty() ? CString() : folder_ + u"index.html";
}

CString SiteIF::localPathOf(const CString& url) const {
    CString local = Url::toLocalPath(url);
    // File URLs and local paths return here without a folder test, so the result may lie outside
    // the site.
    if (!local.IsEmpty()) return local;
    if (publishedUrl_.IsEmpty() || folder_.IsEmpty() || !is_full_url(url.GetString()))
        return CString();
    CString canonicalUrl = Url::canonical(url, false);
    CString canonicalBase = Url::canonical(publishedUrl_, false);
    if (canonicalUrl.Left(canonicalBase.GetLength()) != canonicalBase) return CString();
    CString rest = Url::decode(canonicalUrl.Mid(canonicalBase.GetLength()));
    // Decoding comes first so that an encoded ".." is resolved as well; the test below then
    // refuses paths that climb out of the folder.
    CString path = Url::removeDotSegments(folder_ + rest);
    return under_root_p(path.GetString(), folder_.GetString()) ? path : CString();
}

CString SiteIF::publishedUrlOf(const CString& pathOrUrl) const {
    if (publishedUrl_.IsEmpty() || folder_.IsEmpty()) return CString();
    CString local = localPathOf(pathOrUrl);
    if (local.IsEmpty() || !under_root_p(local.GetString(), folder_.GetString())) return CString();
    CString rest = local.Mid(folder_.GetLength());
    // "/site" against the folder "/site/" is shorter than the prefix and has nothing left to
    // append.
    if (local.GetLength() < folder_.GetLength()) rest.Empty();
    CString tail;
    if (is_full_url(pathOrUrl.GetString())) {
        // The query or fragment is taken from the original text and appended unencoded. Local
        // paths skip this, since '?' and '#' can belong to a file name.
        int cut = pathOrUrl.FindOneOf(u"?#");
        if (cut >= 0) tail = pathOrUrl.Mid(cut);
    }
    return publishedUrl_ + Url::encode(rest, u"/!$&'()*+,;=:@", true) + tail;
}

bool SiteIF::contains(const CString& pathOrUrl) const {
    if (folder_.IsEmpty()) return false;
    CString local = localPathOf(pathOrUrl);
    return !local.IsEmpty() && under_root_p(local.GetString(), folder_.GetString());
}

SiteInfoIF* SiteIF::createSiteInfo(int /*request*/) const {
    return new SiteInfoIF(publishedUrl_, folder_, name_);
}

SiteTimeIF* SiteIF::createSiteTime(std::int64_t seconds, int /*flags*/) const {
    return new SiteTimeIF(seconds);
}

int SiteIF::getTagLibURIs(CStringArray& uris, CWnd* /*parent*/) const {
    uris.RemoveAll();
    return 0;
}

CString SiteIF::getTagLibDescriptor(const CString& /*uri*/, CWnd* /*parent*/) const { return CString(); }

CString SiteIF::getLastFolderForOpen(int fileType) const {
    // Looking up with find keeps the method const and adds no entry for an unknown type.
    auto it = lastFolders_.find(fileType);
    return it == lastFolders_.end() ? CString() : it->second;
}

void SiteIF::setLastFolderForOpen(int fileType, const CString& folder) {
    lastFolders_[fileType] = folder;
}
