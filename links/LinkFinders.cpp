/*
 * Turns the links that a page scan hands over into records, keeping those a subclass accepts. The
 * three adders, for attributes, style sheet objects and event URLs, follow one path: get the
 * absolute URL, look for a record of it, otherwise test and create one, then attach the place of
 * use. Subclasses supply the two tests, their order through testsFor, and the record type through
 * newRecord. The finders at the end keep links written with the file: scheme and file links that
 * leave a root.
 */
#include "links/LinkFinders.h"

#include "platform/common/PathFunctions.h"
#include "platform/dom/Attr.h"
#include "platform/site/ZOZUtil.h"

// ---- The shared adders ------------------------------------------------------------------

CTargetUrlManipulator::~CTargetUrlManipulator() {
    // The records go while the finder's own parts are still there.
    cleanup();
}

// Both orders give the same answer; they differ in which test is skipped when the first one fails.
// That matters where a test is slow, as when isTargetUrl asks a server. The last return covers a
// value outside the enumeration.
bool CTargetUrlManipulator::passes(Adder adder, const CString& url, const CString& written) {
    switch (testsFor(adder)) {
    case Tests::SrcThenTarget: return isTargetSrcUrl(written) && isTargetUrl(url);
    case Tests::TargetThenSrc: return isTargetUrl(url) && isTargetSrcUrl(written);
    case Tests::TargetOnly: return isTargetUrl(url);
    }
    return false;
}

// Either test is enough here, while passes may demand both. The adders call passes first, so a
// direct caller gets the looser filter. A null result means the URL is not wanted.
CUrlRec* CTargetUrlManipulator::createUrlRec(const CString& url, const CString& writtenText,
                                             const CString& ownerPath, bool copy) {
    if (isTargetSrcUrl(writtenText) || isTargetUrl(url)) return newRecord(url, writtenText, ownerPath, copy);
    return nullptr;
}

int CTargetUrlManipulator::addHtmlNodeUrl(SiteIF* /*site*/, Element* element, Attr* attr, const CString& docRoot,
                                          bool copy, const char16_t* text, int, int, int, int, int) {
    if (!element || !attr) return 0;
    // A given text takes precedence over the attribute's own value.
    const CString written = text ? CString(text) : CString(attr->getValue());
    if (written.IsEmpty()) return 0;
    const CString url = ZOZUtil::getAbsUrl(written, srcPath_, baseUrl_, docRoot);
    CUrlRec* record = findUrlRec(url, false);
    const int docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    const bool copyFile = copy && isCopyableFile(url);
    bool made = false;
    if (!record) {
        // Only a URL without a record is tested; a later use of a kept URL is attached without
        // asking again.
        if (!passes(Adder::Attribute, url, written)) return 0;
        record = createUrlRec(url, written, CString(), copyFile);
        if (!record) return 0;
        made = true;
    }
    record->nodeRecs.Add(new CHtmlNodeRec(element, attr, -1, -1, -1, -1, -1));
    // The last use wins: if a document-root path and then a relative path lead to the same URL,
    // one record holds two nodes and its mark goes from 1 to 0.
    record->docRootMark = docRootMark;
    // Only a new record is appended. A further use of a known URL returns 0, the same as a
    // rejected link, so 0 does not mean that nothing was recorded.
    return made ? appendUrlRec(record) : 0;
}

// The object already carries its absolute URL, so nothing is resolved here. The owner path goes
// into the record, which the other two adders leave empty.
int CTargetUrlManipulator::addCssObjectUrl(UINT index, bool firstSet) {
    const std::vector<CCSSUrlObject>& set = firstSet ? cssFirst_ : cssSecond_;
    if (index >= set.size()) return 0;
    const CCSSUrlObject& object = set[index];
    const CString url = object.absUrl;
    if (url.IsEmpty()) return 0;
    const CString written = object.writtenUrl;
    CUrlRec* record = findUrlRec(url, false);
    const int docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    bool made = false;
    if (!record) {
        if (!passes(Adder::Css, url, written)) return 0;
        record = createUrlRec(url, written, object.ownerPath, true);
        if (!record) return 0;
        // Set only when the record is created from the second set; a record that already exists
        // keeps the value it has.
        if (!firstSet) record->linkValue = object.linkValue;
        made = true;
    }
    // The node stores the object's position and set, not the object, so the order of both sets
    // must hold while the records are in use.
    record->nodeRecs.Add(new CHtmlNodeRec(index, firstSet));
    record->docRootMark = docRootMark;
    return made ? appendUrlRec(record) : 0;
}

