// The HTML page rewriter: construction, destruction and the slots whose work lies with the
// base or with the save-list, conversion and writer steps.
#include "links/HtmlUrlManipulator.h"

#include "platform/scriptdata/CZynEventUrl.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

// siteTopUrl_ is filled only when the option bit is set and a site is open at this moment;
// otherwise it stays empty. A site opened later does not change it.
CHtmlUrlManipulator::CHtmlUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                         const CString& baseUrl, CCSSDataManager* css,
                                         Document* document, int docRootMode)
    : CUrlManipulator(srcPath, baseUrl, css, document, docRootMode), siteAdapter_(&adapter) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (options && (options->linkOptionFlags & kLinkOptionFeedUnderSiteTop) && ZynSiteMgr::isSiteOpened())
        siteTopUrl_ = ZynSiteMgr::getCurrentSiteTopUrl();
}

CHtmlUrlManipulator::~CHtmlUrlManipulator() {
    delete eventUrl_;
    eventUrl_ = nullptr;
    delete rollOverSvc_;
    rollOverSvc_ = nullptr;
    delete rollOverStatus_;
    rollOverStatus_ = nullptr;
    // The list holds plain pointers, and RemoveAll drops them without deleting, so the arrays are
    // deleted first.
    for (int i = 0; i < targetArrays_.GetSize(); ++i) delete targetArrays_[i];
    targetArrays_.RemoveAll();
    // The records go with the base; linked-file records save their files as they close.
}

// Made at the first call and kept until the destructor. assignRolloverNames tests the pointer
// itself, so a call here also decides its path: from then on it renames targets instead of
// stripping the name attributes of images.
CZynRollOverSvc* CHtmlUrlManipulator::rollOverSvc() {
    if (!rollOverSvc_) rollOverSvc_ = new CZynRollOverSvc(document_);
    return rollOverSvc_;
}

// Made on first use for the document held at that time, and handed out again on later calls.
// Callers must not delete it.
CZynRollOverStatus* CHtmlUrlManipulator::rollOverStatus() {
    if (!rollOverStatus_) rollOverStatus_ = new CZynRollOverStatus(document_);
    return rollOverStatus_;
}

// Made on first use like the other two, but not tied to a document.
CZynEventUrl* CHtmlUrlManipulator::eventUrlParser() {
    if (!eventUrl_) eventUrl_ = new CZynEventUrl;
    return eventUrl_;
}

// Works out the document root anew at each call and passes everything else through unchanged.
// addHtmlNodeUrl is virtual, so an override in a derived class is reached from here too.
int CHtmlUrlManipulator::addHtmlNodeUrlForIU(SiteIF* site, Element* element, Attr* attr, bool copy,
                                             const char16_t* text, int targetIndex, int eventIndex,
                                             int passwordIndex, int feedIndex, int itemType) {
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    return addHtmlNodeUrl(site, element, attr, docRoot, copy, text, targetIndex, eventIndex,
                          passwordIndex, feedIndex, itemType);
}
