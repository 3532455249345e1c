// CZynInsertKeyWord: what the host creates to edit a page's keywords, description, title and
// robots settings. dispDialog edits the page the host passed (the host refreshes its views
// when it answers true); showDialog opens site pages from inside the dialog and saves each
// changed one to its file after a question.
#pragma once

class CWnd;
class Document;

class CZynInsertKeyWord {
public:
    explicit CZynInsertKeyWord(Document* page);
    virtual ~CZynInsertKeyWord();
    CZynInsertKeyWord(const CZynInsertKeyWord&) = delete;
    CZynInsertKeyWord& operator=(const CZynInsertKeyWord&) = delete;

    // True when the dialog ended with OK.
    bool dispDialog();
    bool showDialog();

    CWnd* m_pParent = nullptr;  // handed to the dialog
    Document* m_pDoc = nullptr;  // not owned
};
