// Conversion by policy: every URL of a document rewritten for another place in one call,
// without copying a file, under one of the ConvPolicy values; the style data's url()
// references go through the CSS library's URL control.
#include "links/UrlManipulator.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSControl.h"
#include "platform/dom/Attr.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/ZynHttp.h"

#include <memory>

namespace {

// Only http and https count as remote; a local path or a file URL does not. The answer decides
// whether the absolute policy also rewrites URLs that lie outside the site.
bool isRemote(const CString& url) {
    return is_protocol(url.GetString(), u"http") || is_protocol(url.GetString(), u"https");
}

bool beginsWithSlash(const CString& s) { return !s.IsEmpty() && s[0] == u'/'; }

// The file URL of the local file of a site's URL; empty when there is none.
CString fileUrlOf(SiteIF* site, const CString& url, const CString& destPath, bool& hasProperty) {
    // The property object has to be released on the path where it was found, so its path is copied
    // into a CString first. hasProperty tells a URL the site has no property for from one whose
    // property yields no usable local path; both return an empty string.
    BasePropertyIF* p = ZOZUtil::getPropertyIF(site, url, destPath, nullptr);
    hasProperty = p != nullptr;
    if (!p) return CString();
    const CString path = p->getFullPCPath(nullptr);
    p->release();
    CString u;
    if (path.IsEmpty() || !ZOZUtil::PCPathtoURL(u, path)) return CString();
    return u;
}

// One of the record's places is a CODE attribute (an applet's class): outside the site it
// keeps its value under the absolute policy, as the applet's CODEBASE decides where it is.
bool hasCodeAttribute(const CUrlRec* r) {
    // One CODE attribute is enough to answer for the whole record, whatever its other places are.
    // The name is compared without case, and null entries or places without an element or
    // attribute are passed over.
    for (int n = 0; n < r->nodeRecs.GetSize(); ++n) {
        const CNodeRec* node = r->nodeRecs[n];
        if (node && node->element && node->attribute &&
            CString(node->attribute->getName()).CompareNoCase(u"CODE") == 0)
            return true;
    }
    return false;
}

}  // namespace

