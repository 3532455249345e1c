/*
 * Opens linked feed, channel and Flash-contents files and ties their lifetime to a URL record.
 * Each constructor calls openLinkedFile, which reads the file into a data object and, if that is
 * OK, makes a rewriter over its document; each destructor calls closeLinkedFile, which drops the
 * rewriter, saves the data if saveTarget gives a path, and deletes it. Both pointers are null
 * after a close, so a second close does nothing. Feeds need one more step: their kind is asked
 * first, because it selects the data class and is passed to the rewriter.
 */
#include "links/XmlUrlRecs.h"

#include "platform/common/PathFunctions.h"
#include "platform/files/FileStatus.h"
#include "platform/files/WholeFileRead.h"
#include "platform/scriptdata/CZynRssAbstract.h"
#include "platform/scriptdata/CZynXmlFileData.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"

#include <pugixml.hpp>

#include <cstring>

namespace {

// Saves the data at the record's target when that is due and allowed, then deletes it.
template <class Data>
void saveAndRelease(const CString& local, Data*& data) {
    // An empty path means no save, but the data is deleted either way. The pointer comes in by
    // reference so that the caller's own member is cleared too.
    if (data && data->IsOK() && !local.IsEmpty()) data->Save(local);
    delete data;
    data = nullptr;
}

}  // namespace

// ---- feeds ------------------------------------------------------------------------------

CRssUrlRec::CRssUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                       const CString& writtenText, const CString& ownerPath, bool copy)
    : CLinkedFileUrlRec(adapter, url, writtenText, ownerPath, copy) {
    // A virtual call made in a constructor does not reach a derived class, so each record class
    // opens its file in its own constructor, not through the base.
    openLinkedFile(loadedUrl);
}

void zynFeedKindOf(const char16_t* localPath, int* kind) {
    if (!localPath || !kind) return;
    // Read as the feed's data reads it (the bytes a site run lent for it, or the file opened
    // without waiting, in a write run in the folder the run holds), and parsed from memory.
    std::string bytes;
    // Every early return leaves the caller's kind as it was, so a feed that cannot be read or
    // parsed keeps the FEED_RDF preset by openLinkedFile.
    if (zynReadWholeFile(CString(localPath), CZynXmlFileData::kMaxFileSize, bytes) != ZynReadResult::Ok) return;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default)) return;
    const pugi::xml_node root = doc.document_element();
    // The comparison is case-sensitive. A document without a root element gives an empty name and
    // ends here as well.
    if (std::strcmp(root.name(), "rss") != 0) return;
    *kind = FEED_RSS;
    for (const pugi::xml_attribute a : root.attributes())
        if (std::strcmp(a.name(), "xmlns:itunes") == 0) *kind = FEED_ITUNES;
}

// This cannot be left to the base destructor, which no longer reaches this class's override or its
// members.
CRssUrlRec::~CRssUrlRec() { closeLinkedFile(); }

CZynXmlFileData* CRssUrlRec::linkedData() const { return fileData; }

void CRssUrlRec::openLinkedFile(const CString& url) {
    // Whatever was open is saved and released first; otherwise the assignments below would lose
    // the old objects.
    closeLinkedFile();
    const CString local = ZOZUtil::URLtoPCPath(url);
    CString siteUrl, siteFolder;
    ZynSiteMgr::SITE_INFO info;
    if (ZynSiteMgr::getCurrentSiteInfo(info)) {
        siteUrl = info.strArray[ZynSiteMgr::SITE_INFO::PUBLISHED_URL];
        siteFolder = info.strArray[ZynSiteMgr::SITE_INFO::LOCAL_FOLDER];
    }
    int kind = FEED_RDF;
    if (const CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance()) {
        // The function is looked up by number and cast, so its real signature must match
        // FeedKindFunction. When none is found, the kind stays FEED_RDF.
        if (void* address = functions->GetFunctionAddr(kFeedKindFunction))
            reinterpret_cast<FeedKindFunction>(address)(local.GetString(), &kind);
    }
    if (kind == FEED_ITUNES) {
        fileData = new CZyniTuneXmlData(local, nullptr);
    } else if (kind == FEED_RSS) {
        fileData = new CZynRssXmlData(local, nullptr);
    } else {
        fileData = new CZynRdfXmlData(local, nullptr);
        // A kind that is neither of the two above is set back to FEED_RDF, so that the rewriter is
        // told the same kind as the data class just chosen.
        kind = FEED_RDF;
    }
    if (fileData->IsOK())
        subManipulator = new CRssUrlManipulator(*siteAdapter, url, CString(), fileData->getDocument(),
                                                siteUrl, siteFolder, kind, 0, false);
}

