// CHtmlUrlManipulator, conversion and write-back: the three forms of every record for the
// page's new place (archive lists part by part, a site file's root form, a feed's places
// against the feed), the roll-over images' new values, then every place written, the
// roll-overs through their service and the style sheets through the CSS library; and the
// variant that leaves the page where it is and makes its references absolute.
#include "links/HtmlUrlManipulator.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSControl.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

namespace {

bool beginsWithSlash(const CString& text) { return !text.IsEmpty() && text[0] == u'/'; }
bool hasScheme(const CString& text) { return !Url(text).get_element(zyn::URL_SCHEME).IsEmpty(); }

// The pieces joined with ",", empty pieces left out.
CString joinNonEmpty(const std::vector<CString>& pieces) {
    CString out;
    for (const CString& piece : pieces) {
        if (piece.IsEmpty()) continue;
        // The comma is added only once something has been written, so the pieces "", "a" and "b"
        // give "a,b" with no leading comma.
        if (!out.IsEmpty()) out += u",";
        out += piece;
    }
    return out;
}

// Positions run from 0 to 2, and any other number lands on the third image. Both helpers return
// references, so the caller can assign through them, and the same pos pairs an image with its new
// value.
CString& imageOf(CRovrTarget& t, int pos) { return pos == 0 ? t.image1 : pos == 1 ? t.image2 : t.image3; }
CString& newOf(CRovrTarget& t, int pos) { return pos == 0 ? t.new1 : pos == 1 ? t.new2 : t.new3; }

}  // namespace

bool CHtmlUrlManipulator::skipsConversion(const CUrlRec* record) const {
    // Both flags must be set. A null record gives false, so callers test for null themselves.
    return record && (record->flags & URLREC_ACCEPT_LATER) && (record->flags & URLREC_KEEP_AS_IS);
}

// Fills the record's three forms without touching the page; the write step later picks one of them
// by the style of the old value. The record must not be null.
void CHtmlUrlManipulator::convertRecordForms(SiteIF* site, CUrlRec* r, const CString& destPath,
                                             const CString& docRoot) {
    const CString t = r->getTargetUrl();
    // The comma is looked for in the last path part only, so "a,b/c.jar" counts as a single file.
    // A full URL is also taken as a single target.
    if ((r->flags & URLREC_APPLET_CODEBASE) && CString(getBaseName(t.GetString())).Find(u',') >= 0 &&
        !is_full_url(t.GetString())) {
        // An archive list: each archive converted on its own.
        CStringArray parts;
        splitCommaList(t.GetString(), parts);
        std::vector<CString> root, doc, conv;
        const bool keepWritten = docRoot.IsEmpty() && is_docroot_path(r->getWrittenText().GetString());
        for (int p = 0; p < parts.GetSize(); ++p) {
            const CString rel = ZOZUtil::getRelUrl(u"/dummy", parts[p], destPath, baseUrl_, docRoot);
            // A part with no slash-led form is left out here, so root can hold fewer pieces than
            // doc and conv, or none at all.
            if (beginsWithSlash(rel)) root.push_back(rel);
            doc.push_back(ZOZUtil::getRelUrl(u"./dummy", parts[p], destPath, baseUrl_, docRoot));
            conv.push_back(ZOZUtil::convUrl(site, parts[p], parts[p], destPath, baseUrl_, docRoot, nullptr));
        }
        // Without a document root a list written from the root keeps its text.
        r->setRootRelForm(keepWritten ? Url(r->getWrittenText()).get_url_woparams() : joinNonEmpty(root));
        r->setDocRelForm(joinNonEmpty(doc));
        r->setSiteForm(joinNonEmpty(conv));
        return;
    }
    const CString written = Url(r->getWrittenText()).get_url_woparams();
    const CString rootRel = ZOZUtil::getRelUrl(u"/dummy", t, destPath, baseUrl_, docRoot);
    CString root;
    // The order of choice matters: without a document root nothing can be computed from the root,
    // so a written root path is kept; next comes a computed slash-led form; the last case
    // separates site files from the rest.
    if (docRoot.IsEmpty() && is_docroot_path(r->getWrittenText().GetString())) {
        root = written;
    } else if (beginsWithSlash(rootRel)) {
        root = rootRel;
    } else {
        const CString path = ZOZUtil::localPathOrUrl(t);
        // A site file takes the computed result even though it has no leading slash. Any other
        // file, or a missing site adapter, falls back to the written text.
        root = siteAdapter_ && siteAdapter_->inSite(path.GetString()) ? rootRel : written;
    }
    r->setRootRelForm(root);
    r->setDocRelForm(ZOZUtil::getRelUrl(u"./dummy", t, destPath, baseUrl_, docRoot));
    // A URL found inside a linked XML file or feed is converted against that file.
    const CString owner = r->getOwnerPath();
    const int ownerKind = owner.IsEmpty() ? -1 : CZynTktUtil::whatKindOfFile(owner, false);
    // With no owner the kind is -1, which matches neither type, so destPath is used. Only the site
    // form depends on this base; the other two are relative to destPath.
    const CString base = ownerKind == TKT_XML || ownerKind == TKT_FEED ? owner : destPath;
    r->setSiteForm(ZOZUtil::convUrl(site, t, t, base, baseUrl_, docRoot, nullptr));
}

int CHtmlUrlManipulator::ConvertAllUrl(SiteIF* site, const CString& destPath, bool absMode) {
    // The returned count is that of the base class; roll-over images are not included.
    const int count = CUrlManipulator::ConvertAllUrl(site, destPath, absMode);
    convertRollovers(site, destPath, absMode);
    return count;
}

