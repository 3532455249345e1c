// The file side of ZOZUtil: properties of site files, copying save lists into a site and
// storing bytes at a URL.
#include "platform/site/ZOZUtil.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"

namespace {

CString localOf(SiteIF* site, const CString& url) {
    CString main = url;
    if (zynSchemeLength(url) > 0) {
        int cut = url.FindOneOf(u"?#");
        if (cut >= 0) main = url.Left(cut);
    }
    return site ? site->localPathOf(main) : Url::toLocalPath(main);
}

BasePropertyIF* propertyOf(SiteIF* site, const CString& abs) {
    CString local = localOf(site, abs);
    if (local.IsEmpty() || !zynIsRegularFile(local.GetString())) return nullptr;
    auto* p = new FileProperty(site, Url::fromLocalPath(local));
    p->addRef();
    return p;
}

// A source that addResources may take: an absolute URL or a full local path. Relative
// links cannot be told apart from tricks such as "../../etc/passwd" and are refused.
bool isAbsoluteSource(const CString& url) {
    return is_full_url(url.GetString()) || (is_full_path(url.GetString()) && url.Left(2) != u"//");
}

// Places one file in the site's target folder; the file URL of where it went, or empty.
CString placeInSite(SiteIF* site, const CString& sourceUrl, const CString& targetFolder) {
    if (!isAbsoluteSource(sourceUrl)) return CString();
    CString source = localOf(site, sourceUrl);
    if (source.IsEmpty() || !zynIsRegularFile(source.GetString())) return CString();
    if (site->contains(source)) return Url::fromLocalPath(source);
    CString name = ZynTempFile::plainName(getBaseName(source.GetString()));
    if (name.IsEmpty()) return CString();
    CString target = ZynTempFile::makeUniquePath(name, targetFolder, 0, source);
    // The target is built from a plain name inside the folder; check it all the same.
    if (target.IsEmpty() || !site->contains(target)) return CString();
    if (!zynIsRegularFile(target.GetString()) &&
        !ZynCopyFile(source.GetString(), target.GetString(), 1, 0))
        return CString();
    return Url::fromLocalPath(target);
}

}  // namespace

BasePropertyIF* ZOZUtil::getPropertyIF(SiteIF* site, const CString& url, const CString& destPath,
                                       CWnd* parent) {
    if (url.IsEmpty()) return nullptr;
    CString abs = getAbsUrl(url, destPath, CString(), getSiteDocRoot(site, destPath, 1, parent));
    return propertyOf(site, abs);
}

BasePropertyIF* ZOZUtil::getPropertyIF(SiteIF* site, const CString& url, const CString& absUrl,
                                       const CString& baseHref, CWnd* parent) {
    if (url.IsEmpty()) return nullptr;
    CString abs = getAbsUrl(url, absUrl, baseHref, getSiteDocRoot(site, absUrl, 1, parent));
    return propertyOf(site, abs);
}

int ZOZUtil::addResources(SiteIF* site, SiteIF* /*otherSite*/, const CString& destPath,
                          int /*flags*/, SiteIFNS::URL_ITEM_LIST& list, int /*mode*/, CWnd*) {
    bool realSite = site && !site->isNullSite();
    CString targetFolder;
    if (realSite) {
        CString dest = localOf(site, getAbsUrl(destPath, CString(), CString(), CString()));
        targetFolder = !dest.IsEmpty() && site->contains(dest) ? getBasePath(dest.GetString())
                                                                : site->getFolder();
        if (!site->contains(targetFolder)) targetFolder = site->getFolder();
    }
    int placed = 0;
    for (SiteIFNS::URL_ITEM* item : list) {
        if (!item || item->action == 0) continue;
        CString where;
        if (realSite) {
            where = placeInSite(site, item->url, targetFolder);
        } else if (isAbsoluteSource(item->url)) {
            // Without a site nothing is copied: a local file is used where it is.
            CString local = localOf(nullptr, item->url);
            if (!local.IsEmpty() && zynIsRegularFile(local.GetString()))
                where = Url::fromLocalPath(local);
        }
        if (where.IsEmpty()) {
            item->action = 0;
            continue;
        }
        item->path = where;
        if (realSite) {
            for (CString& related : item->relatedFiles) {
                CString moved = placeInSite(site, related, targetFolder);
                if (!moved.IsEmpty()) related = moved;
            }
        }
        ++placed;
    }
    return placed > 0 ? 1 : 0;
}

int ZOZUtil::storeData(SiteIF* site, SiteIF* outSite, const CString& url, const void* data,
                       unsigned long size, int /*contentType*/, int, int, int, int, CString& out,
                       CWnd*) {
    out.Empty();
    if (!data && size > 0) return 0;
    CString local;
    if (site && !site->isNullSite()) local = localOf(site, url);
    if (local.IsEmpty()) local = localOf(outSite, url);
    if (local.IsEmpty()) local = localOf(nullptr, url);
    if (local.IsEmpty() || !zynIsFolder(getBasePath(local.GetString()).GetString())) return 0;
    if (!zynWriteFileAtomic(local.GetString(), data, size)) return 0;
    out = Url::fromLocalPath(local);
    return 1;
}