void CRssUrlRec::closeLinkedFile() {
    // The rewriter was made over the data's document, so it must go before the data is deleted.
    delete subManipulator;
    subManipulator = nullptr;
    // saveTarget is asked only when the data is OK; otherwise the empty path makes saveAndRelease
    // just delete.
    saveAndRelease(fileData && fileData->IsOK() ? saveTarget() : CString(), fileData);
}

bool CRssUrlRec::isRssFileUrl(const char16_t* url) {
    // A null URL answers false before the file kind is looked up.
    return url && CZynTktUtil::whatKindOfFile(ZOZUtil::localPathOrUrl(url), false) == TKT_FEED;
}

// ---- channel files ----------------------------------------------------------------------

CCdfUrlRec::CCdfUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                       const CString& writtenText, const CString& ownerPath, bool copy)
    : CLinkedFileUrlRec(adapter, url, writtenText, ownerPath, copy) {
    openLinkedFile(loadedUrl);
}

CCdfUrlRec::~CCdfUrlRec() { closeLinkedFile(); }

CZynXmlFileData* CCdfUrlRec::linkedData() const { return fileData; }

void CCdfUrlRec::openLinkedFile(const CString& url) {
    closeLinkedFile();
    fileData = new CZynCdfXmlData(ZOZUtil::URLtoPCPath(url));
    // When the data is not OK, subManipulator stays null from the close above, while fileData is
    // kept until the next close.
    if (fileData->IsOK())
        subManipulator =
            new CCdfUrlManipulator(*siteAdapter, url, CString(), fileData->getDocument(), 0, false);
}

void CCdfUrlRec::closeLinkedFile() {
    delete subManipulator;
    subManipulator = nullptr;
    saveAndRelease(fileData && fileData->IsOK() ? saveTarget() : CString(), fileData);
}

bool CCdfUrlRec::isCdfFileUrl(const char16_t* url) {
    return url && CZynTktUtil::whatKindOfFile(ZOZUtil::localPathOrUrl(url), false) == TKT_CHANNEL;
}

// ---- Flash-contents files ---------------------------------------------------------------

CFlashContentsUrlRec::CFlashContentsUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                                           const CString& writtenText, const CString& ownerPath,
                                           bool copy)
    : CLinkedFileUrlRec(adapter, url, writtenText, ownerPath, copy) {
    openLinkedFile(loadedUrl);
}

CFlashContentsUrlRec::~CFlashContentsUrlRec() { closeLinkedFile(); }

CZynXmlFileData* CFlashContentsUrlRec::linkedData() const { return fileData; }

void CFlashContentsUrlRec::openLinkedFile(const CString& url) {
    closeLinkedFile();
    fileData = new CZynFlashContentsXmlData(ZOZUtil::URLtoPCPath(url));
    if (fileData->IsOK())
        subManipulator = new CFlashContentsUrlManipulator(*siteAdapter, url, CString(),
                                                          fileData->getDocument(), 0, false);
}

void CFlashContentsUrlRec::closeLinkedFile() {
    delete subManipulator;
    subManipulator = nullptr;
    // When saveTarget runs, getSubManipulator already answers null but linkedData still answers
    // the data, so the decision to save can rest only on the latter.
    saveAndRelease(fileData && fileData->IsOK() ? saveTarget() : CString(), fileData);
}
