/*
 * Decides which links of a page are reported, by answering the questions that the inherited adders
 * ask about each resolved URL. The external checker judges by scheme and, when checking is on, by
 * the table of known broken URLs and then by the server. The broken-link checker sends file URLs
 * to the disk, http URLs to the external check and bare fragments to the open document. A table
 * passed to several checkers shares both the broken URLs and the folder listings among them.
 */
#include "links/LinkCheckers.h"

#include "platform/files/FileStatus.h"
#include "editing/DomUtil.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ExtenUrlChecker.h"
#include "platform/toolkit/UrlEngineer.h"

#include <filesystem>
#include <memory>

namespace {

// The document holds an A whose NAME is the fragment (case ignored), else an element whose
// ID is the fragment exactly.
bool documentHasAnchor(Document* document, const CString& fragment) {
    if (!document) return false;
    DomUtil util(document);
    ZynElementArray anchors;
    util.getElementByTagId(anchors, EID_A, false, document);
    // The attribute node is required first, so an A without NAME never matches, whatever the
    // fragment.
    for (Element* a : anchors)
        if (a && a->getAttributeNode(u"name") && CString(a->getAttribute(u"name")).CompareNoCase(fragment) == 0)
            return true;
    // Reached only when no NAME matched. Case counts here: the fragment "Top" finds an A named
    // "top" but not an element whose ID is "top".
    ZynElementArray withId;
    util.getElementByAttributrName(withId, u"id", document);
    for (Element* e : withId)
        if (e && e->getAttribute(u"id") == fragment.str()) return true;
    return false;
}

// Strips one leading mark at most: "#top" and "top" both give "top", and an empty fragment stays
// empty.
CString withoutHash(const CString& fragment) {
    return !fragment.IsEmpty() && fragment[0] == u'#' ? fragment.Mid(1) : fragment;
}

CString& helpTopFolderSetting() {
    // Destroyed with the library's other statics at unload.
    static CString folder(u"/usr/share/zynedit/help/");
    return folder;
}

}  // namespace

// ---- The table of broken URLs -----------------------------------------------------------

bool CBrokenLinkTable::exists(const CString& url) const {
    // The key only narrows the candidates and CompareURLs decides. Two URLs that CompareURLs calls
    // equal must therefore have the same compareKey, or the match is missed. The size check is
    // there because urls is public and may have been shortened since the index was filled.
    auto range = index_.equal_range(ZOZUtil::compareKey(url).str());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second < urls.GetSize() && ZOZUtil::CompareURLs(urls[it->second], url) == 0) return true;
    return false;
}

// The index stores positions in urls, so entries must not be removed or reordered from outside: a
// position would then lead to another URL. Without unique, a repeated URL gets a second entry
// under the same key.
bool CBrokenLinkTable::Add(const CString& url, bool unique) {
    if (unique && exists(url)) return false;
    const int at = urls.Add(url);
    index_.emplace(ZOZUtil::compareKey(url).str(), at);
    return true;
}

// ---- External links ---------------------------------------------------------------------

CExternUrlRec::CExternUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath, bool copy)
    : CUrlRec(url, writtenText, ownerPath, copy) {}

CExternUrlRec::~CExternUrlRec() = default;

bool CExternUrlRec::isExternalUrl(const CString& url) {
    const char16_t* u = url.GetString();
    return is_protocol(u, u"https") || is_protocol(u, u"http") || is_protocol(u, u"ftp");
}

int CExternUrlRec::getLinkStatus(const CString& url, int /*statusArg*/) {
    auto checker = std::make_unique<CExtenUrlChecker>();
    int status = 0;
    return checker->getHeaderStatus(url, status, false) ? status : -1;
}

