/*
 * Ties the life of a linked script or JSON file to its URL record. The first enumLinkedUrls makes
 * a sub-manipulator, which loads the file, and then lets the base class enumerate. The
 * sub-manipulator stays open so that changed URLs can be put into its values. closeLinkedFile,
 * called at the latest by the destructor, saves the file at the record's target and deletes the
 * sub-manipulator, so all updates must come before it.
 */
#include "links/ScriptUrlRecs.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/TextDataFile.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/TktUtil.h"

namespace {

// Both strings are emptied first, so without a current site the caller gets two empty strings and
// not leftovers.
void currentSite(CString& siteUrl, CString& siteFolder) {
    siteUrl.Empty();
    siteFolder.Empty();
    ZynSiteMgr::SITE_INFO info;
    if (ZynSiteMgr::getCurrentSiteInfo(info)) {
        siteUrl = info.strArray[ZynSiteMgr::SITE_INFO::PUBLISHED_URL];
        siteFolder = info.strArray[ZynSiteMgr::SITE_INFO::LOCAL_FOLDER];
    }
}

// Saves the sub-manipulator's file at the record's target when due and allowed, then
// deletes the sub-manipulator (and the file with it).
template <class Manipulator>
void saveAndRelease(Manipulator*& sub, const CString& local) {
    // Saving must come before the delete, because the file object belongs to the sub-manipulator.
    // An empty local means there is nothing to save.
    if (sub && sub->isLoaded() && !local.IsEmpty()) sub->getFile()->saveFile(local);
    delete sub;
    // sub refers to the record's own member, so clearing it makes a second close, such as the
    // destructor's after an explicit one, do nothing.
    sub = nullptr;
}

}  // namespace

// ---- scripts ----------------------------------------------------------------------------

CJsUrlRec::CJsUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                     const CString& writtenText, const CString& ownerPath, bool copy)
    : CLinkedFileUrlRec(adapter, url, writtenText, ownerPath, copy) {}

// The close has to happen in this destructor: once the base destructor runs, the override and
// subManipulator are gone.
CJsUrlRec::~CJsUrlRec() { closeLinkedFile(); }

int CJsUrlRec::enumLinkedUrls(CUrlManipulator* target, SiteIF* site, Node* scope) {
    // Later calls keep the open file together with the changes already made in its values.
    if (!subManipulator) openLinkedFile(loadedUrl);
    return CLinkedFileUrlRec::enumLinkedUrls(target, site, scope);
}

void CJsUrlRec::openLinkedFile(const CString& url) {
    // An earlier file is saved and released first; otherwise its sub-manipulator would leak and
    // its changes would be lost.
    closeLinkedFile();
    CString siteUrl, siteFolder;
    currentSite(siteUrl, siteFolder);
    subManipulator = new CJSUrlManipulator(*siteAdapter, url, CString(), siteUrl, siteFolder, 0, false);
}

void CJsUrlRec::closeLinkedFile() {
    // saveTarget() is asked only for a file that was loaded. One that failed to load passes an
    // empty path and is just deleted.
    saveAndRelease(subManipulator, subManipulator && subManipulator->isLoaded() ? saveTarget() : CString());
}

bool CJsUrlRec::isJsFileUrl(const char16_t* url) {
    return url && CZynTktUtil::whatKindOfFile(ZOZUtil::localPathOrUrl(url), false) == TKT_SCRIPT;
}

// ---- JSON -------------------------------------------------------------------------------

CJsonUrlRec::CJsonUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                         const CString& writtenText, const CString& ownerPath, bool copy)
    : CLinkedFileUrlRec(adapter, url, writtenText, ownerPath, copy) {}

CJsonUrlRec::~CJsonUrlRec() { closeLinkedFile(); }

int CJsonUrlRec::enumLinkedUrls(CUrlManipulator* target, SiteIF* site, Node* scope) {
    if (!subManipulator) openLinkedFile(loadedUrl);
    return CLinkedFileUrlRec::enumLinkedUrls(target, site, scope);
}

// The one step in which a plain JSON record and a Dojo record differ; opening, saving and closing
// are shared.
CJsonUrlManipulator* CJsonUrlRec::makeManipulator(const CString& url, const CString& siteUrl,
                                                  const CString& siteFolder) {
    return new CJsonUrlManipulator(*siteAdapter, url, CString(), siteUrl, siteFolder, 0, false);
}

void CJsonUrlRec::openLinkedFile(const CString& url) {
    closeLinkedFile();
    CString siteUrl, siteFolder;
    currentSite(siteUrl, siteFolder);
    // This virtual call reaches the Dojo override because the file is opened after construction.
    // From the CJsonUrlRec constructor it would make the plain rewriter instead.
    subManipulator = makeManipulator(url, siteUrl, siteFolder);
}

void CJsonUrlRec::closeLinkedFile() {
    saveAndRelease(subManipulator, subManipulator && subManipulator->isLoaded() ? saveTarget() : CString());
}

bool CJsonUrlRec::isJsonFileUrl(const char16_t* url) {
    // A null url answers false before getBaseExt is called.
    return url && getBaseExt(url).CompareNoCase(u"json") == 0;
}

CDojoJsonUrlRec::CDojoJsonUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                                 const CString& writtenText, const CString& ownerPath, bool copy)
    : CJsonUrlRec(adapter, url, writtenText, ownerPath, copy) {}

// The base destructor closes the file. It does not need makeManipulator, so it does not matter
// that this class's override is out of reach by then.
CDojoJsonUrlRec::~CDojoJsonUrlRec() = default;

CJsonUrlManipulator* CDojoJsonUrlRec::makeManipulator(const CString& url, const CString& siteUrl,
                                                      const CString& siteFolder) {
    return new CDojoJsonUrlManipulator(*siteAdapter, url, CString(), siteUrl, siteFolder, 0, false);
}

// ---- .htaccess --------------------------------------------------------------------------

CHtaccessUrlRec::CHtaccessUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                                 const CString& writtenText, const CString& ownerPath, bool copy)
    : CLinkedFileUrlRec(adapter, url, writtenText, ownerPath, copy) {}

CHtaccessUrlRec::~CHtaccessUrlRec() { closeLinkedFile(); }

void CHtaccessUrlRec::openLinkedFile(const CString& url) {
    closeLinkedFile();
    // No site data is looked up, since this rewriter writes no URL.
    subManipulator = new CHtaccessUrlManipulator(*siteAdapter, url, CString(), nullptr, 0, false);
}

void CHtaccessUrlRec::closeLinkedFile() {
    // There is no file object to save, so this does without saveAndRelease; deleting a null
    // pointer does nothing.
    delete subManipulator;
    subManipulator = nullptr;
}
