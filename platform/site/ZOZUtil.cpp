/*
 * Converts links between absolute, document-relative, root-relative and local-path forms, using
 * the site to map published URLs to its files. A conversion first makes the link absolute, splits
 * off query and fragment where only the bare address may be mapped or compared, and then puts that
 * tail back. Comparison and the relative forms rest on the same canonical form, which is
 * remembered per thread. Sites passed in are only borrowed; the current site fetched here is
 * released here.
 */
#include "platform/site/ZOZUtil.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZynSiteMgr.h"

namespace {

bool hasScheme(const CString& s) { return zynSchemeLength(s) > 0; }

// A second slash rules the string out: "//host/x" is a link that names a server, not a path on
// this system.
bool isLocalFull(const CString& s) {
    return !s.IsEmpty() && !hasScheme(s) && s[0] == u'/' && (s.GetLength() == 1 || s[1] != u'/');
}

// An absolute URL for a path or URL: a full local path becomes its file URL; a URL with a
// scheme stays; anything else gives empty.
CString absoluteOf(const CString& s) {
    if (hasScheme(s)) return s;
    if (isLocalFull(s)) return Url::fromLocalPath(s);
    return CString();
}

// Splits off the query and fragment of an absolute URL.
void splitTail(const CString& url, CString& main, CString& tail) {
    // Only a URL is cut. In a local path "?" and "#" are ordinary file name characters, so the
    // path stays whole and the tail is empty.
    int cut = hasScheme(url) ? url.FindOneOf(u"?#") : -1;
    main = cut >= 0 ? url.Left(cut) : url;
    tail = cut >= 0 ? url.Mid(cut) : CString();
}

CString folderUrlOf(const CString& root) {
    CString r = absoluteOf(root);
    addLastYenMark(r);
    return r;
}

// scheme://authority/ of an absolute URL with an authority; empty otherwise.
CString originOf(const CString& url) {
    Url u(url);
    if (!u.hasAuthority() || u.isfilescheme()) return CString();
    int start = u.getScheme().GetLength() + 3;
    int slash = url.Find(u'/', start);
    CString origin = slash >= 0 ? url.Left(slash) : url;
    int cut = origin.FindOneOf(u"?#");
    if (cut >= 0) origin = origin.Left(cut);
    return origin + u"/";
}

// The comparable form of a URL or path (without query and fragment).
CString comparableAnew(const CString& s) {
    CString local = Url::toLocalPath(s);
    if (!local.IsEmpty()) return Url::fromLocalPath(local);
    return Url::canonical(s, false);
}

// The same, kept for the last few URLs asked: a page's links are each made relative to the
// page's own place, asked again for every link.
CString comparable(const CString& s) {
    struct Known {
        CString url, form;
    };
    // Four slots are refilled in turn, the oldest first. Being thread-local they need no lock. An
    // empty url marks an unused slot, so an empty argument is worked out anew each time.
    thread_local Known known[4];
    thread_local unsigned next = 0;
    for (const Known& k : known)
        if (!k.url.IsEmpty() && k.url == s) return k.form;
    Known& slot = known[next++ % 4];
    slot.form = comparableAnew(s);
    slot.url = s;
    return slot.form;
}

}  // namespace

CString ZOZUtil::getSiteDocRoot(SiteIF* site, const CString& path, int docRootMode, CWnd*) {
    if (path.IsEmpty()) return CString();
    // A remote page's own server decides, whatever docRootMode says. A URL without an authority
    // yields no origin and goes on to the site test below.
    if (hasScheme(path) && !Url(path).isfilescheme()) {
        CString origin = originOf(path);
        if (!origin.IsEmpty()) return origin;
    }
    if (!docRootMode || !site || site->isNullSite()) return CString();
    CString local = site->localPathOf(path);
    if (local.IsEmpty() || !site->contains(local)) return CString();
    return Url::fromLocalPath(site->getFolder());
}

CString ZOZUtil::getAbsUrl(const CString& url, const CString& srcPath, const CString& baseUrl,
                           const CString& docRoot) {
    CString u = url;
    u.Trim(u" \t\r\n\f");
    if (u.IsEmpty()) return CString();
    if (hasScheme(u)) return u;
    if (u[0] == u'/' && (u.GetLength() == 1 || u[1] != u'/') && !docRoot.IsEmpty()) {
        CString root = folderUrlOf(docRoot);
        if (!root.IsEmpty()) return Url::resolve(root, u"." + u);
    }
    CString source = absoluteOf(srcPath);
    CString base;
    if (!baseUrl.IsEmpty()) {
        base = absoluteOf(baseUrl);
        // The base may itself be relative, as "../" is, and then counts from the document's place.
        // If it cannot be made absolute, the document alone serves as base.
        if (base.IsEmpty() && !source.IsEmpty()) base = Url::resolve(source, baseUrl);
    }
    if (base.IsEmpty()) base = source;
    if (base.IsEmpty()) return u;
    return Url::resolve(base, u);
}