CExternUrlManipulator::CExternUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                             const CString& baseUrl, CCSSDataManager* css, Document* doc,
                                             bool checkLinks, CBrokenLinkTable* brokenLinks, bool docRootMode)
    : CTargetUrlManipulator(adapter, srcPath, baseUrl, css, doc, docRootMode ? 1 : 0), brokenLinks(brokenLinks),
      checkLinks(checkLinks) {
    // The flag belongs to the shared engineer, so constructing a checker resets it for every user
    // of that instance.
    if (CUrlEngineer* engineer = CUrlEngineer::getInstance()) engineer->setStopRequired(false);
}

CExternUrlManipulator::~CExternUrlManipulator() = default;

int CExternUrlManipulator::addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot,
                                          bool copy, const char16_t* text, int targetIndex, int eventIndex,
                                          int passwordIndex, int feedIndex, int itemType) {
    if (element && attr && element->getElementID() == EID_IMG &&
        CString(attr->getName()).CompareNoCase(u"usemap") == 0) {
        // Pages written in upper case name the attribute USEMAP: the same attribute.
        const CString url = text ? CString(text) : CString(attr->getValue());
        // Only a reference that starts with the mark can be dropped here; "maps.html#nav" goes on
        // to the inherited adder as a normal link. A bare "#" is dropped at once. Map names are
        // compared with case, so "#Nav" is not matched by a map named "nav" and goes on too.
        if (!url.IsEmpty() && url[0] == u'#') {
            const CString mapName = url.Mid(1);
            if (mapName.IsEmpty()) return 0;
            if (Document* owner = element->getOwnerDocument())
                for (Node* n : owner->getElementsByTagName(u"map")) {
                    const Element* map = zyndom::asElement(n);
                    if (map && map->getAttributeNode(u"name") && map->getAttribute(u"name") == mapName.str()) return 0;
                }
        }
    }
    return CTargetUrlManipulator::addHtmlNodeUrl(site, element, attr, docRoot, copy, text, targetIndex, eventIndex,
                                                 passwordIndex, feedIndex, itemType);
}

// The tests run from cheapest to dearest: scheme, table, server. A new record has this asked
// twice, by passes and again by createUrlRec; with a table, the entry added at the end answers the
// second question without another request. Only URLs with an error status enter the table.
bool CExternUrlManipulator::isTargetUrl(const CString& absoluteUrl) {
    if (!CExternUrlRec::isExternalUrl(absoluteUrl)) return false;
    if (!checkLinks) return true;
    if (brokenLinks && brokenLinks->exists(absoluteUrl)) return true;
    // A status of -1, when no header could be had, also goes through isLinkError, which alone
    // decides whether that counts as broken.
    if (!CExtenUrlChecker::isLinkError(CExternUrlRec::getLinkStatus(absoluteUrl, statusArg))) return false;
    if (brokenLinks) brokenLinks->Add(absoluteUrl, true);
    return true;
}

// Always false, so in createUrlRec, where either test is enough, the decision rests on isTargetUrl
// alone.
bool CExternUrlManipulator::isTargetSrcUrl(const CString& /*writtenUrl*/) { return false; }

CTargetUrlManipulator::Tests CExternUrlManipulator::testsFor(Adder) const { return Tests::TargetOnly; }

CUrlRec* CExternUrlManipulator::newRecord(const CString& url, const CString& writtenText, const CString& ownerPath,
                                          bool copy) {
    return new CExternUrlRec(url, writtenText, ownerPath, copy);
}

// ---- Broken links -----------------------------------------------------------------------

CBrokenLinkUrlManipulator::CBrokenLinkUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                                     const CString& baseUrl, CCSSDataManager* css, Document* doc,
                                                     CBrokenLinkTable* brokenLinks, int docRootMode)
    : CExternUrlManipulator(adapter, srcPath, baseUrl, css, doc, true, brokenLinks, docRootMode != 0) {
    // Turned off because missing files are among the links this checker reports.
    setExistingFileOnly(false);
}

CBrokenLinkUrlManipulator::~CBrokenLinkUrlManipulator() = default;

