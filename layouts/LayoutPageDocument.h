// The document of a page that a layout catalogue reads: the live document when the page is
// open in the editor, else a scratch document read from its file, deleted with this object.
#pragma once

#include "platform/windows/CString.h"

class Document;

class CZynLayoutPageDocument {
public:
    explicit CZynLayoutPageDocument(const CString& pagePath);
    ~CZynLayoutPageDocument();
    CZynLayoutPageDocument(const CZynLayoutPageDocument&) = delete;
    CZynLayoutPageDocument& operator=(const CZynLayoutPageDocument&) = delete;

    // Null when the page is neither open nor a file that could be read.
    Document* get() const { return document_; }

private:
    Document* document_ = nullptr;
    bool scratch_ = false;
};
