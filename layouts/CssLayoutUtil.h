// CCssLayoutUtil: which CSS layout a page wears. The layout id is the "id" of the page's
// BODY, and it counts only when the CSS-layout catalogue knows it; asking makes that layout
// the catalogue's present layout.
#pragma once

#include "platform/toolkit/QelAdapter.h"
#include "platform/windows/CString.h"

#include <cstddef>

class CQelHTMLDoc;
class Document;

class CCssLayoutUtil {
public:
    explicit CCssLayoutUtil(Document* page) : page(page) {}
    explicit CCssLayoutUtil(std::nullptr_t) {}
    // The page of the host's document (CQelAdapter::getDocument).
    explicit CCssLayoutUtil(CQelHTMLDoc* doc) : page(CQelAdapter::getDocument(doc)), hostDoc(doc) {}

    Document* getDocument() const { return page; }
    CQelHTMLDoc* getHostDocument() const { return hostDoc; }
    // The catalogue's id of the page's layout; empty without a page, a BODY, a BODY id or a
    // catalogue layout of that id.
    CString getLayoutId() const;
    // The theme id of that layout; empty in the same cases.
    CString getThemeId() const;
    bool isCssLayoutApplied() const { return !getLayoutId().IsEmpty(); }

private:
    Document* page = nullptr;        // not owned
    CQelHTMLDoc* hostDoc = nullptr;  // not owned; kept for callers, unused by the queries
};
