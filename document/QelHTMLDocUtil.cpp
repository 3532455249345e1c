// CQelHTMLDocUtil: the object, its virtual operations and the forwarders to the host.
#include "document/QelHTMLDocUtil.h"

#include "document/SwfSettings.h"
#include "document/ZynSrcManager.h"
#include "platform/dom/Document.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/host/BookshopIF.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostViews.h"
#include "platform/site/SiteTime.h"
#include "platform/toolkit/PrqFileIF.h"

// Nearly every method here tests coreAdapter first, then either passes the call to the host or
// answers a neutral value, so a call made before the host has written that field does no harm.
// Some adapt the call on the way, turning int into bool, narrowing a length or sorting out who
// releases a document. The static helpers work without an object and hand their arguments to the
// Flash and FLV utilities. The rest manages the owned objects: srcMgr and prqFileIF are replaced
// by deleting the old one and storing the new one, and the destructor deletes both together with
// bookshop.
CQelHTMLDocUtil::CQelHTMLDocUtil() = default;

// The body belongs in this source file because the class header only forward-declares the three
// deleted types, and delete on an incomplete type would not run their destructors. coreAdapter is
// left alone since it is borrowed.
CQelHTMLDocUtil::~CQelHTMLDocUtil() {
    delete srcMgr;
    srcMgr = nullptr;
    cleanupPrqFileIFAdapter();
    // The provider was made for this document (getBookshop) and is not shared.
    delete bookshop;
    bookshop = nullptr;
}

// ---- Virtual operations -------------------------------------------------------------------

void CQelHTMLDocUtil::setTitleWithModifiedMark(const char16_t* title) {
    if (coreAdapter) coreAdapter->setTitleWithModifiedMark(title);
}

int CQelHTMLDocUtil::onSaveDocumentByPath(const CString& path, SiteIF* site, bool flag) {
    return coreAdapter ? coreAdapter->onSaveDocumentByPath(path, site, flag) : 0;
}

int CQelHTMLDocUtil::onSaveDocumentByUrl(const CString& url, SiteIF* site, bool flag) {
    return coreAdapter ? coreAdapter->onSaveDocumentByUrl(url, site, flag) : 0;
}

// Without a host neither url nor flag is written, so after false they may still hold what the
// caller put in them.
bool CQelHTMLDocUtil::getNewUrl(CString& url, bool& flag) {
    return coreAdapter ? coreAdapter->getNewUrl(url, flag) : false;
}

int CQelHTMLDocUtil::addtosite() { return coreAdapter ? coreAdapter->addtosite() : 0; }

int CQelHTMLDocUtil::onOpenDocumentByUrl(const CString& url, const CString& second) {
    return coreAdapter ? coreAdapter->onOpenDocumentByUrl(url, second) : 0;
}

int CQelHTMLDocUtil::onNewDocument() { return coreAdapter ? coreAdapter->onNewDocument() : 0; }

// ---- Forwarders ---------------------------------------------------------------------------

Document* CQelHTMLDocUtil::getDocument() const {
    return coreAdapter ? coreAdapter->getDocument() : nullptr;
}

SiteIF* CQelHTMLDocUtil::getmysif() const { return coreAdapter ? coreAdapter->getmysif() : nullptr; }

SiteIF* CQelHTMLDocUtil::getsif() const { return coreAdapter ? coreAdapter->getsif() : nullptr; }

CCSSDataManager* CQelHTMLDocUtil::getCssDataManager() const {
    return coreAdapter ? coreAdapter->getCssDataManager() : nullptr;
}

CString CQelHTMLDocUtil::getPathName() const {
    return coreAdapter ? coreAdapter->getPathName() : CString();
}

CString CQelHTMLDocUtil::getmyabsurl() const {
    return coreAdapter ? coreAdapter->getmyabsurl() : CString();
}

CString CQelHTMLDocUtil::getBaseHref() const {
    return coreAdapter ? coreAdapter->getBaseHref() : CString();
}

CString CQelHTMLDocUtil::GetImageFile(SiteIF* site, const CString& base, const CString& a,
                                      const CString& b, CWnd* parent) const {
    return coreAdapter ? coreAdapter->GetImageFile(site, base, a, b, parent) : CString();
}

CString CQelHTMLDocUtil::GetSampleFile(int sampleKind, CWnd* parent) const {
    return coreAdapter ? coreAdapter->GetSampleFile(sampleKind, parent) : CString();
}

// The pointer test comes first, so the host is asked only when there is one, and its answer is
// reduced to exactly 0 or 1.
int CQelHTMLDocUtil::isModified() const { return coreAdapter && coreAdapter->isModified() ? 1 : 0; }

bool CQelHTMLDocUtil::isFreeLayoutMode() const {
    return coreAdapter && coreAdapter->isFreeLayoutMode();
}

int CQelHTMLDocUtil::getInputCharset() const {
    return coreAdapter ? coreAdapter->getInputCharset() : 0;
}