// The flag sits on the shared options, so it applies to every checker at once. Without an options
// instance the call does nothing, and isTargetSrcUrl then answers false.
void CBrokenLinkUrlManipulator::setFileSchemeIsError(bool isError) {
    if (COptionEngineer* options = COptionEngineer::getInstance()) options->fileSchemeIsError = isError ? 1 : 0;
}

void CBrokenLinkUrlManipulator::setHelpTopFolder(const CString& folder) { helpTopFolderSetting() = folder; }

CString CBrokenLinkUrlManipulator::getHelpTopFolder() { return helpTopFolderSetting(); }

bool CBrokenLinkUrlManipulator::isTargetSrcUrl(const CString& writtenUrl) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!options || !options->fileSchemeIsError) return false;
    return is_protocol(writtenUrl.GetString(), u"file") || is_full_url(writtenUrl.GetString());
}

bool CBrokenLinkUrlManipulator::fileHasAnchor(const CString& path, const CString& fragment) {
    // Only a regular file of bounded size is read; anything else holds no names.
    std::error_code ec;
    const std::filesystem::path p(zynNativePath(path.GetString()));
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    const auto size = std::filesystem::file_size(p, ec);
    // A file of exactly 16,777,216 bytes is still read; with one byte more, every fragment in it
    // counts as not found.
    if (ec || size > static_cast<std::uintmax_t>(kMaxFragmentFileBytes)) return false;
    CZynHtmlData data(u"HTML");
    data.CreateNodeData(path);
    // The answer is taken before DestroyNodeData, because the document belongs to data. If there
    // is no document, documentHasAnchor returns false.
    const bool found = documentHasAnchor(data.GetDocument(), fragment);
    data.DestroyNodeData();
    return found;
}

bool CBrokenLinkUrlManipulator::isTargetUrl(const CString& absoluteUrl) {
    if (is_protocol(absoluteUrl.GetString(), u"file")) {
        const Url url(absoluteUrl);
        // The file's own name: "my%20file.html" names "my file.html".
        const CString path = ZOZUtil::URLtoPCPath(absoluteUrl);
        const CString fragment = withoutHash(url.get_element(zyn::URL_FRAGMENT));
        // Every local link has each folder of its path listed: once for the run, or once for
        // the page without a run's table.
        const ZynFileStatusCacheScope scope(brokenLinks ? brokenLinks->fileStatuses : fileStatuses_);
        // Nothing reads scope, but it has to stay a named local: it keeps the chosen cache in
        // force for this lookup until the branch ends.
        bool found = DomUtil::checkPath(path.str(), std::u16string());
        // A fragment is looked up only once the file itself is found. For "a.html#" the fragment
        // is empty and the file alone decides.
        if (found && !fragment.IsEmpty()) {
            // A link into the page being checked is tested against the page as it stands.
            const bool self = document_ && !srcPath_.IsEmpty() &&
                              ZOZUtil::CompareURLs(url.get_url_woparams(), srcPath_) == 0;
            found = self ? documentHasAnchor(document_, fragment) : fileHasAnchor(path, fragment);
        }
        // A folder whose name has no extension counts as found even if the tests above failed.
        // With a folder "docs", the link "docs#top" fails in fileHasAnchor, which accepts regular
        // files only, and is accepted here.
        if (!found && getBaseExt(path.GetString()).IsEmpty() && is_directory(path.GetString())) found = true;
        return !found;
    }
    if (is_protocol(absoluteUrl.GetString(), u"http") && absoluteUrl.Left(7).CompareNoCase(u"http://") == 0)
        return CExternUrlManipulator::isTargetUrl(absoluteUrl);
    // The fragment is the text after the mark. Without an open document there is nothing to
    // search, and the link is not reported.
    if (!absoluteUrl.IsEmpty() && absoluteUrl[0] == u'#' && document_)
        return !documentHasAnchor(document_, absoluteUrl.Mid(1));
    return false;
}
