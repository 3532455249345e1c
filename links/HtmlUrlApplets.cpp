// CHtmlUrlManipulator, applets: CODEBASE, CODE and ARCHIVE written as a whole (CODE and
// ARCHIVE are relative to CODEBASE), the media applet's data-file PARAM, the archives that
// travel with an applet's save-list item and the files of the product's applet folder.
#include "links/HtmlUrlManipulator.h"

#include "platform/files/FileStatus.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZOZUtil.h"

#include <algorithm>
#include <string>

namespace {

bool beginsWithSlash(const CString& text) { return !text.IsEmpty() && text[0] == u'/'; }
bool hasScheme(const CString& text) { return !Url(text).get_element(zyn::URL_SCHEME).IsEmpty(); }

// The raw form (no parameter or fragment part) the value rule picks for old.
CString rawForm(const CUrlRec* record, const CString& old) {
    // A slash-led value stays slash-led when the record has such a form. If that form is empty,
    // the old text comes back instead of an empty string.
    if (beginsWithSlash(old)) {
        const CString root = record->getRootRelForm();
        return root.IsEmpty() ? old : root;
    }
    // A value with a scheme takes the site form and a plain relative one takes the
    // document-relative form, so the style the page author used survives the move.
    return hasScheme(old) ? record->getSiteForm() : record->getDocRelForm();
}

CString attributeOf(const Element* element, const char16_t* name) {
    // A null element reads like a missing attribute: both give text the callers can test with
    // IsEmpty().
    return element ? CString(element->getAttribute(name)) : CString();
}

// The name of the media applet that needs a CODEBASE to find its data file.
constexpr const char16_t* kMediaAppletName = u"Lumivox";

}  // namespace