// Works in two passes over the records, first settling forms and then writing nodes, and handles
// the style data last. policy is a by-value parameter that may be downgraded at the start, so
// every later test sees the policy really in force.
void CUrlManipulator::ConvAndUpdateURL(SiteIF* site, const CString& destPath,
                                       CCSSDataManager* css, ConvPolicy policy,
                                       int docRootMode, const CString& selfText,
                                       int pageLinkMode) {
    // Both stay empty unless CONV_FILE_URL_BASE survives the checks below; no other policy reads
    // them.
    CString siteBase, destBase;
    if (policy == CONV_FILE_URL_BASE) {
        CString base;
        if (site) {
            std::unique_ptr<SiteInfoIF> info(site->createSiteInfo(0));
            if (info) base = info->getBaseUrl(0);
        }
        // Without a base URL from the site, the destination's own folder stands in for the site's.
        if (base.IsEmpty()) base = destPath;
        siteBase = get_base_url(base.GetString());
        if (siteBase.IsEmpty()) policy = CONV_FILE_URL;
    }
    if (policy == CONV_FILE_URL_BASE) {
        // Relative file links need both ends below the site's base. A destination elsewhere falls
        // back to full file URLs, and then BASE is not updated at the end either.
        if (isUnderFolderUrl(siteBase, destPath))
            destBase = get_base_url(destPath.GetString());
        else
            policy = CONV_FILE_URL;
    }
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, destPath, docRootMode, nullptr);
    const bool remoteDest = isRemote(destPath);

    // In this pass copyFlag is the signal to the second one: 1 means the forms are ready to be
    // written, 0 leaves the nodes as they are.
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r) continue;
        r->copyFlag = 0;
        CString t0 = r->getTargetUrl();
        // A written "#top" has a fragment but no URL before it, so an empty target is replaced by
        // the destination without its parameters. The link can then pass the tests below like any
        // link to that page.
        if (pageLinkMode == 1 && t0.IsEmpty()) {
            const Url written(r->getWrittenText());
            if (written.get_url_woparams().IsEmpty() && !written.get_element(zyn::URL_FRAGMENT).IsEmpty()) {
                const CString page = Url(destPath).get_url_woparams();
                if (!page.IsEmpty()) t0 = page;
            }
        }
        const CString s = !t0.IsEmpty() && !selfText.IsEmpty() && ZOZUtil::CompareURLs(t0, destPath) == 0
                              ? selfText
                              : CString();
        // For a remote destination the current target becomes the form first; a conversion further
        // down replaces it with the normalized URL.
        if (policy == CONV_ABSOLUTE && remoteDest) {
            const CString target = r->getTargetUrl();
            r->setUrl(target);
            r->setForms(target);
            r->copyFlag = 1;
        }
        // A link to the destination itself comes first, then a target inside the site. Only the
        // absolute policy goes on to targets outside it.
        bool convert = false;
        if (!s.IsEmpty())
            convert = true;
        else if (!t0.IsEmpty() && ZOZUtil::InSite(site, t0, destPath, nullptr, true) == 1)
            convert = true;
        else if (policy == CONV_ABSOLUTE && !t0.IsEmpty())
            convert = !hasCodeAttribute(r);
        if (!convert) continue;

        const CString t = !s.IsEmpty() ? s : ZOZUtil::normalizeURL(site, t0, nullptr);
        r->setUrl(t);
        r->setTargetUrl(t);
        r->copyFlag = 1;
        switch (policy) {
        case CONV_ABSOLUTE:
            r->setForms(t);
            break;
        case CONV_DOCUMENT_RELATIVE:
            // The first argument acts as a sample of the wanted form: "./dummy" asks for a
            // document-relative link, "/dummy" for a root-relative one.
            r->setForms(ZOZUtil::getRelUrl(u"./dummy", t, destPath, baseUrl_, docRoot));
            break;
        case CONV_ROOT_RELATIVE: {
            const CString rel = ZOZUtil::getRelUrl(u"/dummy", t, destPath, baseUrl_, docRoot);
            // A result without a leading slash means there is no root-relative form, so the record
            // is withdrawn from writing and its nodes keep their text.
            if (beginsWithSlash(rel))
                r->setForms(rel);
            else
                r->copyFlag = 0;
            break;
        }
        case CONV_KEEP_FORM: {
            const CString rel = ZOZUtil::getRelUrl(u"/dummy", t, destPath, baseUrl_, docRoot);
            // The three forms are set separately here because the attribute writer picks the one
            // matching the form of the old value. A root form without its slash is stored as
            // empty.
            r->setRootRelForm(beginsWithSlash(rel) ? rel : CString());
            r->setDocRelForm(ZOZUtil::getRelUrl(u"./dummy", t, destPath, baseUrl_, docRoot));
            r->setSiteForm(ZOZUtil::convUrl(site, t, t, destPath, baseUrl_, docRoot, nullptr));
            break;
        }
        case CONV_FILE_URL:
        case CONV_FILE_URL_BASE: {
            // A replacement text for self links is used as it stands, without looking up a local
            // file.
            CString u = s;
            if (u.IsEmpty()) {
                bool hasProperty = false;
                u = fileUrlOf(site, t, destPath, hasProperty);
                if (!hasProperty) {
                    r->copyFlag = 0;
                    break;
                }
            }
            if (u.IsEmpty()) {
                r->copyFlag = 0;
            } else if (policy == CONV_FILE_URL_BASE && isUnderFolderUrl(siteBase, u)) {
                r->setForms(relative_url(destBase.GetString(), u.GetString()));
            } else {
                r->setForms(u);
            }
            break;
        }
        default:
            break;
        }
    }

    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r || r->copyFlag != 1) continue;
        for (int n = 0; n < r->nodeRecs.GetSize(); ++n) {
            // Forms an earlier ConvertAllUrl gave places in linked files do not apply: no
            // linked file moves here.
            if (r->nodeRecs[n]) r->nodeRecs[n]->ownForms.reset();
            updateNodeRec(site, r->nodeRecs[n], r, destPath);
        }
    }

    if (!css) {
        if (policy == CONV_FILE_URL_BASE) updateBaseHref(site, destPath, nullptr);
        return;
    }
    // Without the CSS library's engineer the style data is left alone, BASE too.
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
    if (!engineer || !engineer->getControl()) return;
    CCSSControl* control = engineer->getControl();
    // Each set must go back under its own number: the one read with (0, 1) is stored with 0, the
    // one read with (1, 0) with 1. Both are read before either is stored.
    std::vector<CCSSUrlObject> first = control->miniGetUrls(css, 0, 1);
    std::vector<CCSSUrlObject> second = control->miniGetUrls(css, 1, 0);
    if (!first.empty())
        convUrlByPolicy(site, destPath, siteBase, destBase, docRoot, policy, docRootMode, first);
    if (!second.empty())
        convUrlByPolicy(site, destPath, siteBase, destBase, docRoot, policy, docRootMode, second);
    if (!first.empty()) control->miniSetUrls(site, css, first, 0);
    if (!second.empty()) control->miniSetUrls(site, css, second, 1);
    if (policy == CONV_FILE_URL_BASE) updateBaseHref(site, destPath, css);
}

