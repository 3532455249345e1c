// ZOZUtil: the URL functions that know the site: absolute and relative URLs of links as a
// page at a given place writes them, the document root that root-relative links resolve
// against, comparison of URLs, local paths and file URLs, the properties of site files,
// and the copying of a page's files into a site.
//
// Resolution follows RFC 3986. Local paths are this system's ("/home/u/site/a.html");
// their URLs are file URLs ("file:///home/u/site/a.html"). Query and fragment parts of a
// link are kept wherever a link is converted. The CWnd* arguments are accepted for callers
// and never used (no function shows anything).
#pragma once

#include "platform/site/SiteIFNS.h"
#include "platform/windows/CString.h"

#include <string>

class BasePropertyIF;
class CWnd;
class SiteIF;

class ZOZUtil {
public:
    // How convUrl writes a link at its new place.
    enum ConvPolicy {
        CONV_ABSOLUTE = 0,
        CONV_DOC_RELATIVE = 1,
        CONV_ROOT_RELATIVE = 2,  // document-relative when no root-relative form exists
        CONV_KEEP_FORM = 3,      // as the link was written: "/..." root-relative, with a
                                 // scheme absolute, else document-relative
        CONV_FILE_URL = 4,       // the file URL of the file's local path
        CONV_FILE_URL_RELATIVE = 5,
    };

    // The folder (a file URL ending with "/") that root-relative links of the document at
    // path resolve against. For a remote page (http, https, ftp...) its server's root
    // ("http://host/"); for a local page inside a site, the site's folder when docRootMode
    // is non-zero; otherwise empty.
    static CString getSiteDocRoot(SiteIF* site, const CString& path, int docRootMode,
                                  CWnd* parent = nullptr);

    // The absolute URL of url as written in the document at srcPath (a local path or URL,
    // or a folder ending with "/"): against baseUrl when that is not empty (itself
    // resolved against srcPath), root-relative links ("/...") against docRoot when that is
    // not empty. A url with a scheme is returned as it is; an empty url gives empty; url
    // unchanged when there is nothing to resolve it against.
    static CString getAbsUrl(const CString& url, const CString& srcPath, const CString& baseUrl,
                             const CString& docRoot);
    static CString getAbsUrl(const std::u16string& url, const CString& srcPath,
                             const CString& baseUrl, const CString& docRoot);
    static CString getAbsUrl(const char16_t* url, const CString& srcPath, const CString& baseUrl,
                             const CString& docRoot);
    // The same with the document root of the site for documentUrl.
    static CString getAbsUrl(SiteIF* site, const CString& url, const CString& documentUrl,
                             const CString& baseHref, int docRootMode = 0, CWnd* parent = nullptr);

    // target (absolute) written for a document at destPath. A model beginning with "/"
    // ("/dummy") asks for the root-relative form ("/img/a.gif"; the target itself when it
    // lies outside the document root or there is none); any other model ("./dummy") for
    // the document-relative form ("../img/a.gif", relative to baseUrl when that is not
    // empty). A target on another server or scheme is returned absolute.
    static CString getRelUrl(const CString& model, const CString& target, const CString& destPath,
                             const CString& baseUrl, const CString& docRoot);
    static CString getRelUrl(SiteIF* site, const CString& model, const CString& target,
                             const CString& destPath, const CString& baseUrl, int docRootMode,
                             CWnd* parent = nullptr);

    // The URL as the site writes a link that carries a scheme: its normalised absolute form
    // (absUrl when given, else url).
    static CString convUrl(SiteIF* site, const CString& url, const CString& absUrl,
                           const CString& destPath, const CString& baseUrl,
                           const CString& docRoot, CWnd* parent = nullptr);
    // link (absolute form absoluteLink, resolved from link when empty) written for a
    // document at newBase by a ConvPolicy.
    static CString convUrl(SiteIF* site, const CString& link, const CString& absoluteLink,
                           const CString& newBase, const CString& baseUrl, int policy,
                           CWnd* parent = nullptr);

    // The canonical form: a local path or file URL as its normalised file URL, a published
    // URL of the site as the file URL of its local file, other URLs with scheme and host in
    // lower case, default ports dropped and dot segments removed. Query and fragment stay;
    // relative links are unchanged.
    static CString normalizeURL(SiteIF* site, const CString& url, CWnd* parent = nullptr);