int CTargetUrlManipulator::addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) {
    if (index < 0 || index >= urls.GetSize()) return 0;
    const CString written = urls[index];
    const CString url = ZOZUtil::getAbsUrl(written, srcPath_, baseUrl_, docRoot);
    CUrlRec* record = findUrlRec(url, false);
    const int docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    const bool copy = isCopyableFile(url);
    bool made = false;
    if (!record) {
        if (!passes(Adder::Rollover, url, written)) return 0;
        record = createUrlRec(url, written, CString(), copy);
        if (!record) return 0;
        made = true;
    }
    // An event has no attribute node, so null is passed, and the index tells which entry of urls
    // this use came from.
    record->nodeRecs.Add(new CHtmlNodeRec(element, nullptr, index, -1, -1, -1, -1));
    record->docRootMark = docRootMark;
    return made ? appendUrlRec(record) : 0;
}

CFileUrlUrlRec::~CFileUrlUrlRec() = default;
CExtSiteUrlRec::~CExtSiteUrlRec() = default;

// ---- Links written with the file: scheme ------------------------------------------------

CFileUrlUrlManipulator::CFileUrlUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                               const CString& baseUrl, CCSSDataManager* css, Document* doc,
                                               bool docRootMode)
    : CTargetUrlManipulator(adapter, srcPath, baseUrl, css, doc, docRootMode ? 1 : 0) {}

CFileUrlUrlManipulator::~CFileUrlUrlManipulator() = default;

// Always true, which leaves the decision in passes to the written text. It also means that
// createUrlRec, called directly, makes a record for any URL.
bool CFileUrlUrlManipulator::isTargetUrl(const CString& /*absoluteUrl*/) { return true; }

bool CFileUrlUrlManipulator::isTargetSrcUrl(const CString& writtenUrl) {
    return is_protocol(writtenUrl.GetString(), u"file") != 0;
}

// Since isTargetUrl is constant here, both orders keep the same links.
CTargetUrlManipulator::Tests CFileUrlUrlManipulator::testsFor(Adder adder) const {
    return adder == Adder::Rollover ? Tests::TargetThenSrc : Tests::SrcThenTarget;
}

CUrlRec* CFileUrlUrlManipulator::newRecord(const CString& url, const CString& writtenText, const CString& ownerPath,
                                           bool copy) {
    return new CFileUrlUrlRec(url, writtenText, ownerPath, copy);
}

// ---- Links leaving a root ---------------------------------------------------------------

CExtSiteUrlManipulator::CExtSiteUrlManipulator(const CString& root, CZynUrlManSiteAdapterIF& adapter,
                                               const CString& srcPath, const CString& baseUrl,
                                               CCSSDataManager* css, Document* doc, bool docRootMode)
    : CTargetUrlManipulator(adapter, srcPath, baseUrl, css, doc, docRootMode ? 1 : 0), siteRoot(root) {}

CExtSiteUrlManipulator::~CExtSiteUrlManipulator() = default;

bool CExtSiteUrlManipulator::isTargetUrl(const CString& absoluteUrl) {
    if (absoluteUrl.IsEmpty() || absoluteUrl[0] == u'#') return false;
    if (!is_protocol(absoluteUrl.GetString(), u"file")) return false;
    return !under_root_p(absoluteUrl.GetString(), siteRoot.GetString());
}

bool CExtSiteUrlManipulator::isTargetSrcUrl(const CString& /*writtenUrl*/) { return false; }

CTargetUrlManipulator::Tests CExtSiteUrlManipulator::testsFor(Adder) const { return Tests::TargetOnly; }

CUrlRec* CExtSiteUrlManipulator::newRecord(const CString& url, const CString& writtenText, const CString& ownerPath,
                                           bool copy) {
    return new CExtSiteUrlRec(url, writtenText, ownerPath, copy);
}
