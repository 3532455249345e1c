// CZynOpenDocuments: the pages open in the editor, as the host lists them, so that code
// reading a page uses the live document of an open page rather than its file.
#pragma once

#include "platform/windows/CString.h"

#include <utility>
#include <vector>

class CQelHTMLDoc;

class CZynOpenDocuments {
public:
    virtual ~CZynOpenDocuments() = default;

    // The host document of the page open at path (a local path or file URL; compared as
    // local paths, with case), null when it is not open. activate: kept for callers; no
    // window is brought forward here.
    virtual CQelHTMLDoc* findOpenDocument(const CString& path, bool activate);
    // Called before code outside the editor's commands changes an open page (a site-wide
    // run): the host makes the document ready (ends an edit in progress). Nothing here.
    virtual void prepareDocument(CQelHTMLDoc* /*document*/) {}

    // The open pages: path and host document, kept up to date by the host (which keeps the
    // documents alive while they are listed).
    std::vector<std::pair<CString, CQelHTMLDoc*>> documents;
};