    // 0 when the two name the same resource (query and fragment ignored); otherwise <0 or
    // >0, an order of their canonical forms. A local path and its file URL compare equal;
    // paths are compared with case.
    static int CompareURLs(const CString& a, const CString& b);
    // The form CompareURLs compares: two URLs compare equal exactly when their keys are
    // equal, so URLs can be looked up by it.
    static CString compareKey(const CString& url);

    // 1 when the site holds a file or folder at url (resolved against destPath, a
    // root-relative url against the site's folder); 0 for no site. siteOption false: only file URLs and local paths count, not published URLs.
    static int InSite(SiteIF* site, const CString& url, const CString& destPath,
                      CWnd* parent = nullptr, bool siteOption = true);
    // Non-zero when url lies outside the document root: any URL with a scheme other than
    // "file", or a local file outside docRoot (when docRoot is not empty).
    static int IsExternal(const CString& url, const CString& docRoot);
    // Non-zero for a null site or the site that stands for no site.
    static int isNullSite(SiteIF* site, CWnd* parent = nullptr);

    // The property of the existing local file that url (resolved against destPath, or
    // against absUrl and baseHref) names, with the caller's reference; null when there is
    // no such file.
    static BasePropertyIF* getPropertyIF(SiteIF* site, const CString& url,
                                         const CString& destPath, CWnd* parent = nullptr);
    static BasePropertyIF* getPropertyIF(SiteIF* site, const CString& url, const CString& absUrl,
                                         const CString& baseHref, CWnd* parent);

    // A full local path (or file URL) as its file URL; 0 and an empty url otherwise.
    static int PCPathtoURL(CString& url, const CString& path);
    static CString PCPathtoURL(const CString& path);
    // The local path of a file URL, of a full local path, or of a published URL of the open
    // site; 0 and an empty path otherwise.
    // The path is the URL's own, without query and fragment, percent-decoded: every
    // rewriter, collector and checker finds a link's file through it.
    static int URLtoPCPath(CString& path, const CString& url);
    static CString URLtoPCPath(const CString& url);
    // URLtoPCPath of url, or url itself when it names no local file (a relative or remote
    // link), for the tests that take either form.
    static CString localPathOrUrl(const CString& url);

    // Copies the files of the save list for a document at destPath into the site and says
    // in each item where its file went (path, a file URL; action left non-zero). Items
    // with action 0 are passed over. Files already in the site stay where they are; others
    // are copied into the destination's folder (the site's folder when the destination is
    // outside it) under their own file name, reusing an identical file of that name or
    // else numbering the name; a copy never lands outside the site. Without a site no file
    // is copied: each existing local file is taken where it is. Relative links (no scheme,
    // no full path, "../../x" among them), remote URLs and missing files are refused
    // (action 0). A file from outside the site is copied only when it is a regular file of
    // a known kind, with no hidden part on its path and no link leading out of its folder;
    // the same holds for related files, and one that cannot be placed is emptied. Every
    // refusal is named in the current write run's report. Non-zero when at least one item
    // was placed. flags, mode: none defined.
    static int addResources(SiteIF* site, SiteIF* otherSite, const CString& destPath, int flags,
                            SiteIFNS::URL_ITEM_LIST& list, int mode, CWnd* parent = nullptr);

    // Writes the bytes as the whole content of the local file that url names (whole or not
    // at all); out gets the file's URL. The folder must exist. The four int flags are
    // accepted for callers and have no effect. Non-zero on success.
    static int storeData(SiteIF* site, SiteIF* outSite, const CString& url, const void* data,
                         unsigned long size, int contentType, int flag1, int flag2, int flag3,
                         int flag4, CString& out, CWnd* parent = nullptr);

    // The JSP version of the site (SiteIFNS::JSPVersion); 0 without a site.
    static int getJSPVersion(SiteIF* site, CWnd* parent = nullptr);
    // The folder the site last opened files of a type from, else the site's folder; empty
    // without a site.
    static CString getLastFolderForOpen(SiteIF* site, int fileType);
};