int CQelHTMLDocUtil::getOutCharset() const { return coreAdapter ? coreAdapter->getOutCharset() : 0; }

void CQelHTMLDocUtil::setInputCharset(int charset) {
    if (coreAdapter) coreAdapter->setInputCharset(charset);
}

void CQelHTMLDocUtil::setOutCharset(int charset) {
    if (coreAdapter) coreAdapter->setOutCharset(charset);
}

// Any nonzero value counts as modified: 1, 2 and -1 all reach the host as true.
void CQelHTMLDocUtil::setModifiedFlag(int modified) {
    if (coreAdapter) coreAdapter->setModifiedFlag(modified != 0);
}

void CQelHTMLDocUtil::setDocument(Document* document) {
    if (coreAdapter) coreAdapter->setDocument(document);
}

void CQelHTMLDocUtil::setTagLib(Document& document) const {
    if (coreAdapter) coreAdapter->setTagLib(document);
}

void CQelHTMLDocUtil::_dressUpDocument(unsigned long flags, bool a, bool b) {
    if (coreAdapter) coreAdapter->dressUpDocument(static_cast<UINT>(flags), a, b);
}

// Ownership of the time leaves the caller on both paths, so the caller must neither use nor delete
// it afterwards. The answer without a host is 1, unlike the 0 of the other int forwarders.
int CQelHTMLDocUtil::_loadFileTime(SiteTimeIF* time) {
    if (!coreAdapter) {
        delete time;  // nobody takes it
        return 1;
    }
    return coreAdapter->loadFileTime(time);
}

void CQelHTMLDocUtil::initCssMgr(const CString& url) {
    if (coreAdapter) coreAdapter->initCssMgr(url);
}

Element* CQelHTMLDocUtil::preInsertForFLM(bool flag) {
    return coreAdapter ? coreAdapter->preInsertForFLM(flag) : nullptr;
}

DomUtil* CQelHTMLDocUtil::getDomUtil() const {
    return coreAdapter ? coreAdapter->getDomUtil() : nullptr;
}

CQelHTMLDoc* CQelHTMLDocUtil::getQelHTMLDoc() const {
    return coreAdapter ? coreAdapter->getQelHTMLDoc() : nullptr;
}

CQelDoc* CQelHTMLDocUtil::clone() { return coreAdapter ? coreAdapter->clone() : nullptr; }

bool CQelHTMLDocUtil::FileSave() { return coreAdapter && coreAdapter->FileSave(); }

bool CQelHTMLDocUtil::onFileSaveAs() { return coreAdapter && coreAdapter->onFileSaveAs(); }

int CQelHTMLDocUtil::isNewDocument() const {
    return coreAdapter && coreAdapter->isNewDocument() ? 1 : 0;
}

// This overload is the setter. The int goes on as it is, not reduced to 0 or 1 as the query above
// does with its answer.
void CQelHTMLDocUtil::isNewDocument(int newDocument) {
    if (coreAdapter) coreAdapter->setNewDocumentFlag(newDocument);
}

void CQelHTMLDocUtil::setActiveDeviceMode(int mode) {
    if (coreAdapter) coreAdapter->setActiveDeviceMode(mode);
}

void CQelHTMLDocUtil::setInputMode(bool freeLayout) {
    if (coreAdapter) coreAdapter->setInputMode(freeLayout ? 1 : 0);
}

bool CQelHTMLDocUtil::invalidTemplate() { return coreAdapter && coreAdapter->invalidTemplate(); }

int CQelHTMLDocUtil::getUrls(CStringArray& urls, bool flag) const {
    return coreAdapter ? coreAdapter->getUrls(urls, flag) : 0;
}

void CQelHTMLDocUtil::setmyabsurl(CString url) {
    if (coreAdapter) coreAdapter->setmyabsurl(url);
}

CString CQelHTMLDocUtil::getHttpBaseUrl() {
    return coreAdapter ? coreAdapter->getHttpBaseUrl() : CString();
}

CString CQelHTMLDocUtil::_createAbsURL(const CString& base, const CString& ref, bool* created,
                                       Document** document) const {
    // These locals stand in for the two optional pointers, so the host call needs no null tests.
    // Without a host they keep their starting values: the URL stays empty, created becomes false
    // and the caller's document pointer is written back unchanged.
    bool createdHere = false;
    Document* doc = document ? *document : nullptr;
    CString url;
    if (coreAdapter) url = coreAdapter->createAbsURL(base, ref, createdHere, doc);
    // A document reported as loaded is the caller's to release, even when it gave no place
    // to receive it.
    if (!document && createdHere && doc) _destroyDocument(doc);
    // True is reported only when the caller also receives the document. If the host loads one
    // while `document` is null, it has just been released above, and true here would tell the
    // caller to release something it never got. With `document` pointing to null, the same load
    // gives true and the new pointer.
    if (created) *created = createdHere && document;
    if (document) *document = doc;
    return url;
}