CString ZOZUtil::getAbsUrl(const std::u16string& url, const CString& srcPath,
                           const CString& baseUrl, const CString& docRoot) {
    return getAbsUrl(CString(url), srcPath, baseUrl, docRoot);
}

CString ZOZUtil::getAbsUrl(const char16_t* url, const CString& srcPath, const CString& baseUrl,
                           const CString& docRoot) {
    return getAbsUrl(CString(url), srcPath, baseUrl, docRoot);
}

CString ZOZUtil::getAbsUrl(SiteIF* site, const CString& url, const CString& documentUrl,
                           const CString& baseHref, int docRootMode, CWnd* parent) {
    return getAbsUrl(url, documentUrl, baseHref,
                     getSiteDocRoot(site, documentUrl, docRootMode, parent));
}

CString ZOZUtil::getRelUrl(const CString& model, const CString& target, const CString& destPath,
                           const CString& baseUrl, const CString& docRoot) {
    if (target.IsEmpty()) return CString();
    CString abs = absoluteOf(target);
    if (abs.IsEmpty()) return target;  // already relative
    CString main, tail;
    splitTail(abs, main, tail);
    // The prefix test and the relative form need both sides in the same canonical spelling. This
    // form has no query or fragment, which is why tail was set aside first.
    CString canonicalTarget = comparable(main);

    if (!model.IsEmpty() && model[0] == u'/') {
        CString root = docRoot.IsEmpty() ? CString() : folderUrlOf(docRoot);
        if (root.IsEmpty()) {
            CString dest = absoluteOf(destPath);
            CString origin = dest.IsEmpty() ? CString() : originOf(dest);
            // Without a document root, the destination's server root serves, but only if the
            // target is on the same server; "/x" would otherwise point at the wrong host.
            if (!origin.IsEmpty() && comparable(origin) == comparable(originOf(main)))
                root = origin;
        }
        if (root.IsEmpty()) return abs;
        CString canonicalRoot = comparable(root);
        addLastYenMark(canonicalRoot);
        if (canonicalTarget.Left(canonicalRoot.GetLength()) != canonicalRoot) return abs;
        return u"/" + canonicalTarget.Mid(canonicalRoot.GetLength()) + tail;
    }

    CString dest = absoluteOf(destPath);
    CString base;
    if (!baseUrl.IsEmpty()) {
        base = absoluteOf(baseUrl);
        if (base.IsEmpty() && !dest.IsEmpty()) base = Url::resolve(dest, baseUrl);
    }
    if (base.IsEmpty()) base = dest;
    if (base.IsEmpty()) return abs;
    CString folder = get_base_url(comparable(base).GetString());
    if (folder.IsEmpty()) return abs;
    CString rel = relative_url(folder.GetString(), canonicalTarget.GetString());
    // Getting the target back unchanged means that no relative form exists. The answer is then
    // abs, which still has its query and fragment.
    if (rel == canonicalTarget) return abs;
    return rel + tail;
}

CString ZOZUtil::getRelUrl(SiteIF* site, const CString& model, const CString& target,
                           const CString& destPath, const CString& baseUrl, int docRootMode,
                           CWnd* parent) {
    return getRelUrl(model, target, destPath, baseUrl,
                     getSiteDocRoot(site, destPath, docRootMode, parent));
}

CString ZOZUtil::convUrl(SiteIF* site, const CString& url, const CString& absUrl,
                         const CString& /*destPath*/, const CString& /*baseUrl*/,
                         const CString& /*docRoot*/, CWnd* parent) {
    return normalizeURL(site, absUrl.IsEmpty() ? url : absUrl, parent);
}

CString ZOZUtil::convUrl(SiteIF* site, const CString& link, const CString& absoluteLink,
                         const CString& newBase, const CString& baseUrl, int policy, CWnd* parent) {
    CString abs = absoluteLink.IsEmpty() ? getAbsUrl(site, link, newBase, baseUrl, 1, parent)
                                         : absoluteLink;
    CString t = normalizeURL(site, abs, parent);
    CString docRoot = getSiteDocRoot(site, newBase, 1, parent);
    auto docRelative = [&] { return getRelUrl(u"./dummy", t, newBase, baseUrl, docRoot); };
    auto rootRelative = [&] {
        CString r = getRelUrl(u"/dummy", t, newBase, baseUrl, docRoot);
        // getRelUrl answers with an absolute URL when the target is outside the root or there is
        // none. The missing leading slash reveals that, and the document-relative form is used
        // instead.
        return !r.IsEmpty() && r[0] == u'/' ? r : docRelative();
    };
    switch (policy) {
        case CONV_ABSOLUTE: return t;
        case CONV_DOC_RELATIVE:
        case CONV_FILE_URL_RELATIVE: return docRelative();
        case CONV_ROOT_RELATIVE: return rootRelative();
        case CONV_KEEP_FORM:
            if (!link.IsEmpty() && link[0] == u'/') return rootRelative();
            if (hasScheme(link)) return t;
            return docRelative();
        case CONV_FILE_URL: {
            CString main, tail;
            splitTail(t, main, tail);
            // A site can also map its published URLs to files; without one only file URLs and
            // local paths have a local path. A URL with no local file stays in its normalised
            // form.
            CString local = site ? site->localPathOf(main) : Url::toLocalPath(main);
            return local.IsEmpty() ? t : Url::fromLocalPath(local) + tail;
        }
        default: return t;
    }
}