// Entered for one attribute place of the record, yet it may rewrite CODEBASE, ARCHIVE and CODE
// together. CODEBASE is settled first because the other two are written relative to it. The result
// is 0 on every path, so it does not tell whether anything changed.
int CHtmlUrlManipulator::updateAppletRec(CNodeRec* node, CUrlRec* record, const CString& destPath,
                                         const CString& docRoot, bool absMode) {
    auto* html = dynamic_cast<CHtmlNodeRec*>(node);
    if (!html || !record || !html->element || !html->attribute) return 0;
    Element* applet = html->element;
    const CString name(html->attribute->getName());
    // CODEBASE is rewritten from the other places.
    if (name.CompareNoCase(u"CODEBASE") == 0) return 0;

    bool hasCodebase = applet->hasAttribute(u"CODEBASE");
    // The "." is stored on the element at once, before the checks below can return. Later it is
    // read back as the old CODEBASE and, having neither slash nor scheme, selects the
    // document-relative form.
    if (!hasCodebase && attributeOf(applet, u"NAME").CompareNoCase(kMediaAppletName) == 0) {
        applet->setAttribute(u"CODEBASE", u".");
        hasCodebase = true;
    }
    const bool hasCode = applet->hasAttribute(u"CODE");
    const bool hasArchive = applet->hasAttribute(u"ARCHIVE");
    if (!hasCode && !hasArchive) return 0;
    // An applet with an archive list is rewritten only from its ARCHIVE place.
    if (hasArchive && name.CompareNoCase(u"ARCHIVE") != 0) return 0;

    CStringArray entries;
    CString archiveBase;
    // Without a CODEBASE the first archive decides the form for the whole list: "/a.jar,b.jar"
    // takes the root-relative form. That form is itself a comma list, so it is split again into
    // entries.
    if (!hasCodebase && hasArchive) {
        CStringArray current;
        if (splitCommaList(attributeOf(applet, u"ARCHIVE").GetString(), current) > 0) {
            const CString& first = current[0];
            const CString form = beginsWithSlash(first) ? record->getRootRelForm()
                                 : hasScheme(first)      ? record->getSiteForm()
                                                         : record->getDocRelForm();
            splitCommaList(form.GetString(), entries);
        }
    }
    if (hasCodebase) {
        const CString old = attributeOf(applet, u"CODEBASE");
        CString codebase;
        // With no archive list the record stands for the CODE file, so the folder part of the
        // chosen form becomes the new code base. Absolute mode takes the folder of the original
        // URL instead.
        if (!hasArchive) {
            if (absMode) codebase = getBasePath(record->getOrgUrl());
            else if (beginsWithSlash(old)) {
                codebase = getBasePath(record->getRootRelForm());
                // An empty folder would lose the place the page named, so the old value is kept.
                if (codebase.IsEmpty()) codebase = old;
            } else {
                codebase = getBasePath(hasScheme(old) ? record->getSiteForm() : record->getDocRelForm());
            }
        } else if (beginsWithSlash(old)) {
            splitCommaList(record->getRootRelForm().GetString(), entries);
            // With an archive list the folder of the first entry becomes the code base: for
            // "../lib/a.jar,../ext/b.jar" it is the folder of "../lib/a.jar". The entries are
            // kept, because the ARCHIVE step below expresses them relative to that folder.
            codebase = entries.GetSize() > 0 ? getBasePath(entries[0]) : CString();
            if (codebase.IsEmpty()) codebase = old;
        } else {
            // The old value stands when the chosen form yields no entries.
            codebase = old;
            splitCommaList((hasScheme(old) ? record->getSiteForm() : record->getDocRelForm()).GetString(), entries);
            if (entries.GetSize() > 0) codebase = getBasePath(entries[0]);
        }
        // Remembered before absolute mode changes codebase, since the ARCHIVE step resolves this
        // base itself.
        archiveBase = codebase;
        // A code base that has a scheme but no end mark is neither removed nor rewritten.
        if (!hasEndYenMark(codebase.GetString())) {
            // The files now lie in the page's own folder: no code base is needed.
            if (codebase.IsEmpty() || !hasScheme(codebase)) applet->removeAttribute(u"CODEBASE");
        } else if (!codebase.IsEmpty() && differs(codebase, old)) {
            if (absMode) codebase = ZOZUtil::getAbsUrl(codebase, destPath, baseUrl_, docRoot);
            applet->setAttribute(u"CODEBASE", inPageForm(codebase, old).str());
        }
    }
    // An empty entry list leaves ARCHIVE as it was, so a failed conversion cannot blank the
    // attribute.
    if (hasArchive && entries.GetSize() > 0) {
        CString joined;
        if (!hasCodebase) {
            // These entries are already relative to the page, which is what an applet without a
            // code base needs, so they are only joined.
            for (int i = 0; i < entries.GetSize(); ++i) joined += (i ? u"," : u"") + entries[i];
        } else {
            const CString base = archiveBase.IsEmpty() || beginsWithSlash(archiveBase)
                                     ? archiveBase
                                     : ZOZUtil::getAbsUrl(archiveBase, destPath, baseUrl_, docRoot);
            for (int i = 0; i < entries.GetSize(); ++i) {
                CString entry = entries[i];
                // Slash-led entries do not depend on the code base and pass unchanged. The others
                // are resolved from the page's new place first and then expressed against base,
                // because entry and base must both be absolute to be compared.
                if (!beginsWithSlash(entry)) {
                    const CString url = ZOZUtil::getAbsUrl(entry, destPath, CString(), docRoot);
                    entry = ZOZUtil::getRelUrl(u"./dummy", url, url, base, docRoot);
                }
                joined += (i ? u"," : u"") + entry;
            }
        }
        applet->setAttribute(u"ARCHIVE", inPageForm(joined, attributeOf(applet, u"ARCHIVE")).str());
    }
    if (hasCode && !hasArchive) {
        const CString code = attributeOf(applet, u"CODE");
        CString text = rawForm(record, code);
        // The folder is already carried by CODEBASE, so only the file name stays: "lib/A.class"
        // becomes "A.class".
        if (hasCodebase) text = getBaseName(text.GetString());
        if (!text.IsEmpty() && text != code) applet->setAttribute(u"CODE", text.str());
    }
    return 0;
}

// Writes only the file name into the PARAM's VALUE, as the folder comes from the applet's
// CODEBASE. That is why updateAppletRec gives the media applet a CODEBASE when it has none.
// Returns 0 whether or not VALUE changed.
int CHtmlUrlManipulator::updateAppletParamRec(CNodeRec* node, CUrlRec* record, const CString& /*destPath*/,
                                              const CString& /*docRoot*/, bool /*absMode*/) {
    auto* html = dynamic_cast<CHtmlNodeRec*>(node);
    if (!html || !record || !html->element || !html->attribute) return 0;
    if (CString(html->attribute->getName()).CompareNoCase(u"VALUE") != 0) return 0;
    // A PARAM that is detached or has no element as parent is left alone.
    if (!html->element->getParentNode() || !html->element->getParentNode()->isElement()) return 0;
    const CString value(html->attribute->getValue());
    const CString text = inPageForm(getBaseName(rawForm(record, value).GetString()), value);
    if (!text.IsEmpty() && differs(text, value)) html->element->setAttribute(u"VALUE", text.str());
    return 0;
}

