// The document adapter: how the CSS library reaches the page it serves. The host gives the
// page's manager one adapter; the library asks it for the page's tree, address, site and
// BASE, tells it about style changes and marks the page modified. Every operation has a
// neutral default, so an adapter overrides only what it can answer.
#pragma once

#include "platform/windows/CString.h"

class Document;
class SiteIF;

class CZynDocumentAdapter {
public:
    virtual ~CZynDocumentAdapter() = default;

    virtual Document* getDocument() { return nullptr; }
    // The page's address: a local path or a URL (file:, http:); empty for a new page.
    virtual CString getUrl() { return CString(); }
    // A style change happened: a the style of the view, b an edit, c a style sheet, d the
    // application's panes.
    virtual void notifyStyleChange(bool /*a*/, bool /*b*/, bool /*c*/, bool /*d*/) {}
    virtual void setModifiedFlag(int /*modified*/) {}
    virtual SiteIF* getSiteIF() { return nullptr; }
    // The page's BASE HREF, empty when it has none.
    virtual CString getBaseHref() { return CString(); }
    // The folder (a local path or URL) that the page's root-relative references
    // ("/img/a.gif") start from: the root of the site the page belongs to. Empty when the
    // page has none; they are then read as the page's own address reads them.
    virtual CString getDocRoot() { return CString(); }
    virtual int getUsedColorSize() { return 0; }
    virtual void* getLayouterData() { return nullptr; }
    virtual CString getPreviewFilePath() { return CString(); }
};

// An adapter over a document and its address, for managers that no host page stands
// behind (tests, tools, documents the library makes itself).
class CZynPlainDocumentAdapter : public CZynDocumentAdapter {
public:
    CZynPlainDocumentAdapter(Document* document, const CString& url, const CString& baseHref = CString(),
                             const CString& docRoot = CString())
        : document_(document), url_(url), baseHref_(baseHref), docRoot_(docRoot) {}
    Document* getDocument() override { return document_; }
    CString getUrl() override { return url_; }
    CString getBaseHref() override { return baseHref_; }
    CString getDocRoot() override { return docRoot_; }
    void setModifiedFlag(int modified) override { modified_ = modified; }
    int modifiedFlag() const { return modified_; }

private:
    Document* document_;
    CString url_;
    CString baseHref_;
    CString docRoot_;
    int modified_ = 0;
};