CString ZOZUtil::normalizeURL(SiteIF* site, const CString& url, CWnd*) {
    if (url.IsEmpty()) return url;
    // A full local path is converted whole, before any splitting, so that a "#" in a file name is
    // not taken for a fragment.
    if (isLocalFull(url)) return Url::fromLocalPath(url);
    if (!hasScheme(url)) return url;
    CString main, tail;
    splitTail(url, main, tail);
    CString local = site ? site->localPathOf(main) : Url::toLocalPath(main);
    if (!local.IsEmpty()) return Url::fromLocalPath(local) + tail;
    return Url::canonical(url, true);
}

CString ZOZUtil::compareKey(const CString& url) { return comparable(url); }

int ZOZUtil::CompareURLs(const CString& a, const CString& b) {
    CString ca = comparable(a), cb = comparable(b);
    int c = ca.Compare(cb.GetString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int ZOZUtil::InSite(SiteIF* site, const CString& url, const CString& destPath, CWnd*,
                    bool siteOption) {
    if (!site || site->isNullSite() || url.IsEmpty()) return 0;
    CString abs = getAbsUrl(url, destPath, CString(), getSiteDocRoot(site, destPath, 1));
    // getAbsUrl hands a link back unresolved when it has nothing to resolve it against, and such a
    // link names no file in the site.
    if (!hasScheme(abs) && !isLocalFull(abs)) return 0;
    // This must come before localPathOf, which would turn a published URL into a local path and
    // hide the difference.
    if (!siteOption && Url::toLocalPath(abs).IsEmpty()) return 0;
    CString main, tail;
    splitTail(abs, main, tail);
    CString local = site->localPathOf(main);
    if (local.IsEmpty() || !site->contains(local)) return 0;
    // Lying under the site is not enough: the file or folder must exist on disk, so a broken link
    // inside the site gives 0.
    return is_file(local.GetString()) || is_directory(local.GetString()) ? 1 : 0;
}

int ZOZUtil::IsExternal(const CString& url, const CString& docRoot) {
    if (url.IsEmpty()) return 0;
    if (hasScheme(url) && !Url(url).isfilescheme()) return 1;
    if (docRoot.IsEmpty()) return 0;
    // A leading slash is read here as a full local path, not as a root-relative link: "/img/a.gif"
    // with docRoot "/home/u/site" gives 1. A relative link is passed on as an empty string and
    // ends in 0.
    CString local = Url::toLocalPath(hasScheme(url) ? url : (isLocalFull(url) ? url : CString()));
    if (local.IsEmpty()) return 0;  // relative links stay inside
    CString root = Url::toLocalPath(docRoot);
    if (root.IsEmpty()) return 0;
    return under_root_p(local.GetString(), root.GetString()) ? 0 : 1;
}

int ZOZUtil::isNullSite(SiteIF* site, CWnd*) { return !site || site->isNullSite() ? 1 : 0; }

int ZOZUtil::PCPathtoURL(CString& url, const CString& path) {
    url = Url::fromLocalPath(path);
    return url.IsEmpty() ? 0 : 1;
}

CString ZOZUtil::PCPathtoURL(const CString& path) {
    CString url;
    PCPathtoURL(url, path);
    return url;
}

int ZOZUtil::URLtoPCPath(CString& path, const CString& url) {
    path = Url::toLocalPath(url);
    // Only a URL that is not a local file itself needs the open site, which may know it as a
    // published address. The reference from getCurrentSite is released before leaving.
    if (path.IsEmpty() && hasScheme(url)) {
        if (SiteIF* site = ZynSiteMgr::getCurrentSite()) {
            CString main, tail;
            splitTail(url, main, tail);
            path = site->localPathOf(main);
            site->release();
        }
    }
    return path.IsEmpty() ? 0 : 1;
}

CString ZOZUtil::URLtoPCPath(const CString& url) {
    CString path;
    URLtoPCPath(path, url);
    return path;
}

CString ZOZUtil::localPathOrUrl(const CString& url) {
    const CString local = URLtoPCPath(url);
    return local.IsEmpty() ? url : local;
}

int ZOZUtil::getJSPVersion(SiteIF* site, CWnd*) { return site ? site->getJSPVersion() : 0; }

CString ZOZUtil::getLastFolderForOpen(SiteIF* site, int fileType) {
    if (!site) return CString();
    CString folder = site->getLastFolderForOpen(fileType);
    // An empty answer means the site remembers no folder for this file type, so its own folder
    // stands in.
    return folder.IsEmpty() ? site->getFolder() : folder;
}