// Returns the number of applet elements found, not of files added. A record without an applet CODE
// or ARCHIVE flag returns 0 before the item is touched.
int CHtmlUrlManipulator::getRelatedMember(SiteIF* site, CUrlRec* record, SiteIFNS::URL_ITEM* item,
                                          const CString& destPath, const CString& docRoot) {
    if (!record || !item || !(record->flags & (URLREC_APPLET_CODE | URLREC_APPLET_ARCHIVE))) return 0;
    // Flags are merged into those the item already has, while its element is replaced.
    item->recordFlags |= record->flags;
    item->element = record->element;
    int count = 0;
    for (int n = 0; n < record->nodeRecs.GetSize(); ++n) {
        CNodeRec* node = record->nodeRecs[n];
        if (!node || !node->element || node->element->getElementID() != EID_APPLET) continue;
        ++count;
        const CString archive = attributeOf(node->element, u"ARCHIVE");
        if ((record->flags & URLREC_APPLET_CODEBASE) && !archive.IsEmpty()) {
            CStringArray entries;
            splitCommaList(archive.GetString(), entries);
            for (int i = 0; i < entries.GetSize(); ++i)
                item->relatedFiles.Add(ZOZUtil::getAbsUrl(entries[i], item->url, baseUrl_, docRoot));
        }
        if (record->flags & URLREC_APPLET_ARCHIVE) getAppletFolderMember(site, record, destPath, docRoot);
    }
    return count;
}

// Adds its findings to appletFiles_ and unreadAppletFolders_. The result counts applets with a
// CODEBASE, including those whose folder is then turned down.
int CHtmlUrlManipulator::getAppletFolderMember(SiteIF* /*site*/, CUrlRec* record, const CString& destPath,
                                               const CString& docRoot) {
    if (!record || !(record->flags & URLREC_APPLET_ARCHIVE)) return 0;
    const CString productApplets = CVykCommon::getProductFolder(kAppletFolder);
    int count = 0;
    for (int n = 0; n < record->nodeRecs.GetSize(); ++n) {
        CNodeRec* node = record->nodeRecs[n];
        if (!node || !node->element || node->element->getElementID() != EID_APPLET) continue;
        const CString codebase = attributeOf(node->element, u"CODEBASE");
        if (codebase.IsEmpty()) continue;
        ++count;
        // Two places are worked out from one CODEBASE: this address belongs to the page's
        // destination and is the base for the file URLs, while folder below belongs to its present
        // place and is what gets read.
        const CString absolute = ZOZUtil::getAbsUrl(codebase, getBasePath(destPath), baseUrl_, docRoot);
        // The folder the CODEBASE names where the page is now, as a local path; listed only
        // when it is the product's applet folder or lies inside it, never any other folder
        // a page names.
        CString folder = ZOZUtil::getAbsUrl(codebase, srcPath_, baseUrl_, docRoot);
        // The end mark must be there because file names are appended directly to folder in the
        // walk.
        addLastYenMark(folder);
        folder = ZOZUtil::localPathOrUrl(folder);
        if (productApplets.IsEmpty() || !is_full_path(folder) || !under_root_p(folder, productApplets)) continue;
        // The folder's own files (and links to files), hidden ones too, in name order.
        const ZynWalkResult listed = zynWalkFolder(zynNativePath(folder.GetString()), [&](const ZynWalkEntry& entry) {
            if (entry.leadsToFile()) {
                const CString name = zynFromNativePath(std::string(entry.name()));
                const CString file = cat_file_colon(folder + name);
                const CString url = ZOZUtil::getAbsUrl(file, absolute, baseUrl_, docRoot);
                if (!url.IsEmpty()) appletFiles_.push_back(url);
            }
            // Given for each entry, so the walk never goes down into subfolders.
            return ZynWalkAnswer::SkipFolder;
        });
        // A folder named by several applets can fail more than once, so a failure equal to a
        // stored one is not added again.
        for (const ZynWalkFailure& failure : listed.failures)
            if (std::find(unreadAppletFolders_.begin(), unreadAppletFolders_.end(), failure) == unreadAppletFolders_.end())
                unreadAppletFolders_.push_back(failure);
    }
    return count;
}
