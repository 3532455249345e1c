// CZynAccessAnalysisDomUtil: the tracking code of one page brought in line with the site's
// analysis records: the decision for a page's document, the page file (and the upload copy
// of a page), the page where it is open in the editor, and the site menus loaded into a file.
#include "page_features/ZynAccessAnalysisDomUtil.h"

#include "document/QelDocUtilCore.h"
#include "document/QelHTMLDocUtil.h"
#include "document/QelHTMLDocUtilSiteMenu.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/ViewHints.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteMgr50.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/OpenDocuments.h"

namespace {

// What the site manager's notice of a written page file names it.
constexpr int kSiteRunSave = 1;

// The site a page belongs to, with a reference for the caller: the open site holding it,
// else the outstanding site, else a site of its own.
SiteIF* siteOfPage(const CString& address) {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    SiteIF* site = app ? app->getMySiteIF(address) : nullptr;
    if (!site && app) site = app->getOutStandingSiteIF(nullptr);
    if (!site) site = OutSMgr::findOutSite();
    return site;
}

void tellSiteManager(const CString& path, Document* document) {
    if (SiteMgr50* manager = ZynSiteMgr::getSiteMgr()) manager->Save(path, document, kSiteRunSave);
}

// Scratch documents end with the run that read them.
struct ScratchDocument {
    Document* document = nullptr;
    ~ScratchDocument() {
        if (document) DOMImpl::deleteDocument(document);
    }
};

}  // namespace

bool CZynAccessAnalysisDomUtil::updatePageTrackingCode(Document* document, const char16_t* pagePath, bool switchOn,
                                                       bool switchOff, int charset, bool skipRecord) {
    if (!document || !pagePath) return false;
    const CString path(pagePath);
    CQelDocUtilCore core(document, nullptr);
    int value = 0;
    bool takesPart = true;
    if (!skipRecord) {
        takesPart = core.isAnalysisObject(path, value);
        if (!switchOff && !takesPart) return false;
    }
    const bool mobile = core.isMobilePhonePage();
    bool wanted = value != -1 && value != 0;
    if (switchOff) wanted = false;
    if (switchOn) wanted = true;
    bool changed = false;
    if (wanted) {
        const CString charsetName = CodeConv::CharsetName(charset);
        CString address = ZOZUtil::PCPathtoURL(path);
        if (address.IsEmpty()) address = path;
        SiteIF* site = siteOfPage(address);
        const CString siteUrl = ZynSiteMgr::getMySiteUrl(site, address);
        changed = core.setTrackingCode(mobile, true, siteUrl, charsetName);
        if (site) site->release();
    } else {
        changed = core.removeTrackingCode(mobile);
        core.removeTrackingCode(!mobile);
    }
    core.saveIsAnalysisObject(path, wanted ? 1 : 0, takesPart);
    return changed;
}

bool CZynAccessAnalysisDomUtil::runFile(const char16_t* pagePath, const char16_t* filePath, bool switchOn,
                                        bool switchOff, bool skipRecord) {
    if (!pagePath || !filePath) return false;
    bool fileChanged = false;
    {
        CAutoCodeConv conv;
        bool read = false;
        ScratchDocument scratch{createDocumentFromFile(filePath, &conv, &read)};
        if (scratch.document &&
            updatePageTrackingCode(scratch.document, pagePath, switchOn, switchOff, conv.GetCharset(), skipRecord) &&
            read) {
            // A page that could not be read is never written: its file would lose the page.
            fileChanged = writeDocumentToFile(scratch.document, filePath, &conv);
            tellSiteManager(filePath, scratch.document);
        }
    }
    bool openChanged = false;
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    CZynOpenDocuments* open = app ? app->getOpenDocuments() : nullptr;
    CQelHTMLDoc* hostDocument = open ? open->findOpenDocument(CString(filePath), false) : nullptr;
    if (hostDocument) {
        open->prepareDocument(hostDocument);
        CQelHTMLDocUtil* docUtil = hostDocument->getQelHTMLDocUtil();
        Document* tree = docUtil ? docUtil->getDocument() : nullptr;
        if (tree) {
            if (updatePageTrackingCode(tree, pagePath, switchOn, switchOff, docUtil->getOutCharset(), false)) {
                docUtil->setModifiedFlag(1);
                docUtil->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
                openChanged = true;
            }
        } else if (fileChanged) {
            hostDocument->takeUpChangedFile();
        }
    }
    return fileChanged || openChanged;
}

bool CZynAccessAnalysisDomUtil::updateAccessAnalysisUrlset(const char16_t* pagePath, bool switchOn, bool switchOff) {
    return runFile(pagePath, pagePath, switchOn, switchOff, false);
}

bool CZynAccessAnalysisDomUtil::updateAccessAnalysisUrlsetForFtpUploadFilter(const char16_t* pagePath,
                                                                             const char16_t* filePath, bool switchOn,
                                                                             bool switchOff) {
    return runFile(pagePath, filePath, switchOn, switchOff, true);
}

bool CZynAccessAnalysisDomUtil::loadSiteMenu(const char16_t* pagePath, SiteIF* site, const char16_t* pageUrl,
                                             const char16_t* baseHref) {
    if (!pagePath) return false;
    CAutoCodeConv conv;
    bool read = false;
    ScratchDocument scratch{createDocumentFromFile(pagePath, &conv, &read)};
    if (!scratch.document || !read) return false;
    CQelHTMLDocUtilSiteMenu loader(site, CString(pageUrl), CString(baseHref));
    if (!loader.loadSiteMenu(scratch.document)) return false;
    writeDocumentToFile(scratch.document, pagePath, &conv);
    tellSiteManager(CString(pagePath), scratch.document);
    return true;
}
