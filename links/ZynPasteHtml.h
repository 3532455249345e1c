// CZynPasteHtml: HTML text pasted into a page, read into a document of its own so that
// its roll-overs keep working at the destination: on request the text comes back with
// every roll-over image URL made absolute (against the page it came from and its BASE)
// and every roll-over name that clashes with the destination's given a fresh one. For the
// host; one object serves one pasted text.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <string>

class CCSSDataManager;
class CZynRollOverSvc;
class CZynUrlManSiteAdapterIF;
class Document;
class DomUtil;
class SiteIF;

class CZynPasteHtml {
public:
    // The adapter and the site are borrowed and outlive the object; srcUrl is the URL of
    // the page the text came from.
    CZynPasteHtml(CZynUrlManSiteAdapterIF& adapter, const char16_t* html, unsigned int length,
                  const CString& srcUrl, SiteIF* site);
    virtual ~CZynPasteHtml();
    CZynPasteHtml(const CZynPasteHtml&) = delete;
    CZynPasteHtml& operator=(const CZynPasteHtml&) = delete;

    // names: the roll-over names already used at the destination; it gains every name
    // given out. The rewritten source (UTF-16, as all text here), or empty when nothing was
    // rewritten.
    std::u16string getSourceForPasteData(CStringArray& names);

    Document* getDocument() const { return document; }
    const CString& getBaseUrl() const { return baseUrl; }

private:
    Document* document = nullptr;           // one reference held
    CZynRollOverSvc* rollOverSvc = nullptr; // owned
    DomUtil* toolbox = nullptr;             // owned
    CCSSDataManager* cssDataManager = nullptr;  // always none
    SiteIF* site = nullptr;
    CString sourceUrl;
    CString baseUrl;                        // the pasted text's BASE HREF
    CZynUrlManSiteAdapterIF* siteAdapter = nullptr;
};
