/*
 * Turns the values of a script or JSON file into URL records of another rewriter and puts changed
 * URLs back into those values. The constructor loads the file; enumUrlsTo walks its values, and
 * addItemUrl finds or makes the target's record for each and hangs a node record with the item
 * index on it. Later updateNodeRec follows that index back to the value and replaces it in the
 * file object. Nothing is saved here: the linked-file record that owns the rewriter does that
 * before deleting it. The .htaccess rewriter shares the interface but answers 0 throughout.
 */
#include "links/ScriptUrlManipulators.h"

#include "platform/common/JsFile.h"
#include "platform/common/JsonFile.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/site/ZOZUtil.h"

// ---- the item rewriters -----------------------------------------------------------------

CItemFileUrlManipulator::CItemFileUrlManipulator(const CString& srcPath, const CString& baseUrl,
                                                 const CString& siteUrl_, const CString& siteFolder_,
                                                 int docRootMode, CZynTextDataFile* file, int nodeKind)
    : CLinkedFileUrlManipulator(srcPath, baseUrl, nullptr, docRootMode), siteUrl(siteUrl_),
      siteFolder(siteFolder_), file_(file), nodeKind_(nodeKind) {
    // When the conversion gives nothing, srcPath is taken as it stands.
    CString path = ZOZUtil::URLtoPCPath(srcPath);
    if (path.IsEmpty()) path = srcPath;
    // A failed load does not stop construction. It is only kept in loaded_, which the owning
    // record asks through isLoaded() before it saves.
    loaded_ = file_->loadFile(path);
}

CItemFileUrlManipulator::~CItemFileUrlManipulator() {
    // The records hold node records naming the file: they go before it.
    cleanup();
    // The jsFile and jsonFile members of the derived classes point at this same object, so the
    // derived destructors must not delete it too.
    delete file_;
}

int CItemFileUrlManipulator::addNodeUrl(SiteIF* site, Element* /*element*/, Attr* /*attr*/,
                                        const CString& docRoot, bool copy, const char16_t* text) {
    // The rewriter is its own target here. A node record made from text gets index -1, which
    // updateNodeRec turns away, so the text never reaches a value of the file.
    return addItemUrl(this, site, -1, docRoot, copy, text);
}

int CItemFileUrlManipulator::enumUrlsTo(CUrlManipulator* target, SiteIF* site, Node* /*scope*/) {
    if (!target) return 0;
    // The document root comes from the target's path and mode, not from this file's, and is looked
    // up once for all values.
    const CString docRoot =
        ZOZUtil::getSiteDocRoot(site, target->getSrcPath(), target->getDocRootMode(), nullptr);
    int sum = 0;
    for (int i = 0; i < file_->getNumValues(); ++i) sum += addItemUrl(target, site, i, docRoot, true, nullptr);
    return sum;
}

// The shared step behind each way of adding an item: resolve the text, find or make the record in
// target, attach the place, and append the record last, when it is complete. An empty value or a
// refused record leaves target as it was.
int CItemFileUrlManipulator::addItemUrl(CUrlManipulator* target, SiteIF* /*site*/, int itemIndex,
                                        const CString& docRoot, bool copy, const char16_t* text) {
    if (!target) return 0;
    // Given text wins over the index, so getValue is not asked with the -1 of addNodeUrl.
    const CString written = text ? CString(text) : file_->getValue(itemIndex);
    if (written.IsEmpty()) return 0;
    // Source path and base URL are this file's own, although the record goes to target, whose
    // document may lie in another folder.
    const CString url = ZOZUtil::getAbsUrl(written, getSrcPath(), getBaseUrl(), docRoot);
    CUrlRec* record = target->findUrlRec(url, false);
    bool made = false;
    if (!record) {
        record = target->createUrlRec(url, written, CString(), copy);
        if (!record) return 0;
        // Only a new record takes this file as its owner; a found one keeps the owner it has.
        record->setOwnerPath(getSrcPath());
        made = true;
    }
    // The index is dropped whenever text was given, even if the caller passed a valid one.
    CNodeRec* place = makeNodeRec(text ? -1 : itemIndex);
    place->kind = nodeKind_;
    place->ownerPath = getSrcPath();
    // A found record gets one more place, so a single record can stand for several values.
    record->nodeRecs.Add(place);
    // Tested on the text as written, since url is already resolved. It is set for found records as
    // well, so the latest occurrence decides.
    record->docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    // A found record is already in target and must not be appended again.
    return made ? appendTo(target, record) : 0;
}

