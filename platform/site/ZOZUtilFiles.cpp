// The file side of ZOZUtil: properties of site files, copying save lists into a site and
// storing bytes at a URL.
#include "platform/site/ZOZUtil.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/toolkit/TktUtil.h"

#include <filesystem>
#include <string>
#include <system_error>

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

bool hasHiddenPart(const std::filesystem::path& path) {
    for (const auto& part : path) {
        const std::string name = part.string();
        if (!name.empty() && name[0] == '.' && name != ".") return true;
    }
    return false;
}

// A file from outside the site that may be copied into it. A page can name any local file
// ("file:" URLs, "../" chains), so only what plainly is a page's material is taken: a
// regular file of a kind the toolkit knows, with no hidden folder or file on its path
// ("~/.ssh/..."), reached through no link that leads out of its own folder. Pipes and
// devices are never opened.
bool mayCopyIntoSite(const CString& source, CString& why) {
    namespace fs = std::filesystem;
    const std::string native = zynNativePath(source.GetString());
    if (native.empty()) return false;
    const fs::path written(native);
    std::error_code ec;
    const fs::path real = fs::canonical(written, ec);
    if (ec) return false;
    if (hasHiddenPart(written) || hasHiddenPart(real)) {
        why = u"a hidden file or folder is on its path";
        return false;
    }
    if (!fs::is_regular_file(fs::symlink_status(real, ec)) || ec) return false;
    const fs::path folder = fs::canonical(written.parent_path(), ec);
    if (ec || real.parent_path() != folder) {
        why = u"it is reached through a symbolic link to another folder";
        return false;
    }
    if (CZynTktUtil::whatKindOfFile(source, false) == TKT_UNKNOWN) {
        why = u"not a kind of file pages use (only those are copied)";
        return false;
    }
    return true;
}

// Places one file in the site's target folder; the file URL of where it went, or empty and
// why in `why`.
CString placeInSite(SiteIF* site, const CString& sourceUrl, const CString& targetFolder, CString& why) {
    why = u"not a full address of a file";
    if (!isAbsoluteSource(sourceUrl)) return CString();
    CString source = localOf(site, sourceUrl);
    why = u"no such file";
    if (source.IsEmpty() || !zynIsRegularFile(source.GetString())) {
        if (!source.IsEmpty() && zynIsFolder(source.GetString())) why = u"a folder";
        return CString();
    }
    if (site->contains(source)) return Url::fromLocalPath(source);
    why = u"not a regular file";
    if (!mayCopyIntoSite(source, why)) return CString();
    CString name = ZynTempFile::plainName(getBaseName(source.GetString()));
    why = u"no name for it in " + targetFolder;
    if (name.IsEmpty()) return CString();
    CString target = ZynTempFile::makeUniquePath(name, targetFolder, 0, source);
    // The target is built from a plain name inside the folder; check it all the same.
    if (target.IsEmpty() || !site->contains(target)) return CString();
    // The name chooser answers a name that is free or already holds these bytes (on disk,
    // or pending in the current write run); only a free name is copied to.
    const bool present = zynIsRegularFile(target.GetString()) ||
                         !ZynFileRun::pendingFileOf(target).IsEmpty();
    why = u"it could not be copied to " + target;
    if (!present && !ZynCopyFile(source.GetString(), target.GetString(), 1, 0)) return CString();
    why.Empty();
    return Url::fromLocalPath(target);
}

// A URL of another machine (not of the site's published folder): nothing to copy, and its
// link keeps its address.
bool namesAnotherMachine(SiteIF* site, const CString& url) {
    return is_full_url(url.GetString()) && !Url(url).isfilescheme() && localOf(site, url).IsEmpty();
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
        CString where, why = u"no such file";
        if (realSite) {
            if (namesAnotherMachine(site, item->url)) {
                item->action = 0;
                continue;
            }
            where = placeInSite(site, item->url, targetFolder, why);
        } else if (isAbsoluteSource(item->url)) {
            // Without a site nothing is copied: a local file is used where it is.
            CString local = localOf(nullptr, item->url);
            if (!local.IsEmpty() && zynIsRegularFile(local.GetString()))
                where = Url::fromLocalPath(local);
        }
        if (where.IsEmpty()) {
            item->action = 0;
            if (ZynFileRun* run = ZynFileRun::current()) run->noteRefused(item->url, why);
            continue;
        }
        item->path = where;
        if (realSite) {
            // A related file that cannot be placed is emptied, not left naming its old
            // place outside the site, and reported.
            for (CString& related : item->relatedFiles) {
                if (related.IsEmpty()) continue;
                CString moved = placeInSite(site, related, targetFolder, why);
                if (moved.IsEmpty()) {
                    if (ZynFileRun* run = ZynFileRun::current()) run->noteRefused(related, why);
                }
                related = moved;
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
