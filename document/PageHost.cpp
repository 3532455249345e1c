// The per-document interface of a host of one page file.
#include "document/PageHost.h"

#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteTime.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

namespace {

// Frame pages larger than this are not loaded for the frame-loop search.
constexpr unsigned long kMaxFramePageBytes = 64ul << 20;

// The folder of a path with a final "/".
CString folderOf(const CString& path) {
    CString folder = getBasePath(path.GetString());
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') folder += u"/";
    return folder;
}

}  // namespace

CZynPageHost::CZynPageHost(const CString& pagePath, const CString& siteFolder) {
    pagePath_ = ZynGetLongPathName(pagePath.GetString());
    pageUrl_ = ZOZUtil::PCPathtoURL(pagePath_);
    CString folder = siteFolder.IsEmpty() ? folderOf(pagePath_) : ZynGetLongPathName(siteFolder.GetString());
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') folder += u"/";
    site_ = new SiteIF(folder, CString());
    site_->addRef();
    ZynSiteMgr::openSite(site_);
    docUtil_.coreAdapter = this;
}

void CZynPageHost::moveTo(const CString& path) {
    pagePath_ = ZynGetLongPathName(path.GetString());
    pageUrl_ = ZOZUtil::PCPathtoURL(pagePath_);
}

CZynPageHost::~CZynPageHost() {
    docUtil_.coreAdapter = nullptr;
    dropDocument();
    ZynSiteMgr::closeSite();
    site_->release();
}

void CZynPageHost::dropDocument() {
    // The toolbox and the style data go before the page they work on.
    domUtil_.reset();
    css_.reset();
    if (document_) document_->releaseRef();
    document_ = nullptr;
}

bool CZynPageHost::load() {
    return docUtil_.loadHtmlDocument(pageUrl_, pagePath_.GetString(), nullptr, false, false, false);
}

bool CZynPageHost::load(std::string_view bytes) {
    return docUtil_.loadPageFileBytes(pageUrl_, pagePath_.GetString(), bytes, nullptr, false, false, false);
}

CString CZynPageHost::getBaseHref() {
    CString href;
    if (domUtil_) domUtil_->getBase(href, u"HREF", nullptr);
    return href;
}

CString CZynPageHost::getDocumentFolder() { return getBasePath(pagePath_.GetString()); }

CString CZynPageHost::createAbsURL(const CString& base, const CString& reference, bool& created,
                              Document*& document) {
    created = false;
    const CString url = base.IsEmpty() ? reference : Url::resolve(base, reference);
    if (document || url.IsEmpty()) return url;
    // Only a regular local file of the site is read (the page's folder is the site unless
    // another was given): the open refuses anything else (MappedFile opens as every reader
    // does, platform/files/ReadOpen.h).
    const CString local = ZynGetLongPathName(Url::toLocalPath(url).GetString());
    if (local.IsEmpty() || !site_->contains(local)) return url;
    MappedFile file;
    if (file.open(local.GetString()) != 0 || file.getSize() > kMaxFramePageBytes) return url;
    CAutoCodeConv converter;
    const char16_t* text = converter.Import(file.getData(), file.getSize(), CodeConv::CHARSET_NONE, false);
    if (!text) return url;
    Document* loaded = DOMImpl::createDocument(CQelHTMLDocUtil::getDocTypeString());
    if (!loaded) return url;
    loaded->parse(text, static_cast<int>(converter.GetLength()));
    document = loaded;
    created = true;
    return url;
}

void CZynPageHost::setDocument(Document* document) {
    if (document != document_) {
        // A document the load replaces or refuses is released by the load itself.
        domUtil_.reset();
        css_.reset();
        document_ = document;
        if (document_) domUtil_ = std::make_unique<DomUtil>(document_, nullptr);
    }
    // Markup the commands add is written in the page's own case: lower case in XHTML and in
    // pages whose tags are mostly lower case.
    if (document_)
        document_->setLowerCaseMarkup(document_->isWellFormed() || document_->getFormatType() != Document::FORMAT_HTML ||
                                      document_->hasMostlyLowerCaseTags());
}

void CZynPageHost::onBeginLoadDocument() {}

void CZynPageHost::onEndLoadDocument() {
    errorsLeft_ = document_ ? document_->getErrorList().getCount() : 0;
    pageCharset_ = charset_;
}

BOOL CZynPageHost::dressUpDocument(UINT occasions, bool /*a*/, bool /*b*/) { return dressHead(occasions) ? TRUE : FALSE; }

bool CZynPageHost::dressHead(unsigned long occasions) {
    if (!document_) return false;
    // The charset items name the page's own charset (the one it is written in).
    CQelDocUtilCore core(document_, this);
    core.dressUp(occasions, pageCharset_ ? pageCharset_ : charset_);
    return true;
}

int CZynPageHost::loadFileTime(SiteTimeIF* time) {
    delete time;
    return 1;
}

void CZynPageHost::initCssMgr(const CString& url) {
    if (!document_) return;
    if (domUtil_) domUtil_->setCssMgr(nullptr);
    // Root-relative references of the page's style data start from the site's folder, as
    // those of its attributes do.
    const CString location = url.IsEmpty() ? pageUrl_ : url;
    css_ = std::make_unique<CCSSDataManager>(
        document_, location, CString(), ZOZUtil::getSiteDocRoot(site_, location, 1, nullptr),
        readsLinkedSheets_ ? CCSSDataManager::LinkedFiles::Read : CCSSDataManager::LinkedFiles::Unread);
    if (domUtil_) domUtil_->setCssMgr(css_.get());
}

void CZynPageHost::setCharset(int charset) { charset_ = charset; }

void CZynPageHost::updateAllViews(CView* /*sender*/, LPARAM /*hint*/, CObject* /*object*/) { ++viewUpdates_; }
