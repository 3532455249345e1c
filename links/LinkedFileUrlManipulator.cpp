#include "links/LinkedFileUrlManipulator.h"

CLinkedFileUrlManipulator::CLinkedFileUrlManipulator(const CString& srcPath, const CString& baseUrl,
                                                     Document* document, int docRootMode)
    : CUrlManipulator(srcPath, baseUrl, nullptr, document, docRootMode) {}

CLinkedFileUrlManipulator::~CLinkedFileUrlManipulator() = default;

int CLinkedFileUrlManipulator::enumUrls(SiteIF* site, const CString& /*path*/, Node* scope) {
    return enumNodeUrls(site, scope);
}

int CLinkedFileUrlManipulator::enumNodeUrls(SiteIF* site, Node* scope) {
    return enumUrlsTo(this, site, scope);
}

int CLinkedFileUrlManipulator::SetSaveListMember(SiteIF*, SiteIFNS::URL_ITEM_LIST&) { return 0; }

int CLinkedFileUrlManipulator::getRelatedMember(SiteIF*, CUrlRec*, SiteIFNS::URL_ITEM*,
                                                const CString&, const CString&) {
    return 0;
}

int CLinkedFileUrlManipulator::enumCssUrls(const CString&) { return 0; }
void CLinkedFileUrlManipulator::setExcludeExternal(int) {}
void CLinkedFileUrlManipulator::setExistingFileOnly(bool) {}
int CLinkedFileUrlManipulator::enumRolloverUrlsEx(SiteIF*, Node*) { return 0; }
int CLinkedFileUrlManipulator::enumRolloverUrls(SiteIF*) { return 0; }
int CLinkedFileUrlManipulator::updateUrlRec(CUrlRec*, SiteIF*, const CString&, bool) { return 0; }
bool CLinkedFileUrlManipulator::updateRollOverUrls() { return true; }
int CLinkedFileUrlManipulator::updateCssUrls(SiteIF*, const CString&, bool, bool) { return 0; }
void CLinkedFileUrlManipulator::updateBaseHref(SiteIF*, const CString&, CCSSDataManager*) {}

int CLinkedFileUrlManipulator::appendTo(CUrlManipulator* target, CUrlRec* record) {
    return target->appendUrlRec(record);
}