// Changes only the objects in the vector; the caller hands them back to the CSS control.
// References owned by another file are skipped untouched.
void CUrlManipulator::convUrlByPolicy(SiteIF* site, const CString& destPath,
                                      const CString& siteBase, const CString& destBase,
                                      const CString& docRoot, ConvPolicy policy,
                                      int /*docRootMode*/, std::vector<CCSSUrlObject>& objects) {
    const bool remoteDest = isRemote(destPath);
    // A remote page is read from its copy in the HTTP cache: references owned by that copy
    // belong to the destination too.
    CString cached;
    if (remoteDest) {
        cached = CZynHttp::getCachePath(destPath, false);
        // A cache path with no file behind it is cleared, which switches off the second owner
        // comparison below.
        if (!cached.IsEmpty() && !is_file(cached.GetString())) cached.Empty();
    }
    for (CCSSUrlObject& o : objects) {
        const bool ours = ZOZUtil::CompareURLs(destPath, o.ownerPath) == 0 ||
                          (!cached.IsEmpty() && ZOZUtil::CompareURLs(cached, o.ownerPath) == 0);
        if (!ours) continue;
        // Runs before the site test, so a reference outside the site is covered too: "/img/a.png"
        // becomes absolute, while "//host/a.png" and "a.png" are left to the steps below.
        if (policy == CONV_ABSOLUTE && remoteDest) {
            const CString& w = o.writtenUrl;
            if (!w.IsEmpty() && !Url(w).hasScheme() && w.Left(2) != u"//" && beginsWithSlash(w)) {
                o.newUrl = o.newRelUrl = ZOZUtil::getAbsUrl(w, destPath, destBase, docRoot);
                o.action = CCSSControl::action_change;
            }
        }
        if (o.absUrl.IsEmpty() || ZOZUtil::InSite(site, o.absUrl, destPath, nullptr, true) != 1)
            continue;
        const CString m = ZOZUtil::normalizeURL(site, o.absUrl, nullptr);
        o.newUrl = m;
        switch (policy) {
        case CONV_ABSOLUTE:
            o.newRelUrl = m;
            o.action = CCSSControl::action_change;
            break;
        case CONV_DOCUMENT_RELATIVE:
            o.newRelUrl = ZOZUtil::getRelUrl(u"./dummy", m, destPath, baseUrl_, docRoot);
            o.action = CCSSControl::action_change;
            break;
        case CONV_ROOT_RELATIVE: {
            const CString rel = ZOZUtil::getRelUrl(u"/dummy", m, destPath, baseUrl_, docRoot);
            // Without a root-relative form the action stays as it was, although newUrl is already
            // set.
            if (beginsWithSlash(rel)) {
                o.newRelUrl = rel;
                o.action = CCSSControl::action_change;
            }
            break;
        }
        case CONV_KEEP_FORM:
            // No relative form is computed here; the action alone passes the choice to the CSS
            // control.
            o.action = CCSSControl::action_auto_updatenow;
            break;
        case CONV_FILE_URL:
        case CONV_FILE_URL_BASE: {
            bool hasProperty = false;
            const CString u = fileUrlOf(site, m, destPath, hasProperty);
            // An empty URL covers both a missing property and a missing local path, so hasProperty
            // needs no test of its own.
            if (!u.IsEmpty()) {
                o.newUrl = u;
                o.newRelUrl = policy == CONV_FILE_URL_BASE && isUnderFolderUrl(siteBase, u)
                                  ? relative_url(destBase.GetString(), u.GetString())
                                  : u;
                o.action = CCSSControl::action_change;
            }
            break;
        }
        default:
            break;
        }
    }
}