bool CQelHTMLDocUtil::getFileString(CString& text, const char16_t* filter) const {
    return coreAdapter && coreAdapter->getFileString(text, filter);
}

bool CQelHTMLDocUtil::setStyleLinkBGIMG(const CString& path) {
    return coreAdapter && coreAdapter->setStyleLinkBGIMG(path);
}

Node* CQelHTMLDocUtil::insertSubTree(const char16_t* text, unsigned int length, CString& out,
                                     bool a, bool b, bool c, bool d) {
    if (!coreAdapter) return nullptr;
    // The length travels as a signed int, so it has to stay within 2147483647; a larger value
    // would arrive negative.
    return coreAdapter->insertSubTree(text, static_cast<int>(length), out, a, b, c, d);
}

Element* CQelHTMLDocUtil::insertLayerExTopBottom(CRect* rect, bool a, bool top, bool b) {
    return coreAdapter ? coreAdapter->insertLayerExTopBottom(rect, a, top, b) : nullptr;
}

// No test of coreAdapter is needed here because the method it calls makes it and answers null.
Element* CQelHTMLDocUtil::insertLayerEx(CRect* rect, bool a, bool b) {
    return insertLayerExTopBottom(rect, a, false, b);
}

int CQelHTMLDocUtil::flashSource(CQelHTMLView* view, bool flag) {
    return coreAdapter ? coreAdapter->flashSource(view, flag, 0) : 0;
}

POSITION CQelHTMLDocUtil::getFirstViewPosition() const {
    return coreAdapter ? coreAdapter->getFirstViewPosition() : nullptr;
}

CQelView* CQelHTMLDocUtil::getNextView(POSITION& position) const {
    if (!coreAdapter) {
        // Clearing the position ends a caller's loop that runs until the position is null; left
        // unchanged, such a loop would never stop.
        position = nullptr;
        return nullptr;
    }
    return coreAdapter->getNextView(position);
}

void CQelHTMLDocUtil::updateAllViews(CQelView* sender, long hint, CObject* hintObject) {
    if (coreAdapter) coreAdapter->updateAllViews(sender, static_cast<LPARAM>(hint), hintObject);
}

// ---- Static helpers -----------------------------------------------------------------------

std::u16string CQelHTMLDocUtil::getDocTypeString() { return u"HTML"; }

// The document is let go through releaseRef, not delete, so the caller gives up its reference and
// should not use the pointer again. The answer is true even for null and says nothing about
// whether a document was released.
bool CQelHTMLDocUtil::_destroyDocument(Document* document) {
    if (document) document->releaseRef();
    return true;
}

CString CQelHTMLDocUtil::setFLVItemPath(const CString& value, int itemType,
                                        const CString& newPath, const CString& targetUrl) {
    return VozAdoUtFlv::setFLVItemPath(value, itemType, newPath, targetUrl);
}

CString CQelHTMLDocUtil::getFLVItemPath(const CString& value, int itemType) {
    return VozAdoUtFlv::getFLVItemPath(value, itemType);
}

// `which` is cast to unsigned, so a negative number would arrive as a very large one, -1 as
// 4294967295.
Element* CQelHTMLDocUtil::getShockwaveFlvMovieElement(Element* object, int which) {
    return VozAdoUtFlv::getShockwaveFlvMovieElement(object, static_cast<UINT>(which));
}

bool CQelHTMLDocUtil::isShockwaveFlashObjectElement(Element* element) {
    return ZynSwfSettings::isFlashObject(element);
}

// ---- Owned objects ------------------------------------------------------------------------

void CQelHTMLDocUtil::_initSrcMgr() {
    // Deleting null is harmless, so the first call needs no test. Pointers obtained earlier from
    // getSrcMgr are dangling from here on.
    delete srcMgr;
    // The map is built over the document the host has at this moment, or over null without a host.
    // setDocument does not rebuild it.
    srcMgr = new CZynSrcManager(getDocument());
}

// The answer tells whether there was a reader to delete: of two calls in a row, the second gives
// false. Clearing the field is what keeps the destructor from deleting the same reader twice.
bool CQelHTMLDocUtil::cleanupPrqFileIFAdapter() {
    if (!prqFileIF) return false;
    delete prqFileIF;
    prqFileIF = nullptr;
    return true;
}

// Passing null simply drops the current reader and answers null. The result stays owned by this
// object, so the caller must not delete it.
CZynPrqFileIF* CQelHTMLDocUtil::clonePrqFileIFAdapter(CZynPrqFileIF* other) {
    // The clone is made before the current reader goes, so that `other` may be it.
    CZynPrqFileIF* copy = other ? other->clone() : nullptr;
    // If `other` was the current reader, it is gone after this call and the caller has to go on
    // with the returned pointer; any other reader passed in is left untouched.
    cleanupPrqFileIFAdapter();
    prqFileIF = copy;
    return prqFileIF;
}
