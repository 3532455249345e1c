// The host's document classes as the library sees them: the library hands documents back to
// the host (a clone), reads the per-document helper that the host's HTML document keeps, and
// the top-level window base titles, copies and saves a document through CQelDoc.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CObject;
class CQelHTMLDocUtil;
class CView;
class CZynCoreAdapterIF;
class CQelDoc;
class SiteIF;

// Told when a document's title changes (the host's frame or tab that shows it).
class CQelDocTitleListener {
public:
    virtual ~CQelDocTitleListener() = default;
    virtual void titleChanged(CQelDoc& document, const CString& title) = 0;
};

// A document of the host.
class CQelDoc {
public:
    virtual ~CQelDoc() = default;

    // The file the document was read from or last saved to; empty for a new document.
    virtual CString GetPathName() const { return pathName_; }
    virtual void SetPathName(const CString& path) { pathName_ = path; }
    // Whether the document holds changes not yet saved.
    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    // Stores the title and passes it to the listener when one is attached.
    void setTitle(const CString& title) {
        title_ = title;
        if (titleListener_) titleListener_->titleChanged(*this, title);
    }
    const CString& GetTitle() const { return title_; }
    // The listener is not owned; null detaches it.
    void setTitleListener(CQelDocTitleListener* listener) { titleListener_ = listener; }

    // Writes the document's current content to path for the site (the copy stays apart
    // from the document: its path and modified flag do not change); true when written.
    virtual bool writeCurrentContent(const CString& /*path*/, SiteIF* /*site*/, bool /*asCopy*/) { return false; }

    // Saving: with m_bSaveByFile set the document saves through DoFileSave (its own result),
    // otherwise through DoSave (true when saved).
    int saveDocument() { return m_bSaveByFile ? DoFileSave() : (DoSave() ? 1 : 0); }
    virtual int DoFileSave() { return 0; }
    virtual bool DoSave() { return false; }
    bool m_bSaveByFile = false;

    // Lets every view of the document but the sender redraw itself for the hint (VIEWHINT_*).
    virtual void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr) {
        (void)sender, (void)hint, (void)hintObject;
    }

private:
    CString pathName_;
    CString title_;
    bool modified_ = false;
    CQelDocTitleListener* titleListener_ = nullptr;
};

// The host's HTML document: it makes the page's CQelHTMLDocUtil, keeps it as a member for the
// page's lifetime and answers it here (null while it has none).
class CQelHTMLDoc : public CQelDoc {
public:
    ~CQelHTMLDoc() override = default;
    virtual CQelHTMLDocUtil* getQelHTMLDocUtil() { return nullptr; }
    // The per-document interface the host keeps for this page (null while it has none);
    // the toolkit's CQelAdapter reaches the page's objects through it.
    virtual CZynCoreAdapterIF* getCoreAdapter() { return nullptr; }
    // The page's file was changed outside the editor while the document holds no tree (it
    // is not loaded yet): the document takes up the file as it is now. False when it cannot.
    virtual bool takeUpChangedFile() { return false; }
};