// Only the stored targets change here. UpdateUrls() brings them into the page through
// updateRollOverUrls(), so this must run first.
void CHtmlUrlManipulator::convertRollovers(SiteIF* site, const CString& destPath, bool absMode) {
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, destPath, docRootMode_, nullptr);
    for (int a = 0; a < targetArrays_.GetSize(); ++a) {
        RovrTargetArray* targets = targetArrays_[a];
        if (!targets) continue;
        for (int j = 0; j < targets->GetSize(); ++j) {
            // The loop works on a copy, which SetAt() below stores back; without that the new
            // values would be lost.
            CRovrTarget target = targets->GetAt(j);
            for (int pos = 0; pos < 3; ++pos) {
                const CString& image = imageOf(target, pos);
                CString& value = newOf(target, pos);
                if (image.IsEmpty()) continue;
                // A new value set earlier is kept as the starting point, and the image itself
                // serves only when there is none. Absolute mode ignores that value and starts from
                // the image.
                if (value.IsEmpty()) value = image;
                if (absMode) {
                    value = ZOZUtil::getAbsUrl(image, destPath, CString(), docRoot);
                    continue;
                }
                const CString abs = ZOZUtil::getAbsUrl(value, destPath, CString(), docRoot);
                // The original image decides the style and value decides the target, so an image
                // written as "/img/a.gif" gets a slash-led result, or an empty one if none can be
                // formed.
                if (beginsWithSlash(image)) {
                    const CString root = ZOZUtil::getRelUrl(u"/dummy", abs, destPath, baseUrl_, docRoot);
                    value = beginsWithSlash(root) ? root : CString();
                } else if (hasScheme(image)) {
                    value = ZOZUtil::convUrl(site, abs, abs, destPath, baseUrl_, docRoot, nullptr);
                } else {
                    value = ZOZUtil::getRelUrl(u"./dummy", abs, destPath, baseUrl_, docRoot);
                }
                value = inPageForm(value, image);
            }
            targets->SetAt(j, target);
        }
    }
}

// Returns -1 when the record is null or skipped, and 0 once its places have been handled.
int CHtmlUrlManipulator::updateUrlRec(CUrlRec* record, SiteIF* site, const CString& destPath, bool absMode) {
    if (!record || skipsConversion(record)) return -1;
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, destPath, docRootMode_, nullptr);
    // Describes the record being written while its nodes are updated. It is reset after the loop
    // so that no pointer to the record stays behind.
    lastWrite_ = LastWrite{record, absMode, CString(), CString(), false};
    for (int n = 0; n < record->nodeRecs.GetSize(); ++n)
        updateNodeRec(record->nodeRecs[n], record, destPath, docRoot, absMode);
    lastWrite_ = LastWrite();
    return 0;
}

int CHtmlUrlManipulator::UpdateUrls(SiteIF* site, const CString& destPath, bool absMode, bool cssOption) {
    for (int i = 0; i < urlRecs_.GetSize(); ++i) updateUrlRec(urlRecs_[i], site, destPath, absMode);
    updateRollOverUrls();
    // The sum counts all records, including those updateUrlRec() skipped, plus the result of the
    // style sheet update.
    return urlRecs_.GetSize() + updateCssUrls(site, destPath, false, cssOption);
}

int CHtmlUrlManipulator::UpdateUrls(SiteIF* site, const CString& destPath, bool absMode) {
    return UpdateUrls(site, destPath, absMode, false);
}

// The style sheet URLs are read and written back before the page's own records are converted and
// written. Without a CSS control it returns before changing anything, and the result is 0 either
// way.
int CHtmlUrlManipulator::convAllUrlsToAbsUrl(const CString& path, SiteIF* site) {
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
    CCSSControl* control = engineer ? engineer->getControl() : nullptr;
    if (!control) return 0;
    enumNodeUrls(site, nullptr);
    // The manager is passed on only when it belongs to the current document; otherwise the control
    // gets null.
    CCSSDataManager* manager = css_ && document_ && css_->GetDocument() == document_ ? css_ : nullptr;
    // The two calls swap their flags to fill separate sets. SetUrls() below repeats the first
    // flag, 0 or 1, for the matching set, so the pairs must stay together.
    cssFirst_ = control->GetUrls(manager, path, 0, 1, CString());
    cssSecond_ = control->GetUrls(manager, path, 1, 0, CString());
    const CString srcDocRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    for (std::vector<CCSSUrlObject>* set : {&cssFirst_, &cssSecond_})
        for (CCSSUrlObject& o : *set) {
            const CString abs = ZOZUtil::getAbsUrl(o.writtenUrl, srcPath_, CString(), srcDocRoot);
            // Only URLs owned by an HTML file are marked for change; those owned by other files
            // keep the action they came with.
            if (CZynTktUtil::whatKindOfFile(o.ownerPath, false) == TKT_HTML) {
                o.newRelUrl = abs;
                o.action = CCSSControl::action_change;
            }
        }
    // With both sets empty nothing is written, so there is no alternate style sheet to restore.
    if (!cssFirst_.empty() || !cssSecond_.empty()) {
        if (!cssFirst_.empty()) control->SetUrls(site, css_, path, cssFirst_, 0, 0, 0, 0);
        if (!cssSecond_.empty()) control->SetUrls(site, css_, path, cssSecond_, 1, 0, 0, 0);
        cssFirst_.clear();
        cssSecond_.clear();
        restoreAlternateStyleSheet();
    }
    // The source path serves as destination, so the references are resolved from where the page
    // already lies. UpdateUrls() must follow, since it writes what this call prepares.
    ConvertAllUrl(site, srcPath_, true);
    UpdateUrls(site, path, true, false);
    return 0;
}
