// CCssLayoutUtil: which CSS layout a page wears. The layout id is the "id" of the page's
// BODY, and it counts only when the CSS-layout catalogue knows it; asking makes that layout
// the catalogue's present layout.
#pragma once

#include "platform/windows/CString.h"

class Document;

class CCssLayoutUtil {
public:
    explicit CCssLayoutUtil(Document* page) : page(page) {}

    Document* getDocument() const { return page; }
    // The catalogue's id of the page's layout; empty without a page, a BODY, a BODY id or a
    // catalogue layout of that id.
    CString getLayoutId() const;
    // The theme id of that layout; empty in the same cases.
    CString getThemeId() const;
    bool isCssLayoutApplied() const { return !getLayoutId().IsEmpty(); }

private:
    Document* page = nullptr;  // not owned
};