int CItemFileUrlManipulator::updateNodeRec(SiteIF* /*site*/, CNodeRec* node, CUrlRec* record,
                                           const CString& /*destPath*/) {
    if (!node || !record || node->kind != nodeKind_ || node->itemIndex < 0) return 0;
    // Several files of one kind can be open at once, so kind and index alone do not prove that the
    // place is in this file. The two pointers differ in type and are therefore compared as plain
    // addresses.
    if ((nodeKind_ == NODE_SCRIPT_ITEM ? static_cast<void*>(node->jsFile)
                                       : static_cast<void*>(node->jsonFile)) != file_)
        return 0;
    const CString old = file_->getValue(node->itemIndex);
    const CString text = placeText(old, siteUrl, node, record);
    // An empty or unchanged text leaves the value alone. The change stays in the file object until
    // the owning record calls saveFile.
    if (!text.IsEmpty() && differs(text, old)) file_->setValue(node->itemIndex, text);
    return 0;
}

// ---- scripts ----------------------------------------------------------------------------

CJSUrlManipulator::CJSUrlManipulator(CZynUrlManSiteAdapterIF& /*adapter*/, const CString& srcPath,
                                     const CString& baseUrl, const CString& siteUrl,
                                     const CString& siteFolder, long /*reserved*/, bool docRootMode)
    : CItemFileUrlManipulator(srcPath, baseUrl, siteUrl, siteFolder, docRootMode ? 1 : 0,
                              new CZynJsFile, NODE_SCRIPT_ITEM),
      jsFile(static_cast<CZynJsFile*>(getFile())) {}

CJSUrlManipulator::~CJSUrlManipulator() = default;

// Gives outside callers the protected addItemUrl for a single item.
int CJSUrlManipulator::addJsItemUrl(CUrlManipulator* target, SiteIF* site, int itemIndex,
                                    const CString& docRoot, bool copy, const char16_t* text) {
    return addItemUrl(target, site, itemIndex, docRoot, copy, text);
}

// The node record needs the pointer in its script type, which the base class does not hold;
// updateNodeRec later compares that pointer with its file.
CNodeRec* CJSUrlManipulator::makeNodeRec(int itemIndex) const { return new CNodeRec(itemIndex, jsFile); }

// ---- JSON -------------------------------------------------------------------------------

CJsonUrlManipulator::CJsonUrlManipulator(CZynUrlManSiteAdapterIF& /*adapter*/, const CString& srcPath,
                                         const CString& baseUrl, const CString& siteUrl,
                                         const CString& siteFolder, long /*reserved*/, bool docRootMode)
    : CItemFileUrlManipulator(srcPath, baseUrl, siteUrl, siteFolder, docRootMode ? 1 : 0,
                              new CZynJsonFile, NODE_JSON_ITEM),
      jsonFile(static_cast<CZynJsonFile*>(getFile())) {}

CJsonUrlManipulator::~CJsonUrlManipulator() = default;

int CJsonUrlManipulator::addJsonItemUrl(CUrlManipulator* target, SiteIF* site, int itemIndex,
                                        const CString& docRoot, bool copy, const char16_t* text) {
    return addItemUrl(target, site, itemIndex, docRoot, copy, text);
}

// Call this before enumUrlsTo: node records keep bare item indexes, which may name other values
// once the set of items changes.
void CJsonUrlManipulator::addJsonItem(const CString& path, bool below) {
    if (jsonFile) jsonFile->addJsonItem(path, below);
}

CNodeRec* CJsonUrlManipulator::makeNodeRec(int itemIndex) const {
    return new CNodeRec(itemIndex, jsonFile);
}

CDojoJsonUrlManipulator::CDojoJsonUrlManipulator(CZynUrlManSiteAdapterIF& adapter,
                                                 const CString& srcPath, const CString& baseUrl,
                                                 const CString& siteUrl, const CString& siteFolder,
                                                 long reserved, bool docRootMode)
    : CJsonUrlManipulator(adapter, srcPath, baseUrl, siteUrl, siteFolder, reserved, docRootMode) {
    // The base constructor has already loaded the file, so the path selects among values that are
    // read, and it is in place before a caller can enumerate.
    addJsonItem(u"items/url", false);
}

CDojoJsonUrlManipulator::~CDojoJsonUrlManipulator() = default;

// ---- .htaccess --------------------------------------------------------------------------

CHtaccessUrlManipulator::CHtaccessUrlManipulator(CZynUrlManSiteAdapterIF& /*adapter*/,
                                                 const CString& srcPath, const CString& baseUrl,
                                                 Document* /*document*/, long /*reserved*/,
                                                 bool /*flag*/)
    : CLinkedFileUrlManipulator(srcPath, baseUrl, nullptr, 0) {}

CHtaccessUrlManipulator::~CHtaccessUrlManipulator() = default;

// This and the next three overrides ignore their arguments, and the class makes no file object, so
// there is nothing to save.
int CHtaccessUrlManipulator::enumUrls(SiteIF*, const CString&, Node*) { return 0; }
int CHtaccessUrlManipulator::enumNodeUrls(SiteIF*, Node*) { return 0; }
int CHtaccessUrlManipulator::addNodeUrl(SiteIF*, Element*, Attr*, const CString&, bool,
                                        const char16_t*) {
    return 0;
}
int CHtaccessUrlManipulator::enumUrlsTo(CUrlManipulator*, SiteIF*, Node*) { return 0; }
