// The image collector and the page-and-image-file collector: their records, factories and
// the adders that keep only local files.
#include "links/ImgUrlManipulator.h"

#include "platform/common/PathFunctions.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/image/picoImage.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

namespace {

bool isLinkElement(const Element* element) {
    const int id = element->getElementID();
    return id == EID_A || id == EID_AREA;
}

}  // namespace

// Goes from the URL to a disk path and back, so the result is spelled as PCPathtoURL builds it
// from the path. An empty result means there is no local path, no such file or no file URL for it,
// and addHtmlNodeUrl then skips the reference.
CString CImgUrlManipulator::existingFileUrl(const CString& resolved) {
    const CString local = ZOZUtil::URLtoPCPath(resolved);
    if (local.IsEmpty() || !is_file(local.GetString())) return CString();
    const CString url = ZOZUtil::PCPathtoURL(local);
    return is_protocol(url.GetString(), u"file") ? url : CString();
}

bool CImgUrlManipulator::isImageFile(const CString& localPath) {
    return CZynTktUtil::whatKindOfFile(localPath, false) == TKT_IMAGE;
}

// ---- CImgUrlRec -------------------------------------------------------------------------

CImgUrlRec::CImgUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath, bool copy)
    : CUrlRec(url, writtenText, ownerPath, copy) {}

CImgUrlRec::~CImgUrlRec() { releasePicoImage(); }

// The record owns its image. Clearing the pointer makes a repeated call harmless, as when the
// destructor runs after a failed load has already released it.
void CImgUrlRec::releasePicoImage() {
    delete image;
    image = nullptr;
}

// A table is needed because the bits do not follow the order of the types: 3 gives 0x100 but 4
// gives 0x10. The types 6, 9 and 11 have no entry and return -1, which createPicoImage takes as a
// sign to keep the kind it has.
int CImgUrlRec::sourceKindOfDataType(int dataType) {
    switch (dataType) {
    case 0: return 0x2;
    case 1: return 0x4;
    case 2: return 0x80;
    case 3: return 0x100;
    case 4: return 0x10;
    case 5: return 0x40;
    case 7: return 0x8;
    case 8: return 0x20;
    case 10: return 0x200;
    case 12: return 0x400;
    case 13: return 0x8000;
    case 14: return 0x1000;
    case 15: return 0x4000;
    case 16: return 0x2000;
    default: return -1;
    }
}

// Loads the image and settles sourceKind, where a later finding replaces an earlier one: an
// animated image whose reference has data type 2 ends up as 0x80. If the image is not animated and
// no usable reference is found, sourceKind keeps its earlier value.
bool CImgUrlRec::createPicoImage(const CString& url) {
    const CString path = ZOZUtil::localPathOrUrl(url);
    releasePicoImage();
    image = new picoImage();
    // After a failed read image is null, so code that uses the record has to test the pointer.
    if (!image->read(path.GetString())) {
        releasePicoImage();
        sourceKind = IMG_SOURCE_PLAIN;
        return false;
    }
    if (image->is_animation()) sourceKind = IMG_SOURCE_ANIMATED;
    CString reference;
    int dataType = ZYNRECYCLEDDB::DT_ANY;
    if (CZynRecycledDB::GetReferenceFileName(path, reference, dataType)) {
        const int kind = sourceKindOfDataType(dataType);
        if (kind >= 0) sourceKind = kind;
    }
    return true;
}

// ---- CImgUrlManipulator -----------------------------------------------------------------

CImgUrlManipulator::CImgUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                       const CString& baseUrl, CCSSDataManager* css, Document* doc,
                                       bool docRootMode)
    : CHtmlUrlManipulator(adapter, srcPath, baseUrl, css, doc, docRootMode ? 1 : 0) {}

// The records are deleted here, while they are still known as image records.
CImgUrlManipulator::~CImgUrlManipulator() { cleanup(); }

// Reads the image from disk at once, so each new record costs a file access. The result of the
// load is not checked: an unreadable file still gets its record, with a null image and the plain
// kind.
CUrlRec* CImgUrlManipulator::createUrlRec(const CString& url, const CString& writtenText,
                                          const CString& ownerPath, bool copy) {
    auto* record = new CImgUrlRec(url, writtenText, ownerPath, copy);
    record->createPicoImage(record->getOrgUrl());
    return record;
}

// A given text is used in place of the attribute's value. The index parameters are ignored, as the
// node stands for a whole attribute. Elements other than A and AREA need only name an existing
// local file; its kind is not tested.
int CImgUrlManipulator::addHtmlNodeUrl(SiteIF* /*site*/, Element* element, Attr* attr, const CString& docRoot,
                                       bool copy, const char16_t* text, int /*targetIndex*/,
                                       int /*eventIndex*/, int /*passwordIndex*/, int /*feedIndex*/,
                                       int /*itemType*/) {
    if (!element || !attr) return 0;
    const CString written = text ? CString(text) : CString(attr->getValue());
    if (written.IsEmpty()) return 0;
    const CString url = existingFileUrl(ZOZUtil::getAbsUrl(written, srcPath_, baseUrl_, docRoot));
    if (url.IsEmpty()) return 0;
    if (isLinkElement(element)) {
        const CString local = ZOZUtil::localPathOrUrl(url);
        // An A that leads to "big.jpg" goes on to the root test, while one that leads to
        // "page.html" stops here.
        if (!isImageFile(local)) return 0;
        if (!under_root_p(url.GetString(), ZOZUtil::URLtoPCPath(docRoot).GetString())) return 0;
    }
    const bool copyFile = copy && isCopyableFile(url);
    return addCollectedUrl(url, written, CString(), copyFile, new CHtmlNodeRec(element, attr, -1, -1, -1, -1, -1));
}

