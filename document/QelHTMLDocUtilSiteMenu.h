// CQelHTMLDocUtilSiteMenu: fills the site parts of a page from their files in the site's
// "ZynSitemenu" folder: every site-menu DIV gets the first TABLE of its menu file (its ID
// followed by ":" and the file's title), every site-link-parts DIV the first DIV of its part
// file. It serves any page given its site, URL and BASE HREF, not only the open one. The
// reload of parts already in the open page is CQelHTMLDocUtil's (QelHTMLDocUtilSiteParts.cpp).
//
// A part file is named after an attribute of the page, so only a plain file name inside the
// site's ZynSitemenu folder is read; a block naming anything else contributes nothing.
#pragma once

#include "platform/windows/CString.h"

class Document;
class Element;
class SiteIF;

class CQelHTMLDocUtilSiteMenu {
public:
    static constexpr const char16_t* kFolder = u"ZynSitemenu";

    // The site is not owned and not released.
    CQelHTMLDocUtilSiteMenu(SiteIF* site, const CString& pageUrl, const CString& baseHref);
    virtual ~CQelHTMLDocUtilSiteMenu() = default;

    // The absolute URL of a reference of the page; empty for an empty reference and for one
    // that is only a fragment.
    CString getAbsUrl(const CString& ref) const;
    // True when at least one block was replaced.
    bool loadSiteLinkParts(Document* document);
    bool loadSiteMenu(Document* document);

    // The local path of the part file `name` in the ZynSitemenu folder of the page whose
    // references resolve through `resolve`; empty unless the name is a plain file name and
    // the path names that file in a folder called ZynSitemenu.
    template <class Resolve>
    static CString partFilePath(const CString& name, Resolve resolve) {
        if (!isPlainFileName(name)) return CString();
        return checkedPartPath(name, resolve(CString(kFolder) + u"/" + name));
    }
    // A file name without separators, "..", drive or scheme colon and control characters.
    static bool isPlainFileName(const CString& name);

private:
    static CString checkedPartPath(const CString& name, const CString& url);

    SiteIF* site_;
    CString pageUrl_;
    CString baseHref_;
};
