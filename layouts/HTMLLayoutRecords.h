// The records of the HTML-layout catalogue: a theme owns its designs, a design its layouts
// (and may name a page of its own), a layout its pages. Each level carries the source bits
// it was read from.
#pragma once

#include "layouts/LayoutCatalogueRecords.h"

// One page of a layout.
class CHTMLLayoutHTML {
public:
    CString path;  // absolute path of the page
};

using CHTMLLayoutHTMLArray = CTypedPtrArray<CPtrArray, CHTMLLayoutHTML*>;

class CHTMLLayoutLayout : public CStdLayoutLayout {
public:
    explicit CHTMLLayoutLayout(ZynStdLayoutType type) : layoutType(type) {}
    ~CHTMLLayoutLayout() override;

    CHTMLLayoutHTMLArray* getHTMLArray() { return &htmlFiles; }
    // Copies the entries (the pointers; the records stay the layout's) into the list.
    void getHTMLArray(CHTMLLayoutHTMLArray* list) const;
    // A new layout with the same texts and no shared parts (the caller owns it); with
    // withHtml it gets copies of the page records.
    CHTMLLayoutLayout* clone(bool withHtml) const;
    ZynStdLayoutType getLayoutType() const { return layoutType; }

    CHTMLLayoutHTMLArray htmlFiles;  // owned, in file order
    ZynStdLayoutType layoutType;
};

using CHTMLLayoutLayoutArray = CTypedPtrArray<CPtrArray, CHTMLLayoutLayout*>;

class CHTMLLayoutDesign : public CZynLayoutDesignOf<CHTMLLayoutLayout> {
public:
    using CZynLayoutDesignOf::CZynLayoutDesignOf;

    CString getHTMLFilePath() const { return htmlFilePath; }

    CString htmlFilePath;  // the design's own page; empty when none
};

using CHTMLLayoutDesignArray = CTypedPtrArray<CPtrArray, CHTMLLayoutDesign*>;

class CHTMLLayoutTheme : public CZynLayoutThemeOf<CHTMLLayoutDesign> {};

using CHTMLLayoutThemeArray = CTypedPtrArray<CPtrArray, CHTMLLayoutTheme*>;