int CImgUrlManipulator::addCssObjectUrl(UINT index, bool firstSet) {
    // Objects of the second set are refused here, whereas CMscUrlManipulator accepts both sets.
    if (!firstSet || index >= cssFirst_.size()) return 0;
    const CCSSUrlObject& object = cssFirst_[index];
    const CString url = object.absUrl;
    if (url.IsEmpty()) return 0;
    const CString local = ZOZUtil::localPathOrUrl(url);
    if (!is_file(local.GetString()) || !isImageFile(local)) return 0;
    // The copy flag is true without the isCopyableFile test that attributes go through.
    return addCollectedUrl(url, object.writtenUrl, object.ownerPath, true, new CHtmlNodeRec(index, true));
}

// Only filters: the URL resolved here serves the two file tests, then the base method gets the
// same list and index and does the adding. The range test has to come before urls[index] is read.
int CImgUrlManipulator::addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) {
    if (index < 0 || index >= urls.GetSize()) return 0;
    const CString url = ZOZUtil::getAbsUrl(urls[index], srcPath_, baseUrl_, docRoot);
    if (url.IsEmpty()) return 0;
    const CString local = ZOZUtil::localPathOrUrl(url);
    if (!is_file(local.GetString()) || !isImageFile(local)) return 0;
    return CHtmlUrlManipulator::addEventUrl(element, urls, index, docRoot);
}

// ---- CMscUrlManipulator -----------------------------------------------------------------

CMscUrlRec::~CMscUrlRec() = default;

// The excluded list is kept as a pointer, so it must outlive this object; null means that no file
// is excluded.
CMscUrlManipulator::CMscUrlManipulator(const CString& root, const CStringArray* excluded,
                                       CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                       const CString& baseUrl, CCSSDataManager* css, Document* doc,
                                       bool docRootMode)
    : CHtmlUrlManipulator(adapter, srcPath, baseUrl, css, doc, docRootMode ? 1 : 0),
      excludedFiles(excluded), rootFolder(root) {}

// Cleans up here because in the base destructor the object no longer counts as a
// CMscUrlManipulator.
CMscUrlManipulator::~CMscUrlManipulator() { cleanup(); }

CUrlRec* CMscUrlManipulator::createUrlRec(const CString& url, const CString& writtenText,
                                          const CString& ownerPath, bool copy) {
    return new CMscUrlRec(url, writtenText, ownerPath, copy);
}

// Accepts a URL only if it names an existing local file that is not excluded, has one of six
// extensions and lies under the root folder. An empty root folder rejects everything. Excluded
// entries are compared as whole local paths without regard to case, so a relative entry matches
// nothing.
bool CMscUrlManipulator::isTargetFile(const CString& absoluteUrl) const {
    if (rootFolder.IsEmpty()) return false;
    const CString local = ZOZUtil::localPathOrUrl(absoluteUrl);
    if (local.IsEmpty() || !is_file(local.GetString())) return false;
    if (excludedFiles)
        for (int i = 0; i < excludedFiles->GetSize(); ++i)
            if ((*excludedFiles)[i].CompareNoCase(local) == 0) return false;
    const CString ext = getBaseExt(local.GetString());
    bool known = false;
    // Case does not matter either: "Photo.JPG" passes, "style.css" does not.
    for (const char16_t* name : {u"html", u"htm", u"gif", u"jpeg", u"jpg", u"png"})
        if (ext.CompareNoCase(name) == 0) known = true;
    if (!known) return false;
    return under_root_p(local.GetString(), ZOZUtil::localPathOrUrl(rootFolder).GetString()) != 0;
}

// Links get no special treatment as they do in the image collector: an A that leads to "page.html"
// under the root is collected.
int CMscUrlManipulator::addHtmlNodeUrl(SiteIF* /*site*/, Element* element, Attr* attr, const CString& docRoot,
                                       bool copy, const char16_t* text, int /*targetIndex*/,
                                       int /*eventIndex*/, int /*passwordIndex*/, int /*feedIndex*/,
                                       int /*itemType*/) {
    if (!element || !attr) return 0;
    const CString written = text ? CString(text) : CString(attr->getValue());
    if (written.IsEmpty()) return 0;
    const CString url = ZOZUtil::getAbsUrl(written, srcPath_, baseUrl_, docRoot);
    if (url.IsEmpty() || !isTargetFile(url)) return 0;
    const bool copyFile = copy && isCopyableFile(url);
    return addCollectedUrl(url, written, CString(), copyFile, new CHtmlNodeRec(element, attr, -1, -1, -1, -1, -1));
}

int CMscUrlManipulator::addCssObjectUrl(UINT index, bool firstSet) {
    const std::vector<CCSSUrlObject>& set = firstSet ? cssFirst_ : cssSecond_;
    if (index >= set.size()) return 0;
    const CCSSUrlObject& object = set[index];
    if (object.absUrl.IsEmpty() || !isTargetFile(object.absUrl)) return 0;
    // The link value goes along only for the second set; objects of the first set pass 0.
    return addCollectedUrl(object.absUrl, object.writtenUrl, object.ownerPath, true,
                           new CHtmlNodeRec(index, firstSet), firstSet ? 0 : object.linkValue);
}

// Tests the resolved URL and leaves the adding to the base method, which starts again from the
// list and the index.
int CMscUrlManipulator::addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) {
    if (index < 0 || index >= urls.GetSize()) return 0;
    const CString url = ZOZUtil::getAbsUrl(urls[index], srcPath_, baseUrl_, docRoot);
    if (url.IsEmpty() || !isTargetFile(url)) return 0;
    return CHtmlUrlManipulator::addEventUrl(element, urls, index, docRoot);
}
